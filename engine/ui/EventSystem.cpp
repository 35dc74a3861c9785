#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Pointer targets in draw order: the last one holding a point is the one on top. p_groups, when
// given, receives every group met with the m_interactable it had.
void CollectTargets(const Transform& p_t, bool p_interactable, std::vector<Component*>& p_out,
                    std::vector<std::pair<const UIGroup*, bool>>* p_groups = nullptr) {
    GameObject& go = p_t.gameObject();
    if (!go.ActiveInHierarchy()) return;
    if (auto* g = go.GetComponent<UIGroup>()) {
        if (p_groups) p_groups->emplace_back(g, g->m_interactable);
        if (g->Enabled() && !g->m_interactable) p_interactable = false;
    }
    if (p_interactable && go.GetComponent<UIRect>()) {
        if (auto* b = go.GetComponent<UIButton>(); b && b->Enabled())
            p_out.push_back(b);
        else if (auto* r = go.GetComponent<UIRaycastTarget>(); r && r->Enabled())
            p_out.push_back(r);
    }
    for (const Transform* c : p_t.Children()) CollectTargets(*c, p_interactable, p_out, p_groups);
}

// p_canvases as the layout leaves them: the living ones, in draw order.
void AllTargets(const std::vector<UICanvas*>& p_canvases, std::vector<Component*>& p_out) {
    p_out.clear();
    for (UICanvas* c : p_canvases)
        if (c->IsActiveAndEnabled()) CollectTargets(c->gameObject().transform(), true, p_out);
}

void LivingCanvases(World& p_world, std::vector<UICanvas*>& p_out) {
    p_out.clear();
    for (UICanvas* c : p_world.Registry<UICanvas>().Items())
        if (c->IsAlive() && !c->gameObject().DestroyRequested()) p_out.push_back(c);
    std::stable_sort(p_out.begin(), p_out.end(),
                     [](UICanvas* a, UICanvas* b) { return a->m_sortOrder < b->m_sortOrder; });
}

void AllTargets(World& p_world, std::vector<Component*>& p_out) {
    std::vector<UICanvas*> canvases;
    LivingCanvases(p_world, canvases);
    AllTargets(canvases, p_out);
}

// TopAt over targets whose rects are known (every target has one: CollectTargets asks for it).
Component* TopAt(const std::vector<Component*>& p_targets, const std::vector<UIRect*>& p_rects,
                 Vec2 p_point) {
    for (size_t i = p_targets.size(); i-- > 0;)
        if (p_rects[i]->ScreenRect().Contains(p_point)) return p_targets[i];
    return nullptr;
}

Component* TopAt(const std::vector<Component*>& p_targets, Vec2 p_point) {
    for (auto it = p_targets.rbegin(); it != p_targets.rend(); ++it)
        if (auto* rect = (*it)->GetComponent<UIRect>(); rect && rect->ScreenRect().Contains(p_point))
            return *it;
    return nullptr;
}

