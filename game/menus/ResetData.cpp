#include "game/menus/ResetData.h"

#include <vector>

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/presentation/SceneOptions.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using namespace MenuUi;

}  // namespace

void ResetData::Awake() {
    SetActiveIfChanged(m_adminPanel.Get(), false);
}

void ResetData::Start() {
    if (m_reveal) SetActiveIfChanged(m_adminPanel.Get(), true);
}

void ResetData::UnlockAll() {
    const GameData& data = Game::Data();
    for (const SkinSetting& skin : data.m_skins) RewardSystem::AddSkin(&skin);
    for (const CosmeticSetting& hat : data.m_hats) RewardSystem::AddCosmetic(&hat, true);
    for (const CosmeticSetting& glasses : data.m_glasses) RewardSystem::AddCosmetic(&glasses, false);
}

void ResetData::Reset() {
    Game::ResetUser();
    // The app's first scene has done its work for this run (the privacy choices stay); the game
    // scene on a new profile is where a first launch goes next.
    SceneSystem::Load("SceneGame");
}

void ResetData::AddCurrency() {
    Game::User().m_currency += kCurrencyStep;
    Game::SaveUser();
    std::vector<CurrencyDisplay*> labels;
    gameObject().world().FindComponents<CurrencyDisplay>(labels);
    for (CurrencyDisplay* label : labels) label->UpdateDisplay();
}

void ResetData::Minigame() {
    SceneSystem::Load(kMinigameScene);
}

ResetData& BuildAdminPanel(GameObject& p_parent) {
    GameObject& panel = Node("AdminPanel", p_parent);
    Place(panel, {0.5f, 0}, {0.5f, 0}, {0, 560}, {1000, 470});
    // Opaque: the world's name tags must not show through its buttons.
    Image(panel, BoxArt({1000, 470}, 48, false), Color{0.12f, 0.16f, 0.22f, 1});
    GameObject& title = Node("AdminTitle", panel);
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, 16}, {940, 70});
    Text(title, LanguageManager::GetStringForKey(keys::kAdminTitle), 40, Color::White()).m_wrap = false;

    auto& admin = p_parent.AddComponent<ResetData>();
    admin.m_adminPanel = &panel;
    engine::Ref<ResetData> self = &admin;
    struct Action {
        const char* name;
        const char* key;
        Color color, ink;
        void (ResetData::*act)();
    };
    // Red only for what takes something away.
    const Action actions[] = {
        {"AdminUnlockAll", keys::kAdminUnlockAll, kCalm, kCalmInk, &ResetData::UnlockAll},
        {"AdminReset", keys::kAdminReset, kAlert, Palette::kAlertInk, &ResetData::Reset},
        {"AdminCurrency", keys::kAdminCurrency, kCalm, kCalmInk, &ResetData::AddCurrency},
        {"AdminMinigame", keys::kAdminMinigame, kCalm, kCalmInk, &ResetData::Minigame},
    };
    for (int i = 0; i < 4; ++i) {
        const Action& a = actions[i];
        const float x = i % 2 == 0 ? -245.0f : 245.0f;
        const float y = 170.0f + 170.0f * static_cast<float>(i / 2);
        engine::UIButton& button = Button(panel, {.name = a.name,
                                                  .anchor = {0.5f, 0},
                                                  .position = {x, y},
                                                  .size = {470, 140},
                                                  .color = a.color,
                                                  .ink = a.ink,
                                                  .label = LanguageManager::GetStringForKey(a.key),
                                                  .fontSize = 46});
        auto act = a.act;
        button.m_onClick = [self, act] {
            if (ResetData* r = self.Get()) (r->*act)();
        };
    }
    return admin;
}

}  // namespace Tarvo
