/*
 * Works out a camera pose from the followed vehicle and writes it to the transform in LateUpdate,
 * along with the field of view. LateUpdate finds the target, notices when it has changed and asks
 * the pose method of the current view. The snapped_ flag ties the parts together: SetView,
 * SetTarget and a change of target clear it, and ThirdPersonPose then takes the vehicle's yaw at
 * once instead of easing towards it. VehicleCameraDrag turns pointer drags into orbit angles,
 * which only the third-person view reads.
 */
#include "engine/vehicle/VehicleCamera.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace engine {

CSIM_REFLECT(VehicleCamera) {
    CSIM_FIELD(playerCar);
    CSIM_FIELD(cameraMode);
    CSIM_FIELD(tpsDistance);
    CSIM_FIELD(tpsHeight);
    CSIM_FIELD(tpsPitch);
    CSIM_FIELD(tpsOffsetX);
    CSIM_FIELD(tpsOffsetY);
    CSIM_FIELD(tpsRotationDamping);
    CSIM_FIELD(minimumFOV);
    CSIM_FIELD(maximumFOV);
    CSIM_FIELD(fovFullSpeedKmh);
    CSIM_FIELD(topDistance);
    CSIM_FIELD(topFOV);
    CSIM_FIELD(wheelFOV);
    CSIM_FIELD(orbitX);
    CSIM_FIELD(orbitY);
    CSIM_FIELD(orbitXSpeed);
    CSIM_FIELD(orbitYSpeed);
    CSIM_FIELD(minOrbitY);
    CSIM_FIELD(maxOrbitY);
    CSIM_METHOD(ChangeCamera);
    CSIM_METHOD(SetView);
    CSIM_METHOD(SetTarget);
    CSIM_METHOD(ResetOrbit);
}

CSIM_REFLECT(VehicleCameraDrag) {
    CSIM_FIELD(vehicleCamera);
    CSIM_FIELD(resetOnRelease);
}

void VehicleCamera::ChangeCamera() {
    SetView((cameraMode + 1) % kViewCount);
}

void VehicleCamera::SetView(int v) {
    // The second modulo brings negative numbers into range, since % keeps the sign in C++: -1
    // gives (-1 + 3) % 3 = 2, the top view.
    cameraMode = ((v % kViewCount) + kViewCount) % kViewCount;
    snapped_ = false;  // a new view starts in place, not swinging in from the old one
}

void VehicleCamera::SetTarget(VehicleController* vehicle) {
    playerCar = Ref<VehicleController>(vehicle);
    snapped_ = false;
}

void VehicleCamera::Orbit(Vector2 dragDelta) {
    orbitX += dragDelta.x * orbitXSpeed;
    // Only the pitch is limited; the yaw may run round freely. At 0.25 degrees per pixel, a drag
    // of 400 would add 100 but stops at a maxOrbitY of 70.
    orbitY = Mathf::Clamp(orbitY + dragDelta.y * orbitYSpeed, minOrbitY, maxOrbitY);
}

void VehicleCamera::ResetOrbit() {
    orbitX = 0;
    orbitY = 0;
}

VehicleController* VehicleCamera::followed() const {
    if (VehicleController* v = playerCar.get()) return v;
    return VehicleController::activePlayerVehicle();
}

