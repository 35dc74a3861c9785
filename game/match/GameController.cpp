/*
 * Runs one match from the menu to its result and answers static queries about it through the
 * current instance. Awake picks the environment, level and clock from the number of matches
 * played; a start call then prepares the level and dogs once and moves the state through Starting
 * to Started. Update runs the clock, except in the first match, which ends after a find instead.
 * GameOver books and saves the result, while LeaveMatch puts back the user data copied in
 * GameLoaded. Delayed calls can arrive late, so StartGame and GameOver check the state and _left
 * before acting.
 */
#include "game/match/GameController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAISteering.h"
#include "game/arena/ArenaBuilder.h"
#include "game/core/Utils.h"
#include "game/dog/FollowCamera.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerDisplay.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/dog/Ranking.h"
#include "game/dog/VirtualJoystick.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/SceneSystem.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/progression/Game.h"
#include "game/treasure/TreasureController.h"

namespace Tarvo {
namespace {
int Score(const Player* p) {
    const PlayerDetector* d = p ? p->m_playerDetector() : nullptr;
    return d ? d->Score() : 0;
}

// A pool name that no dog of this match wears yet, uniform among the free entries: the first
// draw stands when its name is free, so a match without a clash draws as it always did; a clash
// draws once more among the free entries (1/n + (k/n) * 1/(n-k) = 1/(n-k) for each). With no
// free entry left the first draw stands.
std::string DrawFreeName(const std::vector<OpponentSetting>& p_pool,
                         const std::vector<std::string>& p_taken) {
    auto taken = [&](const std::string& p_name) {
        return std::find(p_taken.begin(), p_taken.end(), p_name) != p_taken.end();
    };
    // The draw indexes p_pool directly, so the pool must hold at least one entry; InitPlayers
    // checks that before it calls.
    const std::string& first =
        p_pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(p_pool.size())))].m_name;
    if (!taken(first)) return first;
    // With four distinct names of which two are taken, each free one has 1/4 from the first draw
    // and 1/2 * 1/2 from the second, 1/2 in all.
    std::vector<const std::string*> free;
    for (const OpponentSetting& entry : p_pool)
        if (!taken(entry.m_name)) free.push_back(&entry.m_name);
    if (free.empty()) return first;
    return *free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}
}  // namespace

GameState GameController::State() {
    return Instance() ? Instance()->_gameState : GameState::Menu;
}
// Stays true after the match has ended, so a caller that needs a running match must also check
// IsGameOver.
bool GameController::IsGameStarted() {
    GameState s = State();
    return Instance() && (s == GameState::Started || s == GameState::GameOver);
}
bool GameController::IsGameOver() {
    return Instance() && State() == GameState::GameOver;
}
Player* GameController::UserPlayer() {
    return Instance() ? Instance()->m_player.Get() : nullptr;
}
const std::vector<engine::Ref<Player>>* GameController::Opponents() {
    return Instance() ? &Instance()->m_opponents : nullptr;
}
int GameController::PreviousLevel() {
    return Instance() ? Instance()->_previousLevel : 0;
}
int GameController::PreviousXp() {
    return Instance() ? Instance()->_previousXp : 0;
}
float GameController::AreaSize() {
    return static_cast<float>(Instance()->_areaSize);
}
float GameController::Offset() {
    return static_cast<float>(Instance()->m_offset);
}
float GameController::TimeRemaining() {
    return Instance()->_timeCurrent;
}

Player* GameController::GetOrdinalPlayer(int p_position) {
    return Ranking::Ordinal(p_position);
}

bool GameController::IsFirstPlayer(const Player* p_player) {
    if (!p_player) return false;
    // During play a score of 0 or less is never first; the user alone is exempt, once the state is
    // GameOver. GameOver asks before it changes the state, so a user with 0 points is booked as a
    // loss.
    bool userAtGameOver = State() == GameState::GameOver && p_player == UserPlayer();
    if (Score(p_player) <= 0 && !userAtGameOver) return false;
    return Ranking::Ordinal(0) == p_player;
}

int GameController::DiffFirst(const Player* p_player) {
    return Ranking::DiffFirst(p_player);
}

