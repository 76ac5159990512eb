#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Reflect.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

CSIM_REFLECT(Rigidbody) {
    CSIM_FIELD(mass);
    CSIM_FIELD(drag);
    CSIM_FIELD(angularDrag);
    CSIM_FIELD(useGravity);
    CSIM_FIELD(isKinematic);
    CSIM_FIELD(constraints);
    CSIM_FIELD(interpolation);
    CSIM_FIELD(centerOfMass);
    CSIM_FIELD(detectCollisions);
    CSIM_METHOD(WakeUp);
    CSIM_METHOD(Sleep);
    CSIM_METHOD(SetIsKinematic);
    CSIM_METHOD(SetUseGravity);
    CSIM_METHOD(SetMass);
}

Rigidbody::Rigidbody() = default;

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints),
      interpolation(o.interpolation),
      centerOfMass(o.centerOfMass),
      detectCollisions(o.detectCollisions) {}

Rigidbody::~Rigidbody() {
    if (system_) system_->Unregister(this);
}

void Rigidbody::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        gameObject()->world()->GetSystem<PhysicsSystem>().Register(this);
    } else if (system_) {
        system_->Unregister(this);
    }
}

void Rigidbody::OnDestroyInternal() {
    if (system_) system_->Unregister(this);
}

btRigidBody* Rigidbody::live() {
    if (!system_) return nullptr;
    system_->ApplyBodySettings(this);
    return body();
}

btRigidBody* Rigidbody::body() const {
    if (!system_ || slot_ < 0) return nullptr;
    // The body lives in the system's table; the collision object's user pointer leads back here.
    return system_->BodyOf(this);
}

namespace {
float FixedDt() {
    World* w = World::current();
    return w ? w->time().fixedDeltaTime : 0.02f;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = body();
    return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (btRigidBody* b = live(); b && !isKinematic) {
        b->setLinearVelocity(ToBt(v));
        if (v.sqrMagnitude() > 0) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = body();
    return b ? FromBt(b->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (btRigidBody* b = live(); b && !isKinematic) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        if (w.sqrMagnitude() > 0) b->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool value) {
    isKinematic = value;
    if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetMass(float kg) {
    mass = kg;
    if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints = c;
    if (system_) system_->ApplyBodySettings(this);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = body()) return FromBt(b->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* b = body();
    if (!b) return {};
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    btRigidBody* b = live();
    if (!b || isKinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(f) / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform()->rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    btRigidBody* b = live();
    if (!b || isKinematic) return;
    b->activate(true);
    const btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(v);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(v);
            break;
        case ForceMode::Acceleration:
            b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor() * FixedDt());
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
    AddTorque(transform()->rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
    btRigidBody* b = live();
    if (!b || isKinematic) return;
    b->activate(true);
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(v, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(v / b->getInvMass(), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(v, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(v / b->getInvMass(), rel);
            break;
    }
}

void Rigidbody::MovePosition(Vector3 p) {
    if (system_)
        system_->MoveBody(this, &p, nullptr);
    else
        transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (system_)
        system_->MoveBody(this, nullptr, &q);
    else
        transform()->SetRotation(q);
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = body(); b && !isKinematic) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = body()) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = body();
    return b && !isKinematic && !b->isActive();
}

}  // namespace engine
