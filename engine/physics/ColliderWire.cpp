// Collider wires in the render frame, when the frame asks for them (the debug view).
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderFrameBuilder.h"

namespace engine {

namespace {

// The concrete shape is found by trying each known collider class in turn; a collider of some
// other class adds no lines.
void AddColliderWire(RenderFrame& out, const Collider& c) {
    const Color color = c.isTrigger() ? Color{1, 0.55f, 0.1f, 1} : Color{0.2f, 1, 0.3f, 1};
    const Transform* t = c.transform();
    const Matrix4x4 m = t->localToWorldMatrix();
    // Corners are built in local space and only then transformed, so the box follows the object's
    // rotation and scale. A size of (2, 4, 6) gives half extents (1, 2, 3). Two closed loops form
    // the bottom and top, and four open segments join them.
    const auto box = [&](Vector3 centre, Vector3 size) {
        const Vector3 h = size * 0.5f;
        const auto corner = [&](float x, float y, float z) {
            return m.MultiplyPoint3x4(centre + Vector3{h.x * x, h.y * y, h.z * z});
        };
        AddWire(out, {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)}, true,
                color);
        AddWire(out, {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)}, true, color);
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) AddWire(out, {corner(x, -1, z), corner(x, 1, z)}, false, color);
    };
    if (const auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        box(b->center(), b->size());
    } else if (const auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        // The radius scales with the largest axis; draw in world units around the world centre.
        const Vector3 ls = t->lossyScale();
        // Absolute values keep a mirrored axis from losing: radius 0.5 under scale (1, -3, 2)
        // gives 1.5.
        const float r = s->radius() * std::max({std::abs(ls.x), std::abs(ls.y), std::abs(ls.z)});
        // The centre goes through the full matrix, but the circles get unit scale because r
        // already includes it; using m here would scale twice.
        const Matrix4x4 w = Matrix4x4::TRS(m.MultiplyPoint3x4(s->center()), t->rotation(), Vector3::one());
        AddWire(out, Circle(w, {}, {1, 0, 0}, {0, 1, 0}, r), true, color);
        AddWire(out, Circle(w, {}, {0, 1, 0}, {0, 0, 1}, r), true, color);
        AddWire(out, Circle(w, {}, {1, 0, 0}, {0, 0, 1}, r), true, color);
    } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        // The clamp keeps the component indexing below within x, y and z.
        const int axis = std::clamp(cap->direction(), 0, 2);
        Vector3 up, a, b;
        up[axis] = 1;
        a[(axis + 1) % 3] = 1;
        b[(axis + 2) % 3] = 1;
        // Distance from the centre to each end ring: height 2 with radius 0.5 gives 0.5. A height
        // below the diameter gives 0, so both rings coincide.
        const float half = std::max(0.0f, cap->height() * 0.5f - cap->radius());
        for (float s : {-1.0f, 1.0f})
            AddWire(out, Circle(m, cap->center() + up * (s * half), a, b, cap->radius()), true, color);
        for (Vector3 side : {a, b, a * -1.0f, b * -1.0f})
            AddWire(out,
                    {m.MultiplyPoint3x4(cap->center() + side * cap->radius() - up * (half + cap->radius())),
                     m.MultiplyPoint3x4(cap->center() + side * cap->radius() + up * (half + cap->radius()))},
                    false, color);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        // A mesh name that matches no primitive falls back to the box; only the mesh's bounds are
        // drawn, not its triangles.
        const MeshData& data = GetPrimitiveMesh(PrimitiveFromName(mesh->mesh()).value_or(PrimitiveType::Box));
        box((data.boundsMin + data.boundsMax) * 0.5f, data.boundsMax - data.boundsMin);
    }
}

// Initialising this constant performs the registration; nothing reads its value. The downcast
// relies on the callback being registered under Collider's type.
[[maybe_unused]] const bool g_colliderWires = RegisterFrameAddition(
    Collider::StaticType(),
    [](const Component& c, RenderFrame& out) { AddColliderWire(out, static_cast<const Collider&>(c)); },
    true);

}  // namespace

}  // namespace engine