void GameController::Awake() {
    engine::Time::SetTargetFrameRate(60);
    // The last match's music stops as the scene starts. Here rather than in Start: a forced start
    // begins the next match (and its music) from the treasure field's Start, which may come first.
    AudioSystem::StopMusic();
    Player::AllActivePlayers.clear();
    s_instance = this;
    MatchInfo::Register(this, this);
    NotificationSystem::Subscribe(this);

    const GameData& data = Game::Data();
    // Environments repeat in a cycle while levels stay at the last one: with 3 environments and 5
    // levels, a count of 7 picks environment 7 % 3 = 1 and level min(7, 4) = 4. An empty list
    // leaves the member as it was.
    const int matchCount = Game::User().m_gameCount;
    if (!data.m_environments.empty())
        _environment = data.m_environments[static_cast<size_t>(matchCount) % data.m_environments.size()];
    if (!data.m_levels.empty())
        _level = data.m_levels[std::min<size_t>(static_cast<size_t>(std::max(matchCount, 0)),
                                                data.m_levels.size() - 1)];

    if (!_level.m_levelObject.empty()) {
        if (const engine::Template* t = gameObject().world().FindTemplate(_level.m_levelObject))
            gameObject().world().Instantiate(*t);
    }
    _areaSize = _level.m_areaSize;
    m_groundTexture = _environment.m_groundTexture;
    // The count is of matches already played, so the first two (0 and 1) get 30 seconds; the first
    // never uses them up, as Update skips its clock.
    _time = matchCount < 2 ? 30.0f : 40.0f;
    // A clock shown before the start reads the full time, not 0.
    _timeCurrent = _time;

    // With an area size of 20 the markers stand at x = -20, x = 20, z = 20 and z = -20, so the
    // order of m_limit decides which side each one marks.
    const engine::Vec3 limits[4] = {{-static_cast<float>(_areaSize), 0, 0},
                                    {static_cast<float>(_areaSize), 0, 0},
                                    {0, 0, static_cast<float>(_areaSize)},
                                    {0, 0, -static_cast<float>(_areaSize)}};
    for (size_t i = 0; i < m_limit.size() && i < 4; ++i)
        if (engine::GameObject* marker = m_limit[i].Get()) marker->transform().SetPosition(limits[i]);

    // Goes from the back so that erasing does not shift entries still to be visited. With 7
    // opponents and a number of 3, indexes 6 down to 3 are destroyed and removed, and 0 to 2 stay.
    for (int i = static_cast<int>(m_opponents.size()) - 1; i >= 0; --i) {
        if (static_cast<float>(i) >= _level.m_opponentNumber) {
            if (Player* p = m_opponents[i].Get()) engine::Destroy(p->gameObject());
            m_opponents.erase(m_opponents.begin() + i);
        }
    }
}

void GameController::Start() {
    if (Player* user = m_player.Get()) {
        VirtualJoystick::SetPlayerInput(user->m_playerInput());
        FollowCamera::SetTarget(user->m_playerMove());
    }
}

void GameController::SetState(GameState p_state) {
    // Set before the event goes out, so that a listener asking State() gets the new value.
    _gameState = p_state;
    NotificationSystem::Publish(GameStateUpdateEvent{});
}

void GameController::StartGameCounter() {
    if (_gameState != GameState::Menu) return;
    if (const SkinSetting* skin = Game::User().SkinSelected()) AudioSystem::PlaySFX(skin->BarkingSound());
    PrepareMatch();
    GameLoaded();
}

// Unlike StartGameCounter, this waits 2 seconds in Loading, and GameLoaded then waits 2 more in
// Starting, so play begins after about 4 seconds. The first match skips both waits.
void GameController::ForceStartGame() {
    GameController* self = Instance();
    if (!self || self->_gameState != GameState::Menu) return;
    self->PrepareMatch();
    if (Game::User().m_gameCount == 0) {
        self->GameLoaded();
    } else {
        self->SetState(GameState::Loading);
        self->Invoke(2.0f, [self] { self->GameLoaded(); });
    }
}

void GameController::PrepareMatch() {
    // A second run would add another PlayerAI and PlayerAISteering to each opponent and build the
    // fence and decorations again.
    if (_prepared) return;
    _prepared = true;
    InitLevel();
    InitPlayers();
    auto dress = [](Player* p_player) {
        if (!p_player) return;
        if (auto* display = p_player->GetComponent<PlayerDisplay>()) display->Refresh();
    };
    dress(m_player.Get());
    for (auto& o : m_opponents) dress(o.Get());
}

void GameController::GameLoaded() {
    UserData& user = Game::User();
    _previousLevel = user.m_level;
    _previousXp = user.m_xp;
    // The copy must exist before Starting is set, since LeaveMatch accepts a call from that state
    // on and writes the copy back.
    _atStart = user;
    SetState(GameState::Starting);
    if (user.m_gameCount != 0)
        Invoke(2.0f, [this] { StartGame(); });
    else
        StartGame();
}

