#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

namespace {

// User index tags on our Bullet objects and shapes; anything else is foreign (vehicles, tools).
constexpr int kColliderObjectTag = 0x43534f31;  // standalone collider object
constexpr int kBodyObjectTag = 0x43534f32;      // compound body of a Rigidbody
constexpr int kShapeTag = 0x43535331;           // shape of one collider
constexpr float kPoseEpsilon = 1e-6f;
constexpr float kMaxRayDistance = 1e5f;

bool SamePose(Vector3 a, Quaternion qa, Vector3 b, Quaternion qb) {
    return std::fabs(a.x - b.x) <= kPoseEpsilon && std::fabs(a.y - b.y) <= kPoseEpsilon &&
           std::fabs(a.z - b.z) <= kPoseEpsilon && std::fabs(qa.x - qb.x) <= kPoseEpsilon &&
           std::fabs(qa.y - qb.y) <= kPoseEpsilon && std::fabs(qa.z - qb.z) <= kPoseEpsilon &&
           std::fabs(qa.w - qb.w) <= kPoseEpsilon;
}

bool SameVector(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) <= kPoseEpsilon && std::fabs(a.y - b.y) <= kPoseEpsilon &&
           std::fabs(a.z - b.z) <= kPoseEpsilon;
}

/// Cheap test whether an object may have behaviours, redone only when its component list changes.
struct ReceiverCache {
    const GameObject* go = nullptr;
    size_t count = 0;
    const void* last = nullptr;
    bool has = false;

    bool Has(const GameObject* g) {
        const auto& comps = g->components();
        const void* lastPtr = comps.empty() ? nullptr : comps.back().get();
        if (g != go || comps.size() != count || lastPtr != last) {
            go = g;
            count = comps.size();
            last = lastPtr;
            has = false;
            for (const auto& c : comps)
                if (dynamic_cast<const Behaviour*>(c.get())) {
                    has = true;
                    break;
                }
        }
        return has;
    }
};

}  // namespace

struct BodyEntry {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    int slot = -1;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> children;  ///< collider slots in compound order
    bool inWorld = false;
    bool direct = false;                   ///< the single child's shape is the body's shape (no compound)
    struct ColliderEntry* only = nullptr;  ///< the collider when there is exactly one
    int directLayer = 0;
    bool structureDirty = true;
    bool aabbDirty = false;
    // Settings as applied to Bullet.
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    float drag = -1, angularDrag = -1;
    int constraints = -1;
    Vector3 com;
    bool detect = true;
    float friction = -1, bounciness = -1;
    // Pose of the transform as last written or followed.
    Vector3 lastPos;
    Quaternion lastRot;
    bool hasMove = false, hasTurn = false;
    Vector3 movePos;
    Quaternion moveRot;
    ReceiverCache receivers;
};

struct ColliderEntry {
    PhysicsSystem::Impl* impl = nullptr;
    Collider* c = nullptr;
    Ref<Collider> ref;
    int slot = -1;
    int id = 0;      ///< the collider's instance id
    int body = -1;   ///< owning body slot, -1 static
    int child = -1;  ///< index in the body's compound
    bool trigger = false;
    int layer = 0;
    uint64_t key = 0;
    Vector3 scale{1, 1, 1};
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  ///< static colliders and triggers
    bool objectInWorld = false;
    Vector3 pos;
    Quaternion rot;
    Vector3 localPos;  ///< in the body's centre-of-mass frame
    Quaternion localRot;
    ReceiverCache receivers;
};

struct PairState {
    uint64_t key = 0;       ///< idA << 32 | idB, the sort key
    uint32_t a = 0, b = 0;  ///< collider slots of the two sides as ordered by instance id
    int idA = 0, idB = 0;   ///< instance ids, idA < idB; a slot still holds its collider while the id matches
    bool trigger = false;
    bool gone = false;          ///< consumed: Exit sent, or handled by the merge walk
    bool delivered = false;     ///< Enter or Stay sent this step
    bool wantContacts = false;  ///< some side has behaviours: keep the contact points
    uint32_t firstContact = 0, contactCount = 0;
    bool operator<(const PairState& o) const { return key < o.key; }
    bool SameKey(const PairState& o) const { return key == o.key; }
};

struct RawContact {
    Vector3 point, normalOnB;  ///< normal points from side b to side a
    float separation = 0;
    float impulse = 0;
};

