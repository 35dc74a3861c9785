/*
 * Turns scene changes into timed opacity ramps. The static calls set mode, countdown and callback
 * on the one instance; Update then counts down, sets the overlay's opacity and runs the callback
 * at the end. A scene change is two chained fades: the callback of the fade out loads the scene
 * and starts the fade in. Only one callback is stored, so each StartFade replaces the last. The
 * flash has its own countdown and can overlap a fade.
 */
#include "game/presentation/SceneSystem.h"

#include "engine/core/World.h"
#include "game/presentation/Popup.h"

namespace Tarvo {

void SceneSystem::Awake() {
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

// Out with a zero countdown means covered and idle: Update leaves it alone, and the next
// StartFadeInOut runs its transition at once instead of fading out first.
void SceneSystem::StartCovered() {
    _fade = FadeMode::Out;
    _currentTime = 0;
    if (engine::GameObject* root = m_root.Get()) root->SetActive(true);
    SetFadeOpacity(1);
}

void SceneSystem::SetFadeOpacity(float p_value) {
    if (engine::UIGroup* g = m_fadeGroup.Get()) g->m_alpha = p_value;
}
void SceneSystem::SetFlashOpacity(float p_value) {
    if (engine::UIGroup* g = m_flashGroup.Get()) g->m_alpha = p_value;
}

void SceneSystem::StartFade(FadeMode p_fade, std::function<void()> p_onFadeFinish) {
    SceneSystem* self = Instance();
    if (!self) return;
    if (engine::GameObject* root = self->m_root.Get()) root->SetActive(true);
    self->_fade = p_fade;
    self->_onFadeFinish = std::move(p_onFadeFinish);
    if (self->m_time <= 0) {
        // Nothing to animate: the end state now, then the callback.
        self->_currentTime = 0;
        self->SetFadeOpacity(p_fade == FadeMode::Out ? 1.0f : 0.0f);
        if (p_fade == FadeMode::In)
            if (engine::GameObject* root = self->m_root.Get()) root->SetActive(false);
        // With m_time 0 a whole change nests here: Out sets opacity 1, its callback runs the
        // transition, then In sets 0 and hides the root, all before the outer call returns.
        std::function<void()> finish = self->_onFadeFinish;
        if (finish) finish();
        return;
    }
    self->_currentTime = self->m_time;
}

void SceneSystem::StartFadeInOut(const std::function<void()>& p_onTransition) {
    SceneSystem* self = Instance();
    if (!self) {
        if (p_onTransition) p_onTransition();
        return;
    }
    if (self->_fade == FadeMode::Out) {
        if (p_onTransition) p_onTransition();
        StartFade(FadeMode::In, nullptr);
        return;
    }
    // Captured by value: a timed fade ends in a later Update, when the caller's reference may be
    // gone.
    StartFade(FadeMode::Out, [p_onTransition] {
        if (p_onTransition) p_onTransition();
        StartFade(FadeMode::In, nullptr);
    });
}

void SceneSystem::Load(const std::string& p_sceneName) {
    auto transition = [p_sceneName] {
        Popup::count = 0;
        if (engine::World::HasCurrent()) engine::World::Current().LoadScene(p_sceneName);
    };
    if (!Instance()) return transition();
    StartFadeInOut(transition);
}

void SceneSystem::FlashEffect(float p_timeFlash) {
    SceneSystem* self = Instance();
    if (!self) return;
    self->_timeFlash = p_timeFlash;
    if (engine::GameObject* flash = self->m_rootFlash.Get()) flash->SetActive(true);
    self->_currentFlashTime = p_timeFlash;
}

void SceneSystem::Update() {
    // Fades are the screen's, not the match's: a match paused under one (the app sent to the
    // background as a scene fades in) must not leave the overlay frozen over the pause card.
    const bool stopped = engine::World::Current().Time().timeScale <= 0;
    const float dt = stopped ? engine::Time::UnscaledDeltaTime() : engine::Time::SmoothDeltaTime();
    if (_currentFlashTime > 0) {
        const float h = _timeFlash * 0.5f;
        _currentFlashTime = std::max(_currentFlashTime - dt, 0.0f);
        if (h <= 0) {
            SetFlashOpacity(0);
            if (engine::GameObject* flash = m_rootFlash.Get()) flash->SetActive(false);
        } else if (_currentFlashTime >= h) {
            // Rises in the first half, falls in the second. With a linear curve and a 0.4 s flash,
            // h is 0.2: 0.3 s left gives 1 - 0.1 / 0.2 = 0.5 going up, 0.1 s left gives 0.5 going
            // down.
            SetFlashOpacity(m_fadeCurve.Evaluate(1 - (_currentFlashTime - h) / h));
        } else {
            float u = 1 - _currentFlashTime / h;
            SetFlashOpacity(1 - m_fadeCurve.Evaluate(u));
            if (u >= 1)
                if (engine::GameObject* flash = m_rootFlash.Get()) flash->SetActive(false);
        }
    }
    if (_currentTime > 0) {
        // Stopping at exactly 0 makes t exactly 1, so the end branch runs once per fade. m_time
        // must stay above 0 while a fade runs, since it is the divisor.
        _currentTime = std::max(_currentTime - dt, 0.0f);
        const float t = 1 - _currentTime / m_time;
        const float v = m_fadeCurve.Evaluate(t);
        SetFadeOpacity(_fade == FadeMode::Out ? v : 1 - v);
        if (t >= 1) {
            if (_fade == FadeMode::In)
                if (engine::GameObject* root = m_root.Get()) root->SetActive(false);
            // Copied: the callback may start the next fade, which replaces the stored one.
            std::function<void()> finish = _onFadeFinish;
            if (finish) finish();
        }
    }
}

void LoadScene::Start() {
    if (m_autoLoad > 0) LoadWithDelay(m_autoLoad);
}

void LoadScene::Load() {
    // The lambda holds its own copy of the name, so it needs nothing from this component when the
    // fade out ends.
    std::string name = m_sceneName;
    SceneSystem::StartFadeInOut([name] { SceneSystem::Load(name); });
}

void LoadScene::LoadWithDelay(float p_delay) {
    Invoke(p_delay, [this] { Load(); });
}

}  // namespace Tarvo
