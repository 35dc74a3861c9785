/*
 * Records matches while they are played, plays them back from their starting state and recorded
 * steps, and keeps finished ones on disk. MatchRecorder and ReplayPlayer each take the single
 * frame tap and the world's scene build hook, so they are not meant to run side by side. The hook
 * captures or restores the state while SceneGame is being built, and the tap then records or feeds
 * each step, so both sides must touch that state at the same moment. ReplayControls steers the
 * player's speed from a strip of buttons, and PlayReplayHeadless runs a replay through and prints
 * its match line. WindowReplays passes each finished match to MatchArchive and lets the ranking
 * screen play it again.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/Simulation.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/ai/StuckWatch.h"
#include "game/dog/Player.h"
#include "game/flow/Scenes.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/menus/MenuUi.h"
#include "game/menus/RankingScreen.h"
#include "game/platform/Kits.h"
#include "game/platform/StorageFile.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/Game.h"
#include "game/progression/ProfileFile.h"

namespace Tarvo {
namespace {

constexpr const char* kGameScene = "SceneGame";

// The game-over flag counts only while the game scene is active and no other load is waiting, so a
// scene change is not taken for the end of a match.
bool MatchOver(const engine::World& p_world) {
    return p_world.ActiveSceneName() == kGameScene && !p_world.SceneLoadPending() &&
           GameController::IsGameOver();
}

// The opponents of a new game scene get their stuck watch before its first step, as in a headless
// run, so a replayed line counts the same episodes.
void WatchOpponents() {
    // The list may be null and its references may be empty. Opponents that already have a watch
    // are passed over, so a repeated call adds no second one.
    if (const auto* opponents = GameController::Opponents())
        for (const auto& ref : *opponents)
            if (Player* opponent = ref.Get())
                if (!opponent->GetComponent<StuckWatch>()) opponent->gameObject().AddComponent<StuckWatch>();
}

// Every field is zero-padded to a fixed width, so stamps sort as text in order of time; the
// archive's rotation relies on this. The time comes from the engine's clock, which can be a
// simulated one.
std::string UtcStamp() {
    const std::time_t now = static_cast<std::time_t>(engine::clock::UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

}  // namespace

MatchRecorder::MatchRecorder(engine::World& p_world, RecordSetup p_setup)
    : _world(p_world), _setup(std::move(p_setup)) {
    // The tap and the hook both hold this object's address, so the recorder must stay where it is
    // until its destructor takes them back.
    engine::Frame::SetTap(this);
    _world.SetSceneBuildHook([this](const std::string& p_name) { OnSceneBuild(p_name); });
}

MatchRecorder::~MatchRecorder() {
    _tape.Stop();
    // The tap is released only if it is still this recorder's; one that somebody else has
    // installed since then stays in place.
    if (engine::Frame::Tap() == this) engine::Frame::SetTap(nullptr);
    _world.SetSceneBuildHook(nullptr);
}

void MatchRecorder::OnSceneBuild(const std::string& p_name) {
    // Any scene build ends the current tape, so a match left before its game over is dropped.
    _tape.Stop();
    if (p_name != kGameScene) return;
    ReplayFile& r = _pending;
    r = {};
    r.version = _setup.version;
    // _finished grows only when a replay is completed, so after two finished matches the next is
    // number 3, and one abandoned halfway does not use up a number.
    r.match = _finished + 1;
    r.seed = _setup.seed;
    r.autoStart = _setup.scene.autoStart;
    r.autoPointer = _setup.scene.autoPointer;
    r.scriptedPilot = _setup.scene.scriptedPilot;
    r.videoPilot = _setup.scene.videoPilot;
    r.pilot = PilotSkillName(_setup.scene.pilot);
    r.pilotSeed = _setup.scene.pilotSeed;
    r.forceStart = Game::m_forceStartGame;
    r.ads = _setup.ads ? AdFillName(*_setup.ads) : "";
    // Without a store the consent fields keep the defaults they got from the reset above.
    if (const PersistentData* store = PersistentData::Instance()) {
        r.consentAccepted = store->hasAccepted;
        r.personalisedAds = store->personalisedAds;
        r.analyticsOn = store->analyticsOn;
    }
    // Taken while the scene is being built, the same point at which ReplayPlayer puts it back.
    // Random draws made between two different points would send the replay another way.
    r.random = engine::Random::GetState();
    r.time = _world.Time();
    r.clockSimulated = engine::clock::IsSimulated();
    // A real clock has no start to ask for, so one is worked out: at time 1000 with 40 seconds
    // elapsed it is 960, and 960 plus the restored 40 gives the recorded moment again.
    r.clockStart = r.clockSimulated ? engine::clock::SimulatedStart()
                                    : engine::clock::UtcNow() - _world.Time().unscaledTime;
    // The profile is stored as it stands before the match, so that what the match itself changes
    // is not already in it.
    r.profileJson = ProfileFile::ToJson(Game::User());
    _tape.Start();
}

void MatchRecorder::BeforeStep(engine::World& p_world, float& p_deltaTime) {
    // Every recorded match has its opponents' stuck watch, as a headless run and a replay do, so
    // its line counts the same episodes (a watch only looks).
    if (_tape.Recording() && _watchedScene != p_world.SceneLoadCount()) {
        // Compared by load count and not by scene name, since a second match loads a scene with
        // the same name but brings new opponents.
        _watchedScene = p_world.SceneLoadCount();
        WatchOpponents();
    }
    // Checked before this step is recorded: the tape is copied into the replay here, so the step
    // after the game over is not part of it.
    if (_tape.Recording() && MatchOver(p_world)) {
        _tape.Stop();
        // A tape that overflowed lacks part of the match and could not reach its end, so it is
        // dropped and _finished does not move.
        if (_tape.Overflowed()) {
            engine::Log("Replay: the match ran longer than a replay holds; it is not kept");
        } else {
            ++_finished;
            _pending.tape = _tape.Tape();
            // The replay is moved out, and _pending is reset because a moved-from value is not to
            // be read. The callback gets a reference into _last, which holds until the next
            // finished match replaces it.
            _last = std::make_unique<ReplayFile>(std::move(_pending));
            _pending = {};
            if (onFinished) onFinished(*_last);
        }
    }
    _tape.Record(p_world, p_deltaTime);
}

bool ReadReplayFile(const std::string& p_path, const std::string& p_gameVersion, ReplayFile& p_out,
                    std::string& p_error) {
    std::string bytes, why;
    // The size is limited while reading, so a huge file is turned away before any of it is parsed.
    // Every false return fills p_error with a message that names the path.
    switch (StorageFile::ReadBounded(p_path, ReplayFile::kMaxBytes, bytes, why)) {
        case StorageFile::ReadStatus::Missing:
            p_error = p_path + ": no such file";
            return false;
        case StorageFile::ReadStatus::TooLarge:
            p_error = p_path + " is too large to be a replay";
            return false;
        case StorageFile::ReadStatus::Failed:
            p_error = p_path + ": " + why;
            return false;
        case StorageFile::ReadStatus::Read:
            break;
    }
    // The version is looked at before the full parse, so a replay from another version gets a
    // message saying so and not a vague parsing error. A file with a different format number goes
    // on to ParseReplay.
    const ReplayVersion version = FileVersion(bytes);
    if (version.format == ReplayFile::kFormat && version.version != p_gameVersion) {
        p_error = p_path + " was recorded by version " + version.version + "; this is " + p_gameVersion +
                  ", which plays only its own replays";
        return false;
    }
    if (!ParseReplay(bytes, p_out, why)) {
        p_error = p_path + " is not a replay this game can play: " + why;
        return false;
    }
    return true;
}

ReplayPlayer::ReplayPlayer(engine::World& p_world, const ReplayFile& p_replay, bool p_presentation)
    : _world(p_world), _replay(p_replay) {
    // Seed, clock, input and ads are set before the content is registered and the boot scene
    // loads, so that the boot already runs under the replay's conditions.
    engine::Random::InitState(_replay.seed);
    engine::clock::UseSimulatedTime(_replay.clockStart);
    engine::Input::Reset();
    // An empty or unknown name leaves the current ads kit in place.
    if (!_replay.ads.empty())
        if (auto fill = ParseAdFill(_replay.ads)) Kits::SetAds(std::make_unique<LocalAdsKit>(*fill));
    SceneOptions scene;
    scene.autoStart = _replay.autoStart;
    scene.autoPointer = _replay.autoPointer;
    scene.scriptedPilot = _replay.scriptedPilot;
    scene.videoPilot = _replay.videoPilot;
    // A pilot name that cannot be parsed falls back to Expert instead of refusing the replay.
    scene.pilot = ParsePilotSkill(_replay.pilot).value_or(PilotSkill::Expert);
    scene.pilotSeed = _replay.pilotSeed;
    scene.presentation = p_presentation;
    RegisterGameContent(_world, scene);
    _states = WatchMatchStates();
    // The hook and the tap go in before the first scene loads, so no scene build or step can pass
    // them by.
    _world.SetSceneBuildHook([this](const std::string& p_name) { OnSceneBuild(p_name); });
    engine::Frame::SetTap(this);
    _world.LoadSceneNow("SceneBoot");
    // The recorded choices, as answered before: the boot moves straight on to the game scene.
    if (PersistentData* store = PersistentData::Instance(); store && !store->hasAccepted) {
        // Accepting here keeps the boot from waiting at the consent windows, where the replay
        // gives it no input. A store that has already accepted is left as it is.
        store->consentOn = true;
        store->personalisedAds = _replay.personalisedAds;
        store->analyticsOn = _replay.analyticsOn;
        store->StoreChoicesAndAccept();
    }
}

ReplayPlayer::~ReplayPlayer() {
    _player.Stop();
    if (engine::Frame::Tap() == this) engine::Frame::SetTap(nullptr);
    _world.SetSceneBuildHook(nullptr);
    // Undoes the global changes made for playback. The ads kit is cleared only when the replay
    // named one, matching the test in the constructor.
    if (!_replay.ads.empty()) Kits::SetAds(nullptr);
    engine::clock::UseSystemTime();
}

void ReplayPlayer::OnSceneBuild(const std::string& p_name) {
    // Runs for each build of the game scene, not just the first, which is how a restart gets the
    // recorded starting state back.
    if (p_name != kGameScene) return;
    _player.Stop();
    engine::Random::SetState(_replay.random);
    _world.Time() = _replay.time;
    engine::clock::UseSimulatedTime(_replay.clockStart);
    ProfileFile::ReadResult profile = ProfileFile::FromJson(_replay.profileJson);
    // An unreadable profile is logged and playback goes on with whatever user the reader returned,
    // so such a replay may take another course.
    if (!profile.Ok()) engine::Log("Replay: the recorded profile cannot be read: " + profile.error);
    Game::User() = std::move(profile.user);
    Game::m_forceStartGame = _replay.forceStart;
    if (PersistentData* store = PersistentData::Instance()) {
        store->personalisedAds = _replay.personalisedAds;
        store->analyticsOn = _replay.analyticsOn;
    }
    _player.Start(&_replay.tape);
    _started = true;
    // Makes the next BeforeStep look up the opponents of the newly built scene.
    _watchedScene = -1;
}

int ReplayPlayer::Steps(engine::World& p_world) {
    (void)p_world;
    // Called before any of the returns, so the controls still get their input while the replay is
    // paused or has ended; without that, nothing could resume it.
    if (beforeSteps) beforeSteps();
    if (!_started) return 1;  // the boot, up to the game scene
    if (_player.Done()) return 0;
    // How many steps to run this time round: 0 holds the picture, 4 plays four times as fast, and
    // a speed of 20 is cut to 16.
    return std::clamp(speed, 0, 16);
}

void ReplayPlayer::BeforeStep(engine::World& p_world, float& p_deltaTime) {
    if (!_started) {
        // Replaces the live input with an empty frame, so a real touch or key cannot change the
        // boot.
        engine::Input::ReplaceFrame({});  // nobody touches the boot
        return;
    }
    if (_watchedScene != p_world.SceneLoadCount()) {
        _watchedScene = p_world.SceneLoadCount();
        WatchOpponents();
    }
    _player.Play(p_deltaTime);
}

void ReplayPlayer::Restart() {
    // The load is only requested here. The recorded state comes back in OnSceneBuild once the
    // scene is built, and the tape stays stopped until then.
    _world.LoadScene(kGameScene);
    _player.Stop();
}

nlohmann::ordered_json ReplayPlayer::Line() const {
    return MatchLine(_replay.match, _replay.seed, *_states);
}

ReplayControls::ReplayControls(ReplayPlayer& p_player, ReplayControlsDesc p_desc)
    : _player(p_player), _onBack(std::move(p_desc.onBack)) {
    using namespace MenuUi;
    engine::GameObject& root = engine::GameObject::Create("ReplayControls");
    // The strip must survive scene loads: the game scene is loaded after the boot and again at
    // each restart.
    engine::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 90;  // over the game's screens, under the scene fades
    _root = &root;
    engine::GameObject& strip = Node("Strip", root);
    // The title sits on the match's side of the strip.
    const float edge = p_desc.alongBottom ? 1.0f : 0.0f, inward = p_desc.alongBottom ? -1.0f : 1.0f;
    // Offsets are measured from the chosen edge, and inward turns their sign. The strip covers 24
    // to 174 from the edge, and the title further down starts at 184, ten units past it.
    Place(strip, {0.5f, edge}, {0.5f, edge}, {0, 24 * inward}, {1040, 150});
    Image(strip, BoxArt({1040, 150}, 40, false), engine::Color{0, 0, 0, 0.45f});
    const char* labels[] = {"", "1x", "2x", "4x", "", ""};
    // Without a back callback the last button is left out, and its slots in _rects and _faces stay
    // empty, which the loops in Handle and Refresh allow for.
    const int shown = static_cast<int>(_onBack ? Action::Count : Action::Back);
    // Six buttons get a pitch of 1020 / 6 = 170 and a width of 156; five get 204 and 190. The
    // label size below is full at a width of 190 and shrinks in proportion, to about 43 instead of
    // 52 with six.
    const float pitch = 1020.0f / static_cast<float>(shown), width = pitch - 14.0f;
    for (int i = 0; i < shown; ++i) {
        engine::GameObject& b = Node("ReplayButton" + std::to_string(i), strip);
        _rects[i] =
            &Place(b, {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f + pitch * static_cast<float>(i), 0}, {width, 110});
        _faces[i] = &Image(b, BoxArt({width, 110}, 30, true), kPanel);
        engine::GameObject& t = Node("Label", b);
        Fill(t);
        engine::UILabel& label = Text(t, labels[i], 52 * std::min(1.0f, width / 190), kPanelInk);
        if (i == static_cast<int>(Action::Pause)) _pauseLabel = &label;
        if (i == static_cast<int>(Action::Restart))
            label.m_text = LanguageManager::GetStringForKey(keys::kReplayRestart);
        if (i == static_cast<int>(Action::Back))
            label.m_text = LanguageManager::GetStringForKey(keys::kButtonBack);
    }
    engine::GameObject& title = Node("ReplayTitle", root);
    Place(title, {0.5f, edge}, {0.5f, edge}, {0, 184 * inward}, {1040, 70});
    _progress = &Text(title, "", 44, engine::Color::White());
    // The player now calls into this object, so it must outlive these controls: their destructor
    // clears the callback through the reference.
    _player.beforeSteps = [this] { Handle(); };
    Refresh();
}

ReplayControls::~ReplayControls() {
    _player.beforeSteps = nullptr;
}

// The inverse of the flip in Handle: rects count from the top and the pointer from the bottom. In
// a window 960 high, a button at y 100 and 40 tall has its middle at 960 - 120 = 840. A button
// that was not made gives a zero point.
engine::Vec2 ReplayControls::Middle(Action p_action) const {
    const engine::UIRect* rect = _rects[static_cast<int>(p_action)].Get();
    if (!rect) return {};
    const engine::UIRectPx& r = rect->ScreenRect();
    return {r.x + r.width / 2, static_cast<float>(engine::Device::ScreenHeight()) - (r.y + r.height / 2)};
}

void ReplayControls::Press(Action p_action) {
    switch (p_action) {
        case Action::Pause:
            // _speed is kept while paused, so pausing at 2x sends 0 to the player and pressing
            // again brings back 2.
            _paused = !_paused;
            break;
        case Action::Speed1:
            _speed = 1;
            _paused = false;
            break;
        case Action::Speed2:
            _speed = 2;
            _paused = false;
            break;
        case Action::Speed4:
            _speed = 4;
            _paused = false;
            break;
        case Action::Restart:
            _player.Restart();
            _paused = false;
            break;
        case Action::Back:
            // Leaves before the speed and the faces are updated, since going back changes neither.
            if (_onBack) _onBack();
            return;
        case Action::Count:
            break;
    }
    _player.speed = _paused ? 0 : _speed;
    Refresh();
}

void ReplayControls::Handle() {
    using engine::Input;
    using engine::Key;
    if (Input::KeyPressedThisFrame(Key::Space)) Press(Action::Pause);
    // Up goes from 1 to 2 to 4 and Down the same way back, each stopping at its end. Through
    // Press, either key also ends a pause.
    if (Input::KeyPressedThisFrame(Key::Up)) Press(_speed == 1 ? Action::Speed2 : Action::Speed4);
    if (Input::KeyPressedThisFrame(Key::Down)) Press(_speed == 4 ? Action::Speed2 : Action::Speed1);
    if (Input::KeyPressedThisFrame(Key::Enter)) Press(Action::Restart);
    if (_onBack && Input::KeyPressedThisFrame(Key::Escape)) Press(Action::Back);
    if (Input::PointerPressedThisFrame()) {
        const engine::Vec2 at = Input::PointerPosition();
        // The pointer counts from the bottom and the rects from the top, so y is turned over
        // before the hit test.
        const engine::Vec2 fromTop{at.x, static_cast<float>(engine::Device::ScreenHeight()) - at.y};
        for (int i = 0; i < static_cast<int>(Action::Count); ++i)
            if (const engine::UIRect* rect = _rects[i].Get(); rect && rect->ScreenRect().Contains(fromTop))
                Press(static_cast<Action>(i));
    }
    // Needed even when nothing was pressed, because the progress in the title moves on by itself.
    Refresh();
}

void ReplayControls::Refresh() {
    if (engine::UILabel* label = _pauseLabel.Get())
        label->m_text = LanguageManager::GetStringForKey(_paused ? keys::kReplayPlay : keys::kReplayPause);
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        // While paused, only the pause button is lit; otherwise it is the one for the current
        // speed. The numbers 1 to 3 are the positions of the three speed buttons.
        const bool on =
            (i == static_cast<int>(Action::Pause) && _paused) ||
            (!_paused && ((i == 1 && _speed == 1) || (i == 2 && _speed == 2) || (i == 3 && _speed == 4)));
        if (engine::UIImage* face = _faces[i].Get()) face->m_color = on ? MenuUi::kAccent : MenuUi::kPanel;
    }
    if (engine::UILabel* progress = _progress.Get()) {
        // At least 1, so an empty tape does not divide by zero. The division is whole: step 50 of
        // 200 shows 25% and step 199 shows 99%, so 100% appears only at the very end.
        const size_t length = std::max<size_t>(1, _player.Length());
        const int percent = static_cast<int>(100 * std::min(_player.Position(), length) / length);
        progress->m_text =
            LanguageManager::GetStringForKey(keys::kReplayTitle) + "  " + std::to_string(percent) + "%";
    }
}

int PlayReplayHeadless(const ReplayFile& p_replay, std::ostream& p_out) {
    engine::World world;
    ReplayPlayer player(world, p_replay, false);
    engine::HeadlessBackend backend(world);
    // The boot takes a few seconds of fades; a boot that never reaches the game is reported.
    const bool started = backend.RunUntil([&] { return player.Started(); }, 60 * 60);
    // Watched inside the stop condition, so it can look at the match states while the replay runs
    // and not just at its end.
    FirstFindWatch firstFind;
    const bool done = started && backend.RunUntil(
                                     [&] {
                                         firstFind.Watch(player.States());
                                         return player.Done();
                                     },
                                     static_cast<int>(player.Length()) + 1);
    // Running out of tape is not enough: the game itself must also have reached its game over. A
    // replay that took another course fails here and prints no match line.
    if (!done || !MatchOver(world)) {
        std::fprintf(stderr, "snoutfield: the replay did not reach its game over (%zu of %zu steps played)\n",
                     player.Position(), player.Length());
        return 1;
    }
    nlohmann::ordered_json line = player.Line();
    line["firstFind"] = firstFind.Json();
    p_out << line.dump() << "\n";
    p_out.flush();
    return 0;
}

std::string MatchArchive::Folder() {
    return engine::Device::StorageDir() + "/replays";
}

std::string MatchArchive::HistoryPath() {
    return engine::Device::StorageDir() + "/history.jsonl";
}

bool MatchArchive::Keep(const ReplayFile& p_replay, const nlohmann::ordered_json& p_line, std::string& p_path,
                        std::string& p_error) {
    namespace fs = std::filesystem;
    // Encoded once, since the same bytes may be written twice: as the dated replay and as the best
    // of its level.
    const std::string bytes = EncodeReplay(p_replay);
    const std::string folder = Folder();
    // Names sort by time; a second match within the same second gets "-2", "-3"...
    std::string name = "match-" + UtcStamp();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string path = folder + "/" + name + ReplayFile::kExtension;
    for (int n = 2; fs::exists(path, ec); ++n)
        path = folder + "/" + name + "-" + std::to_string(n) + ReplayFile::kExtension;
    if (!StorageFile::WriteAtomic(path, bytes, p_error)) return false;
    // Set as soon as the replay is on disk. A later step can still fail and return false, with the
    // path already filled in.
    p_path = path;
    // The last kKeptReplays matches stay; older ones go, oldest first.
    std::vector<std::string> matches;
    // The prefix test keeps the "best-level-" replays out of the rotation, and the extension test
    // leaves other files alone.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("match-", 0) == 0 && entry.path().extension() == ReplayFile::kExtension)
            matches.push_back(entry.path().string());
    }
    std::sort(matches.begin(), matches.end());
    // The limit is added to i and not subtracted from the size, because an unsigned subtraction
    // would wrap when there are fewer files than the limit. With two files too many, the first two
    // names go.
    for (size_t i = 0; i + kKeptReplays < matches.size(); ++i) fs::remove(matches[i], ec);
    // The best match of its level is kept apart from the rotation.
    const int level = p_line.value("levelIndex", 0);
    // The score of the first entry in "dogs", or 0 when the list is empty. The line must have that
    // key, because reading a missing one from a const JSON object is undefined.
    const int score = p_line["dogs"].empty() ? 0 : p_line["dogs"][0].value("score", 0);
    const std::string best = folder + "/best-level-" + std::to_string(level) + ReplayFile::kExtension;
    const std::string bestScore = best + ".score";
    std::string kept, why;
    int keptScore = -1;
    // The score lies in a small file of its own, so the best replay need not be decoded to
    // compare.
    if (StorageFile::ReadBounded(bestScore, 32, kept, why) == StorageFile::ReadStatus::Read) {
        try {
            // stoi throws on text that is not a number. The score then counts as -1, which any
            // result from 0 up beats.
            keptScore = std::stoi(kept);
        } catch (...) {
            keptScore = -1;
        }
    }
    // A tie keeps the older replay: with 120 kept, 120 changes nothing and 121 replaces it. A
    // missing best replay is written again whatever the score.
    if (score > keptScore || !fs::exists(best, ec)) {
        if (!StorageFile::WriteAtomic(best, bytes, p_error) ||
            !StorageFile::WriteAtomic(bestScore, std::to_string(score), p_error))
            return false;
    }
    // The history line comes last, so it is added only when the replay and, where needed, the best
    // copy were written.
    return StorageFile::AppendLine(HistoryPath(), p_line.dump(), kHistoryRotateBytes, p_error);
}

}  // namespace Tarvo

namespace Tarvo {

WindowReplays::WindowReplays(engine::World& p_world, RecordSetup p_setup,
                             std::function<void(const std::string&)> p_watch)
    : _recorder(p_world, std::move(p_setup)), _states(WatchMatchStates()), _watch(std::move(p_watch)) {
    // Called by the recorder from BeforeStep at the game over, while that match's scene is still
    // active, so the watched states still describe the match being kept.
    _recorder.onFinished = [this](const ReplayFile& p_replay) {
        std::string path, error;
        if (MatchArchive::Keep(p_replay, MatchLine(p_replay.match, p_replay.seed, *_states), path, error)) {
            // The path is stored before onKept runs, so a listener can already count on the new
            // replay being the one to watch.
            _lastPath = path;
            if (onKept) onKept();
        } else {
            engine::Log("Replay: the match could not be kept: " + error);
        }
    };
    if (_watch)
        GameOverRanking::s_watchAgain = [this] {
            // Does nothing until a match has been kept. After a failed one, the path still points
            // to the last match that was.
            if (!_lastPath.empty()) _watch(_lastPath);
        };
}

WindowReplays::~WindowReplays() {
    // The callback is a static that captures this object, so it must be cleared before the object
    // goes.
    GameOverRanking::s_watchAgain = nullptr;
}

}  // namespace Tarvo
