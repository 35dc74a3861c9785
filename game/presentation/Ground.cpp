#include "game/presentation/Ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Tarvo {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec3;

namespace {

// The ground fills most of every frame, so its cost per pixel is the frame's cost: on a phone's
// GPU (and on a software rasteriser) a texture sample or a per-pixel noise there costs several
// times an interpolated colour. So the ground is coloured per vertex, and its fine grain comes from
// small speckles and flowers laid on it, which cover a few pixels each.
constexpr float kMargin = 20;                   // ground past the fence, running on into the horizon fog
constexpr int kSurfaceQuads = 8;                // quads along the surface's side: a vertex every ~10 m
constexpr float kSpeckleSquare = 8;             // metres: the speckles are grouped in squares this size...
constexpr int kMaxSquaresPerSide = 16;          // ...or larger ones on a huge field
constexpr float kSpeckleCell = 1.5f;            // metres: at most one speckle in a cell this size,
constexpr float kMaxSpeckleCellsPerSide = 128;  // a huge field gets larger cells
constexpr float kSpeckleChance = 0.6f;          // and this often
constexpr float kSpeckleReach = 4;              // speckles lie up to this far past the fence, not in the fog
constexpr float kSpeckleHeight = 0.005f;        // over the ground, under holes and blob shadows

constexpr float kPi = std::numbers::pi_v<float>;

// A lattice hash: every world cell its own number in [0, 1], the same on every run and machine
// (no engine::Random: building the ground must not move the match's random sequence).
float Hash(int p_x, int p_z, uint32_t p_seed) {
    uint32_t h = static_cast<uint32_t>(p_x) * 374761393u + static_cast<uint32_t>(p_z) * 668265263u +
                 p_seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise over world cells of p_cell metres.
float Noise(float p_x, float p_z, float p_cell, uint32_t p_seed) {
    const float x = p_x / p_cell, z = p_z / p_cell;
    const float fx0 = std::floor(x), fz0 = std::floor(z);
    const int x0 = static_cast<int>(fx0), z0 = static_cast<int>(fz0);
    const float sx = Smooth(x - fx0), sz = Smooth(z - fz0);
    const float a = engine::LerpUnclamped(Hash(x0, z0, p_seed), Hash(x0 + 1, z0, p_seed), sx);
    const float b = engine::LerpUnclamped(Hash(x0, z0 + 1, p_seed), Hash(x0 + 1, z0 + 1, p_seed), sx);
    return engine::LerpUnclamped(a, b, sz);
}

float Fbm(float p_x, float p_z, float p_cell, uint32_t p_seed) {
    return 0.55f * Noise(p_x, p_z, p_cell, p_seed) + 0.3f * Noise(p_x, p_z, p_cell / 2, p_seed + 1) +
           0.15f * Noise(p_x, p_z, p_cell / 4, p_seed + 2);
}

Color Hex(uint32_t p_rgb) {
    return Color::FromHex(p_rgb);
}

Color Mix(Color p_a, Color p_b, float p_t) {
    return {engine::Lerp(p_a.r, p_b.r, p_t), engine::Lerp(p_a.g, p_b.g, p_t), engine::Lerp(p_a.b, p_b.b, p_t),
            1};
}

Color Shade(Color p_c, float p_k) {
    return {p_c.r * p_k, p_c.g * p_k, p_c.b * p_k, 1};
}

float Band(float p_lo, float p_hi, float p_v) {
    return Smooth(engine::Clamp01((p_v - p_lo) / (p_hi - p_lo)));
}

uint32_t SeedOf(GroundKind p_kind) {
    return 17u + 101u * static_cast<uint32_t>(p_kind);
}

// A speckle's colour on ground of colour p_ground; p_pick in [0, 1] chooses among the kind's few.
Color SpeckleColour(GroundKind p_kind, Color p_ground, float p_pick) {
    switch (p_kind) {
        case GroundKind::Meadow:
            if (p_pick < 0.6f) return Shade(p_ground, 0.84f);  // a darker tuft
            if (p_pick < 0.85f) return Mix(p_ground, Hex(0xC4EE84), 0.4f);
            if (p_pick < 0.94f) return Hex(0xFFFFFF);  // tiny flowers
            return Hex(0xFFF27A);
        case GroundKind::Beach:
            if (p_pick < 0.6f) return Hex(0xE6C27E);
            if (p_pick < 0.85f) return Mix(p_ground, Hex(0xFFFFFF), 0.55f);
            return Hex(0xD4AE72);
        case GroundKind::Snow:
            if (p_pick < 0.55f) return Hex(0xCFE2F3);
            if (p_pick < 0.8f) return Hex(0xFFFFFF);
            return Hex(0xDCE9F6);
        case GroundKind::Forest:
            if (p_pick < 0.4f) return Hex(0x8A6A3A);  // fallen leaves
            if (p_pick < 0.6f) return Hex(0x6E5330);
            return Shade(p_ground, 0.8f);
    }
    return p_ground;
}

// The surface: one mesh of a few large triangles, coloured per vertex. Large triangles are what a
// rasteriser fills fastest (whole blocks of pixels inside one triangle skip the edge tests), so the
// surface's colour changes only gently, and its grain is left to the speckles.
std::shared_ptr<Mesh> BuildSurface(GroundKind p_kind, float p_side) {
    auto mesh = std::make_shared<Mesh>();
    const float step = p_side / kSurfaceQuads, x0 = -p_side / 2;
    const Vec3 up = Vec3::Up();
    for (int i = 0; i <= kSurfaceQuads; ++i)
        for (int j = 0; j <= kSurfaceQuads; ++j) {
            const float x = x0 + step * static_cast<float>(i), z = x0 + step * static_cast<float>(j);
            mesh->vertices.push_back({{x, 0, z}, up, GroundColourAt(p_kind, x, z), {}});
        }
    auto at = [](int i, int j) { return static_cast<uint32_t>(i * (kSurfaceQuads + 1) + j); };
    // Wound as the mesh builder's up-facing planes are.
    for (int i = 0; i < kSurfaceQuads; ++i)
        for (int j = 0; j < kSurfaceQuads; ++j) {
            const uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            mesh->indices.insert(mesh->indices.end(), {a, d, c, a, c, b});
        }
    return mesh;
}

// The speckles whose centres lie in one square of the field, in world coordinates: small blots of
// a few pixels each, a mesh per square so that the renderer leaves out those out of view. Null
// when there are none.
std::shared_ptr<Mesh> BuildSpeckles(GroundKind p_kind, float p_x0, float p_z0, float p_side, float p_cell) {
    auto mesh = std::make_shared<Mesh>();
    const Vec3 up = Vec3::Up();
    // Cells on one world lattice, so that squares meet without seams; a speckle belongs to the
    // square its centre is in.
    const uint32_t seed = SeedOf(p_kind) + 7;
    const int c0x = static_cast<int>(std::floor(p_x0 / p_cell)),
              c0z = static_cast<int>(std::floor(p_z0 / p_cell));
    const int c1x = static_cast<int>(std::ceil((p_x0 + p_side) / p_cell)),
              c1z = static_cast<int>(std::ceil((p_z0 + p_side) / p_cell));
    for (int cx = c0x; cx < c1x; ++cx)
        for (int cz = c0z; cz < c1z; ++cz) {
            if (Hash(cx, cz, seed) > kSpeckleChance) continue;
            const float x = p_cell * (static_cast<float>(cx) + 0.1f + 0.8f * Hash(cx, cz, seed + 1)),
                        z = p_cell * (static_cast<float>(cz) + 0.1f + 0.8f * Hash(cx, cz, seed + 2));
            if (x < p_x0 || x >= p_x0 + p_side || z < p_z0 || z >= p_z0 + p_side) continue;
            const float pick = Hash(cx, cz, seed + 3);
            const bool flower = p_kind == GroundKind::Meadow && pick >= 0.85f;
            const float size = flower ? 0.05f : 0.05f + 0.07f * Hash(cx, cz, seed + 4);
            const float turn = 2 * kPi * Hash(cx, cz, seed + 5);
            const Color colour = SpeckleColour(p_kind, GroundColourAt(p_kind, x, z), pick);
            const auto first = static_cast<uint32_t>(mesh->vertices.size());
            // Four corners at uneven distances: a small irregular blot rather than a square.
            for (int k = 0; k < 4; ++k) {
                const float r = size * (0.6f + 0.5f * Hash(cx * 4 + k, cz, seed + 6));
                const float a = turn + static_cast<float>(k) * kPi / 2;
                mesh->vertices.push_back(
                    {{x + r * std::cos(a), kSpeckleHeight, z + r * std::sin(a)}, up, colour, {}});
            }
            // The corners turn from +x towards +z; taken the other way round they wind as the grid.
            mesh->indices.insert(mesh->indices.end(),
                                 {first, first + 3, first + 2, first, first + 2, first + 1});
        }
    if (mesh->indices.empty()) return nullptr;
    return mesh;
}

}  // namespace

GroundKind GroundKindNamed(const std::string& p_groundName) {
    if (p_groundName == "tex_ground_meadow") return GroundKind::Meadow;
    if (p_groundName == "tex_ground_beach") return GroundKind::Beach;
    if (p_groundName == "tex_ground_snow") return GroundKind::Snow;
    return GroundKind::Forest;
}

Color GroundColourAt(GroundKind p_kind, float p_x, float p_z) {
    const uint32_t seed = SeedOf(p_kind);
    const float n = Fbm(p_x, p_z, 6, seed);
    switch (p_kind) {
        case GroundKind::Meadow:
            return Shade(Mix(Hex(0x74C24E), Hex(0x92DA60), n),
                         0.96f + 0.06f * Noise(p_x, p_z, 3.5f, seed + 3));
        case GroundKind::Beach: {
            const float ripple = 0.5f + 0.5f * std::sin((p_z / 3 + n * 1.5f) * 2 * kPi);
            return Mix(Hex(0xF3D99B), Hex(0xF9E7B8), ripple * 0.6f + n * 0.4f);
        }
        case GroundKind::Snow: {
            const Color c = Mix(Hex(0xE9F2FB), Hex(0xFFFFFF), n);
            return Mix(c, Hex(0xCFE2F3), 0.5f * Band(0.55f, 0.85f, Noise(p_x, p_z, 4.5f, seed + 3)));
        }
        case GroundKind::Forest: {
            const Color c = Mix(Hex(0x5E9E45), Hex(0x78B552), n);
            return Mix(c, Hex(0x8A6A3A), 0.45f * Band(0.55f, 0.85f, Noise(p_x, p_z, 4.5f, seed + 3)));
        }
    }
    return Hex(0x74C24E);
}

GameObject& BuildGround(const std::string& p_groundName, float p_halfSize) {
    const GroundKind kind = GroundKindNamed(p_groundName);
    GameObject& ground = GameObject::Create("Ground");
    // The surface stays a mesh of its own, which the renderer can draw in place of the clear; the
    // speckles are still scenery it draws merged.
    auto add = [&](std::shared_ptr<Mesh> p_mesh, bool p_still) {
        if (!p_mesh) return;
        GameObject& piece = GameObject::Create("Ground");
        piece.transform().SetParent(&ground.transform(), false);
        auto& renderer = piece.AddComponent<engine::MeshRenderer>(std::move(p_mesh));
        renderer.m_backdrop = true;
        renderer.m_still = p_still;
    };
    add(BuildSurface(kind, 2 * (p_halfSize + kMargin)), false);
    const float reach = p_halfSize + kSpeckleReach;
    const int squares =
        std::clamp(static_cast<int>(std::ceil(2 * reach / kSpeckleSquare)), 1, kMaxSquaresPerSide);
    const float square = 2 * reach / static_cast<float>(squares);
    const float cell = std::max(kSpeckleCell, 2 * reach / kMaxSpeckleCellsPerSide);
    for (int i = 0; i < squares; ++i)
        for (int j = 0; j < squares; ++j)
            add(BuildSpeckles(kind, -reach + square * static_cast<float>(i),
                              -reach + square * static_cast<float>(j), square, cell),
                true);
    return ground;
}

}  // namespace Tarvo
