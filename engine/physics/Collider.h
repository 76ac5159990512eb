#pragma once
// Colliders. A collider belongs to the nearest Rigidbody on its object or its parents; without one
// it is static. Shapes take the object's world scale. Shape fields may change at any time: the
// physics system rebuilds what changed before the next step.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct MeshData;

class Collider : public Component {
    CSIM_CLASS(Collider, Component)
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override = 0;  ///< abstract: a collider is a box, sphere, capsule or mesh

    /// Triggers do not collide; they report OnTriggerEnter/Stay/Exit instead.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    float friction() const { return friction_; }  ///< Coulomb friction coefficient
    void SetFriction(float value);
    float bounciness() const { return bounciness_; }  ///< restitution, 0..1
    void SetBounciness(float value);

    /// The rigid body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the shape as last placed in the physics world (of the shape as now
    /// configured if not placed yet).
    Bounds bounds() const;
    int layer() const;

    /// Object-local offset of the shape's centre.
    virtual Vector3 shapeCenter() const { return {}; }
    void OnFieldsWritten() override { Changed(); }
    /// Member pointers of the stored fields, for the reflection tables.
    struct FieldAccess;

protected:
    /// Setters of shaping fields call it: the physics rebuilds the shape before the next step.
    void Changed();
    void OnEnableChanged(bool nowEnabled) override;
    void OnDestroyInternal() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;  ///< index in the system's collider table while registered
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

class BoxCollider : public Collider {
    CSIM_CLASS(BoxCollider, Collider)
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o) = default;
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 local);
    Vector3 size() const { return size_; }  ///< metres, before the object's scale
    void SetSize(Vector3 metres);
    Vector3 shapeCenter() const override { return center_; }
    struct FieldAccess;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
    CSIM_CLASS(SphereCollider, Collider)
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& o) = default;
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 local);
    float radius() const { return radius_; }  ///< metres, scaled by the largest axis of the object's scale
    void SetRadius(float metres);
    Vector3 shapeCenter() const override { return center_; }
    struct FieldAccess;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
    CSIM_CLASS(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& o) = default;
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 local);
    float radius() const { return radius_; }  ///< metres
    void SetRadius(float metres);
    float height() const { return height_; }  ///< end to end including the caps, metres
    void SetHeight(float metres);
    int direction() const { return direction_; }  ///< axis: 0 x, 1 y, 2 z
    void SetDirection(int axis);
    Vector3 shapeCenter() const override { return center_; }
    struct FieldAccess;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// Convex hull or triangle mesh of a built-in mesh (by name: "Box", "Sphere", ...) or of given
/// mesh data. Triangle meshes are for static colliders; on a rigid body the convex hull is used.
class MeshCollider : public Collider {
    CSIM_CLASS(MeshCollider, Collider)
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& o) = default;
    bool convex() const { return convex_; }
    void SetConvex(bool value);
    /// Built-in mesh name, used when no mesh data is set.
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string name);
    /// Mesh data outliving the collider (the registry of loaded meshes keeps it); null clears it.
    /// Set it again after changing the data in place.
    void SetMeshData(const MeshData* data);
    const MeshData* meshData() const;
    struct FieldAccess;

private:
    bool convex_ = false;
    std::string mesh_ = "Box";
    const MeshData* data_ = nullptr;
};

}  // namespace engine
