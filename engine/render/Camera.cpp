/*
 * Tracks the enabled cameras and converts points between world, viewport and screen space. World
 * points go through the inverse of the camera's pose and are divided by depth and the tangent of
 * half the field of view; the way back multiplies by the same factors. Screen conversions only
 * scale by the pixel size, and rays are built from the point on the near plane.
 */
#include "engine/render/Camera.h"

#include "engine/content/Fields.h"
#include "engine/core/Screen.h"
#include "engine/core/Statics.h"
#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

ENGINE_ENUM_NAMES(engine::CameraClearFlags, {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}})

namespace engine {

namespace {
EnabledList<Camera>& Enabled()
{
    static EnabledList<Camera> cams;
    return cams;
}
StaticReset g_reset([] { Enabled().Clear(); });

// Tangent of half the vertical field of view, kept away from 0 and infinity.
float TanHalfFov(float fov)
{
    // A non-finite angle falls back to 60, whose half gives a tangent of about 0.577.
    float f = std::clamp(std::isfinite(fov) ? fov : 60.f, 0.01f, 179.f);
    return std::tan(f * 0.5f * Deg2Rad);
}
} // namespace

void Camera::Reflect(Fields& f)
{
    // A new field must be added here as well for f to see it.
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("backgroundColor", backgroundColor);
    f("clearFlags", clearFlags);
    f("cullingMask", cullingMask);
    f("depth", depth);
    f("fogStart", fogStart);
    f("fogEnd", fogEnd);
    f("skyGradient", skyGradient);
    f("skyTopColor", skyTopColor);
}

// Kept in creation order, so "the first made" is stable however often cameras toggle.
void Camera::OnEnable() { Enabled().Add(this); }
void Camera::OnDisable() { Enabled().Remove(this); }

Camera* Camera::main()
{
    // The list alone is not enough: a camera awaiting destruction or on an inactive object is
    // skipped.
    for (Camera* c : Enabled().Items())
        if (!c->IsDestroyRequested() && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled().Items(); }

// At least 1, so that aspect and ScreenToViewportPoint never divide by zero.
int Camera::pixelWidth() const { return std::max(1, Screen::width); }
int Camera::pixelHeight() const { return std::max(1, Screen::height); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Matrix4x4 Camera::cameraToWorldMatrix() const
{
    const Transform* t = transform();
    // Unit scale keeps view depth in world units, however the object is scaled.
    return Matrix4x4::TRS(t->GetPosition(), t->GetRotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const
{
    float n = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, since equal planes would make the projection divide by zero.
    float f = std::max(farClipPlane, n * 1.001f);
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 0.01f, 179.f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    float th = TanHalfFov(fieldOfView);
    // A point on the camera plane has no projection; keep it finite.
    float z = std::fabs(v.z) < 1e-12f ? 1e-12f : v.z;
    float ndcX = v.x / (z * th * aspect());
    float ndcY = v.y / (z * th);
    // Returns the true depth, not the adjusted z; it is negative behind the camera, where x and y
    // come out mirrored. At 60 degrees, a view point (0, 2.887, 5) gives ndcY 1 and so viewport
    // (0.5, 1, 5).
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const
{
    float th = TanHalfFov(fieldOfView);
    float d = vp.z;
    // Undoes WorldToViewportPoint: viewport (0.5, 1) at depth 5 gives the view point (0, 2.887,
    // 5). At depth 0 every point falls on the camera's position.
    Vector3 local{(vp.x * 2.f - 1.f) * d * th * aspect(), (vp.y * 2.f - 1.f) * d * th, d};
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const
{
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const
{
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Ray Camera::ViewportPointToRay(Vector3 vp) const
{
    Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, std::max(nearClipPlane, 1e-4f)});
    // The near distance is kept above zero, because at zero both points would coincide and leave
    // no direction.
    return Ray(nearPoint, nearPoint - transform()->GetPosition());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

} // namespace engine
