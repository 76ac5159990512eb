#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and on child objects
// down to the next rigid body; the shapes follow those objects' transforms relative to the body.
// Fields may be changed at any time: the physics system applies the changes before the next step.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class BodySync;
class Collider;

class Rigidbody : public Component {
    CSIM_CLASS(Rigidbody, Component)
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }                ///< kilograms
    float drag() const { return drag_; }                ///< linear damping, 1/s
    float angularDrag() const { return angularDrag_; }  ///< angular damping, 1/s
    bool useGravity() const { return useGravity_; }
    /// Kinematic bodies are moved by their transform (or MovePosition) and push dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    RigidbodyConstraints constraints() const { return constraints_; }
    /// Body-local centre of mass, metres; the object's origin unless set.
    Vector3 centerOfMass() const { return centerOfMass_; }
    bool detectCollisions() const { return detectCollisions_; }
    int interpolation = 0;  ///< accepted for scene files; no interpolation is done

    // Setters apply at once; the physics reads these fields only when told.
    void SetMass(float kg);
    void SetDrag(float perSecond);
    void SetAngularDrag(float perSecond);
    void SetUseGravity(bool value);
    void SetIsKinematic(bool value);
    void SetConstraints(RigidbodyConstraints c);
    void SetCenterOfMass(Vector3 local);
    void SetDetectCollisions(bool value);

    /// Simulated: enabled in an active object.
    bool hasBody() const { return system_ != nullptr && slot_ >= 0; }
    /// Changes each time the simulated body is created anew, so holders of it can tell.
    uint32_t bodyVersion() const { return bodyVersion_; }

    Vector3 velocity() const;  ///< m/s, world space
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  ///< radians/s, world space
    void SetAngularVelocity(Vector3 w);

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
    void OnFieldsWritten() override { Changed(); }

    /// Member pointers of the stored fields, for the reflection table.
    struct FieldAccess;

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;

private:
    friend class PhysicsSystem;
    friend class BodySync;
    friend struct PhysicsAccess;
    void Changed();
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_;
    bool detectCollisions_ = true;
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;  ///< index in the system's body table while registered
    uint32_t bodyVersion_ = 0;
};

}  // namespace engine
