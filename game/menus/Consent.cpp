#include "game/menus/Consent.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/presentation/SceneSystem.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace MenuUi;

// --- the switch ---------------------------------------------------------------------------------

void ConsentSwitch::Awake() {
    ApplyLook(1);
}

void ConsentSwitch::Set(bool p_on) {
    m_isOn = p_on;
    _progress = 1;
    ApplyLook(1);
}

void ConsentSwitch::Flip() {
    m_isOn = !m_isOn;
    _progress = 0;
    if (m_onChanged) m_onChanged(m_isOn);
}

void ConsentSwitch::Update() {
    if (_progress >= 1) return;
    _progress = std::min(1.0f, _progress + m_speed * engine::Time::UnscaledDeltaTime());
    ApplyLook(_progress);
}

void ConsentSwitch::ApplyLook(float p_progress) {
    const float from = m_isOn ? -m_travel : m_travel;
    const float to = m_isOn ? m_travel : -m_travel;
    if (engine::UIRect* knob = m_knob.Get()) knob->m_anchoredPosition.x = from + (to - from) * p_progress;
    const Color a = m_isOn ? m_offColor : m_onColor;
    const Color b = m_isOn ? m_onColor : m_offColor;
    if (engine::UIButton* track = m_track.Get())
        track->m_color = {a.r + (b.r - a.r) * p_progress, a.g + (b.g - a.g) * p_progress,
                          a.b + (b.b - a.b) * p_progress, 1};
}

// --- the flow -----------------------------------------------------------------------------------

PersistentData* Consent::Store() {
    return PersistentData::Instance();
}

void Consent::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // The first flow of the run serves every later privacy button; a second one gives way.
    if (s_instance.Get() && s_instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s_instance = this;
    NotificationSystem::Subscribe(this);
}

void Consent::Start() {
    if (_started) return;
    _started = true;
    PersistentData* data = Store();
    // The age switch's state is the store's from the start, so play and the store always agree.
    if (ConsentSwitch* age = m_age.Get()) {
        if (data) data->consentOn = age->IsOn();
        if (engine::UIButton* play = m_play.Get()) play->m_interactable = age->IsOn();
    }
    if (data) {
        if (ConsentSwitch* ads = m_personalisedAds.Get()) ads->Set(data->personalisedAds);
        if (ConsentSwitch* analytics = m_analytics.Get()) analytics->Set(data->analyticsOn);
    }
    RefreshAdsCaption();
    if (_skip || !data || data->hasAccepted) {
        ShowOnly(nullptr);
        // The store told the ad kit the stored answer when it loaded it.
        Init(true);
        return;
    }
    ShowOnly(m_firstWindow.Get());
    // The app opens covered; lift the cover off the first window.
    SceneSystem::StartFade(FadeMode::In, nullptr);
}

void Consent::SkipWindows() {
    _skip = true;
    if (_started) {
        ShowOnly(nullptr);
        Init(true);
    }
}

bool Consent::AnyWindowShown() const {
    for (const auto* ref : {&m_firstWindow, &m_secondWindow, &m_thirdWindow, &m_fourthWindow})
        if (const GameObject* w = ref->Get(); w && w->ActiveSelf()) return true;
    return false;
}

void Consent::ShowOnly(GameObject* p_window) {
    for (auto* ref : {&m_firstWindow, &m_secondWindow, &m_thirdWindow, &m_fourthWindow})
        if (GameObject* w = ref->Get()) w->SetActive(w == p_window);
}

void Consent::Init(bool p_atOnce) {
    LoadScene* next = m_loadScene.Get();
    if (!next) return;
    AdSystem::InitSystem();
    if (p_atOnce)
        next->Load();
    else
        next->LoadWithDelay(m_loadDelay);
}

void Consent::RefreshAdsCaption() {
    engine::UILabel* caption = m_adsCaption.Get();
    ConsentSwitch* ads = m_personalisedAds.Get();
    if (!caption || !ads) return;
    caption->m_text =
        LanguageManager::GetStringForKey(ads->IsOn() ? keys::kConsentAdsOn : keys::kConsentAdsOff);
}

void Consent::ClickedPlayFirstWindow() {
    PersistentData* data = Store();
    if (!data || !data->StoreChoicesAndAccept()) return;
    ShowOnly(nullptr);
    Init(false);
}

void Consent::ClickedMoreInfoFirstWindow() {
    ShowOnly(m_secondWindow.Get());
}

void Consent::ClickedPrivacyPolicy() {
    (void)OpenPrivacyPolicy();
}

void Consent::ClickedMoreInfoSecondWindow() {
    ShowOnly(m_thirdWindow.Get());
}

void Consent::ClickedBackSecondWindow() {
    ShowOnly(m_firstWindow.Get());
}

