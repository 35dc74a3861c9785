// Every laid-out screen in the game's own window, opened the way the layout dump opens it (the
// privacy windows of a first launch, home, the collection, dress-up, the developer panel, the
// popups over home, settings and its language picker, the match, its pause card and the
// mini-game): each must open, draw and look different from the one before. scripts/screenshots
// keeps the pictures (layout-<screen>.png in $SNOUT_SHOTS_DIR at $SNOUT_SHOTS_SIZE); otherwise
// they go to a temporary folder. Only the frames just before a picture are drawn: the world steps
// every frame, so a big window stays quick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "game/flow/MenuController.h"
#include "game/menus/Consent.h"
#include "game/menus/GiftController.h"
#include "game/menus/ResetData.h"
#include "game/menus/ReviewController.h"
#include "game/menus/SettingsScreen.h"
#include "game/minigame/MinigameScene.h"
#include "game/presentation/PauseControl.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"
#include "tests/scenarios/window/WindowPlay.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

using engine::GameObject;

// One stop of the walk: do something, wait until the screen is ready (if it says how to tell)
// and then a little longer for what grows in, and take the screen's picture (if it has a name).
struct Stop {
    const char* shot;
    float seconds;
    std::function<void()> act;
    std::function<bool()> ready;
};

bool Calm() {
    return !SceneSystem::Instance() || !SceneSystem::Instance()->Fading();
}

// The popups over home, each opened as the layout dump opens it and closed by the next stop.
class Walk {
public:
    explicit Walk(engine::World& p_world) : _world(p_world) {}

    std::vector<Stop> Stops() {
        std::vector<Stop> stops = Consent();
        for (Stop& s : Home()) stops.push_back(std::move(s));
        for (Stop& s : Popups()) stops.push_back(std::move(s));
        for (Stop& s : Match()) stops.push_back(std::move(s));
        return stops;
    }

private:
    static Tarvo::Consent& Window() { return *Tarvo::Consent::Instance(); }

    std::vector<Stop> Consent() {
        auto shown = [] { return Tarvo::Consent::Instance() && Window().AnyWindowShown() && Calm(); };
        auto inGame = [this] {
            return _world.ActiveSceneName() == "SceneGame" && MenuController::Instance() && Calm();
        };
        return {
            {"consent-intro", 0.5f, [] {}, shown},
            {"consent-info", 0.5f, [] { Window().ClickedMoreInfoFirstWindow(); }, nullptr},
            {"consent-settings", 0.5f, [] { Window().ClickedMoreInfoSecondWindow(); }, nullptr},
            {"consent-warning", 0.5f, [] { Window().ClickedPlayThirdWindow(); }, nullptr},
            {"home", 1.0f,
             [] {
                 Window().FixSettings();
                 Window().ClickedBackSecondWindow();
                 if (SlideSwitch* age = Window().m_age.Get(); age && !age->IsOn()) age->Flip();
                 Window().ClickedPlayFirstWindow();
             },
             inGame},
        };
    }

    std::vector<Stop> Home() {
        auto menu = [] { return MenuController::Instance(); };
        auto admin = [this](bool p_on) {
            if (ResetData* r = _world.FindComponent<ResetData>())
                if (GameObject* panel = r->m_adminPanel.Get()) panel->SetActive(p_on);
        };
        return {
            {"collection", 1.0f, [menu] { menu()->ShowCollection(); }, nullptr},
            {nullptr, 0.5f, [menu] { menu()->HideCustomize(); }, nullptr},
            {"dress-up", 1.0f, [menu] { menu()->ShowCustomize(); }, nullptr},
            {nullptr, 0.5f, [menu] { menu()->HideCustomize(); }, nullptr},
            {"admin", 0.5f, [admin] { admin(true); }, nullptr},
            {nullptr, 0.2f, [admin] { admin(false); }, nullptr},
        };
    }

    // Closes the popup the last stop opened, then opens the next.
    std::function<void()> Open(std::function<GameObject*()> p_open) {
        return [this, p_open] {
            Close();
            _popup = p_open();
        };
    }
    void Close() {
        if (GameObject* popup = _popup.Get(); popup && !popup->DestroyRequested()) Popup::ClosePopup(popup);
        _popup = nullptr;
    }

