#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <tuple>

namespace engine {

namespace {

bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// The lowest point of a mesh's bounding box placed by `model`, in the world.
float LowestY(const Mat4& model, const Bounds& b) {
    const Vec3 half = b.Size() * 0.5f;
    return model.MultiplyPoint(b.Center()).y - std::fabs(model.At(1, 0)) * half.x -
           std::fabs(model.At(1, 1)) * half.y - std::fabs(model.At(1, 2)) * half.z;
}

// What members must share to be one draw. The ones that reach below the ground's plane are kept
// apart: where the ground is drawn without depth they need the clipping shader, which the others
// are better off without.
struct Key {
    int layer;
    bool backdrop, sunk, unlit;
    float r, g, b, a;
    const Texture* texture;
    int cellX, cellZ;
    [[nodiscard]] auto Tie() const {
        return std::tie(layer, backdrop, sunk, unlit, r, g, b, a, texture, cellX, cellZ);
    }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
    bool operator==(const Key& o) const { return Tie() == o.Tie(); }
};

}  // namespace

bool StaticBatches::Takes(const MeshRenderer& r) {
    return r.m_still && r.m_mesh && r.IsAlive() && !r.gameObject().DestroyRequested() &&
           r.IsActiveAndEnabled();
}

bool StaticBatches::Update(const std::vector<MeshRenderer*>& renderers) {
    if (Unchanged(renderers)) return false;
    _members.swap(_seen);
    Merge();
    return true;
}

// Fills _seen with this frame's members, and says whether they are the last merge's.
bool StaticBatches::Unchanged(const std::vector<MeshRenderer*>& renderers) {
    _seen.clear();
    bool same = true;
    for (const MeshRenderer* r : renderers) {
        if (!Takes(*r)) continue;
        const Material& m = r->m_material;
        Member s{r,
                 r->m_mesh.get(),
                 r->m_mesh->Revision(),
                 r->gameObject().transform().LocalToWorld(),
                 r->gameObject().Layer(),
                 m.m_color,
                 m.m_unlit,
                 r->m_backdrop,
                 m.m_mainTexture.get()};
        const size_t i = _seen.size();
        if (same) {
            same = i < _members.size();
            if (same) {
                const Member& o = _members[i];
                same = o.renderer == s.renderer && o.mesh == s.mesh && o.revision == s.revision &&
                       SameMatrix(o.model, s.model) && o.layer == s.layer && o.color == s.color &&
                       o.unlit == s.unlit && o.backdrop == s.backdrop && o.texture == s.texture;
            }
        }
        _seen.push_back(s);
    }
    return same && _seen.size() == _members.size();
}

void StaticBatches::Merge() {
    _batches.clear();
    std::vector<Key> keys;
    keys.reserve(_members.size());
    for (const Member& s : _members) {
        const Bounds b = s.mesh->ComputeBounds();
        const Vec3 c = s.model.MultiplyPoint(b.Center());
        keys.push_back({s.layer, s.backdrop, LowestY(s.model, b) < -1e-3f, s.unlit, s.color.r, s.color.g,
                        s.color.b, s.color.a, s.texture, static_cast<int>(std::floor(c.x / kCell)),
                        static_cast<int>(std::floor(c.z / kCell))});
    }
    // Scene order within a batch, as the renderers were drawn one by one.
    std::vector<size_t> order(_members.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    for (size_t k = 0; k < order.size(); ++k) {
        const Member& s = _members[order[k]];
        if (k == 0 || !(keys[order[k]] == keys[order[k - 1]])) {
            Batch batch;
            batch.mesh = std::make_shared<Mesh>();
            batch.material = s.renderer->m_material;
            batch.layer = s.layer;
            batch.backdrop = s.backdrop;
            _batches.push_back(std::move(batch));
        }
        Mesh& into = *_batches.back().mesh;
        const Mat4 normal = NormalMatrix(s.model);
        const auto base = static_cast<uint32_t>(into.vertices.size());
        for (Vertex v : s.mesh->vertices) {
            v.position = s.model.MultiplyPoint(v.position);
            v.normal = normal.MultiplyVector(v.normal);  // the shader normalises
            into.vertices.push_back(v);
        }
        for (uint32_t i : s.mesh->indices) into.indices.push_back(base + i);
    }
}

}  // namespace engine
