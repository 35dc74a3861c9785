#include "game/menus/ResetData.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Layout.h"
#include "game/core/Utils.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/menus/PopupLayout.h"
#include "game/presentation/SceneOptions.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
using engine::Color;
using engine::GameObject;
using namespace MenuUi;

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

namespace {

// Red only for what takes something away.
struct Action {
    const char* name;
    const char* key;
    Color color, ink;
    void (ResetData::*act)();
};
constexpr Action kActions[] = {
    {"AdminUnlockAll", keys::kAdminUnlockAll, kCalm, kCalmInk, &ResetData::UnlockAll},
    {"AdminReset", keys::kAdminReset, kAlert, Palette::kAlertInk, &ResetData::Reset},
    {"AdminCurrency", keys::kAdminCurrency, kCalm, kCalmInk, &ResetData::AddCurrency},
    {"AdminMinigame", keys::kAdminMinigame, kCalm, kCalmInk, &ResetData::Minigame},
};

// The home screen keeps the arena between its title and its buttons free in portrait, and its
// sides when held sideways: the panel is a block of two by two a little above the middle of the
// safe area, or one column at its right end.
class AdminPlacement final : public engine::Component {
public:
    engine::Ref<engine::UILayout> m_panel;
    engine::Ref<engine::UILayout> m_rows[2];

protected:
    void LateUpdate() override {
        const bool wide = engine::Device::ScreenWidth() > engine::Device::ScreenHeight();
        engine::UILayout* panel = m_panel.Get();
        if (!panel || (_placed && wide == _wide)) return;
        _placed = true;
        _wide = wide;
        panel->m_anchor = wide ? engine::Vec2{1, 1} : engine::Vec2{0.5f, 0.38f};
        for (auto& row : m_rows)
            if (engine::UILayout* r = row.Get())
                r->m_flow = wide ? engine::LayoutFlow::Column : engine::LayoutFlow::Row;
        if (auto* root = panel->gameObject().GetComponent<engine::UILayoutRoot>()) root->SetDirty();
    }

private:
    bool _placed = false, _wide = false;
};

}  // namespace

ResetData& BuildAdminPanel(GameObject& p_parent) {
    GameObject& panel = Node("AdminPanel", p_parent);
    panel.AddComponent<engine::UILayoutRoot>();
    engine::UILayout& box = PopupLayout::Box(panel);
    box.m_frame = engine::LayoutFrame::SafeArea;
    box.m_offset = {0, -24};
    box.m_flow = engine::LayoutFlow::Column;
    box.m_spacing = 16;
    box.m_padding = engine::LayoutEdges::All(24);
    box.m_fitScale = true;
    // Opaque: the world's name tags must not show through its buttons.
    Image(panel, BoxArt({1000, 370}, 48, false), Color{0.12f, 0.16f, 0.22f, 1});
    PopupLayout::Line(panel, "AdminTitle", 40, Color::White()).m_text =
        LanguageManager::GetStringForKey(keys::kAdminTitle);
    auto& admin = p_parent.AddComponent<ResetData>();
    admin.m_adminPanel = &panel;
    auto& placement = panel.AddComponent<AdminPlacement>();
    placement.m_panel = &box;
    engine::Ref<ResetData> self = &admin;
    GameObject* row = nullptr;
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0) {
            row = &Node(i == 0 ? "AdminRow1" : "AdminRow2", panel);
            placement.m_rows[i / 2] = &PopupLayout::Group(*row, engine::LayoutFlow::Row, 16);
        }
        const Action& a = kActions[i];
        engine::UIButton& button =
            PopupLayout::Button(*row, {.name = a.name,
                                       .size = {470, 120},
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
