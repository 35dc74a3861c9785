// What the glyph atlas must hold while the game runs: every label of every screen (the privacy
// windows, the home screen and its menus, the match's display, every popup, the mini-game) in each
// of the ten languages, at the sizes those labels take at the window sizes a player runs the game
// at, and the language changed in settings in between, all in one process. A restart of the atlas
// lays out every label on the screen again and sends the whole texture again: it must never happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UI.h"
#include "game/hud/HudArt.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/SystemLanguage.h"
#include "game/menus/ReviewController.h"
#include "game/menus/Screens.h"
#include "game/menus/SettingsScreen.h"
#include "game/presentation/SceneOptions.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

// Switches on every object under every canvas, and every label and fade group on them: each text a
// screen can show is then laid out, whichever of the screen's states would show it.
void ShowEverything(engine::World& p_world) {
    std::vector<engine::Transform*> open;
    for (engine::UICanvas* canvas : p_world.Registry<engine::UICanvas>().Items())
        if (canvas->IsAlive()) open.push_back(&canvas->gameObject().transform());
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        engine::GameObject& go = t->gameObject();
        go.SetActive(true);
        if (auto* label = go.GetComponent<engine::UILabel>()) label->SetEnabled(true);
        if (auto* group = go.GetComponent<engine::UIGroup>()) {
            group->SetEnabled(true);
            group->m_alpha = 1;
        }
        for (engine::Transform* child : t->Children()) open.push_back(child);
    }
}

class ScreenTextAtlasTest : public MatchFixture {
protected:
    // Lays out the world's canvases as the UI pass does, for a few frames at each window size, so
    // that labels that pulse or fit their text take the sizes they move through.
    void LayOutEveryScreenSize() {
        const struct { int width, height; } windows[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1440, 2560}};
        for (const auto& window : windows)
            for (int frame = 0; frame < 6; ++frame) {
                backend->Step(1);
                ShowEverything(*world);
                engine::BuildUIDrawList(*world, window.width, window.height, list);
                glyphs += list.items.size();
            }
    }
    engine::UIDrawList list;
    size_t glyphs = 0;
};

TEST_F(ScreenTextAtlasTest, EveryScreenInEveryLanguageAndSizeFitsTheAtlasWithoutARestart) {
    ASSERT_GT(engine::FontSet::Default().FaceCount(), 0) << "no font of the game could be read";
    const engine::GlyphAtlas& atlas = engine::GlyphAtlas::Default();
    const char* popups[] = {"GameOver",  "Gift",          "UnlockSkin", "UnlockCosmetic",
                            kComingSoon, kSettingsScreen, kReviewScreen};
    Game::User().m_gameCount = 2;
    RegisterGameContent(*world);
    RegisterHudArt();
    for (SystemLanguage language : kOfferedLanguages) {
        SCOPED_TRACE(LanguageName(language));
        // The privacy windows of a first launch; then the game scene, built again in the new
        // language as the settings screen's picker does, with every popup over it; the mini-game.
        LanguageManager::SetLanguage(language);
        world->LoadSceneNow("SceneBoot");
        LayOutEveryScreenSize();
        world->LoadSceneNow("SceneGame");
        for (const char* popup : popups) {
            SCOPED_TRACE(popup);
            ASSERT_NE(world->FindTemplate(popup), nullptr);
            world->Instantiate(popup);
        }
        LayOutEveryScreenSize();
        world->LoadSceneNow(kMinigameScene);
        LayOutEveryScreenSize();
        EXPECT_EQ(atlas.Restarts(), 0) << "full at " << atlas.Size() << " texels a side";
    }
    EXPECT_GT(glyphs, 100000u) << "the screens were laid out with their text";
    std::printf("glyph atlas: %d texels a side, %d rows used, %zu bakes, %d restarts\n", atlas.Size(),
                atlas.RowsUsed(), atlas.Bakes(), atlas.Restarts());
}

}  // namespace
}  // namespace Tarvo