void Consent::ClickedPlayThirdWindow() {
    PersistentData* data = Store();
    if (!data) return;
    if (!data->analyticsOn) {
        ShowOnly(m_fourthWindow.Get());
        return;
    }
    if (data->StoreChoicesAndAccept()) {
        ShowOnly(nullptr);
        Init(false);
    } else {
        // The age is not confirmed yet: say so by the button and stay, the choices kept.
        ShowHint(m_settingsAgeHint.Get(), keys::kConsentAgeNeeded);
    }
}

void Consent::ShowHint(engine::UILabel* p_hint, const char* p_key) {
    if (!p_hint) return;
    p_hint->m_text = LanguageManager::GetStringForKey(p_key);
    p_hint->gameObject().SetActive(true);
}

void Consent::HandleEvent(const LanguageChangedEvent&) {
    RefreshAdsCaption();
    if (engine::UILabel* hint = m_ageHint.Get(); hint && hint->gameObject().ActiveSelf())
        hint->m_text = LanguageManager::GetStringForKey(keys::kConsentAgeSwitch);
    if (engine::UILabel* hint = m_settingsAgeHint.Get(); hint && hint->gameObject().ActiveSelf())
        hint->m_text = LanguageManager::GetStringForKey(keys::kConsentAgeNeeded);
}

void Consent::ClickedGreyedPlay() {
    ShowHint(m_ageHint.Get(), keys::kConsentAgeSwitch);
}

void Consent::ClickIUnderstand() {
    PersistentData* data = Store();
    if (!data) return;
    if (data->StoreChoicesAndAccept()) {
        ShowOnly(nullptr);
        Init(false);
    } else {
        ShowOnly(m_firstWindow.Get());
    }
}

void Consent::FixSettings() {
    ShowOnly(m_thirdWindow.Get());
}

void Consent::ClickOnSettings() {
    PersistentData* data = Store();
    if (data) {
        if (ConsentSwitch* ads = m_personalisedAds.Get()) ads->Set(data->personalisedAds);
        if (ConsentSwitch* analytics = m_analytics.Get()) analytics->Set(data->analyticsOn);
    }
    RefreshAdsCaption();
    for (auto* ref : {&m_back, &m_settingsPlay})
        if (engine::UIButton* b = ref->Get()) b->gameObject().SetActive(false);
    if (engine::UIButton* save = m_save.Get()) {
        save->gameObject().SetActive(true);
        save->m_interactable = true;
    }
    ShowOnly(m_thirdWindow.Get());
}

void Consent::ClickOnSave() {
    ShowOnly(nullptr);
    if (PersistentData* data = Store()) data->SaveSettings();
}

void Consent::HandleEvent(const DataPrivacyEvent&) {
    ClickOnSettings();
}

// --- the windows --------------------------------------------------------------------------------

namespace {

const Color kHintInk = Color::FromHex(0xA1261D);  // a dark red that reads on the panel

// One window: its own canvas over the menus with a dimmed backdrop and the panel; hidden.
GameObject& Window(GameObject& p_parent, const char* p_name, Vec2 p_size, const char* p_title) {
    GameObject& root = Node(p_name, p_parent);
    GameObject& panel = PopupRoot(root, p_size);
    root.GetComponent<engine::UICanvas>()->m_sortOrder = 40;
    GameObject& title = Node("Title", panel);
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, 50}, {p_size.x - 100, 130});
    KeyText(title, p_title, 80, kPanelInk);
    root.SetActive(false);
    return panel;
}

GameObject& Body(GameObject& p_panel, const char* p_key, float p_top, Vec2 p_size) {
    GameObject& body = Node("Body", p_panel);
    Place(body, {0.5f, 0}, {0.5f, 0}, {0, p_top}, p_size);
    auto& label = KeyText(body, p_key, 44, kPanelInk);
    label.m_verticalAlign = engine::UILabel::VAlign::Top;
    return body;
}

