// The in-match HUD: one canvas built into the game scene with the score board (rows 0..4 at the
// top left), a name tag per dog slot (0..4), the clock (top centre) with its finish sign, the
// floating joystick and a pause sign. Laid out on the 1080 x 1920 reference screen; the board and
// the clock keep clear of the screen's top safe-area inset.
//
// Objects (by name): "MatchHud" (the canvas), its layers "HudPlayers" (board and tags) and
// "HudGame" (clock and finish), "ScoreRow0".."ScoreRow4", "NameTag0".."NameTag4", "Clock",
// "Finish", "JoystickView", "PauseOverlay".
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class PauseControl;

inline constexpr int kScoreRows = 5;  // the user's dog and up to four opponents
inline constexpr int kNameTags = 5;

// Builds the HUD in the current world. Meant for the game scene's builder; it opens its own
// construction batch, so it also works outside one.
void BuildMatchHud(engine::World& p_world);

// A short pop drawn while an animator sits in one state: the rect grows, the label grows and
// flashes, each by a sine bump over m_duration seconds of that state. Outside it the authored size
// and colour come back.
class HudPulse : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;
    std::string m_state;
    float m_duration = 0.4f;  // seconds
    engine::Ref<engine::UIRect> m_rect;
    float m_rectScale = 1.1f;  // size at the peak, times the authored one
    engine::Ref<engine::UILabel> m_label;
    float m_labelScale = 1.35f;
    bool m_flash = false;
    engine::Color m_flashColor = engine::Color::White();

    [[nodiscard]] bool Playing() const { return _playing; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec2 _baseSize;
    float _baseFont = 0;
    engine::Color _baseColor;
    bool _playing = false;
};

// Shrinks a one-line label's font, from its authored size down, until its text fits m_width
// reference pixels; measured again only when the text changes.
class HudFitLabel : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_label;
    float m_width = 0;  // reference pixels

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float _maxSize = 0;
    std::string _fitted;
    std::vector<engine::GlyphQuad> _quads;
};

// Shows the players' layer while the match loads, counts in and runs, and the clock's layer once
// it has started (also after the game over, for the finish sign).
class HudLayers : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_uiPlayers;
    engine::Ref<engine::GameObject> m_game;

protected:
    void LateUpdate() override;
};

// Moves a top-anchored rect down by the screen's top safe-area inset, in canvas pixels.
class HudSafeArea : public engine::Component {
public:
    float m_top = 0;  // authored distance from the top edge, reference pixels

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::UIRect> _rect;
    engine::Ref<engine::UICanvas> _canvas;
};

// Shows m_overlay while the scene's PauseControl has the game paused (Esc).
class PauseOverlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_overlay;

protected:
    void LateUpdate() override;

private:
    engine::Ref<PauseControl> _pause;
    int _searchCooldown = 0;  // frames until the next look for a PauseControl
};

// Shows the "tap to play" prompt while a match waits on the home screen for the player.
class PlayPrompt : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_prompt;

protected:
    void LateUpdate() override;
};

}  // namespace Tarvo
