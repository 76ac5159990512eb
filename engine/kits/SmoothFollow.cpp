/*
 * Each LateUpdate eases yaw and height towards the target's, then places this object at a fixed
 * horizontal distance behind it and looks at it. The easing starts from the object's own
 * transform, so no other state is kept between frames.
 */
#include "engine/kits/SmoothFollow.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(SmoothFollow) {
    CSIM_FIELD(target);
    CSIM_FIELD(distance);
    CSIM_FIELD(height);
    CSIM_FIELD(heightDamping);
    CSIM_FIELD(rotationDamping);
    CSIM_METHOD(SnapToTarget);
}

void SmoothFollow::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const float wantedYaw = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    Transform* self = transform();
    // LerpAngle takes the short way across 360. At damping 3 and a 0.02 s frame, 6% of the gap
    // closes: 3 degrees out of 50.
    const float yaw = Mathf::LerpAngle(self->eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float h = Mathf::Lerp(self->position().y, wantedHeight, heightDamping * dt);
    Vector3 p = t->position() - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    // Replaces the target's own height, which the subtraction above carried over.
    p.y = h;
    self->SetPosition(p);
    self->LookAt(t);
}

void SmoothFollow::SnapToTarget() {
    Transform* t = target.get();
    if (!t) return;
    Vector3 p = t->position() - Quaternion::Euler(0, t->eulerAngles().y, 0) * Vector3::forward() * distance;
    p.y = t->position().y + height;
    transform()->SetPosition(p);
    transform()->LookAt(t);
}

}  // namespace engine
