#pragma once
// Colliders. A collider belongs to the nearest Rigidbody on its object or its parents; without one
// it is static. Shapes take the object's world scale. Shape fields may change at any time: the
// physics system rebuilds what changed before the next step.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct MeshData;

class Collider : public Component {
    CSIM_CLASS(Collider, Component)
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    /// Triggers do not collide; they report OnTriggerEnter/Stay/Exit instead.
    bool isTrigger = false;
    float friction = 0.6f;    ///< Coulomb friction coefficient
    float bounciness = 0.0f;  ///< restitution, 0..1

    /// The rigid body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the shape as last placed in the physics world (of the shape as now
    /// configured if not placed yet).
    Bounds bounds() const;
    int layer() const;

    /// Builds the Bullet shape at the given world scale; null when the shape has no volume.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, bool forDynamicBody) const = 0;
    /// Changes whenever a field that shapes the collider changes.
    virtual uint64_t ShapeKey() const = 0;
    /// Object-local offset of the shape's centre.
    virtual Vector3 shapeCenter() const { return {}; }

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;  ///< index in the system's collider table while registered
};

class BoxCollider : public Collider {
    CSIM_CLASS(BoxCollider, Collider)
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o) = default;
    Vector3 center;
    Vector3 size = Vector3::one();  ///< metres, before the object's scale
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, bool forDynamicBody) const override;
    uint64_t ShapeKey() const override;
    Vector3 shapeCenter() const override { return center; }
};

class SphereCollider : public Collider {
    CSIM_CLASS(SphereCollider, Collider)
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& o) = default;
    Vector3 center;
    float radius = 0.5f;  ///< metres, scaled by the largest axis of the object's scale
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, bool forDynamicBody) const override;
    uint64_t ShapeKey() const override;
    Vector3 shapeCenter() const override { return center; }
};

class CapsuleCollider : public Collider {
    CSIM_CLASS(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& o) = default;
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  ///< end to end including the caps, metres
    int direction = 1;    ///< axis: 0 x, 1 y, 2 z
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, bool forDynamicBody) const override;
    uint64_t ShapeKey() const override;
    Vector3 shapeCenter() const override { return center; }
};

/// Convex hull or triangle mesh of a built-in mesh (by name: "Box", "Sphere", ...) or of given
/// mesh data. Triangle meshes are for static colliders; on a rigid body the convex hull is used.
class MeshCollider : public Collider {
    CSIM_CLASS(MeshCollider, Collider)
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& o) = default;
    bool convex = false;
    std::string mesh = "Box";  ///< built-in mesh name, used when no mesh data is set
    /// Mesh data outliving the collider (the registry of loaded meshes keeps it); null clears it.
    void SetMeshData(const MeshData* data);
    const MeshData* meshData() const;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, bool forDynamicBody) const override;
    uint64_t ShapeKey() const override;

private:
    const MeshData* data_ = nullptr;
    uint64_t dataKey_ = 0;
};

}  // namespace engine
