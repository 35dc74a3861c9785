/*
 * Copies match, ranking and balance data into menu widgets, and animates or toggles others frame
 * by frame. The data views fill their widgets when they start or are enabled and do not poll for
 * later changes; the animated ones work out scales and offsets in LateUpdate from a clock, setting
 * them outright instead of adding to the last frame's value. Widgets are held through Refs tested
 * before use, so an unset one only drops its own part of the view. The autopilot runs the other
 * way, finding the main button on screen and pressing it.
 */
#include "game/menus/MenuViews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/Ranking.h"
#include "game/hud/HudArt.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace Tarvo {

void VersusDisplay::OnEnable() {
    std::vector<Player*> dogs;
    if (Player* user = GameController::UserPlayer()) dogs.push_back(user);
    if (const auto* opponents = GameController::Opponents())
        for (const auto& o : *opponents)
            if (Player* p = o.Get()) dogs.push_back(p);
    // The rivals' row is centred for however many there are.
    const float rivals = static_cast<float>(std::max<size_t>(dogs.size(), 1) - 1);
    // One index picks the card, icon and name, with the user in front of the rivals. The rivals'
    // cards sit 255 apart around zero: three land at -255, 0 and 255, two at -127.5 and 127.5.
    // Card 0 keeps its place.
    for (size_t i = 0; i < m_cards.size(); ++i) {
        engine::GameObject* card = m_cards[i].Get();
        const bool shown = i < dogs.size() && dogs[i]->GetSkinSetting();
        if (card && card->ActiveSelf() != shown) card->SetActive(shown);
        if (!shown) continue;
        if (auto* rect = card ? card->GetComponent<engine::UIRect>() : nullptr; rect && i > 0)
            rect->m_anchoredPosition.x = (static_cast<float>(i - 1) - (rivals - 1) * 0.5f) * 255.0f;
        // An icon built without a texture stays without one.
        if (i < m_icons.size())
            if (engine::UIImage* icon = m_icons[i].Get(); icon && !icon->m_texture.empty())
                icon->m_texture = EnsureSkinIcon(*dogs[i]->GetSkinSetting());
        if (i < m_names.size())
            if (engine::UILabel* name = m_names[i].Get())
                name->m_text = i == 0 ? LanguageManager::GetStringForKey(keys::kRankYou) : dogs[i]->Name();
    }
}

// The instance is tested first, so State() is not asked without a controller and the layer is
// hidden then.
void StateLayer::LateUpdate() {
    engine::GameObject* layer = m_layer.Get();
    const bool show = GameController::Instance() && static_cast<int>(GameController::State()) == m_state;
    if (layer && layer->ActiveSelf() != show) layer->SetActive(show);
}

void StartCountdown::OnEnable() {
    _shownAt = engine::Time::Now();
    // Matches neither step, so the first LateUpdate after each enable writes the label.
    _step = -1;
}

void StartCountdown::LateUpdate() {
    const double t = engine::Time::Now() - _shownAt;
    const int step = t < 1.2 ? 0 : 1;
    if (step != _step) {
        _step = step;
        if (engine::UILabel* label = m_label.Get())
            label->m_text = LanguageManager::GetStringForKey(step == 0 ? keys::kHudReady : keys::kHudGo);
    }
    // A pop at each change: from 130 % down to full size in a quarter second.
    const float since = static_cast<float>(step == 0 ? t : t - 1.2);
    // For example, 0.1 s after a change the scale is 1.3 - 0.3 * 0.4 = 1.18.
    const float pop = since < 0.25f ? 1.3f - 0.3f * (since / 0.25f) : 1.0f;
    if (engine::UIRect* rect = m_rect.Get()) rect->m_scale = pop;
}

void ButtonBlink::LateUpdate() {
    engine::Animator* animator = m_animator.Get();
    engine::UIRect* rect = m_rect.Get();
    if (!rect) return;
    if (!animator || !animator->GetBool("Blink")) {
        // Restores full size, as the blink may stop in the middle of a pulse.
        rect->m_scale = 1;
        return;
    }
    _time += engine::Time::UnscaledDeltaTime();
    rect->m_scale = 1.0f + 0.035f * std::sin(_time * 5.0f);
}

// Rows follow the order Ranking::Ranked gives, and rows past its end are hidden. The scores are
// those at this moment.
void RankingList::Start() {
    std::vector<Player*> ranked;
    Ranking::Ranked(ranked);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        const bool shown = i < ranked.size();
        if (engine::GameObject* root = row.root.Get(); root && root->ActiveSelf() != shown)
            root->SetActive(shown);
        if (!shown) continue;
        Player* p = ranked[i];
        if (engine::UILabel* name = row.name.Get())
            name->m_text = p->IsUser() ? LanguageManager::GetStringForKey(keys::kRankYou) : p->Name();
        if (engine::UILabel* score = row.score.Get())
            score->m_text = std::to_string(p->m_playerDetector() ? p->m_playerDetector()->Score() : 0);
        if (engine::UIImage* icon = row.icon.Get(); icon && !icon->m_texture.empty() && p->GetSkinSetting())
            icon->m_texture = EnsureSkinIcon(*p->GetSkinSetting());
        // The user's row stands out by its colour and by its name, "You".
        if (engine::UIImage* bg = row.background.Get(); bg && p->IsUser())
            bg->m_color = engine::Color::FromHex(0xFFE19A);
    }
}

