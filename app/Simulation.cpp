#include "app/Simulation.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/ai/StuckWatch.h"
#include "game/core/NotificationSystem.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/Ranking.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

// Watches the match states of the current scene.
struct StateRecorder final {
    std::vector<std::string> states;
    double startedAt = -1;
    double endedAt = -1;
    void HandleEvent(const GameStateUpdateEvent&) {
        GameState s = GameController::State();
        states.push_back(GameStateName(s));
        if (s == GameState::Started) startedAt = engine::Time::Now();
        if (s == GameState::GameOver) endedAt = engine::Time::Now();
    }
};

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

}  // namespace

int RunSimulation(const SimulationOptions& p_options, std::ostream& p_out) {
    engine::Random::InitState(p_options.seed);
    // Dig stamps come from simulated time, so the same seed gives the same lines.
    engine::clock::UseSimulatedTime(1.8e9);
    engine::Input::Reset();
    if (!p_options.dataDir.empty()) engine::Device::SetStorageDir(p_options.dataDir);

    engine::World world;
    SceneOptions scene;
    scene.autoStart = true;
    scene.scriptedPilot = true;
    scene.presentation = false;  // nobody watches
    RegisterGameContent(world, scene);
    engine::HeadlessBackend backend(world);

    auto recorder = std::make_shared<StateRecorder>();
    NotificationSystem::Subscribe(recorder);

    world.LoadSceneNow("SceneBoot");
    int failures = 0;
    for (int match = 1; match <= p_options.matches; ++match) {
        // Wait for the next game scene to be built.
        backend.RunUntil([&] { return world.ActiveSceneName() == "SceneGame" && !world.SceneLoadPending(); },
                         600);
        int loads = world.SceneLoadCount();
        if (const auto* opponents = GameController::Opponents())
            for (const auto& ref : *opponents)
                if (Player* opponent = ref.Get()) opponent->gameObject().AddComponent<StuckWatch>();
        recorder->states = {GameStateName(GameController::State())};
        recorder->startedAt = recorder->endedAt = -1;
        int matchCount = Game::User().m_gameCount;
        const int saveFailuresBefore = Game::SaveFailures();
        int maxFrames = static_cast<int>(p_options.maxMatchSeconds * 60.0f);
        bool ended = backend.RunUntil([] { return GameController::IsGameOver(); }, maxFrames);
        p_out << Report(match, p_options.seed, matchCount, *recorder, !ended).dump() << "\n";
        p_out.flush();
        // A run whose profile is not kept would go on from a profile nobody has: stop here. The save's
        // own log line (on stderr) says why.
        if (Game::SaveFailures() > saveFailuresBefore) {
            engine::clock::UseSystemTime();
            return kSimulationSaveFailed;
        }
        if (!ended) {
            ++failures;
            engine::Log("Simulation: match " + std::to_string(match) + " did not end in time");
            world.LoadScene("SceneGame");
        }
        // Let the scene reload for the next match.
        backend.RunUntil([&] { return world.SceneLoadCount() > loads; }, 600);
    }
    engine::clock::UseSystemTime();
    return failures == 0 ? 0 : 1;
}

}  // namespace Tarvo