// A labelled switch row: the text on the left, the switch on the right.
ConsentSwitch& SwitchRow(GameObject& p_panel, const std::string& p_name, const char* p_label, float p_top,
                         float p_width) {
    GameObject& row = Node(p_name + "Row", p_panel);
    Place(row, {0.5f, 0}, {0.5f, 0}, {0, p_top}, {p_width, 150});
    GameObject& label = Node("Label", row);
    Place(label, {0, 0.5f}, {0, 0.5f}, {0, 0}, {p_width - 260, 150});
    KeyText(label, p_label, 48, kPanelInk, engine::TextAlign::Left);
    engine::UIButton& track = Button(row, {.name = p_name + "Switch",
                                           .anchor = {1, 0.5f},
                                           .position = {-120, 0},
                                           .size = {230, 130},
                                           .color = Palette::kSwitchOff,
                                           .ink = Palette::kSwitchInk});
    GameObject& knob = Node("Knob", track.gameObject());
    auto& knobRect = Place(knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {96, 96});
    Image(knob, IconArt("dot"), Color::White());
    auto& sw = track.gameObject().AddComponent<ConsentSwitch>();
    sw.m_track = &track;
    sw.m_knob = &knobRect;
    sw.m_onColor = Palette::kSwitchOn;
    sw.m_offColor = Palette::kSwitchOff;
    sw.m_travel = 52;
    engine::Ref<ConsentSwitch> self = &sw;
    track.m_onClick = [self] {
        if (ConsentSwitch* s = self.Get()) s->Flip();
    };
    return sw;
}

constexpr Vec2 kWindowSize{960, 1500};
constexpr float kRowWidth = 960 - 120;

// A press that reaches the flow while it lives.
std::function<void()> Bind(engine::Ref<Consent> p_consent, void (Consent::*p_click)()) {
    return [p_consent, p_click] {
        if (Consent* c = p_consent.Get()) (c->*p_click)();
    };
}

// The windows' wide buttons, p_lift above the panel's bottom edge; the main action by default.
engine::UIButton& WideButton(GameObject& p_panel, const char* p_name, float p_lift, const char* p_label,
                             Color p_color = kAccent, Color p_ink = kAccentInk) {
    return Button(p_panel, {.name = p_name,
                            .anchor = {0.5f, 1},
                            .position = {0, -p_lift},
                            .size = {720, 170},
                            .color = p_color,
                            .ink = p_ink,
                            .labelKey = p_label});
}

// The quieter way back, under a window's main action.
engine::UIButton& BackButton(GameObject& p_panel, const char* p_name, std::function<void()> p_onClick) {
    engine::UIButton& back = Button(p_panel, {.name = p_name,
                                              .anchor = {0.5f, 1},
                                              .position = {0, -120},
                                              .size = {720, 150},
                                              .color = kPanelSoft,
                                              .ink = kPanelInk,
                                              .labelKey = keys::kButtonBack,
                                              .fontSize = 56});
    back.m_cancel = true;
    back.m_onClick = std::move(p_onClick);
    return back;
}

// 1. Introduction. Play and the way to the choices are the same size, side by side in weight.
GameObject& BuildIntroWindow(GameObject& p_root, Consent& p_consent) {
    GameObject& panel = Window(p_root, "ConsentIntro", kWindowSize, keys::kConsentIntroTitle);
    Body(panel, keys::kConsentIntroBody, 200, {kRowWidth, 420});
    ConsentSwitch& age = SwitchRow(panel, "ConsentAge", keys::kConsentAge, 660, kRowWidth);
    engine::UIButton& play = WideButton(panel, "ConsentPlayButton", 470, keys::kConsentPlay);
    play.m_defaultFocus = true;
    play.m_onClick = Bind(&p_consent, &Consent::ClickedPlayFirstWindow);
    WideButton(panel, "ConsentMoreInfoButton", 270, keys::kConsentMoreInfo, kCalm, kCalmInk).m_onClick =
        Bind(&p_consent, &Consent::ClickedMoreInfoFirstWindow);
    Button(panel, {.name = "ConsentPolicyButton",
                   .anchor = {0.5f, 1},
                   .position = {0, -110},
                   .size = {520, 120},
                   .color = kPanelSoft,
                   .ink = kPanelInk,
                   .labelKey = keys::kConsentPolicy,
                   .fontSize = 40})
        .m_onClick = Bind(&p_consent, &Consent::ClickedPrivacyPolicy);
    play.m_onRefusedClick = Bind(&p_consent, &Consent::ClickedGreyedPlay);
    GameObject& hint = Node("ConsentAgeHint", panel);
    Place(hint, {0.5f, 1}, {0.5f, 0.5f}, {0, -595}, {kRowWidth, 80});
    auto& hintLabel = Text(hint, "", 40, kHintInk);
    hint.SetActive(false);
    engine::Ref<engine::UIButton> playRef = &play;
    engine::Ref<GameObject> hintRef = &hint;
    age.m_onChanged = [playRef, hintRef](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->consentOn = p_on;
        if (engine::UIButton* p = playRef.Get()) p->m_interactable = p_on;
        if (GameObject* h = hintRef.Get(); h && p_on) h->SetActive(false);
    };
    p_consent.m_ageHint = &hintLabel;
    p_consent.m_play = &play;
    p_consent.m_age = &age;
    return panel;
}

