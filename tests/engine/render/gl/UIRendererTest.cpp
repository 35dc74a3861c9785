// The UI pass over the scene: a Cyrillic and Chinese label draws glyph pixels inside its rect and
// leaves the rest of the screen alone; solid images draw their colour.
#include <memory>

#include "engine/core/World.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/UI.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

class UIRendererTest : public gltest::GlTest {};

TEST_F(UIRendererTest, LabelWithCyrillicAndChineseDrawsGlyphPixels) {
    World world;
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&root.transform(), false);
    auto& pr = panel.AddComponent<UIRect>();
    pr.m_anchorMin = {0, 1};
    pr.m_anchorMax = {1, 1};
    pr.m_pivot = {0.5f, 1};
    pr.m_sizeDelta = {0, 300};
    panel.AddComponent<UIImage>().m_color = {0, 0.6f, 0, 1};
    GameObject& text = GameObject::Create("Label");
    text.transform().SetParent(&root.transform(), false);
    auto& tr = text.AddComponent<UIRect>();
    tr.m_sizeDelta = {1000, 400};
    auto& label = text.AddComponent<UILabel>();
    label.m_text = "Пёс 小狗";
    label.m_fontSize = 200;
    label.m_color = {1, 1, 0, 1};
    label.m_shadow = false;

    UIRenderer ui(world);
    ASSERT_TRUE(ui.Active());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    auto px = ReadAll();
    const UIRectPx& r = tr.ScreenRect();
    int inside = 0, outsideText = 0;
    for (int y = 0; y < gltest::kHeight; ++y)
        for (int x = 0; x < gltest::kWidth; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * gltest::kWidth + static_cast<size_t>(x)) * 4];
            bool yellow = p[0] > 128 && p[1] > 128 && p[2] < 80;
            float sy = static_cast<float>(gltest::kHeight - 1 - y);  // screen y down
            bool inRect = r.Contains({static_cast<float>(x), sy});
            if (yellow) (inRect ? inside : outsideText)++;
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outsideText, 0);
    EXPECT_EQ(label.Layout().missing, 0);
    // The panel across the bottom: green there, black above it.
    Color bottom = Pixel(gltest::kWidth / 2, 2), top = Pixel(gltest::kWidth / 2, gltest::kHeight - 3);
    EXPECT_GT(bottom.g, 0.5f);
    EXPECT_LT(top.g, 0.05f);
    EXPECT_LE(ui.LastDrawCalls(), 3);
}

}  // namespace
