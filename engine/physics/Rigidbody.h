#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and on child objects
// down to the next rigid body; the shapes follow those objects' transforms relative to the body.
// Fields may be changed at any time: the physics system applies the changes before the next step.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace engine {

class PhysicsSystem;
class Collider;

class Rigidbody : public Component {
    CSIM_CLASS(Rigidbody, Component)
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;          ///< kilograms
    float drag = 0.0f;          ///< linear damping, 1/s
    float angularDrag = 0.05f;  ///< angular damping, 1/s
    bool useGravity = true;
    /// Kinematic bodies are moved by their transform (or MovePosition) and push dynamic ones.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    int interpolation = 0;  ///< accepted for scene files; no interpolation is done
    /// Body-local centre of mass, metres; the object's origin unless set.
    Vector3 centerOfMass;
    bool detectCollisions = true;

    /// Null until the component is enabled in an active object (and after it is disabled).
    btRigidBody* body() const;
    /// Changes each time the Bullet body is created anew, so holders of body() can tell.
    uint32_t bodyVersion() const { return bodyVersion_; }

    Vector3 velocity() const;  ///< m/s, world space
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  ///< radians/s, world space
    void SetAngularVelocity(Vector3 w);
    void SetIsKinematic(bool value);  ///< same as writing isKinematic, applied at once
    void SetMass(float kg);
    void SetUseGravity(bool value);
    void SetConstraints(RigidbodyConstraints c);

    /// Pose of the body in world space (the transform's pose after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    /// Velocity of a world point riding on the body, m/s.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 forceLocal, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torqueLocal, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Kinematic bodies arrive there during the next step (pushing what is in the way); dynamic
    /// bodies are placed there at once.
    void MovePosition(Vector3 worldPosition);
    void MoveRotation(Quaternion worldRotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;

private:
    friend class PhysicsSystem;
    /// The body with pending field changes applied (forces must see the current constraints).
    btRigidBody* live();
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;  ///< index in the system's body table while registered
    uint32_t bodyVersion_ = 0;
};

}  // namespace engine
