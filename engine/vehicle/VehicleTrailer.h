#pragma once
// Trailer coupling. The trailer (a rigid body with this script on its root object) couples to a
// towing vehicle when it receives the message "AttachTrailer" with that vehicle's controller: a
// ball joint at the hitch point links the two bodies. A coupled trailer ignores further requests
// until it is uncoupled.
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/EventData.h"

class btTypedConstraint;
class btRigidBody;
class btDynamicsWorld;

namespace engine {

class Rigidbody;
class VehicleController;

class VehicleTrailer : public Behaviour {
    CSIM_CLASS(VehicleTrailer, Behaviour)
public:
    VehicleTrailer();
    VehicleTrailer(const VehicleTrailer& other);
    ~VehicleTrailer() override;

    /// The coupling point on the trailer; the object's origin when unset.
    Ref<Transform> hitchPoint;

    /// Message handler: couples to the given vehicle controller (or the controller on or above the
    /// given object). Does nothing while coupled.
    void AttachTrailer(Object* towingController);
    void DetachTrailer();

    /// Coupled, or asked to couple and waiting for both bodies to exist.
    bool attached() const { return towing_.get() != nullptr; }
    /// The joint is in the physics world.
    bool jointActive() const { return rt_->joint != nullptr; }
    VehicleController* towingVehicle() const { return towing_.get(); }

    /// Run by the vehicle system before each physics step: makes the joint once both bodies
    /// exist, and drops it when either body is gone or was rebuilt.
    void ValidateCoupling();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Runtime {
        std::unique_ptr<btTypedConstraint> joint;
        btDynamicsWorld* dynamicsWorld = nullptr;
        btRigidBody* towingBody = nullptr;
        btRigidBody* trailerBody = nullptr;
        uint32_t towingVersion = 0;
        uint32_t trailerVersion = 0;
    };
    bool MakeJoint();
    void DropJoint();
    Rigidbody* TowingBody() const;

    Ref<VehicleController> towing_;
    Transient<Runtime> rt_;
};

}  // namespace engine
