#pragma once
// Private to the physics module: include only from engine .cpp files. The Bullet world of one
// PhysicsSystem and the tables that tie Bullet objects to components, in three pieces:
//   BodySync          components and transforms -> Bullet. Only what announced a change is looked
//                     at (transform watchers, component setters), so a collider that stays where
//                     it was placed and a sleeping body cost nothing per step.
//   ContactTracker    Bullet's manifolds -> touching pairs sorted by collider ids -> flat begin,
//                     stay and end arrays for the step.
//   ContactDispatcher those arrays -> the behaviours' callbacks, after the step.
// Queries (ray casts, overlaps) live in PhysicsQueries.cpp.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

// User index tags on our Bullet objects and shapes; anything else is foreign (vehicles, tools).
constexpr int kColliderObjectTag = 0x43534f31;  // standalone collider object
constexpr int kBodyObjectTag = 0x43534f32;      // body of a Rigidbody
constexpr int kShapeTag = 0x43535331;           // shape of one collider

struct ColliderEntry;

struct BodyEntry {
    Rigidbody* rb = nullptr;
    Transform* tf = nullptr;  ///< the body's transform (fixed for the component's life)
    std::unique_ptr<btRigidBody> body;
    /// Change stamp of the transform chain when its pose was last followed or written.
    uint64_t poseStamp = 0;
    // Settings as applied to Bullet.
    float mass = -1;
    float drag = -1, angularDrag = -1;
    int constraints = -1;
    Vector3 com;
    bool kinematic = false;
    bool gravity = true;
    bool detect = true;
    bool structureDirty = true;  ///< the compound must be rebuilt
    bool aabbDirty = false;
    bool hasMove = false, hasTurn = false;
    bool inWorld = false;
    bool queued = false;        ///< on the sync list
    bool settingsDirty = true;  ///< a field changed
    bool poseDirty = true;      ///< the transform (or a parent) changed
    bool rebuildQueued = false;
    /// Some collider of the body has its own Bullet object (a trigger) that follows the body.
    bool carriesObjects = false;
    int slot = -1;
    Vector3 lastPos;
    Quaternion lastRot;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> children;      ///< collider slots in compound order
    std::vector<int> members;       ///< every collider slot this body owns, triggers too
    bool direct = false;            ///< the single child's shape is the body's shape (no compound)
    ColliderEntry* only = nullptr;  ///< the collider when there is exactly one
    int directLayer = 0;
    Vector3 movePos;
    Quaternion moveRot;
};

/// A behaviour that hears contacts, with the contact callbacks its class overrides.
struct Receiver {
    Ref<Behaviour> behaviour;
    GameObject* go = nullptr;
    unsigned mask = 0;
};

struct ColliderEntry {
    Collider* c = nullptr;
    Transform* tf = nullptr;
    GameObject* go = nullptr;
    int id = 0;     ///< the collider's instance id
    int body = -1;  ///< owning body slot, -1 static
    int layer = 0;
    bool trigger = false;
    bool built = false;
    bool objectInWorld = false;
    bool queued = false;
    bool ownerDirty = true, poseDirty = true, shapeDirty = true, layerDirty = true;
    int slot = -1;
    int child = -1;  ///< index in the body's compound
    PhysicsSystem::Impl* impl = nullptr;
    Vector3 scale{1, 1, 1};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  ///< static colliders and triggers
    Vector3 pos;
    Quaternion rot;
    Vector3 localPos;  ///< in the body's centre-of-mass frame
    Quaternion localRot;
    GameObject* bodyObject = nullptr;  ///< the owning body's object when it is another one
    // Behaviours on the collider's object and its body's object, looked up again only when
    // behaviours with contact callbacks came or went, or the owner changed.
    uint64_t receiverStamp = ~0ull;
    GameObject* receiverBodyObject = nullptr;
    unsigned receiverMask = 0;  ///< union of the receivers' masks
    std::vector<Receiver> receivers;
};

/// One touching pair of a step. A pair keeps its place in the list while it touches (Bullet keeps
/// its manifolds in order); new pairs come after.
struct PairState {
    uint64_t key = 0;       ///< idA << 32 | idB
    uint32_t a = 0, b = 0;  ///< collider slots of the two sides as ordered by instance id
    int idA = 0, idB = 0;   ///< instance ids, idA < idB; a slot still holds its collider while the id matches
    bool trigger = false;
    bool wantContacts = false;  ///< some side has receivers: keep the contact points
    uint32_t firstContact = 0, contactCount = 0;
    bool operator<(const PairState& o) const { return key < o.key; }
};

struct RawContact {
    Vector3 point, normalOnB;  ///< normal points from side b to side a
    float separation = 0;
    float impulse = 0;
};

