// Art dogs: the eight shapes (kDogs), DogPose, the meshes (BuildDogMeshes and its parts), BuildDogModel.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "game/config/AssetNames.h"
#include "game/presentation/Art.h"
#include "game/presentation/ArtInternal.h"

namespace Tarvo {
namespace ArtInternal {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Place;
using engine::Vec3;

enum class Ear { Floppy, Pointy, Round, Long, BigPointy };
enum class Tail { Up, Curl, Stub, Low, Plume };

struct DogShape {
    float bodyLen, bodyWidth, bodyHeight;  // torso: full length, half width, half height
    float legLen, legRad;                  // hip to ground; leg radius
    float headRad, snoutLen, snoutRad;
    Ear ear;
    Tail tail;
    float neck;  // head centre above the torso centre
};

// Distinct silhouettes: a retriever, a terrier, a hound, a long low herder, a stocky bulldog, a big
// eared toy dog, a spaniel, a sled dog.
constexpr DogShape kDogs[kDogModelCount] = {
    {1.00f, 0.27f, 0.25f, 0.38f, 0.075f, 0.27f, 0.22f, 0.12f, Ear::Floppy, Tail::Up, 0.38f},
    {0.80f, 0.24f, 0.23f, 0.30f, 0.07f, 0.27f, 0.14f, 0.11f, Ear::Pointy, Tail::Stub, 0.34f},
    {1.20f, 0.25f, 0.25f, 0.55f, 0.07f, 0.26f, 0.34f, 0.11f, Ear::Long, Tail::Low, 0.42f},
    {1.15f, 0.28f, 0.24f, 0.18f, 0.08f, 0.28f, 0.22f, 0.12f, Ear::BigPointy, Tail::Plume, 0.34f},
    {0.95f, 0.36f, 0.30f, 0.30f, 0.10f, 0.33f, 0.10f, 0.17f, Ear::Round, Tail::Stub, 0.30f},
    {0.70f, 0.20f, 0.19f, 0.34f, 0.05f, 0.30f, 0.10f, 0.09f, Ear::BigPointy, Tail::Curl, 0.36f},
    {0.95f, 0.26f, 0.25f, 0.36f, 0.075f, 0.27f, 0.18f, 0.12f, Ear::Long, Tail::Plume, 0.38f},
    {1.05f, 0.30f, 0.28f, 0.44f, 0.085f, 0.29f, 0.22f, 0.13f, Ear::Pointy, Tail::Curl, 0.40f},
};

// Poses the legs and head from the animator's bools; allocation-free, eased so switches look soft.
class DogPose : public engine::Component {
public:
    engine::Transform* legs[4] = {};
    engine::Transform* head = nullptr;
    engine::Transform* body = nullptr;
    Vec3 headRest, bodyRest;

protected:
    void Start() override { _animator = gameObject().GetComponent<engine::Animator>(); }
    void Update() override {
        if (!_animator || !head || !body) return;
        float dt = engine::Time::DeltaTime();
        bool moving = _animator->GetBool("isMoving"), smelling = _animator->GetBool("isSmelling"),
             digging = _animator->GetBool("isDigging");
        _run = engine::Lerp(_run, moving ? 1.0f : 0.0f, dt * 8);
        _sniff = engine::Lerp(_sniff, smelling ? 1.0f : 0.0f, dt * 6);
        _dig = engine::Lerp(_dig, digging ? 1.0f : 0.0f, dt * 10);
        _phase += dt * (11 * _run + 22 * _dig + 1.5f);
        float swing = std::sin(_phase) * 32 * _run;
        float paddle = std::sin(_phase * 1.3f) * 45 * _dig;
        for (int i = 0; i < 4; ++i) {
            if (!legs[i]) continue;
            bool front = i < 2;
            float sign = (i == 0 || i == 3) ? 1.0f : -1.0f;  // diagonal pairs move together
            float a = sign * swing + (front ? sign * paddle - 25 * _dig : 0);
            legs[i]->SetLocalRotation(engine::Quat::AngleAxis(a, Vec3::Right()));
        }
        float bob = std::fabs(std::sin(_phase)) * 0.05f * _run;
        body->SetLocalPosition(bodyRest + Vec3{0, bob, 0});
        float nod = 22 * _sniff + 30 * _dig + std::sin(_phase * 2) * 6 * _sniff;
        head->SetLocalPosition(headRest + Vec3{0, bob - 0.08f * (_sniff + _dig), 0});
        head->SetLocalRotation(engine::Quat::AngleAxis(nod, Vec3::Right()));
    }

private:
    engine::Animator* _animator = nullptr;
    float _run = 0, _sniff = 0, _dig = 0, _phase = 0;
};

struct DogMeshes {
    std::shared_ptr<Mesh> body, leg, head, ears;
};

// Body: torso centred at the origin of the "body" object.
void BuildDogBody(const DogShape& s, Mesh& mesh) {
    const Color coat = Color::White();
    MeshBuilder b(mesh);
    b.Ellipsoid(Mat4::Identity(), {s.bodyWidth, s.bodyHeight, s.bodyLen * 0.5f}, coat, 10);
    b.Ellipsoid(engine::Translate({0, s.bodyHeight * 0.15f, s.bodyLen * 0.3f}),
                {s.bodyWidth * 1.05f, s.bodyHeight * 1.05f, s.bodyLen * 0.28f}, coat, 10);
    // Neck up to the head.
    b.Ellipsoid(Place({0, s.neck * 0.55f, s.bodyLen * 0.42f}, {-30, 0, 0}),
                {s.bodyWidth * 0.6f, s.neck * 0.6f, s.bodyWidth * 0.6f}, coat, 8);
    Vec3 rear{0, s.bodyHeight * 0.35f, -s.bodyLen * 0.46f};
    switch (s.tail) {
        case Tail::Up:
            b.Cylinder(Place(rear, {-40, 0, 0}), 0.06f, 0.03f, 0.42f, coat, 6);
            break;
        case Tail::Low:
            b.Cylinder(Place(rear, {-115, 0, 0}), 0.05f, 0.025f, 0.5f, coat, 6);
            break;
        case Tail::Stub:
            b.Ellipsoid(engine::Translate(rear), {0.07f, 0.07f, 0.08f}, coat, 6);
            break;
        case Tail::Curl:
            b.Torus(Place(rear + Vec3{0, 0.12f, -0.02f}, {0, 0, 90}), 0.1f, 0.045f, coat, 10, 5);
            break;
        case Tail::Plume:
            b.Ellipsoid(Place(rear + Vec3{0, 0.12f, -0.1f}, {-50, 0, 0}), {0.09f, 0.24f, 0.09f}, coat, 8);
            break;
    }
}

// One leg, pivoting at the hip (its origin); the paw rests on the ground at y = -hip.
void BuildDogLeg(const DogShape& s, Mesh& mesh) {
    const Color coat = Color::White(), darker{0.8f, 0.8f, 0.8f, 1};
    MeshBuilder b(mesh);
    float hip = s.legLen + s.bodyHeight * 0.3f;
    b.Cylinder(engine::Translate({0, -hip, 0}), s.legRad, s.legRad * 1.15f, hip, coat, 7);
    b.Ellipsoid(engine::Translate({0, -hip + s.legRad * 0.55f, s.legRad * 0.45f}),
                {s.legRad * 1.3f, s.legRad * 0.7f, s.legRad * 1.6f}, darker, 8);
}

// Head, centred at the origin of the "head" object; facing +z.
void BuildDogHead(const DogShape& s, Mesh& mesh) {
    const Color coat = Color::White(), black = Hex(0x1E1A1A), pink = Hex(0xFF8FA3);
    MeshBuilder b(mesh);
    float r = s.headRad;
    b.Ellipsoid(Mat4::Identity(), {r * 1.05f, r, r * 0.95f}, coat, 10);
    Vec3 snout{0, -r * 0.28f, r * 0.62f + s.snoutLen * 0.5f};
    b.Ellipsoid(engine::Translate(snout),
                {s.snoutRad * 1.1f, s.snoutRad * 0.85f, s.snoutLen * 0.5f + s.snoutRad * 0.5f}, coat, 8);
    float tip = snout.z + s.snoutLen * 0.5f + s.snoutRad * 0.45f;
    b.Ellipsoid(engine::Translate({0, snout.y + s.snoutRad * 0.45f, tip}), {r * 0.14f, r * 0.1f, r * 0.1f},
                black, 8);
    b.Ellipsoid(Place({0, snout.y - s.snoutRad * 0.75f, snout.z + s.snoutLen * 0.2f}, {20, 0, 0}),
                {r * 0.12f, r * 0.04f, r * 0.16f}, pink, 6);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 eye{side * r * 0.42f, r * 0.18f, r * 0.82f};
        b.Ellipsoid(engine::Translate(eye), {r * 0.13f, r * 0.15f, r * 0.1f}, black, 8);
        b.Ellipsoid(engine::Translate(eye + Vec3{side * r * 0.03f, r * 0.06f, r * 0.08f}),
                    {r * 0.04f, r * 0.04f, r * 0.03f}, Color::White(), 6);
    }
}

// Ears, in head space.
void BuildDogEars(const DogShape& s, Mesh& mesh) {
    const Color darker{0.8f, 0.8f, 0.8f, 1};
    MeshBuilder b(mesh);
    float r = s.headRad;
    for (float side : {-1.0f, 1.0f}) {
        switch (s.ear) {
            case Ear::Floppy:
                b.Ellipsoid(Place({side * r * 0.9f, -r * 0.05f, -r * 0.1f}, {0, 0, side * 18}),
                            {0.05f, r * 0.6f, r * 0.38f}, darker, 8);
                break;
            case Ear::Long:
                b.Ellipsoid(Place({side * r * 0.92f, -r * 0.35f, -r * 0.05f}, {0, 0, side * 8}),
                            {0.05f, r * 0.95f, r * 0.4f}, darker, 8);
                break;
            case Ear::Round:
                b.Ellipsoid(Place({side * r * 0.72f, r * 0.72f, -r * 0.1f}, {0, 0, side * -30}),
                            {r * 0.3f, r * 0.28f, r * 0.1f}, darker, 8);
                break;
            case Ear::Pointy:
            case Ear::BigPointy: {
                float k = s.ear == Ear::BigPointy ? 1.45f : 1.0f;
                b.Cylinder(Place({side * r * 0.5f, r * 0.7f, -r * 0.1f}, {0, 0, side * -20}, {1, 1, 0.45f}),
                           r * 0.3f * k, 0, r * 0.75f * k, darker, 5, true);
                break;
            }
        }
    }
}

DogMeshes BuildDogMeshes(const DogShape& s) {
    DogMeshes m{std::make_shared<Mesh>(), std::make_shared<Mesh>(), std::make_shared<Mesh>(),
                std::make_shared<Mesh>()};
    BuildDogBody(s, *m.body);
    BuildDogLeg(s, *m.leg);
    BuildDogHead(s, *m.head);
    BuildDogEars(s, *m.ears);
    return m;
}

const DogMeshes& DogMeshesFor(int modelId) {
    static std::map<int, DogMeshes> s_meshes;
    auto it = s_meshes.find(modelId);
    if (it == s_meshes.end()) {
        it = s_meshes.emplace(modelId, BuildDogMeshes(kDogs[modelId - 1])).first;
        auto& store = engine::Resources::Instance();
        std::string base = AssetNames::DogModelName(modelId);
        store.AddMesh(base + "_body", it->second.body);
        store.AddMesh(base + "_leg", it->second.leg);
        store.AddMesh(base + "_head", it->second.head);
        store.AddMesh(base + "_ears", it->second.ears);
    }
    return it->second;
}
}  // namespace

