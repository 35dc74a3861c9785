// Recording a run's matches and playing one back (the file: game/progression/ReplayFile.h).
//
// A MatchRecorder is the process's frame tap (engine/Frame.h) and its world's scene-build hook for
// as long as it lives: at each build of the game scene it takes the state the match starts from,
// then keeps every step until the step in which the match reaches game over, and hands the finished
// replay on. PlayReplay builds a world the way the recording run did, lets its boot run up to the
// game scene, restores the recorded state there and plays the tape into it.
//
// The window keeps its replays and each finished match's line in the storage folder (MatchArchive):
// "replays/" holds the last kKeptReplays matches ("match-<UTC time>.replay", oldest removed first)
// and, apart from them, the best match of each level ("best-level-<n>.replay", the highest score of
// the user's dog, the earlier one on a tie); "history.jsonl" gets each match's line.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Frame.h"
#include "engine/core/World.h"
#include "engine/replay/InputTape.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "game/platform/AdsKit.h"
#include "game/presentation/SceneOptions.h"
#include "game/progression/ReplayFile.h"

namespace Tarvo {

struct StateRecorder;

// What a recording run is: how it builds its scenes, the ad fill it forced, its seed.
struct RecordSetup {
    SceneOptions scene;
    std::optional<AdFill> ads;
    int seed = 0;
    std::string version;  // the game's version, written into every replay
};

class MatchRecorder final : public engine::FrameTap {
public:
    MatchRecorder(engine::World& p_world, RecordSetup p_setup);
    ~MatchRecorder() override;
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;

    void BeforeStep(engine::World& p_world, float& p_deltaTime) override;
    // Called at each game over with the finished replay (and before the step that follows it).
    std::function<void(const ReplayFile&)> onFinished;
    // The last finished match's replay; null before the first.
    [[nodiscard]] const ReplayFile* Last() const { return _last.get(); }

private:
    void OnSceneBuild(const std::string& p_name);
    engine::World& _world;
    RecordSetup _setup;
    engine::TapeRecorder _tape;
    ReplayFile _pending;  // the start of the match being recorded
    std::unique_ptr<ReplayFile> _last;
    int _finished = 0;
    int _watchedScene = -1;
};

// Reads a replay file; false with one line for the player ("... was recorded by version 0.0.9; this
// is 0.1.0", "... is damaged ...").
[[nodiscard]] bool ReadReplayFile(const std::string& p_path, const std::string& p_gameVersion,
                                  ReplayFile& p_out, std::string& p_error);

// Replays a match into p_world (new, with nothing registered): registers the game's content as the
// recording run did (presentation as asked), loads the boot scene, and from the build of the game
// scene on restores the recorded state and plays the tape. The storage folder must be a throwaway
// one: the game saves into it as it plays. Owns the tap and the hook while it lives.
class ReplayPlayer final : public engine::FrameTap {
public:
    ReplayPlayer(engine::World& p_world, const ReplayFile& p_replay, bool p_presentation);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    int Steps(engine::World& p_world) override;
    void BeforeStep(engine::World& p_world, float& p_deltaTime) override;

    [[nodiscard]] bool Started() const { return _started; }
    [[nodiscard]] bool Done() const { return _started && _player.Done(); }
    [[nodiscard]] size_t Position() const { return _player.Position(); }
    [[nodiscard]] size_t Length() const { return _replay.tape.steps.size(); }
    // The match's line as the recording run wrote it, up to "insideFence"; valid once Done().
    [[nodiscard]] nlohmann::ordered_json Line() const;
    [[nodiscard]] const StateRecorder& States() const { return *_states; }

    // Viewer controls: world steps per frame (0 pauses), and back to the match's first step.
    int speed = 1;
    // Runs at the start of every backend frame, with the frame's real input (the controls).
    std::function<void()> beforeSteps;
    void Restart();

private:
    void OnSceneBuild(const std::string& p_name);
    engine::World& _world;
    ReplayFile _replay;
    engine::TapePlayer _player;
    std::shared_ptr<StateRecorder> _states;
    bool _started = false;
    int _watchedScene = -1;
};

// How the viewer's controls sit; {} is the desktop window's strip along the top, without Back.
struct ReplayControlsDesc {
    // Shows Back (and takes Esc for it). A window of its own needs none (its close is that); the
    // browser's viewer shares the page with the game and returns to it.
    std::function<void()> onBack;
    // The strip along the bottom, under a phone's thumb and clear of the page's own corner buttons.
    bool alongBottom = false;
};

// The window's controls over a replay: a strip of small buttons (pause or play, 1x, 2x, 4x,
// restart, and back when asked for) and the same on keys: Space pauses, Up and Down change the
// speed, Enter restarts, Esc goes back. The player's own pointer and keys drive only these: the
// match under them sees its recorded input.
class ReplayControls {
public:
    explicit ReplayControls(ReplayPlayer& p_player, ReplayControlsDesc p_desc = {});
    ~ReplayControls();
    ReplayControls(const ReplayControls&) = delete;
    ReplayControls& operator=(const ReplayControls&) = delete;

