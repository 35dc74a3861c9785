/*
 * Keeps an image's texels in memory and tracks which of them changed. MarkChanged raises the
 * revision and grows one pending rectangle, which ChangedSince hands to a reader holding an older
 * revision. DropPixels frees the texels of a texture that has a maker, and Restore runs that maker
 * to fill them again before a read. HalveRgba stands apart and computes the next smaller mipmap
 * level from plain RGBA bytes.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The GL store keys its copies by this id, so two textures must not share one; the atomic counter
// keeps them distinct across threads.
std::atomic<uint64_t> g_nextTextureId{1};
// Rounds half away from zero, as std::lround does, without its call: art generation sets every
// texel of every generated image through here.
uint8_t ToByte(float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // The clamp keeps x at 0 or above, so the cast rounds down. For v = 0.5, x is 127.5, whole is
    // 127 and the remainder of 0.5 adds one, giving 128.
    const int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
int Wrap(int v, int n) {
    // C++ keeps the sign of v in v % n, hence the second step: for v = -1 and n = 4, -1 + 4 gives
    // 3.
    return ((v % n) + n) % n;
}
}  // namespace

// The buffer is sized from the clamped members, not the arguments, so a zero or negative side
// becomes 1. _width and _height must stay declared before _pixels.
Texture::Texture(int width, int height, Color fill)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4),
      _id(g_nextTextureId.fetch_add(1)) {
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4)
        std::copy(px, px + 4, _pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

// The fill value goes into every byte unchanged, so for Rgba8 it sets all four channels alike.
Texture::Texture(int width, int height, TexelFormat format, uint8_t fill)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _format(format),
      _pixels(
          static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerTexel()),
          fill),
      _id(g_nextTextureId.fetch_add(1)) {}

void Texture::MarkChanged(int x, int y, int width, int height) {
    // The revision rises even when the rectangle lies outside the image; an uploader then finds an
    // empty change and sends nothing.
    ++_revision;
    const int x0 = std::clamp(x, 0, _width), y0 = std::clamp(y, 0, _height);
    const int x1 = std::clamp(x + width, 0, _width), y1 = std::clamp(y + height, 0, _height);
    if (x1 <= x0 || y1 <= y0) return;
    if (_changed.Empty()) {
        _changed = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    // One rectangle covers both changes and whatever lies between: {0, 0, 2, 2} joined with {6, 6,
    // 2, 2} becomes {0, 0, 8, 8}.
    const int ux0 = std::min(_changed.x, x0), uy0 = std::min(_changed.y, y0);
    const int ux1 = std::max(_changed.x + _changed.width, x1),
              uy1 = std::max(_changed.y + _changed.height, y1);
    _changed = {ux0, uy0, ux1 - ux0, uy1 - uy0};
}

bool Texture::ChangedSince(uint64_t revision, TexelRect& out) const {
    // False means the rectangle does not reach back to that revision, so the caller has to send
    // the whole image.
    if (revision < _rectFrom || revision > _revision) return false;
    out = revision == _revision ? TexelRect{} : _changed;
    return true;
}

void Texture::SetPixel(int x, int y, Color c) {
    Own();
    // Both axes wrap, so drawing past an edge carries on at the opposite side: x = -1 in a 64 wide
    // image is column 63.
    size_t i = (static_cast<size_t>(Wrap(y, _height)) * static_cast<size_t>(_width) +
                static_cast<size_t>(Wrap(x, _width))) *
               static_cast<size_t>(BytesPerTexel());
    if (_format == TexelFormat::Coverage8) {
        _pixels[i] = ToByte(c.a);
        return;
    }
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    // Dropped texels leave an empty vector, so they must be back before the index below is used.
    Restore();
    size_t i = (static_cast<size_t>(Wrap(y, _height)) * static_cast<size_t>(_width) +
                static_cast<size_t>(Wrap(x, _width))) *
               static_cast<size_t>(BytesPerTexel());
    if (_format == TexelFormat::Coverage8) return {1, 1, 1, _pixels[i] / 255.0f};
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

bool Texture::DropPixels() {
    if (!_remake) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    return true;
}

void Texture::Restore() const {
    if (!_pixels.empty() || !_remake) return;
    const size_t size =
        static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerTexel());
    std::shared_ptr<Texture> again = _remake();
    // A maker that returns this same texture would make the next line call itself without end.
    if (again && again.get() != this) {
        again->Restore();
        if (again->_pixels.size() == size) {
            // When nobody else holds the new texture its buffer is taken over; otherwise it is
            // copied, since the other owner still needs it.
            _pixels = again.use_count() == 1 ? std::move(again->_pixels) : again->_pixels;
            return;
        }
    }
    // A maker that no longer gives this image: transparent rather than out of bounds.
    Log("Render: a " + std::to_string(_width) + "x" + std::to_string(_height) +
        " texture could not be drawn again");
    _pixels.assign(size, 0);
}

std::vector<uint8_t> HalveRgba(const std::vector<uint8_t>& pixels, int width, int height) {
    // Odd sides round down: a width of 5 gives 2, read from columns 0 to 3.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return out;
    auto offset = [](int x, int y, int rowWidth) {
        return (static_cast<size_t>(y) * static_cast<size_t>(rowWidth) + static_cast<size_t>(x)) * 4;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only a side of 1 reaches past its end: it averages with itself.
            const int x1 = std::min(2 * x + 1, width - 1), y1 = std::min(2 * y + 1, height - 1);
            const size_t a = offset(2 * x, 2 * y, width), b = offset(x1, 2 * y, width),
                         c = offset(2 * x, y1, width), d = offset(x1, y1, width), o = offset(x, y, w);
            // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11, 11 sum to 42 and give
            // 11, not 10.
            for (size_t k = 0; k < 4; ++k)
                out[o + k] = static_cast<uint8_t>(
                    (pixels[a + k] + pixels[b + k] + pixels[c + k] + pixels[d + k] + 2) / 4);
        }
    return out;
}

}  // namespace engine
