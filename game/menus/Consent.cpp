#include "game/menus/Consent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"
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
    const std::string& url = Game::Data().m_privacyPolicyUrl;
    if (url.empty()) {
        engine::Log("Consent: no privacy policy address in the settings");
        return;
    }
    engine::Device::OpenUrl(url);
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
        // The age is not confirmed yet: back to its switch.
        ShowOnly(m_firstWindow.Get());
    }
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

std::string Say(const char* p_key) {
    return LanguageManager::GetStringForKey(p_key);
}

const Color kSwitchOff = Color::FromHex(0x8A8580);

// One window: its own canvas over the menus with a dimmed backdrop and the panel; hidden.
GameObject& Window(GameObject& p_parent, const char* p_name, Vec2 p_size, const char* p_title) {
    GameObject& root = Node(p_name, p_parent);
    GameObject& panel = PopupRoot(root, p_size);
    root.GetComponent<engine::UICanvas>()->m_sortOrder = 40;
    GameObject& title = Node("Title", panel);
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, 50}, {p_size.x - 100, 130});
    Text(title, Say(p_title), 80, kPanelInk);
    root.SetActive(false);
    return panel;
}

GameObject& Body(GameObject& p_panel, const char* p_key, float p_top, Vec2 p_size) {
    GameObject& body = Node("Body", p_panel);
    Place(body, {0.5f, 0}, {0.5f, 0}, {0, p_top}, p_size);
    auto& label = Text(body, Say(p_key), 44, kPanelInk);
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
    Text(label, Say(p_label), 48, kPanelInk, engine::TextAlign::Left);
    engine::UIButton& track = Button(row, {.name = p_name + "Switch",
                                           .anchor = {1, 0.5f},
                                           .position = {-120, 0},
                                           .size = {230, 130},
                                           .color = kSwitchOff,
                                           .ink = kCalmInk});
    GameObject& knob = Node("Knob", track.gameObject());
    auto& knobRect = Place(knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {96, 96});
    Image(knob, IconArt("dot"), Color::White());
    auto& sw = track.gameObject().AddComponent<ConsentSwitch>();
    sw.m_track = &track;
    sw.m_knob = &knobRect;
    sw.m_onColor = kCalm;
    sw.m_offColor = kSwitchOff;
    sw.m_travel = 52;
    engine::Ref<ConsentSwitch> self = &sw;
    track.m_onClick = [self] {
        if (ConsentSwitch* s = self.Get()) s->Flip();
    };
    return sw;
}

}  // namespace