    enum class Action { Pause, Speed1, Speed2, Speed4, Restart, Back, Count };
    void Press(Action p_action);
    // Where each control is drawn (screen pixels, origin bottom-left), for taps and tests; {} for
    // one that is not there.
    [[nodiscard]] engine::Vec2 Middle(Action p_action) const;
    // Its rectangle in screen pixels, origin top-left; null for one that is not there.
    [[nodiscard]] const engine::UIRect* Rect(Action p_action) const {
        return _rects[static_cast<int>(p_action)].Get();
    }
    [[nodiscard]] int Speed() const { return _paused ? 0 : _speed; }

private:
    void Handle();
    void Refresh();
    ReplayPlayer& _player;
    std::function<void()> _onBack;
    int _speed = 1;
    bool _paused = false;
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::UIRect> _rects[static_cast<int>(Action::Count)];
    engine::Ref<engine::UIImage> _faces[static_cast<int>(Action::Count)];
    engine::Ref<engine::UILabel> _pauseLabel;
    engine::Ref<engine::UILabel> _progress;
};

// Plays a replay without a window and writes its line, with its "firstFind" after "insideFence"; 0,
// or 1 when it did not reach its game over.
int PlayReplayHeadless(const ReplayFile& p_replay, std::ostream& p_out);

// The window's archive of finished matches in the storage folder (see the top).
class MatchArchive {
public:
    static constexpr int kKeptReplays = 20;
    static constexpr size_t kHistoryRotateBytes = 1u << 20;

    // Writes the replay and appends p_line to history.jsonl; false with p_error set on a failure
    // (the game goes on). Returns the replay's path in p_path.
    static bool Keep(const ReplayFile& p_replay, const nlohmann::ordered_json& p_line, std::string& p_path,
                     std::string& p_error);
    [[nodiscard]] static std::string Folder();  // <storage>/replays
    [[nodiscard]] static std::string HistoryPath();
};

// What a window run does with its matches: records each one, keeps it in the archive with its line,
// and offers it on the ranking: "Watch again" hands p_watch the kept replay's path (the desktop starts
// `snoutfield --replay FILE` beside the game, the browser reloads its page into the viewer). No
// p_watch, no button. Undone when it goes.
class WindowReplays {
public:
    WindowReplays(engine::World& p_world, RecordSetup p_setup,
                  std::function<void(const std::string& path)> p_watch);
    ~WindowReplays();
    WindowReplays(const WindowReplays&) = delete;
    WindowReplays& operator=(const WindowReplays&) = delete;
    [[nodiscard]] const std::string& LastPath() const { return _lastPath; }
    [[nodiscard]] const MatchRecorder& Recorder() const { return _recorder; }
    // After a match and its history line were kept (the browser copies its storage folder then:
    // an appended line does not ask for that by itself).
    std::function<void()> onKept;

private:
    MatchRecorder _recorder;
    std::shared_ptr<StateRecorder> _states;
    std::function<void(const std::string&)> _watch;
    std::string _lastPath;
};

// The line of the match that has just ended in the current scene, as the simulation prints it up to
// "insideFence" (app/Simulation.cpp), from the states p_states watched.
[[nodiscard]] std::shared_ptr<StateRecorder> WatchMatchStates();
[[nodiscard]] nlohmann::ordered_json MatchLine(int p_match, int p_seed, const StateRecorder& p_states);

// Seconds from the match's Started to the user's first find (the line's "firstFind"), seen before
// the frame after the one that dug; call once a frame while the match runs. null: no find.
struct FirstFindWatch {
    double seconds = -1;
    void Watch(const StateRecorder& p_states);
    [[nodiscard]] nlohmann::ordered_json Json() const;
};

}  // namespace Tarvo
