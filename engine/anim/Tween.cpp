/*
 * Turns elapsed time into an eased value and runs such tweens by id. Tick moves the running list
 * aside, advances each entry, passes the value to its setter and puts unfinished entries back,
 * while finish callbacks wait until the walk is over.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

float Evaluate(Ease p_ease, float p_t) {
    float t = std::clamp(p_t, 0.0f, 1.0f);
    switch (p_ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

float Tween::Value() const {
    // A zero duration would divide by zero, so it reads as already at the end.
    float t = duration > 0 ? elapsed / duration : 1.0f;
    return from + (to - from) * Evaluate(ease, t);
}

float Tween::Advance(float p_dt) {
    elapsed = std::min(duration > 0 ? duration : 0.0f, elapsed + std::max(0.0f, p_dt));
    if (duration <= 0) elapsed = 0, duration = 0;
    return Value();
}

void Tweener::Play(int p_id, Tween p_tween, Apply p_apply, std::function<void()> p_onDone) {
    Stop(p_id);
    p_tween.elapsed = 0;
    if (p_apply) p_apply(p_tween.Value());
    _running.push_back({p_id, p_tween, std::move(p_apply), std::move(p_onDone)});
}

void Tweener::Stop(int p_id) {
    // During a Tick the walked entries are no longer in _running, so they are flagged here instead
    // of erased, which would upset the loop.
    if (_ticking)
        for (Entry& r : *_ticking)
            if (r.id == p_id) r.stopped = true;
    _running.erase(
        std::remove_if(_running.begin(), _running.end(), [&](const Entry& r) { return r.id == p_id; }),
        _running.end());
}

bool Tweener::Running(int p_id) const {
    return std::any_of(_running.begin(), _running.end(), [&](const Entry& r) { return r.id == p_id; });
}

void Tweener::Tick(float p_dt) {
    // A setter or a finish may start or stop tweens: work on the ones running now.
    std::vector<Entry> now;
    now.swap(_running);
    _ticking = &now;
    std::vector<std::function<void()>> finished;
    for (Entry& r : now) {
        if (r.stopped) continue;
        float v = r.tween.Advance(p_dt);
        if (r.apply) r.apply(v);
        // The setter may have stopped or replaced this id; without this second check the old tween
        // would go back beside its replacement.
        if (r.stopped) continue;
        if (r.tween.Done()) {
            if (r.onDone) finished.push_back(std::move(r.onDone));
        } else {
            _running.push_back(std::move(r));
        }
    }
    _ticking = nullptr;
    // Run last, with the survivors back in _running, so a callback can start or stop tweens as
    // usual.
    for (auto& f : finished) f();
}

void Tweener::Update() {
    Tick(Time::UnscaledDeltaTime());
}

}  // namespace engine
