/*
 * Registers a self-contained scene whose builder makes its own camera, event system and one-button
 * window, and passes the caller's callback from the registration through to the button's click.
 */
#include "game/flow/AlreadyRunning.h"

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuUi.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

void BuildSceneAlreadyRunning(const std::function<void()>& p_confirmed) {
    using namespace MenuUi;
    using engine::GameObject;
    GameObject::Create("AlreadyRunningCamera").AddComponent<engine::Camera>();
    GameObject::Create("AlreadyRunningEventSystem").AddComponent<engine::UIEventSystem>();
    GameObject& root = GameObject::Create("AlreadyRunning");
    GameObject& panel = Window(root, {.width = 900, .spacing = 60});
    Line(panel, "Body", 56).m_text = LanguageManager::GetStringForKey(keys::kAlreadyRunning);
    engine::UIButton& ok = Button(panel, {.name = "AlreadyRunningOkButton",
                                          .size = {520, 170},
                                          .label = LanguageManager::GetStringForKey(keys::kButtonOk)});
    ok.m_defaultFocus = true;
    ok.m_cancel = true;
    // Copied from the builder's closure, which keeps its own callback, so the scene can be built
    // more than once.
    ok.m_onClick = p_confirmed;
}

}  // namespace

void RegisterAlreadyRunningScene(engine::World& p_world, std::function<void()> p_confirmed) {
    // The callback is moved into the closure because the scene may be built after this function
    // returns, when a reference to the parameter would dangle.
    p_world.RegisterScene(kSceneAlreadyRunning,
                          [confirmed = std::move(p_confirmed)] { BuildSceneAlreadyRunning(confirmed); });
}

}  // namespace Tarvo
