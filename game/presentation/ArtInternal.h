// What the art's own files share (Art.cpp, ArtTextures.cpp, ArtDogs.cpp, ArtCosmetics.cpp,
// ArtProps.cpp); everyone else goes through Art.h. Each kind of art adds its makers to the
// resource store and its templates to a world; Art.cpp calls them in one fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"

namespace Tarvo::ArtInternal {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kCosmeticHeadRadius = 0.3f;  // hats and glasses are authored for this head

inline engine::Color Hex(uint32_t rgb) {
    return engine::Color::FromHex(rgb);
}

// Builds every maker once per process (Art.cpp); every public builder calls it first.
void BuildResources();

// Object helpers.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vec3 pos = {});
engine::MeshRenderer& Render(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh, bool shadow = false,
                             float radius = 0.5f);
// A star outline of `points` points for extrusion (glasses, the starfish).
std::vector<engine::Vec2> Star(int points, float outer, float inner);

// Each kind's makers, added in this order by BuildResources.
void AddCoatMakers(engine::Resources& p_store);      // ArtTextures.cpp
void AddPropMakers(engine::Resources& p_store);      // ArtProps.cpp
void AddDogMakers(engine::Resources& p_store);       // ArtDogs.cpp
void AddCosmeticMakers(engine::Resources& p_store);  // ArtCosmetics.cpp

// Each kind's templates, registered in this order by RegisterArtTemplates.
void RegisterDogTemplates(engine::World& p_world);
void RegisterCosmeticTemplates(engine::World& p_world);
void RegisterPropTemplates(engine::World& p_world);

}  // namespace Tarvo::ArtInternal
