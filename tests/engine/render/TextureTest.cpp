// The mipmap chain is built on the CPU: each level the 2x2 average of the one above, down to 1x1,
// odd and thin sides included.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

std::vector<uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<uint8_t> px;
    for (int v : values)
        px.insert(px.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255});
    return px;
}

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> expected;  // grey texels, rows bottom to top
};

TEST(TextureTest, HalveRgbaAveragesBlocks) {
    const HalveCase cases[] = {
        {"2x2 to its rounded mean", 2, 2, Grey({0, 255, 255, 255}), Grey({191})},
        {"4x2 keeps columns apart", 4, 2, Grey({0, 0, 200, 200, 0, 0, 200, 200}), Grey({0, 200})},
        {"odd width leaves the last column out", 3, 2, Grey({10, 20, 90, 10, 20, 90}), Grey({15})},
        {"1x4 halves only the long side", 1, 4, Grey({0, 100, 200, 200}), Grey({50, 200})},
        {"1x1 stays 1x1", 1, 1, Grey({77}), Grey({77})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HalveRgba(c.pixels, c.width, c.height), c.expected);
    }
}

TEST(TextureTest, HalveRgbaKeepsChannelsApartAndSurvivesShortInput) {
    // Red on the left, blue with half alpha on the right.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 128, 255, 0, 0, 255, 0, 0, 255, 128};
    EXPECT_EQ(HalveRgba(px, 2, 2), (std::vector<uint8_t>{128, 0, 128, 192}));
    // Fewer pixels than the size says: a transparent level of the right size, nothing read past the end.
    EXPECT_EQ(HalveRgba({1, 2, 3, 4}, 4, 4), std::vector<uint8_t>(2 * 2 * 4, 0));
}

}  // namespace
