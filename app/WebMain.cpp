// Snoutfield's entry point in the browser. The page (app/web/) has mounted the storage folder and
// loaded it from IndexedDB before main runs; main builds the World, starts the frame loop and
// returns, and the page calls snout_web_start when the player taps the start screen.
//
// Every finished match is kept in the storage folder as on desktop (replays/ and history.jsonl, see
// app/Replay.h). "Watch again" on the ranking opens the page again as "?replay=NAME": main then plays
// that replay with the viewer's controls instead of the game, on a throwaway folder in memory (the
// real profile is only read, for the replay file), and the controls' Back opens the game again.
//
// With --bench (the page's "?bench") it plays what bench/frame measures on desktop: a profile
// that has played 4 matches, a regular match started by itself, the scripted pilot steering, the
// same seed; each frame's update and submission times are kept for snout_web_bench_report.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "engine/audio/Audio.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameState.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/menus/Consent.h"
#include "game/platform/Kits.h"
#include "game/platform/StorageFile.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/PauseControl.h"
#include "game/presentation/Popup.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/Game.h"
#include "game/progression/ProfileFile.h"
#include "game/treasure/TreasureController.h"

// clang-format off
// Queues a copy of the storage folder to IndexedDB (the page coalesces overlapping requests).
EM_JS(void, snout_sync_storage, (), {
    if (Module.snoutSyncStorage) Module.snoutSyncStorage();
});
// The replay the page was opened to play ("?replay=NAME"), written into p_out as UTF-8; its length
// in bytes (0: none), which may exceed p_size when it did not fit.
EM_JS(int, snout_replay_param, (char* p_out, int p_size), {
    var name = new URLSearchParams(location.search).get("replay") || "";
    stringToUTF8(name, p_out, p_size);
    return lengthBytesUTF8(name);
});
// Opens the page again as the viewer of the kept replay p_name, once the storage folder is in
// IndexedDB (the replay was kept moments ago; a tab that no longer saves goes after a moment anyway).
EM_JS(void, snout_open_replay, (const char* p_name), {
    var url = new URL(location.href);
    url.searchParams.set('replay', UTF8ToString(p_name));
    var synced = Module.snoutSyncCount || 0;
    if (Module.snoutSyncStorage) Module.snoutSyncStorage();
    var tries = 0;
    (function go() {
        if ((Module.snoutSyncCount || 0) > synced || ++tries > 40) location.assign(url.href);
        else setTimeout(go, 50);
    })();
});
// Back from the viewer to the game: the page without "?replay"; replace_only drops it from the
// address alone (a replay that did not read), without opening the page again.
EM_JS(void, snout_close_replay, (int p_replaceOnly), {
    var url = new URL(location.href);
    url.searchParams.delete('replay');
    if (p_replaceOnly) history.replaceState(history.state, "", url.href);
    else location.replace(url.href);
});
// Start-up spans for the web bench, in milliseconds.
EM_JS(void, snout_startup_times, (double registerMs, double sceneMs, double contextMs), {
    Module.snoutStartupMs = {register: registerMs, scene: sceneMs, context: contextMs};
});
// clang-format on