Vec2 Centre(const UIButton& p_button) {
    // The button must have a UIRect, as the pointer is used unchecked; CollectTargets lists only
    // objects that have one.
    const UIRectPx& r = p_button.GetComponent<UIRect>()->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

Component* UIHitTest(World& p_world, Vec2 p_screenPx) {
    std::vector<Component*> targets;
    AllTargets(p_world, targets);
    return TopAt(targets, p_screenPx);
}

Vec2 PointerToUI(Vec2 p_pointer, int p_screenH) {
    // With a screen 1920 high, a pointer at y = 1900, near the top, becomes y = 20.
    return {p_pointer.x, static_cast<float>(p_screenH) - p_pointer.y};
}

void UIEventSystem::Awake() {
    s_current = this;
}

void UIEventSystem::Update() {
    Process();
}

void UIEventSystem::ScreenSize(int& p_w, int& p_h) const {
    p_w = Device::ScreenWidth();
    p_h = Device::ScreenHeight();
    if (p_w > 0 && p_h > 0) return;
    // Used when either reported dimension is not positive and no living canvas offers its
    // reference resolution.
    p_w = 1080, p_h = 1920;
    // The first canvas a walk over the objects would meet.
    for (UICanvas* canvas : gameObject().world().Registry<UICanvas>().Items())
        if (canvas->IsAlive() && !canvas->DestroyRequested() && !canvas->gameObject().DestroyRequested()) {
            p_w = static_cast<int>(canvas->m_referenceResolution.x);
            p_h = static_cast<int>(canvas->m_referenceResolution.y);
            break;
        }
}

void UIEventSystem::SetFocus(UIButton* p_button) {
    // The old flag is cleared before the new one is set, so focusing the same button again leaves
    // it focused, and null just clears the focus.
    if (UIButton* old = _focus.Get()) old->_focused = false;
    _focus = p_button;
    if (p_button) p_button->_focused = true;
}

const UIEventSystem::Targets& UIEventSystem::CurrentTargets(const std::vector<UICanvas*>& p_canvases) const {
    // What the walk finds changes only with the structure (activity, enabling, parents, components)
    // or a group's m_interactable, a plain field: both are checked before the last walk is reused.
    Targets& t = _cache;
    const uint64_t stamp = gameObject().world().StructureStamp();
    bool same = t.stamp == stamp && t.canvases == p_canvases;
    for (size_t i = 0; same && i < t.groups.size(); ++i)
        same = t.groups[i].first->m_interactable == t.groups[i].second;
    if (same) return t;
    t.stamp = stamp;
    t.canvases = p_canvases;
    t.groups.clear();
    t.targets.clear();
    for (UICanvas* c : p_canvases)
        if (c->IsActiveAndEnabled()) CollectTargets(c->gameObject().transform(), true, t.targets, &t.groups);
    t.rects.clear();
    t.buttons.clear();
    for (Component* c : t.targets) {
        t.rects.push_back(c->GetComponent<UIRect>());
        t.buttons.push_back(dynamic_cast<UIButton*>(c));
    }
    return t;
}

void UIEventSystem::UsableButtons(std::vector<UIButton*>& p_out) const {
    p_out.clear();
    LivingCanvases(gameObject().world(), _canvasScratch);
    const Targets& t = CurrentTargets(_canvasScratch);
    for (size_t i = 0; i < t.targets.size(); ++i)
        if (UIButton* b = t.buttons[i]; b && b->Usable() && TopAt(t.targets, t.rects, Centre(*b)) == b)
            p_out.push_back(b);
}

void UIEventSystem::MoveFocus(Vec2 p_direction) {
    std::vector<UIButton*> usable;
    UsableButtons(usable);
    if (usable.empty()) return SetFocus(nullptr);
    UIButton* current = _focus.Get();
    // With no usable focus the first move only picks a starting point: the default button, else
    // the one drawn last.
    if (!current || std::find(usable.begin(), usable.end(), current) == usable.end()) {
        auto def = std::find_if(usable.begin(), usable.end(), [](UIButton* b) { return b->m_defaultFocus; });
        return SetFocus(def != usable.end() ? *def : usable.back());
    }
    // Screen y goes down: "up" is towards smaller y.
    Vec2 dir{p_direction.x, -p_direction.y};
    Vec2 from = Centre(*current);
    UIButton* best = nullptr;
    float bestScore = 0;
    for (UIButton* b : usable) {
        if (b == current) continue;
        Vec2 d = Centre(*b) - from;
        float along = d.x * dir.x + d.y * dir.y;
        // Skips buttons behind or level with the current one; the one-pixel margin absorbs
        // rounding in the layout.
        if (along <= 1) continue;
        // The direction has length one, so this cross product is the sideways distance in pixels.
        // It counts double: moving right, a button 100 px straight ahead scores 100 and beats one
        // 60 px ahead and 30 px aside, at 60 + 2 * 30 = 120.
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = along + 2 * across;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    // With nothing in that direction the focus stays where it is.
    if (best) SetFocus(best);
}

void UIEventSystem::Process() {
    World& world = gameObject().world();
    int w, h;
    ScreenSize(w, h);
    LayoutUIRects(world, w, h, _canvases);

    // --- pointer ---
    // One walk of the tree while nothing changes; the lists are reused, so a steady frame allocates
    // nothing.
    const Targets& targets = CurrentTargets(_canvases);
    const auto TopAtPoint = [&targets](Vec2 p_point) {
        return TopAt(targets.targets, targets.rects, p_point);
    };
    // A focused button that something now covers (a popup, a full-screen card) loses the focus, so
    // Enter cannot reach it through what lies on top.
    if (UIButton* f = _focus.Get(); f && (!f->Usable() || TopAtPoint(Centre(*f)) != f)) SetFocus(nullptr);
    Vec2 at = PointerToUI(Input::PointerPosition(), h);
    if (Input::PointerPressedThisFrame()) {
        _pressTarget = TopAtPoint(PointerToUI(Input::PressPosition(), h));
        if (auto* b = dynamic_cast<UIButton*>(_pressTarget.Get()); b && b->Usable())
            SetFocus(nullptr);  // touch hides the keyboard focus
    }
    auto* held = dynamic_cast<UIButton*>(_pressTarget.Get());
    if (held) held->_pressed = held->Usable() && TopAtPoint(at) == held;
    if (Input::PointerReleasedThisFrame() && _pressTarget) {
        _pressTarget.Reset();
        if (held) {
            held->_pressed = false;
            if (TopAtPoint(at) == held) held->Click();
        }
    } else if (!Input::PointerDown() && !Input::PointerPressedThisFrame()) {
        if (held) held->_pressed = false;
        _pressTarget.Reset();
    }

    // --- keyboard and gamepad ---
    // Keys typed into a text field are text, not navigation.
    const bool typing = Input::TextInputActive();
    auto pressed = [typing](Key k) { return !typing && Input::KeyPressedThisFrame(k); };
    auto pad = [](GamepadButton b) { return Input::GamepadButtonPressedThisFrame(b); };
    Vec2 move;
    if (pressed(Key::Up) || pressed(Key::W) || pad(GamepadButton::DpadUp)) move = {0, 1};
    if (pressed(Key::Down) || pressed(Key::S) || pad(GamepadButton::DpadDown)) move = {0, -1};
    if (pressed(Key::Left) || pressed(Key::A) || pad(GamepadButton::DpadLeft)) move = {-1, 0};
    if (pressed(Key::Right) || pressed(Key::D) || pad(GamepadButton::DpadRight)) move = {1, 0};
    Vec2 stick = Input::GamepadStick();
    bool stickOut = stick.Magnitude() > 0.6f;
    if (stickOut && !_stickHeld) {
        move = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2{stick.x > 0 ? 1.0f : -1.0f, 0}
                                                       : Vec2{0, stick.y > 0 ? 1.0f : -1.0f};
    }
    _stickHeld = stickOut;
    // A carousel keeps left and right for itself while it has the focus.
    if (UIButton* f = _focus.Get(); f && f->m_horizontalKeys && move.x != 0) move = {};
    if (move.SqrMagnitude() > 0) MoveFocus(move);

    if (pressed(Key::Enter) || pressed(Key::Space) || pad(GamepadButton::A)) {
        UIButton* target = _focus.Get();
        if (!target) {
            std::vector<UIButton*> usable;
            UsableButtons(usable);
            auto def =
                std::find_if(usable.begin(), usable.end(), [](UIButton* b) { return b->m_defaultFocus; });
            if (def != usable.end()) target = *def;
        }
        if (target) target->Click();
    }
    if (pressed(Key::Escape) || pad(GamepadButton::B)) {
        std::vector<UIButton*> usable;
        UsableButtons(usable);
        for (auto it = usable.rbegin(); it != usable.rend(); ++it)
            if ((*it)->m_cancel) {
                (*it)->Click();
                break;
            }
    }
}

}  // namespace engine
