// Art textures: value noise (Hash, ValueNoise, Fbm), MakeTexture, the coats (MakeCoat), AddCoatMakers.
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"
#include "game/config/AssetNames.h"
#include "game/presentation/ArtInternal.h"

namespace Tarvo::ArtInternal {

using engine::Color;
using engine::Texture;

namespace {

Color Mix(Color a, Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
            engine::Lerp(a.a, b.a, t)};
}

// Noise for textures: tileable value noise over a period of `cells` cells.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}
float ValueNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto h = [&](int i, int j) {
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return engine::LerpUnclamped(engine::LerpUnclamped(h(x0, y0), h(x0 + 1, y0), sx),
                                 engine::LerpUnclamped(h(x0, y0 + 1), h(x0 + 1, y0 + 1), sx), sy);
}
float Fbm(float u, float v, int cells, uint32_t seed) {
    return 0.55f * ValueNoise(u, v, cells, seed) + 0.3f * ValueNoise(u, v, cells * 2, seed + 1) +
           0.15f * ValueNoise(u, v, cells * 4, seed + 2);
}

template <class Fn>
std::shared_ptr<Texture> MakeTexture(int size, Fn colourAt) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y,
                        colourAt((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
    return t;
}

// Coats. Textures 01..03 are the stripe patterns any skin can wear; 11..34 are the skins' own coats
// in catalogue order; 101 is the unicorn; the other numbers get a coat from a friendly palette.
enum class Pattern { Plain, Spots, Saddle, Patches, Stripes, Rainbow };

struct Coat {
    Color base, mark;
    Pattern pattern;
};

Coat CoatFor(int id) {
    static constexpr uint32_t kSkinCoats[] = {0xD9A066, 0xF2F2F2, 0x6B4423, 0xE07A3F, 0x333333, 0x9AA5B1,
                                              0x7A5C3E, 0xC2B280, 0xE8E3D9, 0xB5562B, 0xF4C542, 0xF7B2C4,
                                              0x4A4A58, 0xCFE8F5, 0x8B5E3C, 0xF5F0E6, 0xD1452E, 0x7F8F4E,
                                              0x8CCB5E, 0x5B6C8F, 0xF6A57B, 0x22223B, 0xE6C9A8, 0xE2A33B};
    static constexpr uint32_t kPalette[] = {0xE8B07A, 0xF4E3C8, 0x9C6B45, 0xF0C05A, 0x7C8896, 0xC97B4A};
    switch (id) {
        case 1:
            return {Hex(0xF0A24A), Hex(0x5A3418), Pattern::Stripes};
        case 2:
            return {Hex(0xFAFAF5), Hex(0x26262E), Pattern::Spots};
        case 3:
            return {Hex(0xF6EBDD), Hex(0x8A5530), Pattern::Patches};
        case 101:
            return {Hex(0xF5A3E0), Hex(0xFFFFFF), Pattern::Rainbow};
        default:
            break;
    }
    if (id >= 11 && id <= 34) {
        Color base = Hex(kSkinCoats[id - 11]);
        static constexpr Pattern kCycle[] = {Pattern::Plain, Pattern::Saddle, Pattern::Patches,
                                             Pattern::Plain, Pattern::Spots};
        float lum = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
        Color mark = lum > 0.6f ? base.Scaled(0.62f) : Mix(base, Color::White(), 0.55f);
        mark.a = 1;
        return {base, mark, kCycle[(id - 11) % 5]};
    }
    Color base = Hex(kPalette[static_cast<size_t>(std::abs(id)) % 6]);
    return {base, base.Scaled(0.7f).WithAlpha(1), Pattern::Saddle};
}

std::shared_ptr<Texture> MakeCoat(int id) {
    Coat c = CoatFor(id);
    uint32_t seed = static_cast<uint32_t>(id) * 7919u + 13u;
    return MakeTexture(64, [&](float u, float v) {
        float n = Fbm(u, v, 4, seed);
        Color col = c.base.Scaled(0.92f + 0.16f * n);
        float m = 0;
        switch (c.pattern) {
            case Pattern::Plain:
                break;
            case Pattern::Spots:
                m = ValueNoise(u, v, 8, seed + 5) > 0.72f ? 1.0f : 0.0f;
                break;
            case Pattern::Saddle:
                m = engine::Clamp01((v - 0.62f) * 8 + (n - 0.5f) * 2);
                break;
            case Pattern::Patches:
                m = Fbm(u, v, 3, seed + 9) > 0.58f ? 1.0f : 0.0f;
                break;
            case Pattern::Stripes: {
                float s = std::sin((u * 10 + n * 0.8f) * 2 * kPi);
                m = s > 0.45f ? 1.0f : 0.0f;
                break;
            }
            case Pattern::Rainbow: {
                static constexpr uint32_t kBands[] = {0xFFB3BA, 0xFFDFBA, 0xFFFFBA,
                                                      0xBAFFC9, 0xBAE1FF, 0xE0BBFF};
                int band = static_cast<int>(v * 6) % 6;
                return Mix(c.base, Hex(kBands[band]), 0.65f).Scaled(0.95f + 0.1f * n);
            }
        }
        Color out = Mix(col, c.mark, m);
        out.a = 1;
        return out;
    });
}

}  // namespace

void AddCoatMakers(engine::Resources& p_store) {
    auto coat = [&](int id) {
        p_store.AddTextureMaker(AssetNames::CoatTextureName(id), [id] { return MakeCoat(id); });
    };
    for (int id = 1; id <= 40; ++id) coat(id);
    coat(101);
}

}  // namespace Tarvo::ArtInternal
