#pragma once
// The physics of one engine World. Each fixed step (frame phase 4, after FixedUpdate):
//   1. bodies, shapes and colliders that announced a change (transform watchers, component
//      setters) are brought in line; nothing else is looked at;
//   2. BeforeStep listeners run (vehicles apply their drive here);
//   3. one Bullet step of the fixed time step, which writes awake bodies back to their transforms;
//   4. AfterStep listeners run;
//   5. the touching pairs are compared with the last step's into flat begin, stay and end arrays;
//   6. one dispatcher sends those to behaviours: Exit, then Enter, then Stay (every step while
//      touching). A collider going away (disabled, destroyed) gets its Exits at once.
// Bullet stays inside: engine code that drives it reaches it through engine/physics/BulletAccess.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class SpringJoint;

class PhysicsSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Physics; }
    static constexpr int kPriority = 0;
    /// Contacts closer than this count as touching for collision callbacks, metres.
    static constexpr float kContactOffset = 0.01f;

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;

    int priority() const override { return kPriority; }
    void OnFixedStep(World& world, float dt) override;

    World& world() const { return world_; }

    Vector3 gravity() const;  ///< m/s^2, default (0, -9.81, 0)
    void SetGravity(Vector3 g);

    enum class StepPhase { BeforeStep, AfterStep };
    using StepListener = std::function<void(float dt)>;
    /// Listeners run in the order added within a phase; returns an id for RemoveStepListener.
    int AddStepListener(StepPhase phase, StepListener fn);
    void RemoveStepListener(int id);

    /// Steps 1-6 above once; OnFixedStep calls it. Tests and benchmarks may call it directly.
    void Simulate(float dt);
    /// Step 1 alone: applies component and transform changes now (queries made mid-frame see them).
    void SyncTransforms();
    /// Steps 5 and 6 alone, from Bullet's manifolds as they are.
    void DispatchContacts();

    /// A touching pair by the colliders' instance ids, smaller first.
    struct ContactEvent {
        int colliderA = 0, colliderB = 0;
        bool trigger = false;
        bool operator==(const ContactEvent&) const = default;
    };
    struct ContactEvents {
        std::vector<ContactEvent> begin, stay, end;
    };
    /// The begin, stay and end arrays of the last step. A pair keeps its place among the touching
    /// pairs while it touches; pairs that begin come after.
    ContactEvents lastContactEvents() const;
    /// Bodies and colliders the last sync looked at: only those that announced a change.
    size_t syncedLastStep() const;
    /// Built with CSIM_PHYSICS_VALIDATE: every step compares the caches (synced state, touching
    /// pairs, contact receivers) with the state rebuilt from scratch and aborts on a difference.
    static bool validating();

    /// Ignored layer pairs never collide and never report.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool queriesHitTriggers = true;

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction q);
    /// Hits sorted by distance.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction q);

    /// Touching pairs found at the last step (for tests and tools).
    size_t touchingPairCount() const;

    // Registration by the components themselves.
    void Register(Rigidbody* rb);
    /// transformAlive is false from destructors, when the object's transform may be gone.
    void Unregister(Rigidbody* rb, bool transformAlive = true);
    void Register(Collider* c);
    void Unregister(Collider* c, bool transformAlive = true);
    /// A shaping field of the collider changed (its setters call it).
    void OnColliderChanged(Collider* c);
    void Register(SpringJoint* j);
    void Unregister(SpringJoint* j);
    /// Immediate application of a rigid body's fields (its setters call it).
    void ApplyBodySettings(Rigidbody* rb);
    /// Kinematic bodies move there during the next step; dynamic bodies are placed there now.
    void MoveBody(Rigidbody* rb, const Vector3* positionWorld, const Quaternion* rotationWorld);
    /// World-space bounds of a registered collider's shape; false when it is not placed.
    bool ColliderBounds(const Collider* c, Bounds& out) const;

    struct Impl;

private:
    friend struct PhysicsAccess;
    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
