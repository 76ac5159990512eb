#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

CSIM_REFLECT(Collider) {
    CSIM_FIELD(isTrigger);
    CSIM_FIELD(friction);
    CSIM_FIELD(bounciness);
}
CSIM_REFLECT(BoxCollider) {
    CSIM_FIELD(center);
    CSIM_FIELD(size);
}
CSIM_REFLECT(SphereCollider) {
    CSIM_FIELD(center);
    CSIM_FIELD(radius);
}
CSIM_REFLECT(CapsuleCollider) {
    CSIM_FIELD(center);
    CSIM_FIELD(radius);
    CSIM_FIELD(height);
    CSIM_FIELD(direction);
}
CSIM_REFLECT(MeshCollider) {
    CSIM_FIELD(convex);
    CSIM_FIELD(mesh);
}

namespace {

/// FNV-1a over the bytes of the shaping fields.
struct KeyHasher {
    uint64_t h = 1469598103934665603ull;
    KeyHasher& add(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
        return *this;
    }
    // Whole words at a time: the physics system asks for every collider's key each step.
    KeyHasher& add(uint32_t w) {
        h = (h ^ w) * 1099511628211ull;
        return *this;
    }
    KeyHasher& add(float f) { return add(std::bit_cast<uint32_t>(f)); }
    KeyHasher& add(Vector3 v) { return add(v.x).add(v.y).add(v.z); }
    KeyHasher& add(int i) { return add(static_cast<uint32_t>(i)); }
};

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet's default margin of 0.04 m is large against small stones: keep it within a tenth of the shape.
void FitMargin(btCollisionShape& s, float smallestHalfExtent) {
    s.setMargin(std::clamp(smallestHalfExtent * 0.1f, 0.001f, 0.04f));
}

/// Triangle mesh shape owning its triangles.
struct MeshHolder {
    btTriangleMesh triangles;
};
struct OwnedTriangleMeshShape : MeshHolder, btBvhTriangleMeshShape {
    OwnedTriangleMeshShape() : MeshHolder(), btBvhTriangleMeshShape(&triangles, true, false) {}
    void Build() {
        recalcLocalAabb();
        buildOptimizedBvh();
    }
};

}  // namespace

Collider::Collider() = default;

Collider::Collider(const Collider& o)
    : Component(o), isTrigger(o.isTrigger), friction(o.friction), bounciness(o.bounciness) {}

Collider::~Collider() {
    if (system_) system_->Unregister(this);
}

void Collider::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        gameObject()->world()->GetSystem<PhysicsSystem>().Register(this);
    } else if (system_) {
        system_->Unregister(this);
    }
}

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
    if (system_ && system_->ColliderBounds(this, b)) return b;
    auto shape = CreateShape(transform()->lossyScale(), false);
    const Vector3 center = transform()->TransformPoint(shapeCenter());
    if (!shape) return Bounds(center, {});
    btVector3 mn, mx;
    shape->getAabb(btTransform(ToBt(transform()->rotation()), ToBt(center)), mn, mx);
    b.center = FromBt((mn + mx) * 0.5f);
    b.extents = FromBt((mx - mn) * 0.5f);
    return b;
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& o) {
    Encapsulate(o.min());
    Encapsulate(o.max());
}

// ---- shapes --------------------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale, bool) const {
    const Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) return nullptr;
    auto s = std::make_unique<btBoxShape>(ToBt(half));
    FitMargin(*s, std::min({half.x, half.y, half.z}));
    return s;
}

uint64_t BoxCollider::ShapeKey() const {
    return KeyHasher().add(center).add(size).h;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale, bool) const {
    const Vector3 a = Abs(scale);
    const float r = std::fabs(radius) * std::max({a.x, a.y, a.z});
    if (r <= 0) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

uint64_t SphereCollider::ShapeKey() const {
    return KeyHasher().add(center).add(radius).h;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale, bool) const {
    const Vector3 a = Abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float axisScale = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
    const float radial = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    const float r = std::fabs(radius) * radial;
    if (r <= 0) return nullptr;
    const float cylinder = std::max(0.0f, std::fabs(height) * axisScale - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

uint64_t CapsuleCollider::ShapeKey() const {
    return KeyHasher().add(center).add(radius).add(height).add(direction).h;
}

void MeshCollider::SetMeshData(const MeshData* data) {
    data_ = data;
    dataKey_ = data ? data->version * 1315423911ull + reinterpret_cast<uintptr_t>(data) : 0;
}

const MeshData* MeshCollider::meshData() const {
    if (data_) return data_;
    if (auto type = PrimitiveFromName(mesh)) return &GetPrimitiveMesh(*type);
    return nullptr;
}

uint64_t MeshCollider::ShapeKey() const {
    KeyHasher k;
    k.add(convex ? 1 : 0).add(mesh.data(), mesh.size()).add(&dataKey_, sizeof dataKey_);
    if (data_) k.add(&data_->version, sizeof data_->version);
    return k.h;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale, bool forDynamicBody) const {
    const MeshData* data = meshData();
    if (!data || data->positions.empty()) {
        if (!data)
            Log().warn("MeshCollider on '{}': unknown mesh '{}'", gameObject() ? gameObject()->name() : "",
                       mesh);
        return nullptr;
    }
    if (convex || forDynamicBody) {
        auto hull = std::make_unique<btConvexHullShape>();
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
    for (size_t i = 0; i + 2 < data->indices.size(); i += 3) {
        const Vector3 a = Vector3::Scale(data->positions[data->indices[i]], scale);
        const Vector3 b = Vector3::Scale(data->positions[data->indices[i + 1]], scale);
        const Vector3 c = Vector3::Scale(data->positions[data->indices[i + 2]], scale);
        shape->triangles.addTriangle(ToBt(a), ToBt(b), ToBt(c), false);
    }
    shape->Build();
    return shape;
}

}  // namespace engine
