// Still scenery merged for drawing. Renderers marked m_still (fence pieces, the low decorations,
// the ground's speckles) never move and never change their look, so the scene renderer draws them
// as a few meshes in world space, one per look, layer and square of the ground, instead of one draw
// each. Only what is drawn is merged: the objects, their colliders and their renderers stay as they
// are (a still renderer still casts its blob shadow), and a frame that finds the set changed (one
// added, removed, disabled, moved, given another mesh or look) merges them again.
//
// Owned by the scene renderer; Update once a frame, before the cameras draw. A steady frame
// compares and allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class StaticBatches {
public:
    // World units: the side of the ground squares batches split into. Larger squares make fewer draws
    // but send more triangles outside the view; on a software rasteriser triangles cost more.
    static constexpr float kCell = 8;

    struct Batch {
        std::shared_ptr<Mesh> mesh;  // in world space
        Material material;           // every member's, which they share
        int layer = 0;
        bool backdrop = false;
    };

    // Whether `renderer` is drawn as part of a batch: a listed, active, still renderer with a mesh.
    [[nodiscard]] static bool Takes(const MeshRenderer& renderer);

    // Merges again when the still renderers among `renderers` (a World's registry, in scene order)
    // are not those of the last merge, placed and looking as then; true when it did.
    bool Update(const std::vector<MeshRenderer*>& renderers);
    [[nodiscard]] const std::vector<Batch>& Batches() const { return _batches; }

private:
    struct Member {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        uint64_t revision;
        Mat4 model;
        int layer;
        Color color;
        bool unlit, backdrop;
        const Texture* texture;
    };
    [[nodiscard]] bool Unchanged(const std::vector<MeshRenderer*>& renderers);
    void Merge();

    std::vector<Member> _members, _seen;
    std::vector<Batch> _batches;
};

}  // namespace engine