namespace {

constexpr const char* kStorageDir = "/snoutfield";  // the IndexedDB-backed folder the page mounts
// The viewer's storage: in memory only, gone with the page, so a replay never saves over the profile.
constexpr const char* kReplayStorageDir = "/tmp/snoutfield-replay";

constexpr int kBenchSeed = 4;
constexpr int kBenchMatchesPlayed = 4;

engine::World* g_world = nullptr;
Tarvo::WindowReplays* g_replays = nullptr;  // the game's recorder, when the page plays the game
Tarvo::ReplayPlayer* g_replay = nullptr;    // the viewer's player, when it plays a replay
Tarvo::ReplayControls* g_controls = nullptr;
std::vector<double> g_updateMs, g_submitMs, g_frameMs;

double Percentile(std::vector<double> p_values, double p_q) {
    if (p_values.empty()) return 0;
    std::sort(p_values.begin(), p_values.end());
    return p_values[static_cast<size_t>(p_q * static_cast<double>(p_values.size() - 1))];
}

// Saves stay atomic (temporary file, then rename); the rename is the moment a save is complete,
// so that is when the folder goes to IndexedDB. Every file the game replaces (the profile, the
// privacy choices, the best score) and every damaged file kept aside goes through StorageFile.
void SyncAfterEverySave() {
    Tarvo::StorageFile::SetOnFileReplaced([](const std::string&) { snout_sync_storage(); });
}

// The name of the kept replay the page was opened to play: a file of replays/, nothing else.
std::string ReplayParam() {
    char name[128];
    const int length = snout_replay_param(name, sizeof name);
    if (length <= 0) return {};
    const std::string text = length < static_cast<int>(sizeof name) ? name : "";
    const std::string extension = Tarvo::ReplayFile::kExtension;
    if (text.empty() || text.find('/') != std::string::npos || text[0] == '.' ||
        text.size() <= extension.size() ||
        text.compare(text.size() - extension.size(), extension.size(), extension) != 0) {
        engine::Log("Replay: \"" + std::string(name) + "\" is not a kept replay's name");
        return "-";  // asked for, but nothing to play
    }
    return text;
}

nlohmann::json RectJson(const engine::UIRectPx& p_rect) {
    return {p_rect.x, p_rect.y, p_rect.width, p_rect.height};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void snout_web_start() {
    engine::StartWeb();
}

// What a browser test checks between taps: the match state, the user's dog, the pointer, the popup
// blur's still images so far and the saved profile.
// The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* snout_web_probe() {
    static std::string text;
    nlohmann::json j;
    j["state"] = Tarvo::GameStateName(Tarvo::GameController::State());
    j["paused"] = g_world && g_world->Paused();
    j["audible"] = engine::Audio::Audible();
    engine::ScreenRect safe = engine::Device::SafeArea();
    j["screen"] = {engine::Device::ScreenWidth(), engine::Device::ScreenHeight()};
    j["safeArea"] = {safe.x, safe.y, safe.width, safe.height};
    engine::Vec2 pointer = engine::Input::PointerPosition();
    j["pointer"] = {{"down", engine::Input::PointerDown()}, {"x", pointer.x}, {"y", pointer.y}};
    const engine::BlurPass* blur = g_world ? g_world->GetSubsystem<engine::BlurPass>() : nullptr;
    j["blurs"] = blur ? blur->Builds() : 0;
    j["fontFaces"] = engine::FontSet::Default().FaceCount();
    if (Tarvo::Player* user = Tarvo::GameController::UserPlayer()) {
        engine::Vec3 at = user->transform().Position();
        j["dog"] = {at.x, at.z};
        Tarvo::PlayerDetector* d = user->m_playerDetector();
        j["score"] = d ? d->Score() : 0;
        j["digs"] = d ? d->DigCount() : 0;
    }
    nlohmann::json treasures = nlohmann::json::array();
    for (const engine::Ref<engine::GameObject>& t : Tarvo::TreasureController::List())
        if (engine::GameObject* o = t.Get())
            treasures.push_back({o->transform().Position().x, o->transform().Position().z});
    j["treasures"] = treasures;
    // The buttons a tap would reach now, by name: drawable pixels, origin top-left.
    nlohmann::json buttons = nlohmann::json::object();
    if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) {
        std::vector<engine::UIButton*> usable;
        events->UsableButtons(usable);
        for (engine::UIButton* b : usable)
            if (const engine::UIRect* rect = b->GetComponent<engine::UIRect>())
                buttons[b->gameObject().Name()] = RectJson(rect->ScreenRect());
    }
    j["buttons"] = buttons;
    if (g_replay && g_controls) {
        nlohmann::json controls = nlohmann::json::array();
        for (int i = 0; i < static_cast<int>(Tarvo::ReplayControls::Action::Count); ++i) {
            const engine::UIRect* rect = g_controls->Rect(static_cast<Tarvo::ReplayControls::Action>(i));
            controls.push_back(rect ? RectJson(rect->ScreenRect()) : nlohmann::json());
        }
        j["replay"] = {{"started", g_replay->Started()},   {"done", g_replay->Done()},
                       {"position", g_replay->Position()}, {"length", g_replay->Length()},
                       {"speed", g_controls->Speed()},     {"controls", controls}};
    }
    const Tarvo::UserData& profile = Tarvo::Game::User();
    j["gameCount"] = profile.m_gameCount;
    j["xp"] = profile.m_xp;
    j["level"] = profile.m_level;
    Tarvo::UserData& user = Tarvo::Game::User();
    if (const Tarvo::SkinSetting* skin = user.SkinSelected()) j["dogName"] = user.Name(*skin);
    j["profilePath"] = Tarvo::Game::UserPath();
    if (const Tarvo::PersistentData* store = Tarvo::PersistentData::Instance())
        j["consent"] = {{"stored", store->LoadedStoredChoice()},
                        {"hasAccepted", store->hasAccepted},
                        {"personalisedAds", store->personalisedAds},
                        {"analyticsOn", store->analyticsOn},
                        {"path", Tarvo::PersistentData::FilePath()}};
    text = j.dump();
    return text.c_str();
}

