/*
 * Buffers input between the backend's setters and the game's queries so that answers stay the same
 * throughout a frame. Setters write the live snapshot, where presses, releases and typed text pile
 * up; BeginFrame copies it to the frame snapshot, which the queries read, and empties what piled
 * up. It should therefore run once per frame, after the setters and before the game's queries.
 * TextInputActive is the exception and reads the live side. Both snapshots sit in one static
 * without locking, so setters and queries belong on one thread.
 */
#include "engine/input/Input.h"

#include <array>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

constexpr int kKeyCount = Input::kKeyCount;
constexpr int kButtonCount = Input::kButtonCount;
using Snapshot = Input::FrameState;

struct InputState {
    Snapshot live;   // written by the setters; edges accumulate here until BeginFrame
    Snapshot frame;  // what the queries read
};

InputState& State() {
    static InputState s;
    return s;
}

// Keeps only well-formed UTF-8 sequences, and no NUL: nothing a player types is a C string's end.
void AppendValidUtf8(std::string& p_out, std::string_view p_in) {
    for (size_t i = 0; i < p_in.size();) {
        // An invalid sequence still reports a length, so decoding resumes right after it and the
        // rest of the text is kept.
        const Utf8::CodePoint cp = Utf8::DecodeAt(p_in, i);
        if (cp.valid && cp.value != 0) p_out.append(p_in.substr(i, cp.length));
        i += cp.length;
    }
}

// Gives -1 for a value outside the arrays; queries then answer false and setters do nothing.
int Index(Key key) {
    int i = static_cast<int>(key);
    return (i >= 0 && i < kKeyCount) ? i : -1;
}

int Index(GamepadButton button) {
    int i = static_cast<int>(button);
    return (i >= 0 && i < kButtonCount) ? i : -1;
}

}  // namespace

bool Input::PointerDown() {
    return State().frame.pointerDown;
}
Vec2 Input::PointerPosition() {
    return State().frame.pointerPosition;
}
Vec2 Input::PressPosition() {
    return State().frame.pressPosition;
}
bool Input::PointerPressedThisFrame() {
    return State().frame.pointerPressed;
}
bool Input::PointerReleasedThisFrame() {
    return State().frame.pointerReleased;
}

bool Input::IsKeyDown(Key key) {
    int i = Index(key);
    return i >= 0 && State().frame.keyDown[i];
}
bool Input::KeyPressedThisFrame(Key key) {
    int i = Index(key);
    return i >= 0 && State().frame.keyPressed[i];
}
bool Input::KeyReleasedThisFrame(Key key) {
    int i = Index(key);
    return i >= 0 && State().frame.keyReleased[i];
}

Vec2 Input::GamepadStick() {
    return State().frame.stick;
}
bool Input::GamepadConnected() {
    return State().frame.gamepadConnected;
}
bool Input::IsGamepadButtonDown(GamepadButton button) {
    int i = Index(button);
    return i >= 0 && State().frame.buttonDown[i];
}
bool Input::GamepadButtonPressedThisFrame(GamepadButton button) {
    int i = Index(button);
    return i >= 0 && State().frame.buttonPressed[i];
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
    int i = Index(button);
    if (i < 0) return;
    Snapshot& s = State().live;
    // Only the change from up to down counts, so repeated reports of a held button add no further
    // presses.
    if (down && !s.buttonDown[i]) s.buttonPressed[i] = true;
    s.buttonDown[i] = down;
}

void Input::SetPointer(bool down, Vec2 position) {
    Snapshot& s = State().live;
    // A down and an up arriving before the same BeginFrame set both edge flags while pointerDown
    // ends false, so a quick tap is still seen. The press position stays where the pointer went
    // down, however far it moves afterwards.
    if (down && !s.pointerDown) {
        s.pointerPressed = true;
        s.pressPosition = position;
    }
    if (!down && s.pointerDown) s.pointerReleased = true;
    s.pointerDown = down;
    s.pointerPosition = position;
}

void Input::SetKey(Key key, bool down) {
    int i = Index(key);
    if (i < 0) return;
    Snapshot& s = State().live;
    if (down && !s.keyDown[i]) s.keyPressed[i] = true;
    if (!down && s.keyDown[i]) s.keyReleased[i] = true;
    s.keyDown[i] = down;
}

void Input::SetGamepadStick(Vec2 raw) {
    State().live.stick = ApplyDeadZone(raw);
}

void Input::SetGamepadConnected(bool connected) {
    Snapshot& s = State().live;
    s.gamepadConnected = connected;
    // No release will come from a pad that is gone, so held buttons and the stick are let go here;
    // otherwise they would stay stuck.
    if (!connected) {
        s.stick = {};
        s.buttonDown.fill(false);
    }
}

void Input::StartTextInput() {
    State().live.textActive = true;
}
void Input::StopTextInput() {
    Snapshot& s = State().live;
    s.textActive = false;
    // Unfinished composition is dropped, but text already committed still reaches the next frame.
    s.composition.clear();
}
bool Input::TextInputActive() {
    // Reads the live side, so a start or stop shows at once instead of after the next BeginFrame.
    return State().live.textActive;
}
const std::string& Input::TextThisFrame() {
    return State().frame.text;
}
const std::string& Input::Composition() {
    return State().frame.composition;
}
void Input::AddText(std::string_view p_utf8) {
    Snapshot& s = State().live;
    if (!s.textActive) return;
    AppendValidUtf8(s.text, p_utf8);
    s.composition.clear();  // a commit ends the composition it came from
}
void Input::SetComposition(std::string_view p_utf8) {
    Snapshot& s = State().live;
    if (!s.textActive) return;
    s.composition.clear();
    AppendValidUtf8(s.composition, p_utf8);
}

void Input::BeginFrame() {
    InputState& st = State();
    // The copy has to come before the clearing, or the edges and text would be lost. Held states,
    // the stick and the composition are not cleared, since they last until a setter changes them.
    st.frame = st.live;
    st.live.text.clear();
    st.live.pointerPressed = false;
    st.live.pointerReleased = false;
    st.live.keyPressed.fill(false);
    st.live.keyReleased.fill(false);
    st.live.buttonPressed.fill(false);
}

const Input::FrameState& Input::CurrentFrame() {
    return State().frame;
}

void Input::ReplaceFrame(const FrameState& p_frame) {
    // The live side is untouched, so the replacement holds only until the next BeginFrame copies
    // over it.
    State().frame = p_frame;
}

void Input::Reset() {
    State() = InputState{};
}

Vec2 Input::ApplyDeadZone(Vec2 raw, float deadZone) {
    float m = raw.Magnitude();
    // Also keeps both divisions below away from zero, as long as deadZone is not negative.
    if (m <= deadZone || deadZone >= 1.0f) return {};
    // Stretches what lies beyond the dead zone to the full range, so movement starts from zero at
    // its edge. With a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5, and anything past
    // 1 is capped at 1; the direction is kept.
    float scaled = std::min(1.0f, (m - deadZone) / (1.0f - deadZone));
    return raw * (scaled / m);
}

}  // namespace engine