/// Flat results of one step (or of a collider going away): the dispatcher's whole input.
struct StepEvents {
    std::vector<PairState> begin, end;
    std::vector<PairState> stayStore;
    /// The stay pairs: stayStore, or the tracker's touching list when every pair stayed.
    const std::vector<PairState>* stay = &stayStore;
    /// Contact points of begin and stay pairs.
    const std::vector<RawContact>* contacts = nullptr;
    /// Nobody listens to any pair and nothing changed: every touching pair stayed, unsent.
    bool silent = false;
    /// World::contactReceiverChanges() when the pairs' wantContacts were decided.
    uint64_t receiverStamp = ~0ull;
    void clear() {
        begin.clear();
        end.clear();
        stayStore.clear();
        stay = &stayStore;
        contacts = nullptr;
        silent = false;
        receiverStamp = ~0ull;
    }
};

class BodySync {
public:
    explicit BodySync(PhysicsSystem::Impl& m) : m_(m) {}
    void Sync();
    void ApplySettings(BodyEntry& b);
    void SyncBodyPose(BodyEntry& b);
    void WriteBack(BodyEntry& b);
    void Queue(BodyEntry& b);
    void Queue(ColliderEntry& e);
    void QueueRebuild(BodyEntry& b);
    /// Colliders on t's object and below it (down to other bodies) look for their owner again.
    void QueueSubtreeOwners(Transform* t);
    void FreeCollider(ColliderEntry& e);
    void RemoveStandalone(ColliderEntry& e);
    void DropFromBody(ColliderEntry& e);
    void AddBodyToWorld(BodyEntry& b);
    void RemoveBodyFromWorld(BodyEntry& b);
    /// Bodies and standalone objects of bodies go out and back in, so the broadphase filters
    /// their pairs afresh (static-static pairs never exist, so statics stay where they are).
    void RefilterPairs();
    /// How many bodies and colliders the last Sync looked at (tests: statics are never among them).
    size_t lastSynced = 0;

private:
    void SyncCollider(ColliderEntry& e);
    void Build(ColliderEntry& e, int owner, Vector3 scale);
    void RebuildCompound(BodyEntry& b);
    void UpdateMass(BodyEntry& b);
    void ComputeLocalPose(ColliderEntry& e, const BodyEntry& b) const;
    int OwnerSlot(Collider* c) const;
    PhysicsSystem::Impl& m_;
    std::vector<int> work_;
};

/// Pair key -> index in a pair list, rebuilt per step in O(pairs) (open addressing, cleared by
/// bumping a stamp): lets the pair list keep Bullet's manifold order instead of being sorted.
class PairIndex {
public:
    void Reset(size_t expected);
    /// The index stored for key, or -1.
    int Find(uint64_t key) const;
    /// Stores index for key unless present; returns the index stored.
    int Insert(uint64_t key, int index);

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
        int index = -1;
    };
    std::vector<Slot> slots_;
    uint32_t stamp_ = 0;
    size_t mask_ = 0;
};

class ContactTracker {
public:
    explicit ContactTracker(PhysicsSystem::Impl& m) : m_(m) {}
    /// Fills events with this step's begin, stay and end pairs; mayReuse: last step's pairs may
    /// stand when Bullet has touched no manifold since.
    void Track(bool mayReuse, StepEvents& events);
    /// Ends every touching pair of a collider going away (they are not reported again).
    void EndPairsOf(int colliderId, StepEvents& out);
    /// Checks (CSIM_PHYSICS_VALIDATE) the incremental pair list against one made from scratch.
    void Validate() const;
    const std::vector<PairState>& touching() const { return prev_; }
    const std::vector<RawContact>& contacts() const { return prevContacts_; }
    /// Bullet touched a manifold since the last Track (set while it detects collisions).
    bool awakeSinceGather = true;

private:
    void Gather(std::vector<PairState>& out, std::vector<RawContact>* contacts, bool fromScratch) const;
    /// One record per pair (a pair seen in several manifolds is merged), in first-seen order.
    static void MergeDuplicates(std::vector<PairState>& v, std::vector<RawContact>* contacts,
                                class PairIndex& index);
    bool ManifoldsUnchanged() const;
    PhysicsSystem::Impl& m_;
    std::vector<PairState> prev_, next_;
    std::vector<char> prevSeen_;
    std::vector<RawContact> prevContacts_, nextContacts_;
    std::vector<const btPersistentManifold*> gathered_;
    uint64_t gatheredStructure_ = ~0ull;
    uint64_t gatheredReceivers_ = ~0ull;
    size_t listening_ = 0;  ///< pairs of prev_ with receivers
    mutable PairIndex nextIndex_;
    PairIndex prevIndex_;
    bool prevIndexStale_ = true;
};

class ContactDispatcher {
public:
    explicit ContactDispatcher(PhysicsSystem::Impl& m) : m_(m) {}
    /// Sends end, then begin, then stay events to the behaviours of both sides.
    void Dispatch(const StepEvents& events);
    bool dispatching() const { return depth_ > 0; }
    /// While dispatching: whether the pair's Enter of this step is still to be sent.
    bool EnterPending(uint64_t key) const;

private:
    enum class Kind { Enter, Stay, Exit };
    void Send(const PairState& p, const StepEvents& events, Kind kind, bool withContacts);
    void SendSide(ColliderEntry& self, ColliderEntry& other, const PairState& p, const StepEvents& events,
                  Kind kind, bool withContacts, bool selfIsA);
    PhysicsSystem::Impl& m_;
    Collision scratch_;
    int depth_ = 0;
    const StepEvents* current_ = nullptr;
    size_t beginSent_ = 0;
};

