/*
 * Turns collider settings into Bullet shapes and tells the physics system when they change. A
 * setter stores its value and calls Changed(), which passes the news on while the collider is
 * registered; enabling registers it, and disabling or destruction unregisters it. BuildShape()
 * picks a builder by concrete type and bakes the world scale into the shape, so a body transform
 * carries rotation and position only. Builders return null for a shape without volume, and callers
 * must handle that. The Bounds arithmetic at world level is here too.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

// Nested in the class, so it may take pointers to private members. The constant names matter: the
// macro below turns them into the field names given to the reflection tables.
struct Collider::FieldAccess {
    static constexpr auto isTrigger = &Collider::isTrigger_;
    static constexpr auto friction = &Collider::friction_;
    static constexpr auto bounciness = &Collider::bounciness_;
};
struct BoxCollider::FieldAccess {
    static constexpr auto center = &BoxCollider::center_;
    static constexpr auto size = &BoxCollider::size_;
};
struct SphereCollider::FieldAccess {
    static constexpr auto center = &SphereCollider::center_;
    static constexpr auto radius = &SphereCollider::radius_;
};
struct CapsuleCollider::FieldAccess {
    static constexpr auto center = &CapsuleCollider::center_;
    static constexpr auto radius = &CapsuleCollider::radius_;
    static constexpr auto height = &CapsuleCollider::height_;
    static constexpr auto direction = &CapsuleCollider::direction_;
};
struct MeshCollider::FieldAccess {
    static constexpr auto convex = &MeshCollider::convex_;
    static constexpr auto mesh = &MeshCollider::mesh_;
};

// Scenes write the stored fields before the collider joins the physics world; at run time code
// goes through the setters, which tell the physics.
#define CSIM_STORED_FIELD(T, name) r.field(#name, T::FieldAccess::name)

// Raw member access skips Changed(); after such writes OnFieldsWritten() makes that call instead.
CSIM_REFLECT(Collider) {
    CSIM_STORED_FIELD(Collider, isTrigger);
    CSIM_STORED_FIELD(Collider, friction);
    CSIM_STORED_FIELD(Collider, bounciness);
}
CSIM_REFLECT(BoxCollider) {
    CSIM_STORED_FIELD(BoxCollider, center);
    CSIM_STORED_FIELD(BoxCollider, size);
}
CSIM_REFLECT(SphereCollider) {
    CSIM_STORED_FIELD(SphereCollider, center);
    CSIM_STORED_FIELD(SphereCollider, radius);
}
CSIM_REFLECT(CapsuleCollider) {
    CSIM_STORED_FIELD(CapsuleCollider, center);
    CSIM_STORED_FIELD(CapsuleCollider, radius);
    CSIM_STORED_FIELD(CapsuleCollider, height);
    CSIM_STORED_FIELD(CapsuleCollider, direction);
}
CSIM_REFLECT(MeshCollider) {
    CSIM_STORED_FIELD(MeshCollider, convex);
    CSIM_STORED_FIELD(MeshCollider, mesh);
}

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet's default margin of 0.04 m is large against small stones: keep it within a tenth of the shape.
void FitMargin(btCollisionShape& s, float smallestHalfExtent) {
    // A half extent of 0.2 gives 0.02; 1.0 would give 0.1 and is held at 0.04; 0.005 would give
    // 0.0005 and is raised to 0.001.
    s.setMargin(std::clamp(smallestHalfExtent * 0.1f, 0.001f, 0.04f));
}

/// Triangle mesh shape owning its triangles.
struct MeshHolder {
    btTriangleMesh triangles;
};
// MeshHolder must stay the first base: bases are built in order and destroyed in reverse, so the
// triangles exist before the Bullet shape takes their address and outlive it. The last constructor
// argument puts off the tree, as there are no triangles yet.
struct OwnedTriangleMeshShape : MeshHolder, btBvhTriangleMeshShape {
    OwnedTriangleMeshShape() : MeshHolder(), btBvhTriangleMeshShape(&triangles, true, false) {}
    void Build() {
        // Call once after the last triangle. The box comes first because the compressed tree is
        // quantized within it.
        recalcLocalAabb();
        buildOptimizedBvh();
    }
};

}  // namespace

Collider::Collider() = default;

// The registration is left out on purpose: a copy starts with no system and slot -1, and joins the
// physics when it is enabled itself.
Collider::Collider(const Collider& o)
    : Component(o), isTrigger_(o.isTrigger_), friction_(o.friction_), bounciness_(o.bounciness_) {}

void Collider::Changed() {
    // Without a system the new value is just stored.
    if (system_) system_->OnColliderChanged(this);
}

void Collider::SetIsTrigger(bool value) {
    // Unlike the other setters, this one stays quiet when the value is unchanged.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    Changed();
}
void Collider::SetFriction(float value) {
    friction_ = value;
    Changed();
}
void Collider::SetBounciness(float value) {
    bounciness_ = value;
    Changed();
}
void BoxCollider::SetCenter(Vector3 local) {
    center_ = local;
    Changed();
}
void BoxCollider::SetSize(Vector3 metres) {
    size_ = metres;
    Changed();
}
void SphereCollider::SetCenter(Vector3 local) {
    center_ = local;
    Changed();
}
void SphereCollider::SetRadius(float metres) {
    radius_ = metres;
    Changed();
}
void CapsuleCollider::SetCenter(Vector3 local) {
    center_ = local;
    Changed();
}
void CapsuleCollider::SetRadius(float metres) {
    radius_ = metres;
    Changed();
}
void CapsuleCollider::SetHeight(float metres) {
    height_ = metres;
    Changed();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    Changed();
}
void MeshCollider::SetConvex(bool value) {
    convex_ = value;
    Changed();
}
void MeshCollider::SetMesh(std::string name) {
    mesh_ = std::move(name);
    Changed();
}

// A pure virtual destructor still needs a body, since derived destructors call it. By now the
// derived part is gone, so the object can no longer be cast to its concrete type.
Collider::~Collider() {
    if (system_) system_->Unregister(this, false);
}

void Collider::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        gameObject()->world()->GetSystem<PhysicsSystem>().Register(this);
    } else if (system_) {
        system_->Unregister(this);
    }
}

// Leaves the physics while the concrete collider is still whole, ahead of the destructor.
void Collider::OnDestroyInternal() {
    if (system_) system_->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

Bounds Collider::bounds() const {
    Bounds b;
    // The placed shape wins, so a transform moved since then does not show here until the physics
    // takes it over. Otherwise a temporary shape is built from the current settings and transform.
    if (system_ && system_->ColliderBounds(this, b)) return b;
    auto shape = BuildShape(*this, transform()->lossyScale(), false);
    const Vector3 center = transform()->TransformPoint(shapeCenter());
    // No volume: a zero-sized box at the shape's centre.
    if (!shape) return Bounds(center, {});
    btVector3 mn, mx;
    shape->getAabb(btTransform(ToBt(transform()->rotation()), ToBt(center)), mn, mx);
    // The middle of the box is used, not the shape's origin, because mesh points need not be
    // centred on it.
    b.center = FromBt((mn + mx) * 0.5f);
    b.extents = FromBt((mx - mn) * 0.5f);
    return b;
}

// Borders count as inside.
bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Works on corners, then goes back to centre and extents. On one axis, centre 0 with extent 1 and
// a point at 3 give -1..3, so centre 1 and extent 2.
void Bounds::Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// Two opposite corners are enough for an axis-aligned box.
void Bounds::Encapsulate(const Bounds& o) {
    Encapsulate(o.min());
    Encapsulate(o.max());
}

// ---- shapes --------------------------------------------------------------------------------------

void MeshCollider::SetMeshData(const MeshData* data) {
    data_ = data;
    Changed();
}

const MeshData* MeshCollider::meshData() const {
    // Given data takes precedence over the name; a name that matches no primitive gives null.
    if (data_) return data_;
    if (auto type = PrimitiveFromName(mesh_)) return &GetPrimitiveMesh(*type);
    return nullptr;
}

namespace {

std::unique_ptr<btCollisionShape> BoxShape(const BoxCollider& c, Vector3 scale) {
    // Abs lets a mirrored object (negative scale) keep a valid box; a zero on one axis leaves no
    // volume.
    const Vector3 half = Abs(Vector3::Scale(c.size(), scale)) * 0.5f;
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) return nullptr;
    auto s = std::make_unique<btBoxShape>(ToBt(half));
    FitMargin(*s, std::min({half.x, half.y, half.z}));
    return s;
}

std::unique_ptr<btCollisionShape> SphereShape(const SphereCollider& c, Vector3 scale) {
    const Vector3 a = Abs(scale);
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // gives 1.5. No FitMargin here or for capsules: Bullet uses their radius as the margin.
    const float r = std::fabs(c.radius()) * std::max({a.x, a.y, a.z});
    if (r <= 0) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> CapsuleShape(const CapsuleCollider& c, Vector3 scale) {
    const Vector3 a = Abs(scale);
    // Clamped for the build only; direction() still returns what was set.
    const int axis = std::clamp(c.direction(), 0, 2);
    const float axisScale = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
    const float radial = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    const float r = std::fabs(c.radius()) * radial;
    if (r <= 0) return nullptr;
    // Bullet wants the length between the cap centres, not end to end. Radius 0.5 and height 2 at
    // scale 1 give 1. With the radius doubled by scale, 2 - 2 leaves 0 and the capsule becomes a
    // sphere.
    const float cylinder = std::max(0.0f, std::fabs(c.height()) * axisScale - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::unique_ptr<btCollisionShape> MeshShape(const MeshCollider& c, Vector3 scale, bool forDynamicBody) {
    const MeshData* data = c.meshData();
    if (!data || data->positions.empty()) {
        if (!data)
            Log().warn("MeshCollider on '{}': unknown mesh '{}'",
                       c.gameObject() ? c.gameObject()->name() : "", c.mesh());
        return nullptr;
    }
    // A moving body gets the hull even when convex is off.
    if (c.convex() || forDynamicBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // false puts off the bounds update for each point; one recalcLocalAabb() after the loop
        // does it.
        for (const Vector3& p : data->positions) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
        hull->optimizeConvexHull();
        hull->recalcLocalAabb();
        btVector3 mn, mx;
        hull->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = (mx - mn) * 0.5f;
        FitMargin(*hull, static_cast<float>(std::min({ext.x(), ext.y(), ext.z()})));
        return hull;
    }
    if (data->indices.size() < 3) return nullptr;
    auto shape = std::make_unique<OwnedTriangleMeshShape>();
    // Indices left over after the last full triple are ignored: 7 indices make 2 triangles.
    for (size_t i = 0; i + 2 < data->indices.size(); i += 3) {
        const Vector3 a = Vector3::Scale(data->positions[data->indices[i]], scale);
        const Vector3 b = Vector3::Scale(data->positions[data->indices[i + 1]], scale);
        const Vector3 c = Vector3::Scale(data->positions[data->indices[i + 2]], scale);
        shape->triangles.addTriangle(ToBt(a), ToBt(b), ToBt(c), false);
    }
    shape->Build();
    return shape;
}

}  // namespace

// The caller owns the result. A new collider type needs a branch here, or it gets no shape.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, Vector3 scale, bool forDynamicBody) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return BoxShape(*box, scale);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return SphereShape(*sphere, scale);
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) return CapsuleShape(*capsule, scale);
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return MeshShape(*mesh, scale, forDynamicBody);
    return nullptr;
}

}  // namespace engine
