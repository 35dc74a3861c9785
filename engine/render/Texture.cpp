#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
int Wrap(int v, int n) {
    return ((v % n) + n) % n;
}
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4),
      _id(g_nextTextureId.fetch_add(1)) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel(x, y, fill);
}

void Texture::SetPixel(int x, int y, Color c) {
    size_t i = (static_cast<size_t>(Wrap(y, _height)) * static_cast<size_t>(_width) +
                static_cast<size_t>(Wrap(x, _width))) *
               4;
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    size_t i = (static_cast<size_t>(Wrap(y, _height)) * static_cast<size_t>(_width) +
                static_cast<size_t>(Wrap(x, _width))) *
               4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

}  // namespace engine