// Where a shown object of the interface sits, in drawable pixels from the canvas's top-left corner
// ([x, y, width, height]), so a browser test taps it where a player would; null when not shown.
EMSCRIPTEN_KEEPALIVE const char* snout_web_find(const char* p_name) {
    static std::string text;
    engine::GameObject* go = g_world ? g_world->Find(p_name) : nullptr;
    const engine::UIRect* rect = go && go->ActiveInHierarchy() ? go->GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return "null";
    const engine::UIRectPx& r = rect->ScreenRect();
    text = nlohmann::json{r.x, r.y, r.width, r.height}.dump();
    return text.c_str();
}

// The phone's back button (the page's popstate), as Esc: it closes what is open on top (a popup,
// or the screen with a cancel button), else pauses a running match. True when it did; false on the
// pause card and on a screen with nothing to close, where the page goes back instead.
EMSCRIPTEN_KEEPALIVE int snout_web_back() {
    std::vector<engine::UIButton*> usable;
    if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) events->UsableButtons(usable);
    const bool closes =
        Tarvo::Popup::count > 0 ||
        std::any_of(usable.begin(), usable.end(), [](engine::UIButton* b) { return b->m_cancel; });
    const Tarvo::PauseControl* pause = g_world ? g_world->FindComponent<Tarvo::PauseControl>() : nullptr;
    const bool paused = pause && pause->IsPaused();
    const bool running = Tarvo::GameController::State() == Tarvo::GameState::Started;
    if (paused || (!closes && !running)) return 0;
    engine::Input::SetKey(engine::Key::Escape, true);
    engine::Input::SetKey(engine::Key::Escape, false);
    return 1;
}

// The page has written the sound set's WAV files (it fetches and decodes them once the game runs,
// so neither the first frame nor the start tap waits for them): the sound databases are read now,
// with their clips, and a match that started without its music gets it.
EMSCRIPTEN_KEEPALIVE void snout_web_sounds_ready() {
    Tarvo::AudioDB::Reload();
    (void)Tarvo::AudioDB::Databases();
    const Tarvo::PauseControl* pause = g_world ? g_world->FindComponent<Tarvo::PauseControl>() : nullptr;
    if (Tarvo::GameController::State() == Tarvo::GameState::Started && !(pause && pause->IsPaused()))
        Tarvo::AudioSystem::PlayMusic("Music");
}

// The page has unpacked the fonts that came after the start (another script's, the regular face):
// the font set reads them after the face it has, and every text is laid out again (a glyph no
// face had is drawn now; nothing baked so far is baked again).
EMSCRIPTEN_KEEPALIVE void snout_web_fonts_ready() {
    (void)engine::FontSet::AddMissingDefaultFaces();
}

// Answers the first launch's consent screens as their play button will store them (until those
// screens exist the browser test answers here); true when the choices were accepted.
EMSCRIPTEN_KEEPALIVE int snout_web_answer_consent(int p_age, int p_ads, int p_analytics) {
    Tarvo::PersistentData* store = Tarvo::PersistentData::Instance();
    if (!store) return 0;
    store->consentOn = p_age != 0;
    store->personalisedAds = p_ads != 0;
    store->analyticsOn = p_analytics != 0;
    const bool stored = store->StoreChoicesAndAccept();
    // Answered for the player (the browser test): the windows close and the game scene follows.
    if (Tarvo::Consent* flow = Tarvo::Consent::Instance()) flow->SkipWindows();
    return stored ? 1 : 0;
}

// Median and 95th percentile of the frames timed since the last call, in milliseconds; the
// record starts afresh.
EMSCRIPTEN_KEEPALIVE const char* snout_web_bench_report() {
    static std::string text;
    nlohmann::json j;
    j["frames"] = g_frameMs.size();
    j["update"] = {Percentile(g_updateMs, 0.5), Percentile(g_updateMs, 0.95)};
    j["submit"] = {Percentile(g_submitMs, 0.5), Percentile(g_submitMs, 0.95)};
    j["frame"] = {Percentile(g_frameMs, 0.5), Percentile(g_frameMs, 0.95)};
    g_updateMs.clear();
    g_submitMs.clear();
    g_frameMs.clear();
    text = j.dump();
    return text.c_str();
}

}  // extern "C"

