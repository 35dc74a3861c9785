#include "game/menus/SettingsScreen.h"

#include <functional>
#include <string>
#include <vector>

#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/localisation/Localize.h"
#include "game/menus/MenuUi.h"
#include "game/menus/SlideSwitch.h"
#include "game/presentation/Mute.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#ifndef SNOUT_VERSION
#define SNOUT_VERSION "0.0.0"
#endif

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using namespace MenuUi;

// Keeps a switch on the state of the setting it shows: the setting is the truth (it reads the
// profile on its first frame), the switch only its picture.
class SwitchFollow final : public engine::Component {
public:
    engine::Ref<SlideSwitch> m_switch;
    std::function<bool()> m_isOn;

protected:
    void Update() override {
        if (SlideSwitch* s = m_switch.Get(); s && m_isOn && s->IsOn() != m_isOn()) s->Set(m_isOn());
    }
};

bool IsOn(const Mute& p_switch) {
    return !p_switch.Muted();
}
bool IsOn(const MotionSwitch&) {
    return Game::User().m_reducedMotion;
}

// An on/off switch, the privacy windows' one, with the state's word beside its knob; a tap flips
// the setting.
template <class Switch>
Switch& SwitchRow(GameObject& p_parent, const char* p_name, const char* p_key, void (Switch::*p_flip)()) {
    GameObject& row = NamedRow(p_parent, p_key);
    SlideSwitch& slide = BuildSlideSwitch(row, p_name, Localized(keys::kSettingsOff));
    GameObject& go = slide.gameObject();
    auto& s = go.AddComponent<Switch>();
    s.m_label = go.transform().FindDeep("Label")->gameObject().GetComponent<engine::UILabel>();
    s.m_on = {Palette::kSwitchOn, Localized(keys::kSettingsOn)};
    s.m_off = {Palette::kSwitchOff, Localized(keys::kSettingsOff)};
    s.m_watchClicks = false;
    engine::Ref<Switch> self = &s;
    slide.m_onChanged = [self, p_flip](bool) {
        if (Switch* target = self.Get()) (target->*p_flip)();
    };
    auto& follow = go.AddComponent<SwitchFollow>();
    follow.m_switch = &slide;
    follow.m_isOn = [self] {
        const Switch* target = self.Get();
        return target && IsOn(*target);
    };
    return s;
}

// The sound switches, top to bottom, then reduced motion.
struct MuteRow {
    const char* name;
    const char* key;
    MuteType type;
};
constexpr MuteRow kMuteRows[] = {{"Switch_Music", keys::kSettingsMusic, MuteType::Music},
                                 {"Switch_SFX", keys::kSettingsSound, MuteType::SFX},
                                 {"Switch_Vibration", keys::kSettingsVibration, MuteType::Vibration}};

void SwitchRows(GameObject& p_rows) {
    for (const MuteRow& r : kMuteRows)
        SwitchRow<Mute>(p_rows, r.name, r.key, &Mute::SwitchMute).m_type = r.type;
    SwitchRow<MotionSwitch>(p_rows, "Switch_Motion", keys::kSettingsReducedMotion, &MotionSwitch::Switch);
}

std::string CurrentLanguageName() {
    return LanguageManager::GetStringForKey(
        keys::LanguageNameKey(OfferedPosition(LanguageManager::CurrentLanguage())));
}

// The current language on a button that opens the list of them.
void LanguageRow(GameObject& p_rows, engine::Ref<SettingsScreen> p_screen) {
    GameObject& row = NamedRow(p_rows, keys::kSettingsLanguage);
    engine::UIButton& button = Button(row, {.name = "LanguageButton",
                                            .size = {380, 120},
                                            .color = kCalm,
                                            .ink = kCalmInk,
                                            .label = CurrentLanguageName(),
                                            .fontSize = 52});
    button.m_onClick = [p_screen] {
        if (SettingsScreen* s = p_screen.Get()) s->ShowLanguages(true);
    };
}

void PrivacyButton(GameObject& p_rows) {
    // The consent windows listen for this; the settings stay open under them.
    engine::UIButton& privacy = Button(p_rows, {.name = "DataPrivacyButton",
                                                .size = {760, 140},
                                                .color = kCalm,
                                                .ink = kCalmInk,
                                                .labelKey = keys::kSettingsPrivacy,
                                                .fontSize = 56,
                                                .icon = "shield"});
    privacy.m_onClick = [] { NotificationSystem::Publish(DataPrivacyEvent{}); };
}

void VersionLine(GameObject& p_rows) {
    UILayout& version = Box(p_rows, "Version");
    KeyText(version.gameObject(), keys::kSettingsVersion, 40, kPanelInk, TextAlign::Center, SNOUT_VERSION);
}

// The bottom button of the rows and of the language list: the same look.
engine::UIButton& BottomButton(GameObject& p_parent, const char* p_name, const char* p_label,
                               const char* p_icon) {
    return Button(p_parent,
                  {.name = p_name, .size = {480, 160}, .labelKey = p_label, .fontSize = 68, .icon = p_icon});
}

// A little air before a screen's last button.
void Gap(GameObject& p_parent) {
    Box(p_parent, "Gap", {kFit, 20});
}

