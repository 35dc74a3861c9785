// Art props: the prop meshes (FenceMesh .. FlagMesh), their table (kProps), AttachPropArt, PropNames.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/presentation/Art.h"
#include "game/presentation/ArtInternal.h"
#include "game/presentation/SightFade.h"

namespace Tarvo {
namespace ArtInternal {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Place;
using engine::Vec3;

void Bone(MeshBuilder& b, const Mat4& t, Color c) {
    b.Cylinder(t * Place({-0.35f, 0, 0}, {0, 0, -90}), 0.07f, 0.07f, 0.7f, c, 8);
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.08f, 0.08f})
            b.Ellipsoid(t * engine::Translate({x, 0, z}), {0.11f, 0.1f, 0.11f}, c, 8);
}

// Props: origin on the ground at the prop's centre; sizes in world units.
struct PropDef {
    const char* name;
    float shadow;  // blob radius, 0 for none
    void (*build)(MeshBuilder&);
};

void FenceMesh(MeshBuilder& b) {
    using engine::Translate;
    const Color post = Hex(0xFFF4DE), rail = Hex(0xF2D4A6);
    for (float x : {-1.0f, 1.0f}) {
        b.Box(Translate({x, 0.5f, 0}), {0.2f, 1.0f, 0.2f}, post);
        b.Cylinder(Place({x, 1.0f, 0}, {0, 45, 0}), 0.15f, 0, 0.16f, post, 4, true);
    }
    b.Box(Translate({0, 0.42f, 0.12f}), {4.0f, 0.14f, 0.06f}, rail);
    b.Box(Translate({0, 0.76f, 0.12f}), {4.0f, 0.14f, 0.06f}, rail);
}
void TreeMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Cylinder(Mat4::Identity(), 0.2f, 0.14f, 1.5f, Hex(0x9A6A3C), 7, true);
    b.Ellipsoid(Translate({0, 2.1f, 0}), {1.05f, 0.95f, 1.05f}, Hex(0x5CC24A), 9);
    b.Ellipsoid(Translate({0.45f, 2.65f, 0.2f}), {0.65f, 0.6f, 0.65f}, Hex(0x72D45A), 8);
    b.Ellipsoid(Translate({-0.5f, 1.8f, -0.25f}), {0.6f, 0.55f, 0.6f}, Hex(0x4AAE3F), 8);
    b.Ellipsoid(Translate({0.6f, 2.0f, 0.75f}), {0.09f, 0.09f, 0.09f}, Hex(0xFF5A5A), 6);
    b.Ellipsoid(Translate({-0.7f, 2.4f, 0.5f}), {0.09f, 0.09f, 0.09f}, Hex(0xFF5A5A), 6);
}
void PineMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Cylinder(Mat4::Identity(), 0.18f, 0.14f, 0.7f, Hex(0x8A5A32), 6, true);
    const uint32_t greens[] = {0x2F9E5A, 0x37B066, 0x45C275};
    for (int i = 0; i < 3; ++i)
        b.Cylinder(Translate({0, 0.55f + 0.7f * static_cast<float>(i), 0}),
                   1.1f - 0.28f * static_cast<float>(i), 0, 1.3f - 0.2f * static_cast<float>(i),
                   Hex(greens[i]), 8, true);
}
void PalmMesh(MeshBuilder& b) {
    using engine::Translate;
    Vec3 p{0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        float tilt = 6.0f * static_cast<float>(i);
        b.Cylinder(Place(p, {0, 0, -tilt}), 0.2f - 0.02f * static_cast<float>(i),
                   0.18f - 0.02f * static_cast<float>(i), 0.62f, Hex(i % 2 ? 0xC89B5E : 0xB5874F), 7, true);
        float a = tilt * engine::kDegToRad;
        p += Vec3{std::sin(a) * 0.6f, std::cos(a) * 0.6f, 0};
    }
    for (int i = 0; i < 6; ++i) {
        float yaw = 60.0f * static_cast<float>(i);
        b.Ellipsoid(Place(p + engine::Quat::Yaw(yaw) * Vec3{0, 0, 0.7f} + Vec3{0, -0.1f, 0}, {25, yaw, 0}),
                    {0.22f, 0.05f, 0.8f}, Hex(i % 2 ? 0x49B84A : 0x5FCB52), 8);
    }
    for (int i = 0; i < 3; ++i) {
        float yaw = 120.0f * static_cast<float>(i) + 30;
        b.Ellipsoid(Translate(p + engine::Quat::Yaw(yaw) * Vec3{0, -0.15f, 0.16f}), {0.12f, 0.12f, 0.12f},
                    Hex(0x7A4B25), 7);
    }
}
void RockMesh(MeshBuilder& b) {
    b.Ellipsoid(Place({0, 0.25f, 0}, {0, 20, 8}), {0.8f, 0.5f, 0.6f}, Hex(0xA3ADB8), 6);
    b.Ellipsoid(Place({0.6f, 0.15f, 0.35f}, {0, 50, -10}), {0.38f, 0.28f, 0.32f}, Hex(0x8C96A3), 5);
}
void BushMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Ellipsoid(Translate({0, 0.4f, 0}), {0.7f, 0.5f, 0.65f}, Hex(0x58C04D), 8);
    b.Ellipsoid(Translate({0.45f, 0.3f, 0.2f}), {0.45f, 0.38f, 0.45f}, Hex(0x4BAE43), 8);
    b.Ellipsoid(Translate({-0.4f, 0.32f, -0.15f}), {0.45f, 0.4f, 0.45f}, Hex(0x6ACB57), 8);
    const Vec3 berries[] = {
        {0.3f, 0.75f, 0.3f}, {-0.2f, 0.8f, 0.35f}, {0.6f, 0.5f, 0.5f}, {-0.55f, 0.55f, 0.3f}};
    for (Vec3 p : berries) b.Ellipsoid(Translate(p), {0.07f, 0.07f, 0.07f}, Hex(0xFF4D6D), 6);
}
void FlowerMesh(MeshBuilder& b) {
    using engine::Translate;
    const Vec3 spots[] = {{0, 0, 0}, {0.3f, 0, 0.2f}, {-0.25f, 0, 0.25f}};
    const uint32_t petals[] = {0xFF7EB6, 0xFFD43B, 0xB197FC};
    for (int k = 0; k < 3; ++k) {
        Vec3 s = spots[k];
        float h = 0.35f + 0.08f * static_cast<float>(k);
        b.Cylinder(Translate(s), 0.025f, 0.02f, h, Hex(0x40A944), 5);
        for (int i = 0; i < 5; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / 5;
            b.Ellipsoid(Translate(s + Vec3{0.08f * std::cos(a), h, 0.08f * std::sin(a)}),
                        {0.07f, 0.025f, 0.07f}, Hex(petals[k]), 6);
        }
        b.Ellipsoid(Translate(s + Vec3{0, h + 0.02f, 0}), {0.045f, 0.035f, 0.045f}, Hex(0xFFF3BF), 6);
        b.Ellipsoid(Place(s + Vec3{0.05f, 0.12f, 0}, {0, 0, -40}), {0.06f, 0.015f, 0.03f}, Hex(0x51CF66), 5);
    }
}
void LogMesh(MeshBuilder& b) {
    b.Cylinder(Place({-0.8f, 0.28f, 0}, {0, 0, -90}), 0.28f, 0.28f, 1.6f, Hex(0x8B5A2B), 8, true);
    for (float x : {-0.81f, 0.79f})
        b.Cylinder(Place({x, 0.28f, 0}, {0, 0, -90}), 0.22f, 0.22f, 0.02f, Hex(0xE0B98A), 8);
    b.Cylinder(Place({0.2f, 0.45f, 0.1f}, {-30, 0, 0}), 0.06f, 0.03f, 0.3f, Hex(0x7A4B25), 5);
}
void ShellMesh(MeshBuilder& b) {
    for (int i = 0; i < 5; ++i) {
        float yaw = -40 + 20.0f * static_cast<float>(i);
        b.Ellipsoid(Place({0, 0.06f, 0}, {-8, yaw, 0}, {1, 1, 1}) * engine::Translate({0, 0, 0.12f}),
                    {0.06f, 0.06f, 0.16f}, Hex(i % 2 ? 0xFFD6E0 : 0xFFC2D1), 6);
    }
    b.Ellipsoid(engine::Translate({0, 0.04f, -0.05f}), {0.07f, 0.05f, 0.05f}, Hex(0xF7A8B8), 6);
}
void StarfishMesh(MeshBuilder& b) {
    b.Extrude(Place({0, 0.04f, 0}, {-90, 0, 0}), Star(5, 0.32f, 0.13f), 0.07f, Hex(0xFF8A3D));
    for (int i = 0; i < 5; ++i) {
        float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
        b.Ellipsoid(engine::Translate({0.15f * std::cos(a), 0.08f, -0.15f * std::sin(a)}),
                    {0.025f, 0.02f, 0.025f}, Hex(0xFFD8A8), 5);
    }
}
void SnowmanMesh(MeshBuilder& b) {
    using engine::Translate;
    const Color snow = Hex(0xF8FBFF);
    b.Ellipsoid(Translate({0, 0.45f, 0}), {0.5f, 0.45f, 0.5f}, snow, 10);
    b.Ellipsoid(Translate({0, 1.1f, 0}), {0.36f, 0.34f, 0.36f}, snow, 10);
    b.Ellipsoid(Translate({0, 1.6f, 0}), {0.26f, 0.25f, 0.26f}, snow, 10);
    b.Torus(Translate({0, 1.38f, 0}), 0.22f, 0.06f, Hex(0xE03131), 12, 5);
    b.Cylinder(Place({0, 1.6f, 0.22f}, {90, 0, 0}), 0.05f, 0, 0.22f, Hex(0xFF922B), 6);
    for (float side : {-1.0f, 1.0f})
        b.Ellipsoid(Translate({side * 0.09f, 1.68f, 0.22f}), {0.03f, 0.03f, 0.03f}, Hex(0x212529), 5);
    for (float y : {0.95f, 1.12f, 1.28f})
        b.Ellipsoid(Translate({0, y, 0.33f}), {0.035f, 0.035f, 0.03f}, Hex(0x212529), 5);
    b.Cylinder(Translate({0, 1.8f, 0}), 0.24f, 0.24f, 0.03f, Hex(0x343A40), 10);
    b.Cylinder(Translate({0, 1.82f, 0}), 0.15f, 0.15f, 0.24f, Hex(0x343A40), 10);
}
void IceRockMesh(MeshBuilder& b) {
    b.Ellipsoid(Place({0, 0.25f, 0}, {0, 15, 5}), {0.75f, 0.45f, 0.6f}, Hex(0xBFE6FF), 5);
    b.Cylinder(Place({0.3f, 0.3f, 0.1f}, {0, 0, -15}), 0.18f, 0, 0.8f, Hex(0xD8F1FF), 5, true);
    b.Cylinder(Place({-0.25f, 0.3f, -0.1f}, {10, 0, 20}), 0.14f, 0, 0.6f, Hex(0xA5D8FF), 5, true);
}
void StumpMesh(MeshBuilder& b) {
    b.Cylinder(Mat4::Identity(), 0.5f, 0.42f, 0.5f, Hex(0x8B5A2B), 9, true);
    b.Cylinder(engine::Translate({0, 0.5f, 0}), 0.38f, 0.38f, 0.02f, Hex(0xE0B98A), 9);
    for (int i = 0; i < 4; ++i) {
        float yaw = 90.0f * static_cast<float>(i) + 20;
        b.Box(Place(engine::Quat::Yaw(yaw) * Vec3{0, 0.06f, 0.5f}, {0, yaw, 0}), {0.14f, 0.12f, 0.3f},
              Hex(0x7A4B25));
    }
}
void MushroomMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Cylinder(Mat4::Identity(), 0.14f, 0.11f, 0.4f, Hex(0xFFF4E0), 8);
    b.Ellipsoid(Translate({0, 0.42f, 0}), {0.38f, 0.22f, 0.38f}, Hex(0xFF4D4D), 10);
    const Vec3 dots[] = {
        {0.15f, 0.58f, 0.1f}, {-0.12f, 0.6f, -0.08f}, {0.02f, 0.55f, 0.27f}, {-0.25f, 0.5f, 0.15f}};
    for (Vec3 p : dots) b.Ellipsoid(Translate(p), {0.05f, 0.03f, 0.05f}, Hex(0xFFFFFF), 6);
}
void BoneMesh(MeshBuilder& b) {
    Bone(b, engine::Translate({0, 0.1f, 0}), Hex(0xFFF6E6));
}
void GoldenBoneMesh(MeshBuilder& b) {
    Bone(b, engine::Translate({0, 0.1f, 0}), Hex(0xFFC93C));
}
void GiftMesh(MeshBuilder& b) {
    using engine::Translate;
    b.Box(Translate({0, 0.25f, 0}), {0.5f, 0.5f, 0.5f}, Hex(0xFF4D6D));
    b.Box(Translate({0, 0.25f, 0}), {0.52f, 0.52f, 0.12f}, Hex(0xFFE066));
    b.Box(Translate({0, 0.25f, 0}), {0.12f, 0.52f, 0.52f}, Hex(0xFFE066));
    for (float side : {-1.0f, 1.0f})
        b.Torus(Place({side * 0.08f, 0.55f, 0}, {0, 0, 90 + side * 25}), 0.08f, 0.03f, Hex(0xFFD43B), 10, 5);
}
void MoundMesh(MeshBuilder& b) {
    b.Ellipsoid(Mat4::Identity(), {0.55f, 0.22f, 0.5f}, Hex(0xA8774A), 8);
    b.Ellipsoid(engine::Translate({0.2f, 0.05f, -0.2f}), {0.25f, 0.14f, 0.22f}, Hex(0x9A6A3C), 6);
    Bone(b, Place({0.05f, 0.2f, 0.05f}, {0, 30, 25}, {0.7f, 0.7f, 0.7f}), Hex(0xFFF6E6));
}
void HoleMesh(MeshBuilder& b) {
    b.Cylinder(Mat4::Identity(), 0.5f, 0.5f, 0.015f, Hex(0x4A2E1A), 12);
    b.Torus(Place({0, 0.02f, 0}, {}, {1, 0.5f, 1}), 0.55f, 0.1f, Hex(0x9B6B43), 12, 5);
}
void BallMesh(MeshBuilder& b) {
    b.Ellipsoid(engine::Translate({0, 0.35f, 0}), {0.35f, 0.35f, 0.35f}, Hex(0xFF6B6B), 12, false);
    b.Torus(Place({0, 0.35f, 0}, {90, 0, 0}), 0.35f, 0.04f, Hex(0xFFFFFF), 16, 5);
}
// A limit marker: a white pole with a red-and-white pennant, tall enough to show over the fence.
void FlagMesh(MeshBuilder& b) {
    b.Cylinder(Mat4::Identity(), 0.07f, 0.05f, 2.4f, Hex(0xF4F1EA), 8, true);
    b.Box(Place({0.42f, 2.1f, 0}, {}), {0.8f, 0.5f, 0.05f}, Hex(0xE8483B));
    b.Box(Place({0.42f, 2.1f, 0}, {}), {0.3f, 0.52f, 0.07f}, Hex(0xFFFFFF));
    b.Ellipsoid(engine::Translate({0, 2.45f, 0}), {0.1f, 0.1f, 0.1f}, Hex(0xFFC83D), 8, false);
}

