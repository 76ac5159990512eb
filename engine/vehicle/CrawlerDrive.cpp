/*
 * Steers by overwriting the body's yaw rate and derives a surface speed for each track from it.
 * FixedUpdate writes the yaw rate and both track speeds; Update reads those speeds to scroll the
 * textures, so the picture follows the last fixed step. A missing controller or a kinematic body
 * zeroes all three, which stops the textures.
 */
#include "engine/vehicle/CrawlerDrive.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

CSIM_REFLECT(CrawlerDrive) {
    CSIM_FIELD(spotTurnRateDeg);
    CSIM_FIELD(movingTurnRateDeg);
    CSIM_FIELD(trackGauge);
    CSIM_FIELD(leftTrack);
    CSIM_FIELD(rightTrack);
    CSIM_FIELD(textureMetresPerRepeat);
}

void CrawlerDrive::FixedUpdate() {
    VehicleController* v = GetComponent<VehicleController>();
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!v || !rb || rb->isKinematic()) {
        yawDeg_ = leftSpeed_ = rightSpeed_ = 0;
        return;
    }
    const float forward = v->forwardSpeedKmh() / 3.6f;
    const bool drivable = v->engineRunning && v->canControl;
    const float steer = drivable ? Mathf::Clamp(v->inputs().steer, -1.0f, 1.0f) : 0.0f;
    const float speedShare =
        v->maxspeed > 0 ? Mathf::Clamp01(std::fabs(v->forwardSpeedKmh()) / v->maxspeed) : 0.0f;
    // With the default rates, full steer at half of maxspeed gives Lerp(30, 15, 0.5) = 22.5
    // degrees per second.
    yawDeg_ = steer * Mathf::Lerp(spotTurnRateDeg, movingTurnRateDeg, speedShare);
    const Vector3 up = transform()->up();
    Vector3 w = rb->angularVelocity();
    const float current = w.x * up.x + w.y * up.y + w.z * up.z;
    const float wanted = steer != 0 ? yawDeg_ * Mathf::Deg2Rad : current * 0.5f;  // tracks resist yawing
    // Replaces only the spin about the vehicle's own up axis; pitch and roll rates stay as physics
    // left them.
    w = w + up * (wanted - current);
    rb->SetAngularVelocity(w);
    const float yawRad = (steer != 0 ? yawDeg_ * Mathf::Deg2Rad : 0.0f);
    // Standing at full steer with the defaults, 0.524 rad/s times 1.25 m gives +0.65 m/s left and
    // -0.65 m/s right.
    leftSpeed_ = forward + yawRad * trackGauge * 0.5f;
    rightSpeed_ = forward - yawRad * trackGauge * 0.5f;
}

void CrawlerDrive::Update() {
    const float dt = Time::deltaTime();
    const float repeat = textureMetresPerRepeat > 0 ? textureMetresPerRepeat : 1.0f;
    auto scroll = [&](const Ref<MeshRenderer>& r, float speed) {
        if (MeshRenderer* m = r.get()) {
            Material* mat = m->material();
            mat->mainTextureOffset.y = Mathf::Repeat(mat->mainTextureOffset.y + speed * dt / repeat, 1.0f);
        }
    };
    scroll(leftTrack, leftSpeed_);
    scroll(rightTrack, rightSpeed_);
}

}  // namespace engine
