// Ray casts and overlaps against the Bullet world, reported as colliders.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Caps the ray so that an infinite maxDistance still gives a finite end point for Bullet.
constexpr float kMaxRayDistance = 1e5f;
}  // namespace

// ---- queries -------------------------------------------------------------------------------------

namespace {

// Serves both ray queries: with `all` set it appends each accepted hit to `hits`, otherwise it
// narrows down to the nearest one in `best`. `from` and `to` must equal the points given to
// rayTest, as hit positions are computed from them.
struct RayCollector : btCollisionWorld::RayResultCallback {
    PhysicsSystem::Impl* impl;
    const PhysicsSystem* sys;
    int mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    std::vector<RaycastHit>* hits;
    RaycastHit best;
    bool found = false;

    // Replaces Bullet's group and mask filter. Layers are tested per hit instead, because one body
    // can hold colliders on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int tag = o->getUserIndex();
        return tag == kColliderObjectTag || tag == kBodyObjectTag;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet reports the child's index in m_triangleIndex.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = impl->ColliderOf(o, o->getUserIndex() == kBodyObjectTag ? child : -1);
        // Returning the unchanged fraction rejects the hit without shortening the ray, so
        // colliders behind an ignored one are still found.
        if (!c) return m_closestHitFraction;
        if (c->isTrigger() && !triggers) return m_closestHitFraction;
        // Bit n of the mask stands for layer n, so a mask of 0x100 accepts layer 8. The & 31 keeps
        // the shift within the width of the int.
        if (!((mask >> (c->gameObject()->layer() & 31)) & 1)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
        const btVector3 n =
            normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n).normalized();
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        // The fraction runs along the whole segment: 0.2 on a ray of length 50 is a distance of
        // 10.
        h.distance = (to - from).length() * r.m_hitFraction;
        found = true;
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        // Shortening the ray makes Bullet skip anything farther away, so the last accepted hit is
        // the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        return r.m_hitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsSystem::Impl* impl;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*>* out;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A distance of exactly 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side, so the other object and its child index are
        // picked together.
        const bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* w = probeIs0 ? w1 : w0;
        const int index = probeIs0 ? index1 : index0;
        const btCollisionObject* o = w->getCollisionObject();
        Collider* c = impl->ColliderOf(o, o->getUserIndex() == kBodyObjectTag ? index : -1);
        if (!c || (c->isTrigger() && !triggers)) return 0;
        if (!((mask >> (c->gameObject()->layer() & 31)) & 1)) return 0;
        // One collider can report several points, but is listed once.
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                            int layerMask, QueryTriggerInteraction q) {
    Impl& m = *impl_;
    m.EnsureSynced();
    const Vector3 dir = direction.normalized();
    // The negated comparison also turns down a NaN distance.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    const float dist = std::min(maxDistance, kMaxRayDistance);
    RayCollector cb;
    cb.impl = &m;
    cb.sys = this;
    cb.mask = layerMask;
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    cb.all = false;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    cb.hits = nullptr;
    m.dyn.rayTest(cb.from, cb.to, cb);
    // `hit` may be null, and on a miss it is left as it was.
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int layerMask, QueryTriggerInteraction q) {
    Impl& m = *impl_;
    std::vector<RaycastHit> hits;
    m.EnsureSynced();
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return hits;
    const float dist = std::min(maxDistance, kMaxRayDistance);
    RayCollector cb;
    cb.impl = &m;
    cb.sys = this;
    cb.mask = layerMask;
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    cb.all = true;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    cb.hits = &hits;
    m.dyn.rayTest(cb.from, cb.to, cb);
    // Hits arrive in the order Bullet visits the objects, not by distance. Equal distances keep
    // their order of arrival.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                    QueryTriggerInteraction q) {
    Impl& m = *impl_;
    std::vector<Collider*> out;
    m.EnsureSynced();
    // A zero or negative radius becomes a tiny sphere, so the query then acts as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is not added to the world; contactTest takes it directly.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.impl = &m;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    cb.out = &out;
    m.dyn.contactTest(&probe, cb);
    // Sorting by id makes the result independent of the order in which Bullet found the contacts.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

bool PhysicsSystem::ColliderBounds(const Collider* c, Bounds& out) const {
    // On each false return `out` stays untouched. EnsureSynced is not called here, so the box
    // follows the transform Bullet holds at the moment.
    if (c->slot_ < 0) return false;
    const ColliderEntry& e = *impl_->colliders[static_cast<size_t>(c->slot_)];
    if (!e.built || !e.shape) return false;
    btTransform t;
    if (e.object) {
        t = e.object->getWorldTransform();
    } else if (e.body >= 0 && e.child >= 0) {
        const BodyEntry& b = *impl_->bodies[static_cast<size_t>(e.body)];
        // A child's transform is relative to its body, so the body's world transform goes on the
        // left.
        t = b.body->getWorldTransform() * b.compound->getChildTransform(e.child);
    } else {
        return false;
    }
    btVector3 mn, mx;
    e.shape->getAabb(t, mn, mx);
    out.center = FromBt((mn + mx) * 0.5f);
    // Extents are half sizes: corners at 1 and 5 on an axis give center 3 and extent 2.
    out.extents = FromBt((mx - mn) * 0.5f);
    return true;
}

}  // namespace engine
