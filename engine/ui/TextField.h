// A one-line text field: a tap (or Enter on its focus) starts editing, which asks the platform for
// its keyboard or IME (engine::Input's text entry); typed text is appended, Backspace takes the
// last character back, Enter, a tap elsewhere or hiding the field ends the edit, and Esc ends it
// with the text it had before. While the IME composes, the composition shows after the text.
//
// Text is UTF-8 throughout. The length limit counts UTF-16 code units (what a phone's field
// counts) and never splits a character: a character that does not fit whole is left out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Widgets.h"

namespace engine {

// UTF-16 code units of well-formed UTF-8 text (a character past U+FFFF counts two).
[[nodiscard]] size_t Utf16Length(std::string_view p_utf8);
// The longest prefix of whole characters that fits in p_units UTF-16 code units.
[[nodiscard]] std::string_view CutToUtf16Units(std::string_view p_utf8, size_t p_units);
// p_utf8 without its last character (whole, however many bytes it takes).
[[nodiscard]] std::string_view DropLastCharacter(std::string_view p_utf8);

class UITextField : public Component {
public:
    Ref<UILabel> m_label;        // shows the text while editing and after
    Ref<UILabel> m_placeholder;  // shown while the text is empty
    size_t m_maxUnits = 0;       // UTF-16 code units; 0: no limit
    std::function<void()> m_onEndEdit;

    [[nodiscard]] const std::string& Text() const { return _text; }
    // Sets the text (cut to the limit) without an end-of-editing call.
    void SetText(std::string_view p_utf8);
    [[nodiscard]] bool Editing() const { return _editing; }
    void BeginEdit();
    // Ends the edit and runs m_onEndEdit; p_keep false puts back the text from before the edit.
    void EndEdit(bool p_keep = true);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    std::string _text;
    std::string _before;
    bool _editing = false;
    int _beganFrame = -1;
    float _blink = 0;
};

}  // namespace engine
