// Art: BuildResources (each kind's makers, once), RegisterArt, RegisterArtTemplates, shared helpers.
#include "game/presentation/Art.h"

#include <cmath>

#include "game/presentation/ArtInternal.h"

namespace Tarvo {
namespace ArtInternal {

using engine::GameObject;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

GameObject& Child(GameObject& parent, const std::string& name, Vec3 pos) {
    GameObject& c = GameObject::Create(name);
    c.transform().SetParent(&parent.transform(), false);
    c.transform().SetLocalPosition(pos);
    return c;
}

engine::MeshRenderer& Render(GameObject& go, std::shared_ptr<Mesh> mesh, bool shadow, float radius) {
    auto& r = go.AddComponent<engine::MeshRenderer>(std::move(mesh));
    r.m_castShadow = shadow;
    r.m_shadowRadius = radius;
    return r;
}

std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> s;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 ? inner : outer;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

namespace {
bool g_built = false;
}  // namespace

// Every mesh and texture is registered with a maker and built on its first lookup: a match shows
// a handful of coats and models, so start-up builds only those.
void BuildResources() {
    if (g_built) return;
    g_built = true;
    auto& store = engine::Resources::Instance();
    AddCoatMakers(store);
    AddPropMakers(store);
    AddDogMakers(store);
    AddCosmeticMakers(store);
}

}  // namespace ArtInternal

void RegisterArt() {
    ArtInternal::BuildResources();
    if (engine::World::HasCurrent()) RegisterArtTemplates(engine::World::Current());
}

void RegisterArtTemplates(engine::World& p_world) {
    ArtInternal::BuildResources();
    ArtInternal::RegisterDogTemplates(p_world);
    ArtInternal::RegisterCosmeticTemplates(p_world);
    // Props get a look-only template unless the arena code registered its own (with colliders).
    ArtInternal::RegisterPropTemplates(p_world);
}

}  // namespace Tarvo
