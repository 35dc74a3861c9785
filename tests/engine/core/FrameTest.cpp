// The frame every backend runs: input is fresh before the step, a frame whose step loaded a scene is
// not drawn, and the drawing is the active passes lowest Order() first (registration order among
// equals) with the screen bound around each, or the fallback when none is active.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Frame.h"
#include "engine/ProcessState.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 480;

// Every pass, the fallback and the screen binding write into one log, so the test sees the
// whole sequence of a frame's drawing.
struct DrawLog {
    std::string text;
    bool sizesRight = true;
    void Add(const std::string& what, int width, int height) {
        text += text.empty() ? what : " " + what;
        sizesRight = sizesRight && width == kWidth && height == kHeight;
    }
};

class LoggedPass final : public RenderPass {
public:
    LoggedPass(DrawLog& log, std::string name, int order, bool active)
        : _log(log), _name(std::move(name)), _order(order), _active(active) {}
    void Render(int width, int height) override { _log.Add(_name, width, height); }
    [[nodiscard]] int Order() const override { return _order; }
    [[nodiscard]] bool Active() const override { return _active; }

private:
    DrawLog& _log;
    std::string _name;
    int _order;
    bool _active;
};

struct PassSpec {
    std::string name;
    int order;
    bool active = true;
};

// The passes a drawing log names, each after a space: the screen bindings and the fallback left out.
std::string PassesIn(const std::string& log) {
    std::istringstream words(log);
    std::string out;
    for (std::string w; words >> w;)
        if (w != "screen" && w != "fallback") out += " " + w;
    return out;
}

// 24 passes of three orders, registered with the orders interleaved: an unstable sort of this
// many reorders equals (a handful would not show it: small ranges are sorted stably anyway).
std::vector<PassSpec> ManyEqualOrders(std::string* expected) {
    std::vector<PassSpec> passes;
    std::string byOrder[3];
    for (int i = 0; i < 24; ++i) {
        const int order = (i * 2) % 3;
        passes.push_back({"p" + std::to_string(i), order});
        byOrder[order] += " p" + std::to_string(i) + " screen";
    }
    *expected = "screen" + byOrder[0] + byOrder[1] + byOrder[2];
    return passes;
}

