// GameController runs one match: picks the level and the environment for the profile's progress,
// has the arena built and the dogs dressed, walks the match through its states, counts the clock
// down and books the result into the profile. One lives in each load of "SceneGame".
//
// States: Menu -> (Loading) -> Starting -> Started -> GameOver. GameStateUpdateEvent follows
// every change. Starting twice and booking twice are refused: the start entries act only in Menu,
// GameOver only in Started, so each match is announced Started and booked exactly once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/config/GameData.h"
#include "game/core/Events.h"
#include "game/core/GameState.h"
#include "game/core/MatchInfo.h"
#include "game/progression/UserData.h"

namespace Tarvo {

class Player;

class GameController final : public engine::Component, public MatchInfo {
public:
    // Static accessors; the ones that tolerate a missing controller answer Menu / false / null / 0.
    static GameController* Instance() { return s_instance.Get(); }
    static GameState State();
    static bool IsGameStarted();
    static bool IsGameOver();
    static Player* UserPlayer();
    static const std::vector<engine::Ref<Player>>* Opponents();
    static int PreviousLevel();
    static int PreviousXp();
    // These need a live controller.
    static float AreaSize();
    static float Offset();
    static float TimeRemaining();

    // Ranking (see Ranking.h): higher score, then later last dig, then lower index. Null for a
    // position outside the dogs in play.
    static Player* GetOrdinalPlayer(int p_position);
    static bool IsFirstPlayer(const Player* p_player);
    static int DiffFirst(const Player* p_player);

    static void ForceStartGame();
    // The player walks out of the match (the pause card's Home): it stops where it is, is not
    // booked (no match counted, no XP, no difficulty change, nothing saved; the profile is put back
    // as it was when the match began, a present drawn meanwhile included) and the home screen comes
    // back with a reload of the game scene. Nothing outside a match.
    static void LeaveMatch();

    // Builds the fence and the decorations and dresses the dogs, once per scene: the home screen
    // calls it so the arena behind it is never an empty field; a start calls it when nobody did.
    void PrepareMatch();
    [[nodiscard]] bool Prepared() const { return _prepared; }

    void StartGameCounter();
    void GameLoaded();
    void StartGame();
    void GameOver();
    void TriggerFxEnd();
    void HandleEvent(const CollectEvent& p_event);
    // The tutorial ends 1 s after a find; while something (its hints) holds the end, a find only
    // waits, and the release then ends the match 1 s later if a find was made.
    void HoldTutorialEnd() { _tutorialEndHeld = true; }
    void ReleaseTutorialEnd();
    // A skin granted or chosen before the match: the user's dog behind the home screen wears it.
    void HandleEvent(const SkinSelectionEvent& p_event);
    // The user's dog at the home screen wears what the dress-up screen or the coat button chose.
    void HandleEvent(const CustomizeEvent& p_event);

    // Scene values.
    uint32_t m_layerObstacle = 0;
    engine::Ref<Player> m_player;
    std::vector<engine::Ref<Player>> m_opponents;
    std::vector<engine::Ref<engine::GameObject>> m_fxEnd;
    engine::Ref<engine::GameObject> m_tutoEnd;
    std::vector<engine::Ref<engine::GameObject>> m_limit;
    int m_areaObjectSize = 4;
    int m_offset = 2;
    std::string m_groundTexture;  // the ground material's main texture, set from the environment

    // Read-only views for the simulation report and the HUD.
    [[nodiscard]] const Environment& CurrentEnvironment() const { return _environment; }
    [[nodiscard]] float MatchTime() const { return _time; }
    [[nodiscard]] int DecorationCount() const { return _decorationCount; }
    // Whether the match was booked as a win (decided while it was still running).
    [[nodiscard]] bool Won() const { return _won; }

protected:
    GameState MatchState() const override { return _gameState; }
    float MatchAreaSize() const override { return static_cast<float>(_areaSize); }
    float MatchOffset() const override { return static_cast<float>(m_offset); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetState(GameState p_state);
    void InitLevel();
    void InitPlayers();

    static inline engine::Ref<GameController> s_instance;

    float _time = 30;         // seconds
    float _timeCurrent = 30;  // seconds left
    GameState _gameState = GameState::Menu;
    Environment _environment;
    LevelData _level;
    int _areaSize = 20;
    int _previousLevel = 0;
    int _previousXp = 0;
    int _decorationCount = 0;
    bool _won = false;
    bool _prepared = false;
    bool _tutorialEndHeld = false;
    bool _tutorialFound = false;
    bool _left = false;  // walked out of: nothing more happens in this scene
    UserData _atStart;   // the profile as the match began, for a walk-out
};

}  // namespace Tarvo
