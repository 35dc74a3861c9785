/*
 * Keeps the number of open blurring popups and the blur behind them in step. Display and Register
 * raise the count and mark the node as counted; ClosePopup lowers it only for a marked node and
 * stops the blur at zero.
 */
#include "game/presentation/Popup.h"

#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/presentation/BlurSystem.h"

namespace Tarvo {

void Popup::Register(engine::GameObject& p_node, bool p_blur) {
    NotificationSystem::Publish(PopupDisplayEvent{});
    Popup* mark = p_node.GetComponent<Popup>();
    if (!mark) mark = &p_node.AddComponent<Popup>();
    mark->m_blur = p_blur;
    // Registering a counted node again publishes the event once more but leaves the count alone.
    if (p_blur && !mark->_counted) {
        mark->_counted = true;
        count += 1;
        BlurSystem::BlurScreen(BlurMode::Normal);
    }
}

engine::GameObject& Popup::Display(const std::string& p_template, bool p_blur) {
    engine::World& world = engine::World::Current();
    // Announce and blur first, as the popup's own creation code may read the count.
    NotificationSystem::Publish(PopupDisplayEvent{});
    if (p_blur) {
        count += 1;
        BlurSystem::BlurScreen(BlurMode::Normal);
    }
    engine::GameObject& node = world.Instantiate(p_template);
    Popup* mark = node.GetComponent<Popup>();
    if (!mark) mark = &node.AddComponent<Popup>();
    mark->m_blur = p_blur;
    // The count went up before the node existed, so the mark that lets ClosePopup take it back is
    // set only here.
    mark->_counted = p_blur;
    return node;
}

void Popup::ClosePopup(engine::GameObject* p_node, bool p_blurStop) {
    if (!p_node || p_node->DestroyRequested() || !p_node->IsAlive()) return;
    Popup* mark = p_node->GetComponent<Popup>();
    if (mark && mark->_closed) return;
    if (mark) mark->_closed = true;
    bool uncount = p_blurStop && mark && mark->_counted && count > 0;
    if (uncount) {
        mark->_counted = false;
        count -= 1;
        if (count == 0) BlurSystem::BlurStop();
    }
    engine::Destroy(*p_node);
    // Announced last: a handler that asks whether popups remain sees the count without this one.
    NotificationSystem::Publish(PopupHideEvent{});
}

void Popup::DisplayPopup() {
    if (!m_popup.empty()) Display(m_popup, m_blur);
}

void Popup::Close() {
    // Passing m_blur means a popup shown without blur never asks for an uncount.
    ClosePopup(&gameObject(), m_blur);
}

}  // namespace Tarvo
