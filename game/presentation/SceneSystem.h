// Every scene change goes through SceneSystem: the screen fades to an overlay, the scene is loaded
// behind it and the overlay fades away again. One lives for the whole run (the first one created
// is kept across loads; later ones give way). It also drives a short flash overlay.
//
// A fade of m_time 0 or less ends at once (its end state applied, its callback run), and a request
// made while no SceneSystem exists loads the scene directly, so a scene change can never hang.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Curve.h"
#include "engine/ui/UI.h"

namespace Tarvo {

enum class FadeMode : int { In = 0, Out = 1 };

class SceneSystem : public engine::Component {
public:
    engine::Curve m_fadeCurve = engine::Curve::Linear({{0, 0}, {1, 1}});
    float m_time = 0.35f;  // seconds per fade
    engine::Ref<engine::GameObject> m_root;
    engine::Ref<engine::UIGroup> m_fadeGroup;
    engine::Ref<engine::GameObject> m_rootFlash;
    engine::Ref<engine::UIGroup> m_flashGroup;

    static SceneSystem* Instance() { return s_instance.Get(); }
    static void Load(const std::string& p_sceneName);
    static void StartFadeInOut(const std::function<void()>& p_onTransition);
    static void StartFade(FadeMode p_fade, std::function<void()> p_onFadeFinish);
    static void FlashEffect(float p_timeFlash);

    // Starts covered (the app's first frame shows the overlay, then fades in on the first load).
    void StartCovered();
    [[nodiscard]] FadeMode Fade() const { return _fade; }
    [[nodiscard]] bool Fading() const { return _currentTime > 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetFadeOpacity(float p_value);
    void SetFlashOpacity(float p_value);

    static inline engine::Ref<SceneSystem> s_instance;
    float _timeFlash = 0;
    float _currentFlashTime = 0;
    float _currentTime = 0;
    FadeMode _fade = FadeMode::In;
    std::function<void()> _onFadeFinish;
};

// Asks for a scene change: now (Load), later (LoadWithDelay), or by itself m_autoLoad seconds
// after its first frame when that is above 0. Load wraps SceneSystem::Load in one more fade
// request; the screen is covered when that one's transition runs, so the inner request loads at
// once and the change is still a single fade out, load, fade in.
class LoadScene : public engine::Component {
public:
    std::string m_sceneName;
    float m_autoLoad = 0;  // seconds

    void Load();
    void LoadWithDelay(float p_delay);

protected:
    void Start() override;
};

}  // namespace Tarvo
