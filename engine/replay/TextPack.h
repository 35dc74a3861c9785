// Text made small for a replay (the profile's JSON it starts from): repeats of what came before as
// (distance, length), everything else byte by byte, all through the range coder
// (engine/replay/RangeCoder.h). JSON repeats its keys and values so much that it shrinks to a
// quarter, with no compressor library: the browser build reads it as the desktop does.
//
// Byte form: the text's length as an unsigned LEB128 varint, then one range-coded stream.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] std::string PackText(std::string_view text);
// The text back from its bytes, which must be used up exactly, and no longer than p_most bytes;
// false with a plain reason otherwise.
[[nodiscard]] bool UnpackText(std::string_view bytes, size_t p_most, std::string& out, std::string& error);

}  // namespace engine
