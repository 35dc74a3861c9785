/*
 * Steers the scale by the mean cost of a window of frames. AddFrame skips the settling frames,
 * sums the rest and passes each full window's mean to Decide, which moves the scale by at most one
 * step. A step down stays on trial until the next window, and every change of scale starts a fresh
 * window.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderScaler::Floor(int p_width, int p_height) const {
    // With the default settings a short side of 720 gives 540 / 720 = 0.75, 1080 gives 0.5, and
    // 540 or less gives 1. The outer max keeps a zero size from dividing by zero.
    const int shortSide = std::max(1, std::min(p_width, p_height));
    const float bySide = static_cast<float>(_desc.minShortSide) / static_cast<float>(shortSide);
    return std::clamp(std::max(_desc.minScale, bySide), 0.01f, 1.0f);
}

float RenderScaler::Scale(int p_width, int p_height) const {
    return _fixed ? _scale : std::max(_scale, Floor(p_width, p_height));
}

void RenderScaler::Fix(float p_scale) {
    _fixed = p_scale > 0;
    _scale = _fixed ? std::min(p_scale, 1.0f) : 1.0f;
    _costAbove = 0;
    _lowest = 0;
    Restart();
}

void RenderScaler::Restart() {
    _frames = 0;
    _sumMs = 0;
    _skip = _desc.settleFrames;
}

float RenderScaler::AddFrame(float p_costMs, int p_width, int p_height) {
    if (_fixed) return _scale;
    const float floor = Floor(p_width, p_height);
    if (_scale < floor) {  // the screen grew
        _scale = floor;
        // The scale rose because of the size, not the cost, so a pending trial would compare
        // unlike frames.
        _costAbove = 0;
        Restart();
    }
    if (_skip > 0) {
        --_skip;
        return _scale;
    }
    _sumMs += p_costMs;
    if (++_frames < std::max(1, _desc.windowFrames)) return _scale;
    const float before = _scale;
    Decide(_sumMs / _frames, floor);
    if (_scale != before)
        Restart();
    else
        _frames = 0, _sumMs = 0;
    return _scale;
}

void RenderScaler::Decide(double p_meanMs, float p_floor) {
    if (_costAbove > 0) {  // the first window after a step down
        // With mustSave 0.1, a step taken at 4 ms must bring the mean under 3.6 ms; otherwise it
        // is undone and _lowest bars a retry.
        const bool paid = p_meanMs < _costAbove * (1 - _desc.mustSave);
        _costAbove = 0;
        if (!paid) {
            _scale = std::min(1.0f, _scale + _desc.step);
            _lowest = _scale;
            return;
        }
    }
    const float down = std::max(p_floor, _scale - _desc.step);
    if (p_meanMs > _desc.budgetMs && down < _scale && down >= _lowest) {
        _costAbove = p_meanMs;
        _scale = down;
    } else if (_scale < 1) {
        const float up = std::min(1.0f, _scale + _desc.step);
        // Cost is taken to grow with the pixel count, the square of the scale: from 0.875 to 1
        // that is about 1.31 times, so a 3 ms budget needs a mean under roughly 2.3 ms.
        const double ratio = static_cast<double>(up) / _scale;
        if (p_meanMs * ratio * ratio < _desc.budgetMs) _scale = up;
    }
}

void RenderScaler::ScaledSize(float p_scale, int p_width, int p_height, int& p_outWidth, int& p_outHeight) {
    p_outWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(p_width) * p_scale)));
    p_outHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(p_height) * p_scale)));
}

}  // namespace engine
