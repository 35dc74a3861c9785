#include "engine/render/MeshRenderer.h"

#include "engine/render/Resources.h"

namespace engine {

void Material::SetMainTexture(const std::string& name) {
    m_mainTextureName = name;
    m_mainTexture = name.empty() ? nullptr : Resources::Instance().FindTexture(name);
}

}  // namespace engine
