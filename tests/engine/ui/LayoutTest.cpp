// The layout layer against the real fonts: text keeps whole words (shrinking instead of breaking
// one), Japanese wraps by character without starting a line on a closing mark, boxes anchor to the
// window and the safe area, stacks place their children with spacing and alignment, sizes clamp,
// and everything scales from the screen's short side. Rects are read back through the ordinary UI
// layout, so the numbers are what the screen draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        world.reset();  // one world at a time: the cases of a table build their own
        world = std::make_unique<World>();
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<UICanvas>();
        root = &Box("Root", *canvas);
        root->AddComponent<UILayoutRoot>();
        Layout(*root).m_size = {UILayout::kFill, UILayout::kFill};
    }
    void TearDown() override {
        world.reset();
        Device::Reset();
    }
    GameObject& Box(const char* p_name, GameObject& p_parent, Vec2 p_size = {}) {
        GameObject& go = GameObject::Create(p_name);
        go.transform().SetParent(&p_parent.transform(), false);
        go.AddComponent<UIRect>();
        go.AddComponent<UILayout>().m_size = p_size;
        return go;
    }
    UILabel& Label(GameObject& p_parent, const std::string& p_text, float p_size, Vec2 p_box = {}) {
        GameObject& go = Box("Label", p_parent, p_box);
        auto& label = go.AddComponent<UILabel>();
        label.m_text = p_text;
        label.m_fontSize = p_size;
        return label;
    }
    static UILayout& Layout(GameObject& p_go) { return *p_go.GetComponent<UILayout>(); }
    static UIRectPx Rect(const GameObject& p_go) { return p_go.GetComponent<UIRect>()->ScreenRect(); }
    // Lays out, then runs the UI's own rect and text layout as a frame would.
    void Run(int p_w, int p_h) {
        root->GetComponent<UILayoutRoot>()->Apply(p_w, p_h);
        UIDrawList list;
        BuildUIDrawList(*world, p_w, p_h, list);
    }

    std::unique_ptr<World> world;
    GameObject* canvas = nullptr;
    GameObject* root = nullptr;
};

constexpr float kEps = 0.75f;

// The label's laid-out block lies inside its rect, and no line of it was broken inside a word.
void ExpectWholeWordsInside(const UILabel& p_label) {
    const UIRectPx r = p_label.gameObject().GetComponent<UIRect>()->ScreenRect();
    EXPECT_LE(p_label.Layout().width, r.width + kEps);
    EXPECT_LE(p_label.Layout().height, r.height + kEps);
    const float px = p_label.m_fontSize;  // canvas scale 1 in these cases
    EXPECT_EQ(MeasureText(p_label.m_text, px, p_label.m_wrap ? r.width : 0, FontSet::Default()).splitWords,
              0);
}