Consent& BuildConsentFlow() {
    GameObject& root = GameObject::Create("ConsentFlow");
    Consent& consent = root.AddComponent<Consent>();
    engine::Ref<Consent> self = &consent;
    auto bind = [self](void (Consent::*p_click)()) {
        return [self, p_click] {
            if (Consent* c = self.Get()) (c->*p_click)();
        };
    };
    const Vec2 panelSize{960, 1500};
    const float width = panelSize.x - 120;

    // 1. Introduction. Play and the way to the choices are the same size, side by side in weight.
    GameObject& first = Window(root, "ConsentIntro", panelSize, keys::kConsentIntroTitle);
    Body(first, keys::kConsentIntroBody, 200, {width, 420});
    ConsentSwitch& age = SwitchRow(first, "ConsentAge", keys::kConsentAge, 660, width);
    engine::UIButton& play = Button(first, {.name = "ConsentPlayButton",
                                            .anchor = {0.5f, 1},
                                            .position = {0, -470},
                                            .size = {720, 170},
                                            .label = Say(keys::kConsentPlay)});
    play.m_defaultFocus = true;
    play.m_onClick = bind(&Consent::ClickedPlayFirstWindow);
    Button(first, {.name = "ConsentMoreInfoButton",
                   .anchor = {0.5f, 1},
                   .position = {0, -270},
                   .size = {720, 170},
                   .color = kCalm,
                   .ink = kCalmInk,
                   .label = Say(keys::kConsentMoreInfo)})
        .m_onClick = bind(&Consent::ClickedMoreInfoFirstWindow);
    Button(first, {.name = "ConsentPolicyButton",
                   .anchor = {0.5f, 1},
                   .position = {0, -110},
                   .size = {520, 120},
                   .color = kPanelSoft,
                   .ink = kPanelInk,
                   .label = Say(keys::kConsentPolicy),
                   .fontSize = 40})
        .m_onClick = bind(&Consent::ClickedPrivacyPolicy);
    engine::Ref<engine::UIButton> playRef = &play;
    age.m_onChanged = [playRef](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->consentOn = p_on;
        if (engine::UIButton* p = playRef.Get()) p->m_interactable = p_on;
    };

    // 2. More information.
    GameObject& second = Window(root, "ConsentInfo", panelSize, keys::kConsentInfoTitle);
    Body(second, keys::kConsentInfoBody, 200, {width, 760});
    Button(second, {.name = "ConsentInfoNextButton",
                    .anchor = {0.5f, 1},
                    .position = {0, -300},
                    .size = {720, 170},
                    .color = kCalm,
                    .ink = kCalmInk,
                    .label = Say(keys::kButtonNext)})
        .m_onClick = bind(&Consent::ClickedMoreInfoSecondWindow);
    engine::UIButton& infoBack = Button(second, {.name = "ConsentInfoBackButton",
                                                 .anchor = {0.5f, 1},
                                                 .position = {0, -120},
                                                 .size = {720, 150},
                                                 .color = kPanelSoft,
                                                 .ink = kPanelInk,
                                                 .label = Say(keys::kButtonBack),
                                                 .fontSize = 56});
    infoBack.m_cancel = true;
    infoBack.m_onClick = bind(&Consent::ClickedBackSecondWindow);

    // 3. Settings: the two switches hold the store's choices (on by default, as the store starts).
    GameObject& third = Window(root, "ConsentSettings", panelSize, keys::kConsentSettingsTitle);
    ConsentSwitch& ads = SwitchRow(third, "ConsentAds", keys::kConsentAdsLabel, 220, width);
    GameObject& caption = Node("ConsentAdsCaption", third);
    Place(caption, {0.5f, 0}, {0.5f, 0}, {0, 380}, {width, 130});
    auto& captionLabel = Text(caption, "", 40, kPanelInk, engine::TextAlign::Left);
    captionLabel.m_verticalAlign = engine::UILabel::VAlign::Top;
    ConsentSwitch& analytics = SwitchRow(third, "ConsentAnalytics", keys::kConsentAnalyticsLabel, 560, width);
    Body(third, keys::kConsentAnalyticsBody, 720, {width, 260});
    engine::UIButton& settingsPlay = Button(third, {.name = "ConsentSettingsPlayButton",
                                                    .anchor = {0.5f, 1},
                                                    .position = {0, -300},
                                                    .size = {720, 170},
                                                    .label = Say(keys::kConsentPlay)});
    settingsPlay.m_onClick = bind(&Consent::ClickedPlayThirdWindow);
    engine::UIButton& save = Button(third, {.name = "ConsentSaveButton",
                                            .anchor = {0.5f, 1},
                                            .position = {0, -300},
                                            .size = {720, 170},
                                            .label = Say(keys::kButtonSave)});
    save.m_onClick = bind(&Consent::ClickOnSave);
    save.gameObject().SetActive(false);
    engine::UIButton& back = Button(third, {.name = "ConsentSettingsBackButton",
                                            .anchor = {0.5f, 1},
                                            .position = {0, -120},
                                            .size = {720, 150},
                                            .color = kPanelSoft,
                                            .ink = kPanelInk,
                                            .label = Say(keys::kButtonBack),
                                            .fontSize = 56});
    back.m_cancel = true;
    back.m_onClick = bind(&Consent::ClickedMoreInfoFirstWindow);
    ads.m_onChanged = [self](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->personalisedAds = p_on;
        if (Consent* c = self.Get()) c->RefreshAdsCaption();
    };
    analytics.m_onChanged = [](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->analyticsOn = p_on;
    };

    // 4. Analytics-off warning: keeping the choice and changing it weigh the same.
    GameObject& fourth = Window(root, "ConsentWarning", {960, 1100}, keys::kConsentWarningTitle);
    Body(fourth, keys::kConsentWarningBody, 200, {width, 400});
    Button(fourth, {.name = "ConsentUnderstandButton",
                    .anchor = {0.5f, 1},
                    .position = {0, -300},
                    .size = {720, 170},
                    .color = kCalm,
                    .ink = kCalmInk,
                    .label = Say(keys::kConsentWarningUnderstand)})
        .m_onClick = bind(&Consent::ClickIUnderstand);
    Button(fourth, {.name = "ConsentFixButton",
                    .anchor = {0.5f, 1},
                    .position = {0, -110},
                    .size = {720, 170},
                    .label = Say(keys::kConsentWarningFix)})
        .m_onClick = bind(&Consent::FixSettings);

    consent.m_firstWindow = &first.transform().Parent()->gameObject();
    consent.m_secondWindow = &second.transform().Parent()->gameObject();
    consent.m_thirdWindow = &third.transform().Parent()->gameObject();
    consent.m_fourthWindow = &fourth.transform().Parent()->gameObject();
    consent.m_play = &play;
    consent.m_back = &back;
    consent.m_settingsPlay = &settingsPlay;
    consent.m_save = &save;
    consent.m_age = &age;
    consent.m_personalisedAds = &ads;
    consent.m_analytics = &analytics;
    consent.m_adsCaption = &captionLabel;
    return consent;
}

}  // namespace Tarvo