namespace {

// The page as the viewer of a kept replay; false when it cannot be read (one log line), and the
// page plays the game instead.
bool PlayReplay(const std::string& p_name) {
    Tarvo::ReplayFile replay;
    std::string error;
    if (!Tarvo::ReadReplayFile(std::string(kStorageDir) + "/replays/" + p_name, SNOUT_VERSION, replay,
                               error)) {
        engine::Log("Replay: " + error);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(kReplayStorageDir, ec);
    engine::Device::SetStorageDir(kReplayStorageDir);
    g_world = new engine::World();  // lives as long as the page
    engine::World& world = *g_world;
    world.AddSubsystem(std::make_unique<engine::SceneRenderer>(world));
    world.AddSubsystem(std::make_unique<engine::BlurPass>(world));
    world.AddSubsystem(std::make_unique<engine::UIRenderer>(world));
    Tarvo::AudioDB::SetDatabases({});  // until the page has decoded the sound set
    // A match that ends on the rating prompt in the replay opens no page.
    Tarvo::Kits::SetStoreReview(std::make_unique<Tarvo::LogStoreReviewKit>());
    g_replay = new Tarvo::ReplayPlayer(world, replay, true);
    // Along the top, as on the desktop: the page's full-screen button keeps the bottom-left corner.
    g_controls = new Tarvo::ReplayControls(*g_replay, {.onBack = [] { snout_close_replay(0); }});
    engine::Audio::OpenDevice();
    return engine::RunWeb(world);
}

}  // namespace

int main(int argc, char** argv) {
    bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
    if (const std::string replay = bench ? "" : ReplayParam(); !replay.empty()) {
        if (replay != "-" && PlayReplay(replay)) return 0;
        if (g_world) return 1;  // no WebGL2: RunWeb said so
        snout_close_replay(1);
    }
    engine::Device::SetStorageDir(kStorageDir);
    SyncAfterEverySave();
    const int seed = bench ? kBenchSeed : static_cast<int>(std::time(nullptr));
    engine::Random::InitState(seed);
    Tarvo::SceneOptions scene;
    engine::WebOptions web;
    if (bench) {
        Tarvo::Game::User() = Tarvo::UserData{};
        Tarvo::Game::User().m_gameCount = kBenchMatchesPlayed;
        Tarvo::Game::SaveUser();
        scene.autoStart = true;
        scene.scriptedPilot = true;
        // The pilot presses every main button, the rating prompt's too: no page pops up from it.
        Tarvo::Kits::SetStoreReview(std::make_unique<Tarvo::LogStoreReviewKit>());
        web.onFrameTimed = [](double p_update, double p_submit) {
            g_updateMs.push_back(p_update);
            g_submitMs.push_back(p_submit);
            g_frameMs.push_back(p_update + p_submit);
        };
    }

    g_world = new engine::World();  // lives as long as the page
    engine::World& world = *g_world;
    world.AddSubsystem(std::make_unique<engine::SceneRenderer>(world));
    world.AddSubsystem(std::make_unique<engine::BlurPass>(world));
    world.AddSubsystem(std::make_unique<engine::UIRenderer>(world));
    double t0 = emscripten_get_now();
    // No sound databases until the page has decoded the sound set (snout_web_sounds_ready): the
    // first scene would otherwise look for clips that are not there yet.
    Tarvo::AudioDB::SetDatabases({});
    Tarvo::RegisterGameContent(world, scene);
    // Every finished match is kept (not the bench's, which measures the game alone).
    if (!bench) {
        g_replays =
            new Tarvo::WindowReplays(world, Tarvo::RecordSetup{scene, std::nullopt, seed, SNOUT_VERSION},
                                     [](const std::string& p_path) {
                                         const std::string name = std::filesystem::path(p_path).filename();
                                         snout_open_replay(name.c_str());
                                     });
        g_replays->onKept = [] { snout_sync_storage(); };
    }
    double t1 = emscripten_get_now();
    world.LoadSceneNow("SceneBoot");
    double t2 = emscripten_get_now();
    // The browser's OpenAL plays into a Web Audio context, which the page resumes at the start tap
    // (no page may sound before a gesture). The bench stays silent, as bench/frame does.
    if (!bench) engine::Audio::OpenDevice();
    bool running = engine::RunWeb(world, web);
    snout_startup_times(t1 - t0, t2 - t1, emscripten_get_now() - t2);
    if (!running) return 1;
    return 0;
}
