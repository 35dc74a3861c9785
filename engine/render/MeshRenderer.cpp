/*
 * Turns a texture name into a shared texture, an empty name skipping the lookup, and registers
 * renderers with their world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Resources.h"

namespace engine {

void Material::SetMainTexture(const std::string& name) {
    m_mainTextureName = name;
    m_mainTexture = name.empty() ? nullptr : Resources::Instance().FindTexture(name);
}

void MeshRenderer::JoinLists(World& world) {
    world.Registry<MeshRenderer>().Add(*this);
}

}  // namespace engine
