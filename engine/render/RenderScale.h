// The share of the screen's resolution the 3-D scene is drawn at before it is stretched over the
// screen. The interface is drawn afterwards at full resolution, so text never softens; the floor
// keeps the dogs sharp: a scene is never drawn coarser than `minScale` of the screen's side, nor
// with fewer than `minShortSide` pixels across its short side (a small phone's screen stays at 1).
//
// Adaptive: fed each frame's measured cost (CPU milliseconds, every thread, so a software
// rasteriser's work counts), it steps the scale down while frames cost more than the budget and
// back up only when the frames at the next step up, costing as many times more as they have more
// pixels, would still fit. A step down that did not make frames cheaper (stretching the smaller
// picture over the screen costs more than the pixels it saved, as on a software rasteriser) is
// taken back, and the scale never goes that low again. A fixed scale ignores the costs
// (screenshots, tests).
#pragma once

namespace engine {

struct RenderScaleDesc {
    float budgetMs = 3.0f;   // what a frame may cost before the scene gets coarser
    float minScale = 0.5f;   // of the screen's side
    int minShortSide = 540;  // scene pixels across the screen's short side
    float step = 0.125f;     // of the screen's side, per change
    int windowFrames = 30;   // frames averaged for each decision
    int settleFrames = 4;    // frames ignored after a change (frames in flight still cost the old)
    float mustSave = 0.1f;   // share of a frame's cost a step down must save to be kept
};

class RenderScaler {
public:
    explicit RenderScaler(RenderScaleDesc p_desc = {}) : _desc(p_desc) {}

    // The lowest scale a screen of this size (in pixels) is ever drawn at, at most 1.
    [[nodiscard]] float Floor(int p_width, int p_height) const;
    // One frame's cost; returns the scale for the next frame on a screen of this size.
    float AddFrame(float p_costMs, int p_width, int p_height);
    // A scale for every frame from now on, clamped to (0, 1]; 0 goes back to adaptive, from 1.
    void Fix(float p_scale);
    [[nodiscard]] bool Fixed() const { return _fixed; }
    // The scale for a screen of this size: never under the floor when adaptive.
    [[nodiscard]] float Scale(int p_width, int p_height) const;
    // The scene's size in pixels at the scale, at least 1x1.
    static void ScaledSize(float p_scale, int p_width, int p_height, int& p_outWidth, int& p_outHeight);

private:
    void Restart();
    void Decide(double p_meanMs, float p_floor);

    RenderScaleDesc _desc;
    float _scale = 1;
    bool _fixed = false;
    int _frames = 0, _skip = 0;
    double _sumMs = 0;
    double _costAbove = 0;  // mean cost at the scale just stepped down from; 0 once judged
    float _lowest = 0;      // no step down below this (one was taken back)
};

}  // namespace engine