void GameController::StartGame() {
    // The delayed call may come after LeaveMatch, which sets _left but keeps the state at
    // Starting; the state test alone would let the music and the match start anyway.
    if (_gameState != GameState::Starting || _left) return;
    const int matchCount = Game::User().m_gameCount;
    AudioSystem::PlayMusic("Music");
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Start, "Level " + std::to_string(matchCount));
    if (matchCount == 0) AnalyticsSystem::NewDesignEvent("Tutorial:Step1:Start");
    if (matchCount == 1) AnalyticsSystem::NewDesignEvent("Tutorial:Step2:Start");
    _timeCurrent = _time;
    SetState(GameState::Started);
}

void GameController::InitLevel() {
    const int matchCount = Game::User().m_gameCount;
    TreasureController::SetNumber(matchCount < 2 ? 3 : 5);
    BuildFence(_environment, _areaSize, m_areaObjectSize);
    _decorationCount = ScatterDecorations(_environment, _areaSize, m_offset, matchCount, m_layerObstacle);
}

void GameController::InitPlayers() {
    UserData& user = Game::User();
    const GameData& data = Game::Data();
    const SkinSetting* selected = user.SkinSelected();
    // Names already worn in this match: the score board tells the dogs apart by them.
    std::vector<std::string> names;
    names.reserve(m_opponents.size() + 1);
    if (Player* p = m_player.Get(); p && selected) {
        p->SetNameAndSkin(0, selected, user.Name(*selected), user.GlassesSelected(*selected),
                          user.HatSelected(*selected), user.StrippingSelected(*selected));
        names.push_back(p->Name());
    }

    // The user's skin is kept out and each skin drawn is erased below, so opponents differ until
    // the pool runs out. With 5 other skins and 7 opponents, the first five are distinct and the
    // sixth refills the pool.
    std::vector<const SkinSetting*> pool;
    for (const SkinSetting& s : data.m_skins)
        if (&s != selected) pool.push_back(&s);
    Utils::Shuffle(pool);

    const int matchCount = user.m_gameCount;
    for (size_t i = 0; i < m_opponents.size(); ++i) {
        Player* opponent = m_opponents[i].Get();
        if (!opponent) continue;
        opponent->gameObject().AddComponent<PlayerAI>();
        opponent->gameObject().AddComponent<PlayerAISteering>();
        // The catalogue may hold fewer skins than there are dogs: refill the pool (repeats allowed)
        // rather than draw from an empty list.
        if (pool.empty()) {
            for (const SkinSetting& s : data.m_skins)
                if (&s != selected) pool.push_back(&s);
            if (pool.empty() && selected) pool.push_back(selected);
        }
        size_t skinIndex = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
        const SkinSetting* skin = pool.empty() ? nullptr : pool[skinIndex];

        int hat = 0;
        // Range leaves out its upper bound, so this is an even chance, taken only from the third
        // match on. Otherwise the id stays 0.
        if (matchCount >= 2 && engine::Random::Range(0, 2) == 1 && !data.m_hats.empty())
            hat = data.m_hats[engine::Random::Range(0, static_cast<int>(data.m_hats.size()))].m_id;
        int glasses = 0;
        if (matchCount >= 2 && engine::Random::Range(0, 2) == 1 && !data.m_glasses.empty())
            glasses = data.m_glasses[engine::Random::Range(0, static_cast<int>(data.m_glasses.size()))].m_id;

        const auto& namePool = data.m_opponents.m_opponents;
        std::string name;
        if (!namePool.empty())
            name = DrawFreeName(namePool, names);
        else if (skin)
            name = skin->m_defaultName;
        names.push_back(name);

        opponent->SetNameAndSkin(static_cast<int>(i) + 1, skin, name, glasses, hat, 0);
        if (!pool.empty()) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(skinIndex));
    }
}

void GameController::LeaveMatch() {
    GameController* self = Instance();
    if (!self || self->_left) return;
    const GameState state = self->_gameState;
    // Before Starting there is no copy to put back, and after GameOver the match is already booked
    // and saved.
    if (state != GameState::Starting && state != GameState::Started) return;
    self->_left = true;
    // Replaces the whole record, so any change made to the user data since GameLoaded is undone,
    // not just the match's own.
    Game::User() = self->_atStart;
    Game::m_forceStartGame = false;
    AudioSystem::StopMusic();
    engine::LogInfo("Game: left the match for the home screen; it is not counted");
    SceneSystem::Load("SceneGame");
}

