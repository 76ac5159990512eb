// BodySync: brings Bullet in line with the components and transforms that announced a change.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Absolute tolerance for each component, in world units for positions and unitless for
// quaternions. A difference of 0.0000005 counts as no move, one of 0.00001 as a move.
constexpr float kPoseEpsilon = 1e-6f;

// Compares the quaternions component by component, so q and -q count as different although they
// are the same rotation. Callers then do a redundant update, with the same resulting pose.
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

/// Changes whenever the transform or one of its parents changes or the parent chain is different.
inline uint64_t ChainStamp(const Transform* t) {
    // Each level mixes the transform's address plus its change count into the hash, and the
    // multiplication makes the order of the levels matter. The result is useful just for equality
    // tests against a stored stamp. A null transform gives 0.
    uint64_t h = 0;
    for (; t; t = t->parent())
        h = (h ^ (reinterpret_cast<uintptr_t>(t) + t->localChangeCount())) * 0x9e3779b97f4a7c15ull;
    return h;
}

// Bullet puts a body's origin at its centre of mass, so the offset is rotated and added. With pos
// (1,0,0), com (0,1,0) and a quarter turn about z, the offset becomes (-1,0,0) and the Bullet
// origin (0,0,0). WriteBack applies the inverse; the two must stay in step.
btTransform BodyPoseFromTransform(const BodyEntry& b, Vector3 pos, Quaternion rot) {
    return btTransform(ToBt(rot), ToBt(pos + rot * b.com));
}

/// Marks the transform being written so its own announcement is ignored, for one scope.
struct WritingBack {
    // A reference to the system's field, not a copy: the constructor sets it and the destructor
    // puts the previous value back, so nested scopes unwind correctly.
    const Transform*& slot;
    const Transform* saved;
    WritingBack(const Transform*& s, const Transform* t) : slot(s), saved(s) { slot = t; }
    ~WritingBack() { slot = saved; }
};

}  // namespace

// ---- sync lists ----------------------------------------------------------------------------------

void BodySync::Queue(BodyEntry& b) {
    // The flag keeps an entry from being listed twice, however many changes are announced before
    // the next Sync. Slots are stored rather than pointers because the entry may be destroyed
    // while queued; Sync skips an empty slot and an entry whose flag is not set.
    if (b.queued) return;
    b.queued = true;
    m_.bodyQueue.push_back(b.slot);
}

void BodySync::Queue(ColliderEntry& e) {
    if (e.queued) return;
    e.queued = true;
    m_.colliderQueue.push_back(e.slot);
}

// Several colliders of one body may ask for a rebuild during the same Sync. The flag folds these
// requests into one, which Sync serves after its collider pass.
void BodySync::QueueRebuild(BodyEntry& b) {
    if (b.rebuildQueued) return;
    b.rebuildQueued = true;
    m_.rebuildQueue.push_back(b.slot);
}

// Walks the whole subtree, passing through objects that nobody watches, since a collider may sit
// further down. Colliders below another body are marked too; SyncCollider then resolves their
// owner again and leaves them alone if it is unchanged.
void BodySync::QueueSubtreeOwners(Transform* t) {
    auto it = m_.watched.find(t);
    if (it != m_.watched.end())
        for (int s : it->second.colliders) {
            ColliderEntry& e = *m_.colliders[static_cast<size_t>(s)];
            e.ownerDirty = true;
            e.poseDirty = true;
            Queue(e);
        }
    for (Transform* c : t->children()) QueueSubtreeOwners(c);
}

void PhysicsSystem::Impl::OnTransformChanged(Transform& t, Change what) {
    // The physics writing a pose back hears itself: nothing to do unless triggers ride along.
    if (&t == writingBack && what == Change::Pose && !writingBackCarries) return;
    auto it = watched.find(&t);
    if (it == watched.end()) return;
    Watch& w = it->second;
    if (&t == writingBack && what == Change::Pose) {
        // The physics wrote this pose itself; only standalone objects riding on it (triggers of
        // the body) must follow.
        for (int s : w.colliders) {
            ColliderEntry& e = *colliders[static_cast<size_t>(s)];
            // A collider with its own collision object has to be moved separately. Solid colliders
            // of the body sit inside its shape and travel with it, so they are not queued.
            if (e.object) {
                e.poseDirty = true;
                sync.Queue(e);
            }
        }
        return;
    }
    // Layers are kept per collider, so a layer change gives the body itself nothing to do.
    if (w.body >= 0 && what != Change::Layer) {
        BodyEntry& b = *bodies[static_cast<size_t>(w.body)];
        b.poseDirty = true;
        sync.Queue(b);
    }
    for (int s : w.colliders) {
        ColliderEntry& e = *colliders[static_cast<size_t>(s)];
        if (what == Change::Layer) {
            e.layerDirty = true;
        } else {
            e.poseDirty = true;
            // A new parent can mean a different owning body as well as a different pose and scale,
            // hence both flags. A plain pose change keeps the owner and spares the search up the
            // parents.
            if (what == Change::Parent) e.ownerDirty = true;
        }
        sync.Queue(e);
    }
}

