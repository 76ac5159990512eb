/*
 * Keeps a body's settings in plain fields and passes them to Bullet through the physics system. A
 * setter stores its value, then has the system apply it; calls that push or spin the body go
 * through Live first, which applies pending settings and returns the Bullet body. Velocity queries
 * read that body directly and give zero when there is none. Much depends on system_: while it is
 * null, setters just store, forces are dropped and moves go straight to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Reflect.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Being nested in Rigidbody, this struct may name its private members, so the reflection table can
// reach them without public fields. Each constant's name is also the field's name string, so
// renaming one changes the name it is reflected under.
struct Rigidbody::FieldAccess {
    static constexpr auto mass = &Rigidbody::mass_;
    static constexpr auto drag = &Rigidbody::drag_;
    static constexpr auto angularDrag = &Rigidbody::angularDrag_;
    static constexpr auto useGravity = &Rigidbody::useGravity_;
    static constexpr auto isKinematic = &Rigidbody::isKinematic_;
    static constexpr auto constraints = &Rigidbody::constraints_;
    static constexpr auto centerOfMass = &Rigidbody::centerOfMass_;
    static constexpr auto detectCollisions = &Rigidbody::detectCollisions_;
};

// Scenes write the stored fields before the body joins the physics world; at run time code goes
// through the setters, which tell the physics.
#define CSIM_STORED_FIELD(name) r.field(#name, Rigidbody::FieldAccess::name)

CSIM_REFLECT(Rigidbody) {
    CSIM_STORED_FIELD(mass);
    CSIM_STORED_FIELD(drag);
    CSIM_STORED_FIELD(angularDrag);
    CSIM_STORED_FIELD(useGravity);
    CSIM_STORED_FIELD(isKinematic);
    CSIM_STORED_FIELD(constraints);
    CSIM_FIELD(interpolation);
    CSIM_STORED_FIELD(centerOfMass);
    CSIM_STORED_FIELD(detectCollisions);
    CSIM_METHOD(WakeUp);
    CSIM_METHOD(Sleep);
    CSIM_METHOD(SetIsKinematic);
    CSIM_METHOD(SetUseGravity);
    CSIM_METHOD(SetMass);
}

Rigidbody::Rigidbody() = default;

// Copies settings only. system_, slot_ and bodyVersion_ keep their initial values, so the copy
// starts unregistered and its destructor leaves the original's registration alone.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      interpolation(o.interpolation),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      constraints_(o.constraints_),
      centerOfMass_(o.centerOfMass_),
      detectCollisions_(o.detectCollisions_) {}

Rigidbody::~Rigidbody() {
    if (system_) system_->Unregister(this, false);
}

void Rigidbody::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        // system_ is not assigned here or elsewhere in this class; PhysicsSystem, a friend, has
        // access to it.
        gameObject()->world()->GetSystem<PhysicsSystem>().Register(this);
    } else if (system_) {
        system_->Unregister(this);
    }
}

void Rigidbody::OnDestroyInternal() {
    if (system_) system_->Unregister(this);
}

namespace {
btRigidBody* body(const Rigidbody* rb) {
    return PhysicsAccess::Body(*rb);
}
}  // namespace

/// The body with pending field changes applied (forces must see the current constraints).
static btRigidBody* Live(Rigidbody* rb, PhysicsSystem* system) {
    if (!system) return nullptr;
    // Settings go first, and the pointer is fetched afterwards, so the caller works on the body as
    // it stands once they are applied.
    system->ApplyBodySettings(rb);
    return PhysicsAccess::Body(*rb);
}

namespace {
float FixedDt() {
    World* w = World::current();
    // Without a current world the step is taken as 0.02 s.
    return w ? w->time().fixedDeltaTime : 0.02f;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = body(this);
    return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (btRigidBody* b = Live(this, system_); b && !isKinematic_) {
        b->setLinearVelocity(ToBt(v));
        // A zero velocity does not wake a sleeping body; any other must, since Bullet does not
        // move sleeping bodies.
        if (v.sqrMagnitude() > 0) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = body(this);
    return b ? FromBt(b->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (btRigidBody* b = Live(this, system_); b && !isKinematic_) {
        // setAngularVelocity does not apply the angular factor itself. Multiplying by it here
        // keeps an axis with factor 0 from turning.
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        if (w.sqrMagnitude() > 0) b->activate(true);
    }
}

// The system gets only the body and no value, so setters must write their field before calling
// this. Without a system the value just waits in the field.
void Rigidbody::Changed() {
    if (system_) system_->ApplyBodySettings(this);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    Changed();
}
void Rigidbody::SetDrag(float perSecond) {
    drag_ = perSecond;
    Changed();
}
void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    Changed();
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    Changed();
}
void Rigidbody::SetIsKinematic(bool value) {
    isKinematic_ = value;
    Changed();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Changed();
}
void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    Changed();
}
void Rigidbody::SetDetectCollisions(bool value) {
    detectCollisions_ = value;
    Changed();
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = body(this)) return FromBt(b->getCenterOfMassPosition());
    // With no simulated body, the stored local centre is carried through the transform instead.
    return transform()->TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* b = body(this);
    if (!b) return {};
    // Bullet wants the offset from the centre of mass, in world axes, and adds the spin's share to
    // the linear velocity: at 2 rad/s, a point 1 m from the axis gains 2 m/s.
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    btRigidBody* b = Live(this, system_);
    if (!b || isKinematic_) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass. For 2 kg the inverse is 0.5, so
            // an acceleration of 3 becomes a force of 6, which Bullet turns back into 3 during the
            // step.
            b->applyCentralForce(ToBt(f) / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // Takes effect at once and ignores mass. The linear factor is applied by hand because
            // setLinearVelocity does not do it, unlike the force and impulse calls.
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform()->rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    btRigidBody* b = Live(this, system_);
    if (!b || isKinematic_) return;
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
            // Written as a velocity change over one fixed step, which avoids needing the inertia:
            // 5 rad/s² over 0.02 s adds 0.1 rad/s. The change is immediate, whereas applyTorque
            // accumulates until the step.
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
    btRigidBody* b = Live(this, system_);
    if (!b || isKinematic_) return;
    b->activate(true);
    // Bullet takes the point of attack relative to the centre of mass. A force whose line misses
    // that centre also spins the body.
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
            // Scaled by mass so that the linear velocity changes by f; the impulse also adds spin
            // according to rel, which a plain velocity change would not.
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
    if (btRigidBody* b = body(this); b && !isKinematic_) {
        // Both velocities are cleared before the state is set, so the body does not resume its old
        // motion when something wakes it.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = body(this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = body(this);
    // False without a body and for kinematic ones, whatever their activation state.
    return b && !isKinematic_ && !b->isActive();
}

}  // namespace engine
