#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Numbered as scene files store them.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct CameraRay {
    Vector3 origin;
    Vector3 direction;  ///< unit length
};

/// A perspective camera looking along its transform's forward (+z).
class Camera : public Component {
    CSIM_CLASS(Camera, Component)
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    /// The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    /// Enabled cameras on active objects, in hierarchy order.
    static std::vector<Camera*> allCameras();

    /// Normalized viewport rectangle, from the bottom-left of the screen.
    Rect rect() const { return {viewportPosition.x, viewportPosition.y, viewportSize.x, viewportSize.y}; }
    void SetRect(Rect r);
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the camera's part of the screen.
    float aspect() const;

    /// x, y in viewport units (0..1), z the distance along forward.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// x, y in pixels from the bottom-left of the screen, z the distance along forward.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    CameraRay ViewportPointToRay(Vector3 viewport) const;
    CameraRay ScreenPointToRay(Vector3 screen) const;

    float fieldOfView = 60;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
    int cullingMask = -1;  ///< layer bits; -1 is every layer
    Vector2 viewportPosition{0, 0};
    Vector2 viewportSize{1, 1};
};

}  // namespace engine