GameObject& BuildRows(GameObject& p_body, engine::Ref<SettingsScreen> p_screen) {
    GameObject& rows = Stack(p_body, "Rows", LayoutFlow::Column, 20, {kFill, kFit}).gameObject();
    SwitchRows(rows);
    LanguageRow(rows, p_screen);
    PrivacyButton(rows);
    Gap(rows);
    VersionLine(rows);
    Gap(rows);
    engine::UIButton& close = BottomButton(rows, "SettingsClose", keys::kButtonClose, "check");
    close.m_defaultFocus = true;
    close.m_cancel = true;
    close.m_onClick = [p_screen] {
        if (SettingsScreen* s = p_screen.Get()) s->Close();
    };
    return rows;
}

// Two columns of languages, each pair a row of equal halves; a choice changes every open screen's
// words and goes back to the rows.
void LanguageChoices(GameObject& p_list, engine::Ref<SettingsScreen> p_screen) {
    GameObject* pair = nullptr;
    for (int i = 0; i < keys::kLanguageNameCount; ++i) {
        if (i % 2 == 0) pair = &Stack(p_list, "LanguageRow", LayoutFlow::Row, 30).gameObject();
        engine::UIButton& choice =
            Button(*pair, {.name = "Language" + std::to_string(i),
                           .size = {400, 130},
                           .color = kPanelSoft,
                           .ink = kPanelInk,
                           .label = LanguageManager::GetStringForKey(keys::LanguageNameKey(i)),
                           .fontSize = 54});
        // No reload: the player stays on the settings, and the scene start's offers (a present,
        // the rating prompt) are not run again.
        choice.m_onClick = [i, p_screen] {
            Localize::ChangeLanguage(kOfferedLanguages[static_cast<size_t>(i)]);
            if (SettingsScreen* s = p_screen.Get()) s->ShowLanguages(false);
        };
    }
}

// The language list replaces the rows while it shows, so no switch lies under a language.
GameObject& BuildLanguageList(GameObject& p_body, engine::Ref<SettingsScreen> p_screen) {
    GameObject& list = Stack(p_body, "LanguagePanel", LayoutFlow::Column, 40, {kFill, kFit}).gameObject();
    BoxText(list, "Title", keys::kSettingsLanguage, 64, kPanelInk);
    LanguageChoices(list, p_screen);
    Gap(list);
    BottomButton(list, "LanguageBack", keys::kButtonBack, "").m_onClick = [p_screen] {
        if (SettingsScreen* s = p_screen.Get()) s->ShowLanguages(false);
    };
    list.SetActive(false);
    return list;
}

GameObject& BuildSettings() {
    GameObject& root = GameObject::Create(kSettingsScreen);
    GameObject* panel = nullptr;
    GameObject& body = LaidPopup(root, 960, &panel);
    auto& screen = root.AddComponent<SettingsScreen>();
    Localize::Attach(Ribbon(*panel, {.titleName = "Header"}), keys::kSettingsTitle);
    screen.m_rows = &BuildRows(body, &screen);
    screen.m_languagePanel = &BuildLanguageList(body, &screen);
    return root;
}

}  // namespace

void SettingsScreen::Awake() {
    NotificationSystem::Subscribe(this);
}

// The switches and the language button write their own words: give them the new ones.
void SettingsScreen::HandleEvent(const LanguageChangedEvent&) {
    const std::string on = Localized(keys::kSettingsOn), off = Localized(keys::kSettingsOff);
    std::vector<Mute*> mutes;
    gameObject().GetComponentsInChildren(mutes);
    for (Mute* m : mutes) {
        m->m_on.text = on;
        m->m_off.text = off;
        if (engine::UILabel* label = m->m_label.Get()) label->m_text = IsOn(*m) ? on : off;
    }
    std::vector<MotionSwitch*> motions;
    gameObject().GetComponentsInChildren(motions);
    for (MotionSwitch* m : motions) {
        m->m_on.text = on;
        m->m_off.text = off;
        if (engine::UILabel* label = m->m_label.Get()) label->m_text = IsOn(*m) ? on : off;
    }
    if (engine::Transform* t = transform().FindDeep("LanguageButton"))
        if (auto* button = t->gameObject().GetComponent<engine::UIButton>())
            if (engine::UILabel* label = ButtonLabel(*button))
                label->m_text = LanguageManager::GetStringForKey(
                    keys::LanguageNameKey(OfferedPosition(LanguageManager::CurrentLanguage())));
}

void SettingsScreen::ShowLanguages(bool p_show) {
    if (GameObject* rows = m_rows.Get()) rows->SetActive(!p_show);
    if (GameObject* list = m_languagePanel.Get()) list->SetActive(p_show);
}

void SettingsScreen::Close() {
    if (_closed) return;
    _closed = true;
    Game::SaveUser();
    Popup::ClosePopup(&gameObject(), true);
}

void RegisterSettingsTemplate(engine::World& p_world) {
    p_world.RegisterTemplate({kSettingsScreen, []() -> GameObject& { return BuildSettings(); }});
}

}  // namespace Tarvo
