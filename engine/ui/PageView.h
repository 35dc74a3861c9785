// A horizontal paging scroll view (the carousels). PagingModel is its motion alone, in any unit:
// a finger drags the content, a release snaps to a page, a flick carries on by inertia and may pass
// several pages, keys step one page; everything eases on a critically damped spring. UIPageView
// puts the model on a rect: its child m_content slides, each page is a child of the content laid
// one page width apart, and the pointer, the keys and the gamepad drive it.
//
// Offsets grow towards later pages: offset k * pageWidth centres page k, and the content sits at
// x = -offset.
#pragma once

#include "engine/ui/Widgets.h"

namespace engine {

class PagingModel {
public:
    static constexpr float kSpring = 14;             // 1/s: how briskly the view settles on its page
    static constexpr float kProjection = 0.22f;      // s: how far a release's speed carries the content
    static constexpr float kFlickSpeed = 1.2f;       // page widths per second: at least one page turns
    static constexpr float kEdgeResistance = 0.35f;  // a drag past either end moves this much

    void SetPages(int p_count, float p_pageWidth);
    [[nodiscard]] int PageCount() const { return _count; }

    // Moves to page p_page at once (out of range: ignored).
    void GoTo(int p_page);
    // Eases towards page target + p_delta (clamped), as a key press does.
    void Step(int p_delta);

    void BeginDrag();
    // The finger moved p_delta (positive: rightwards, so the content follows it to earlier pages)
    // over p_dt seconds.
    void Drag(float p_delta, float p_dt);
    // The finger lifted: pick the page the motion carries to.
    void EndDrag();

    // Advances the spring by p_dt seconds (nothing while dragging).
    void Advance(float p_dt);

    [[nodiscard]] float Offset() const { return _offset; }
    [[nodiscard]] int Target() const { return _target; }
    [[nodiscard]] bool Dragging() const { return _dragging; }
    // The page nearest the centre of the view, also during a drag.
    [[nodiscard]] int CurrentPage() const;
    [[nodiscard]] bool Settled() const;

private:
    [[nodiscard]] int Clamp(int p_page) const;
    int _count = 1;
    float _width = 1;
    float _offset = 0;
    float _velocity = 0;
    int _target = 0;
    int _dragFrom = 0;
    bool _dragging = false;
};

class UIPageView : public Component {
public:
    Ref<UIRect> m_content;    // slides; its children are the pages, child k is page k
    float m_pageWidth = 600;  // reference pixels between two page centres
    // A tap (a press and release that did not drag) at this signed distance in pages from the
    // centred page; optional.
    std::function<void(int)> m_onTap;

    // Re-parents p_holder under the content as the next page.
    void AddPage(GameObject& p_holder);
    // Lays the pages out one page width apart and keeps the current page in view.
    void Refresh();
    void GoToPage(int p_page);
    // The content position (x, reference pixels) that centres page p_page.
    [[nodiscard]] float PositionOfPage(int p_page) const;
    [[nodiscard]] int CurrentPage() const { return _model.CurrentPage(); }
    [[nodiscard]] PagingModel& Model() { return _model; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply();
    [[nodiscard]] float ReferenceScale() const;
    PagingModel _model;
    Ref<UIButton> _button;
    float _lastX = 0;  // pointer x of the previous frame, screen pixels
    float _moved = 0;  // screen pixels travelled by the current press
    bool _pressed = false;
    bool _stickHeld = false;
};

}  // namespace engine
