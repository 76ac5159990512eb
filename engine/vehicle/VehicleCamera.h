#pragma once
// Chase camera of the vehicle package. It follows its target vehicle (or the active player vehicle)
// after the frame's updates, in one of its views, and sets the field of view of a Camera on the same
// object. Orbit angles, from the camera drag area, turn the third-person view about the vehicle.
#include "engine/core/World.h"
#include "engine/ui/EventData.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class VehicleCamera : public Behaviour {
    CSIM_CLASS(VehicleCamera, Behaviour)
public:
    enum class View { ThirdPerson = 0, Wheel = 1, Top = 2 };
    static constexpr int kViewCount = 3;

    /// The followed vehicle; the active player vehicle while unset.
    Ref<VehicleController> playerCar;
    int cameraMode = 0;  ///< View

    /// Third-person view: distance behind and height above the vehicle, metres.
    float tpsDistance = 6.0f;
    float tpsHeight = 2.0f;
    /// Downward tilt of the third-person view, degrees.
    float tpsPitch = 7.0f;
    /// Sideways and upward shift of the point the view trails, metres.
    float tpsOffsetX = 0.0f;
    float tpsOffsetY = 0.0f;
    /// How fast the third-person view swings round behind the vehicle, per second; 0 snaps.
    float tpsRotationDamping = 4.0f;
    /// Field of view of the third-person view: at rest and at fovFullSpeedKmh, degrees.
    float minimumFOV = 50.0f;
    float maximumFOV = 70.0f;
    float fovFullSpeedKmh = 150.0f;
    /// Top view: height above the vehicle, metres, and field of view, degrees.
    float topDistance = 25.0f;
    float topFOV = 50.0f;
    /// Wheel view field of view, degrees.
    float wheelFOV = 60.0f;

    /// Orbit about the vehicle added to the third-person view: yaw (orbitX) and pitch (orbitY), degrees.
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    /// Degrees of orbit per reference pixel dragged, sideways and up/down.
    float orbitXSpeed = 0.5f;
    float orbitYSpeed = 0.25f;
    /// Orbit pitch limits, degrees.
    float minOrbitY = -20.0f;
    float maxOrbitY = 70.0f;

    /// Next view: third-person, wheel, top, then third-person again.
    void ChangeCamera();
    void SetView(int view);
    View view() const { return static_cast<View>(cameraMode); }
    void SetTarget(VehicleController* vehicle);
    /// Adds a pointer drag (reference pixels) to the orbit angles.
    void Orbit(Vector2 dragDelta);
    void ResetOrbit();
    /// The field of view set last, degrees.
    float currentFOV() const { return currentFOV_; }
    VehicleController* followed() const;

    void LateUpdate() override;

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        float fov = 60;
    };
    Pose ThirdPersonPose(VehicleController& v, float dt);
    Pose WheelPose(VehicleController& v) const;
    Pose TopPose(VehicleController& v) const;

    Ref<VehicleController> lastTarget_;
    float yaw_ = 0;
    bool snapped_ = false;
    float currentFOV_ = 60;
};

/// Drag area of the chase camera: dragging on this UI object orbits the camera.
class VehicleCameraDrag : public Behaviour, public IDragHandler, public IPointerUpHandler {
    CSIM_CLASS(VehicleCameraDrag, Behaviour)
public:
    /// The scene's chase camera when unset.
    Ref<VehicleCamera> vehicleCamera;
    /// Orbit returns to zero when the drag ends.
    bool resetOnRelease = false;

    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    VehicleCamera* Camera() const;
};

}  // namespace engine
