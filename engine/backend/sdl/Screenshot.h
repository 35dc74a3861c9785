// Reads back the current GL framebuffer and writes it as a PNG (top row first).
#pragma once

#include <string>
#include <vector>

namespace engine {

// Reads width x height RGBA pixels of the bound framebuffer into `rgba`, rows top first.
void ReadFramebuffer(int width, int height, std::vector<unsigned char>& rgba);
// Writes RGBA pixels (rows top first) as an RGB PNG. False when the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height,
                            const std::vector<unsigned char>& rgba);

}  // namespace engine
