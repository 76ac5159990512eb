#pragma once
// Spring between this object's Rigidbody and a connected body (or a fixed world point). The
// spring pulls when the anchors are farther apart than maxDistance and pushes when closer than
// minDistance; the damper resists the relative speed along the spring.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class SpringJoint : public Component {
    CSIM_CLASS(SpringJoint, Component)
public:
    SpringJoint() = default;
    SpringJoint(const SpringJoint& other);
    ~SpringJoint() override;

    Ref<Rigidbody> connectedBody;  ///< null: connectedAnchor is a world point
    Vector3 anchor;                ///< local to this body
    Vector3 connectedAnchor;       ///< local to the connected body, or world when there is none
    /// Sets connectedAnchor where the anchor is when the joint starts, so the rest length is 0.
    bool autoConfigureConnectedAnchor = true;
    float spring = 10.0f;   ///< N/m
    float damper = 0.2f;    ///< N*s/m
    float minDistance = 0;  ///< metres
    float maxDistance = 0;  ///< metres
    float breakForce = 0;   ///< newtons; 0 never breaks

    /// Force of the last step on this body, N.
    Vector3 currentForce() const { return currentForce_; }
    /// Applies the spring for one step of dt seconds (the physics system calls it before the step).
    void ApplyForces(float dt);

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;

private:
    PhysicsSystem* system_ = nullptr;
    bool configured_ = false;
    Vector3 currentForce_;
};

}  // namespace engine
