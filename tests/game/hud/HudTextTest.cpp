// The match HUD's texts in every language: each sign shows its key's text from the current
// language's table, and long translations shrink and then wrap until they fit their box at no
// less than the sign's floor.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/UI.h"
#include "game/flow/MenuController.h"
#include "game/hud/HudArt.h"
#include "game/hud/HudFitLabel.h"
#include "game/hud/PauseOverlay.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/Languages.h"
#include "game/localisation/LocalisationKeys.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

// The fixture's process reset forgets the language the test leaves current.
class HudTextTest : public MatchFixture {};

TEST_F(HudTextTest, EverySignShowsItsTextAndFitsItsBoxInEveryLanguage) {
    ASSERT_GT(engine::FontSet::Default().FaceCount(), 0) << "no font of the game could be read";
    const struct {
        const char* object;  // the label's object
        const char* shown;   // the object that shows it, switched on for the test
        const char* key;
        float boxHeight;  // reference pixels
    } signs[] = {
        {"FinishText", "Finish", keys::kHudTimeUp, 210},
        {"PauseTitle", "PauseOverlay", keys::kHudPaused, 200},
        {"PauseResumeLabel", "PauseResumeLabel", keys::kPauseResume, 144},
        {"PauseHomeLabel", "PauseHomeLabel", keys::kPauseHome, 120},
        {"PauseLeaveNote", "PauseLeaveNote", keys::kPauseLeave, 110},
    };
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    std::vector<engine::GlyphQuad> quads;
    for (SystemLanguage language : kOfferedLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LanguageManager::SetLanguage(language);
        world->LoadSceneNow("SceneGame");  // builds the HUD with the scene
        // The menus keep the match layers hidden before a match: hold them, show each sign and what
        // holds it.
        if (auto* menu = world->FindComponent<MenuController>()) menu->SetEnabled(false);
        for (const auto& sign : signs)
            for (engine::Transform* t = &world->Find(sign.shown)->transform(); t; t = t->Parent())
                t->gameObject().SetActive(true);
        backend->Step(1);
        for (const auto& sign : signs) {
            SCOPED_TRACE(sign.object);
            engine::GameObject* go = world->Find(sign.object);
            ASSERT_NE(go, nullptr);
            auto* label = go->GetComponent<engine::UILabel>();
            auto* fit = go->GetComponent<HudFitLabel>();
            ASSERT_TRUE(label && fit);
            EXPECT_EQ(label->m_text, LanguageManager::GetStringForKey(sign.key));
            EXPECT_NE(label->m_text, sign.key);
            EXPECT_GE(label->m_fontSize, fit->m_minSize);
            engine::TextLayoutResult r = engine::LayoutText(
                label->m_text, label->m_fontSize, label->m_wrap ? fit->m_width : 0, label->m_align,
                engine::FontSet::Default(), engine::GlyphAtlas::Default(), quads);
            EXPECT_EQ(r.missing, 0);
            EXPECT_LE(r.width, fit->m_width + 1);
            EXPECT_LE(r.height, sign.boxHeight);
        }
    }
}

// The rule every sign follows: shrink down to the floor, then wrap. A text too long for one line
// even at the floor wraps at the floor; a short one keeps its size and one line.
TEST_F(HudTextTest, ALongTextWrapsAtItsFloorAndAShortOneKeepsOneLine) {
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    world->LoadSceneNow("SceneGame");  // builds the HUD with the scene
    // The menus and the pause sign's own switch would hide it again: hold both.
    if (auto* menu = world->FindComponent<MenuController>()) menu->SetEnabled(false);
    if (auto* pause = world->FindComponent<PauseOverlay>()) pause->SetEnabled(false);
    for (engine::Transform* t = &world->Find("PauseOverlay")->transform(); t; t = t->Parent())
        t->gameObject().SetActive(true);
    engine::GameObject* go = world->Find("PauseLeaveNote");
    auto* label = go->GetComponent<engine::UILabel>();
    auto* fit = go->GetComponent<HudFitLabel>();
    const struct {
        const char* text;
        bool wraps;
    } cases[] = {{"Tippe irgendwo auf den Bildschirm oder drücke die Leertaste, um weiterzuspielen", true},
                 {"Esc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label->m_text = c.text;
        backend->Step(1);
        EXPECT_EQ(label->m_wrap, c.wraps);
        if (c.wraps)
            EXPECT_EQ(label->m_fontSize, fit->m_minSize);
        else
            EXPECT_GT(label->m_fontSize, fit->m_minSize);
    }
}

// A language picked while the match shows: the signs take its words at once, with no reload.
TEST_F(HudTextTest, ChoosingALanguageRewritesTheSignsWithoutAReload) {
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    engine::Device::SetLanguage("en");
    world->LoadSceneNow("SceneGame");
    backend->Step(1);
    // The sign's label wakes, and takes its text, when the sign is first shown.
    auto pauseTitle = [&] {
        world->Find("PauseOverlay")->SetActive(true);
        return world->Find("PauseTitle")->GetComponent<engine::UILabel>()->m_text;
    };
    EXPECT_EQ(pauseTitle(), "Paused");

    const int loads = world->SceneLoadCount();
    engine::GameObject::Create("LanguagePicker").AddComponent<Languages>().ChangeLanguage(9);
    backend->Step(2);
    EXPECT_EQ(world->SceneLoadCount(), loads);
    EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::Spanish);
    EXPECT_EQ(pauseTitle(), "En pausa");
}

}  // namespace
}  // namespace Tarvo
