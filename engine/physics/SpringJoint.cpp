/*
 * Computes a damped spring force between two anchor points and applies it to one or two Bullet
 * bodies. Enabling registers the joint with the physics system; ApplyForces then works out the
 * anchors, the stretch and the force afresh on each call, using transforms for positions and the
 * bodies for velocities.
 */
#include "engine/physics/SpringJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Reflect.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

CSIM_REFLECT(SpringJoint) {
    CSIM_FIELD(connectedBody);
    CSIM_FIELD(anchor);
    CSIM_FIELD(connectedAnchor);
    CSIM_FIELD(autoConfigureConnectedAnchor);
    CSIM_FIELD(spring);
    CSIM_FIELD(damper);
    CSIM_FIELD(minDistance);
    CSIM_FIELD(maxDistance);
    CSIM_FIELD(breakForce);
}

// configured_ is not copied, so a copy with autoConfigureConnectedAnchor set derives
// connectedAnchor again on its first step.
SpringJoint::SpringJoint(const SpringJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      connectedAnchor(o.connectedAnchor),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor),
      spring(o.spring),
      damper(o.damper),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      breakForce(o.breakForce) {}

SpringJoint::~SpringJoint() {
    if (system_) system_->Unregister(this);
}

void SpringJoint::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        system_ = &gameObject()->world()->GetSystem<PhysicsSystem>();
        system_->Register(this);
    } else if (system_) {
        system_->Unregister(this);
        system_ = nullptr;
    }
}

void SpringJoint::OnDestroyInternal() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

void SpringJoint::ApplyForces(float dt) {
    (void)dt;
    // Cleared first, so every early return below, including the break, leaves a reported force of
    // zero.
    currentForce_ = {};
    Rigidbody* self = GetComponent<Rigidbody>();
    btRigidBody* a = self ? PhysicsAccess::Body(*self) : nullptr;
    if (!a) return;
    Rigidbody* other = connectedBody.get();
    btRigidBody* b = other ? PhysicsAccess::Body(*other) : nullptr;
    const Vector3 anchorWorld = transform()->TransformPoint(anchor);
    if (!configured_) {
        // Done once, on the first call that finds a live body. Moving the anchor or switching the
        // option on later does not derive connectedAnchor again.
        configured_ = true;
        if (autoConfigureConnectedAnchor)
            connectedAnchor = other ? other->transform()->InverseTransformPoint(anchorWorld) : anchorWorld;
    }
    const Vector3 otherWorld = other ? other->transform()->TransformPoint(connectedAnchor) : connectedAnchor;
    const Vector3 delta = otherWorld - anchorWorld;
    const float dist = delta.magnitude();
    // Coinciding anchors give no direction, so the force is then zero and division by zero is
    // avoided.
    const Vector3 dir = dist > 1e-6f ? delta * (1.0f / dist) : Vector3{};
    float stretch = 0;
    // Positive stretch pulls, negative pushes. With spring 10 and maxDistance 2, a distance of 2.5
    // gives 0.5 and a 5 N pull; with minDistance 1, a distance of 0.6 gives -0.4 and a 4 N push.
    if (dist > maxDistance)
        stretch = dist - maxDistance;
    else if (dist < minDistance)
        stretch = dist - minDistance;
    const Vector3 relVel =
        (other ? other->GetPointVelocity(otherWorld) : Vector3{}) - self->GetPointVelocity(anchorWorld);
    // Positive when the anchors move apart, so damping then adds to the pull. Between the two
    // limits the joint is slack and damping is off too.
    const float closing = Vector3::Dot(relVel, dir);
    const float magnitude = spring * stretch + (stretch != 0 ? damper * closing : 0.0f);
    const Vector3 force = dir * magnitude;
    if (breakForce > 0 && force.magnitude() > breakForce) {
        SetEnabled(false);
        return;
    }
    currentForce_ = force;
    if (force.sqrMagnitude() == 0) return;
    if (!self->isKinematic()) {
        a->activate(true);
        a->applyForce(ToBt(force), ToBt(anchorWorld) - a->getCenterOfMassPosition());
    }
    if (b && !other->isKinematic()) {
        b->activate(true);
        // The equal and opposite force, applied at the other body's own anchor.
        b->applyForce(ToBt(-1.0f * force), ToBt(otherWorld) - b->getCenterOfMassPosition());
    }
}

}  // namespace engine
