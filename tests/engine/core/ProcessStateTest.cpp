// ResetProcessState: each piece of process-wide engine state, once changed, is back to what a fresh
// process has after the one call.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ProcessState.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

// The reset runs on both sides of each test. Before the body it clears what an earlier test in the
// same process left behind, so baselines read there are those of a fresh state; afterwards it
// keeps this test's changes from the next one, even when a fatal assertion ended the body early.
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

// Steps through the fourth byte of each four-byte pixel (3, 7, 11 and so on) and stops at the
// first that is not zero. The other three bytes are not looked at, and a texture without pixels
// counts as empty.
bool AtlasEmpty() {
    for (size_t i = 3; i < GlyphAtlas::Default().AtlasTexture()->Pixels().size(); i += 4)
        if (GlyphAtlas::Default().AtlasTexture()->Pixels()[i] != 0) return false;
    return true;
}

TEST_F(ProcessStateTest, EveryPieceIsFreshAgainAfterTheOneCall) {
    // These three have no fixed expected value in the test, so they are read right after SetUp's
    // reset and must stay ahead of the loop, whose changes would spoil them.
    const Platform platform = Device::GetPlatform();
    const int faces = FontSet::Default().FaceCount();
    const Random::State randomStart = Random::GetState();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> fresh;
    };
    const Case cases[] = {
        {"input",
         [] {
             Input::SetPointer(true, {5, 6});
             Input::SetKey(Key::Space, true);
             // Queries read the frame snapshot, so without this call the pointer and key would
             // still look untouched and the guard in the loop would fail.
             Input::BeginFrame();
         },
         [] {
             return !Input::PointerDown() && !Input::IsKeyDown(Key::Space) &&
                    Input::PointerPosition() == Vec2{};
         }},
        {"audio",
         [] {
             auto clip = std::make_shared<AudioClip>();
             clip->name = "bark";
             Audio::AddClip(clip);
             VoiceDesc voice;
             voice.clip = clip;
             voice.tag = "bark";
             (void)Audio::Play(voice);
             Audio::PauseOutput(true);
             Audio::SetGroupGain(AudioGroup::Music, 0.25f);
             Audio::SetGroupMuted(AudioGroup::Effects, true);
             Audio::SetListener({1, 2, 3});
             Audio::SetClipFolders({"/nowhere"});
         },
         [] {
             // A missing recorder counts as not fresh. The parts are joined with &&, so a single
             // leftover, such as a gain still at 0.25, is enough to fail the case.
             const AudioRecorder* out = Audio::Recorder();
             return out && out->Events().empty() && out->LiveVoices() == 0 && !out->OutputPaused() &&
                    Audio::GroupGain(AudioGroup::Music) == 1 && !Audio::GroupMuted(AudioGroup::Effects) &&
                    Audio::ListenerPosition() == Vec3{} && Audio::ClipFolders().empty() &&
                    !Audio::FindClip("bark");
         }},
        {"device",
         [] {
             Device::SetScreenSize(300, 400);
             // On a host that already reports Web this changes nothing, but the width of 300 still
             // makes the case differ from fresh.
             Device::SetPlatform(Platform::Web);
         },
         [&] { return Device::ScreenWidth() == 0 && Device::GetPlatform() == platform; }},
        {"top-down view",
         [] {
             Canvas2D::SetView({3, 4}, 7);
             Canvas2D::SetColors(Color::White(), Color::White());
         },
         [] {
             return Canvas2D::ViewHalfExtent() == 10 && Canvas2D::ViewCentre() == Vec2{} &&
                    !(Canvas2D::GroundColor() == Color::White());
         }},
        {"default fonts",
         [] { FontSet::Default().AddFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); },
         [&] { return FontSet::Default().FaceCount() == faces; }},
        {"glyph atlas",
         [] {
             std::vector<GlyphQuad> quads;
             // The quads are thrown away; the layout is run for the glyphs it draws into the
             // default atlas, which AtlasEmpty then looks for.
             LayoutText("Abc", 40, 0, TextAlign::Left, FontSet::Default(), GlyphAtlas::Default(), quads);
         },
         [] { return AtlasEmpty(); }},
        {"wall clock", [] { clock::UseSimulatedTime(5); }, [] { return !clock::IsSimulated(); }},
        {"random source",
         [] {
             Random::InitState(42);
             (void)Random::NextUInt();
         },
         [&] {
             Random::State now = Random::GetState();
             return now.draws == 0 && now.s[0] == randomStart.s[0] && now.s[1] == randomStart.s[1] &&
                    now.s[2] == randomStart.s[2] && now.s[3] == randomStart.s[3];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Guards against a check that is true all the time: it has to be false between the change
        // and the reset. The failure is not fatal, so the remaining cases still run.
        if (c.fresh()) ADD_FAILURE() << "the change did not change anything: the case checks nothing";
        ResetProcessState();
        EXPECT_TRUE(c.fresh());
    }
}

TEST_F(ProcessStateTest, GlyphLayoutsCachedBeforeTheResetLayOutAgain) {
    std::vector<GlyphQuad> quads;
    LayoutText("Abc", 40, 0, TextAlign::Left, FontSet::Default(), GlyphAtlas::Default(), quads);
    uint64_t before = GlyphAtlas::Default().Generation();
    ResetProcessState();
    // The number has to rise, not restart: a counter set back could reach an old value again, and
    // a layout cached under that value would pass for current.
    EXPECT_GT(GlyphAtlas::Default().Generation(), before);
}

// Handles come out in ascending slot order as in a fresh process, whatever order the last test's
// objects died in; a handle to a dead object never comes back to life.
TEST_F(ProcessStateTest, HandlesAreHandedOutAsInAFreshProcess) {
    std::vector<Ref<GameObject>> old;
    {
        World world;
        for (int i = 0; i < 4; ++i) old.emplace_back(GameObject::Create("old"));
    }  // the world dies objects first to last: the last slot freed is the highest
    ResetProcessState();
    World world;
    std::vector<uint32_t> indices;
    for (int i = 0; i < 4; ++i) indices.push_back(GameObject::Create("new").HandleIndex());
    // Only the order of neighbours is checked, not where it starts or whether it has gaps. If
    // slots 0 to 3 were freed in that order and reused last freed first, they would come out as 3,
    // 2, 1, 0 and fail here.
    for (size_t i = 1; i < indices.size(); ++i) EXPECT_LT(indices[i - 1], indices[i]);
    // The new objects are alive at this point and may sit in the same slots, so an equal index
    // must not be enough for an old Ref to find an object.
    for (const Ref<GameObject>& r : old) EXPECT_EQ(r.Get(), nullptr);
}

}  // namespace
