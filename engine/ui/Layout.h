// Screens laid out by rules instead of positions. A UILayout on a widget's object says how big the
// widget wants to be and how the children that have a UILayout too are placed: stacked in a Column
// or a Row with spacing and alignment, or each anchored (Free) to its parent's inner box, to the
// window or to the safe area. A UILayoutRoot on the top box lays the tree out before the frame is
// drawn whenever the screen, the safe area, a text or the set of active boxes changed, and writes
// the result into the ordinary UIRect (anchors, position, size, m_layoutScale) and UILabel fields:
// drawing, hit tests and the tweens of m_scale (a popup growing in, a button's squash) work on
// those unchanged. Children without a UILayout (a button's face, shadow and focus ring, a widget
// built by positions) keep their UIRect and are drawn at their box's scale: stretch them over it.
//
// Units: layout units are reference pixels of the 1080 x 1920 portrait screen times one factor,
// the screen's short side over 1080 (LayoutScale): a landscape window or a tablet gets the sizes
// of the phone it would be held as. A box with m_fitScale lays its subtree out smaller when it
// does not fit its frame (a tall popup in a landscape window).
//
// Text: a box on an object with a UILabel is as big as its text. The label's m_fontSize, as first
// laid out, is the largest size; when the text is too wide it shrinks by whole pixel sizes down to
// m_minFontSize on one line, then wraps at word breaks (Chinese and Japanese between characters,
// never before a closing mark); a word never breaks: it shrinks below the floor instead. A text
// box has no padding of its own: pad the box around it. m_roundEnds keeps a pill's content clear
// of its rounded ends.
//
//     GameObject& screen = GameObject::Create("Settings");  // its parent spans the screen
//     screen.transform().SetParent(&canvas.transform(), false);
//     screen.AddComponent<UIRect>().Stretch();
//     screen.AddComponent<UILayoutRoot>();
//     UILayout& column = screen.AddComponent<UILayout>();
//     column.m_size = {UILayout::kFill, UILayout::kFill};  // all of the safe area
//     column.m_frame = LayoutFrame::SafeArea;
//     column.m_flow = LayoutFlow::Column;
//     column.m_spacing = 40;
//     column.m_padding = LayoutEdges::All(32);
//     GameObject& title = GameObject::Create("Title");     // a row of text, 96 down to 60
//     title.transform().SetParent(&screen.transform(), false);
//     title.AddComponent<UIRect>();
//     title.AddComponent<UILabel>().m_fontSize = 96;
//     title.AddComponent<UILayout>().m_minFontSize = 60;
//
// The game's screens say the same in a line each with LaidUi's LaidScreen, Stack, Box and BoxText
// (game/presentation/LaidUi.h); a MenuUi::Button under a box is laid out too.
#pragma once

#include <cstdint>

#include "engine/ui/UI.h"

namespace engine {

enum class LayoutFlow { Free, Column, Row };
// Where a Free child is anchored: its parent's inner box, the whole window, the safe area, or a
// rect the game works out itself (m_frameRect: room left free by another screen).
enum class LayoutFrame { Parent, Window, SafeArea, Rect };
// Along a stack (main axis): where the run of children sits, or spread with equal gaps. Across
// it: where each child sits (Between counts as Center).
enum class LayoutAlign { Start, Center, End, Between };

struct LayoutEdges {
    float left = 0, top = 0, right = 0, bottom = 0;  // layout units
    static constexpr LayoutEdges All(float p_v) { return {p_v, p_v, p_v, p_v}; }
    static constexpr LayoutEdges Sides(float p_x, float p_y) { return {p_x, p_y, p_x, p_y}; }
};

class UILayout final : public Component {
public:
    static constexpr float kFit = 0;    // a size that follows the content
    static constexpr float kFill = -1;  // the parent's inner span (in a stack's direction: a share
                                        // of what the other children leave)
    // Own size, layout units per axis: above 0 fixed, kFit or kFill; then clamped to min and max
    // (a max of 0: none).
    Vec2 m_size{kFit, kFit};
    Vec2 m_minSize, m_maxSize;
    LayoutEdges m_padding;
    bool m_roundEnds = false;  // the box is a pill: the side padding grows to clear its round ends

    // How this box places its children that have a UILayout.
    LayoutFlow m_flow = LayoutFlow::Free;
    float m_spacing = 0;                         // layout units between stacked children
    LayoutAlign m_justify = LayoutAlign::Start;  // along the stack
    LayoutAlign m_align = LayoutAlign::Center;   // across the stack

    // As a Free child (or the root): the point m_anchor (0..1 of both) of the frame and of this
    // box coincide, then m_offset moves it (layout units, y down).
    LayoutFrame m_frame = LayoutFrame::Parent;
    Vec2 m_anchor{0.5f, 0.5f};
    Vec2 m_offset;
    bool m_fitScale = false;  // too big for its frame: the whole subtree is laid out smaller
    // With LayoutFrame::Rect: the frame in window pixels from the top left; an empty one stands for
    // the safe area. The change check does not see it: SetDirty the root after moving it.
    UIRectPx m_frameRect;

    float m_minFontSize = 0;   // reference pixels; 0: 28, or the label's size when it is smaller
    bool m_wrapFirst = false;  // body text: wrap at the full size before shrinking

private:
    friend class LayoutPass;
    float _fontSize = 0;  // the label's largest size, taken the first time it is laid out
};

// Lays out the tree under its object (which must have a UILayout and a UIRect): at Start, then in
// LateUpdate when something it depends on changed, for Device's screen size (none reported, as in a
// headless run: the canvas's reference size) and safe area. The frames are the window's and the
// safe area's; the result is written against the parent's rect as the UI last placed it (a node
// kept to the safe area), or the window's under a canvas. A tool that needs the rects at once calls
// Apply.
class UILayoutRoot final : public Component {
public:
    // Lays the tree out now for a screen of p_w x p_h pixels and the device's safe area.
    void Apply(int p_w, int p_h, FontSet& p_fonts = FontSet::Default());
    // Something the change check does not see (a UILayout's field) moved: lay out again.
    void SetDirty() { _signature = 0; }
    [[nodiscard]] uint64_t Passes() const { return _passes; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    [[nodiscard]] uint64_t Signature(int p_w, int p_h) const;
    [[nodiscard]] UIRectPx ParentRect(int p_w, int p_h) const;
    uint64_t _signature = 0;
    uint64_t _passes = 0;
};

// Screen pixels per layout unit: the short side over 1080.
[[nodiscard]] float LayoutScale(int p_w, int p_h);
// How far in from each end of a pill of height p_h (radius p_h / 2) content p_contentH tall and
// centred must start to stay clear of the round end, pixels.
[[nodiscard]] float RoundEndInset(float p_h, float p_contentH);

}  // namespace engine
