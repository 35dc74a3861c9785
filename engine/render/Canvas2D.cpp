/*
 * Keeps one view and palette for the whole process, converts between ground positions and pixels
 * with them, and flattens a world's shapes into a sorted draw list. Both conversions take their
 * scale from PixelsPerUnit, so they undo each other as long as the view and a non-empty picture
 * size stay the same. Collect ignores the view: its items stay in world units.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct ViewState {
    Vec2 centre;
    float halfExtent = 10;
    Color clear = Color::FromHex(0x2E6B8A);   // deep teal around the field
    Color ground = Color::FromHex(0x7DBE5A);  // meadow green
};

ViewState& State() {
    static ViewState s;
    return s;
}

}  // namespace

void Canvas2D::SetView(Vec2 centreXZ, float halfExtent) {
    // Written as a negation so that NaN is refused as well; the previous view then stays, and
    // PixelsPerUnit keeps a positive divisor.
    if (!(halfExtent > 0)) return;
    State().centre = centreXZ;
    State().halfExtent = halfExtent;
}
Vec2 Canvas2D::ViewCentre() {
    return State().centre;
}
float Canvas2D::ViewHalfExtent() {
    return State().halfExtent;
}

void Canvas2D::SetColors(Color clear, Color ground) {
    State().clear = clear;
    State().ground = ground;
}
Color Canvas2D::ClearColor() {
    return State().clear;
}
Color Canvas2D::GroundColor() {
    return State().ground;
}
void Canvas2D::Reset() {
    State() = ViewState{};
}

float Canvas2D::PixelsPerUnit(int width, int height) {
    // The shorter side spans twice the half extent: 800 x 600 with 10 gives 600 / 20 = 30 pixels
    // per unit, and the longer side shows more.
    int side = std::max(0, std::min(width, height));
    return static_cast<float>(side) / (2.0f * State().halfExtent);
}

Vec2 Canvas2D::WorldToScreen(Vec2 xz, int width, int height) {
    float ppu = PixelsPerUnit(width, height);
    Vec2 c = State().centre;
    return {width * 0.5f + (xz.x - c.x) * ppu, height * 0.5f + (xz.y - c.y) * ppu};
}

Vec2 Canvas2D::ScreenToWorld(Vec2 pixels, int width, int height) {
    float ppu = PixelsPerUnit(width, height);
    // An empty picture has scale 0, so the view's centre is returned instead of dividing by it.
    if (ppu <= 0) return State().centre;
    Vec2 c = State().centre;
    return {c.x + (pixels.x - width * 0.5f) / ppu, c.y + (pixels.y - height * 0.5f) / ppu};
}

void Shape2D::JoinLists(World& world) {
    world.Registry<Shape2D>().Add(*this);
}

void Canvas2D::Collect(const World& world, std::vector<Canvas2DItem>& out) {
    out.clear();
    const auto* shapes = world.FindRegistry<Shape2D>();
    if (!shapes) return;
    // The registry is in scene order (objects by creation, then their components); a stable sort by
    // m_order keeps that order among equals.
    for (const Shape2D* shape : shapes->Items()) {
        const GameObject& object = shape->gameObject();
        if (!object.IsAlive() || object.DestroyRequested() || !object.ActiveInHierarchy()) continue;
        if (!shape->IsAlive() || !shape->Enabled()) continue;
        const Transform& t = object.transform();
        Vec3 p = t.Position();
        Vec3 s = t.LossyScale();
        Canvas2DItem item;
        item.kind = shape->m_kind;
        item.color = shape->m_color;
        item.centre = {p.x, p.z};
        if (shape->m_kind == Shape2D::Kind::Circle) {
            // Only the x size and x scale count, so uneven scaling leaves a circle round: size 2
            // at scale (-3, 1, 5) has radius 3.
            float r = 0.5f * shape->m_size.x * std::abs(s.x);
            item.halfSize = {r, r};
        } else {
            item.halfSize = {0.5f * shape->m_size.x * std::abs(s.x), 0.5f * shape->m_size.y * std::abs(s.z)};
        }
        item.yawDegrees = t.Rotation().YawDegrees();
        item.order = shape->m_order;
        out.push_back(item);
    }
    // Stable insertion sort: std::stable_sort takes a temporary buffer on every call, and the list
    // is short and mostly in order already (most shapes share an order).
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas2DItem item = out[i];
        size_t j = i;
        // Strictly greater: shapes of equal order must not pass each other.
        for (; j > 0 && out[j - 1].order > item.order; --j) out[j] = out[j - 1];
        out[j] = item;
    }
}

}  // namespace engine
