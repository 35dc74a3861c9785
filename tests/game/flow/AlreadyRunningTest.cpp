// The card of a second game on a folder another game holds: it says so in the current language,
// each way a player confirms (a tap on OK, Enter, Esc) closes it, and showing it writes nothing in
// the storage folder (no profile, no privacy choices, no event logs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/flow/AlreadyRunning.h"
#include "game/flow/Scenes.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;

// Fixture that loads the card's scene in a headless world, with a storage folder that doesn't
// exist yet and a counter in place of the real confirm action.
class AlreadyRunningTest : public ::testing::Test {
public:
    void SetUp() override {
        snout_test::ResetProcessState();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = (fs::temp_directory_path() / ("snout-busy-" + std::to_string(::getpid()))).string();
        // Removed and not created again here, so if the folder exists later, something wrote to
        // it.
        fs::remove_all(folder);
        engine::Device::SetStorageDir(folder);
        world = std::make_unique<engine::World>();
        backend = std::make_unique<engine::HeadlessBackend>(*world);
        RegisterGameContent(*world);
        RegisterAlreadyRunningScene(*world, [this] { ++confirmed; });
        world->LoadSceneNow(kSceneAlreadyRunning);
        // Runs the scene for a while before each test body, so writes made after loading are
        // caught too.
        backend->Step(30);
    }
    void TearDown() override {
        // The backend was built on a reference to the world, so it goes first.
        backend.reset();
        world.reset();
        fs::remove_all(folder);
        snout_test::ResetProcessState();
    }
    // Down and up each get their own step, so the key is released again before the next case.
    void Press(engine::Key p_key) {
        engine::Input::SetKey(p_key, true);
        backend->Step(1);
        engine::Input::SetKey(p_key, false);
        backend->Step(1);
    }
    void TapOk() {
        engine::GameObject* go = world->Find("AlreadyRunningOkButton");
        ASSERT_NE(go, nullptr);
        const engine::UIRectPx& r = go->GetComponent<engine::UIRect>()->ScreenRect();
        // The rect and the pointer count y from opposite edges of a 1920-high screen: a rect with
        // y 1200 and height 100 has its middle at 1250, tapped at 670.
        const engine::Vec2 at{r.x + r.width / 2, 1920 - (r.y + r.height / 2)};
        engine::Input::SetPointer(true, at);
        backend->Step(1);
        engine::Input::SetPointer(false, at);
        backend->Step(1);
    }

    std::string folder;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessBackend> backend;
    int confirmed = 0;
};

TEST_F(AlreadyRunningTest, SaysSoAndTouchesNothingInTheFolder) {
    const engine::GameObject* body = world->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetComponent<engine::UILabel>()->m_text,
              LanguageManager::GetStringForKey(keys::kAlreadyRunning));
    // The check above would also pass if the lookup merely returned the key; this one rules that
    // out.
    EXPECT_NE(body->GetComponent<engine::UILabel>()->m_text, keys::kAlreadyRunning);
    EXPECT_FALSE(fs::exists(folder)) << "the card's scene wrote in the storage folder";
    EXPECT_EQ(confirmed, 0);
}

TEST_F(AlreadyRunningTest, EachWayOfConfirmingClosesIt) {
    struct Case {
        const char* name;
        void (*confirm)(AlreadyRunningTest&);
    };
    const Case cases[] = {
        {"a tap on OK", [](AlreadyRunningTest& t) { t.TapOk(); }},
        {"Enter", [](AlreadyRunningTest& t) { t.Press(engine::Key::Enter); }},
        {"Esc", [](AlreadyRunningTest& t) { t.Press(engine::Key::Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene and the counter is never reset, so each must add exactly one:
        // 0 to 1, 1 to 2, 2 to 3.
        const int before = confirmed;
        c.confirm(*this);
        EXPECT_EQ(confirmed, before + 1);
    }
}

}  // namespace
}  // namespace Tarvo