void GameController::Update() {
    if (_gameState != GameState::Started || _left) return;
    if (Player* user = m_player.Get()) AudioSystem::SetPosition(user->transform().Position());
    // The first match has no time limit: a CollectEvent ends it, directly or through
    // ReleaseTutorialEnd.
    if (Game::User().m_gameCount <= 0) return;
    _timeCurrent -= engine::Time::DeltaTime();
    if (_timeCurrent <= 0.25f) TriggerFxEnd();
    if (_timeCurrent <= 0) GameOver();
}

void GameController::TriggerFxEnd() {
    for (auto& fx : m_fxEnd)
        if (engine::GameObject* o = fx.Get()) o->SetActive(true);
}

void GameController::HandleEvent(const CollectEvent&) {
    if (Game::User().m_gameCount != 0) return;
    _tutorialFound = true;
    // While the end is held, only the find is noted and ReleaseTutorialEnd schedules the end
    // later. If the release comes first, the next find schedules it here.
    if (!_tutorialEndHeld) Invoke(1.0f, [this] { GameOver(); });
}

void GameController::ReleaseTutorialEnd() {
    if (!_tutorialEndHeld) return;
    _tutorialEndHeld = false;
    if (_tutorialFound && Game::User().m_gameCount == 0) Invoke(1.0f, [this] { GameOver(); });
}

void GameController::HandleEvent(const SkinSelectionEvent&) {
    // Before preparation nothing needs updating, since InitPlayers reads the selection itself;
    // once the state leaves Menu, the dog keeps its look for the match.
    if (_gameState != GameState::Menu || !_prepared) return;
    UserData& user = Game::User();
    const SkinSetting* selected = user.SkinSelected();
    Player* p = m_player.Get();
    if (!p || !selected || p->GetSkinSetting() == selected) return;
    p->SetNameAndSkin(0, selected, user.Name(*selected), user.GlassesSelected(*selected),
                      user.HatSelected(*selected), user.StrippingSelected(*selected));
    if (auto* display = p->GetComponent<PlayerDisplay>()) display->Rebuild();
}

void GameController::HandleEvent(const CustomizeEvent& p_event) {
    if (_gameState != GameState::Menu || !_prepared) return;
    UserData& user = Game::User();
    const SkinSetting* selected = user.SkinSelected();
    Player* p = m_player.Get();
    // The reverse of the skin selection check: here the dog must already wear the selected skin,
    // and the event must be about that skin, for the new name or accessories to show.
    if (!p || !selected || selected->m_id != p_event.m_id || p->GetSkinSetting() != selected) return;
    p->SetNameAndSkin(0, selected, user.Name(*selected), user.GlassesSelected(*selected),
                      user.HatSelected(*selected), user.StrippingSelected(*selected));
    if (auto* display = p->GetComponent<PlayerDisplay>()) display->Rebuild();
}

void GameController::GameOver() {
    // Only a running match ends: a second end call (two tutorial finds within a second) must not
    // book the match twice.
    if (_gameState != GameState::Started || _left) return;
    UserData& user = Game::User();
    const int matchCount = user.m_gameCount;
    AudioSystem::StopMusic();
    AudioSystem::PlaySFX("GameOver");
    if (matchCount == 0) {
        if (engine::GameObject* t = m_tutoEnd.Get()) t->SetActive(true);
        TriggerFxEnd();
        Game::m_forceStartGame = true;
        AnalyticsSystem::NewDesignEvent("Tutorial:Step1:Complete");
    } else if (matchCount == 1) {
        AnalyticsSystem::NewDesignEvent("Tutorial:Step2:Complete");
    }
    user.m_gameWithoutGift += 1;
    user.m_gameCount += 1;
    Player* me = m_player.Get();
    int score = Score(me);
    user.AddXP(score);
    user.AddXP(score);

    bool win = IsFirstPlayer(me);
    _won = win;
    // A win adds 0.2 and a loss takes 0.5, held within 0 to 1: from 0.4 a win gives 0.6, and a
    // loss gives 0 rather than -0.1.
    user.m_coefDifficulty = std::clamp(user.m_coefDifficulty + (win ? 0.2f : -0.5f), 0.0f, 1.0f);
    AnalyticsSystem::NewProgressionEvent(win ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                         "Level " + std::to_string(user.m_gameCount), score);
    // Booked and saved before the state is published, so listeners to that event read the final
    // numbers.
    Game::SaveUser();
    SetState(GameState::GameOver);
}

}  // namespace Tarvo
