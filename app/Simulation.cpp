#include "app/Simulation.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/Replay.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/ai/StuckWatch.h"
#include "game/collection/CollectionScreens.h"
#include "game/core/NotificationSystem.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/Ranking.h"
#include "game/flow/MenuController.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/platform/Kits.h"
#include "game/platform/StorageFile.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {

// Watches the match states of the current scene (a new scene starts a new list).
struct StateRecorder final {
    std::vector<std::string> states;
    double startedAt = -1;
    double endedAt = -1;
    int scene = -1;
    void HandleEvent(const GameStateUpdateEvent&) {
        int now = engine::World::Current().SceneLoadCount();
        if (now != scene) {
            scene = now;
            states = {GameStateName(GameState::Menu)};
            startedAt = endedAt = -1;
        }
        GameState s = GameController::State();
        states.push_back(GameStateName(s));
        if (s == GameState::Started) startedAt = engine::Time::Now();
        if (s == GameState::GameOver) endedAt = engine::Time::Now();
    }
};

namespace {

nlohmann::ordered_json ConsentReport() {
    const PersistentData* store = PersistentData::Instance();
    if (!store) return nullptr;
    nlohmann::ordered_json j;
    j["hasAccepted"] = store->hasAccepted;
    j["personalisedAds"] = store->personalisedAds;
    j["analyticsOn"] = store->analyticsOn;
    return j;
}

// Answers the consent screens the way the first window's play button stores them.
void AnswerConsent(const ConsentAnswers& p_answers) {
    PersistentData* store = PersistentData::Instance();
    if (!store || store->LoadedStoredChoice()) return;
    store->consentOn = p_answers.age;
    store->personalisedAds = p_answers.ads;
    store->analyticsOn = p_answers.analytics;
    store->StoreChoicesAndAccept();
}

nlohmann::ordered_json Report(int p_match, int p_seed, int p_matchCount, const StateRecorder& p_rec,
                              bool p_timedOut) {
    nlohmann::ordered_json j;
    GameController* gc = GameController::Instance();
    const GameData& data = Game::Data();
    j["match"] = p_match;
    j["seed"] = p_seed;  // the run's seed: the same on every line, so any line says how to repeat it
    j["matchCount"] = p_matchCount;
    j["levelIndex"] = std::min<int>(p_matchCount, static_cast<int>(data.m_levels.size()) - 1);
    j["environment"] = gc ? gc->CurrentEnvironment().m_name : "";
    j["areaSize"] = gc ? static_cast<int>(GameController::AreaSize()) : 0;
    j["clock"] =
        p_matchCount == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(gc ? gc->MatchTime() : 0);
    double duration = (p_rec.startedAt >= 0 && p_rec.endedAt >= 0) ? p_rec.endedAt - p_rec.startedAt : 0;
    j["duration"] = std::round(duration * 1000.0) / 1000.0;
    j["decorations"] = gc ? gc->DecorationCount() : 0;
    nlohmann::ordered_json dogs = nlohmann::ordered_json::array();
    std::vector<Player*> ranked;
    Ranking::Ranked(ranked);
    std::vector<Player*> byIndex = ranked;
    std::sort(byIndex.begin(), byIndex.end(), [](Player* a, Player* b) { return a->Index() < b->Index(); });
    for (Player* p : byIndex) {
        PlayerDetector* d = p->m_playerDetector();
        dogs.push_back({{"index", p->Index()},
                        {"name", p->Name()},
                        {"skin", p->GetSkinSetting() ? p->GetSkinSetting()->m_id : 0},
                        {"score", d ? d->Score() : 0},
                        {"lastDig", d ? d->LastDigTS() : 0}});
    }
    j["dogs"] = dogs;
    nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
    for (Player* p : ranked) ranking.push_back(p->Index());
    j["ranking"] = ranking;
    j["states"] = p_rec.states;
    Player* user = GameController::UserPlayer();
    int score = user && user->m_playerDetector() ? user->m_playerDetector()->Score() : 0;
    j["won"] = gc && gc->Won();
    j["xpGained"] = 2 * score;
    const UserData& profile = Game::User();
    j["level"] = profile.m_level;
    j["xp"] = profile.m_xp;
    j["coefDifficulty"] = std::round(static_cast<double>(profile.m_coefDifficulty) * 1000.0) / 1000.0;
    if (p_timedOut) j["timedOut"] = true;
    int stuck = 0;
    nlohmann::ordered_json opponentScores = nlohmann::ordered_json::array();
    bool inside = true;
    const float fence = gc ? GameController::AreaSize() : 0.0f;
    for (Player* p : byIndex) {
        if (gc) {
            engine::Vec3 at = p->transform().Position();
            inside = inside && std::fabs(at.x) <= fence && std::fabs(at.z) <= fence;
        }
        if (p->IsUser()) continue;
        PlayerDetector* d = p->m_playerDetector();
        opponentScores.push_back(d ? d->Score() : 0);
        if (const StuckWatch* watch = p->GetComponent<StuckWatch>()) stuck += watch->Episodes();
    }
    j["stuck"] = stuck;
    j["opponentScores"] = opponentScores;
    j["insideFence"] = inside;
    return j;
}

// What the loop after the match gave (grants made since p_from) and the gift state it left.
void ReportRewards(nlohmann::ordered_json& p_line, size_t p_from) {
    nlohmann::ordered_json grants = nlohmann::ordered_json::array();
    const auto& all = RewardSystem::Grants();
    for (size_t i = p_from; i < all.size(); ++i)
        grants.push_back({{"kind", RewardKindName(all[i].kind)}, {"id", all[i].id}, {"from", all[i].from}});
    p_line["grants"] = grants;
    const UserData& profile = Game::User();
    p_line["giftStack"] = profile.m_giftStack;
    p_line["giftFound"] = profile.m_giftFound;
    p_line["rewardCounter"] = profile.m_rewardCounter;
}

// Where the rating prompt stands: the profile's fields and the store pages asked for so far.
nlohmann::ordered_json ReviewReport(int p_storePages) {
    const UserData& profile = Game::User();
    nlohmann::ordered_json j;
    j["like"] = profile.m_like;
    j["askLike"] = profile.m_askLike;
    j["rateAsked"] = profile.m_review;
    j["storePages"] = p_storePages;
    return j;
}

// The loop after a game over has run its course: a later scene is up and either its match has
// begun or its home screen waits for the play button.
bool LoopSettled(const engine::World& p_world, int p_loadsAtGameOver) {
    if (p_world.SceneLoadCount() <= p_loadsAtGameOver || p_world.SceneLoadPending()) return false;
    if (!GameController::Instance()) return false;
    if (GameController::State() != GameState::Menu) return true;
    const MenuController* menu = MenuController::Instance();
    // A video offered for a dog is watched from the home screen before the line is written.
    return menu && menu->HomeReady() && !VideoPilot::Busy();
}

// A run plays the game the way a player pressing every screen's main action with the pointer
// would: play, collect, open the gift, close the unlock screen. A found present is watched for: the
// pilot sits through the whole video, closes it once its reward is in, and skips the offer when no
// video came.
SceneOptions PilotedScene(const SimulationOptions& p_options) {
    SceneOptions scene;
    scene.pilot = p_options.pilot;
    scene.pilotSeed = static_cast<uint32_t>(p_options.seed);
    scene.autoStart = true;
    scene.autoPointer = true;
    scene.scriptedPilot = true;
    scene.videoPilot = true;     // a video offered for a dog is watched from the collection
    scene.presentation = false;  // nobody watches
    return scene;
}

// The kits a run installs go again however it ends, and the clock goes back to the system's.
int EndRun(int p_status) {
    engine::clock::UseSystemTime();
    Kits::SetAnalytics(nullptr);
    Kits::SetStoreReview(nullptr);
    return p_status;
}

// Opponents of each new scene get their stuck watch.
class StuckWatcher {
public:
    void Watch(const engine::World& p_world) {
        if (p_world.SceneLoadCount() == _watched || !GameController::Instance()) return;
        _watched = p_world.SceneLoadCount();
        if (const auto* opponents = GameController::Opponents())
            for (const auto& ref : *opponents)
                if (Player* opponent = ref.Get()) opponent->gameObject().AddComponent<StuckWatch>();
    }

private:
    int _watched = -1;
};

// What one run shares between its matches: the world, its backend and what watches them.
struct Run {
    engine::World& world;
    engine::HeadlessBackend& backend;
    const StateRecorder& recorder;
    const LocalAnalyticsKit& analytics;
    const LogStoreReviewKit& store;
    StuckWatcher watcher;
};

// Plays match p_match to its game over (or until p_maxFrames pass), then the loop after it, and
// returns its line; p_ended says whether the match ended in time.
nlohmann::ordered_json PlayMatch(Run& p_run, int p_match, int p_seed, PilotSkill p_pilot, int p_maxFrames,
                                 bool& p_ended) {
    engine::World& world = p_run.world;
    FirstFindWatch firstFind;
    p_ended = p_run.backend.RunUntil(
        [&] {
            p_run.watcher.Watch(world);
            firstFind.Watch(p_run.recorder);
            return world.ActiveSceneName() == "SceneGame" && !world.SceneLoadPending() &&
                   GameController::IsGameOver();
        },
        p_maxFrames);
    const int matchCount = Game::User().m_gameCount - (p_ended ? 1 : 0);
    nlohmann::ordered_json line = Report(p_match, p_seed, matchCount, p_run.recorder, !p_ended);
    const size_t grantsBefore = RewardSystem::Grants().size();
    const int loads = world.SceneLoadCount();
    if (!p_ended) {
        engine::Log("Simulation: match " + std::to_string(p_match) + " did not end in time");
        world.LoadScene("SceneGame");
    }
    // Collect the XP, open what there is to open, up to the next match or the home screen.
    p_run.backend.RunUntil([&] { return LoopSettled(world, loads); }, 60 * 60);
    ReportRewards(line, grantsBefore);
    line["consent"] = ConsentReport();
    line["analyticsEvents"] = p_run.analytics.EventsWritten();
    line["review"] = ReviewReport(p_run.store.Requests());
    line["pilot"] = PilotSkillName(p_pilot);
    line["firstFind"] = firstFind.Json();
    return line;
}

}  // namespace

