#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

bool SameVector(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) <= kPoseEpsilon && std::fabs(a.y - b.y) <= kPoseEpsilon &&
           std::fabs(a.z - b.z) <= kPoseEpsilon;
}

/// Starts loading the cache lines of an object that is about to be read.
inline void Prefetch(const void* p, int lines = 1) {
    if (!p) return;
    for (int i = 0; i < lines; ++i) __builtin_prefetch(static_cast<const char*>(p) + 64 * i);
}

/// Changes whenever the transform or one of its parents changes or the parent chain is different.
/// A plain sum of change counts can repeat when a transform moves to a parent with a lower count;
/// folding in each transform's address makes that practically impossible.
inline uint64_t ChainStamp(const Transform* t) {
    uint64_t h = 0;
    for (; t; t = t->parent())
        h = (h ^ (reinterpret_cast<uintptr_t>(t) + t->localChangeCount())) * 0x9e3779b97f4a7c15ull;
    return h;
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
        if (g != go || comps.size() != count || lastPtr != last) [[unlikely]]
            Refresh(g, lastPtr);
        return has;
    }

    [[gnu::noinline]] void Refresh(const GameObject* g, const void* lastPtr) {
        const auto& comps = g->components();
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
};

}  // namespace

// Fields read by every step's sync come first, so they share the first cache lines.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    Transform* tf = nullptr;  ///< the body's transform (fixed for the component's life)
    std::unique_ptr<btRigidBody> body;
    /// Change stamp of the transform when its pose was last followed or written: while it holds,
    /// the transform was not touched and its pose need not be read.
    uint64_t poseStamp = 0;
    // Settings as applied to Bullet.
    float mass = -1;
    float drag = -1, angularDrag = -1;
    int constraints = -1;
    Vector3 com;
    bool kinematic = false;
    bool gravity = true;
    bool detect = true;
    bool structureDirty = true;
    bool aabbDirty = false;
    bool hasMove = false, hasTurn = false;
    bool inWorld = false;
    int slot = -1;
    // Pose of the transform as last written or followed.
    Vector3 lastPos;
    Quaternion lastRot;
    Ref<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> children;             ///< collider slots in compound order
    bool direct = false;                   ///< the single child's shape is the body's shape (no compound)
    struct ColliderEntry* only = nullptr;  ///< the collider when there is exactly one
    int directLayer = 0;
    float friction = -1, bounciness = -1;
    Vector3 movePos;
    Quaternion moveRot;
};