struct PhysicsSystem::Impl {
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldPair(static_cast<btCollisionObject*>(p0->m_clientObject),
                                    static_cast<btCollisionObject*>(p1->m_clientObject), p0, p1);
        }
    };

    PhysicsSystem& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<int> freeColliders;
    std::vector<Ref<SpringJoint>> joints;
    uint32_t ignoreMatrix[32] = {};
    bool refreshAllPairs = false;
    bool structureDirty = true;
    int64_t lastSyncFrame = -1;

    struct Listener {
        int id;
        StepPhase phase;
        StepListener fn;
    };
    std::vector<Listener> listeners;
    int nextListenerId = 1;

    std::vector<PairState> prev, next;
    std::vector<RawContact> contacts;
    bool dispatching = false;
    Collision scratch;

    explicit Impl(PhysicsSystem& o) : owner(o) {
        filter.impl = this;
        dyn.getPairCache()->setOverlapFilterCallback(&filter);
        dyn.setGravity(btVector3(0, -9.81f, 0));
        dyn.setForceUpdateAllAabbs(false);
        dyn.getSolverInfo().m_numIterations = 10;
        gCompoundChildShapePairCallback = &Impl::ChildShapesMayCollide;
        gCompoundCompoundChildShapePairCallback = &Impl::ChildShapesMayCollide;
    }

    ~Impl() {
        for (auto& e : colliders)
            if (e && e->objectInWorld) dyn.removeCollisionObject(e->object.get());
        for (auto& b : bodies)
            if (b && b->inWorld) dyn.removeRigidBody(b->body.get());
    }

    static const ColliderEntry* EntryOfShape(const btCollisionShape* s) {
        if (!s || s->getUserIndex() != kShapeTag) return nullptr;
        return static_cast<const ColliderEntry*>(s->getUserPointer());
    }

    static bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
        const ColliderEntry* ea = EntryOfShape(a);
        const ColliderEntry* eb = EntryOfShape(b);
        if (!ea || !eb || ea->impl != eb->impl) return true;
        if (ea->body >= 0 && ea->body == eb->body) return false;
        return !ea->impl->LayersIgnored(ea->layer, eb->layer);
    }

    bool LayersIgnored(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (ignoreMatrix[a] >> b) & 1u;
    }

    /// Body slot, trigger flag and layer of one of our objects; false for foreign objects.
    bool Describe(const btCollisionObject* o, int& body, bool& trigger, int& layer, bool& standalone) const {
        if (o->getUserIndex() == kColliderObjectTag) {
            auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            body = e->body;
            trigger = e->trigger;
            layer = e->layer;
            standalone = true;
            return true;
        }
        if (o->getUserIndex() == kBodyObjectTag) {
            auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            body = b->slot;
            trigger = false;
            layer = b->directLayer;
            // Compound children are filtered by layer one by one in ChildShapesMayCollide.
            standalone = b->direct;
            return true;
        }
        return false;
    }

    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1, btBroadphaseProxy* p0,
                    btBroadphaseProxy* p1) const {
        int b0 = -1, b1 = -1, l0 = 0, l1 = 0;
        bool t0 = false, t1 = false, s0 = false, s1 = false;
        const bool ours0 = Describe(o0, b0, t0, l0, s0);
        const bool ours1 = Describe(o1, b1, t1, l1, s1);
        if (!ours0 || !ours1) {
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        }
        if (b0 >= 0 && b0 == b1) return false;
        if (b0 < 0 && b1 < 0) return false;
        if (s0 && s1 && LayersIgnored(l0, l1)) return false;
        const BodyEntry* e0 = b0 >= 0 ? bodies[static_cast<size_t>(b0)].get() : nullptr;
        const BodyEntry* e1 = b1 >= 0 ? bodies[static_cast<size_t>(b1)].get() : nullptr;
        if ((e0 && !e0->detect) || (e1 && !e1->detect)) return false;
        if (t0 || t1) return true;
        const bool dyn0 = e0 && !e0->kinematic;
        const bool dyn1 = e1 && !e1->kinematic;
        return dyn0 || dyn1;
    }

    BodyEntry* BodyOf(Rigidbody* rb) const {
        return rb && rb->slot_ >= 0 ? bodies[static_cast<size_t>(rb->slot_)].get() : nullptr;
    }

    Rigidbody* RigidbodyOfSlot(int slot) const {
        return slot >= 0 && bodies[static_cast<size_t>(slot)] ? bodies[static_cast<size_t>(slot)]->rb
                                                              : nullptr;
    }

    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const {
        if (!o) return nullptr;
        if (o->getUserIndex() == kColliderObjectTag)
            return static_cast<const ColliderEntry*>(o->getUserPointer())->c;
        if (o->getUserIndex() == kBodyObjectTag) {
            auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            if (childIndex < 0 && b->children.size() == 1) childIndex = 0;
            if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
            auto& e = colliders[static_cast<size_t>(b->children[static_cast<size_t>(childIndex)])];
            return e ? e->c : nullptr;
        }
        return nullptr;
    }

    ColliderEntry* EntryOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == kColliderObjectTag) return static_cast<ColliderEntry*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObjectTag) return nullptr;
        auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        if (b->only && childIndex <= 0) return b->only;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
        return colliders[static_cast<size_t>(b->children[static_cast<size_t>(childIndex)])].get();
    }

    // ---- bodies ----------------------------------------------------------------------------------

    btTransform BodyPoseFromTransform(const BodyEntry& b, Vector3 pos, Quaternion rot) const {
        btTransform t(ToBt(rot), ToBt(pos + rot * b.com));
        return t;
    }

    void AddBodyToWorld(BodyEntry& b) {
        if (b.inWorld) return;
        dyn.addRigidBody(b.body.get());
        b.inWorld = true;
    }

    void RemoveBodyFromWorld(BodyEntry& b) {
        if (!b.inWorld) return;
        dyn.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void ApplySettings(BodyEntry& b) {
        Rigidbody* rb = b.rb;
        btRigidBody* body = b.body.get();
        const bool kinematicChanged = rb->isKinematic != b.kinematic;
        const bool massChanged = rb->mass != b.mass;
        const bool comChanged = !SameVector(rb->centerOfMass, b.com);
        if (kinematicChanged || rb->detectCollisions != b.detect) {
            // Re-adding makes the broadphase filter the body's pairs afresh.
            RemoveBodyFromWorld(b);
            b.kinematic = rb->isKinematic;
            b.detect = rb->detectCollisions;
            int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setCollisionFlags(flags);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            if (b.kinematic) {
                body->setActivationState(DISABLE_DEACTIVATION);
            } else {
                body->forceActivationState(ACTIVE_TAG);
                body->setDeactivationTime(0);
            }
            body->setInterpolationWorldTransform(body->getWorldTransform());
            // Mass decides Bullet's static flag, which addRigidBody reads.
            b.mass = rb->mass;
            UpdateMass(b);
            AddBodyToWorld(b);
            b.constraints = -1;
            b.gravity = !rb->useGravity;
        }
        if (comChanged) {
            Vector3 pos = FromBt(body->getWorldTransform().getOrigin()) -
                          FromBt(body->getWorldTransform().getRotation()) * b.com;
            b.com = rb->centerOfMass;
            Quaternion rot = FromBt(body->getWorldTransform().getRotation());
            btTransform t = BodyPoseFromTransform(b, pos, rot);
            body->setWorldTransform(t);
            body->setInterpolationWorldTransform(t);
            b.structureDirty = true;
        }
        if (massChanged || kinematicChanged) {
            b.mass = rb->mass;
            UpdateMass(b);
        }
        if (rb->drag != b.drag || rb->angularDrag != b.angularDrag) {
            b.drag = rb->drag;
            b.angularDrag = rb->angularDrag;
            // Bullet damping is a fraction per second; the usual engine's drag is a rate.
            body->setDamping(std::clamp(1.0f - std::exp(-std::max(0.0f, b.drag)), 0.0f, 1.0f),
                             std::clamp(1.0f - std::exp(-std::max(0.0f, b.angularDrag)), 0.0f, 1.0f));
        }
        if (rb->useGravity != b.gravity) {
            b.gravity = rb->useGravity;
            body->setFlags(b.gravity ? (body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                     : (body->getFlags() | BT_DISABLE_WORLD_GRAVITY));
            body->setGravity(b.gravity ? dyn.getGravity() : btVector3(0, 0, 0));
        }
        if (static_cast<int>(rb->constraints) != b.constraints) {
            b.constraints = static_cast<int>(rb->constraints);
            const auto c = rb->constraints;
            body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                            HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                            HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
            body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                             HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                             HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
            if (HasFlag(c, RigidbodyConstraints::FreezeRotation))
                body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    void UpdateMass(BodyEntry& b) {
        btRigidBody* body = b.body.get();
        if (b.kinematic) {
            body->setMassProps(0, btVector3(0, 0, 0));
        } else {
            const float m = std::max(b.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (b.children.size() == 1) {
                const btCompoundShapeChild& ch = b.compound->getChildList()[0];
                ch.m_childShape->calculateLocalInertia(m, inertia);
            } else if (!b.children.empty()) {
                b.compound->calculateLocalInertia(m, inertia);
            }
            for (int i = 0; i < 3; ++i)
                if (!(inertia[i] > 1e-6f * m)) inertia[i] = 0.1f * m;
            body->setMassProps(m, inertia);
        }
        body->updateInertiaTensor();
    }

    void RebuildCompound(BodyEntry& b) {
        b.structureDirty = false;
        b.children.clear();
        for (auto& e : colliders)
            if (e && e->built && e->body == b.slot && !e->trigger && e->shape) b.children.push_back(e->slot);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        float friction = 0.6f, bounciness = 0;
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderEntry& e = *colliders[static_cast<size_t>(b.children[i])];
            e.child = static_cast<int>(i);
            ComputeLocalPose(e, b);
            compound->addChildShape(btTransform(ToBt(e.localRot), ToBt(e.localPos)), e.shape.get());
            if (i == 0) {
                friction = e.c->friction;
                bounciness = e.c->bounciness;
            }
        }
        btRigidBody* body = b.body.get();
        // One shape at the centre of mass needs no compound: Bullet's direct algorithms are faster.
        b.direct = false;
        b.only = b.children.size() == 1 ? colliders[static_cast<size_t>(b.children[0])].get() : nullptr;
        if (b.children.size() == 1) {
            const ColliderEntry& only = *colliders[static_cast<size_t>(b.children[0])];
            b.direct = SamePose(only.localPos, only.localRot, Vector3{}, Quaternion::identity());
            b.directLayer = only.layer;
        }
        const bool wasInWorld = b.inWorld;
        RemoveBodyFromWorld(b);
        body->setCollisionShape(b.direct ? colliders[static_cast<size_t>(b.children[0])]->shape.get()
                                         : compound.get());
        b.compound = std::move(compound);
        body->setFriction(friction);
        body->setRestitution(bounciness);
        b.friction = friction;
        b.bounciness = bounciness;
        UpdateMass(b);
        if (wasInWorld) AddBodyToWorld(b);
        body->activate(true);
    }

    /// Pose of a collider's shape relative to its body's centre-of-mass frame.
    void ComputeLocalPose(ColliderEntry& e, const BodyEntry& b) const {
        Collider* c = e.c;
        Vector3 rel;
        Quaternion relRot;
        if (c->gameObject() == b.rb->gameObject()) {
            rel = Vector3::Scale(e.scale, c->shapeCenter());
            relRot = Quaternion::identity();
        } else {
            Transform* bt = b.rb->transform();
            Transform* ct = c->transform();
            Quaternion inv = Quaternion::Inverse(bt->rotation());
            rel = inv * (ct->TransformPoint(c->shapeCenter()) - bt->position());
            relRot = inv * ct->rotation();
        }
        e.localPos = rel - b.com;
        e.localRot = relRot;
    }

    // ---- colliders --------------------------------------------------------------------------------

    int OwnerSlot(Collider* c) const {
        Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
        return rb && rb->slot_ >= 0 ? rb->slot_ : -1;
    }

    void RemoveStandalone(ColliderEntry& e) {
        if (e.objectInWorld) dyn.removeCollisionObject(e.object.get());
        e.objectInWorld = false;
        e.object.reset();
    }

    void MarkBodyDirty(int slot) {
        if (slot >= 0 && bodies[static_cast<size_t>(slot)])
            bodies[static_cast<size_t>(slot)]->structureDirty = true;
    }

    void Build(ColliderEntry& e, int owner, bool trigger, int layer, uint64_t key, Vector3 scale) {
        if (e.built && e.body >= 0 && !e.trigger) MarkBodyDirty(e.body);
        RemoveStandalone(e);
        if (e.built && e.body >= 0 && !e.trigger && e.shape) {
            // The shape is still referenced by the old compound until that body rebuilds: keep it alive
            // there.
            BodyEntry& old = *bodies[static_cast<size_t>(e.body)];
            RebuildCompoundWithout(old, e);
        }
        e.body = owner;
        e.trigger = trigger;
        e.layer = layer;
        e.key = key;
        e.scale = scale;
        e.child = -1;
        e.shape = e.c->CreateShape(scale, owner >= 0);
        e.built = true;
        if (!e.shape) return;
        e.shape->setUserIndex(kShapeTag);
        e.shape->setUserPointer(&e);
        if (owner >= 0 && !trigger) {
            MarkBodyDirty(owner);
            return;
        }
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.get());
        obj->setUserIndex(kColliderObjectTag);
        obj->setUserPointer(&e);
        int flags = 0;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (owner < 0)
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setCollisionFlags(flags);
        obj->setFriction(e.c->friction);
        obj->setRestitution(e.c->bounciness);
        // Static solids never wake anything by themselves; triggers must see sleeping bodies.
        obj->setActivationState(owner < 0 && !trigger ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        e.pos = e.c->transform()->TransformPoint(e.c->shapeCenter());
        e.rot = e.c->transform()->rotation();
        obj->setWorldTransform(btTransform(ToBt(e.rot), ToBt(e.pos)));
        obj->setInterpolationWorldTransform(obj->getWorldTransform());
        e.object = std::move(obj);
        dyn.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
        e.objectInWorld = true;
    }

    /// Drops a collider's shape from its body's compound at once (before the shape is freed).
    void RebuildCompoundWithout(BodyEntry& b, ColliderEntry& e) {
        if (!b.compound) return;
        bool present = false;
        for (int s : b.children) present |= s == e.slot;
        if (!present) return;
        const int savedBody = e.body;
        e.body = -1;
        RebuildCompound(b);
        e.body = savedBody;
    }

    void FreeCollider(ColliderEntry& e) {
        RemoveStandalone(e);
        if (e.built && e.body >= 0 && !e.trigger) {
            BodyEntry* b = bodies[static_cast<size_t>(e.body)].get();
            if (b) RebuildCompoundWithout(*b, e);
        }
        e.shape.reset();
        e.built = false;
    }

    void SyncCollider(ColliderEntry& e) {
        Collider* c = e.c;
        // A body on the collider's own object owns it whatever the parents are.
        const bool ownBody = e.body >= 0 && bodies[static_cast<size_t>(e.body)] &&
                             bodies[static_cast<size_t>(e.body)]->rb->gameObject() == c->gameObject();
        const int owner = ownBody ? e.body : OwnerSlot(c);
        const bool trigger = c->isTrigger;
        const int layer = c->gameObject()->layer();
        const uint64_t key = c->ShapeKey();
        const Vector3 scale = c->transform()->lossyScale();
        if (!e.built || owner != e.body || trigger != e.trigger || key != e.key ||
            !SameVector(scale, e.scale)) {
            if (e.built && trigger != e.trigger) SendExitsFor(c);
            Build(e, owner, trigger, layer, key, scale);
            return;
        }
        if (layer != e.layer) {
            e.layer = layer;
            if (e.objectInWorld) {
                dyn.removeCollisionObject(e.object.get());
                dyn.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
            } else if (e.body >= 0) {
                bodies[static_cast<size_t>(e.body)]->structureDirty = true;
            }
        }
        if (!e.shape) return;
        if (e.object) {
            Transform* t = c->transform();
            const Vector3 pos = t->TransformPoint(c->shapeCenter());
            const Quaternion rot = t->rotation();
            if (!SamePose(pos, rot, e.pos, e.rot)) {
                e.pos = pos;
                e.rot = rot;
                e.object->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
                if (e.body < 0) dyn.updateSingleAabb(e.object.get());
            }
        } else if (e.body >= 0 && c->gameObject() != bodies[static_cast<size_t>(e.body)]->rb->gameObject()) {
            BodyEntry& b = *bodies[static_cast<size_t>(e.body)];
            if (b.structureDirty || e.child < 0) return;
            const Vector3 oldPos = e.localPos;
            const Quaternion oldRot = e.localRot;
            ComputeLocalPose(e, b);
            if (!SamePose(oldPos, oldRot, e.localPos, e.localRot)) {
                if (b.direct) {
                    b.structureDirty = true;
                    return;
                }
                b.compound->updateChildTransform(e.child, btTransform(ToBt(e.localRot), ToBt(e.localPos)),
                                                 false);
                b.aabbDirty = true;
            }
        }
    }

    void SyncBodyPose(BodyEntry& b) {
        Rigidbody* rb = b.rb;
        btRigidBody* body = b.body.get();
        Transform* t = rb->transform();
        if (b.kinematic) {
            if (b.hasMove || b.hasTurn) {
                Vector3 p = b.hasMove ? b.movePos : t->position();
                Quaternion q = b.hasTurn ? b.moveRot : t->rotation();
                b.hasMove = b.hasTurn = false;
                t->SetPositionAndRotation(p, q);
            }
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            if (!SamePose(p, q, b.lastPos, b.lastRot)) {
                body->setWorldTransform(BodyPoseFromTransform(b, p, q));
                b.lastPos = p;
                b.lastRot = q;
            }
            return;
        }
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (!SamePose(p, q, b.lastPos, b.lastRot)) {
            // Moved by a script: teleport.
            const btTransform pose = BodyPoseFromTransform(b, p, q);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            if (b.inWorld) dyn.updateSingleAabb(body);
            b.lastPos = p;
            b.lastRot = q;
        }
    }

    void WriteBack(BodyEntry& b) {
        btRigidBody* body = b.body.get();
        if (b.kinematic || !body->isActive()) return;
        const btTransform& w = body->getWorldTransform();
        const Quaternion q = FromBt(w.getRotation());
        const Vector3 p = FromBt(w.getOrigin()) - q * b.com;
        Transform* t = b.rb->transform();
        t->SetPositionAndRotation(p, q);
        if (t->parent()) {
            b.lastPos = t->position();
            b.lastRot = t->rotation();
        } else {
            b.lastPos = t->localPosition();
            b.lastRot = t->localRotation();
        }
    }

    void Sync() {
        lastSyncFrame = owner.world().time().frameCount;
        structureDirty = false;
        if (refreshAllPairs) {
            refreshAllPairs = false;
            for (auto& b : bodies)
                if (b && b->inWorld) {
                    RemoveBodyFromWorld(*b);
                    AddBodyToWorld(*b);
                }
            for (auto& e : colliders)
                if (e && e->objectInWorld) {
                    dyn.removeCollisionObject(e->object.get());
                    dyn.addCollisionObject(e->object.get(), btBroadphaseProxy::DefaultFilter,
                                           btBroadphaseProxy::AllFilter);
                }
        }
        for (auto& b : bodies)
            if (b) {
                ApplySettings(*b);
                SyncBodyPose(*b);
            }
        for (size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i]) SyncCollider(*colliders[i]);
        for (auto& b : bodies) {
            if (!b) continue;
            if (b->structureDirty) {
                RebuildCompound(*b);
            } else if (b->aabbDirty) {
                b->compound->recalculateLocalAabb();
                if (b->inWorld) dyn.updateSingleAabb(b->body.get());
            }
            b->aabbDirty = false;
        }
    }

    // ---- contacts ---------------------------------------------------------------------------------

    void Gather() {
        next.clear();
        contacts.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int np = m->getNumContacts();
            if (np == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const int t0 = o0->getUserIndex(), t1 = o1->getUserIndex();
            if ((t0 != kColliderObjectTag && t0 != kBodyObjectTag) ||
                (t1 != kColliderObjectTag && t1 != kBodyObjectTag))
                continue;
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                ColliderEntry* e0 = EntryOf(o0, t0 == kBodyObjectTag ? pt.m_index0 : -1);
                ColliderEntry* e1 = EntryOf(o1, t1 == kBodyObjectTag ? pt.m_index1 : -1);
                if (!e0 || !e1 || e0 == e1) continue;
                const bool trigger = e0->trigger || e1->trigger;
                const float d = pt.getDistance();
                if (trigger ? d > 0 : d > kContactOffset) continue;
                if (LayersIgnored(e0->layer, e1->layer)) continue;
                if (e0->body >= 0 && e0->body == e1->body) continue;
                const int id0 = e0->id, id1 = e1->id;
                const bool swap = id1 < id0;
                // Extend the last record when consecutive points belong to the same pair.
                PairState* rec = nullptr;
                if (!next.empty()) {
                    PairState& last = next.back();
                    if (last.idA == std::min(id0, id1) && last.idB == std::max(id0, id1) &&
                        (!last.wantContacts || last.firstContact + last.contactCount == contacts.size()))
                        rec = &last;
                }
                if (!rec) {
                    PairState ps;
                    ps.idA = swap ? id1 : id0;
                    ps.idB = swap ? id0 : id1;
                    ps.key = (static_cast<uint64_t>(static_cast<uint32_t>(ps.idA)) << 32) |
                             static_cast<uint32_t>(ps.idB);
                    ps.wantContacts = HasReceivers(e0) || HasReceivers(e1);
                    ps.a = static_cast<uint32_t>(swap ? e1->slot : e0->slot);
                    ps.b = static_cast<uint32_t>(swap ? e0->slot : e1->slot);
                    ps.trigger = trigger;
                    ps.firstContact = static_cast<uint32_t>(contacts.size());
                    next.push_back(ps);
                    rec = &next.back();
                }
                if (!rec->wantContacts) continue;
                RawContact rc;
                rc.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body1 to body0; store it from side b to side a.
                Vector3 n01 = FromBt(pt.m_normalWorldOnB);
                rc.normalOnB = swap ? -1.0f * n01 : n01;
                rc.separation = d;
                rc.impulse = pt.getAppliedImpulse();
                contacts.push_back(rc);
                ++rec->contactCount;
            }
        }
        std::sort(next.begin(), next.end());
        // Merge duplicate keys (a pair seen in several manifolds); contacts stay where they are.
        size_t w = 0;
        for (size_t r = 0; r < next.size(); ++r) {
            if (w > 0 && next[w - 1].SameKey(next[r])) {
                PairState& keep = next[w - 1];
                // Contacts of later duplicates are appended by copying into the tail.
                const uint32_t from = next[r].firstContact, count = next[r].contactCount;
                if (keep.firstContact + keep.contactCount != from) {
                    const uint32_t start = static_cast<uint32_t>(contacts.size());
                    for (uint32_t k = 0; k < keep.contactCount; ++k)
                        contacts.push_back(contacts[keep.firstContact + k]);
                    keep.firstContact = start;
                }
                for (uint32_t k = 0; k < count; ++k) contacts.push_back(contacts[from + k]);
                keep.contactCount += count;
                continue;
            }
            next[w++] = next[r];
        }
        next.resize(w);
    }

    /// The collider of a pair side, or null once that slot no longer holds it.
    Collider* Side(uint32_t slot, int id) const {
        const auto& e = colliders[slot];
        return e && e->id == id ? e->c : nullptr;
    }

    enum class Kind { Enter, Stay, Exit };

    bool HasReceivers(ColliderEntry* e) {
        Collider* c = e->c;
        if (e->receivers.Has(c->gameObject())) return true;
        if (e->body >= 0) {
            BodyEntry* b = bodies[static_cast<size_t>(e->body)].get();
            if (b && b->rb->gameObject() != c->gameObject() && b->receivers.Has(b->rb->gameObject()))
                return true;
        }
        return false;
    }

    template <class F>
    void ForEachReceiver(GameObject* go, F&& fn) {
        if (!go->activeInHierarchy()) return;
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (auto* beh = dynamic_cast<Behaviour*>(comps[i].get())) fn(beh);
    }

    void DeliverTrigger(Collider* self, Rigidbody* selfBody, Collider* other, Kind kind) {
        World& w = owner.world();
        auto send = [&](Behaviour* b) {
            switch (kind) {
                case Kind::Enter:
                    w.SafeCall(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
                    break;
                case Kind::Stay:
                    w.SafeCall(b, "OnTriggerStay", [&] { b->OnTriggerStay(other); });
                    break;
                case Kind::Exit:
                    w.SafeCall(b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
                    break;
            }
        };
        GameObject* go = self->gameObject();
        ForEachReceiver(go, send);
        if (selfBody && selfBody->gameObject() != go) ForEachReceiver(selfBody->gameObject(), send);
    }

    void DeliverCollision(Collider* self, Rigidbody* selfBody, const Collision& col, Kind kind) {
        World& w = owner.world();
        auto send = [&](Behaviour* b) {
            switch (kind) {
                case Kind::Enter:
                    w.SafeCall(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(col); });
                    break;
                case Kind::Stay:
                    w.SafeCall(b, "OnCollisionStay", [&] { b->OnCollisionStay(col); });
                    break;
                case Kind::Exit:
                    w.SafeCall(b, "OnCollisionExit", [&] { b->OnCollisionExit(col); });
                    break;
            }
        };
        GameObject* go = self->gameObject();
        ForEachReceiver(go, send);
        if (selfBody && selfBody->gameObject() != go) ForEachReceiver(selfBody->gameObject(), send);
    }

    Vector3 BodyVelocity(Rigidbody* rb) const {
        BodyEntry* b = BodyOf(rb);
        return b ? FromBt(b->body->getLinearVelocity()) : Vector3{};
    }

    void FillCollision(Collision& col, Collider* self, Rigidbody* selfBody, Collider* other,
                       Rigidbody* otherBody, const PairState* p, bool selfIsA) {
        col.collider = other;
        col.gameObject = other->gameObject();
        col.rigidbody = otherBody;
        col.transform = otherBody ? otherBody->transform() : other->transform();
        col.relativeVelocity = BodyVelocity(otherBody) - BodyVelocity(selfBody);
        col.impulse = Vector3{};
        col.contacts.clear();
        if (!p) return;
        for (uint32_t k = 0; k < p->contactCount; ++k) {
            const RawContact& rc = contacts[p->firstContact + k];
            ContactPoint cp;
            cp.point = rc.point;
            // normalOnB points from b to a: towards a.
            cp.normal = selfIsA ? rc.normalOnB : -1.0f * rc.normalOnB;
            cp.separation = rc.separation;
            cp.thisCollider = self;
            cp.otherCollider = other;
            col.impulse += cp.normal * rc.impulse;
            col.contacts.push_back(cp);
        }
    }

    /// Sends one event of a pair to both sides. Colliders must be alive.
    void SendPair(const PairState& p, Kind kind, bool withContacts) {
        Collider* ca = Side(p.a, p.idA);
        Collider* cb = Side(p.b, p.idB);
        if (!ca || !cb) return;
        ColliderEntry* ea = colliders[p.a].get();
        ColliderEntry* eb = colliders[p.b].get();
        const bool recvA = HasReceivers(ea), recvB = HasReceivers(eb);
        if (!recvA && !recvB) return;
        Rigidbody* bodyA = RigidbodyOfSlot(ea->body);
        Rigidbody* bodyB = RigidbodyOfSlot(eb->body);
        if (p.trigger) {
            if (recvA) DeliverTrigger(ca, bodyA, cb, kind);
            if (recvB && Side(p.a, p.idA) && Side(p.b, p.idB)) DeliverTrigger(cb, bodyB, ca, kind);
            return;
        }
        if (recvA) {
            FillCollision(scratch, ca, bodyA, cb, bodyB, withContacts ? &p : nullptr, true);
            DeliverCollision(ca, bodyA, scratch, kind);
        }
        if (recvB && Side(p.a, p.idA) && Side(p.b, p.idB)) {
            FillCollision(scratch, cb, bodyB, ca, bodyA, withContacts ? &p : nullptr, false);
            DeliverCollision(cb, bodyB, scratch, kind);
        }
    }

    void Dispatch() {
        Gather();
        dispatching = true;
        size_t i = 0, j = 0;
        // prev and next are both sorted by key: one merge walk finds Enter, Stay and Exit.
        while (i < prev.size() || j < next.size()) {
            if (j >= next.size() || (i < prev.size() && prev[i] < next[j])) {
                PairState& old = prev[i++];
                if (old.gone) continue;
                old.gone = true;
                SendPair(old, Kind::Exit, false);
            } else if (i >= prev.size() || next[j] < prev[i]) {
                PairState& cur = next[j++];
                if (cur.gone) continue;
                cur.delivered = true;
                SendPair(cur, Kind::Enter, true);
            } else {
                PairState& old = prev[i++];
                PairState& cur = next[j++];
                const bool wasTouching = !old.gone;
                old.gone = true;
                if (cur.gone) {
                    if (wasTouching) SendPair(old, Kind::Exit, false);
                    continue;
                }
                cur.delivered = true;
                if (!wasTouching) {
                    SendPair(cur, Kind::Enter, true);
                } else if (old.trigger != cur.trigger) {
                    SendPair(old, Kind::Exit, false);
                    SendPair(cur, Kind::Enter, true);
                } else {
                    SendPair(cur, Kind::Stay, true);
                }
            }
        }
        dispatching = false;
        std::swap(prev, next);
        next.clear();
    }

    /// Exit for every touching pair of a collider going away; marks them so they are not sent twice.
    void SendExitsFor(Collider* c) {
        const int id = c->GetInstanceID();
        auto scan = [&](std::vector<PairState>& v, bool needDelivered) {
            for (PairState& p : v) {
                if (p.gone || (p.idA != id && p.idB != id)) continue;
                p.gone = true;
                if (!needDelivered || p.delivered) SendPair(p, Kind::Exit, false);
            }
        };
        scan(prev, false);
        if (dispatching) scan(next, true);
    }
};

// ---- PhysicsSystem -------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsSystem::~PhysicsSystem() {
    for (auto& e : impl_->colliders)
        if (e && e->c) e->c->system_ = nullptr, e->c->slot_ = -1;
    for (auto& b : impl_->bodies)
        if (b && b->rb) b->rb->system_ = nullptr, b->rb->slot_ = -1;
}

btDiscreteDynamicsWorld& PhysicsSystem::dynamicsWorld() {
    return impl_->dyn;
}

Vector3 PhysicsSystem::gravity() const {
    return FromBt(impl_->dyn.getGravity());
}

void PhysicsSystem::SetGravity(Vector3 g) {
    impl_->dyn.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b && b->gravity) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

int PhysicsSystem::AddStepListener(StepPhase phase, StepListener fn) {
    const int id = impl_->nextListenerId++;
    impl_->listeners.push_back({id, phase, std::move(fn)});
    return id;
}

void PhysicsSystem::RemoveStepListener(int id) {
    auto& l = impl_->listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Impl::Listener& x) { return x.id == id; }),
            l.end());
}

