// The resource store: meshes and textures looked up by name ("Dog_01", "tex_dog_07",
// "tex_ground_meadow"). Process-wide, because resources outlive scene loads and several Worlds
// (tests) share them. Object templates ("Dog_01" as a hierarchy) live in World::RegisterTemplate.
// Lookups of a missing name return null; callers draw nothing for it.
//
// A name may be registered with a maker instead of the resource: the first lookup builds it and
// keeps it, so start-up does not wait for art the first frames never show. A texture's maker stays
// with the texture, which may then let its pixels go and have them drawn again (Texture::SetRemaker),
// so a maker must draw the same image every time.
//
// A render texture drawn once and kept (an icon) has no CPU copy: when a new GL context loses it,
// the renderer tells the target's remaker (SetTargetRemaker), which has it drawn again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources {
public:
    static Resources& Instance();

    using MeshMaker = std::function<std::shared_ptr<Mesh>()>;
    using TextureMaker = std::function<std::shared_ptr<Texture>()>;

    void AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh) {
        _meshMakers.erase(name);
        _meshes[name] = std::move(mesh);
    }
    void AddTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        _textureMakers.erase(name);
        _textures[name] = std::move(texture);
    }
    // Built on the first FindMesh / FindTexture of the name; a name already built stays as it is.
    void AddMeshMaker(const std::string& name, MeshMaker maker);
    void AddTextureMaker(const std::string& name, TextureMaker maker);
    [[nodiscard]] std::shared_ptr<Mesh> FindMesh(const std::string& name) const;
    [[nodiscard]] std::shared_ptr<Texture> FindTexture(const std::string& name) const;
    [[nodiscard]] bool HasMesh(const std::string& name) const {
        return _meshes.count(name) != 0 || _meshMakers.count(name) != 0;
    }
    [[nodiscard]] bool HasTexture(const std::string& name) const {
        return _textures.count(name) != 0 || _textureMakers.count(name) != 0;
    }
    // Only what has been built so far.
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture>>& Textures() const {
        return _textures;
    }
    // Called (by the renderer, at the start of a frame) when the render texture of that name was
    // kept and a new GL context lost it; the remaker arranges for it to be drawn again, at a later
    // point of the frame loop: it must not build or draw anything itself.
    using TargetRemaker = std::function<void()>;
    void SetTargetRemaker(const std::string& name, TargetRemaker remaker) {
        _targetRemakers[name] = std::move(remaker);
    }
    void RemoveTargetRemaker(const std::string& name) { _targetRemakers.erase(name); }
    // Nothing when the target has no remaker.
    void TargetLost(const std::string& name) const;
    void Clear();

private:
    // Lookups build what a maker promised: the store's contents change, not what it names.
    mutable std::map<std::string, std::shared_ptr<Mesh>> _meshes;
    mutable std::map<std::string, std::shared_ptr<Texture>> _textures;
    mutable std::map<std::string, MeshMaker> _meshMakers;
    mutable std::map<std::string, TextureMaker> _textureMakers;
    std::map<std::string, TargetRemaker> _targetRemakers;
};

}  // namespace engine
