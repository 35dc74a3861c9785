// What the screens need from the scene's menu controller, which sits above them in flow: the moves
// between the home screen, the collection and dress-up and the match, and the layers each builder
// hands back for the controller to switch.
//
// The controller registers itself when it wakes and leaves when it is destroyed; between scenes
// there is none, and a button pressed then does nothing.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class MenuNavigation {
public:
    static MenuNavigation* Instance() { return s_navigation; }

    // The home screen's two buttons, the collection's and dress-up's back (dress-up goes back to
    // where it was opened from), and play.
    virtual void ShowCollection() = 0;
    virtual void ShowCustomize() = 0;
    virtual void HideCustomize() = 0;
    virtual void BackFromCustomize() = 0;
    virtual void Play() = 0;
    // A skipped found present: the rest of the scene start goes on without it.
    virtual void ContinueAfterPresent() = 0;
    // The home menu waits for the player: no popup, the play button reachable.
    [[nodiscard]] virtual bool HomeReady() const = 0;
    // The dog collection's screen; null before the menu canvas is built.
    [[nodiscard]] virtual engine::GameObject* CollectionScreen() const = 0;

protected:
    MenuNavigation() = default;
    ~MenuNavigation() = default;
    MenuNavigation(const MenuNavigation&) = delete;
    MenuNavigation& operator=(const MenuNavigation&) = delete;

    static inline MenuNavigation* s_navigation = nullptr;
};

// The layers the menus' builders make, named as the controller's fields they go into.
struct MenuLayers {
    engine::Ref<engine::GameObject> m_customize;   // the layer of the collection and dress-up screens
    engine::Ref<engine::GameObject> m_collection;  // the dog collection, inside m_customize
    engine::Ref<engine::GameObject> m_dressUp;     // the dress-up screen, inside m_customize
    engine::Ref<engine::GameObject> m_home;
    engine::Ref<engine::GameObject> m_menu;
    engine::Ref<engine::GameObject> m_start;
    engine::Ref<engine::GameObject> m_tuto;
    engine::Ref<engine::GameObject> m_versus;
    engine::Ref<engine::GameObject> m_alert;
};

}  // namespace Tarvo