// One Watch per transform is shared by its body and its colliders; -1 stands for "none" in either
// argument. The collider list is not checked for duplicates: the Register methods prevent them by
// returning early for a component that already has a slot.
void PhysicsSystem::Impl::WatchTransform(Transform* t, int body, int collider) {
    Watch& w = watched[t];
    if (body >= 0) w.body = body;
    if (collider >= 0) w.colliders.push_back(collider);
    t->SetWatcher(this);
}

// The watcher is taken off the transform once neither a body nor a collider uses it. With
// transformAlive false the pointer serves just as a map key and is not dereferenced, so this can
// run while the transform is being destroyed.
void PhysicsSystem::Impl::UnwatchTransform(const Transform* t, int body, int collider, bool transformAlive) {
    auto it = watched.find(t);
    if (it == watched.end()) return;
    Watch& w = it->second;
    if (body >= 0 && w.body == body) w.body = -1;
    if (collider >= 0)
        w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), collider), w.colliders.end());
    if (w.body >= 0 || !w.colliders.empty()) return;
    watched.erase(it);
    if (transformAlive) const_cast<Transform*>(t)->SetWatcher(nullptr);
}

// ---- bodies --------------------------------------------------------------------------------------

void BodySync::AddBodyToWorld(BodyEntry& b) {
    // The inWorld flag makes adding and removing repeatable without harm. Each real change raises
    // structureEpoch, which tells holders of older state that the world's set of objects has
    // changed.
    if (b.inWorld) return;
    m_.dyn.addRigidBody(b.body.get());
    b.inWorld = true;
    ++m_.structureEpoch;
}

void BodySync::RemoveBodyFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    m_.dyn.removeRigidBody(b.body.get());
    b.inWorld = false;
    ++m_.structureEpoch;
}