constexpr PropDef kProps[] = {
    {"Fence", 0, FenceMesh},        {"Tree", 1.3f, TreeMesh},
    {"PineTree", 1.1f, PineMesh},   {"Palm", 1.0f, PalmMesh},
    {"Rock", 0.9f, RockMesh},       {"Bush", 0.9f, BushMesh},
    {"Flower", 0.35f, FlowerMesh},  {"Log", 0.9f, LogMesh},
    {"Shell", 0.25f, ShellMesh},    {"Starfish", 0, StarfishMesh},
    {"Snowman", 0.6f, SnowmanMesh}, {"IceRock", 0.8f, IceRockMesh},
    {"Stump", 0.6f, StumpMesh},     {"Mushroom", 0.45f, MushroomMesh},
    {"Bone", 0.4f, BoneMesh},       {"GoldenBone", 0.4f, GoldenBoneMesh},
    {"GiftBox", 0.45f, GiftMesh},   {"TreasureMound", 0.5f, MoundMesh},
    {"Hole", 0, HoleMesh},          {"Ball", 0.35f, BallMesh},
    {"Flag", 0.3f, FlagMesh},
};

const PropDef* FindProp(const std::string& name) {
    for (const PropDef& p : kProps)
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace

void AddPropMakers(engine::Resources& p_store) {
    for (const PropDef& p : kProps) {
        void (*build)(MeshBuilder&) = p.build;
        p_store.AddMeshMaker(p.name, [build] {
            auto m = std::make_shared<Mesh>();
            MeshBuilder b(*m);
            build(b);
            return m;
        });
    }
}

void RegisterPropTemplates(engine::World& p_world) {
    for (const PropDef& p : kProps) {
        std::string name = p.name;
        if (p_world.FindTemplate(name)) continue;
        p_world.RegisterTemplate({name, [name]() -> engine::GameObject& {
                                      engine::GameObject& go = engine::GameObject::Create(name);
                                      AttachPropArt(go, name);
                                      return go;
                                  }});
    }
}

}  // namespace ArtInternal

