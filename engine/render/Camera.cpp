/*
 * Turns a camera's transform and lens settings into matrices, a pixel rectangle and conversions
 * between world points and screen pixels, and finds the cameras of a world. Both conversions start
 * from PixelRect, which also gives them their aspect, so they agree only when given the same
 * screen size. Cameras enter the world's registry through JoinLists; AllCameras, Main and Any read
 * it afresh on each call and filter out what does not qualify.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = gameObject().transform();
    Quat inv = t.Rotation().Inverse();
    // The inverse of the camera's placement, without its scale: the eye's own position lands on
    // the origin.
    Mat4 view = Mat4::TRS(inv * (-t.Position()), inv, Vec3::One());
    // Mirror z so the camera's +z (forward) becomes GL's -z: +x then shows on the right.
    for (int c = 0; c < 4; ++c) view.At(2, c) = -view.At(2, c);
    return view;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = aspect > 0 ? aspect : 1;
    // Keeps the near plane positive and the far plane beyond it: 0 and 0 become 0.0001 and 0.0011.
    float n = std::max(m_near, 1e-4f), f = std::max(m_far, n + 1e-3f);
    if (m_projection == Projection::Orthographic) {
        float h = m_orthographicSize;
        return Mat4::Ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    return Mat4::Perspective(m_fieldOfView, aspect, n, f);
}

void Camera::PixelRect(int screenW, int screenH, int& x, int& y, int& w, int& h) const {
    if (!m_targetTexture.empty()) {
        x = y = 0;
        w = m_targetWidth;
        h = m_targetHeight;
        return;
    }
    x = static_cast<int>(std::lround(m_viewport.x * static_cast<float>(screenW)));
    y = static_cast<int>(std::lround(m_viewport.y * static_cast<float>(screenH)));
    // At least one pixel, so a viewport of no size still gives the callers a height to divide by.
    w = std::max(1, static_cast<int>(std::lround(m_viewport.width * static_cast<float>(screenW))));
    h = std::max(1, static_cast<int>(std::lround(m_viewport.height * static_cast<float>(screenH))));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int screenW, int screenH) const {
    int vx, vy, vw, vh;
    PixelRect(screenW, screenH, vx, vy, vw, vh);
    Mat4 view = ViewMatrix();
    Vec3 eye = view.MultiplyPoint(world);
    Mat4 proj = ProjectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
    // Homogeneous divide by hand: behind the camera w is negative and the point mirrors, as
    // expected of a projection (callers check z).
    float cx = proj.At(0, 0) * eye.x + proj.At(0, 1) * eye.y + proj.At(0, 2) * eye.z + proj.At(0, 3);
    float cy = proj.At(1, 0) * eye.x + proj.At(1, 1) * eye.y + proj.At(1, 2) * eye.z + proj.At(1, 3);
    float cw = proj.At(3, 0) * eye.x + proj.At(3, 1) * eye.y + proj.At(3, 2) * eye.z + proj.At(3, 3);
    if (std::fabs(cw) < 1e-8f) cw = 1e-8f;
    float nx = cx / cw, ny = cy / cw;
    // Maps -1..1 onto the rectangle: with vx = 100, vw = 200 and nx = 0.5, x is 100 + 0.75 * 200 =
    // 250. The view looks along -z, so -eye.z is positive in front.
    return {static_cast<float>(vx) + (nx * 0.5f + 0.5f) * static_cast<float>(vw),
            static_cast<float>(vy) + (ny * 0.5f + 0.5f) * static_cast<float>(vh), -eye.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen, int screenW, int screenH) const {
    int vx, vy, vw, vh;
    PixelRect(screenW, screenH, vx, vy, vw, vh);
    // Undoes WorldToScreenPoint's mapping: pixel 250 with vx = 100 and vw = 200 gives 0.5 again.
    float nx = (screen.x - static_cast<float>(vx)) / static_cast<float>(vw) * 2 - 1;
    float ny = (screen.y - static_cast<float>(vy)) / static_cast<float>(vh) * 2 - 1;
    const Transform& t = gameObject().transform();
    Quat q = t.Rotation();
    float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    if (m_projection == Projection::Orthographic) {
        float h = m_orthographicSize;
        // Orthographic rays are parallel, so the pixel shifts the origin across the camera's plane
        // and leaves the direction alone.
        Vec3 origin = t.Position() + q * Vec3{nx * h * aspect, ny * h, 0};
        return {origin, (q * Vec3::Forward()).Normalized()};
    }
    // Half the view's height at distance 1: 60 degrees gives about 0.577, and with aspect 2 the
    // right edge lies at x = 1.155.
    float th = std::tan(m_fieldOfView * kDegToRad * 0.5f);
    Vec3 local{nx * th * aspect, ny * th, 1};
    return {t.Position(), (q * local).Normalized()};
}

void Camera::JoinLists(World& world) {
    world.Registry<Camera>().Add(*this);
}

namespace {
// Listed, and as a scan of the scene would still find it.
bool Drawable(const Camera& c) {
    return c.IsAlive() && !c.gameObject().DestroyRequested() && c.IsActiveAndEnabled();
}
}  // namespace

void Camera::AllCameras(World& world, std::vector<Camera*>& out) {
    out.clear();
    if (const auto* cameras = world.FindRegistry<Camera>())
        for (Camera* c : cameras->Items())
            if (Drawable(*c)) out.push_back(c);
    // Insertion sort, stable: std::stable_sort takes a buffer on every call and there are few cameras.
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        size_t j = i;
        // Strictly greater, so equal depths keep registry order: depths 1a, 0, 1b become 0, 1a,
        // 1b.
        for (; j > 0 && out[j - 1]->m_depth > c->m_depth; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

Camera* Camera::Main(World& world) {
    // The first of the lowest depth in AllCameras' order, without building that list.
    Camera* best = nullptr;
    if (const auto* cameras = world.FindRegistry<Camera>())
        for (Camera* c : cameras->Items())
            if (Drawable(*c) && c->m_targetTexture.empty() && (!best || c->m_depth < best->m_depth)) best = c;
    return best;
}

bool Camera::Any(const World& world) {
    if (const auto* cameras = world.FindRegistry<Camera>())
        for (const Camera* c : cameras->Items())
            if (c->IsAlive() && !c->DestroyRequested() && !c->gameObject().DestroyRequested()) return true;
    return false;
}

}  // namespace engine
