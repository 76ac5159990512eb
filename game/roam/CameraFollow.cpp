/*
 * Drives one chase camera from LateUpdate: the shared flag EnterExit::playerInCar and fpCharacter
 * choose the target and the offsets, then yaw and height ease towards that target. Distance and
 * Height are the settings; distance and height are working values overwritten from them while a
 * car or character is followed.
 */
#include "game/roam/CameraFollow.h"

#include "game/roam/EnterExit.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CameraFollow) {
    CSIM_FIELD(targetCars);
    CSIM_FIELD(targetCharacter);
    CSIM_FIELD(fpCharacter);
    CSIM_FIELD(camTarget);
    CSIM_FIELD(distance);
    CSIM_FIELD(height);
    CSIM_FIELD(Distance);
    CSIM_FIELD(Height);
    CSIM_FIELD(heightDamping);
    CSIM_FIELD(rotationDamping);
}

namespace {
constexpr float kCarDistanceScale = 1.5f;
constexpr float kCarHeightScale = 1.3f;
}  // namespace

void CameraFollow::Awake() {
    if (fpCharacter)
        if (AudioListener* l = GetComponent<AudioListener>()) l->SetEnabled(false);
}

void CameraFollow::SetCameraOn(bool on) {
    if (Camera* c = GetComponent<Camera>()) c->SetEnabled(on);
    if (AudioListener* l = GetComponent<AudioListener>()) l->SetEnabled(on);
}

Transform* CameraFollow::DrivenCar() const {
    for (const auto& car : targetCars) {
        if (!car) continue;
        if (EnterExit* ee = car->gameObject()->GetComponent<EnterExit>(); ee && ee->Driving())
            return car.get();
    }
    return nullptr;
}

void CameraFollow::LateUpdate() {
    if (EnterExit::playerInCar) {
        camTarget = DrivenCar();
        distance = Distance * kCarDistanceScale;
        height = Height * kCarHeightScale;
        if (fpCharacter) SetCameraOn(true);
    } else if (fpCharacter) {
        camTarget = nullptr;
        SetCameraOn(false);
    } else {
        camTarget = targetCharacter;
        distance = Distance;
        height = Height;
    }
    // With no driven car found or no character set, the camera stays where it is.
    Transform* target = camTarget.get();
    if (!target) return;
    Transform* self = transform();
    const float dt = Time::deltaTime();
    // LerpAngle crosses 360 the short way: from 350 towards 10 with damping 1 and dt 0.02 the yaw
    // becomes 350.4.
    const float yaw = Mathf::LerpAngle(self->eulerAngles().y, target->eulerAngles().y, rotationDamping * dt);
    const float y = Mathf::Lerp(self->position().y, target->position().y + height, heightDamping * dt);
    Vector3 at = target->position() - (Quaternion::Euler(0, yaw, 0) * Vector3::forward()) * distance;
    // Only yaw and height are eased; x and z sit exactly distance behind the target along the
    // eased yaw.
    at.y = y;
    self->SetPosition(at);
    self->LookAt(target);
}

}  // namespace game
