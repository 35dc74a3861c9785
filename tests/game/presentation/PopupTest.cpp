// Closing a popup, however it is asked for and however often, announces exactly one hide: the
// screens that hide under popups count displays against hides, so a second hide would show them
// under a popup that is still open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/presentation/DisableOnPopup.h"
#include "game/presentation/Popup.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Every hide, with the count of blurring popups its handlers see.
struct HideLog final {
    std::vector<int> countsSeen;
    void HandleEvent(const PopupHideEvent&) { countsSeen.push_back(Popup::count); }
};

// Runs a call in its next Update: inside a frame step, as a button's press does, where a destroyed
// object stays alive until the frame's destroy point.
struct InFrame final : engine::Component {
    std::function<void()> call;
    void Update() override {
        if (call) std::exchange(call, nullptr)();
    }
};

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        world = std::make_unique<engine::World>();
        world->RegisterTemplate(
            {"Box", []() -> engine::GameObject& { return engine::GameObject::Create("Box"); }});
        log = std::make_shared<HideLog>();  // the last one is held weakly and goes
        NotificationSystem::Subscribe(log);
    }
    void TearDown() override {
        world.reset();
        snout_test::ResetProcessState();
    }
    std::unique_ptr<engine::World> world;
    std::shared_ptr<HideLog> log;
};

TEST_F(PopupTest, EachCloseOfAPopupAnnouncesOneHideAndUncountsItOnce) {
    struct Case {
        const char* name;
        bool registered;  // built by its own code and registered, not displayed from a template
        // The closes asked for, one after the other, on the popup under test.
        std::vector<std::function<void(Popup&)>> closes;
        std::vector<int> countsSeen;  // one entry per hide announced
    };
    auto close = [](Popup& p_popup) { p_popup.Close(); };
    auto closePopup = [](Popup& p_popup) { Popup::ClosePopup(&p_popup.gameObject()); };
    auto closeKeepBlur = [](Popup& p_popup) { Popup::ClosePopup(&p_popup.gameObject(), false); };
    const Case cases[] = {
        {"closed once", false, {close}, {1}},
        {"closed twice", false, {close, close}, {1}},
        {"closed by name, then by itself", false, {closePopup, close}, {1}},
        {"closed keeping the blur, then again", false, {closeKeepBlur, closePopup}, {2}},
        {"registered, closed twice", true, {closePopup, closePopup}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::GameObject& watcher = engine::GameObject::Create("Watcher");
        auto& hides = watcher.AddComponent<DisableOnPopup>();
        engine::GameObject& under = Popup::Display("Box");  // stays open throughout
        engine::GameObject* shown = nullptr;
        if (c.registered) {
            shown = &engine::GameObject::Create("Screen");
            Popup::Register(*shown);
        } else {
            shown = &Popup::Display("Box");
        }
        ASSERT_EQ(Popup::count, 2);
        ASSERT_FALSE(watcher.ActiveSelf());
        Popup* popup = shown->GetComponent<Popup>();
        ASSERT_NE(popup, nullptr);
        engine::GameObject::Create("Frame").AddComponent<InFrame>().call = [&] {
            for (const auto& ask : c.closes) ask(*popup);
        };
        world->Step(1.0f / 60);
        EXPECT_EQ(log->countsSeen, c.countsSeen);
        EXPECT_EQ(Popup::count, c.countsSeen.back());
        EXPECT_FALSE(watcher.ActiveSelf()) << "a popup is still open";
        EXPECT_EQ(hides.Counter(), 1);

        Popup::ClosePopup(&under);
        EXPECT_EQ(log->countsSeen.size(), 2u);
        EXPECT_TRUE(watcher.ActiveSelf());
        EXPECT_EQ(hides.Counter(), 0);
    }
}

TEST_F(PopupTest, APopupAlreadyBeingDestroyedIsNotAnnouncedAgain) {
    engine::GameObject& shown = Popup::Display("Box");
    engine::GameObject::Create("Frame").AddComponent<InFrame>().call = [&] {
        engine::Destroy(shown);
        Popup::ClosePopup(&shown);
        Popup::ClosePopup(nullptr);
    };
    world->Step(1.0f / 60);
    EXPECT_TRUE(log->countsSeen.empty());
    EXPECT_EQ(Popup::count, 1) << "left counted: whoever destroyed it skipped the close";
}

}  // namespace
}  // namespace Tarvo