// Compares the component with the values last given to Bullet, which the entry remembers, and
// passes on the differences. The order matters: the kinematic block re-adds the body and
// invalidates some remembered values so that later blocks apply them again.
void BodySync::ApplySettings(BodyEntry& b) {
    b.settingsDirty = false;
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    // These three are evaluated before the remembered values are overwritten below, so the later
    // blocks still see what changed.
    const bool kinematicChanged = rb->isKinematic() != b.kinematic;
    const bool massChanged = rb->mass() != b.mass;
    const bool comChanged = !SameVector(rb->centerOfMass(), b.com);
    if (kinematicChanged || rb->detectCollisions() != b.detect) {
        // Re-adding makes the broadphase filter the body's pairs afresh.
        RemoveBodyFromWorld(b);
        b.kinematic = rb->isKinematic();
        b.detect = rb->detectCollisions();
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        if (b.kinematic) {
            // A kinematic body is kept active, so it does not fall asleep while it is being moved
            // through its transform.
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // The plain setActivationState leaves DISABLE_DEACTIVATION in place. Without the
            // forced call, a body that was kinematic could not go to sleep after becoming dynamic.
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
        }
        body->setInterpolationWorldTransform(body->getWorldTransform());
        // Mass decides Bullet's static flag, which addRigidBody reads.
        b.mass = rb->mass();
        UpdateMass(b);
        AddBodyToWorld(b);
        // These remembered values are made stale on purpose: gravity is set to the opposite of
        // what is wanted and constraints to -1, so both blocks further down run again for the
        // re-added body.
        b.constraints = -1;
        b.gravity = !rb->useGravity();
    }
    if (comChanged) {
        // Recovers the object's position with the old centre of mass before b.com is replaced, so
        // the object stays put while Bullet's origin shifts. With no rotation, origin (0,2,0) and
        // old com (0,1,0) give position (0,1,0); a new com of zero then puts the origin at
        // (0,1,0).
        Vector3 pos = FromBt(body->getWorldTransform().getOrigin()) -
                      FromBt(body->getWorldTransform().getRotation()) * b.com;
        b.com = rb->centerOfMass();
        Quaternion rot = FromBt(body->getWorldTransform().getRotation());
        btTransform t = BodyPoseFromTransform(b, pos, rot);
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
        // Child shapes are placed relative to the centre of mass, so their poses are all out of
        // date now.
        b.structureDirty = true;
        QueueRebuild(b);
    }
    if (massChanged || kinematicChanged) {
        b.mass = rb->mass();
        UpdateMass(b);
    }
    // Bullet keeps (1 - damping)^dt of the velocity, so damping = 1 - exp(-drag) leaves exp(-drag
    // * dt). A drag of 2 gives about 0.865, which keeps about 13.5% after one second. Negative
    // drag counts as 0.
    if (rb->drag() != b.drag || rb->angularDrag() != b.angularDrag) {
        b.drag = rb->drag();
        b.angularDrag = rb->angularDrag();
        // Bullet damping is a fraction per second; the usual engine's drag is a rate.
        body->setDamping(std::clamp(1.0f - std::exp(-std::max(0.0f, b.drag)), 0.0f, 1.0f),
                         std::clamp(1.0f - std::exp(-std::max(0.0f, b.angularDrag)), 0.0f, 1.0f));
    }
    if (rb->useGravity() != b.gravity) {
        b.gravity = rb->useGravity();
        // The flag stops Bullet from handing the world's gravity back when the body is re-added or
        // the world's gravity changes. The setGravity call below is needed as well, to clear the
        // value the body already holds.
        body->setFlags(b.gravity ? (body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                 : (body->getFlags() | BT_DISABLE_WORLD_GRAVITY));
        body->setGravity(b.gravity ? m_.dyn.getGravity() : btVector3(0, 0, 0));
    }
    if (static_cast<int>(rb->constraints()) != b.constraints) {
        b.constraints = static_cast<int>(rb->constraints());
        const auto c = rb->constraints();
        // A factor of 0 cancels forces and impulses along that axis, a factor of 1 lets them
        // through.
        body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                        HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                         HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                         HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // The angular factor scales later torques and impulses but leaves existing spin alone, so
        // that spin has to be cleared here.
        if (HasFlag(c, RigidbodyConstraints::FreezeRotation)) body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Reads b.children and b.compound together, so both must describe the same set of shapes when this
// is called.
void BodySync::UpdateMass(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    if (b.kinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Bullet treats mass 0 as static, so a dynamic body gets at least a tiny mass.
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

// Builds a new compound from the body's solid members and swaps it in. It needs the members'
// shapes to exist already, which is why Sync runs it after the collider pass. With no solid
// members the body keeps an empty compound.
void BodySync::RebuildCompound(BodyEntry& b) {
    b.structureDirty = false;
    ++m_.structureEpoch;
    b.children.clear();
    // Slot order, as colliders were registered: the compound's child order is part of the result.
    std::sort(b.members.begin(), b.members.end());
    for (int s : b.members) {
        const ColliderEntry& e = *m_.colliders[static_cast<size_t>(s)];
        // Members also include triggers and colliders whose shape could not be built. Those stay
        // out of the compound but remain listed, so the body can still release them in Unregister.
        if (e.built && e.body == b.slot && !e.trigger && e.shape) b.children.push_back(s);
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    float friction = 0.6f, bounciness = 0;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderEntry& e = *m_.colliders[static_cast<size_t>(b.children[i])];
        e.child = static_cast<int>(i);
        ComputeLocalPose(e, b);
        compound->addChildShape(btTransform(ToBt(e.localRot), ToBt(e.localPos)), e.shape.get());
        // A Bullet body has a single friction and restitution, so the first child in slot order
        // decides for the whole body. A body without children uses 0.6 and 0.
        if (i == 0) {
            friction = e.c->friction();
            bounciness = e.c->bounciness();
        }
    }
    btRigidBody* body = b.body.get();
    // One shape at the centre of mass needs no compound: Bullet's direct algorithms are faster.
    b.direct = false;
    b.only = b.children.size() == 1 ? m_.colliders[static_cast<size_t>(b.children[0])].get() : nullptr;
    if (b.children.size() == 1) {
        const ColliderEntry& only = *b.only;
        // True for a collider without rotation whose centre coincides with the centre of mass,
        // such as a centred box with com zero. SyncCollider must ask for a rebuild when this stops
        // being true.
        b.direct = SamePose(only.localPos, only.localRot, Vector3{}, Quaternion::identity());
        b.directLayer = only.layer;
    }
    // Bullet's cached pairs hold algorithms chosen for the old shape. Taking the body out drops
    // them, and a body that was outside the world stays outside.
    const bool wasInWorld = b.inWorld;
    RemoveBodyFromWorld(b);
    body->setCollisionShape(b.direct ? b.only->shape.get() : compound.get());
    // The body must point at the new shape before this assignment destroys the old compound, and
    // UpdateMass below needs the new one in place.
    b.compound = std::move(compound);
    body->setFriction(friction);
    body->setRestitution(bounciness);
    UpdateMass(b);
    if (wasInWorld) AddBodyToWorld(b);
    // Wakes a sleeping body, since it may have lost the shape it was resting on.
    body->activate(true);
}

/// Pose of a collider's shape relative to its body's centre-of-mass frame.
void BodySync::ComputeLocalPose(ColliderEntry& e, const BodyEntry& b) const {
    Collider* c = e.c;
    Vector3 rel;
    Quaternion relRot;
    // On the body's own object the offset is just the scaled centre. Skipping the transforms gives
    // an exact identity rotation, free of rounding. A collider on another object is expressed in
    // the body's unscaled frame, with its scale entering through TransformPoint.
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

// Carries a transform's pose to Bullet. The chain stamp is a cheap first test; the pose comparison
// then filters out changes that left position and rotation as they were, such as a new scale.
void BodySync::SyncBodyPose(BodyEntry& b) {
    b.poseDirty = false;
    btRigidBody* body = b.body.get();
    Transform* t = b.tf;
    if (b.kinematic) {
        // A pending MoveBody target is written to the transform first, and a missing half keeps
        // the current value. WritingBack limits the resulting announcement to the body's
        // standalone colliders, which Sync handles in its later collider pass.
        if (b.hasMove || b.hasTurn) {
            Vector3 p = b.hasMove ? b.movePos : t->position();
            Quaternion q = b.hasTurn ? b.moveRot : t->rotation();
            b.hasMove = b.hasTurn = false;
            WritingBack w(m_.writingBack, t);
            t->SetPositionAndRotation(p, q);
        }
        const uint64_t stamp = ChainStamp(t);
        if (stamp == b.poseStamp) return;
        b.poseStamp = stamp;
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (!SamePose(p, q, b.lastPos, b.lastRot)) {
            // The interpolation transform is deliberately left at the old pose: Bullet derives a
            // kinematic body's velocity from the difference, and with it the push on bodies it
            // touches.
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
        // Setting both transforms keeps the jump from being read as motion.
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
        if (b.inWorld) m_.dyn.updateSingleAabb(body);
        b.lastPos = p;
        b.lastRot = q;
    }
}

// Passes a simulated pose from Bullet to the transform and records it, so that the next
// SyncBodyPose does not mistake it for a move by a script.
void BodySync::WriteBack(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    const btTransform& w = body->getWorldTransform();
    const Quaternion q = FromBt(w.getRotation());
    const Vector3 p = FromBt(w.getOrigin()) - q * b.com;
    Transform* t = b.tf;
    {
        WritingBack guard(m_.writingBack, t);
        // Lets OnTransformChanged return before its map lookup when no standalone collider rides
        // on this body. The value goes back to true afterwards, which is what SyncBodyPose relies
        // on for its own writes.
        m_.writingBackCarries = b.carriesObjects;
        t->SetPositionAndRotation(p, q);
        m_.writingBackCarries = true;
    }
    if (t->parent()) {
        // The pose is read back instead of storing p and q, because converting to local space and
        // back rounds. Near 100 adjacent floats are about 0.0000076 apart, more than the
        // tolerance. Without a parent, local and world pose are the same, so the cheaper getters
        // do.
        b.lastPos = t->position();
        b.lastRot = t->rotation();
    } else {
        b.lastPos = t->localPosition();
        b.lastRot = t->localRotation();
    }
    // Taken after the write, since the write itself changes the stamp.
    b.poseStamp = ChainStamp(t);
}

void PhysicsSystem::Impl::DynamicsWorld::synchronizeMotionStates() {
    // Awake dynamic bodies only, in slot order (a parent body registered before its child bodies
    // is written first, so the child's world pose is its own).
    std::vector<int>& slots = impl->awakeSlots;
    // Slots are gathered first and sorted because Bullet's own array changes order when bodies are
    // removed and re-added.
    slots.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive() || body->isKinematicObject() || body->getUserIndex() != kBodyObjectTag)
            continue;
        slots.push_back(static_cast<const BodyEntry*>(body->getUserPointer())->slot);
    }
    if (!std::is_sorted(slots.begin(), slots.end())) std::sort(slots.begin(), slots.end());
    for (int s : slots) impl->sync.WriteBack(*impl->bodies[static_cast<size_t>(s)]);
}

void PhysicsSystem::Impl::DynamicsWorld::updateAabbs() {
    // Collision detection follows: with nothing awake it refreshes and creates no manifold.
    ContactTracker& t = impl->tracker;
    // Once set, the flag is left alone here, so one active moment is enough even if everything
    // sleeps again by a later substep. The alwaysAwake count answers at once when any object is
    // exempt from sleeping; otherwise the loop stops at the first active body.
    if (!t.awakeSinceGather) {
        t.awakeSinceGather = impl->alwaysAwake > 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size() && !t.awakeSinceGather; ++i)
            t.awakeSinceGather = m_nonStaticRigidBodies[i]->isActive();
    }
    btDiscreteDynamicsWorld::updateAabbs();
}

// ---- colliders -----------------------------------------------------------------------------------

int BodySync::OwnerSlot(Collider* c) const {
    Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
    // A body found without a slot is not registered and counts as no body, which makes the
    // collider static in Build.
    return rb && rb->slot_ >= 0 ? rb->slot_ : -1;
}

void BodySync::RemoveStandalone(ColliderEntry& e) {
    if (e.objectInWorld) {
        m_.dyn.removeCollisionObject(e.object.get());
        ++m_.structureEpoch;
        // Balances the increment in Build. The activation state tells whether this object was
        // counted, so it must be read before the object is destroyed.
        if (e.object->getActivationState() == DISABLE_DEACTIVATION) --m_.alwaysAwake;
    }
    e.objectInWorld = false;
    e.object.reset();
}

void BodySync::DropFromBody(ColliderEntry& e) {
    if (e.body < 0) return;
    BodyEntry* b = m_.bodies[static_cast<size_t>(e.body)].get();
    if (b) {
        b->members.erase(std::remove(b->members.begin(), b->members.end(), e.slot), b->members.end());
        // A trigger, or a solid still waiting for its first rebuild, is listed in members alone;
        // no compound holds its shape and no rebuild is needed.
        if (std::find(b->children.begin(), b->children.end(), e.slot) != b->children.end()) {
            // The compound still points at the shape: rebuild it now, before the shape goes.
            const int saved = e.body;
            e.body = -1;
            RebuildCompound(*b);
            e.body = saved;
        }
    }
    e.body = -1;
    e.bodyObject = nullptr;
}

void BodySync::FreeCollider(ColliderEntry& e) {
    // The collision object and the compound hold raw pointers to the shape, so both must let go
    // before the shape is freed.
    RemoveStandalone(e);
    DropFromBody(e);
    e.shape.reset();
    e.built = false;
}

// Replaces everything Bullet knows about a collider. A solid on a body becomes a child shape of
// that body, while a trigger or a collider without a body gets its own collision object. The
// caller must set e.trigger and e.layer beforehand.
void BodySync::Build(ColliderEntry& e, int owner, Vector3 scale) {
    RemoveStandalone(e);
    // Out of the old body first: its compound may still hold the shape about to be replaced.
    DropFromBody(e);
    if (owner >= 0 && e.body != owner) {
        BodyEntry& b = *m_.bodies[static_cast<size_t>(owner)];
        if (std::find(b.members.begin(), b.members.end(), e.slot) == b.members.end())
            b.members.push_back(e.slot);
    }
    e.body = owner;
    GameObject* bodyGo = owner >= 0 ? m_.bodies[static_cast<size_t>(owner)]->rb->gameObject() : nullptr;
    // Set just when the owning body lives on another object; null means either no body or a body
    // on the collider's own object.
    e.bodyObject = bodyGo != e.go ? bodyGo : nullptr;
    e.scale = scale;
    e.child = -1;
    e.shape = BuildShape(*e.c, scale, owner >= 0);
    // Set even when BuildShape returned null, so the attempt is not repeated until a change calls
    // for a rebuild.
    e.built = true;
    ++m_.structureEpoch;
    if (!e.shape) return;
    e.shape->setUserIndex(kShapeTag);
    e.shape->setUserPointer(&e);
    if (owner >= 0 && !e.trigger) {
        BodyEntry& b = *m_.bodies[static_cast<size_t>(owner)];
        b.structureDirty = true;
        QueueRebuild(b);
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setUserIndex(kColliderObjectTag);
    obj->setUserPointer(&e);
    int flags = 0;
    // Without contact response a trigger reports overlaps but pushes nothing. A static trigger
    // therefore has the static and no-response flags, a trigger on a body the kinematic and
    // no-response flags.
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner < 0)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setFriction(e.c->friction());
    obj->setRestitution(e.c->bounciness());
    // Static solids never wake anything by themselves; triggers must see sleeping bodies.
    const bool sleeps = owner < 0 && !e.trigger;
    obj->setActivationState(sleeps ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    if (!sleeps) ++m_.alwaysAwake;
    // From now on WriteBack lets its announcement through, so that this object follows the body.
    if (owner >= 0) m_.bodies[static_cast<size_t>(owner)]->carriesObjects = true;
    e.pos = e.c->transform()->TransformPoint(e.c->shapeCenter());
    e.rot = e.c->transform()->rotation();
    obj->setWorldTransform(btTransform(ToBt(e.rot), ToBt(e.pos)));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    e.object = std::move(obj);
    m_.dyn.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.objectInWorld = true;
}

// Decides between three costs: a full rebuild, a refresh of pairs for a new layer, or just a new
// pose. All inputs are read before the dirty flags are cleared, and a rebuild covers the other two
// cases.
void BodySync::SyncCollider(ColliderEntry& e) {
    Collider* c = e.c;
    Transform* t = e.tf;
    int owner = e.body;
    Vector3 scale = e.scale;
    if (!e.built || e.ownerDirty) {
        // A body on the collider's own object owns it whatever the parents are.
        const bool ownBody = e.body >= 0 && m_.bodies[static_cast<size_t>(e.body)] &&
                             m_.bodies[static_cast<size_t>(e.body)]->rb->gameObject() == c->gameObject();
        owner = ownBody ? e.body : OwnerSlot(c);
    }
    const bool moved = !e.built || e.poseDirty;
    // Scale is baked into the shape, so a changed scale forces a rebuild. It is read again just
    // when the transform announced something.
    if (moved) scale = t->lossyScale();
    const bool trigger = c->isTrigger();
    const int layer = e.go->layer();
    const bool rebuild =
        !e.built || e.shapeDirty || owner != e.body || trigger != e.trigger || !SameVector(scale, e.scale);
    e.ownerDirty = e.poseDirty = e.shapeDirty = e.layerDirty = false;
    if (rebuild) {
        // Pairs under way belong to the old kind, contact or trigger, so they are ended before
        // e.trigger changes.
        if (e.built && trigger != e.trigger) m_.EndPairsOf(c);
        e.trigger = trigger;
        e.layer = layer;
        Build(e, owner, scale);
        return;
    }
    if (layer != e.layer) {
        e.layer = layer;
        // Bullet filters a pair when it forms. Re-adding the object forms its pairs again under
        // the new layer; for a shape inside a body, the rebuild re-adds the body to the same
        // effect.
        if (e.objectInWorld) {
            m_.dyn.removeCollisionObject(e.object.get());
            m_.dyn.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
            ++m_.structureEpoch;
        } else if (e.body >= 0) {
            BodyEntry& b = *m_.bodies[static_cast<size_t>(e.body)];
            b.structureDirty = true;
            QueueRebuild(b);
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
            // Objects riding on a body are always active and get their bounds in the world's
            // regular pass. Static ones may be asleep, so their bounds are updated here.
            if (e.body < 0) m_.dyn.updateSingleAabb(e.object.get());
        }
    } else if (e.body >= 0 && c->gameObject() != m_.bodies[static_cast<size_t>(e.body)]->rb->gameObject()) {
        BodyEntry& b = *m_.bodies[static_cast<size_t>(e.body)];
        // A pending rebuild computes the local pose anyway, and a child index below 0 means the
        // compound does not hold this shape.
        if (b.structureDirty || e.child < 0) return;
        const Vector3 oldPos = e.localPos;
        const Quaternion oldRot = e.localRot;
        ComputeLocalPose(e, b);
        if (!SamePose(oldPos, oldRot, e.localPos, e.localRot)) {
            // A direct shape has no local pose in Bullet, so once it leaves the centre the body
            // needs its compound. Otherwise the child is moved in place, and the bounds are
            // recalculated once per body at the end of Sync.
            if (b.direct) {
                b.structureDirty = true;
            } else {
                b.compound->updateChildTransform(e.child, btTransform(ToBt(e.localRot), ToBt(e.localPos)),
                                                 false);
                b.aabbDirty = true;
            }
            QueueRebuild(b);
        }
    }
}

void BodySync::RefilterPairs() {
    // Static-static pairs never exist, so statics need no refresh: bodies and the standalone
    // objects of bodies are re-added and so re-paired against everything.
    for (auto& b : m_.bodies)
        if (b && b->inWorld) {
            RemoveBodyFromWorld(*b);
            AddBodyToWorld(*b);
        }
    for (auto& e : m_.colliders)
        if (e && e->objectInWorld && (e->body >= 0 || e->trigger)) {
            m_.dyn.removeCollisionObject(e->object.get());
            m_.dyn.addCollisionObject(e->object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
        }
    // Pairs of static triggers with static solids are dropped by the filter when they form.
    ++m_.structureEpoch;
}

// Runs three passes: bodies, colliders, rebuilds. The order is needed because moving a kinematic
// body queues its triggers, and both bodies and colliders queue rebuilds.
void BodySync::Sync() {
    m_.lastSyncFrame = m_.owner.world().time().frameCount;
    if (m_.refilterPairs) {
        m_.refilterPairs = false;
        RefilterPairs();
    }
    size_t synced = 0;
    // Slot order keeps the order of Bullet calls independent of the order of announcements.
    work_.swap(m_.bodyQueue);
    std::sort(work_.begin(), work_.end());
    for (int s : work_) {
        BodyEntry* b = m_.bodies[static_cast<size_t>(s)].get();
        if (!b || !b->queued) continue;
        b->queued = false;
        ++synced;
        if (b->settingsDirty) ApplySettings(*b);
        if (b->poseDirty || b->hasMove || b->hasTurn) SyncBodyPose(*b);
    }
    work_.clear();
    work_.swap(m_.colliderQueue);
    std::sort(work_.begin(), work_.end());
    for (int s : work_) {
        ColliderEntry* e = m_.colliders[static_cast<size_t>(s)].get();
        if (!e || !e->queued) continue;
        e->queued = false;
        ++synced;
        SyncCollider(*e);
    }
    work_.clear();
    work_.swap(m_.rebuildQueue);
    std::sort(work_.begin(), work_.end());
    for (int s : work_) {
        BodyEntry* b = m_.bodies[static_cast<size_t>(s)].get();
        if (!b || !b->rebuildQueued) continue;
        b->rebuildQueued = false;
        // A full rebuild computes fresh bounds as well, so the second branch serves just bodies
        // whose children moved in place.
        if (b->structureDirty) {
            RebuildCompound(*b);
        } else if (b->aabbDirty) {
            b->compound->recalculateLocalAabb();
            if (b->inWorld) m_.dyn.updateSingleAabb(b->body.get());
        }
        b->aabbDirty = false;
    }
    work_.clear();
    lastSynced = synced;
}

// ---- registration --------------------------------------------------------------------------------

void PhysicsSystem::Register(Rigidbody* rb) {
    Impl& m = *impl_;
    if (rb->slot_ >= 0) return;
    // Freed slots are used again, last freed first. A slot therefore identifies a component just
    // while it is registered, and slot order is not always the order of registration.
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
    b->slot = slot;
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    b->com = rb->centerOfMass();
    Transform* t = rb->transform();
    b->tf = t;
    b->lastPos = t->position();
    b->lastRot = t->rotation();
    b->poseStamp = ChainStamp(t);
    // The body starts with an empty shape, a nonzero mass and placeholder inertia. ApplySettings
    // below replaces mass and inertia, and the colliders join at the next Sync.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass(), 1e-4f), nullptr, b->compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_startWorldTransform = btTransform(ToBt(b->lastRot), ToBt(b->lastPos + b->lastRot * b->com));
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyObjectTag);
    // The entry is held by a unique_ptr, so this address stays valid when the bodies vector grows.
    b->body->setUserPointer(b.get());
    b->body->setInterpolationWorldTransform(info.m_startWorldTransform);
    rb->slot_ = slot;
    rb->system_ = this;
    ++rb->bodyVersion_;
    BodyEntry& entry = *b;
    m.bodies[static_cast<size_t>(slot)] = std::move(b);
    entry.kinematic = !rb->isKinematic();  // forces the first ApplySettings to set flags and add the body
    entry.detect = rb->detectCollisions();
    m.sync.ApplySettings(entry);
    m.sync.AddBodyToWorld(entry);
    m.WatchTransform(t, slot, -1);
    // Colliders of this object and its children now belong to the new body.
    m.sync.QueueSubtreeOwners(t);
    entry.poseDirty = false;
}

void PhysicsSystem::Unregister(Rigidbody* rb, bool transformAlive) {
    Impl& m = *impl_;
    if (rb->slot_ < 0) return;
    const int slot = rb->slot_;
    BodyEntry& b = *m.bodies[static_cast<size_t>(slot)];
    // Out of the world first: the compound keeps raw pointers to the shapes freed in the loop, and
    // Bullet must not use it after that.
    m.sync.RemoveBodyFromWorld(b);
    const std::vector<int> members = b.members;
    for (int s : members) {
        ColliderEntry& e = *m.colliders[static_cast<size_t>(s)];
        // Its colliders go elsewhere (a parent body or static) at the next sync.
        m.EndPairsOf(e.c);
        m.sync.RemoveStandalone(e);
        e.shape.reset();
        e.built = false;
        e.body = -1;
        e.bodyObject = nullptr;
        // The next Sync looks for a new owner. By then this body's slot_ is -1, so OwnerSlot
        // cannot return it.
        e.ownerDirty = true;
        m.sync.Queue(e);
    }
    m.UnwatchTransform(b.tf, slot, -1, transformAlive);
    m.bodies[static_cast<size_t>(slot)].reset();
    m.freeBodies.push_back(slot);
    rb->slot_ = -1;
    rb->system_ = nullptr;
    ++m.structureEpoch;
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
    e->slot = slot;
    e->id = c->GetInstanceID();
    e->tf = c->transform();
    e->go = c->gameObject();
    ColliderEntry& entry = *e;
    m.colliders[static_cast<size_t>(slot)] = std::move(e);
    c->slot_ = slot;
    c->system_ = this;
    m.WatchTransform(entry.tf, -1, slot);
    // Nothing is built yet. The entry is not marked as built, so the next Sync finds its owner,
    // scale and shape in one go.
    m.sync.Queue(entry);
}

void PhysicsSystem::Unregister(Collider* c, bool transformAlive) {
    Impl& m = *impl_;
    if (c->slot_ < 0) return;
    const int slot = c->slot_;
    // Pairs are ended while the entry still exists. The slot may remain in a queue after the entry
    // is gone, which Sync tolerates.
    m.EndPairsOf(c);
    ColliderEntry& e = *m.colliders[static_cast<size_t>(slot)];
    m.sync.FreeCollider(e);
    m.UnwatchTransform(e.tf, -1, slot, transformAlive);
    m.colliders[static_cast<size_t>(slot)].reset();
    m.freeColliders.push_back(slot);
    c->slot_ = -1;
    c->system_ = nullptr;
    ++m.structureEpoch;
}

void PhysicsSystem::OnColliderChanged(Collider* c) {
    if (c->slot_ < 0) return;
    ColliderEntry& e = *impl_->colliders[static_cast<size_t>(c->slot_)];
    // Forces a full rebuild whatever changed, which also picks up new friction and bounciness.
    e.shapeDirty = true;
    impl_->sync.Queue(e);
}

void PhysicsSystem::ApplyBodySettings(Rigidbody* rb) {
    // Takes effect at once instead of waiting for Sync; a component without a body entry is
    // ignored.
    if (BodyEntry* b = impl_->BodyOf(rb)) impl_->sync.ApplySettings(*b);
}

// Either pointer may be null to leave that part alone. A kinematic body stores the target until
// the next Sync, and a later call replaces an earlier one. Any other body is teleported
// immediately.
void PhysicsSystem::MoveBody(Rigidbody* rb, const Vector3* pos, const Quaternion* rot) {
    BodyEntry* b = impl_->BodyOf(rb);
    if (!b) return;
    if (b->kinematic) {
        if (pos) b->hasMove = true, b->movePos = *pos;
        if (rot) b->hasTurn = true, b->moveRot = rot->normalized();
        impl_->sync.Queue(*b);
        return;
    }
    Transform* t = rb->transform();
    if (pos) t->SetPosition(*pos);
    if (rot) t->SetRotation(*rot);
    // The setters also queue the body, but after this call its stamp is current, so the queued
    // visit finds nothing to move.
    impl_->sync.SyncBodyPose(*b);
}

}  // namespace engine
