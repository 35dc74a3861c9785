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

const Color kOn = Palette::kSwitchOn;
const Color kOff = Palette::kSwitchOff;

// A row: the setting's name on the left, its control on the right.
GameObject& Row(GameObject& p_parent, const char* p_key, float p_y, float p_controlWidth) {
    GameObject& row = Node("Row", p_parent);
    Place(row, {0.5f, 0}, {0.5f, 0}, {0, p_y}, {860, 130});
    GameObject& title = Node("Title", row);
    Place(title, {0, 0.5f}, {0, 0.5f}, {0, 0}, {860 - p_controlWidth - 30, 130});
    KeyText(title, p_key, 54, kPanelInk, TextAlign::Left);
    return row;
}

// Keeps a switch button's resting colour on its state (the button paints its own face).
class SwitchFace final : public engine::Component {
public:
    engine::Ref<engine::UIButton> m_button;
    std::function<bool()> m_isOn;

protected:
    void Update() override {
        if (engine::UIButton* b = m_button.Get(); b && m_isOn) b->m_color = m_isOn() ? kOn : kOff;
    }
};

bool IsOn(const Mute& p_switch) {
    return !p_switch.Muted();
}
bool IsOn(const MotionSwitch&) {
    return Game::User().m_reducedMotion;
}

// An on/off switch: a button whose face and words show the state; a press flips it.
template <class Switch>
Switch& SwitchRow(GameObject& p_parent, const char* p_name, const char* p_key, float p_y,
                  void (Switch::*p_flip)()) {
    GameObject& row = Row(p_parent, p_key, p_y, 280);
    engine::UIButton& button = Button(row, {.name = p_name,
                                            .anchor = {1, 0.5f},
                                            .position = {-140, 0},
                                            .size = {280, 120},
                                            .color = kOff,
                                            .ink = Palette::kSwitchInk,
                                            .label = Localized(keys::kSettingsOff),
                                            .fontSize = 52});
    GameObject& go = button.gameObject();
    auto& s = go.AddComponent<Switch>();
    s.m_label = go.transform().FindDeep("Label")->gameObject().GetComponent<engine::UILabel>();
    s.m_on = {kOn, Localized(keys::kSettingsOn)};
    s.m_off = {kOff, Localized(keys::kSettingsOff)};
    s.m_watchClicks = false;
    engine::Ref<Switch> self = &s;
    button.m_onClick = [self, p_flip] {
        if (Switch* target = self.Get()) (target->*p_flip)();
    };
    auto& face = go.AddComponent<SwitchFace>();
    face.m_button = &button;
    face.m_isOn = [self] {
        const Switch* target = self.Get();
        return target && IsOn(*target);
    };
    return s;
}

// The four switches, one under another.
void SwitchRows(GameObject& p_rows) {
    SwitchRow<Mute>(p_rows, "Switch_Music", keys::kSettingsMusic, 130, &Mute::SwitchMute).m_type =
        MuteType::Music;
    SwitchRow<Mute>(p_rows, "Switch_SFX", keys::kSettingsSound, 280, &Mute::SwitchMute).m_type =
        MuteType::SFX;
    SwitchRow<Mute>(p_rows, "Switch_Vibration", keys::kSettingsVibration, 430, &Mute::SwitchMute).m_type =
        MuteType::Vibration;
    SwitchRow<MotionSwitch>(p_rows, "Switch_Motion", keys::kSettingsReducedMotion, 580,
                            &MotionSwitch::Switch);
}

// The current language on a button that opens the list of them.
void LanguageRow(GameObject& p_rows, engine::Ref<SettingsScreen> p_screen) {
    GameObject& row = Row(p_rows, keys::kSettingsLanguage, 730, 380);
    engine::UIButton& button = Button(row, {.name = "LanguageButton",
                                            .anchor = {1, 0.5f},
                                            .position = {-190, 0},
                                            .size = {380, 120},
                                            .color = kCalm,
                                            .ink = kCalmInk,
                                            .label = LanguageManager::GetStringForKey(keys::LanguageNameKey(
                                                OfferedPosition(LanguageManager::CurrentLanguage()))),
                                            .fontSize = 52});
    button.m_onClick = [p_screen] {
        if (SettingsScreen* s = p_screen.Get()) s->ShowLanguages(true);
    };
}

