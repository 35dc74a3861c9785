/*
 * Builds the sound-and-touch popup entirely in code and closes it again. Open creates the object
 * tree between the world's BeginConstruction and EndConstruction: Row lays out a title and a
 * button, and Wire puts the switch component on that button. The switches then run by themselves,
 * and the popup only watches for its own close button or Esc. Close saves the profile before it
 * asks for the object's destruction.
 */
#include "game/presentation/MutePopup.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/presentation/AudioClick.h"
#include "game/presentation/Mute.h"
#include "game/presentation/UIPointer.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UIRect;

GameObject& Child(GameObject& p_parent, const char* p_name) {
    GameObject& go = GameObject::Create(p_name);
    go.transform().SetParent(&p_parent.transform(), false);
    return go;
}

UIRect& Rect(GameObject& p_go, engine::Vec2 p_anchor, engine::Vec2 p_position, engine::Vec2 p_size) {
    auto& r = p_go.AddComponent<UIRect>();
    // Equal minimum and maximum anchors pin the rect to one point of its parent, so p_size is its
    // actual size rather than a difference from the parent's.
    r.m_anchorMin = r.m_anchorMax = p_anchor;
    r.m_anchoredPosition = p_position;
    r.m_sizeDelta = p_size;
    return r;
}

engine::UILabel& Text(GameObject& p_go, const std::string& p_text, float p_size, engine::TextAlign p_align) {
    auto& label = p_go.AddComponent<engine::UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
    label.m_align = p_align;
    return label;
}

// A row: the setting's name on the left, its switch (a coloured button with its state in words) on
// the right.
GameObject& Row(GameObject& p_panel, const char* p_name, const char* p_title, float p_y) {
    GameObject& row = Child(p_panel, "Row");
    Rect(row, {0.5f, 0}, {0, p_y}, {760, 150});
    GameObject& title = Child(row, "Title");
    title.AddComponent<UIRect>().Stretch();
    Text(title, p_title, 60, engine::TextAlign::Left);
    GameObject& button = Child(row, p_name);
    // Anchored to the middle of the row's right edge; 130 is half the width of 260, so with a
    // centred pivot the button ends flush with the row.
    Rect(button, {1, 0.5f}, {-130, 0}, {260, 120});
    button.AddComponent<engine::UIImage>();
    GameObject& state = Child(button, "State");
    state.AddComponent<UIRect>().Stretch();
    // Left empty because the switch's Start writes the words for the current state.
    Text(state, "", 54, engine::TextAlign::Center);
    button.AddComponent<AudioClick>();
    return button;
}

// Serves Mute and MotionSwitch alike, as both have m_image and m_label. The button must come from
// Row: the child is looked up by the name "State" and the result is used without a test, so the
// two names have to change together.
template <class Switch>
Switch& Wire(GameObject& p_button) {
    auto& s = p_button.AddComponent<Switch>();
    s.m_image = p_button.GetComponent<engine::UIImage>();
    s.m_label = p_button.transform().FindDeep("State")->gameObject().template GetComponent<engine::UILabel>();
    return s;
}

}  // namespace

MutePopup& MutePopup::Open() {
    if (MutePopup* open = Current()) return *open;
    engine::World& world = engine::World::Current();
    world.BeginConstruction();
    GameObject& root = GameObject::Create("MutePopup");
    auto& canvas = root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 100;
    root.AddComponent<UIRect>().Stretch();
    root.AddComponent<engine::UIImage>().m_color = Color{0, 0, 0, 0.6f};

    GameObject& panel = Child(root, "Panel");
    Rect(panel, {0.5f, 0.5f}, {0, 0}, {900, 1020});
    panel.AddComponent<engine::UIImage>().m_color = Color::FromHex(0x2E3A59);
    GameObject& heading = Child(panel, "Heading");
    Rect(heading, {0.5f, 0}, {0, 100}, {800, 120});
    Text(heading, "Sound and touch", 76, engine::TextAlign::Center);

    // Start picks the profile field by m_type, so the type must be set before Start runs. Rows are
    // 150 high and 160 apart, which leaves a gap of 10.
    Wire<Mute>(Row(panel, "Switch_Music", "Music", 260)).m_type = MuteType::Music;
    Wire<Mute>(Row(panel, "Switch_SFX", "Sound effects", 420)).m_type = MuteType::SFX;
    Wire<Mute>(Row(panel, "Switch_Vibration", "Vibration", 580)).m_type = MuteType::Vibration;
    Wire<MotionSwitch>(Row(panel, "Switch_Motion", "Motion", 740));

    GameObject& close = Child(panel, "MutePopup_Close");
    Rect(close, {0.5f, 1}, {0, -110}, {420, 130});
    close.AddComponent<engine::UIImage>().m_color = Color::FromHex(0xF2A93B);
    GameObject& closeText = Child(close, "Text");
    closeText.AddComponent<UIRect>().Stretch();
    Text(closeText, "Close", 64, engine::TextAlign::Center);
    close.AddComponent<AudioClick>().m_negative = true;

    auto& popup = root.AddComponent<MutePopup>();
    popup._close = &close;
    s_current = &popup;
    world.EndConstruction();
    return popup;
}

void MutePopup::Update() {
    GameObject* close = _close.Get();
    if (engine::Input::KeyPressedThisFrame(engine::Key::Escape) || (close && ClickedOn(*close))) Close();
}

void MutePopup::Close() {
    // Esc and a direct call can both ask for a close; the flag lets only the first one save and
    // destroy.
    if (_closing) return;
    _closing = true;
    // The switches change the profile in memory; closing the settings keeps them.
    Game::SaveUser();
    engine::Destroy(gameObject());
}

}  // namespace Tarvo
