#include "game/dog/DigCue.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "game/dog/PlayerDetector.h"

namespace Tarvo {
namespace {

// A flat arrow lying on the ground, tail at the origin, pointing along +z, one unit long.
std::shared_ptr<engine::Mesh> ArrowMesh() {
    static const std::shared_ptr<engine::Mesh> arrow = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        // Drawn in x-y (+y the point), laid down onto x-z by a turn about x.
        const std::vector<engine::Vec2> outline = {{-0.13f, 0.0f}, {0.13f, 0.0f}, {0.13f, 0.55f},
                                                   {0.34f, 0.55f}, {0.0f, 1.0f},  {-0.34f, 0.55f},
                                                   {-0.13f, 0.55f}};
        engine::MeshBuilder(*mesh).Extrude(engine::Place({0, 0.02f, 0}, {90, 0, 0}), outline, 0.04f,
                                           engine::Color::White());
        return mesh;
    }();
    return arrow;
}

std::shared_ptr<engine::Mesh> SpotMesh() {
    static const std::shared_ptr<engine::Mesh> spot = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        engine::MeshBuilder(*mesh).Torus(engine::Mat4::TRS({}, engine::Quat::Identity(), {1, 0.15f, 1}),
                                         0.55f, 0.08f, engine::Color::White(), 24, 4);
        return mesh;
    }();
    return spot;
}

engine::MeshRenderer& Part(engine::Transform& p_parent, const char* p_name,
                           std::shared_ptr<engine::Mesh> p_mesh, int p_layer) {
    engine::GameObject& go = engine::GameObject::Create(p_name);
    go.transform().SetParent(&p_parent, false);
    go.SetLayer(p_layer);
    auto& r = go.AddComponent<engine::MeshRenderer>(std::move(p_mesh));
    r.m_material.m_unlit = true;
    r.m_material.m_color = DigCue::kColor;
    go.SetActive(false);
    return r;
}

}  // namespace

DigCue& DigCue::Attach(engine::GameObject& p_dog, PlayerDetector& p_detector) {
    engine::GameObject& go = engine::GameObject::Create("dig_cue");
    go.transform().SetParent(&p_dog.transform(), false);
    go.transform().SetLocalPosition({0, 0.05f, 0});
    go.SetLayer(p_dog.Layer());
    auto& cue = go.AddComponent<DigCue>();
    cue.m_detector = &p_detector;
    return cue;
}

void DigCue::Awake() {
    _arrow = &Part(transform(), "dig_cue_arrow", ArrowMesh(), gameObject().Layer());
    _spot = &Part(transform(), "dig_cue_spot", SpotMesh(), gameObject().Layer());
}

bool DigCue::Shown() const {
    const engine::MeshRenderer* arrow = _arrow.Get();
    return arrow && arrow->gameObject().ActiveSelf();
}

engine::Vec3 DigCue::ArrowDirection() const {
    const engine::MeshRenderer* arrow = _arrow.Get();
    if (!arrow) return {};
    engine::Vec3 f = arrow->transform().Rotation() * engine::Vec3::Forward();
    return engine::Vec3{f.x, 0, f.z}.Normalized();
}

void DigCue::LateUpdate() {
    const PlayerDetector* detector = m_detector.Get();
    engine::MeshRenderer* arrow = _arrow.Get();
    engine::MeshRenderer* spot = _spot.Get();
    if (!arrow || !spot) return;
    engine::Vec3 from = transform().Position();
    engine::Vec3 to = detector ? detector->AwayPos() - from : engine::Vec3{};
    to.y = 0;
    // Digging, or a spot right under the dog's middle, gives nothing to point at.
    const bool show = detector && detector->FacingAway() && !(detector->Dig() > 0) && to.Magnitude() > 0.05f;
    if (arrow->gameObject().ActiveSelf() != show) arrow->gameObject().SetActive(show);
    if (spot->gameObject().ActiveSelf() != show) spot->gameObject().SetActive(show);
    if (!show) {
        _phase = 0;
        return;
    }
    _phase += engine::Time::DeltaTime() / kPeriod;
    _phase -= std::floor(_phase);
    const float wave = 0.5f - 0.5f * std::cos(_phase * 6.2831853f);  // 0..1..0 over a period
    const engine::Vec3 dir = to.Normalized();
    // Laid beyond the spot and pointing back at it, so the mound over the spot never hides it and it
    // never seems to point past it; it nudges in towards the ring.
    const float yaw = 90.0f - std::atan2(-dir.z, -dir.x) * 57.29578f;
    arrow->transform().SetRotation(engine::Quat::Yaw(yaw));
    arrow->transform().SetPosition(from + to + dir * (kArrowDistance + 1.0f - kNudge * wave));
    arrow->m_material.m_color = kColor.WithAlpha(0.75f + 0.25f * wave);
    spot->transform().SetPosition({from.x + to.x, from.y, from.z + to.z});
    const float grow = 0.85f + 0.3f * wave;
    spot->transform().SetLocalScale({grow, 1, grow});
    spot->m_material.m_color = kColor.WithAlpha(0.9f - 0.4f * wave);
}

}  // namespace Tarvo
