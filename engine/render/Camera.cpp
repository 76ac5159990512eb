/*
 * Converts points between world, viewport and screen space for a perspective camera, and looks up
 * the enabled cameras. Viewport space is the middle step: screen-to-world, world-to-screen and
 * screen ray calls all chain through it. Screen size is read again on each call, so results follow
 * the current settings, viewport rectangle and transform.
 */
#include "engine/render/Camera.h"

#include "engine/core/Reflect.h"
#include "engine/render/RenderSettings.h"

namespace engine {

CSIM_REFLECT(Camera) {
    CSIM_FIELD(fieldOfView);
    CSIM_FIELD(nearClipPlane);
    CSIM_FIELD(farClipPlane);
    CSIM_FIELD(depth);
    CSIM_FIELD(clearFlags);
    CSIM_FIELD(backgroundColor);
    CSIM_FIELD(cullingMask);
    CSIM_FIELD(viewportPosition);
    CSIM_FIELD(viewportSize);
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::SetRect(Rect r) {
    viewportPosition = {r.x, r.y};
    viewportSize = {r.width, r.height};
}

namespace {
Vector2 ScreenSize() {
    const RenderSettings* s = RenderSettings::Current();
    // Without current settings a 1280x720 screen is assumed, so conversions still have a size to
    // work with.
    return s ? Vector2{static_cast<float>(s->screenWidth), static_cast<float>(s->screenHeight)}
             : Vector2{1280, 720};
}
}  // namespace

int Camera::pixelWidth() const {
    return Mathf::ToInt(ScreenSize().x * viewportSize.x + 0.5f);
}
int Camera::pixelHeight() const {
    return Mathf::ToInt(ScreenSize().y * viewportSize.y + 0.5f);
}

float Camera::aspect() const {
    Vector2 s = ScreenSize();
    float w = s.x * viewportSize.x, h = s.y * viewportSize.y;
    // A viewport of zero height yields 1 instead of a division by zero.
    return h > 0 ? w / h : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Remaps 0..1 to -1..1, then scales by the view's half extent at depth z. With fieldOfView 60,
    // aspect 2 and z 10, viewport (1, 0.5) becomes local (11.55, 0, 10).
    Vector3 local{(2 * v.x - 1) * halfH * aspect() * v.z, (2 * v.y - 1) * halfH * v.z, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    const float halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point level with the camera has no projection, so it reports the viewport centre. Points
    // behind it still get x and y, but mirrored; check for negative z.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    return {local.x / (local.z * halfH * aspect()) * 0.5f + 0.5f, local.y / (local.z * halfH) * 0.5f + 0.5f,
            local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Vector2 s = ScreenSize();
    float w = s.x * viewportSize.x, h = s.y * viewportSize.y;
    return {w > 0 ? (screen.x - viewportPosition.x * s.x) / w : 0,
            h > 0 ? (screen.y - viewportPosition.y * s.y) / h : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Vector2 s = ScreenSize();
    return {(viewportPosition.x + v.x * viewportSize.x) * s.x,
            (viewportPosition.y + v.y * viewportSize.y) * s.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

CameraRay Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // A second point one unit deeper at the same viewport position gives the direction; the ray
    // starts on the near plane, not at the camera.
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

CameraRay Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
