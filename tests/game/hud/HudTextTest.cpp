// The match HUD's texts in every language: each sign shows its key's text from the current
// language's table, and long translations shrink and then wrap until they fit their box at no
// less than the sign's floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UI.h"
#include "game/flow/MenuController.h"
#include "game/hud/HudArt.h"
#include "game/hud/PauseOverlay.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/Languages.h"
#include "game/localisation/LocalisationKeys.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

// The fixture's process reset forgets the language the test leaves current.
class HudTextTest : public MatchFixture {};

// Whether p_in lies within p_out, give or take a pixel.
bool Inside(const engine::UIRectPx& p_in, const engine::UIRectPx& p_out) {
    return p_in.x >= p_out.x - 1 && p_in.y >= p_out.y - 1 &&
           p_in.x + p_in.width <= p_out.x + p_out.width + 1 &&
           p_in.y + p_in.height <= p_out.y + p_out.height + 1;
}

engine::UIRectPx RectOf(engine::World& p_world, const char* p_name) {
    return p_world.Find(p_name)->GetComponent<engine::UIRect>()->ScreenRect();
}

// The signs shown, on a phone and a landscape window: the menus and the card's own switch would
// hide them again, so both are held.
void ShowSigns(engine::World& p_world, const std::vector<const char*>& p_shown) {
    if (auto* menu = p_world.FindComponent<MenuController>()) menu->SetEnabled(false);
    if (auto* pause = p_world.FindComponent<PauseOverlay>()) pause->SetEnabled(false);
    for (const char* shown : p_shown)
        for (engine::Transform* t = &p_world.Find(shown)->transform(); t; t = t->Parent())
            t->gameObject().SetActive(true);
}

TEST_F(HudTextTest, EverySignShowsItsTextAndFitsItsBoxInEveryLanguage) {
    ASSERT_GT(engine::FontSet::Default().FaceCount(), 0) << "no font of the game could be read";
    const struct {
        const char* object;  // the label's object
        const char* shown;   // the object that shows it, switched on for the test
        const char* box;     // what its ink must stay inside
        const char* key;
    } signs[] = {
        {"FinishText", "Finish", "Finish", keys::kHudTimeUp},
        {"PauseTitle", "PauseOverlay", "PausePanel", keys::kHudPaused},
        {"PauseResumeLabel", "PauseResumeLabel", "PauseResume", keys::kPauseResume},
        {"PauseHomeLabel", "PauseHomeLabel", "PauseHome", keys::kPauseHome},
        {"PauseLeaveNote", "PauseLeaveNote", "PausePanel", keys::kPauseLeave},
    };
    const struct { int w, h; } sizes[] = {{720, 1280}, {1688, 780}};
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    for (SystemLanguage language : kOfferedLanguages) {
        LanguageManager::SetLanguage(language);
        world->LoadSceneNow("SceneGame");  // builds the HUD with the scene
        ShowSigns(*world, {"Finish", "PauseOverlay", "PauseHomeGroup"});
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(LanguageName(language)) + " at " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            engine::Device::SetScreenSize(size.w, size.h);
            backend->Step(1);
            engine::UIDrawList list;
            engine::BuildUIDrawList(*world, size.w, size.h, list);
            for (const auto& sign : signs) {
                SCOPED_TRACE(sign.object);
                auto* label = world->Find(sign.object)->GetComponent<engine::UILabel>();
                auto* box = world->Find(sign.object)->GetComponent<engine::UILayout>();
                ASSERT_TRUE(label && box);
                EXPECT_EQ(label->m_text, LanguageManager::GetStringForKey(sign.key));
                EXPECT_NE(label->m_text, sign.key);
                EXPECT_GE(label->m_fontSize + 0.5f, box->m_minFontSize);
                EXPECT_EQ(label->Layout().missing, 0);
                EXPECT_EQ(label->Layout().splitWords, 0);
                // A sign faded out is not drawn and has no ink: its laid-out rect stands for it.
                const engine::UIRectPx ink =
                    label->InkRect().width > 0 ? label->InkRect() : RectOf(*world, sign.object);
                EXPECT_TRUE(Inside(ink, RectOf(*world, sign.box)));
            }
        }
    }
    engine::Device::Reset();
}

// The rule every sign follows: shrink down to the floor, then wrap. A text too long for one line
// even at the floor wraps at the floor and stays on the card; a short one keeps its size and one
// line.
TEST_F(HudTextTest, ALongTextWrapsAtItsFloorAndAShortOneKeepsOneLine) {
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    world->LoadSceneNow("SceneGame");  // builds the HUD with the scene
    ShowSigns(*world, {"PauseLeaveNote"});
    auto* label = world->Find("PauseLeaveNote")->GetComponent<engine::UILabel>();
    const float floor = world->Find("PauseLeaveNote")->GetComponent<engine::UILayout>()->m_minFontSize;
    const struct {
        const char* text;
        bool wraps;
    } cases[] = {{"Tippe irgendwo auf den Bildschirm oder drücke die Leertaste, um weiterzuspielen", true},
                 {"Esc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label->m_text = c.text;
        backend->Step(1);
        engine::UIDrawList list;
        engine::BuildUIDrawList(*world, 1080, 1920, list);
        EXPECT_EQ(label->Layout().lines > 1, c.wraps);
        if (c.wraps)
            EXPECT_NEAR(label->m_fontSize, floor, 0.5f);
        else
            EXPECT_GT(label->m_fontSize, floor);
        EXPECT_TRUE(Inside(label->InkRect(), RectOf(*world, "PausePanel")));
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
