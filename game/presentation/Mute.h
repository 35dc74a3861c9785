// The switches of the sound-and-touch settings. Mute switches music, effects or vibration through
// the services; MotionSwitch turns the reduced-motion setting on and off. Both read the profile
// once before their first frame, show it (colour and words, so the state reads without colour
// too) and flip on a click on their own rect, or when SwitchMute/Switch is called by a button.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"
#include "game/presentation/Palette.h"

namespace Tarvo {

enum class MuteType { SFX = 0, Music = 1, Vibration = 2 };

// One of a switch's two pictures.
struct SwitchLook {
    engine::Color color;
    std::string text;
};

class Mute : public engine::Component {
public:
    MuteType m_type = MuteType::SFX;
    engine::Ref<engine::UIImage> m_image;
    engine::Ref<engine::UILabel> m_label;
    SwitchLook m_on{Palette::kSwitchOn, "On"};
    SwitchLook m_off{Palette::kSwitchOff, "Off"};
    bool m_watchClicks = true;  // false when a button calls SwitchMute instead

    void SwitchMute();
    [[nodiscard]] bool Muted() const { return _mute; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    bool _mute = false;
};

class MotionSwitch : public engine::Component {
public:
    engine::Ref<engine::UIImage> m_image;
    engine::Ref<engine::UILabel> m_label;
    SwitchLook m_on{Palette::kSwitchOn, "Reduced"};
    SwitchLook m_off{Palette::kSwitchOff, "Full"};
    bool m_watchClicks = true;  // false when a button calls Switch instead

    void Switch();

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
};

}  // namespace Tarvo