struct PhysicsSystem::Impl : TransformWatcher {
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldPair(static_cast<btCollisionObject*>(p0->m_clientObject),
                                    static_cast<btCollisionObject*>(p1->m_clientObject), p0, p1);
        }
    };

    /// Bullet's world, hooked where its step walks the bodies anyway.
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        Impl* impl;
        DynamicsWorld(Impl* i, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                      btCollisionConfiguration* c)
            : btDiscreteDynamicsWorld(d, b, s, c), impl(i) {}
        void updateAabbs() override;
        /// Writes the poses of awake bodies back to their transforms (the step's last act).
        void synchronizeMotionStates() override;
    };

    PhysicsSystem& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dyn{this, &dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<int> freeColliders;
    std::vector<Ref<SpringJoint>> joints;
    uint32_t ignoreMatrix[32] = {};
    bool refilterPairs = false;
    int64_t lastSyncFrame = -1;
    /// Grows when a collider or body is added, removed or rebuilt: slots and ids may have moved.
    uint64_t structureEpoch = 0;
    /// Standalone objects Bullet never puts to sleep (triggers): their pairs are refreshed
    /// every step.
    int alwaysAwake = 0;

    // Sync lists: what announced a change since the last sync.
    std::vector<int> bodyQueue, colliderQueue, rebuildQueue;
    std::vector<int> awakeSlots;  ///< scratch of the write-back
    /// The transform being written back: its own announcement is the write itself.
    const Transform* writingBack = nullptr;
    bool writingBackCarries = true;
    struct Watch {
        int body = -1;
        std::vector<int> colliders;
    };
    std::unordered_map<const Transform*, Watch> watched;

    struct Listener {
        int id;
        StepPhase phase;
        StepListener fn;
    };
    std::vector<Listener> listeners;
    int nextListenerId = 1;

    BodySync sync{*this};
    ContactTracker tracker{*this};
    ContactDispatcher dispatch{*this};
    StepEvents events, goneEvents;

    explicit Impl(PhysicsSystem& o);
    ~Impl();

    void OnTransformChanged(Transform& t, Change what) override;
    void WatchTransform(Transform* t, int body, int collider);
    void UnwatchTransform(const Transform* t, int body, int collider, bool transformAlive);

    static const ColliderEntry* EntryOfShape(const btCollisionShape* s) {
        if (!s || s->getUserIndex() != kShapeTag) return nullptr;
        return static_cast<const ColliderEntry*>(s->getUserPointer());
    }
    static bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b);
    bool LayersIgnored(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (ignoreMatrix[a] >> b) & 1u;
    }
    bool Describe(const btCollisionObject* o, int& body, bool& trigger, int& layer, bool& standalone) const;
    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1, btBroadphaseProxy* p0,
                    btBroadphaseProxy* p1) const;

    BodyEntry* BodyOf(const Rigidbody* rb) const {
        return rb && rb->slot_ >= 0 ? bodies[static_cast<size_t>(rb->slot_)].get() : nullptr;
    }
    Rigidbody* RigidbodyOfSlot(int slot) const {
        return slot >= 0 && bodies[static_cast<size_t>(slot)] ? bodies[static_cast<size_t>(slot)]->rb
                                                              : nullptr;
    }
    ColliderEntry* EntryOf(const btCollisionObject* o, int childIndex) const;
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const {
        ColliderEntry* e = o ? EntryOf(o, childIndex) : nullptr;
        return e ? e->c : nullptr;
    }
    /// The collider of a pair side, or null once that slot no longer holds it.
    ColliderEntry* Side(uint32_t slot, int id) const {
        const auto& e = colliders[slot];
        return e && e->id == id ? e.get() : nullptr;
    }
    /// Receivers of a collider, refreshed when behaviours with contact callbacks came or went.
    const std::vector<Receiver>& ReceiversOf(ColliderEntry& e);
    bool HasReceivers(ColliderEntry& e) { return !ReceiversOf(e).empty(); }
    /// The receivers as found without any cache (validation).
    static std::vector<Receiver> FindReceivers(const ColliderEntry& e);
    uint64_t receiverChanges() const { return owner.world().contactReceiverChanges(); }

    void EnsureSynced() {
        if (!bodyQueue.empty() || !colliderQueue.empty() || refilterPairs ||
            lastSyncFrame != owner.world().time().frameCount)
            sync.Sync();
    }
    /// Sends Exit for every touching pair of a collider going away.
    void EndPairsOf(Collider* c);
    /// Compares the caches with the components and transforms (CSIM_PHYSICS_VALIDATE).
    void Validate();
};

}  // namespace engine
