// The privacy windows before the first match: an introduction with the age switch and play, a page
// of more information, the settings page with the personalised-ads and analytics switches, and a
// warning when analytics is switched off. They write the consent store (PersistentData) and, once
// the player has accepted, tell the ad kit the ads choice and have their LoadScene move on to the
// next scene after a short pause. On later launches the windows stay hidden and it moves on at
// once. The flow outlives every scene load so the home screen's privacy button
// (DataPrivacyEvent) can reopen the settings page, where the choices are changed and saved.
//
// Refusing is as easy as accepting: the introduction's "more information" path is as large as
// play, nothing is switched on that the store does not already hold, and the age switch starts off.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "game/core/Events.h"
#include "game/menus/SlideSwitch.h"

namespace Tarvo {

class LoadScene;
class PersistentData;

class Consent final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_firstWindow;   // introduction
    engine::Ref<engine::GameObject> m_secondWindow;  // more information
    engine::Ref<engine::GameObject> m_thirdWindow;   // settings
    engine::Ref<engine::GameObject> m_fourthWindow;  // analytics-off warning
    engine::Ref<engine::UIButton> m_play;            // the introduction's play (follows the age switch)
    engine::Ref<engine::UIButton> m_back;            // settings: back to the introduction (first run)
    engine::Ref<engine::UIButton> m_settingsPlay;    // settings: play (first run)
    engine::Ref<engine::UIButton> m_save;            // settings: save (reopened from the menu)
    engine::Ref<SlideSwitch> m_age;
    engine::Ref<SlideSwitch> m_personalisedAds;
    engine::Ref<SlideSwitch> m_analytics;
    engine::Ref<engine::UILabel> m_adsCaption;
    engine::Ref<engine::UILabel> m_ageHint;          // introduction: why play is greyed
    engine::Ref<engine::UILabel> m_settingsAgeHint;  // settings: why play did not move on
    engine::Ref<LoadScene> m_loadScene;              // moves on to the next scene; without it the flow stays
    float m_loadDelay = 1.25f;                       // seconds from acceptance to the scene change

    static Consent* Instance() { return s_instance.Get(); }

    void ClickedPlayFirstWindow();
    void ClickedMoreInfoFirstWindow();
    void ClickedPrivacyPolicy();
    void ClickedMoreInfoSecondWindow();
    void ClickedBackSecondWindow();
    void ClickedPlayThirdWindow();
    void ClickOnSave();
    // A tap on the introduction's play while the age switch is off: the line under the switch says
    // why it is greyed.
    void ClickedGreyedPlay();
    // The windows live through scene loads: a language picked in the settings reaches them too.
    void HandleEvent(const LanguageChangedEvent& p_event);
    void ClickIUnderstand();
    void FixSettings();
    // Opens the settings page to change the choices later (save instead of back and play).
    void ClickOnSettings();
    void HandleEvent(const DataPrivacyEvent& p_event);

    // For a run that answered the store itself and refused: moves on to the game scene without
    // showing the windows (the headless simulation plays on either way).
    void SkipWindows();

    [[nodiscard]] bool AnyWindowShown() const;
    // The personalised-ads caption says what the switch now holds.
    void RefreshAdsCaption();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowOnly(engine::GameObject* p_window);
    void ShowHint(engine::UILabel* p_hint, const char* p_key);
    void Init(bool p_atOnce);
    static PersistentData* Store();

    bool _skip = false;
    bool _started = false;
    static inline engine::Ref<Consent> s_instance;
};

// Builds the flow's windows in the current scene (hidden) with their Consent, kept across loads.
Consent& BuildConsentFlow();

}  // namespace Tarvo
