#include "engine/render/Resources.h"

namespace engine {

Resources& Resources::Instance() {
    static Resources s_instance;
    return s_instance;
}

std::shared_ptr<Mesh> Resources::FindMesh(const std::string& name) const {
    auto it = _meshes.find(name);
    return it == _meshes.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Resources::FindTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

void Resources::Clear() {
    _meshes.clear();
    _textures.clear();
}

}  // namespace engine