struct ColliderEntry {
    Collider* c = nullptr;
    Transform* tf = nullptr;
    GameObject* go = nullptr;
    /// Transform change stamp and body registration epoch at the last sync: while both hold,
    /// owner, scale and pose are as last seen.
    uint64_t stamp = ~0ull;
    uint64_t ownerEpoch = ~0ull;
    uint64_t key = 0;
    uint64_t receiverEpoch = 0;  ///< hasReceivers holds while this matches the system's
    int id = 0;                  ///< the collider's instance id
    int body = -1;               ///< owning body slot, -1 static
    int layer = 0;
    bool trigger = false;
    bool built = false;
    bool objectInWorld = false;
    bool hasReceivers = false;
    int slot = -1;
    int child = -1;  ///< index in the body's compound
    PhysicsSystem::Impl* impl = nullptr;
    Ref<Collider> ref;
    Vector3 scale{1, 1, 1};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  ///< static colliders and triggers
    Vector3 pos;
    Quaternion rot;
    Vector3 localPos;  ///< in the body's centre-of-mass frame
    Quaternion localRot;
    GameObject* bodyObject = nullptr;  ///< the owning body's object when it is another one
    ReceiverCache receivers, bodyReceivers;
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
    /// Bullet's world, watched where its step walks all objects anyway.
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        Impl* impl;
        DynamicsWorld(Impl* i, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                      btCollisionConfiguration* c)
            : btDiscreteDynamicsWorld(d, b, s, c), impl(i) {}
        void updateAabbs() override {
            // Collision detection follows: with nothing awake it refreshes and creates no manifold.
            for (int i = 0; i < m_collisionObjects.size() && !impl->awakeSinceGather; ++i)
                impl->awakeSinceGather = m_collisionObjects[i]->isActive();
            btDiscreteDynamicsWorld::updateAabbs();
        }
    };
    DynamicsWorld dyn{this, &dispatcher, &broadphase, &solver, &config};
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
    /// Grows when a rigid body comes or goes, which may change the owner of any collider.
    uint64_t bodyEpoch = 0;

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
    /// Behaviour callbacks made so far; while unchanged, receiver flags taken in Gather still hold.
    uint64_t callbacksMade = 0;
    uint64_t gatherMark = 0;
    /// Grows whenever code that may add or remove behaviours could have run (each sync, listener
    /// run and behaviour callback), which voids the colliders' receiver flags.
    uint64_t receiverEpoch = 1;
    /// Bullet's manifold list as read by the last Gather.
    std::vector<const btPersistentManifold*> gathered;
    /// Some collision object was awake at a collision detection since the last Gather.
    bool awakeSinceGather = true;
    // Per body slot, kept apart from the entries so the end-of-step scan reads two arrays in order
    // and only the parts of the Bullet bodies the step has just used.
    std::vector<btRigidBody*> slotBodies;  ///< null for a free slot
    /// Bullet's pose as last written back or set here; a sleeping body that still holds it has
    /// nothing to write back.
    std::vector<btTransform> lastPoses;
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

    /// True when ApplySettings would change nothing. Bits are compared, without branches: a value
    /// that differs only in bits (-0, a centre of mass within the epsilon) goes to ApplySettings,
    /// which then skips it.
    static bool SettingsApplied(const BodyEntry& b) {
        const Rigidbody* rb = b.rb;
        auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
        return (same(rb->mass, b.mass) & same(rb->drag, b.drag) & same(rb->angularDrag, b.angularDrag) &
                same(rb->centerOfMass.x, b.com.x) & same(rb->centerOfMass.y, b.com.y) &
                same(rb->centerOfMass.z, b.com.z) & (rb->isKinematic == b.kinematic) &
                (rb->detectCollisions == b.detect) & (rb->useGravity == b.gravity) &
                (static_cast<int>(rb->constraints) == b.constraints)) != 0;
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
            lastPoses[static_cast<size_t>(b.slot)] = t;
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
        GameObject* bodyGo = owner >= 0 ? bodies[static_cast<size_t>(owner)]->rb->gameObject() : nullptr;
        e.bodyObject = bodyGo != e.go ? bodyGo : nullptr;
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
        Transform* t = e.tf;
        // Owner, scale and pose follow the hierarchy and transforms: skip them while nothing moved.
        const uint64_t stamp = ChainStamp(t);
        const bool moved = !e.built || stamp != e.stamp || e.ownerEpoch != bodyEpoch;
        e.stamp = stamp;
        e.ownerEpoch = bodyEpoch;
        int owner = e.body;
        Vector3 scale = e.scale;
        if (moved) {
            // A body on the collider's own object owns it whatever the parents are.
            const bool ownBody = e.body >= 0 && bodies[static_cast<size_t>(e.body)] &&
                                 bodies[static_cast<size_t>(e.body)]->rb->gameObject() == c->gameObject();
            owner = ownBody ? e.body : OwnerSlot(c);
            scale = t->lossyScale();
        }
        const bool trigger = c->isTrigger;
        const int layer = c->gameObject()->layer();
        const uint64_t key = c->ShapeKey();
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
        if (!e.shape || !moved) return;
        if (e.object) {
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
        btRigidBody* body = b.body.get();
        Transform* t = b.tf;
        if (b.kinematic) {
            if (b.hasMove || b.hasTurn) {
                Vector3 p = b.hasMove ? b.movePos : t->position();
                Quaternion q = b.hasTurn ? b.moveRot : t->rotation();
                b.hasMove = b.hasTurn = false;
                t->SetPositionAndRotation(p, q);
            }
            const uint64_t stamp = ChainStamp(t);
            if (stamp == b.poseStamp) return;
            b.poseStamp = stamp;
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            if (!SamePose(p, q, b.lastPos, b.lastRot)) {
                body->setWorldTransform(BodyPoseFromTransform(b, p, q));
                b.lastPos = p;
                b.lastRot = q;
            }
            return;
        }
        const uint64_t stamp = ChainStamp(t);
        if (stamp == b.poseStamp) return;
        b.poseStamp = stamp;
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (!SamePose(p, q, b.lastPos, b.lastRot)) {
            // Moved by a script: teleport (and wake, so a sleeping body settles where it was put).
            const btTransform pose = BodyPoseFromTransform(b, p, q);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            if (b.inWorld) dyn.updateSingleAabb(body);
            lastPoses[static_cast<size_t>(b.slot)] = pose;
            b.lastPos = p;
            b.lastRot = q;
        }
    }

    /// Writes back the poses of awake bodies and of sleeping ones whose Bullet pose was set by
    /// other code, in slot order (a parent body registered before its child bodies goes first).
    void WriteBackAll() {
        for (size_t i = 0; i < slotBodies.size(); ++i) {
            const btRigidBody* body = slotBodies[i];
            if (!body || body->isKinematicObject()) continue;
            if (!body->isActive() && SameTransform(body->getWorldTransform(), lastPoses[i])) continue;
            WriteBack(*bodies[i]);
        }
    }

    void WriteBack(BodyEntry& b) {
        btRigidBody* body = b.body.get();
        const btTransform& w = body->getWorldTransform();
        lastPoses[static_cast<size_t>(b.slot)] = w;
        const Quaternion q = FromBt(w.getRotation());
        const Vector3 p = FromBt(w.getOrigin()) - q * b.com;
        Transform* t = b.tf;
        t->SetPositionAndRotation(p, q);
        if (t->parent()) {
            b.lastPos = t->position();
            b.lastRot = t->rotation();
        } else {
            b.lastPos = t->localPosition();
            b.lastRot = t->localRotation();
        }
        b.poseStamp = ChainStamp(t);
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
        ++receiverEpoch;
        // The entries and the objects they lead to are spread over the heap: fetch ahead, in two
        // stages (an entry first, then what it points to).
        for (size_t i = 0, n = bodies.size(); i < n; ++i) {
            if (i + 16 < n) Prefetch(bodies[i + 16].get());
            if (i + 8 < n)
                if (const BodyEntry* a = bodies[i + 8].get()) {
                    Prefetch(a->rb, 2);
                    Prefetch(a->tf, 2);
                }
            BodyEntry* b = bodies[i].get();
            if (!b) continue;
            if (!SettingsApplied(*b)) ApplySettings(*b);
            if (b->hasMove || b->hasTurn || ChainStamp(b->tf) != b->poseStamp) SyncBodyPose(*b);
        }
        for (size_t i = 0, n = colliders.size(); i < n; ++i) {
            if (i + 16 < n) Prefetch(colliders[i + 16].get());
            if (i + 8 < n)
                if (const ColliderEntry* a = colliders[i + 8].get()) {
                    Prefetch(a->c, 2);
                    Prefetch(a->tf, 2);
                    Prefetch(a->go, 2);
                }
            ColliderEntry* e = colliders[i].get();
            if (!e) continue;
            if (e->built && e->ownerEpoch == bodyEpoch && ChainStamp(e->tf) == e->stamp) {
                const Collider* c = e->c;
                if (c->isTrigger == e->trigger && e->go->layer() == e->layer && c->ShapeKey() == e->key) {
                    // Unchanged; look at the behaviours now, while the object is in the cache.
                    HasReceivers(e);
                    continue;
                }
            }
            SyncCollider(*e);
        }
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

    /// The entry every point of a manifold side maps to when the side is one collider, else null.
    static ColliderEntry* SingleEntry(const btCollisionObject* o, int tag) {
        if (tag == kColliderObjectTag) return static_cast<ColliderEntry*>(o->getUserPointer());
        return static_cast<const BodyEntry*>(o->getUserPointer())->only;
    }

    void Gather() {
        next.clear();
        contacts.clear();
        gatherMark = callbacksMade;
        // The pair decision of the last point, reused while points keep naming the same two entries.
        const ColliderEntry* lastE0 = nullptr;
        const ColliderEntry* lastE1 = nullptr;
        bool lastOk = false, lastTrigger = false;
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
            ColliderEntry* single0 = SingleEntry(o0, t0);
            ColliderEntry* single1 = SingleEntry(o1, t1);
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                const float d = pt.getDistance();
                // Beyond the contact offset a point counts for no kind of pair.
                if (d > kContactOffset) continue;
                ColliderEntry* e0 = single0 && (t0 == kColliderObjectTag || pt.m_index0 <= 0)
                                        ? single0
                                        : EntryOf(o0, t0 == kBodyObjectTag ? pt.m_index0 : -1);
                ColliderEntry* e1 = single1 && (t1 == kColliderObjectTag || pt.m_index1 <= 0)
                                        ? single1
                                        : EntryOf(o1, t1 == kBodyObjectTag ? pt.m_index1 : -1);
                if (e0 != lastE0 || e1 != lastE1) {
                    lastE0 = e0;
                    lastE1 = e1;
                    lastOk = e0 && e1 && e0 != e1 && !LayersIgnored(e0->layer, e1->layer) &&
                             !(e0->body >= 0 && e0->body == e1->body);
                    lastTrigger = lastOk && (e0->trigger || e1->trigger);
                }
                if (!lastOk) continue;
                const bool trigger = lastTrigger;
                if (trigger && d > 0) continue;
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
        // Manifolds keep their order from step to step, so the list is mostly sorted already.
        if (!std::is_sorted(next.begin(), next.end())) std::sort(next.begin(), next.end());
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
        const int count = dispatcher.getNumManifolds();
        btPersistentManifold** list = dispatcher.getInternalManifoldPointer();
        gathered.assign(list, list + count);
        awakeSinceGather = false;
    }

    enum class Reuse { No, Silent, Walk };

    /// When Bullet has touched no manifold since the last Gather and the manifold list is the one
    /// then read, the touching pairs and their contacts are as then. Silent: reused, and nobody
    /// listens, so the step's dispatch is done. Walk: reused into next for the usual walk. No: a
    /// full Gather is needed (some pair gained receivers and so needs its contact points).
    Reuse ReuseLastPairs() {
        const int count = dispatcher.getNumManifolds();
        if (static_cast<size_t>(count) != gathered.size()) return Reuse::No;
        if (count > 0 && std::memcmp(dispatcher.getInternalManifoldPointer(), gathered.data(),
                                     gathered.size() * sizeof(gathered[0])) != 0)
            return Reuse::No;
        bool anyListens = false;
        for (const PairState& p : prev) {
            ColliderEntry* ea = colliders[p.a].get();
            ColliderEntry* eb = colliders[p.b].get();
            if (p.gone || !ea || ea->id != p.idA || !eb || eb->id != p.idB) return Reuse::No;
            const bool listens = HasReceivers(ea) || HasReceivers(eb);
            if (listens && !p.wantContacts) return Reuse::No;
            anyListens |= listens;
        }
        if (!anyListens) {
            // What the walk would leave: every pair delivered as a silent Stay.
            for (PairState& p : prev) {
                p.delivered = true;
                p.wantContacts = false;
                p.contactCount = 0;
            }
            return Reuse::Silent;
        }
        gatherMark = callbacksMade;
        next.assign(prev.begin(), prev.end());
        for (PairState& p : next) {
            p.delivered = false;
            if (p.wantContacts && !HasReceivers(colliders[p.a].get()) &&
                !HasReceivers(colliders[p.b].get())) {
                p.wantContacts = false;
                p.contactCount = 0;
            }
        }
        return Reuse::Walk;
    }

    /// The collider of a pair side, or null once that slot no longer holds it.
    Collider* Side(uint32_t slot, int id) const {
        const auto& e = colliders[slot];
        return e && e->id == id ? e->c : nullptr;
    }

    enum class Kind { Enter, Stay, Exit };

    /// Whether the collider's object (or its body's object) has behaviours, looked at once per
    /// receiver epoch.
    inline bool HasReceivers(ColliderEntry* e) {
        if (e->receiverEpoch == receiverEpoch) return e->hasReceivers;
        e->receiverEpoch = receiverEpoch;
        e->hasReceivers = LookForReceivers(e);
        return e->hasReceivers;
    }

    static bool LookForReceivers(ColliderEntry* e) {
        return e->receivers.Has(e->go) || (e->bodyObject && e->bodyReceivers.Has(e->bodyObject));
    }

    template <class F>
    void ForEachReceiver(GameObject* go, F&& fn) {
        if (!go->activeInHierarchy()) return;
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (auto* beh = dynamic_cast<Behaviour*>(comps[i].get())) {
                ++callbacksMade;
                fn(beh);
                ++receiverEpoch;
            }
    }

    // Callbacks go to the collider's object and, when it is another one, to its body's object.
    template <class Send>
    void ForSelfAndBody(Collider* self, Rigidbody* selfBody, const Send& send) {
        GameObject* go = self->gameObject();
        ForEachReceiver(go, send);
        if (selfBody && selfBody->gameObject() != go) ForEachReceiver(selfBody->gameObject(), send);
    }

    // One of three callbacks (Enter, Stay, Exit) with the contact's argument, to every receiver.
    template <class A>
    void Deliver(Collider* self, Rigidbody* selfBody, A arg, Kind kind,
                 void (Behaviour::*const (&calls)[3])(A), const char* const (&names)[3]) {
        const int i = kind == Kind::Enter ? 0 : kind == Kind::Stay ? 1 : 2;
        World& w = owner.world();
        ForSelfAndBody(self, selfBody,
                       [&](Behaviour* b) { w.SafeCall(b, names[i], [&] { (b->*calls[i])(arg); }); });
    }

    void DeliverTrigger(Collider* self, Rigidbody* selfBody, Collider* other, Kind kind) {
        static void (Behaviour::*const calls[3])(Collider*) = {
            &Behaviour::OnTriggerEnter, &Behaviour::OnTriggerStay, &Behaviour::OnTriggerExit};
        static const char* const names[3] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        Deliver<Collider*>(self, selfBody, other, kind, calls, names);
    }

    void DeliverCollision(Collider* self, Rigidbody* selfBody, const Collision& col, Kind kind) {
        static void (Behaviour::*const calls[3])(const Collision&) = {
            &Behaviour::OnCollisionEnter, &Behaviour::OnCollisionStay, &Behaviour::OnCollisionExit};
        static const char* const names[3] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
        Deliver<const Collision&>(self, selfBody, col, kind, calls, names);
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

    /// mayReuse: last step's pairs may stand when Bullet has touched no manifold since.
    void Dispatch(bool mayReuse) {
        const Reuse reuse = mayReuse && !awakeSinceGather ? ReuseLastPairs() : Reuse::No;
        if (reuse == Reuse::Silent) return;
        if (reuse == Reuse::No) Gather();
        dispatching = true;
        // A pair nobody listened to at Gather stays silent until some callback runs (which could
        // add behaviours or destroy colliders).
        auto sendNew = [&](const PairState& cur, Kind kind) {
            if (!cur.wantContacts && callbacksMade == gatherMark) return;
            SendPair(cur, kind, true);
        };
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
                sendNew(cur, Kind::Enter);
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
                    sendNew(cur, Kind::Enter);
                } else if (old.trigger != cur.trigger) {
                    SendPair(old, Kind::Exit, false);
                    sendNew(cur, Kind::Enter);
                } else {
                    sendNew(cur, Kind::Stay);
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
                ++m.receiverEpoch;
            }
    };
    runListeners(StepPhase::BeforeStep);
    m.dyn.stepSimulation(dt, 0, dt);
    m.WriteBackAll();
    runListeners(StepPhase::AfterStep);
    m.Dispatch(true);
}

void PhysicsSystem::SyncTransforms() {
    impl_->Sync();
}

void PhysicsSystem::DispatchContacts() {
    ++impl_->receiverEpoch;
    impl_->Dispatch(false);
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
        m.slotBodies.push_back(nullptr);
        m.lastPoses.emplace_back();
    }
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    b->ref = Ref<Rigidbody>(rb);
    b->slot = slot;
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    b->com = rb->centerOfMass;
    Transform* t = rb->transform();
    b->tf = t;
    b->lastPos = t->position();
    b->lastRot = t->rotation();
    b->poseStamp = ChainStamp(t);
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, b->compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_startWorldTransform = btTransform(ToBt(b->lastRot), ToBt(b->lastPos + b->lastRot * b->com));
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyObjectTag);
    b->body->setUserPointer(b.get());
    b->body->setInterpolationWorldTransform(info.m_startWorldTransform);
    m.slotBodies[static_cast<size_t>(slot)] = b->body.get();
    m.lastPoses[static_cast<size_t>(slot)] = info.m_startWorldTransform;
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
    ++m.bodyEpoch;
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
        e->bodyObject = nullptr;
    }
    m.bodies[static_cast<size_t>(slot)].reset();
    m.slotBodies[static_cast<size_t>(slot)] = nullptr;
    m.freeBodies.push_back(slot);
    rb->slot_ = -1;
    rb->system_ = nullptr;
    m.structureDirty = true;
    ++m.bodyEpoch;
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
    e->tf = c->transform();
    e->go = c->gameObject();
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