VehicleCamera::Pose VehicleCamera::ThirdPersonPose(VehicleController& v, float dt) {
    Transform* t = v.transform();
    const float targetYaw = t->eulerAngles().y;
    // After a snap, or with damping off, the yaw is taken over whole. Otherwise each frame closes
    // the fraction damping * dt of the gap: 4 * 0.02 = 8 percent.
    if (!snapped_ || tpsRotationDamping <= 0)
        yaw_ = targetYaw;
    else
        yaw_ = Mathf::LerpAngle(yaw_, targetYaw, tpsRotationDamping * dt);
    // A vehicle overrides the camera's settings with any value but zero; zero means the camera's
    // own value is used.
    const float pitch = v.chasePitch != 0 ? v.chasePitch : tpsPitch;
    const float height = v.chaseHeight != 0 ? v.chaseHeight : tpsHeight;
    const float distance = v.chaseDistance != 0 ? v.chaseDistance : tpsDistance;
    const float yaw = yaw_ + orbitX + v.chaseYaw;
    Pose p;
    p.rotation = Quaternion::Euler(pitch + orbitY, yaw, 0);
    // The sideways offset uses the yaw alone, so it stays level however far the view is pitched.
    const Quaternion heading = Quaternion::Euler(0, yaw, 0);
    const Vector3 pivot =
        t->position() + heading * Vector3::right() * tpsOffsetX + Vector3::up() * tpsOffsetY;
    // Steps back along the tilted view direction, which keeps the raised pivot in the middle of
    // the picture. With 6 m distance and 7 degrees of tilt, the camera sits about 5.96 m behind
    // and 0.73 m above that point.
    p.position = pivot + Vector3::up() * height - p.rotation * Vector3::forward() * distance;
    // Widens with speed: between 50 and 70 degrees with full speed at 150 km/h, 75 km/h gives 60.
    // A full speed of zero or less keeps the minimum.
    p.fov = Mathf::Lerp(minimumFOV, maximumFOV, fovFullSpeedKmh > 0 ? v.speedKmh() / fovFullSpeedKmh : 0.0f);
    return p;
}

VehicleCamera::Pose VehicleCamera::WheelPose(VehicleController& v) const {
    Pose p;
    p.fov = wheelFOV;
    if (Transform* mount = v.wheelCameraMount.get()) {
        p.position = mount->position();
        p.rotation = mount->rotation();
        return p;
    }
    // Beside and just above the first wheel, looking ahead along the vehicle.
    Transform* t = v.transform();
    // Used when there are no wheels or the first reference is empty. Like the wheel-based offset
    // it is in the vehicle's local space, so the view leans and turns with the body.
    Vector3 local{-1.2f, 0.6f, 0.0f};
    if (!v.wheels.empty())
        if (Transform* w = v.wheels.front().get())
            local = t->InverseTransformPoint(w->position()) + Vector3{-0.4f, 0.5f, 0.6f};
    p.position = t->TransformPoint(local);
    p.rotation = t->rotation();
    return p;
}

VehicleCamera::Pose VehicleCamera::TopPose(VehicleController& v) const {
    Transform* t = v.transform();
    Pose p;
    p.position = t->position() + Vector3::up() * topDistance;
    // Looks straight down but turns with the vehicle, so its forward direction points up the
    // screen.
    p.rotation = Quaternion::Euler(90, t->eulerAngles().y, 0);
    p.fov = topFOV;
    return p;
}

void VehicleCamera::LateUpdate() {
    VehicleController* v = followed();
    if (!v) return;
    // The active player vehicle can change without a call to SetTarget, so the switch is detected
    // here.
    if (lastTarget_.get() != v) {
        lastTarget_ = Ref<VehicleController>(v);
        snapped_ = false;
    }
    const float dt = Time::deltaTime();
    Pose p;
    switch (view()) {
        case View::ThirdPerson:
            p = ThirdPersonPose(*v, dt);
            break;
        case View::Wheel:
            p = WheelPose(*v);
            break;
        case View::Top:
            p = TopPose(*v);
            break;
    }
    snapped_ = true;
    transform()->SetPositionAndRotation(p.position, p.rotation);
    currentFOV_ = p.fov;
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = p.fov;
}

VehicleCamera* VehicleCameraDrag::Camera() const {
    // The scene is searched on each call for as long as no camera has been assigned.
    if (VehicleCamera* c = vehicleCamera.get()) return c;
    return FindObjectOfType<VehicleCamera>();
}

void VehicleCameraDrag::OnDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // Screen y grows downwards; dragging up lifts the view.
    if (VehicleCamera* c = Camera()) c->Orbit({e.delta.x, -e.delta.y});
}

void VehicleCameraDrag::OnPointerUp(const PointerEventData&) {
    if (resetOnRelease)
        if (VehicleCamera* c = Camera()) c->ResetOrbit();
}

}  // namespace engine