void PhysicsSystem::OnFixedStep(World&, float dt) {
    Simulate(dt);
}

void PhysicsSystem::Simulate(float dt) {
    Impl& m = *impl_;
    m.Sync();
    for (auto& j : m.joints)
        if (SpringJoint* sj = j.get()) sj->ApplyForces(dt);
    auto runListeners = [&](StepPhase phase) {
        for (size_t i = 0; i < m.listeners.size(); ++i)
            if (m.listeners[i].phase == phase) {
                const StepListener fn = m.listeners[i].fn;
                fn(dt);
            }
    };
    runListeners(StepPhase::BeforeStep);
    m.dyn.stepSimulation(dt, 0, dt);
    for (auto& b : m.bodies)
        if (b) m.WriteBack(*b);
    runListeners(StepPhase::AfterStep);
    m.Dispatch();
}

void PhysicsSystem::SyncTransforms() {
    impl_->Sync();
}

void PhysicsSystem::DispatchContacts() {
    impl_->Dispatch();
}

size_t PhysicsSystem::touchingPairCount() const {
    return impl_->prev.size();
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log().error("Physics.IgnoreLayerCollision: layers must be 0-31 (got {} and {})", a, b);
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignoreMatrix[x] |= 1u << y;
        else
            impl_->ignoreMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    impl_->refreshAllPairs = true;
    impl_->structureDirty = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    return impl_->LayersIgnored(a, b);
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int childIndex) const {
    return impl_->ColliderOf(object, childIndex);
}

