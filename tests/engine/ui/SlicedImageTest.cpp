// An image whose texture has slices is drawn as its two ends, at the scale of its height, and a
// stretched middle; rects narrower than both ends shrink them together, and an image showing part
// of its texture (a sprite sheet) or one without slices stays one quad.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct Quad {
    float x0, x1, u0, u1;
};

struct Case {
    const char* name;
    float width;       // the rect, reference pixels (the screen is the 1080 x 1920 reference)
    int sliceLeft;     // texels (the texture is 21 x 40; the right slice is 8)
    UIRectPx uv;       // the image's uv rect
    int quads;         // expected
    Quad first, last;  // expected, screen pixels and u
};

// Drawn 80 pixels tall: the texture's 40 rows at scale 2, so 8 texels of end are 16 pixels.
const Case kCases[] = {
    {"Wide", 300, 8, {0, 0, 1, 1}, 3, {0, 16, 0, 8.0f / 21}, {284, 300, 13.0f / 21, 1}},
    {"ExactlyTheEnds", 32, 8, {0, 0, 1, 1}, 2, {0, 16, 0, 8.0f / 21}, {16, 32, 13.0f / 21, 1}},
    {"NarrowerThanTheEnds", 16, 8, {0, 0, 1, 1}, 2, {0, 8, 0, 8.0f / 21}, {8, 16, 13.0f / 21, 1}},
    {"NoSlices", 300, 0, {0, 0, 1, 1}, 1, {0, 300, 0, 1}, {0, 300, 0, 1}},
    {"PartOfTheTexture", 300, 8, {0.5f, 0, 0.5f, 1}, 1, {0, 300, 0.5f, 1}, {0, 300, 0.5f, 1}},
};

class SlicedImageTest : public ::testing::TestWithParam<Case> {};

TEST_P(SlicedImageTest, EndsKeepTheirScaleAndTheMiddleStretches) {
    const Case& c = GetParam();
    World world;
    auto texture = std::make_shared<Texture>(21, 40);
    texture->m_sliceLeft = c.sliceLeft;
    texture->m_sliceRight = c.sliceLeft > 0 ? 8 : 0;
    const std::string name = std::string("sliced_test_") + c.name;
    Resources::Instance().AddTexture(name, texture);
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    GameObject& go = GameObject::Create("Image");
    go.transform().SetParent(&root.transform(), false);
    auto& rect = go.AddComponent<UIRect>();
    rect.m_anchorMin = rect.m_anchorMax = rect.m_pivot = {0, 0};  // the screen's top left
    rect.m_sizeDelta = {c.width, 80};
    auto& image = go.AddComponent<UIImage>();
    image.m_texture = name;
    image.m_uvRect = c.uv;
    UIDrawList list;
    BuildUIDrawList(world, 1080, 1920, list);
    ASSERT_EQ(list.items.size(), static_cast<size_t>(c.quads));
    auto expect = [](const UIDrawItem& p_item, const Quad& p_quad) {
        EXPECT_NEAR(p_item.x0, p_quad.x0, 1e-3f);
        EXPECT_NEAR(p_item.x1, p_quad.x1, 1e-3f);
        EXPECT_NEAR(p_item.u0, p_quad.u0, 1e-5f);
        EXPECT_NEAR(p_item.u1, p_quad.u1, 1e-5f);
        EXPECT_NEAR(p_item.y0, 0, 1e-3f);
        EXPECT_NEAR(p_item.y1, 80, 1e-3f);
    };
    expect(list.items.front(), c.first);
    expect(list.items.back(), c.last);
    // The pieces meet edge to edge; a middle samples only the columns between the ends.
    for (size_t i = 1; i < list.items.size(); ++i) EXPECT_FLOAT_EQ(list.items[i].x0, list.items[i - 1].x1);
    if (c.quads == 3) {
        EXPECT_FLOAT_EQ(list.items[1].u0, list.items[0].u1);
        EXPECT_FLOAT_EQ(list.items[1].u1, list.items[2].u0);
    }
    for (const UIDrawItem& it : list.items) {
        EXPECT_EQ(it.texture ? it.texture->get() : nullptr, texture.get());
        // v up: the top edge samples the image's top.
        EXPECT_FLOAT_EQ(it.v0, c.uv.y + c.uv.height);
        EXPECT_FLOAT_EQ(it.v1, c.uv.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, SlicedImageTest, ::testing::ValuesIn(kCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
