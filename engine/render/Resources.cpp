#include "engine/render/Resources.h"

namespace engine {

Resources& Resources::Instance() {
    static Resources s_instance;
    return s_instance;
}

namespace {
// The maker leaves its map before it runs, so one that looks itself up finds nothing rather than
// recursing, and a maker that adds other resources cannot invalidate the iterator.
template <class T, class Maker, class OnMade>
std::shared_ptr<T> Find(std::map<std::string, std::shared_ptr<T>>& built,
                        std::map<std::string, Maker>& makers, const std::string& name, OnMade onMade) {
    if (auto it = built.find(name); it != built.end()) return it->second;
    auto m = makers.find(name);
    if (m == makers.end()) return nullptr;
    Maker maker = std::move(m->second);
    makers.erase(m);
    std::shared_ptr<T> made = maker ? maker() : nullptr;
    if (made) {
        onMade(*made, maker);
        built[name] = made;
    }
    return made;
}
}  // namespace

void Resources::AddMeshMaker(const std::string& name, MeshMaker maker) {
    if (!_meshes.count(name)) _meshMakers[name] = std::move(maker);
}

void Resources::AddTextureMaker(const std::string& name, TextureMaker maker) {
    if (!_textures.count(name)) _textureMakers[name] = std::move(maker);
}

std::shared_ptr<Mesh> Resources::FindMesh(const std::string& name) const {
    return Find(_meshes, _meshMakers, name, [](Mesh&, MeshMaker&) {});
}

std::shared_ptr<Texture> Resources::FindTexture(const std::string& name) const {
    // The texture keeps its maker, so it can let its pixels go once the GPU has them.
    return Find(_textures, _textureMakers, name,
                [](Texture& made, TextureMaker& maker) { made.SetRemaker(std::move(maker)); });
}

void Resources::TargetLost(const std::string& name) const {
    auto it = _targetRemakers.find(name);
    if (it == _targetRemakers.end() || !it->second) return;
    // A copy: the remaker may replace or remove itself.
    TargetRemaker remaker = it->second;
    remaker();
}

void Resources::Clear() {
    _targetRemakers.clear();
    _meshes.clear();
    _textures.clear();
    _meshMakers.clear();
    _textureMakers.clear();
}

}  // namespace engine