// ---- queries -------------------------------------------------------------------------------------

namespace {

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

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int tag = o->getUserIndex();
        return tag == kColliderObjectTag || tag == kBodyObjectTag;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btCollisionObject* o = r.m_collisionObject;
        Collider* c = sys->ColliderOf(o, o->getUserIndex() == kBodyObjectTag ? child : -1);
        if (!c) return m_closestHitFraction;
        if (c->isTrigger && !triggers) return m_closestHitFraction;
        if (!((mask >> (c->gameObject()->layer() & 31)) & 1)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
        const btVector3 n =
            normalInWorld ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n).normalized();
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.distance = (to - from).length() * r.m_hitFraction;
        found = true;
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        return r.m_hitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsSystem* sys;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*>* out;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* w = probeIs0 ? w1 : w0;
        const int index = probeIs0 ? index1 : index0;
        const btCollisionObject* o = w->getCollisionObject();
        Collider* c = sys->ColliderOf(o, o->getUserIndex() == kBodyObjectTag ? index : -1);
        if (!c || (c->isTrigger && !triggers)) return 0;
        if (!((mask >> (c->gameObject()->layer() & 31)) & 1)) return 0;
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                            int layerMask, QueryTriggerInteraction q) {
    Impl& m = *impl_;
    if (m.structureDirty || m.lastSyncFrame != world_.time().frameCount) m.Sync();
    const Vector3 dir = direction.normalized();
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
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int layerMask, QueryTriggerInteraction q) {
    Impl& m = *impl_;
    std::vector<RaycastHit> hits;
    if (m.structureDirty || m.lastSyncFrame != world_.time().frameCount) m.Sync();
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
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                    QueryTriggerInteraction q) {
    Impl& m = *impl_;
    std::vector<Collider*> out;
    if (m.structureDirty || m.lastSyncFrame != world_.time().frameCount) m.Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.sys = this;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = q == QueryTriggerInteraction::Collide ||
                  (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    cb.out = &out;
    m.dyn.contactTest(&probe, cb);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

// ---- registration --------------------------------------------------------------------------------

void PhysicsSystem::Register(Rigidbody* rb) {
    Impl& m = *impl_;
    if (rb->slot_ >= 0) return;
    int slot;
    if (!m.freeBodies.empty()) {
        slot = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        slot = static_cast<int>(m.bodies.size());
        m.bodies.emplace_back();
    }
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    b->ref = Ref<Rigidbody>(rb);
    b->slot = slot;
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    b->com = rb->centerOfMass;
    Transform* t = rb->transform();
    b->lastPos = t->position();
    b->lastRot = t->rotation();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, b->compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_startWorldTransform = btTransform(ToBt(b->lastRot), ToBt(b->lastPos + b->lastRot * b->com));
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyObjectTag);
    b->body->setUserPointer(b.get());
    b->body->setInterpolationWorldTransform(info.m_startWorldTransform);
    rb->slot_ = slot;
    rb->system_ = this;
    ++rb->bodyVersion_;
    BodyEntry& entry = *b;
    m.bodies[static_cast<size_t>(slot)] = std::move(b);
    entry.kinematic = !rb->isKinematic;  // forces the first ApplySettings to set flags and add the body
    entry.detect = rb->detectCollisions;
    m.ApplySettings(entry);
    m.AddBodyToWorld(entry);
    // Colliders of this object and its children now belong to the new body.
    m.structureDirty = true;
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    Impl& m = *impl_;
    if (rb->slot_ < 0) return;
    const int slot = rb->slot_;
    BodyEntry& b = *m.bodies[static_cast<size_t>(slot)];
    m.RemoveBodyFromWorld(b);
    for (auto& e : m.colliders) {
        if (!e || e->body != slot) continue;
        // Its colliders go elsewhere (a parent body or static) at the next sync.
        m.SendExitsFor(e->c);
        m.RemoveStandalone(*e);
        e->shape.reset();
        e->built = false;
        e->body = -1;
    }
    m.bodies[static_cast<size_t>(slot)].reset();
    m.freeBodies.push_back(slot);
    rb->slot_ = -1;
    rb->system_ = nullptr;
    m.structureDirty = true;
}

void PhysicsSystem::Register(Collider* c) {
    Impl& m = *impl_;
    if (c->slot_ >= 0) return;
    int slot;
    if (!m.freeColliders.empty()) {
        slot = m.freeColliders.back();
        m.freeColliders.pop_back();
    } else {
        slot = static_cast<int>(m.colliders.size());
        m.colliders.emplace_back();
    }
    auto e = std::make_unique<ColliderEntry>();
    e->impl = &m;
    e->c = c;
    e->ref = Ref<Collider>(c);
    e->slot = slot;
    e->id = c->GetInstanceID();
    m.colliders[static_cast<size_t>(slot)] = std::move(e);
    c->slot_ = slot;
    c->system_ = this;
    m.structureDirty = true;
}

void PhysicsSystem::Unregister(Collider* c) {
    Impl& m = *impl_;
    if (c->slot_ < 0) return;
    const int slot = c->slot_;
    m.SendExitsFor(c);
    ColliderEntry& e = *m.colliders[static_cast<size_t>(slot)];
    m.FreeCollider(e);
    m.colliders[static_cast<size_t>(slot)].reset();
    m.freeColliders.push_back(slot);
    c->slot_ = -1;
    c->system_ = nullptr;
    m.structureDirty = true;
}

void PhysicsSystem::Register(SpringJoint* j) {
    for (auto& r : impl_->joints)
        if (r.get() == j) return;
    impl_->joints.emplace_back(j);
}

void PhysicsSystem::Unregister(SpringJoint* j) {
    auto& v = impl_->joints;
    v.erase(std::remove_if(v.begin(), v.end(), [j](const Ref<SpringJoint>& r) { return !r || r.get() == j; }),
            v.end());
}

void PhysicsSystem::ApplyBodySettings(Rigidbody* rb) {
    if (BodyEntry* b = impl_->BodyOf(rb)) impl_->ApplySettings(*b);
}

btRigidBody* PhysicsSystem::BodyOf(const Rigidbody* rb) const {
    if (!rb || rb->slot_ < 0) return nullptr;
    const auto& b = impl_->bodies[static_cast<size_t>(rb->slot_)];
    return b ? b->body.get() : nullptr;
}

void PhysicsSystem::MoveBody(Rigidbody* rb, const Vector3* pos, const Quaternion* rot) {
    BodyEntry* b = impl_->BodyOf(rb);
    if (!b) return;
    if (b->kinematic) {
        if (pos) b->hasMove = true, b->movePos = *pos;
        if (rot) b->hasTurn = true, b->moveRot = rot->normalized();
        return;
    }
    Transform* t = rb->transform();
    if (pos) t->SetPosition(*pos);
    if (rot) t->SetRotation(*rot);
    impl_->SyncBodyPose(*b);
}

bool PhysicsSystem::ColliderBounds(const Collider* c, Bounds& out) const {
    if (c->slot_ < 0) return false;
    const ColliderEntry& e = *impl_->colliders[static_cast<size_t>(c->slot_)];
    if (!e.built || !e.shape) return false;
    btTransform t;
    if (e.object) {
        t = e.object->getWorldTransform();
    } else if (e.body >= 0 && e.child >= 0) {
        const BodyEntry& b = *impl_->bodies[static_cast<size_t>(e.body)];
        t = b.body->getWorldTransform() * b.compound->getChildTransform(e.child);
    } else {
        return false;
    }
    btVector3 mn, mx;
    e.shape->getAabb(t, mn, mx);
    out.center = FromBt((mn + mx) * 0.5f);
    out.extents = FromBt((mx - mn) * 0.5f);
    return true;
}

}  // namespace engine
