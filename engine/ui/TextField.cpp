/*
 * Edits a UTF-8 string from the keyboard and mirrors it into a label. A click on the button starts
 * an edit, which saves the old text; Update then applies the typed text and Backspace each frame.
 * Enter or a press elsewhere keeps the result, while Escape puts the saved text back. Changes to
 * the text or the editing state end in Show, which rebuilds the label and the placeholder from
 * them.
 */
#include "engine/ui/TextField.h"

#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

size_t Utf16Length(std::string_view p_utf8) {
    size_t units = 0;
    for (size_t i = 0; i < p_utf8.size();) {
        const Utf8::CodePoint cp = Utf8::DecodeAt(p_utf8, i);
        units += Utf8::Utf16Units(cp.value);
        i += cp.length;
    }
    return units;
}

// The result is a prefix view into the argument, so those bytes must outlive it. With a limit of
// 2, "a" followed by an emoji gives "a": 1 + 2 units would exceed 2.
std::string_view CutToUtf16Units(std::string_view p_utf8, size_t p_units) {
    size_t units = 0, i = 0;
    while (i < p_utf8.size()) {
        const Utf8::CodePoint cp = Utf8::DecodeAt(p_utf8, i);
        const size_t need = Utf8::Utf16Units(cp.value);  // a surrogate pair stays whole or goes
        if (units + need > p_units) break;
        units += need;
        i += cp.length;
    }
    return p_utf8.substr(0, i);
}

std::string_view DropLastCharacter(std::string_view p_utf8) {
    size_t end = p_utf8.size();
    if (end == 0) return p_utf8;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for C3 A9, end goes from 2
    // to 1 to 0. One code point goes, so a combining mark is removed without its base letter.
    --end;
    while (end > 0 && (static_cast<unsigned char>(p_utf8[end]) & 0xC0) == 0x80) --end;
    return p_utf8.substr(0, end);
}

void UITextField::Awake() {
    auto* button = GetComponent<UIButton>();
    if (!button) button = &gameObject().AddComponent<UIButton>();
    button->m_pressedScale = 1;
    Ref<UITextField> self = this;
    button->m_onClick = [self] {
        if (UITextField* f = self.Get(); f && !f->Editing()) f->BeginEdit();
    };
    Show();
}

// A limit of 0 means no limit.
void UITextField::SetText(std::string_view p_utf8) {
    _text = m_maxUnits > 0 ? CutToUtf16Units(p_utf8, m_maxUnits) : p_utf8;
    Show();
}

void UITextField::BeginEdit() {
    if (_editing) return;
    _editing = true;
    _before = _text;
    _beganFrame = static_cast<int>(Time::FrameCount());
    _blink = 0;
    Input::StartTextInput();
    Show();
}

void UITextField::EndEdit(bool p_keep) {
    // Ending twice is harmless, and the callback runs once per edit.
    if (!_editing) return;
    _editing = false;
    Input::StopTextInput();
    if (!p_keep) _text = _before;
    Show();
    // Runs last, so the callback sees the final text and may begin another edit.
    if (m_onEndEdit) m_onEndEdit();
}

void UITextField::OnDisable() {
    EndEdit();
}

void UITextField::Update() {
    if (!_editing) return;
    _blink += Time::UnscaledDeltaTime();
    const std::string& typed = Input::TextThisFrame();
    if (!typed.empty()) {
        std::string joined = _text + typed;
        // Characters past the limit are refused, whole.
        _text = m_maxUnits > 0 ? CutToUtf16Units(joined, m_maxUnits) : joined;
        // Restarts the blink in its visible half, so the caret shows while typing.
        _blink = 0;
    }
    if (Input::KeyPressedThisFrame(Key::Backspace)) {
        _text = DropLastCharacter(_text);
        _blink = 0;
    }
    Show();
    // The press that began the edit is not the one that ends it.
    if (static_cast<int>(Time::FrameCount()) == _beganFrame) return;
    if (Input::KeyPressedThisFrame(Key::Enter)) return EndEdit(true);
    if (Input::KeyPressedThisFrame(Key::Escape)) return EndEdit(false);
    if (Input::PointerPressedThisFrame()) {
        int w = 1080, h = 1920;
        if (UIEventSystem* events = UIEventSystem::Current()) events->ScreenSize(w, h);
        if (UIHitTest(gameObject().world(), PointerToUI(Input::PressPosition(), h)) !=
            GetComponent<UIButton>())
            EndEdit(true);
    }
}

void UITextField::Show() {
    // Text still being composed is displayed but not stored, so it does not count towards the
    // limit.
    const std::string& composing = _editing ? Input::Composition() : std::string();
    const bool empty = _text.empty() && composing.empty();
    if (UILabel* label = m_label.Get()) {
        std::string shown = _text + composing;
        // A caret that blinks twice a second while editing.
        if (_editing && std::fmod(_blink, 1.0f) < 0.5f) shown += "|";
        label->m_text = shown;
    }
    if (UILabel* placeholder = m_placeholder.Get()) placeholder->gameObject().SetActive(empty && !_editing);
}

}  // namespace engine
