// The menus' rounded boxes: a box wider than its two ends is kept as the ends and one column of its
// straight middle (slices the interface stretches), and those texels are the whole box's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Resources.h"
#include "engine/render/Texture.h"
#include "game/presentation/UiArt.h"

using namespace engine;

namespace {

bool SameColumn(const Texture& p_a, int p_xa, const Texture& p_b, int p_xb) {
    for (int y = 0; y < p_a.Height(); ++y) {
        const Color a = p_a.GetPixel(p_xa, y), b = p_b.GetPixel(p_xb, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
    }
    return true;
}

TEST(UiArtTest, AWideBoxKeepsItsEndsAndOneColumnOfItsMiddle) {
    struct Case {
        int w, h, radius;
        bool lip;
    } cases[] = {{300, 60, 20, false}, {301, 61, 20, true}, {400, 700, 12, false}, {64, 64, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.lip ? " lip" : ""));
        const auto box = Resources::Instance().FindTexture(Tarvo::UiArt::Box(c.w, c.h, c.radius, c.lip));
        ASSERT_NE(box, nullptr);
        const int cap = c.radius + 2;
        EXPECT_EQ(box->Height(), c.h);
        ASSERT_EQ(box->Width(), 2 * cap + 1);
        EXPECT_EQ(box->m_sliceLeft, cap);
        EXPECT_EQ(box->m_sliceRight, cap);
        // The box is symmetric: each column of the right end mirrors one of the left end, which
        // only holds if the right end was taken from the whole box's right edge.
        for (int i = 0; i < cap; ++i) EXPECT_TRUE(SameColumn(*box, i, *box, box->Width() - 1 - i)) << i;
        // The kept middle column is straight box, like the end's innermost column; a corner's
        // column is not.
        EXPECT_TRUE(SameColumn(*box, cap, *box, cap - 1));
        EXPECT_FALSE(SameColumn(*box, cap, *box, 0));
    }
}

TEST(UiArtTest, ABoxNoWiderThanItsEndsIsWhole) {
    const auto box = Resources::Instance().FindTexture(Tarvo::UiArt::Box(40, 80, 18, false));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width(), 40);
    EXPECT_EQ(box->m_sliceLeft + box->m_sliceRight, 0);
}

// The sunburst drawn ahead on a thread is the picture the icon draws where it is asked for: the
// texture from the first lookup, and the same texture drawn again once it let its pixels go.
TEST(UiArtTest, TheSunburstDrawnAheadIsTheOneDrawnAgainOnDemand) {
    Resources::Instance().Clear();
    Tarvo::UiArt::RegisterAll();
    const auto rays = Resources::Instance().FindTexture(Tarvo::UiArt::Icon("rays"));
    ASSERT_NE(rays, nullptr);
    ASSERT_EQ(rays->Width(), 256);
    ASSERT_EQ(rays->Height(), 256);
    std::vector<Color> ahead;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ahead.push_back(rays->GetPixel(x, y));
    EXPECT_GT(ahead[128 * 256 + 128].a, 0.3f) << "a glow at the centre";
    EXPECT_EQ(ahead[0].a, 0.0f) << "nothing in the corners";
    ASSERT_TRUE(rays->DropPixels());
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const Color a = ahead[static_cast<size_t>(y * 256 + x)], b = rays->GetPixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    EXPECT_EQ(differing, 0);
    Resources::Instance().Clear();
}

}  // namespace
