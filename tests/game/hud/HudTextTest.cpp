// The match HUD's texts in every language: each sign shows its key's text from the current
// language's table, and long translations shrink and then wrap until they fit their box at no
// less than the sign's floor.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/UI.h"
#include "game/hud/HudArt.h"
#include "game/hud/HudFitLabel.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/Languages.h"
#include "game/localisation/LocalisationKeys.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class HudTextTest : public MatchFixture {
protected:
    void TearDown() override {
        LanguageManager::Reset();
        MatchFixture::TearDown();
    }
};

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
        {"PauseHint", "PauseOverlay", keys::kHudResumeHint, 90},
        {"PlayPromptText", "PlayPrompt", keys::kHudPlayPrompt, 140},
    };
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    std::vector<engine::GlyphQuad> quads;
    for (SystemLanguage language : kOfferedLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LanguageManager::SetLanguage(language);
        world->LoadSceneNow("SceneGame");  // builds the HUD with the scene
        for (const auto& sign : signs) world->Find(sign.shown)->SetActive(true);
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

TEST_F(HudTextTest, ALongPromptWrapsAtItsFloorAndAShortOneKeepsOneLine) {
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    const struct {
        SystemLanguage language;
        bool wraps;
    } cases[] = {{SystemLanguage::German, true}, {SystemLanguage::Japanese, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(LanguageName(c.language));
        LanguageManager::SetLanguage(c.language);
        world->LoadSceneNow("SceneGame");  // builds the HUD with the scene
        world->Find("PlayPrompt")->SetActive(true);
        backend->Step(1);
        engine::GameObject* go = world->Find("PlayPromptText");
        auto* label = go->GetComponent<engine::UILabel>();
        auto* fit = go->GetComponent<HudFitLabel>();
        EXPECT_EQ(label->m_wrap, c.wraps);
        if (c.wraps) {
            EXPECT_EQ(label->m_fontSize, fit->m_minSize);
        }
    }
}

TEST_F(HudTextTest, ChoosingALanguageReloadsTheSceneInIt) {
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

    engine::GameObject::Create("LanguagePicker").AddComponent<Languages>().ChangeLanguage(9);
    backend->Step(2);
    EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::Spanish);
    EXPECT_EQ(pauseTitle(), "En pausa");
    engine::Device::Reset();
}

}  // namespace
}  // namespace Tarvo
