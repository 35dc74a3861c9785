// The game's procedural art: every mesh and texture is generated in code (one file per kind:
// ArtTextures, ArtDogs, ArtCosmetics, ArtProps) and put in the engine's resource store; dog
// bodies, hats and glasses are object hierarchies registered as templates.
//
// Names (numbers with at least two digits, see AssetNames):
//   templates  "Dog_01".."Dog_08" (dog bodies with the anchors "ROOT_HAT", "ROOT_GLASSES" and the
//              ear object "dog_ear"), "Hat_01".."Hat_12", "Glasses_01".."Glasses_10"
//   textures   "tex_dog_01".."tex_dog_03" (coat stripe patterns), "tex_dog_04".."tex_dog_40" and
//              "tex_dog_101" (coats)
//   meshes     one per prop name (see PropNames())
// A dog model faces +z with its feet at y = 0 and is about 1.3 units long before the skin's scale.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Tarvo {

inline constexpr int kDogModelCount = 8;
inline constexpr int kHatModelCount = 12;
inline constexpr int kGlassesModelCount = 10;

// Builds every mesh and texture once (later calls only register the templates again) and, when a
// World is current, registers the dog, hat and glasses templates in it, plus a collider-less
// template for every prop name that has no template yet.
void RegisterArt();
void RegisterArtTemplates(engine::World& p_world);

// The dog body hierarchy for model 1..8 (other ids fall back to model 1), built at the origin.
// The root holds an engine::Animator with the bools "isMoving", "isSmelling", "isDigging" that
// pose the legs and head.
engine::GameObject& BuildDogModel(int p_modelId);
// Cosmetics, built with their origin at the anchor they hang from; null-free: unknown ids give an
// empty object.
engine::GameObject& BuildHatModel(int p_hatId);
engine::GameObject& BuildGlassesModel(int p_glassesId);

// Adds a child "art" with the prop's MeshRenderer (and blob shadow) under p_object. Known names:
// PropNames(). An unknown name logs one line and adds nothing. A p_still prop never moves once
// placed: unless it fades out of the camera's way it is drawn merged with the other still scenery.
void AttachPropArt(engine::GameObject& p_object, const std::string& p_propName, bool p_still = false);
[[nodiscard]] const std::vector<std::string>& PropNames();

}  // namespace Tarvo