    std::vector<Stop> Popups() {
        auto gift = [this](int p_kind) {
            GiftController* g = GiftController::Open(_world, p_kind);
            return g ? &g->gameObject() : nullptr;
        };
        // As a reward opens it (the screen counts itself as a popup), showing the second dog or the
        // first hat.
        auto unlock = [this](bool p_skin) {
            GameObject& screen = _world.Instantiate(p_skin ? "UnlockSkin" : "UnlockCosmetic");
            const GameData& data = Game::Data();
            if (auto* display = screen.GetComponentInChildren<UnlockDisplay>()) {
                if (p_skin && data.m_skins.size() > 1) display->ShowSkin(data.m_skins[1]);
                if (!p_skin && !data.m_hats.empty()) display->ShowCosmetic(data.m_hats[0], true);
            }
            return &screen;
        };
        auto review = [](bool p_liked) {
            Game::User().m_like = p_liked;
            Game::User().m_review = false;
            return &Popup::Display(kReviewScreen);
        };
        auto languages = [this](bool p_on) {
            if (auto* screen = _popup.Get() ? _popup.Get()->GetComponent<SettingsScreen>() : nullptr)
                screen->ShowLanguages(p_on);
        };
        return {
            {"ranking", 1.5f, Open([] { return &Popup::Display("GameOver"); }), nullptr},
            {"gift", 1.5f, Open([gift] { return gift(2); }), nullptr},
            {"present", 1.5f, Open([gift] { return gift(0); }), nullptr},
            {"unlock-skin", 1.5f, Open([unlock] { return unlock(true); }), nullptr},
            {"unlock-cosmetic", 1.5f, Open([unlock] { return unlock(false); }), nullptr},
            {"review-like", 1.5f, Open([review] { return review(false); }), nullptr},
            {"review-rate", 1.5f, Open([review] { return review(true); }), nullptr},
            {"settings", 1.5f, Open([] { return &Popup::Display(kSettingsScreen); }), nullptr},
            {"languages", 1.0f, [languages] { languages(true); }, nullptr},
            {nullptr, 0.5f,
             [this, languages] {
                 languages(false);
                 Close();
             },
             nullptr},
        };
    }

    std::vector<Stop> Match() {
        return {
            {"hud", 5.0f, [] { MenuController::Instance()->Play(); }, nullptr},
            {"pause", 1.0f,
             [this] {
                 if (auto* pause = _world.FindComponent<PauseControl>()) pause->Pause();
             },
             nullptr},
            {nullptr, 1.0f, [this] { _world.LoadSceneNow(kMinigameScene); }, nullptr},
            {"minigame", 0.2f, [] {}, Calm},
        };
    }

    engine::World& _world;
    engine::Ref<GameObject> _popup;
};

std::string Bytes(const std::string& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LayoutShotsWindow, EveryLaidOutScreenOpensAndDraws) {
    char name[] = "/tmp/snout_layout_shots_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = windowplay::ShotsDir().empty() ? work : windowplay::ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    // The layout dump's player: a few matches in, no tutorial, nothing pops up by itself; no
    // privacy choices yet, so the first launch's windows come first.
    Game::User().m_gameCount = 3;
    Game::User().m_askLike = 1000;
    ASSERT_TRUE(Game::SaveUser());
    engine::Random::InitState(1);
    auto world = windowplay::GameWorld(SceneOptions{});
    Walk walk(*world);
    const std::vector<Stop> stops = walk.Stops();
    windowplay::ShotRoll roll{shots};
    std::vector<std::string> order;

    constexpr int kDrawn = 12;  // frames drawn before each picture (a popup's blur, the fades)
    size_t at = 0;
    int readyAt = -1, shotAt = -1, startedAt = 0;
    bool begun = false;
    int blurringAtMatch = -1;
    engine::DesktopOptions desktop;
    windowplay::ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        if (at == stops.size()) return false;
        const Stop& stop = stops[at];
        if (!begun) {
            stop.act();
            begun = true;
            startedAt = p_frame;
            readyAt = shotAt = -1;
        }
        if (readyAt < 0) {
            if (stop.ready && !stop.ready()) return p_frame - startedAt < 60 * 15;  // gives up
            readyAt = p_frame;
            shotAt = readyAt + static_cast<int>(stop.seconds * 60 + 0.5f);
        }
        if (p_frame < shotAt) return true;
        if (stop.shot) {
            const std::string file = std::string("layout-") + stop.shot;
            roll.Take(file);
            order.push_back(file);
            if (std::string(stop.shot) == "hud") blurringAtMatch = Popup::count;
        }
        ++at;
        begun = false;
        return true;
    };
    // Also the first frames of each stop: what a screen draws once as it opens (the dress-up's
    // item icons) is drawn then or never.
    constexpr int kOpening = 4;
    desktop.renderFrame = [&](int p_frame) {
        return p_frame - startedAt < kOpening || (shotAt >= 0 && p_frame > shotAt - kDrawn);
    };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);

    ASSERT_EQ(at, stops.size()) << "stuck at stop " << at << (stops[at].shot ? stops[at].shot : "");
    roll.ExpectWritten({"layout-consent-intro", "layout-home", "layout-admin", "layout-ranking",
                        "layout-languages", "layout-hud", "layout-pause", "layout-minigame"});
    EXPECT_EQ(blurringAtMatch, 0) << "a popup the walk closed left the match behind its blur";
    // Each stop changed what the window shows.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_NE(Bytes(roll.taken[order[i]]), Bytes(roll.taken[order[i - 1]]))
            << order[i] << " shows " << order[i - 1];
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace Tarvo