using ArtInternal::Child;
using ArtInternal::Render;
using engine::GameObject;

namespace {
constexpr float kHidesADog = 1.3f;  // world units: a prop this tall can cover a dog seen from above
}  // namespace

void AttachPropArt(GameObject& p_object, const std::string& p_propName, bool p_still) {
    ArtInternal::BuildResources();
    const ArtInternal::PropDef* def = ArtInternal::FindProp(p_propName);
    if (!def) {
        engine::Log("Art: no prop art named '" + p_propName + "'");
        return;
    }
    GameObject& art = Child(p_object, "art");
    art.SetLayer(p_object.Layer());
    std::shared_ptr<engine::Mesh> mesh = engine::Resources::Instance().FindMesh(def->name);
    engine::MeshRenderer& renderer = Render(art, mesh, def->shadow > 0, def->shadow);
    // A prop taller than a dog can hide one from the camera: it fades while it does.
    if (!mesh) return;
    const engine::Bounds bounds = mesh->ComputeBounds();
    // A fading prop changes its look, so it is never merged with the still scenery.
    renderer.m_still = p_still && bounds.max.y < kHidesADog;
    if (bounds.max.y < kHidesADog) return;
    auto& fade = art.AddComponent<SightFade>();
    fade.m_renderer = &renderer;
    fade.m_height = bounds.max.y;
    fade.m_radius = std::max({-bounds.min.x, bounds.max.x, -bounds.min.z, bounds.max.z});
}

const std::vector<std::string>& PropNames() {
    static const std::vector<std::string> s_names = [] {
        std::vector<std::string> n;
        for (const ArtInternal::PropDef& p : ArtInternal::kProps) n.emplace_back(p.name);
        return n;
    }();
    return s_names;
}

}  // namespace Tarvo
