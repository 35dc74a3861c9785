// Player input as the game reads it: the primary pointer (mouse and first touch unified), the
// keyboard and a gamepad's left stick. One process-wide state behind a static facade.
//
// Backends (and tests, and scripted headless runs) write the live state with the setters at any
// time; BeginFrame, called by the backend just before each World::Step, snapshots it for the
// frame. Every query reads that snapshot, so the whole frame sees one consistent state, and an
// edge (a press or a release) is reported during exactly one frame even when the press and the
// release both arrived before the same BeginFrame.
//
// Screen coordinates are pixels with the origin at the bottom-left corner: x right, y up.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

enum class Key { W, A, S, D, Up, Down, Left, Right, Escape, Space, Enter, Backspace, Count };
// A gamepad's face buttons (A presses, B goes back) and its d-pad.
enum class GamepadButton { A, B, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

class Input {
public:
    static constexpr float kStickDeadZone = 0.2f;  // fraction of the stick's full travel
    static constexpr int kKeyCount = static_cast<int>(Key::Count);
    static constexpr int kButtonCount = static_cast<int>(GamepadButton::Count);

    // Everything one frame's queries read: the state at BeginFrame and the edges since the last one.
    struct FrameState {
        bool pointerDown = false;
        Vec2 pointerPosition;
        Vec2 pressPosition;
        bool pointerPressed = false;
        bool pointerReleased = false;
        std::array<bool, kKeyCount> keyDown{};
        std::array<bool, kKeyCount> keyPressed{};
        std::array<bool, kKeyCount> keyReleased{};
        Vec2 stick;
        bool gamepadConnected = false;
        std::array<bool, kButtonCount> buttonDown{};
        std::array<bool, kButtonCount> buttonPressed{};
        bool textActive = false;
        std::string text;
        std::string composition;
        bool operator==(const FrameState&) const = default;
    };

    [[nodiscard]] static bool PointerDown();
    [[nodiscard]] static Vec2 PointerPosition();  // last known position, also while up
    [[nodiscard]] static Vec2 PressPosition();    // where the current (or last) press began
    [[nodiscard]] static bool PointerPressedThisFrame();
    [[nodiscard]] static bool PointerReleasedThisFrame();

    [[nodiscard]] static bool IsKeyDown(Key key);
    [[nodiscard]] static bool KeyPressedThisFrame(Key key);
    [[nodiscard]] static bool KeyReleasedThisFrame(Key key);

    // Left stick, x right and y up, length at most 1; zero inside the dead zone, then rescaled so
    // the output grows from 0 at the dead zone's edge to 1 at full travel.
    [[nodiscard]] static Vec2 GamepadStick();
    [[nodiscard]] static bool GamepadConnected();
    [[nodiscard]] static bool IsGamepadButtonDown(GamepadButton button);
    [[nodiscard]] static bool GamepadButtonPressedThisFrame(GamepadButton button);

    // Written by the backends, tests and scripted input. A pointer going down records its position
    // as the press position.
    static void SetPointer(bool down, Vec2 position);
    static void SetKey(Key key, bool down);
    // Raw stick deflection, each axis in -1..1, y up.
    static void SetGamepadStick(Vec2 raw);
    static void SetGamepadConnected(bool connected);
    static void SetGamepadButton(GamepadButton button, bool down);

    // Text entry (a name field). While a field asks for text, the backend shows the platform's
    // keyboard or IME and reports what the player typed as UTF-8: committed text is collected for
    // the frame; the IME's composition (text still being formed) replaces the previous one.
    static void StartTextInput();
    static void StopTextInput();
    [[nodiscard]] static bool TextInputActive();
    // Committed text since the last frame, UTF-8 (well-formed; invalid bytes are dropped).
    [[nodiscard]] static const std::string& TextThisFrame();
    [[nodiscard]] static const std::string& Composition();
    static void AddText(std::string_view p_utf8);
    static void SetComposition(std::string_view p_utf8);

    // Snapshots the live state for the coming frame and restarts edge collection.
    static void BeginFrame();
    // The snapshot this frame reads; a replay records it after BeginFrame and puts a recorded one in
    // its place (ReplaceFrame), so the frame sees exactly what the recorded one saw. The live state
    // is left alone: the next BeginFrame snapshots it again.
    [[nodiscard]] static const FrameState& CurrentFrame();
    static void ReplaceFrame(const FrameState& p_frame);
    // Forgets everything (all up, centred, disconnected); for tests and scene-independent resets.
    static void Reset();

    // Dead-zone shaping used for the stick; exposed for callers with their own analog sources.
    [[nodiscard]] static Vec2 ApplyDeadZone(Vec2 raw, float deadZone = kStickDeadZone);
};

}  // namespace engine
