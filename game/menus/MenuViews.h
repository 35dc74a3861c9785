// Small views of the game scene's menus: the versus card before the first real match, the
// start-of-match call, the blinking of a main button, the home screen's balance, and the autopilot
// that presses the main action of whatever screen is up (attract mode and the headless simulation).
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"

namespace Tarvo {

// Fills the opponents' cards (icon and name) each time the layer shows.
class VersusDisplay : public engine::Component {
public:
    std::vector<engine::Ref<engine::UIImage>> m_icons;  // user first
    std::vector<engine::Ref<engine::UILabel>> m_names;
    std::vector<engine::Ref<engine::GameObject>> m_cards;

protected:
    void OnEnable() override;
};

// Shows its object's children while the match is in one state (the spinner of the loading wait).
class StateLayer : public engine::Component {
public:
    int m_state = 1;  // GameState::Loading
    engine::Ref<engine::GameObject> m_layer;

protected:
    void LateUpdate() override;
};

// "Ready?" then "Go!" over the two seconds of the start, popping on each change.
class StartCountdown : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_label;
    engine::Ref<engine::UIRect> m_rect;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    double _shownAt = 0;
    int _step = -1;
};

// Gently pulses its rect while the animator's "Blink" is set (the main button asking to be hit).
class ButtonBlink : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::UIRect> m_rect;

protected:
    void LateUpdate() override;

private:
    float _time = 0;
};

// The final ranking: one row per dog in play (rank, icon, name, score), filled when it starts.
class RankingList : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::UIImage> background;
        engine::Ref<engine::UIImage> icon;
        engine::Ref<engine::UILabel> name;
        engine::Ref<engine::UILabel> score;
    };
    std::vector<Row> m_rows;

protected:
    void Start() override;
};

// The gift box: bobs while it waits; on "Claim" it shakes, throws its lid off and the rays behind
// it flare.
class GiftBoxView : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;  // "Idle" -> "Open" on the trigger "Claim"
    engine::Ref<engine::UIRect> m_box;
    engine::Ref<engine::UIRect> m_lid;
    engine::Ref<engine::UIGroup> m_lidGroup;
    engine::Ref<engine::UIRect> m_rays;
    // The picture (the parts above, drawn for m_pictureSize reference pixels) is shown as large
    // as the laid-out room around it allows, and never larger than drawn.
    engine::Ref<engine::UIRect> m_room;
    engine::Ref<engine::UIRect> m_picture;
    engine::Vec2 m_pictureSize{1000, 1000};

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FitPicture();
    engine::Vec2 _boxAt, _lidAt;
    float _time = 0;
};

// Presses the main action (a usable default button) of the screen on top once it has been shown
// for m_delay seconds: by a tap of the engine's pointer (like a player) or by a direct click.
class MenuAutoPilot : public engine::Component {
public:
    float m_delay = 1.0f;  // seconds
    bool m_usePointer = false;

    [[nodiscard]] int Presses() const { return _presses; }

protected:
    void Update() override;

private:
    engine::Ref<engine::UIButton> _candidate;
    float _seen = 0;
    bool _releaseDue = false;
    int _presses = 0;
};

// The home screen's currency label: the balance when the screen was built.
class CurrencyDisplay : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_text;
    void UpdateDisplay();

protected:
    void Start() override { UpdateDisplay(); }
};

}  // namespace Tarvo
