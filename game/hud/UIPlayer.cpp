#include "game/hud/UIPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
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
        name->m_color = dog.GetColor().WithAlpha(1);
        const bool darkName = Luminance(name->m_color) < 0.3f;
        if (engine::UIImage* plate = m_plate.Get()) plate->m_color = darkName ? kLightPlate : kDarkPlate;
        if (engine::UIImage* rim = m_rim.Get())
            rim->m_color = darkName ? Palette::kHudRimDark : Palette::kHudRimLight;
        // A shadow only helps a light name on its dark plate.
        name->m_shadow = !darkName;
    }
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
    engine::Vec3 screen = camera->WorldToScreenPoint(dog->transform().Position() + _offset, w, h);
    // The camera counts y up from the bottom, the canvas down from the top.
    p_out = engine::ScreenToCanvas(*canvas, {screen.x, static_cast<float>(h) - screen.y}, w, h);
    return true;
}

}  // namespace Tarvo