const char* PilotSkillName(PilotSkill p_skill) {
    switch (p_skill) {
        case PilotSkill::Skilled:
            return "skilled";
        case PilotSkill::Casual:
            return "casual";
        case PilotSkill::Expert:
            break;
    }
    return "expert";
}

std::optional<PilotSkill> ParsePilotSkill(const std::string& p_name) {
    for (PilotSkill skill : {PilotSkill::Expert, PilotSkill::Skilled, PilotSkill::Casual})
        if (p_name == PilotSkillName(skill)) return skill;
    return std::nullopt;
}

std::shared_ptr<StateRecorder> WatchMatchStates() {
    auto states = std::make_shared<StateRecorder>();
    NotificationSystem::Subscribe(states);
    return states;
}

void FirstFindWatch::Watch(const StateRecorder& p_states) {
    if (seconds < 0 && p_states.startedAt >= 0 && GameController::Instance())
        if (Player* user = GameController::UserPlayer();
            user && user->m_playerDetector() && user->m_playerDetector()->Score() > 0)
            seconds = engine::Time::Now() - p_states.startedAt;
}

nlohmann::ordered_json FirstFindWatch::Json() const {
    return seconds < 0 ? nlohmann::ordered_json()
                       : nlohmann::ordered_json(std::round(seconds * 1000.0) / 1000.0);
}

