// UIRectLayout keeps the walk of the tree between frames: every change must still reach the rects
// exactly as a fresh LayoutUIRects places them, a structural change must walk again, and a frame
// where nothing structural changed must not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// The hierarchy is Canvas > Panel > Plain > Button, with Badge under Overlay. Button therefore
// depends on Panel through an object that has no rect, and a change to one canvas can be told from
// a change to the other. The world's initializer runs before the constructor body, which matters
// because GameObject::Create is not told which world to use.
struct Tree {
    std::unique_ptr<World> world = std::make_unique<World>();
    GameObject* canvas = nullptr;
    GameObject* overlay = nullptr;  // a second canvas, drawn over the first
    GameObject* panel = nullptr;
    GameObject* plain = nullptr;  // no rect: its children are placed in the panel's rect
    GameObject* button = nullptr;
    GameObject* badge = nullptr;

    Tree() {
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<UICanvas>();
        overlay = &GameObject::Create("Overlay");
        overlay->AddComponent<UICanvas>().m_sortOrder = 1;
        panel = &Child("Panel", *canvas);
        // Anchors set apart and a scale other than 1 make this rect depend on its canvas's size,
        // so changes above it have to carry through to Button.
        auto& p = *panel->GetComponent<UIRect>();
        p.m_anchorMin = {0.1f, 0.2f};
        p.m_anchorMax = {0.9f, 0.6f};
        p.m_scale = 0.8f;
        plain = &GameObject::Create("Plain");
        plain->transform().SetParent(&panel->transform(), false);
        button = &Child("Button", *plain);
        badge = &Child("Badge", *overlay);
    }
    // Attaches a UIRect with a non-zero offset and size. Plain is created without this helper
    // precisely so that it has no rect.
    GameObject& Child(const char* p_name, GameObject& p_parent) {
        GameObject& go = GameObject::Create(p_name);
        go.transform().SetParent(&p_parent.transform(), false);
        auto& r = go.AddComponent<UIRect>();
        r.m_anchoredPosition = {30, -40};
        r.m_sizeDelta = {200, 120};
        return go;
    }
    // Dereferences without a check, so pass only objects that hold a UIRect; Plain has none until
    // the "rect added" case gives it one.
    UIRect& Rect(GameObject* p_go) { return *p_go->GetComponent<UIRect>(); }
};

// Collects the screen rects by value, so a later layout of the same world cannot alter a list
// already taken.
std::vector<UIRectPx> Rects(World& p_world) {
    std::vector<UIRect*> rects;
    p_world.FindComponents(rects);
    std::vector<UIRectPx> out;
    for (UIRect* r : rects) out.push_back(r->ScreenRect());
    return out;
}

// Compares exactly, with no tolerance. The size assertion comes first because the loop indexes
// both lists by the length of one.
void ExpectSameRects(const std::vector<UIRectPx>& p_got, const std::vector<UIRectPx>& p_want) {
    ASSERT_EQ(p_got.size(), p_want.size());
    for (size_t i = 0; i < p_got.size(); ++i) {
        EXPECT_EQ(p_got[i].x, p_want[i].x) << i;
        EXPECT_EQ(p_got[i].y, p_want[i].y) << i;
        EXPECT_EQ(p_got[i].width, p_want[i].width) << i;
        EXPECT_EQ(p_got[i].height, p_want[i].height) << i;
    }
}

TEST(UIRectLayoutTest, EveryChangeIsLaidOutAndOnlyStructureWalksAgain) {
    struct Case {
        const char* name;
        bool walks;
        // The width and height are passed by reference so that a case can resize the screen for
        // the next Run.
        std::function<void(Tree&, int& w, int& h)> change;
    } cases[] = {
        {"nothing", false, [](Tree&, int&, int&) {}},
        {"anchors", false,
         [](Tree& t, int&, int&) {
             t.Rect(t.panel).m_anchorMax = {1, 0.7f};
         }},
        {"position", false,
         [](Tree& t, int&, int&) {
             t.Rect(t.button).m_anchoredPosition = {-5, 9};
         }},
        {"size", false,
         [](Tree& t, int&, int&) {
             t.Rect(t.button).m_sizeDelta = {10, 600};
         }},
        {"pivot", false,
         [](Tree& t, int&, int&) {
             t.Rect(t.badge).m_pivot = {0, 1};
         }},
        {"scale", false, [](Tree& t, int&, int&) { t.Rect(t.panel).m_scale = 1.3f; }},
        {"screen size", false, [](Tree&, int& w, int& h) { w = 720, h = 1600; }},
        {"canvas resolution", false,
         [](Tree& t, int&, int&) {
             t.canvas->GetComponent<UICanvas>()->m_referenceResolution = {800, 1200};
         }},
        {"deactivated", true, [](Tree& t, int&, int&) { t.plain->SetActive(false); }},
        {"re-parented", true,
         [](Tree& t, int&, int&) { t.button->transform().SetParent(&t.overlay->transform(), false); }},
        {"rect added", true,
         [](Tree& t, int&, int&) {
             // Plain now has a rect of its own between Panel and Button, so Button's parent rect
             // changes as well.
             t.plain->AddComponent<UIRect>().m_sizeDelta = {50, 50};
         }},
        {"rect destroyed", true, [](Tree& t, int&, int&) { t.world->RequestDestroy(t.Rect(t.panel)); }},
        {"canvas disabled", true,
         [](Tree& t, int&, int&) { t.overlay->GetComponent<UICanvas>()->SetEnabled(false); }},
        {"canvas order", true,
         [](Tree& t, int&, int&) { t.overlay->GetComponent<UICanvas>()->m_sortOrder = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        int w = 1080, h = 1920;
        UIRectLayout layout;
        layout.Run(*tree.world, w, h);
        // This second run, with nothing changed, must reuse the first one's walk: two runs, one
        // walk.
        layout.Run(*tree.world, w, h);
        ASSERT_EQ(layout.Walks(), 1u);
        c.change(tree, w, h);
        layout.Run(*tree.world, w, h);
        EXPECT_EQ(layout.Walks(), c.walks ? 2u : 1u);
        // Taken before LayoutUIRects runs, since that lays out the same components again.
        const std::vector<UIRectPx> got = Rects(*tree.world);
        std::vector<UICanvas*> scratch;
        LayoutUIRects(*tree.world, w, h, scratch);
        ExpectSameRects(got, Rects(*tree.world));
        // Compares the canvas pointers in order, so a stale order or a canvas wrongly kept also
        // fails.
        EXPECT_EQ(layout.Canvases(), scratch);
    }
}

}  // namespace
}  // namespace engine
