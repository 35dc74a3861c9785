#include "game/hud/UIPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "game/dog/Player.h"
#include "game/match/GameController.h"
#include "game/presentation/Palette.h"

namespace Tarvo {

Player* UIPlayer::FollowedPlayer() const {
    return _player.Get();
}

void UIPlayer::Awake() {
    _rect = GetComponent<engine::UIRect>();
    for (engine::Transform* t = &transform(); t && !_canvas; t = t->Parent())
        _canvas = t->gameObject().GetComponent<engine::UICanvas>();
    NotificationSystem::Subscribe(this);
    ShowCrown(false);
}

void UIPlayer::HandleEvent(const GameStateUpdateEvent&) {
    Refresh();
}

void UIPlayer::Refresh() {
    if (!_player) LookUp();
    if (!_player) return;
    const Player& dog = *_player;
    if (!dog.GetSkinSetting()) return;
    if (engine::UILabel* name = m_name.Get()) {
        if (name->m_text != dog.Name()) name->m_text = dog.Name();
        const TagColours colours = ColoursFor(dog.GetColor());
        name->m_color = colours.ink;
        if (engine::UIImage* plate = m_plate.Get()) plate->m_color = colours.plate;
        if (engine::UIImage* rim = m_rim.Get()) rim->m_color = colours.rim;
        // A shadow only helps a light name on its dark plate.
        name->m_shadow = colours.plate == kDarkPlate;
        FitToName();
    }
}

UIPlayer::TagColours UIPlayer::ColoursFor(engine::Color p_dog) {
    const engine::Color dog = p_dog.WithAlpha(1);
    const bool dark = Palette::Contrast(dog, kDarkPlate) >= Palette::Contrast(dog, kLightPlate);
    const engine::Color plate = dark ? kDarkPlate : kLightPlate;
    const engine::Color towards = dark ? engine::Color::White() : engine::Color{0, 0, 0, 1};
    // The least step towards white or black that reads: the dog's own hue stays as far as it can.
    engine::Color ink = dog;
    for (int step = 1; step <= 20 && Palette::Contrast(ink, plate) < kInkContrast; ++step) {
        const float t = static_cast<float>(step) / 20.0f;
        ink = {engine::Lerp(dog.r, towards.r, t), engine::Lerp(dog.g, towards.g, t),
               engine::Lerp(dog.b, towards.b, t), 1};
    }
    return {ink, plate, dark ? Palette::kHudRimLight : Palette::kHudRimDark};
}

void UIPlayer::FitToName() {
    engine::UILabel* name = m_name.Get();
    engine::UIRect* rect = _rect.Get();
    if (!name || !rect || m_maxWidth <= 0 || name->m_text == _fitted) return;
    _fitted = name->m_text;
    if (_fontSize <= 0) _fontSize = name->m_fontSize;
    const float room = m_maxWidth - 2 * m_padding;
    float size = _fontSize;
    float width = engine::MeasureText(_fitted, size, 0, engine::FontSet::Default()).width;
    // Widths grow with the size nearly in proportion; a step under the guess covers the rounding.
    if (width > room && width > 0) {
        size *= room / width * 0.98f;
        width = engine::MeasureText(_fitted, size, 0, engine::FontSet::Default()).width;
    }
    name->m_fontSize = size;
    // No face to measure with (width 0): the plate keeps its widest.
    const float plate = width > 0 ? std::min(m_maxWidth, width + 2 * m_padding) : m_maxWidth;
    rect->m_sizeDelta.x = std::max(plate, rect->m_sizeDelta.y * 2.5f);
}

float UIPlayer::Luminance(engine::Color p_color) {
    return Palette::Luminance(p_color);
}

void UIPlayer::LookUp() {
    if (m_index == 0) {
        _player = GameController::UserPlayer();
    } else if (const auto* opponents = GameController::Opponents();
               opponents && m_index > 0 && static_cast<int>(opponents->size()) >= m_index) {
        _player = (*opponents)[static_cast<size_t>(m_index - 1)];
    }
    if (!_player) engine::Destroy(gameObject());
}

void UIPlayer::HandleEvent(const CollectEvent&) {
    // Judged at the find, shown when the dog comes up with it.
    bool first = GameController::IsFirstPlayer(_player.Get());
    Invoke(2.0f, [this, first] { ShowCrown(first); });
}

void UIPlayer::ShowCrown(bool p_show) {
    if (engine::UIImage* crown = m_iconCrown.Get())
        if (crown->gameObject().ActiveSelf() != p_show) crown->gameObject().SetActive(p_show);
}

// The main camera, looked up again only when the one found before stopped being usable: the
// lookup walks the whole scene.
engine::Camera* UIPlayer::MainCamera() {
    engine::Camera* camera = _camera.Get();
    if (!camera || !camera->IsActiveAndEnabled() || !camera->m_targetTexture.empty()) {
        camera = engine::Camera::Main(gameObject().world());
        _camera = camera;
    }
    return camera;
}

void UIPlayer::LateUpdate() {
    if (m_placedByLayout) return;
    engine::Vec2 at;
    if (engine::UIRect* rect = _rect.Get(); rect && Wanted(at)) rect->m_anchoredPosition = at;
}

bool UIPlayer::Wanted(engine::Vec2& p_out) {
    _dogInView = false;
    Player* dog = _player.Get();
    if (!dog) return false;
    const SkinSetting* skin = dog->GetSkinSetting();
    float c = skin ? skin->Scale() : 1.0f;
    // The heading read off the rotation's y component: 0 facing +z, growing as the dog turns away.
    float q = dog->transform().Rotation().y;
    float t = std::clamp(std::fabs(q * 57.29578f) / 90.0f, 0.0f, 1.0f);
    _offset.y = m_height;
    _offset.z = m_maxOffset * c + (m_minOffset * c - m_maxOffset * c) * t;

    engine::UICanvas* canvas = _canvas.Get();
    engine::Camera* camera = MainCamera();
    if (!canvas || !camera) return false;
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (w <= 0 || h <= 0) {  // no screen reported (headless): lay out on the reference screen
        w = static_cast<int>(canvas->m_referenceResolution.x);
        h = static_cast<int>(canvas->m_referenceResolution.y);
    }
    const engine::Vec3 feet = camera->WorldToScreenPoint(dog->transform().Position(), w, h);
    _dogInView = feet.z > 0 && feet.x >= 0 && feet.y >= 0 && feet.x <= static_cast<float>(w) &&
                 feet.y <= static_cast<float>(h);
    engine::Vec3 screen = camera->WorldToScreenPoint(dog->transform().Position() + _offset, w, h);
    if (screen.z <= 0) return false;  // behind the camera the point mirrors onto the screen
    // The camera counts y up from the bottom, the canvas down from the top.
    p_out = engine::ScreenToCanvas(*canvas, {screen.x, static_cast<float>(h) - screen.y}, w, h);
    return true;
}

}  // namespace Tarvo
