// The resource store: meshes and textures looked up by name ("Dog_01", "tex_dog_07",
// "tex_ground_meadow"). Process-wide, because resources outlive scene loads and several Worlds
// (tests) share them. Object templates ("Dog_01" as a hierarchy) live in World::RegisterTemplate.
// Lookups of a missing name return null; callers draw nothing for it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
public:
    static Resources& Instance();

    void AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh) { _meshes[name] = std::move(mesh); }
    void AddTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        _textures[name] = std::move(texture);
    }
    [[nodiscard]] std::shared_ptr<Mesh> FindMesh(const std::string& name) const;
    [[nodiscard]] std::shared_ptr<Texture> FindTexture(const std::string& name) const;
    [[nodiscard]] bool HasMesh(const std::string& name) const { return _meshes.count(name) != 0; }
    [[nodiscard]] bool HasTexture(const std::string& name) const { return _textures.count(name) != 0; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Mesh>>& Meshes() const { return _meshes; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture>>& Textures() const {
        return _textures;
    }
    void Clear();

private:
    std::map<std::string, std::shared_ptr<Mesh>> _meshes;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
};

}  // namespace engine
