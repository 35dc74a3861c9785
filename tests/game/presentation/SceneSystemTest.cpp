// The scene system's own pieces on a bare world: LoadScene asking for a change (by itself, now,
// later) and getting the single fade out, load, fade in that SceneSystem::Load gives, and the flash
// overlay's rise and fall over its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

constexpr float kDt = 0.05f;        // seconds per frame
constexpr float kFadeTime = 0.25f;  // seconds per fade: five frames

// What the screen shows after one frame.
struct Frame {
    float time = 0;         // seconds since the start
    bool covering = false;  // the fade overlay is switched on
    float alpha = 0;        // its opacity
    int loads = 0;          // scene loads since the boot
    bool operator==(const Frame&) const = default;
};

class SceneSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(false); }
    void TearDown() override {
        world.reset();
        snout_test::ResetProcessState();
    }

    // A fresh world in the scene "First" with a scene system kept across loads; p_covered starts it
    // as the app starts, under the overlay.
    void Boot(bool p_covered) {
        world.reset();
        snout_test::ResetProcessState();
        world = std::make_unique<engine::World>();
        world->RegisterScene("First", [] { engine::GameObject::Create("FirstMarker"); });
        world->RegisterScene("Next", [] { engine::GameObject::Create("NextMarker"); });
        world->LoadSceneNow("First");
        Popup::count = 0;
        engine::GameObject& root = engine::GameObject::Create("SceneSystem");
        engine::GameObject& fade = engine::GameObject::Create("Fade");
        fade.transform().SetParent(&root.transform());
        auto& fadeGroup = fade.AddComponent<engine::UIGroup>();
        fadeGroup.m_alpha = 0;
        fade.SetActive(false);
        engine::GameObject& flash = engine::GameObject::Create("Flash");
        flash.transform().SetParent(&root.transform());
        auto& flashGroup = flash.AddComponent<engine::UIGroup>();
        flashGroup.m_alpha = 0;
        flash.SetActive(false);
        auto& scenes = root.AddComponent<SceneSystem>();
        scenes.m_time = kFadeTime;
        scenes.m_root = &fade;
        scenes.m_fadeGroup = &fadeGroup;
        scenes.m_rootFlash = &flash;
        scenes.m_flashGroup = &flashGroup;
        if (p_covered) scenes.StartCovered();
        fadeRoot = &fade;
        this->fadeGroup = &fadeGroup;
        flashRoot = &flash;
        this->flashGroup = &flashGroup;
        frames = 0;
        loadsAtBoot = world->SceneLoadCount();
    }
    // A LoadScene for "Next" on an object of the current scene.
    LoadScene& Loader(float p_autoLoad = 0) {
        auto& loader = engine::GameObject::Create("Loader").AddComponent<LoadScene>();
        loader.m_sceneName = "Next";
        loader.m_autoLoad = p_autoLoad;
        return loader;
    }
    Frame StepFrame() {
        world->Step(kDt);
        ++frames;
        const engine::GameObject* root = fadeRoot.Get();
        const engine::UIGroup* group = fadeGroup.Get();
        return {frames * kDt, root && root->ActiveSelf(), group ? group->m_alpha : -1,
                world->SceneLoadCount() - loadsAtBoot};
    }
    std::vector<Frame> Run(float p_seconds) {
        std::vector<Frame> trace;
        while (frames * kDt < p_seconds - 1e-4f) trace.push_back(StepFrame());
        return trace;
    }

    std::unique_ptr<engine::World> world;
    engine::Ref<engine::GameObject> fadeRoot, flashRoot;
    engine::Ref<engine::UIGroup> fadeGroup, flashGroup;
    int frames = 0;
    int loadsAtBoot = 0;
};

// --- LoadScene ---------------------------------------------------------------------------------

struct TriggerCase {
    const char* name;
    float autoLoad;     // seconds; the component's own start
    bool loadNow;       // Load() before the first frame
    float delay;        // LoadWithDelay(delay) before the first frame when >= 0
    float destroyAt;    // the loader's object is destroyed then when >= 0
    float expectStart;  // seconds until the fade out begins; < 0: never
};