void AddDogMakers(engine::Resources& p_store) {
    for (int id = 1; id <= kDogModelCount; ++id) {
        const std::string base = AssetNames::DogModelName(id);
        p_store.AddMeshMaker(base + "_body", [id] { return DogMeshesFor(id).body; });
        p_store.AddMeshMaker(base + "_leg", [id] { return DogMeshesFor(id).leg; });
        p_store.AddMeshMaker(base + "_head", [id] { return DogMeshesFor(id).head; });
        p_store.AddMeshMaker(base + "_ears", [id] { return DogMeshesFor(id).ears; });
    }
}

void RegisterDogTemplates(engine::World& p_world) {
    for (int id = 1; id <= kDogModelCount; ++id)
        p_world.RegisterTemplate(
            {AssetNames::DogModelName(id), [id]() -> engine::GameObject& { return BuildDogModel(id); }});
}

}  // namespace ArtInternal

using ArtInternal::Child;
using ArtInternal::kCosmeticHeadRadius;
using ArtInternal::Render;
using engine::GameObject;
using engine::Vec3;

GameObject& BuildDogModel(int p_modelId) {
    ArtInternal::BuildResources();
    if (p_modelId < 1 || p_modelId > kDogModelCount) p_modelId = 1;
    const ArtInternal::DogShape& s = ArtInternal::kDogs[p_modelId - 1];
    const ArtInternal::DogMeshes& m = ArtInternal::DogMeshesFor(p_modelId);
    GameObject& root = GameObject::Create(AssetNames::DogModelName(p_modelId));
    auto& animator = root.AddComponent<engine::Animator>();
    for (const char* b : {"isMoving", "isSmelling", "isDigging"}) animator.SetBool(b, false);
    auto& pose = root.AddComponent<ArtInternal::DogPose>();

    float torsoY = s.legLen + s.bodyHeight * 0.75f;
    GameObject& body = Child(root, "body", {0, torsoY, 0});
    Render(body, m.body, true, std::max(s.bodyWidth * 1.6f, s.bodyLen * 0.6f));
    float hipY = -s.bodyHeight * 0.45f;
    const Vec3 legs[4] = {{-s.bodyWidth * 0.55f, hipY, s.bodyLen * 0.3f},
                          {s.bodyWidth * 0.55f, hipY, s.bodyLen * 0.3f},
                          {-s.bodyWidth * 0.55f, hipY, -s.bodyLen * 0.32f},
                          {s.bodyWidth * 0.55f, hipY, -s.bodyLen * 0.32f}};
    static const char* kLegNames[4] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
    for (int i = 0; i < 4; ++i) {
        GameObject& leg = Child(body, kLegNames[i], legs[i]);
        Render(leg, m.leg);
        pose.legs[i] = &leg.transform();
    }
    GameObject& head = Child(body, "head", {0, s.neck, s.bodyLen * 0.5f + s.headRad * 0.45f});
    Render(head, m.head);
    GameObject& ears = Child(head, "dog_ear");
    Render(ears, m.ears);
    float k = s.headRad / kCosmeticHeadRadius;
    GameObject& hat = Child(head, "ROOT_HAT", {0, s.headRad * 0.88f, -s.headRad * 0.05f});
    hat.transform().SetLocalScale({k, k, k});
    GameObject& glasses = Child(head, "ROOT_GLASSES", {0, s.headRad * 0.18f, s.headRad * 0.98f});
    glasses.transform().SetLocalScale({k, k, k});
    pose.body = &body.transform();
    pose.head = &head.transform();
    pose.bodyRest = body.transform().LocalPosition();
    pose.headRest = head.transform().LocalPosition();
    return root;
}

}  // namespace Tarvo
