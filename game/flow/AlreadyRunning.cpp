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
    using engine::Vec2;
    GameObject::Create("AlreadyRunningCamera").AddComponent<engine::Camera>();
    GameObject::Create("AlreadyRunningEventSystem").AddComponent<engine::UIEventSystem>();
    GameObject& root = GameObject::Create("AlreadyRunning");
    const Vec2 panelSize{900, 640};
    GameObject& panel = PopupRoot(root, panelSize);
    GameObject& body = Node("Body", panel);
    Place(body, {0.5f, 0}, {0.5f, 0}, {0, 90}, {panelSize.x - 120, 300});
    Text(body, LanguageManager::GetStringForKey(keys::kAlreadyRunning), 56, kPanelInk);
    engine::UIButton& ok = Button(panel, {.name = "AlreadyRunningOkButton",
                                          .anchor = {0.5f, 1},
                                          .position = {0, -120},
                                          .size = {520, 170},
                                          .label = LanguageManager::GetStringForKey(keys::kButtonOk)});
    ok.m_defaultFocus = true;
    ok.m_cancel = true;
    ok.m_onClick = p_confirmed;
}

}  // namespace

void RegisterAlreadyRunningScene(engine::World& p_world, std::function<void()> p_confirmed) {
    p_world.RegisterScene(kSceneAlreadyRunning,
                          [confirmed = std::move(p_confirmed)] { BuildSceneAlreadyRunning(confirmed); });
}

}  // namespace Tarvo
