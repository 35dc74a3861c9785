#include "game/menus/Consent.h"

#include <algorithm>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    if (SlideSwitch* age = m_age.Get()) {
        if (data) data->consentOn = age->IsOn();
        if (engine::UIButton* play = m_play.Get()) play->m_interactable = age->IsOn();
    }
    if (data) {
        if (SlideSwitch* ads = m_personalisedAds.Get()) ads->Set(data->personalisedAds);
        if (SlideSwitch* analytics = m_analytics.Get()) analytics->Set(data->analyticsOn);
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
    SlideSwitch* ads = m_personalisedAds.Get();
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
        if (SlideSwitch* ads = m_personalisedAds.Get()) ads->Set(data->personalisedAds);
        if (SlideSwitch* analytics = m_analytics.Get()) analytics->Set(data->analyticsOn);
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

using engine::UILayout;

const Color kHintInk = Color::FromHex(0xA1261D);  // a dark red that reads on the panel

// What a window is made of, top to bottom.
enum class Part {
    Title,
    Body,
    Switch,   // a label on the left, the switch on the right: "<name>Row", "<name>Switch"
    Caption,  // a line whose text the flow writes
    Note,     // a fixed line under a switch, aligned as the captions are
    Hint,     // a red line that shows only when the flow says why play waits; its room is kept
    Main,     // the main action: warm and wide
    Calm,     // a way on that weighs as much as the main action
    Quiet,    // a small link-like button
    Back,     // the quieter way back, the window's cancel
};
struct Row {
    Part part;
    const char* name;
    const char* key = nullptr;
    void (Consent::*click)() = nullptr;
};

// 1. Introduction. Play and the way to the choices are the same size, side by side in weight.
constexpr Row kIntro[] = {
    {Part::Title, "Title", keys::kConsentIntroTitle},
    {Part::Body, "Body", keys::kConsentIntroBody},
    {Part::Switch, "ConsentAge", keys::kConsentAge},
    {Part::Hint, "ConsentAgeHint"},
    {Part::Main, "ConsentPlayButton", keys::kConsentPlay, &Consent::ClickedPlayFirstWindow},
    {Part::Calm, "ConsentMoreInfoButton", keys::kConsentMoreInfo, &Consent::ClickedMoreInfoFirstWindow},
    {Part::Quiet, "ConsentPolicyButton", keys::kConsentPolicy, &Consent::ClickedPrivacyPolicy},
};
// 2. More information.
constexpr Row kInfo[] = {
    {Part::Title, "Title", keys::kConsentInfoTitle},
    {Part::Body, "Body", keys::kConsentInfoBody},
    {Part::Calm, "ConsentInfoNextButton", keys::kButtonNext, &Consent::ClickedMoreInfoSecondWindow},
    {Part::Back, "ConsentInfoBackButton", keys::kButtonBack, &Consent::ClickedBackSecondWindow},
};
// 3. Settings. Opened from the game's settings, save stands where play is and back is hidden.
constexpr Row kSettings[] = {
    {Part::Title, "Title", keys::kConsentSettingsTitle},
    {Part::Switch, "ConsentAds", keys::kConsentAdsLabel},
    {Part::Caption, "ConsentAdsCaption"},
    {Part::Switch, "ConsentAnalytics", keys::kConsentAnalyticsLabel},
    {Part::Note, "Body", keys::kConsentAnalyticsBody},
    {Part::Hint, "ConsentSettingsAgeHint"},
    {Part::Main, "ConsentSettingsPlayButton", keys::kConsentPlay, &Consent::ClickedPlayThirdWindow},
    {Part::Main, "ConsentSaveButton", keys::kButtonSave, &Consent::ClickOnSave},
    {Part::Back, "ConsentSettingsBackButton", keys::kButtonBack, &Consent::ClickedMoreInfoFirstWindow},
};
// 4. Analytics-off warning: keeping the choice and changing it weigh the same.
constexpr Row kWarning[] = {
    {Part::Title, "Title", keys::kConsentWarningTitle},
    {Part::Body, "Body", keys::kConsentWarningBody},
    {Part::Calm, "ConsentUnderstandButton", keys::kConsentWarningUnderstand, &Consent::ClickIUnderstand},
    {Part::Main, "ConsentFixButton", keys::kConsentWarningFix, &Consent::FixSettings},
};

// The pieces a window's wiring needs, found by name.
class Built {
public:
    void Add(const std::string& p_name, GameObject& p_go) { _parts.emplace_back(p_name, &p_go); }
    [[nodiscard]] GameObject& operator[](const std::string& p_name) const {
        for (const auto& [name, go] : _parts)
            if (name == p_name) return *go;
        throw std::invalid_argument("no part named " + p_name);
    }
    template <class T>
    [[nodiscard]] T& Get(const std::string& p_name) const {
        return *(*this)[p_name].GetComponent<T>();
    }

private:
    std::vector<std::pair<std::string, GameObject*>> _parts;
};

// A press that reaches the flow while it lives.
std::function<void()> Bind(engine::Ref<Consent> p_consent, void (Consent::*p_click)()) {
    return [p_consent, p_click] {
        if (Consent* c = p_consent.Get()) (c->*p_click)();
    };
}

SlideSwitch& SwitchRow(GameObject& p_panel, const std::string& p_name, const char* p_label) {
    GameObject& row = Node(p_name + "Row", p_panel);
    Lay(row, {.size = {kFill, kFit}, .flow = LayoutFlow::Row, .spacing = 40});
    KeyLine(row, "Label", p_label, 48, engine::TextAlign::Left)
        .gameObject()
        .GetComponent<UILayout>()
        ->m_minFontSize = 44;  // then two lines, no smaller than the body
    return BuildSlideSwitch(row, p_name + "Switch");
}

// A line that is empty until the flow writes it; a hint keeps its room so nothing jumps.
GameObject& FlowLine(GameObject& p_panel, const Row& p_row) {
    if (p_row.part == Part::Caption)
        return Line(p_panel, p_row.name, 40, kPanelInk, engine::TextAlign::Left, true).gameObject();
    GameObject& slot = Node(std::string(p_row.name) + "Slot", p_panel);
    Lay(slot, {.size = {kFill, kFit}}).m_minSize = {0, 60};
    GameObject& hint = Line(slot, p_row.name, 40, kHintInk).gameObject();
    hint.SetActive(false);
    return hint;
}

engine::UIButton& RowButton(GameObject& p_panel, const Row& p_row, engine::Ref<Consent> p_consent) {
    ButtonDesc desc{.name = p_row.name, .size = {720, 170}, .labelKey = p_row.key};
    if (p_row.part == Part::Calm) desc.color = kCalm, desc.ink = kCalmInk;
    if (p_row.part == Part::Quiet)
        desc.size = {520, 120}, desc.color = kPanelSoft, desc.ink = kPanelInk, desc.fontSize = 40;
    if (p_row.part == Part::Back)
        desc.size = {720, 150}, desc.color = kPanelSoft, desc.ink = kPanelInk, desc.fontSize = 56;
    engine::UIButton& button = Button(p_panel, desc);
    button.m_cancel = p_row.part == Part::Back;
    button.m_onClick = Bind(p_consent, p_row.click);
    return button;
}

// One window over the menus, hidden, its rows built in order.
Built BuildWindow(GameObject& p_parent, const char* p_name, std::span<const Row> p_rows, Consent& p_consent) {
    GameObject& root = Node(p_name, p_parent);
    GameObject& panel = Window(root, {.sortOrder = 40});
    root.SetActive(false);
    Built built;
    built.Add(p_name, root);
    for (const Row& row : p_rows) {
        switch (row.part) {
            case Part::Title:
                KeyLine(panel, row.name, row.key, 80);
                break;
            case Part::Body:
                KeyLine(panel, row.name, row.key, 44, engine::TextAlign::Center, true);
                break;
            case Part::Note:
                KeyLine(panel, row.name, row.key, 40, engine::TextAlign::Left, true);
                break;
            case Part::Switch:
                built.Add(row.name, SwitchRow(panel, row.name, row.key).gameObject());
                break;
            case Part::Caption:
            case Part::Hint:
                built.Add(row.name, FlowLine(panel, row));
                break;
            default:
                built.Add(row.name, RowButton(panel, row, &p_consent).gameObject());
                break;
        }
    }
    return built;
}

void WireIntro(const Built& p_intro, Consent& p_consent) {
    auto& play = p_intro.Get<engine::UIButton>("ConsentPlayButton");
    play.m_defaultFocus = true;
    play.m_onRefusedClick = Bind(&p_consent, &Consent::ClickedGreyedPlay);
    auto& age = p_intro.Get<SlideSwitch>("ConsentAge");
    engine::Ref<engine::UIButton> playRef = &play;
    engine::Ref<GameObject> hintRef = &p_intro["ConsentAgeHint"];
    age.m_onChanged = [playRef, hintRef](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->consentOn = p_on;
        if (engine::UIButton* p = playRef.Get()) p->m_interactable = p_on;
        if (GameObject* h = hintRef.Get(); h && p_on) h->SetActive(false);
    };
    p_consent.m_ageHint = &p_intro.Get<engine::UILabel>("ConsentAgeHint");
    p_consent.m_play = &play;
    p_consent.m_age = &age;
    p_consent.m_firstWindow = &p_intro["ConsentIntro"];
}

// The two switches hold the store's choices (on by default, as the store starts).
void WireSettings(const Built& p_settings, Consent& p_consent) {
    engine::Ref<Consent> self = &p_consent;
    auto& ads = p_settings.Get<SlideSwitch>("ConsentAds");
    auto& analytics = p_settings.Get<SlideSwitch>("ConsentAnalytics");
    ads.m_onChanged = [self](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->personalisedAds = p_on;
        if (Consent* c = self.Get()) c->RefreshAdsCaption();
    };
    analytics.m_onChanged = [](bool p_on) {
        if (PersistentData* data = PersistentData::Instance()) data->analyticsOn = p_on;
    };
    p_settings["ConsentSaveButton"].SetActive(false);
    p_consent.m_settingsAgeHint = &p_settings.Get<engine::UILabel>("ConsentSettingsAgeHint");
    p_consent.m_back = &p_settings.Get<engine::UIButton>("ConsentSettingsBackButton");
    p_consent.m_settingsPlay = &p_settings.Get<engine::UIButton>("ConsentSettingsPlayButton");
    p_consent.m_save = &p_settings.Get<engine::UIButton>("ConsentSaveButton");
    p_consent.m_personalisedAds = &ads;
    p_consent.m_analytics = &analytics;
    p_consent.m_adsCaption = &p_settings.Get<engine::UILabel>("ConsentAdsCaption");
    p_consent.m_thirdWindow = &p_settings["ConsentSettings"];
}

}  // namespace

Consent& BuildConsentFlow() {
    GameObject& root = GameObject::Create("ConsentFlow");
    Consent& consent = root.AddComponent<Consent>();
    WireIntro(BuildWindow(root, "ConsentIntro", kIntro, consent), consent);
    consent.m_secondWindow = &BuildWindow(root, "ConsentInfo", kInfo, consent)["ConsentInfo"];
    WireSettings(BuildWindow(root, "ConsentSettings", kSettings, consent), consent);
    consent.m_fourthWindow = &BuildWindow(root, "ConsentWarning", kWarning, consent)["ConsentWarning"];
    return consent;
}

}  // namespace Tarvo