void PrintTo(const TriggerCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const TriggerCase kTriggers[] = {
    {"AutoLoad", 0.5f, false, -1, -1, 0.5f},
    {"LoadNow", 0, true, -1, -1, kDt},
    {"LoadWithDelay", 0, false, 0.75f, -1, 0.75f},
    {"NoAutoLoadWaits", 0, false, -1, -1, -1},
    {"NegativeAutoLoadWaits", -1, false, -1, -1, -1},
    {"ADelayedLoadDiesWithItsObject", 0, false, 0.5f, 0.25f, -1},
    {"AnAutoLoadDiesWithItsObject", 0.5f, false, -1, 0.25f, -1},
};

class LoadSceneTriggerTest : public SceneSystemTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(LoadSceneTriggerTest, OneFadeOutLoadAndFadeInFromTheRequestedMoment) {
    const TriggerCase& c = GetParam();
    LoadScene& loader = Loader(c.autoLoad);
    engine::Ref<engine::GameObject> loaderObject = &loader.gameObject();
    if (c.loadNow) loader.Load();
    if (c.delay >= 0) loader.LoadWithDelay(c.delay);
    std::vector<Frame> trace;
    if (c.destroyAt >= 0) {
        trace = Run(c.destroyAt);
        engine::Destroy(*loaderObject.Get());
    }
    for (const Frame& f : Run(3)) trace.push_back(f);

    const auto start = std::find_if(trace.begin(), trace.end(), [](const Frame& f) { return f.covering; });
    if (c.expectStart < 0) {
        EXPECT_EQ(start, trace.end()) << "no fade";
        EXPECT_EQ(trace.back().loads, 0);
        EXPECT_EQ(world->ActiveSceneName(), "First");
        return;
    }
    ASSERT_NE(start, trace.end());
    EXPECT_GE(start->time, c.expectStart - 1e-4f);
    EXPECT_LE(start->time, c.expectStart + kDt + 1e-4f);
    EXPECT_EQ(start->loads, 0) << "the scene waits for the cover";
    const auto load = std::find_if(trace.begin(), trace.end(), [](const Frame& f) { return f.loads > 0; });
    ASSERT_NE(load, trace.end());
    EXPECT_NEAR(load->time - start->time, kFadeTime, kDt + 1e-4f) << "one fade out long";
    EXPECT_FLOAT_EQ(load->alpha, 1) << "loaded under a full cover";
    // Up to the load the cover only rises, after it only falls: a single fade each way.
    for (auto f = start + 1; f != trace.end(); ++f) {
        if (f <= load)
            EXPECT_GE(f->alpha, (f - 1)->alpha) << "at " << f->time;
        else
            EXPECT_LE(f->alpha, (f - 1)->alpha) << "at " << f->time;
    }
    EXPECT_EQ(trace.back().loads, 1);
    EXPECT_FALSE(trace.back().covering) << "the cover is gone at the end";
    EXPECT_EQ(world->ActiveSceneName(), "Next");
    EXPECT_NE(world->Find("NextMarker"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Triggers, LoadSceneTriggerTest, ::testing::ValuesIn(kTriggers),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

// LoadScene wraps SceneSystem::Load in one more fade request; frame for frame the screen must not
// tell the two apart, whether the app is under its start-up cover or not.
TEST_F(SceneSystemTest, LoadSceneShowsTheSameFramesAsSceneSystemLoad) {
    for (bool covered : {false, true}) {
        Boot(covered);
        Popup::count = 2;
        SceneSystem::Load("Next");
        const std::vector<Frame> direct = Run(1.5f);
        EXPECT_EQ(Popup::count, 0);
        Boot(covered);
        Popup::count = 2;
        Loader().Load();
        const std::vector<Frame> through = Run(1.5f);
        EXPECT_EQ(Popup::count, 0) << "the popup counter is cleared on the load";
        EXPECT_EQ(through, direct) << (covered ? "covered" : "uncovered");
        EXPECT_EQ(through.back().loads, 1);
        EXPECT_EQ(world->ActiveSceneName(), "Next");
    }
}

// --- the flash -----------------------------------------------------------------------------------

// The curve is bent so that a half played backwards, or the wrong half, shows.
const engine::Curve kBent = engine::Curve::Linear({{0, 0}, {0.5f, 0.8f}, {1, 1}});

struct FlashCase {
    float length;   // seconds
    float elapsed;  // seconds since the flash began
    float opacity;
    bool shown;
};

void PrintTo(const FlashCase& p_case, std::ostream* p_os) {
    *p_os << p_case.length << " s flash after " << p_case.elapsed << " s";
}

const FlashCase kFlashes[] = {
    // Rising over the first half: curve(1 - (left - h) / h), h = length / 2.
    {1, 0.1f, 0.32f, true},
    {1, 0.25f, 0.8f, true},
    {1, 0.4f, 0.92f, true},
    // Falling over the second: 1 - curve(1 - left / h).
    {1, 0.6f, 0.68f, true},
    {1, 0.75f, 0.2f, true},
    {1, 0.9f, 0.08f, true},
    {1, 1.1f, 0, false},
    {2, 0.5f, 0.8f, true},
    {2, 1.5f, 0.2f, true},
    {2, 2.1f, 0, false},
    {0.5f, 0.1f, 0.64f, true},
    {0.5f, 0.6f, 0, false},
};

class FlashTest : public SceneSystemTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(FlashTest, RisesOverTheFirstHalfFallsOverTheSecondThenSwitchesOff) {
    const FlashCase& c = GetParam();
    SceneSystem::Instance()->m_fadeCurve = kBent;
    SceneSystem::FlashEffect(c.length);
    EXPECT_TRUE(flashRoot->ActiveSelf()) << "on as soon as asked";
    Run(c.elapsed);
    EXPECT_NEAR(flashGroup->m_alpha, c.opacity, 1e-4f);
    EXPECT_EQ(flashRoot->ActiveSelf(), c.shown);
    // The flash runs beside the fade without touching it.
    EXPECT_FALSE(fadeRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(fadeGroup->m_alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FlashTest, ::testing::ValuesIn(kFlashes));

TEST_F(SceneSystemTest, AFlashWithoutASceneSystemDoesNothing) {
    // The system goes, its overlays stay.
    engine::Destroy(*SceneSystem::Instance());
    StepFrame();
    ASSERT_EQ(SceneSystem::Instance(), nullptr);
    ASSERT_TRUE(flashRoot);
    SceneSystem::FlashEffect(1);
    EXPECT_FALSE(flashRoot->ActiveSelf());
    Run(0.5f);
    EXPECT_FALSE(flashRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(flashGroup->m_alpha, 0);
}

}  // namespace
}  // namespace Tarvo