void PrivacyButton(GameObject& p_rows) {
    // The consent windows listen for this; the settings stay open under them.
    engine::UIButton& privacy = Button(p_rows, {.name = "DataPrivacyButton",
                                                .anchor = {0.5f, 0},
                                                .position = {0, 960},
                                                .size = {760, 140},
                                                .color = kCalm,
                                                .ink = kCalmInk,
                                                .labelKey = keys::kSettingsPrivacy,
                                                .fontSize = 56,
                                                .icon = "shield"});
    privacy.m_onClick = [] { NotificationSystem::Publish(DataPrivacyEvent{}); };
}

void VersionLine(GameObject& p_rows) {
    GameObject& version = Node("Version", p_rows);
    Place(version, {0.5f, 0}, {0.5f, 0}, {0, 1080}, {800, 80});
    KeyText(version, keys::kSettingsVersion, 40, kPanelInk, TextAlign::Center, SNOUT_VERSION).m_wrap = false;
}

// The bottom button of the rows and of the language list: the same place and size.
engine::UIButton& BottomButton(GameObject& p_parent, const char* p_name, const char* p_label,
                               const char* p_icon) {
    return Button(p_parent, {.name = p_name,
                             .anchor = {0.5f, 1},
                             .position = {0, -130},
                             .size = {480, 160},
                             .labelKey = p_label,
                             .fontSize = 68,
                             .icon = p_icon});
}

GameObject& BuildRows(GameObject& p_panel, engine::Ref<SettingsScreen> p_screen) {
    GameObject& rows = Node("Rows", p_panel);
    Fill(rows);
    SwitchRows(rows);
    LanguageRow(rows, p_screen);
    PrivacyButton(rows);
    VersionLine(rows);
    engine::UIButton& close = BottomButton(rows, "SettingsClose", keys::kButtonClose, "check");
    close.m_defaultFocus = true;
    close.m_cancel = true;
    close.m_onClick = [p_screen] {
        if (SettingsScreen* s = p_screen.Get()) s->Close();
    };
    return rows;
}

// Two columns of languages; a choice changes every open screen's words and goes back to the rows.
void LanguageChoices(GameObject& p_list, engine::Ref<SettingsScreen> p_screen) {
    for (int i = 0; i < keys::kLanguageNameCount; ++i) {
        const float x = i % 2 == 0 ? -215.0f : 215.0f;
        const float y = 260.0f + 170.0f * static_cast<float>(i / 2);
        engine::UIButton& choice =
            Button(p_list, {.name = "Language" + std::to_string(i),
                            .anchor = {0.5f, 0},
                            .position = {x, y + 65},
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
GameObject& BuildLanguageList(GameObject& p_panel, engine::Ref<SettingsScreen> p_screen) {
    GameObject& list = Node("LanguagePanel", p_panel);
    Fill(list);
    GameObject& title = Node("Title", list);
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, 120}, {860, 100});
    KeyText(title, keys::kSettingsLanguage, 64, kPanelInk).m_wrap = false;
    LanguageChoices(list, p_screen);
    BottomButton(list, "LanguageBack", keys::kButtonBack, "").m_onClick = [p_screen] {
        if (SettingsScreen* s = p_screen.Get()) s->ShowLanguages(false);
    };
    list.SetActive(false);
    return list;
}

GameObject& BuildSettings() {
    GameObject& root = GameObject::Create(kSettingsScreen);
    GameObject& panel = PopupRoot(root, {960, 1560});
    auto& screen = root.AddComponent<SettingsScreen>();
    Localize::Attach(Ribbon(panel, {.titleName = "Header"}), keys::kSettingsTitle);
    screen.m_rows = &BuildRows(panel, &screen);
    screen.m_languagePanel = &BuildLanguageList(panel, &screen);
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
