// Draws the top-down arena view (engine/render/Canvas2D.h) with GL ES 3: the clear colour, the
// ground square, then every active Shape2D as a flat filled circle or yaw-rotated box, in the
// order Canvas2D::Collect gives. One dynamic vertex buffer is reused across frames; in steady
// state nothing is allocated.
//
// GL objects are made on the first Render with a context current, and made again when the
// generation source given at construction (the desktop backend's GlContextGeneration) reports a new
// context since, so a pass registered in a World survives several windows. The destructor makes no
// GL call (the context may be gone by then).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/RenderPass.h"

namespace engine {

class Canvas2DPass : public RenderPass {
public:
    // Draws `world`, or World::Current() at each frame when null. Without a generation source the
    // GL objects are made once.
    explicit Canvas2DPass(const World* world = nullptr, uint64_t (*generation)() = nullptr)
        : _world(world), _generationSource(generation) {}
    ~Canvas2DPass() override = default;
    Canvas2DPass(const Canvas2DPass&) = delete;
    Canvas2DPass& operator=(const Canvas2DPass&) = delete;

    void Render(int width, int height) override;
    [[nodiscard]] int Order() const override { return 100; }

    // Deletes the GL objects; call with this pass's context current (the backend does for its own).
    void ReleaseGL();

private:
    bool EnsureGL();
    // A restore (gl::ContextRestored) counts as a new context too.
    [[nodiscard]] uint64_t Generation() const;

    const World* _world;
    uint64_t (*_generationSource)();
    bool _built = false;       // GL objects were made (or failed) under _generation
    uint64_t _generation = 0;  // the context the GL names below belong to
    bool _failed = false;      // the shaders did not build in this context; draw nothing
    unsigned _program = 0, _vao = 0, _vbo = 0;
    int _uCentre = -1, _uScale = -1;
    size_t _vboBytes = 0;
    std::vector<Canvas2DItem> _items;
    std::vector<float> _vertices;
};

}  // namespace engine