nlohmann::ordered_json MatchLine(int p_match, int p_seed, const StateRecorder& p_states) {
    return Report(p_match, p_seed, Game::User().m_gameCount - 1, p_states, false);
}

std::string ParseConsentAnswers(const std::string& p_text, ConsentAnswers& p_answers) {
    ConsentAnswers answers = p_answers;
    bool seen[3] = {false, false, false};
    size_t at = 0;
    while (true) {
        const size_t comma = p_text.find(',', at);
        const std::string item =
            p_text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        int index = key == "age" ? 0 : key == "ads" ? 1 : key == "analytics" ? 2 : -1;
        if (index < 0) return "--consent: unknown choice \"" + key + "\" (age, ads, analytics)";
        if (value != "on" && value != "off") return "--consent: " + key + " needs =on or =off";
        if (seen[index]) return "--consent: " + key + " given twice";
        seen[index] = true;
        bool* field[3] = {&answers.age, &answers.ads, &answers.analytics};
        *field[index] = value == "on";
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    p_answers = answers;
    return {};
}

int RunSimulation(const SimulationOptions& p_options, std::ostream& p_out) {
    engine::Random::InitState(p_options.seed);
    // Dig stamps come from simulated time, so the same seed gives the same lines.
    engine::clock::UseSimulatedTime(1.8e9);
    engine::Input::Reset();
    if (!p_options.dataDir.empty()) engine::Device::SetStorageDir(p_options.dataDir);
    RewardSystem::ClearGrants();

    engine::World world;
    const SceneOptions scene = PilotedScene(p_options);
    RegisterGameContent(world, scene);
    engine::HeadlessBackend backend(world);
    // Our own analytics backend, so the lines can say how many events this run wrote.
    auto analyticsKit = std::make_unique<LocalAnalyticsKit>();
    const LocalAnalyticsKit& analytics = *analyticsKit;
    Kits::SetAnalytics(std::move(analyticsKit));
    // The simulated player answers the rating prompt with its main buttons (yes, I like it; yes,
    // rate it): the store page is only logged and counted, never opened by a process.
    auto storeKit = std::make_unique<LogStoreReviewKit>();
    const LogStoreReviewKit& store = *storeKit;
    Kits::SetStoreReview(std::move(storeKit));
    if (p_options.adFill) Kits::SetAds(std::make_unique<LocalAdsKit>(*p_options.adFill));
    // An ad kit this run installed goes when it ends, whichever way it ends.
    struct AdsBack {
        bool installed;
        ~AdsBack() {
            if (installed) Kits::SetAds(nullptr);
        }
    } adsBack{p_options.adFill.has_value()};

    auto recorder = std::make_shared<StateRecorder>();
    NotificationSystem::Subscribe(recorder);
    Run run{world, backend, *recorder, analytics, store, {}};
    std::unique_ptr<MatchRecorder> replays;
    bool recordFailed = false;
    if (!p_options.recordDir.empty()) {
        replays = std::make_unique<MatchRecorder>(
            world, RecordSetup{scene, p_options.adFill, p_options.seed, SNOUT_VERSION});
        replays->onFinished = [&](const ReplayFile& p_replay) {
            char name[32];
            std::snprintf(name, sizeof name, "/match-%03d", p_replay.match);
            std::string error;
            if (!StorageFile::WriteAtomic(p_options.recordDir + name + ReplayFile::kExtension,
                                          EncodeReplay(p_replay), error)) {
                std::fprintf(stderr, "snoutfield: cannot write the replay of match %d: %s\n", p_replay.match,
                             error.c_str());
                recordFailed = true;
            }
        };
    }

    world.LoadSceneNow("SceneBoot");
    // A profile that is there but cannot be read is never replaced, so this run could keep nothing
    // it plays: stop before the first match. Loading it said why, in one line.
    if (!Game::SaveRefusal().empty()) return EndRun(kSimulationSaveFailed);
    // A first launch is answered here, before the first frame; the privacy windows stay hidden in
    // a run that presses its own buttons and move on to the game scene.
    AnswerConsent(p_options.consent);
    // Choices that are not kept would be asked again by a later run: stop as for the profile.
    if (PersistentData::SaveFailures() > 0) return EndRun(kSimulationSaveFailed);
    int failures = 0;
    const int maxFrames = static_cast<int>(p_options.maxMatchSeconds * 60.0f);
    for (int match = 1; match <= p_options.matches; ++match) {
        const int saveFailuresBefore = Game::SaveFailures();
        bool ended = false;
        const nlohmann::ordered_json line =
            PlayMatch(run, match, p_options.seed, p_options.pilot, maxFrames, ended);
        if (!ended) ++failures;
        p_out << line.dump() << "\n";
        p_out.flush();
        // A run whose profile is not kept would go on from a profile nobody has: stop here. The save's
        // own log line (on stderr) says why.
        if (Game::SaveFailures() > saveFailuresBefore || PersistentData::SaveFailures() > 0)
            return EndRun(kSimulationSaveFailed);
    }
    return EndRun(failures == 0 && !recordFailed ? 0 : 1);
}

}  // namespace Tarvo