TEST_F(LayoutTest, TextShrinksByWholeWordsThenWrapsAndNeverBreaksAWord) {
    ASSERT_GE(FontSet::Default().FaceCount(), 2)
        << "fonts-dejavu-core and fonts-wqy-microhei must be installed";
    struct Case {
        const char* name;
        const char* text;
        float boxWidth;  // reference pixels
        float minFont;
        int lines;        // exactly, or -1 for "more than one"
        bool shrunk;      // drawn smaller than its own size
        bool belowFloor;  // smaller than the floor (a single word that would not fit)
    } cases[] = {
        {"fits as it is", "Play", 600, 40, 1, false, false},
        {"one long compound shrinks instead of breaking", "Datenschutzeinstellungen", 300, 40, 1, true, true},
        {"a compound with a hyphen is one word", "Datenschutz-Einstellungen", 360, 44, 1, true, true},
        {"a short phrase shrinks onto one line", "Personalisierte Werbung", 560, 36, 1, true, false},
        {"a long phrase wraps at its spaces at the floor", "Personalisierte Werbung von unseren Partnern",
         420, 44, -1, true, false},
        {"Japanese wraps by character", "個人に合わせた広告を表示することができます", 420, 44, -1, true,
         false},
        {"Chinese wraps by character", "您可以随时在设置中更改您的隐私选择", 420, 44, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Layout(*root).m_flow = LayoutFlow::Column;
        UILabel& label = Label(*root, c.text, 64, {c.boxWidth, UILayout::kFit});
        Layout(label.gameObject()).m_minFontSize = c.minFont;
        Run(1080, 1920);
        ExpectWholeWordsInside(label);
        if (c.lines > 0)
            EXPECT_EQ(label.Layout().lines, c.lines);
        else
            EXPECT_GT(label.Layout().lines, 1);
        EXPECT_EQ(label.m_fontSize < 64, c.shrunk) << label.m_fontSize;
        EXPECT_EQ(label.m_fontSize < c.minFont, c.belowFloor) << label.m_fontSize;
        TearDown();
    }
}

TEST(LayoutTextBreaks, AClosingMarkNeverStartsALine) {
    FontSet& fonts = FontSet::Default();
    struct Case {
        const char* name;
        const char* head;  // what would fill the first line
        const char* rest;  // starts with the mark; short, so the first line is the widest
        const char* kept;  // the first line the rule leaves
    } cases[] = {
        {"full stop", "あいうえお", "。か", "あいうえ"},
        {"comma", "設定を変更", "、言", "設定を変"},
        {"closing bracket", "「犬が骨", "」を", "「犬が"},
        {"small kana", "ちょっとま", "って", "ちょっと"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(c.head) + c.rest;
        const float box = MeasureText(c.head, 40, 0, fonts).width + 2;
        const TextLayoutResult got = MeasureText(text, 40, box, fonts);
        // The same text with the break written where the rule puts it, wrapped the same way after.
        const std::string kept = c.kept;
        const TextLayoutResult want = MeasureText(kept + "\n" + text.substr(kept.size()), 40, box, fonts);
        EXPECT_GT(got.lines, 1);
        EXPECT_EQ(got.splitWords, 0);
        EXPECT_EQ(got.lines, want.lines);
        EXPECT_FLOAT_EQ(got.width, want.width);
        EXPECT_FLOAT_EQ(got.width, MeasureText(c.kept, 40, 0, fonts).width);
    }
}

TEST_F(LayoutTest, AnchorsHonourTheWindowAndTheSafeArea) {
    // A 1080 x 1920 screen with a notch of 90 px at the top, a home bar of 60 px and 30 px sides;
    // the device's rect is from the bottom left.
    struct Case {
        LayoutFrame frame;
        Vec2 anchor;
        UIRectPx want;  // the 100 x 100 box's rect
        UIRectPx rect;  // with LayoutFrame::Rect
    } cases[] = {
        {LayoutFrame::SafeArea, {0, 0}, {30, 90, 100, 100}},
        {LayoutFrame::SafeArea, {1, 0}, {950, 90, 100, 100}},
        {LayoutFrame::SafeArea, {0.5f, 1}, {490, 1760, 100, 100}},
        {LayoutFrame::SafeArea, {1, 1}, {950, 1760, 100, 100}},
        {LayoutFrame::Window, {0, 0}, {0, 0, 100, 100}},
        {LayoutFrame::Window, {1, 1}, {980, 1820, 100, 100}},
        {LayoutFrame::Parent, {0, 0}, {0, 0, 100, 100}},  // the root fills the window here
        {LayoutFrame::Rect, {0, 0}, {200, 300, 100, 100}, {200, 300, 400, 500}},
        {LayoutFrame::Rect, {1, 1}, {500, 700, 100, 100}, {200, 300, 400, 500}},
        {LayoutFrame::Rect, {1, 1}, {950, 1760, 100, 100}},  // no rect yet: the safe area
    };
    for (const Case& c : cases) {
        SetUp();
        Device::SetScreenSize(1080, 1920);
        Device::SetSafeArea({30, 60, 1020, 1770});
        Layout(*root).m_frame = LayoutFrame::Window;
        GameObject& box = Box("Box", *root, {100, 100});
        Layout(box).m_frame = c.frame;
        Layout(box).m_anchor = c.anchor;
        Layout(box).m_frameRect = c.rect;
        Run(1080, 1920);
        const UIRectPx r = Rect(box);
        EXPECT_NEAR(r.x, c.want.x, kEps) << c.anchor.x << "," << c.anchor.y;
        EXPECT_NEAR(r.y, c.want.y, kEps) << c.anchor.x << "," << c.anchor.y;
        EXPECT_NEAR(r.width, c.want.width, kEps);
        EXPECT_NEAR(r.height, c.want.height, kEps);
        TearDown();
    }
}

TEST_F(LayoutTest, ARootUnderAnInsetNodeLandsWhereItsFrameSays) {
    // The same safe area as above; the root's parent is the canvas, or a node kept to the safe
    // area (as a screen's safe-area node is) that the root's rect is written against.
    struct Case {
        const char* name;
        float inset;  // the parent node's inset from the screen; below 0: no node, the canvas
        Vec2 anchor;
        UIRectPx want;
    } cases[] = {
        {"canvas, top left", -1, {0, 0}, {30, 90, 100, 100}},
        {"inset node, top left", 40, {0, 0}, {30, 90, 100, 100}},
        {"inset node, bottom right", 40, {1, 1}, {950, 1760, 100, 100}},
    };
    for (const Case& c : cases) {
        SetUp();
        Device::SetScreenSize(1080, 1920);
        Device::SetSafeArea({30, 60, 1020, 1770});
        GameObject& box = Box("Box", *root, {100, 100});
        Layout(box).m_frame = LayoutFrame::SafeArea;
        Layout(box).m_anchor = c.anchor;
        if (c.inset >= 0) {
            GameObject& node = GameObject::Create("Inset");
            node.transform().SetParent(&canvas->transform(), false);
            node.AddComponent<UIRect>().Stretch(c.inset);
            root->transform().SetParent(&node.transform(), false);
        }
        Run(1080, 1920);  // the first frame places the node; the next lays out against it
        Run(1080, 1920);
        const UIRectPx r = Rect(box);
        EXPECT_NEAR(r.x, c.want.x, kEps) << c.name;
        EXPECT_NEAR(r.y, c.want.y, kEps) << c.name;
        EXPECT_NEAR(r.width, c.want.width, kEps) << c.name;
        TearDown();
    }
}

TEST_F(LayoutTest, WithoutAScreenSizeTheBoxesGoWhereTheEventSystemPutsTheUi) {
    // A headless run tells no screen size: the event system lays the UI out at the canvas's
    // reference size, and the boxes must be there too or taps miss what they aim at.
    GameObject::Create("Events").AddComponent<UIEventSystem>();
    GameObject& box = Box("Box", *root, {100, 100});
    Layout(box).m_anchor = {1, 1};
    world->Step(1.0f / 60);
    world->Step(1.0f / 60);
    const UIRectPx r = Rect(box);
    EXPECT_NEAR(r.x, 980, kEps);
    EXPECT_NEAR(r.y, 1820, kEps);
}

TEST_F(LayoutTest, StacksPlaceTheirChildrenWithSpacingAndAlignment) {
    struct Case {
        const char* name;
        LayoutFlow flow;
        LayoutAlign justify, align;
        float pad;
        std::vector<UIRectPx> want;  // three boxes 100 x 50, 200 x 50, 100 x 80 in a 600 x 400 box
    } cases[] = {
        {"column from the top, centred",
         LayoutFlow::Column,
         LayoutAlign::Start,
         LayoutAlign::Center,
         0,
         {{250, 0, 100, 50}, {200, 70, 200, 50}, {250, 140, 100, 80}}},
        {"column at the bottom, left, padded",
         LayoutFlow::Column,
         LayoutAlign::End,
         LayoutAlign::Start,
         10,
         {{10, 390 - 220 + 0, 100, 50}, {10, 390 - 150, 200, 50}, {10, 390 - 80, 100, 80}}},
        {"row from the left, bottom",
         LayoutFlow::Row,
         LayoutAlign::Start,
         LayoutAlign::End,
         0,
         {{0, 350, 100, 50}, {120, 350, 200, 50}, {340, 320, 100, 80}}},
        {"row centred",
         LayoutFlow::Row,
         LayoutAlign::Center,
         LayoutAlign::Center,
         0,
         {{80, 175, 100, 50}, {200, 175, 200, 50}, {420, 160, 100, 80}}},
        {"row spread out",
         LayoutFlow::Row,
         LayoutAlign::Between,
         LayoutAlign::Start,
         0,
         {{0, 0, 100, 50}, {200, 0, 200, 50}, {500, 0, 100, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Layout(*root).m_frame = LayoutFrame::Window;
        GameObject& stack = Box("Stack", *root, {600, 400});
        Layout(stack).m_anchor = {0, 0};
        UILayout& s = Layout(stack);
        s.m_flow = c.flow;
        s.m_spacing = 20;
        s.m_justify = c.justify;
        s.m_align = c.align;
        s.m_padding = LayoutEdges::All(c.pad);
        GameObject* kids[] = {&Box("A", stack, {100, 50}), &Box("B", stack, {200, 50}),
                              &Box("C", stack, {100, 80})};
        GameObject& hidden = Box("Hidden", stack, {300, 300});  // inactive: takes no room
        hidden.SetActive(false);
        Run(1080, 1920);
        for (int i = 0; i < 3; ++i) {
            const UIRectPx r = Rect(*kids[i]);
            EXPECT_NEAR(r.x, c.want[static_cast<size_t>(i)].x, kEps) << i;
            EXPECT_NEAR(r.y, c.want[static_cast<size_t>(i)].y, kEps) << i;
            EXPECT_NEAR(r.width, c.want[static_cast<size_t>(i)].width, kEps) << i;
            EXPECT_NEAR(r.height, c.want[static_cast<size_t>(i)].height, kEps) << i;
        }
        TearDown();
    }
}

TEST_F(LayoutTest, ARowGivesTheFixedChildItsWidthAndTheTextTheRest) {
    Layout(*root).m_frame = LayoutFrame::Window;
    GameObject& row = Box("Row", *root, {700, UILayout::kFit});
    Layout(row).m_flow = LayoutFlow::Row;
    Layout(row).m_spacing = 30;
    UILabel& title = Label(row, "Personalisierte Werbung", 54, {UILayout::kFill, UILayout::kFit});
    GameObject& control = Box("Switch", row, {280, 120});
    Run(1080, 1920);
    const UIRectPx t = Rect(title.gameObject()), s = Rect(control);
    EXPECT_NEAR(s.width, 280, kEps);
    EXPECT_LE(t.x + title.Layout().width, s.x - 30 + kEps) << "the text runs into the switch";
    const UIRectPx r = Rect(row);
    EXPECT_LE(s.x + s.width, r.x + r.width + kEps) << "the switch is pushed out of its row";
    EXPECT_LT(title.m_fontSize, 54) << "the name shrinks to the room the switch leaves";
    ExpectWholeWordsInside(title);
}

TEST_F(LayoutTest, SizesClampToTheirMinimumAndMaximum) {
    struct Case {
        const char* name;
        const char* text;
        Vec2 min, max;
        float wantW;  // -1: the text's own width
        bool atMost;  // wantW is a ceiling (the text wrapped inside it)
        bool shrunk;
    } cases[] = {
        {"a short text takes the minimum", "OK", {400, 0}, {0, 0}, 400, false, false},
        {"a long text stops at the maximum, shrinks and wraps",
         "Einstellungen speichern",
         {0, 0},
         {300, 0},
         300,
         true,
         true},
        {"a word stops at the maximum and shrinks", "Einstellungen", {0, 0}, {300, 0}, 300, true, true},
        {"between the two the text decides", "Zurück", {100, 0}, {900, 0}, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Layout(*root).m_frame = LayoutFrame::Window;
        UILabel& label = Label(*root, c.text, 64);
        Layout(label.gameObject()).m_minSize = c.min;
        Layout(label.gameObject()).m_maxSize = c.max;
        Layout(label.gameObject()).m_minFontSize = 30;
        Run(1080, 1920);
        const UIRectPx r = Rect(label.gameObject());
        if (c.atMost)
            EXPECT_LE(r.width, c.wantW + kEps);
        else if (c.wantW > 0)
            EXPECT_NEAR(r.width, c.wantW, 1);
        else
            EXPECT_NEAR(r.width, label.Layout().width, 1);
        EXPECT_EQ(label.m_fontSize < 64, c.shrunk) << label.m_fontSize;
        ExpectWholeWordsInside(label);
        TearDown();
    }
}

TEST_F(LayoutTest, OneScaleFromTheShortSide) {
    struct Case {
        int w, h;
    } cases[] = {{1080, 1920}, {360, 640}, {390, 844}, {1536, 2048}, {1688, 780}, {1920, 1080}};
    for (const Case& c : cases) {
        SetUp();
        Layout(*root).m_frame = LayoutFrame::Window;
        GameObject& box = Box("Box", *root, {300, 150});
        Layout(box).m_anchor = {1, 1};
        Layout(box).m_offset = {-40, -40};
        Run(c.w, c.h);
        const float k = static_cast<float>(std::min(c.w, c.h)) / 1080;
        const UIRectPx r = Rect(box);
        EXPECT_NEAR(r.width, 300 * k, kEps) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, 150 * k, kEps) << c.w << "x" << c.h;
        EXPECT_NEAR(r.x + r.width, static_cast<float>(c.w) - 40 * k, kEps) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y + r.height, static_cast<float>(c.h) - 40 * k, kEps) << c.w << "x" << c.h;
        TearDown();
    }
}

TEST_F(LayoutTest, APillKeepsItsTextClearOfTheRoundEnds) {
    Layout(*root).m_frame = LayoutFrame::Window;
    GameObject& pill = Box("Pill", *root, {UILayout::kFit, 120});
    Layout(pill).m_roundEnds = true;
    Layout(pill).m_padding = LayoutEdges::Sides(8, 0);
    UILabel& label = Label(pill, "Jetzt bewerten", 64);
    Run(1080, 1920);
    const UIRectPx p = Rect(pill), t = Rect(label.gameObject());
    // Every corner of the text's block lies inside the stadium (two half discs and a box).
    const float r = p.height / 2;
    const float half = label.Layout().height / 2;
    for (float x : {t.x + (t.width - label.Layout().width) / 2, t.x + (t.width + label.Layout().width) / 2}) {
        const float cx = std::clamp(x, p.x + r, p.x + p.width - r);
        EXPECT_LE(std::hypot(x - cx, half), r + kEps) << x;
        // And the padding is kept between the corner and the arc, at the corner's height.
        EXPECT_LE(std::abs(x - cx), std::sqrt(r * r - half * half) - 8 + kEps) << x;
    }
    EXPECT_GT(RoundEndInset(120, 60), 0);
    EXPECT_FLOAT_EQ(RoundEndInset(120, 0), 0);
    EXPECT_FLOAT_EQ(RoundEndInset(120, 120), 60);
}

TEST_F(LayoutTest, ATooTallBoxWithFitScaleShrinksIntoItsFrame) {
    Layout(*root).m_frame = LayoutFrame::Window;
    GameObject& panel = Box("Panel", *root, {900, UILayout::kFit});
    Layout(panel).m_flow = LayoutFlow::Column;
    Layout(panel).m_fitScale = true;
    for (int i = 0; i < 8; ++i) Label(panel, "Row " + std::to_string(i), 64, {UILayout::kFill, 200});
    Run(1688, 780);
    const UIRectPx r = Rect(panel);
    EXPECT_GE(r.y, -kEps);
    EXPECT_LE(r.y + r.height, 780 + kEps);
    EXPECT_LT(r.width, 900 * 780.0f / 1080) << "the whole panel scales, not only its height";
}

TEST_F(LayoutTest, ABoxWithFitScaleShrinksIntoTheRectItIsGiven) {
    // A strip left free beside another screen's column, narrower than the panel.
    Layout(*root).m_frame = LayoutFrame::Window;
    GameObject& panel = Box("Panel", *root, {500, 300});
    Layout(panel).m_frame = LayoutFrame::Rect;
    Layout(panel).m_frameRect = {700, 400, 250, 600};
    Layout(panel).m_fitScale = true;
    Run(1080, 1920);
    const UIRectPx r = Rect(panel);
    EXPECT_NEAR(r.x, 700, kEps);
    EXPECT_NEAR(r.width, 250, kEps);
    EXPECT_NEAR(r.height, 150, kEps) << "both sides shrink by one factor";
    EXPECT_NEAR(r.y, 400 + (600 - 150) / 2.0f, kEps);
}

TEST_F(LayoutTest, LaysOutAgainOnlyWhenTheScreenATextOrAnActiveBoxChanged) {
    Device::SetScreenSize(1080, 1920);
    Layout(*root).m_flow = LayoutFlow::Column;
    UILabel& label = Label(*root, "Play", 64);
    GameObject& extra = Box("Extra", *root, {100, 100});
    UILayoutRoot& layoutRoot = *root->GetComponent<UILayoutRoot>();
    world->Step(1.0f / 60);
    const uint64_t first = layoutRoot.Passes();
    EXPECT_GE(first, 1u);
    world->Step(1.0f / 60);
    EXPECT_EQ(layoutRoot.Passes(), first) << "nothing changed";
    label.m_text = "Spielen";
    world->Step(1.0f / 60);
    EXPECT_EQ(layoutRoot.Passes(), first + 1);
    extra.SetActive(false);
    world->Step(1.0f / 60);
    EXPECT_EQ(layoutRoot.Passes(), first + 2);
    Device::SetScreenSize(390, 844);
    world->Step(1.0f / 60);
    EXPECT_EQ(layoutRoot.Passes(), first + 3);
}

TEST_F(LayoutTest, WithNoScreenItLaysOutOnTheCanvasReferenceScreenWhereTapsAreTaken) {
    // A headless run has no screen size: its taps land on the canvas's reference screen.
    canvas->GetComponent<UICanvas>()->m_referenceResolution = {720, 1280};
    Layout(*root).m_flow = LayoutFlow::Column;
    Layout(*root).m_justify = LayoutAlign::End;
    GameObject& button = Box("Button", *root, {520, 170});
    world->Step(1.0f / 60);
    EXPECT_GE(root->GetComponent<UILayoutRoot>()->Passes(), 1u);
    UIDrawList list;
    BuildUIDrawList(*world, 720, 1280, list);
    const UIRectPx r = Rect(button);
    EXPECT_NEAR(r.width, 520 * 720.0f / 1080, 0.5f);
    EXPECT_NEAR(r.y + r.height, 1280, 0.5f) << "at the bottom of the reference screen";
}

}  // namespace
}  // namespace engine