TEST(FrameTest, DrawsTheActivePassesLowestOrderFirstOrTheFallback) {
    std::string many;
    const std::vector<PassSpec> manyPasses = ManyEqualOrders(&many);
    struct Case {
        const char* name;
        std::vector<PassSpec> passes;  // in registration order
        bool fallback;
        std::string drawn;
    };
    const Case cases[] = {
        {"no pass: the fallback", {}, true, "screen fallback"},
        {"no pass and no fallback: nothing", {}, false, "screen"},
        {"every pass inactive: the fallback", {{"a", 0, false}, {"b", 50, false}}, true, "screen fallback"},
        {"inactive passes are left out",
         {{"a", 0}, {"b", 20, false}, {"c", 50}},
         true,
         "screen a screen c screen"},
        {"lowest order first, whatever the registration order",
         {{"ui", 50}, {"blur", 20}, {"scene", 0}},
         true,
         "screen scene screen blur screen ui screen"},
        {"negative orders go first", {{"a", 0}, {"b", -5}}, true, "screen b screen a screen"},
        {"equal orders keep their registration order",
         {{"b", 10}, {"a", 10}, {"c", 5}, {"d", 10}},
         true,
         "screen c screen b screen a screen d screen"},
        {"many equal orders keep their registration order", manyPasses, true, many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawLog log;
        World world;
        std::vector<RenderPass*> registered;
        for (const PassSpec& p : c.passes)
            registered.push_back(
                &world.AddSubsystem(std::make_unique<LoggedPass>(log, p.name, p.order, p.active)));
        LoggedPass fallback(log, "fallback", 0, true);
        Frame frame({.fallback = c.fallback ? &fallback : nullptr,
                     .bindScreen = [&](int w, int h) { log.Add("screen", w, h); }});
        frame.Render(world, kWidth, kHeight);
        EXPECT_EQ(log.text, c.drawn);
        EXPECT_TRUE(log.sizesRight) << "every pass and the screen get the drawable size";

        // The same frame again draws alike, and Passes() names what was drawn, in order.
        log.text.clear();
        frame.Render(world, kWidth, kHeight);
        EXPECT_EQ(log.text, c.drawn) << "a second frame draws alike";
        std::string named;
        for (RenderPass* p : frame.Passes())
            for (size_t i = 0; i < registered.size(); ++i)
                if (registered[i] == p) named += " " + c.passes[i].name;
        EXPECT_EQ(named, PassesIn(c.drawn));
    }
}

// Kept across loads; loads the next scene from its Update while it has loads left.
class SceneLoader : public Component {
public:
    int loadsLeft = 0;

protected:
    void Update() override {
        if (loadsLeft == 0) return;
        --loadsLeft;
        World::Current().LoadScene("next");
    }
};

TEST(FrameTest, AFrameWhoseStepLoadedASceneIsNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(World&, SceneLoader&)> before;  // before the first step
        std::vector<bool> fit;                             // what each step answers, in turn
    };
    const Case cases[] = {
        {"a plain world is drawn every frame", [](World&, SceneLoader&) {}, {true, true, true}},
        {"a load asked for between frames happens in the next step",
         [](World& w, SceneLoader&) { w.LoadScene("next"); },
         {false, true, true}},
        {"a load asked for during a step",
         [](World&, SceneLoader& l) { l.loadsLeft = 1; },
         {false, true, true}},
        {"two loads in a row skip two frames",
         [](World&, SceneLoader& l) { l.loadsLeft = 2; },
         {false, false, true}},
        {"a scene built at start-up is drawn after its first step",
         [](World& w, SceneLoader&) { w.LoadSceneNow("next"); },
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.RegisterScene("next", [] { GameObject::Create("scenery"); });
        GameObject& kept = GameObject::Create("loader");
        DontDestroyOnLoad(kept);
        c.before(world, kept.AddComponent<SceneLoader>());
        std::vector<bool> fit;
        for (size_t i = 0; i < c.fit.size(); ++i) fit.push_back(Frame::Step(world, 0.02f));
        EXPECT_EQ(fit, c.fit);
    }
}

class PressWatcher : public Component {
public:
    bool pressed = false;

protected:
    void Update() override { pressed = Input::PointerPressedThisFrame(); }
};

TEST(FrameTest, StepBeginsTheInputFrameThenStepsTheWorldByTheDelta) {
    ResetProcessState();
    World world;
    auto& watcher = GameObject::Create("watcher").AddComponent<PressWatcher>();
    Input::SetPointer(true, {10, 10});
    ASSERT_TRUE(Frame::Step(world, 0.25f));
    EXPECT_TRUE(watcher.pressed) << "the press written before the frame is this frame's";
    EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, 0.25f);
    ASSERT_TRUE(Frame::Step(world, 0.25f));
    EXPECT_FALSE(watcher.pressed) << "and only this frame's";
    EXPECT_EQ(world.Time().frameCount, 2u);
    ResetProcessState();
}

}  // namespace

// A window's frame times reach the world in whole ticks: over a run they add up to the time that
// passed (to within a tick), a steady clock gives at most two steps, and a frame of no time stays 0.
TEST(FrameTicksTest, WholeTicksThatAddUpToTheMeasuredTime) {
    struct Case {
        const char* name;
        std::vector<float> measured;
        size_t mostDistinct;  // how many different steps the world may see
    };
    std::vector<float> desktop, browser;
    for (int i = 0; i < 600; ++i) {
        desktop.push_back(1 / 60.0f + 0.0003f * static_cast<float>((i * 7919) % 11 - 5) / 5);
        browser.push_back((i % 5 == 0) ? 0.01666f : (i % 3 == 0) ? 0.01667f : 0.016665f);
    }
    const Case cases[] = {
        {"a steady 60 Hz", std::vector<float>(600, 1 / 60.0f), 2},
        {"a browser's three spacings", browser, 2},
        {"a jittery desktop clock", desktop, 8},
        {"paused frames and a stall", {0.0f, 0.1f, 0.0f, 0.00001f, 0.00001f, 0.03f}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTicks ticks;
        double measured = 0, given = 0;
        std::vector<float> distinct;
        for (float m : c.measured) {
            const float dt = ticks.Next(m);
            measured += m;
            given += dt;
            const double inTicks = static_cast<double>(dt) / FrameTicks::kTick;
            EXPECT_EQ(inTicks, std::floor(inTicks)) << "a whole number of ticks";
            if (m == 0) {
                EXPECT_EQ(dt, 0.0f);
            }
            EXPECT_LT(std::fabs(given - measured), FrameTicks::kTick) << "the time that passed";
            if (std::find(distinct.begin(), distinct.end(), dt) == distinct.end()) distinct.push_back(dt);
        }
        EXPECT_LE(distinct.size(), c.mostDistinct);
    }
}
