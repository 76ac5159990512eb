#pragma once
// Private to the engine: include from .cpp files only. The Bullet objects behind the physics
// components, for engine code that drives Bullet itself (the vehicle package) and for tests and
// benchmarks that compare with raw Bullet. Public headers carry no Bullet type.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class PhysicsSystem;
class Rigidbody;

struct PhysicsAccess {
    /// Null until the component is enabled in an active object (and after it is disabled).
    static btRigidBody* Body(const Rigidbody& rb);
    static btDiscreteDynamicsWorld& World(PhysicsSystem& physics);
    /// The collider whose Bullet object (or compound child) this is; null for foreign objects.
    static Collider* ColliderOf(const PhysicsSystem& physics, const btCollisionObject* object,
                                int childIndex = -1);
};

/// The collider's Bullet shape at the given world scale; null when the shape has no volume.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, Vector3 scale, bool forDynamicBody);

}  // namespace engine
