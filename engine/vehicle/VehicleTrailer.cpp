/*
 * Links a trailer's rigid body to a towing vehicle with a Bullet point-to-point constraint.
 * AttachTrailer stores the towing vehicle and tries to build the joint at once; ValidateCoupling
 * retries before each physics step and rebuilds the joint when a body was replaced. The reference
 * towing_ is the lasting request, while the joint in the runtime data may come and go beneath it.
 */
#include "engine/vehicle/VehicleTrailer.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletAccess.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSystem.h"

namespace engine {

CSIM_REFLECT(VehicleTrailer) {
    CSIM_FIELD(hitchPoint);
    CSIM_METHOD(AttachTrailer);
    CSIM_METHOD(DetachTrailer);
}

namespace {
btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

VehicleTrailer::VehicleTrailer() = default;
// A copy is uncoupled: towing_ is not copied.
VehicleTrailer::VehicleTrailer(const VehicleTrailer& other)
    : Behaviour(other), hitchPoint(other.hitchPoint) {}
VehicleTrailer::~VehicleTrailer() {
    DropJoint();
}

void VehicleTrailer::OnEnable() {
    if (World* w = World::current()) w->GetSystem<VehicleSystem>().Register(this);
}

void VehicleTrailer::OnDisable() {
    // Clears towing_ as well as the joint, so a trailer that is enabled again stays uncoupled
    // until it is asked anew.
    DetachTrailer();
    if (World* w = World::current())
        if (auto* s = w->FindSystem<VehicleSystem>()) s->Unregister(this);
}

void VehicleTrailer::AttachTrailer(Object* towingController) {
    if (attached() || !isActiveAndEnabled()) return;
    VehicleController* v = dynamic_cast<VehicleController*>(towingController);
    if (!v) {
        const GameObject* go = dynamic_cast<GameObject*>(towingController);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(towingController)) go = c->gameObject();
        if (go) v = go->GetComponentInParent<VehicleController>();
    }
    // A controller on the trailer's own object is refused, since both ends of the joint would be
    // the same body.
    if (!v || v->gameObject() == gameObject()) return;
    towing_ = Ref<VehicleController>(v);
    // Bodies made this frame exist only after the next sync; ValidateCoupling finishes then.
    MakeJoint();
}

void VehicleTrailer::DetachTrailer() {
    DropJoint();
    towing_ = nullptr;
}

Rigidbody* VehicleTrailer::TowingBody() const {
    VehicleController* v = towing_.get();
    return v ? v->GetComponent<Rigidbody>() : nullptr;
}

// Returns false and changes nothing while either body is missing or disabled. No joint may exist
// on entry: overwriting rt.joint would free a constraint the physics world still points to.
bool VehicleTrailer::MakeJoint() {
    Runtime& rt = *rt_;
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* tow = TowingBody();
    btRigidBody* a = tow && tow->isActiveAndEnabled() ? PhysicsAccess::Body(*tow) : nullptr;
    btRigidBody* b = own && own->isActiveAndEnabled() ? PhysicsAccess::Body(*own) : nullptr;
    if (!a || !b) return false;
    const Vector3 hitch = hitchPoint ? hitchPoint->position() : transform()->position();
    const btVector3 p = ToBt(hitch);
    // The hitch is stored in each body's local frame. With unrotated bodies at z = 0 (towing) and
    // z = -6 (trailer) and the hitch at z = -4, the pivots are z = -4 and z = 2, which coincide in
    // the world, so coupling causes no jump.
    rt.joint = std::make_unique<btPoint2PointConstraint>(*a, *b, a->getWorldTransform().inverse()(p),
                                                         b->getWorldTransform().inverse()(p));
    rt.dynamicsWorld = &PhysicsAccess::World(gameObject()->world()->GetSystem<PhysicsSystem>());
    // The true switches off collisions between the two linked bodies.
    rt.dynamicsWorld->addConstraint(rt.joint.get(), true);
    rt.towingBody = a;
    rt.trailerBody = b;
    rt.towingVersion = tow->bodyVersion();
    rt.trailerVersion = own->bodyVersion();
    // A sleeping body would not respond to the new joint, so both are woken.
    a->activate(true);
    b->activate(true);
    return true;
}

void VehicleTrailer::DropJoint() {
    Runtime& rt = *rt_;
    // The world holds only a raw pointer, so the constraint must leave it before being freed.
    if (rt.joint && rt.dynamicsWorld) rt.dynamicsWorld->removeConstraint(rt.joint.get());
    rt.joint.reset();
    rt.dynamicsWorld = nullptr;
    rt.towingBody = rt.trailerBody = nullptr;
}

void VehicleTrailer::ValidateCoupling() {
    Runtime& rt = *rt_;
    if (rt.joint) {
        Rigidbody* own = GetComponent<Rigidbody>();
        Rigidbody* tow = TowingBody();
        // The versions are compared as well as the pointers, because a rebuilt body can land at
        // the address of the old one.
        const bool same = own && tow && own->isActiveAndEnabled() && tow->isActiveAndEnabled() &&
                          PhysicsAccess::Body(*own) == rt.trailerBody &&
                          PhysicsAccess::Body(*tow) == rt.towingBody &&
                          own->bodyVersion() == rt.trailerVersion && tow->bodyVersion() == rt.towingVersion;
        if (same) return;
        // A rebuilt body keeps the coupling (a fresh joint); a vanished towing vehicle ends it.
        DropJoint();
    }
    if (!towing_.get()) {
        towing_ = nullptr;
        return;
    }
    MakeJoint();
}

}  // namespace engine
