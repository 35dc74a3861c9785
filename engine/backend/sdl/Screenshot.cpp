/*
 * Copies the framebuffer's pixels into memory and encodes such a buffer as a PNG. The two steps
 * share only the row order, top first, so the buffer from the first can go straight to the second.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

void ReadFramebuffer(int width, int height, std::vector<unsigned char>& rgba) {
    size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Rows must be packed without padding: an alignment of 8 would pad a 3-pixel row from 12 to 16
    // bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one; images start at the top.
    std::vector<unsigned char> tmp(row);
    // Height 5 swaps rows 0 and 4, then 1 and 3; the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = rgba.data() + row * y;
        unsigned char* b = rgba.data() + row * (height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    // Four bytes are read for three written, which drops alpha.
    for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace engine