// 2. More information.
GameObject& BuildInfoWindow(GameObject& p_root, Consent& p_consent) {
    GameObject& panel = Window(p_root, "ConsentInfo", kWindowSize, keys::kConsentInfoTitle);
    Body(panel, keys::kConsentInfoBody, 200, {kRowWidth, 760});
    WideButton(panel, "ConsentInfoNextButton", 300, keys::kButtonNext, kCalm, kCalmInk).m_onClick =
        Bind(&p_consent, &Consent::ClickedMoreInfoSecondWindow);
    BackButton(panel, "ConsentInfoBackButton", Bind(&p_consent, &Consent::ClickedBackSecondWindow));
    return panel;
}

// 3. Settings: the two switches hold the store's choices (on by default, as the store starts).
GameObject& BuildSettingsWindow(GameObject& p_root, Consent& p_consent) {
    engine::Ref<Consent> self = &p_consent;
    GameObject& panel = Window(p_root, "ConsentSettings", kWindowSize, keys::kConsentSettingsTitle);
    ConsentSwitch& ads = SwitchRow(panel, "ConsentAds", keys::kConsentAdsLabel, 220, kRowWidth);
    GameObject& caption = Node("ConsentAdsCaption", panel);
    Place(caption, {0.5f, 0}, {0.5f, 0}, {0, 380}, {kRowWidth, 130});
    auto& captionLabel = Text(caption, "", 40, kPanelInk, engine::TextAlign::Left);
    captionLabel.m_verticalAlign = engine::UILabel::VAlign::Top;
    ConsentSwitch& analytics =
        SwitchRow(panel, "ConsentAnalytics", keys::kConsentAnalyticsLabel, 560, kRowWidth);
    Body(panel, keys::kConsentAnalyticsBody, 720, {kRowWidth, 260});
    engine::UIButton& play = WideButton(panel, "ConsentSettingsPlayButton", 300, keys::kConsentPlay);
    play.m_onClick = Bind(self, &Consent::ClickedPlayThirdWindow);
    GameObject& hint = Node("ConsentSettingsAgeHint", play.gameObject());
    Place(hint, {0.5f, 0}, {0.5f, 1}, {0, -14}, {kRowWidth, 80});
    auto& hintLabel = Text(hint, "", 40, kHintInk);
    hint.SetActive(false);
    p_consent.m_settingsAgeHint = &hintLabel;
    // Opened from the game's settings, the window saves instead of moving on.
    engine::UIButton& save = WideButton(panel, "ConsentSaveButton", 300, keys::kButtonSave);
    save.m_onClick = Bind(self, &Consent::ClickOnSave);
    save.gameObject().SetActive(false);
    engine::UIButton& back =
        BackButton(panel, "ConsentSettingsBackButton", Bind(self, &Consent::ClickedMoreInfoFirstWindow));
    ads.m_onChanged = [self](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->personalisedAds = p_on;
        if (Consent* c = self.Get()) c->RefreshAdsCaption();
    };
    analytics.m_onChanged = [](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->analyticsOn = p_on;
    };
    p_consent.m_back = &back;
    p_consent.m_settingsPlay = &play;
    p_consent.m_save = &save;
    p_consent.m_personalisedAds = &ads;
    p_consent.m_analytics = &analytics;
    p_consent.m_adsCaption = &captionLabel;
    return panel;
}

// 4. Analytics-off warning: keeping the choice and changing it weigh the same.
GameObject& BuildWarningWindow(GameObject& p_root, Consent& p_consent) {
    GameObject& panel = Window(p_root, "ConsentWarning", {960, 1100}, keys::kConsentWarningTitle);
    Body(panel, keys::kConsentWarningBody, 200, {kRowWidth, 400});
    WideButton(panel, "ConsentUnderstandButton", 300, keys::kConsentWarningUnderstand, kCalm, kCalmInk)
        .m_onClick = Bind(&p_consent, &Consent::ClickIUnderstand);
    WideButton(panel, "ConsentFixButton", 110, keys::kConsentWarningFix).m_onClick =
        Bind(&p_consent, &Consent::FixSettings);
    return panel;
}

// The window a panel stands in.
GameObject& WindowOf(GameObject& p_panel) {
    return p_panel.transform().Parent()->gameObject();
}

}  // namespace

Consent& BuildConsentFlow() {
    GameObject& root = GameObject::Create("ConsentFlow");
    Consent& consent = root.AddComponent<Consent>();
    consent.m_firstWindow = &WindowOf(BuildIntroWindow(root, consent));
    consent.m_secondWindow = &WindowOf(BuildInfoWindow(root, consent));
    consent.m_thirdWindow = &WindowOf(BuildSettingsWindow(root, consent));
    consent.m_fourthWindow = &WindowOf(BuildWarningWindow(root, consent));
    return consent;
}

}  // namespace Tarvo