// Keeps the resting positions that LateUpdate offsets from, so they must be read before it first
// moves the parts.
void GiftBoxView::Start() {
    if (engine::UIRect* box = m_box.Get()) _boxAt = box->m_anchoredPosition;
    if (engine::UIRect* lid = m_lid.Get()) _lidAt = lid->m_anchoredPosition;
}

void GiftBoxView::FitPicture() {
    const engine::UIRect* room = m_room.Get();
    engine::UIRect* picture = m_picture.Get();
    if (!room || !picture || m_pictureSize.x <= 0 || m_pictureSize.y <= 0) return;
    const engine::Vec2 space = room->m_sizeDelta;
    // The tighter side decides, keeping the proportions: a 600 by 800 room gives a 1000 by 1000
    // picture a scale of 0.6.
    picture->m_scale = std::clamp(std::min(space.x / m_pictureSize.x, space.y / m_pictureSize.y), 0.0f, 1.0f);
}

void GiftBoxView::LateUpdate() {
    FitPicture();
    _time += engine::Time::UnscaledDeltaTime();
    engine::Animator* animator = m_animator.Get();
    // The animator's state picks the phase, and its state time is the clock of the whole opening.
    const bool open = animator && animator->CurrentState() == "Open";
    const float t = open ? animator->StateTime() : 0.0f;
    engine::UIRect* box = m_box.Get();
    engine::UIRect* lid = m_lid.Get();
    if (!open) {
        const float bob = 10.0f * std::sin(_time * 3.0f);
        if (box) box->m_anchoredPosition = _boxAt + engine::Vec2{0, bob};
        if (lid) lid->m_anchoredPosition = _lidAt + engine::Vec2{0, bob};
        if (engine::UIRect* rays = m_rays.Get()) rays->m_scale = 1.0f + 0.04f * std::sin(_time * 2.0f);
        return;
    }
    // 0 .. 0.45 s: a growing shake; then the lid flies up and fades while the rays flare.
    const float shake = t < 0.45f ? std::sin(t * 60.0f) * 14.0f * (t / 0.45f) : 0.0f;
    if (box) {
        box->m_anchoredPosition = _boxAt + engine::Vec2{shake, 0};
        // The box jumps to 1.12 as the lid leaves, then settles back towards 1.
        box->m_scale = t < 0.45f ? 1.0f : 1.0f + 0.12f * std::exp(-(t - 0.45f) * 6.0f);
    }
    if (lid) {
        const float fly = t < 0.45f ? 0.0f : std::min(1.0f, (t - 0.45f) / 0.35f);
        // The rise slows towards its end: halfway through the flight (fly = 0.5) the lid is
        // already 390 of its 520 units away, with alpha at 0.75.
        lid->m_anchoredPosition = _lidAt + engine::Vec2{shake + 80.0f * fly, -520.0f * fly * (2 - fly)};
        if (engine::UIGroup* g = m_lidGroup.Get()) g->m_alpha = 1.0f - fly * fly;
    }
    if (engine::UIRect* rays = m_rays.Get())
        rays->m_scale = t < 0.45f ? 1.0f : 1.0f + 0.5f * std::min(1.0f, (t - 0.45f) / 0.3f);
}

void MenuAutoPilot::Update() {
    using engine::Input;
    // A tap spans two updates: pressed in one, released at the start of the next before anything
    // else is considered.
    if (_releaseDue) {
        _releaseDue = false;
        Input::SetPointer(false, Input::PointerPosition());
        return;
    }
    engine::UIEventSystem* events = engine::UIEventSystem::Current();
    if (!events) return;
    std::vector<engine::UIButton*> usable;
    events->UsableButtons(usable);
    engine::UIButton* main = nullptr;
    for (engine::UIButton* b : usable)
        if (b->m_defaultFocus) main = b;  // the last one is drawn on top
    // A different main button, or none, restarts the wait, so the delay is counted per button.
    if (main != _candidate.Get()) {
        _candidate = main;
        _seen = 0;
        return;
    }
    if (!main) return;
    _seen += engine::Time::UnscaledDeltaTime();
    if (_seen < m_delay) return;
    // So far below zero that adding frame times does not bring it back to m_delay; only a change
    // of candidate resets it.
    _seen = -1e9f;  // once per appearance of this button
    ++_presses;
    if (!m_usePointer) {
        main->Click();
        return;
    }
    const engine::UIRectPx& r = main->GetComponent<engine::UIRect>()->ScreenRect();
    int w, h;
    events->ScreenSize(w, h);
    // The rect's y is measured from the opposite edge to the pointer's, hence the flip: on a
    // screen 1920 high, a button at y 1500 and 200 tall is tapped at 320.
    engine::Vec2 at{r.x + r.width * 0.5f, static_cast<float>(h) - (r.y + r.height * 0.5f)};
    Input::SetPointer(true, at);
    _releaseDue = true;
}

// Called once from Start; call it again after the balance changes to show the new one.
void CurrencyDisplay::UpdateDisplay() {
    if (engine::UILabel* text = m_text.Get()) text->m_text = std::to_string(Game::User().m_currency);
}

}  // namespace Tarvo
