// Text entry: UTF-16 counting and cutting that never splits a character, typed text checked for
// well-formed UTF-8, and the text field edited by taps, typing, the IME's composition, Backspace,
// Enter and Esc, with its length limit.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextField.h"
#include "tests/engine/ui/UiScreenFixture.h"

namespace engine {
namespace {

struct CutCase {
    const char* text;
    size_t units;
    const char* want;
};

TEST(Utf16Cut, KeepsWholeCharactersOnly) {
    const CutCase cases[] = {
        {"Rex", 2, "Re"},
        {"Rex", 9, "Rex"},
        {"", 3, ""},
        {"ab\xF0\x9F\x90\xB6z", 3, "ab"},                  // the dog face needs two units: cut before it
        {"ab\xF0\x9F\x90\xB6z", 4, "ab\xF0\x9F\x90\xB6"},  // ...and fits whole in four
        {"\xE3\x83\x9D\xE3\x83\x81\xE5\xA4\xAA", 2,
         "\xE3\x83\x9D\xE3\x83\x81"},  // kana and kanji: one unit each
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(CutToUtf16Units(c.text, c.units), c.want) << c.text << " " << c.units;
    EXPECT_EQ(Utf16Length("ab\xF0\x9F\x90\xB6\xE5\xA4\xAA"), 5u);
}

TEST(Utf16Cut, BackspaceTakesAWholeCharacter) {
    EXPECT_EQ(DropLastCharacter("a\xF0\x9F\x90\xB6"), "a");
    EXPECT_EQ(DropLastCharacter("\xE5\xA4\xAA"), "");
    EXPECT_EQ(DropLastCharacter(""), "");
}

TEST(TextInput, TypedTextKeepsOnlyWellFormedUtf8AndOnlyWhileAsked) {
    Input::Reset();
    Input::AddText("ignored");
    Input::StartTextInput();
    // A stray byte, an overlong slash, an encoded surrogate and a byte past U+10FFFF go; the rest stays.
    Input::AddText(
        "a\xFF"
        "b\xC0\xAF"
        "c\xED\xA0\x80"
        "d\xF4\x90\x80\x80"
        "e\xF0\x9F\x90\xB6");
    Input::BeginFrame();
    EXPECT_EQ(Input::TextThisFrame(), "abcde\xF0\x9F\x90\xB6");
    Input::BeginFrame();
    EXPECT_EQ(Input::TextThisFrame(), "") << "text is reported for one frame";
    Input::Reset();
}

class TextFieldTest : public UiScreenTest {
protected:
    void SetUp() override {
        UiScreenTest::SetUp();
        GameObject& go = GameObject::Create("Field");
        go.transform().SetParent(&canvas->transform(), false);
        auto& rect = go.AddComponent<UIRect>();
        rect.m_anchorMin = rect.m_anchorMax = {0, 0};
        rect.m_anchoredPosition = {540, 400};
        rect.m_sizeDelta = {600, 120};
        label = &go.AddComponent<UILabel>();
        field = &go.AddComponent<UITextField>();
        field->m_label = label;
        field->m_maxUnits = 5;
        field->m_onEndEdit = [this] { ++ends; };
        Frame();
    }
    void TapAt(Vec2 p_screen) {
        Input::SetPointer(true, {p_screen.x, 1920 - p_screen.y});
        Frame();
        Input::SetPointer(false, {p_screen.x, 1920 - p_screen.y});
        Frame();
    }
    UILabel* label = nullptr;
    UITextField* field = nullptr;
    int ends = 0;
};

TEST_F(TextFieldTest, TypingComposingAndEndingAnEdit) {
    field->SetText("Pip");
    TapAt({540, 400});
    ASSERT_TRUE(field->Editing());
    EXPECT_TRUE(Input::TextInputActive()) << "the platform keyboard is asked for";
    Key(engine::Key::Backspace);
    Input::SetComposition("\xE3\x81\x82");  // the IME is still forming a kana
    Frame();
    EXPECT_NE(label->m_text.find("Pi\xE3\x81\x82"), std::string::npos) << label->m_text;
    Input::AddText("\xE3\x81\x82\xF0\x9F\x90\xB6\xF0\x9F\x90\xB6");  // commit, then two dog faces
    Frame();
    EXPECT_EQ(field->Text(), "Pi\xE3\x81\x82\xF0\x9F\x90\xB6") << "five units: the second face does not fit";
    Key(engine::Key::Space);
    EXPECT_TRUE(field->Editing()) << "keys typed are text, not buttons";
    Key(engine::Key::Enter);
    EXPECT_FALSE(field->Editing());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(ends, 1);
}

TEST_F(TextFieldTest, EscPutsTheOldTextBackAndATapElsewhereEnds) {
    field->SetText("Rex");
    TapAt({540, 400});
    Input::AddText("ie");
    Frame();
    Key(engine::Key::Escape);
    EXPECT_EQ(field->Text(), "Rex");
    EXPECT_EQ(ends, 1);
    TapAt({540, 400});
    Input::AddText("!");
    Frame();
    TapAt({540, 1500});
    EXPECT_FALSE(field->Editing());
    EXPECT_EQ(field->Text(), "Rex!");
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace engine
