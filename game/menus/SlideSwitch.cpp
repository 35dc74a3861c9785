/*
 * Runs an on/off switch whose state changes at once while its picture catches up. A tap goes to
 * Flip, which sets _progress back to 0; Update then carries it to 1, and ApplyLook places the knob
 * and mixes the track colour for each step. Set skips the slide. PutWord moves the word through
 * the layout, apart from the slide, and BuildSlideSwitch puts the parts together.
 */
#include "game/menus/SlideSwitch.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "game/menus/MenuUi.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {

using engine::Color;
using engine::GameObject;

namespace {
// The track and its knob, reference pixels: a round knob a little above the lip.
constexpr float kTrackW = 230, kTrackH = 130, kKnob = 96, kTravel = 52;
// The word's widest, between the track's round end and the knob.
constexpr float kWordW = kTrackW / 2 + kTravel - kKnob / 2 - 44;
}  // namespace

void SlideSwitch::Awake() {
    ApplyLook(1);
    PutWord();
}

// Leaves m_onChanged alone because the settings screen calls this to copy a setting, and its
// callback there would flip that setting again. Setting the present state still ends a running
// slide.
void SlideSwitch::Set(bool p_on) {
    const bool moved = p_on != m_isOn;
    m_isOn = p_on;
    _progress = 1;
    ApplyLook(1);
    if (moved) PutWord();
}

void SlideSwitch::Flip() {
    m_isOn = !m_isOn;
    _progress = 0;
    PutWord();
    if (m_onChanged) m_onChanged(m_isOn);
}

void SlideSwitch::Update() {
    if (_progress >= 1) return;
    _progress = std::min(1.0f, _progress + m_speed * engine::Time::UnscaledDeltaTime());
    ApplyLook(_progress);
}

void SlideSwitch::ApplyLook(float p_progress) {
    // The slide starts at the other state's end, so progress 1 is the present state at rest. With
    // m_travel at 52 / 230, about 0.226, turning on takes the knob's centre from 0.274 to 0.726 of
    // the track.
    const float from = m_isOn ? -m_travel : m_travel;
    const float to = m_isOn ? m_travel : -m_travel;
    if (engine::UIRect* knob = m_knob.Get()) {
        // The width is read back from the anchors and kept, so only the knob's place changes.
        const float half = (knob->m_anchorMax.x - knob->m_anchorMin.x) * 0.5f;
        const float at = 0.5f + from + (to - from) * p_progress;
        knob->m_anchorMin.x = at - half;
        knob->m_anchorMax.x = at + half;
    }
    const Color a = m_isOn ? m_offColor : m_onColor;
    const Color b = m_isOn ? m_onColor : m_offColor;
    if (engine::UIButton* track = m_track.Get())
        track->m_color = {a.r + (b.r - a.r) * p_progress, a.g + (b.g - a.g) * p_progress,
                          a.b + (b.b - a.b) * p_progress, 1};
}

// The word stands on the side the knob leaves: left when on, right when off.
void SlideSwitch::PutWord() {
    auto* box = gameObject().GetComponent<engine::UILayout>();
    if (!box) return;
    const engine::LayoutAlign side = m_isOn ? engine::LayoutAlign::Start : engine::LayoutAlign::End;
    // An unchanged side returns here, so the layout roots above are marked dirty only for a real
    // move.
    if (box->m_justify == side) return;
    box->m_justify = side;
    for (engine::Transform* t = &transform(); t; t = t->Parent())
        if (auto* root = t->gameObject().GetComponent<engine::UILayoutRoot>()) root->SetDirty();
}

SlideSwitch& BuildSlideSwitch(GameObject& p_parent, const std::string& p_name, const std::string& p_word) {
    engine::UIButton& track = MenuUi::Button(p_parent, {.name = p_name,
                                                        .size = {kTrackW, kTrackH},
                                                        .color = Palette::kSwitchOff,
                                                        .ink = Palette::kSwitchInk,
                                                        .label = p_word,
                                                        .fontSize = 40});
    GameObject& go = track.gameObject();
    if (!p_word.empty())
        if (engine::Transform* word = go.transform().FindDeep("Label")) {
            auto* box = word->gameObject().GetComponent<engine::UILayout>();
            // 115 + 52 - 48 - 44 leaves the word 75 reference pixels.
            box->m_maxSize = {kWordW, 0};
            box->m_minFontSize = 28;
        }
    GameObject& knob = MenuUi::Node("Knob", go);
    auto& knobRect = knob.AddComponent<engine::UIRect>();
    // Shares of the track: 52 and 44 pixels about the middle make up the knob's 96. ApplyLook
    // later moves x alone.
    knobRect.m_anchorMin = {0.5f - kKnob / 2 / kTrackW, 0.5f - 52.0f / kTrackH};
    knobRect.m_anchorMax = {0.5f + kKnob / 2 / kTrackW, 0.5f + 44.0f / kTrackH};
    knobRect.m_sizeDelta = {0, 0};
    MenuUi::Image(knob, MenuUi::IconArt("dot"), Color::White());
    auto& sw = go.AddComponent<SlideSwitch>();
    sw.m_track = &track;
    sw.m_knob = &knobRect;
    sw.m_onColor = Palette::kSwitchOn;
    sw.m_offColor = Palette::kSwitchOff;
    sw.m_travel = kTravel / kTrackW;
    engine::Ref<SlideSwitch> self = &sw;
    track.m_onClick = [self] {
        if (SlideSwitch* s = self.Get()) s->Flip();
    };
    return sw;
}

}  // namespace Tarvo
