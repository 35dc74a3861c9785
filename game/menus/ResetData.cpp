#include "game/menus/ResetData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Layout.h"
#include "game/core/Utils.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/presentation/LaidUi.h"
#include "game/presentation/SceneOptions.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
using engine::Color;
using engine::GameObject;
using engine::UIRectPx;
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

// The panel's size in layout units with p_perRow buttons a row (4, 2 or 1), as BuildAdminPanel
// lays it out: buttons of kButton, gaps of kGap, padding kPad and the title's line.
constexpr engine::Vec2 kButton{470, 120};
constexpr float kGap = 16, kPad = 24, kTitle = 56;
engine::Vec2 PanelSize(int p_perRow) {
    const auto across = static_cast<float>(p_perRow), down = 4.0f / across;
    return {across * kButton.x + (across - 1) * kGap + 2 * kPad,
            2 * kPad + kTitle + kGap + down * kButton.y + (down - 1) * kGap};
}

// A developer tool must not hide what a tester taps: the panel goes where the home screen leaves
// room, the arena between the title and the buttons or the strip beside the home's column (all
// there is on a phone held sideways), in the arrangement that shows it biggest there, and shrinks
// to fit it.
class AdminPlacement final : public engine::Component {
public:
    engine::Ref<engine::UILayout> m_panel, m_grid;
    engine::Ref<engine::UILayout> m_rows[2];
    engine::Ref<engine::GameObject> m_home;  // the home's column: its top bar, arena and controls

protected:
    void LateUpdate() override {
        engine::UILayout* panel = m_panel.Get();
        const auto* safe = gameObject().transform().Parent();
        if (!panel || !m_home.Get() || !safe || !safe->gameObject().GetComponent<engine::UIRect>()) return;
        const UIRectPx area = safe->gameObject().GetComponent<engine::UIRect>()->ScreenRect();
        const float k = engine::LayoutScale(engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
        float best = 0;
        UIRectPx room{};
        int perRow = 2;
        for (const UIRectPx& r : Rooms(area, kGap * k))
            for (int n : {2, 4, 1}) {
                const engine::Vec2 need = PanelSize(n);
                const float fit = std::min({k, r.width / need.x, r.height / need.y});
                if (fit > best * 1.01f) best = fit, room = r, perRow = n;
            }
        if (Same(room, panel->m_frameRect) && perRow == _perRow) return;
        panel->m_frameRect = room;
        _perRow = perRow;
        if (engine::UILayout* grid = m_grid.Get())
            grid->m_flow = perRow == 4 ? engine::LayoutFlow::Row : engine::LayoutFlow::Column;
        for (auto& row : m_rows)
            if (engine::UILayout* r = row.Get())
                r->m_flow = perRow == 1 ? engine::LayoutFlow::Column : engine::LayoutFlow::Row;
        if (auto* root = gameObject().GetComponent<engine::UILayoutRoot>()) root->SetDirty();
    }

private:
    static bool Same(const UIRectPx& a, const UIRectPx& b) {
        return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f &&
               std::fabs(a.width - b.width) < 0.5f && std::fabs(a.height - b.height) < 0.5f;
    }

    // Where a rect lies without the tween of its own scale (the play button pulses about its
    // centre): the room must not follow it.
    static UIRectPx AtRest(const engine::UIRect& p_rect) {
        const UIRectPx& r = p_rect.ScreenRect();
        const float s = p_rect.m_scale > 0 ? p_rect.m_scale : 1;
        const float w = r.width / s, h = r.height / s;
        return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }

    // The arena, and the strip right of the column's controls below its top bar, inside the safe
    // area p_area and p_gap clear of its edges and of the controls beside them.
    std::vector<UIRectPx> Rooms(const UIRectPx& p_area, float p_gap) const {
        UIRectPx arena{};
        float barBottom = p_area.y, right = p_area.x;
        for (const engine::Transform* c : m_home.Get()->transform().Children()) {
            const auto* rect = c->gameObject().GetComponent<engine::UIRect>();
            if (!rect || !c->gameObject().ActiveSelf()) continue;
            const UIRectPx r = AtRest(*rect);
            if (c->gameObject().Name() == "Arena")
                arena = r;
            else if (c->gameObject().Name() == "TopBar")
                barBottom = r.y + r.height;
            else
                right = std::max(right, r.x + r.width);
        }
        const float bottom = p_area.y + p_area.height;
        const UIRectPx strip{right + p_gap, barBottom + p_gap, p_area.x + p_area.width - right - 2 * p_gap,
                             bottom - barBottom - 2 * p_gap};
        // The arena is an empty box as tall as the column leaves; it spans the safe area's width.
        const float top = std::max(arena.y, p_area.y);
        const UIRectPx inArena{p_area.x + p_gap, top, p_area.width - 2 * p_gap,
                               std::min(arena.y + arena.height, bottom) - top};
        std::vector<UIRectPx> rooms;
        for (const UIRectPx& r : {inArena, strip})
            if (r.width > 0 && r.height > 0) rooms.push_back(r);
        return rooms;
    }

    int _perRow = 0;
};

}  // namespace

ResetData& BuildAdminPanel(GameObject& p_parent, GameObject& p_home) {
    GameObject& panel = Node("AdminPanel", p_parent);
    panel.AddComponent<engine::UILayoutRoot>();
    engine::UILayout& box = LaidUi::Lay(panel, {});
    box.m_frame = engine::LayoutFrame::Rect;
    box.m_flow = engine::LayoutFlow::Column;
    box.m_spacing = kGap;
    box.m_padding = engine::LayoutEdges::All(kPad);
    box.m_fitScale = true;
    // Opaque: the world's name tags must not show through its buttons.
    Image(panel, BoxArt({1000, 370}, 48, false), Color{0.12f, 0.16f, 0.22f, 1});
    LaidUi::Line(panel, "AdminTitle", 40, Color::White()).m_text =
        LanguageManager::GetStringForKey(keys::kAdminTitle);
    auto& admin = p_parent.AddComponent<ResetData>();
    admin.m_adminPanel = &panel;
    auto& placement = panel.AddComponent<AdminPlacement>();
    placement.m_panel = &box;
    placement.m_home = &p_home;
    GameObject& grid = Node("AdminButtons", panel);
    placement.m_grid = &LaidUi::Lay(
        grid, {.size = {LaidUi::kFill, LaidUi::kFit}, .flow = engine::LayoutFlow::Column, .spacing = kGap});
    engine::Ref<ResetData> self = &admin;
    GameObject* row = nullptr;
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0) {
            row = &Node(i == 0 ? "AdminRow1" : "AdminRow2", grid);
            placement.m_rows[i / 2] = &LaidUi::Lay(
                *row,
                {.size = {LaidUi::kFill, LaidUi::kFit}, .flow = engine::LayoutFlow::Row, .spacing = kGap});
        }
        const Action& a = kActions[i];
        engine::UIButton& button = Button(*row, {.name = a.name,
                                                 .size = kButton,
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
