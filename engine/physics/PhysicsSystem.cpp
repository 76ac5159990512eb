// The facade: one fixed step is sync, listeners, Bullet's step (which writes poses back), contact
// tracking, then one dispatch of the step's events. The pieces are in PhysicsWorld.h.
#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// ---- Impl ----------------------------------------------------------------------------------------

PhysicsSystem::Impl::Impl(PhysicsSystem& o) : owner(o) {
    // The filter needs its back pointer before Bullet can call it, because needBroadphaseCollision
    // dereferences impl unchecked. It is set here, while the world still holds no objects.
    filter.impl = this;
    dyn.getPairCache()->setOverlapFilterCallback(&filter);
    dyn.setGravity(btVector3(0, -9.81f, 0));
    // Bullet's own box update then passes over inactive objects, so code that moves a static or
    // sleeping object has to refresh its box itself.
    dyn.setForceUpdateAllAabbs(false);
    dyn.getSolverInfo().m_numIterations = 10;
    // These two hooks are globals of Bullet, shared by every world in the process. The callback is
    // therefore static and finds the right Impl through the shapes' entries; a second
    // PhysicsSystem just stores the same pointer again.
    gCompoundChildShapePairCallback = &Impl::ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &Impl::ChildShapesMayCollide;
}

PhysicsSystem::Impl::~Impl() {
    // Members are destroyed in reverse order, so the entries and their Bullet objects would go
    // before dyn. Taking the objects out first keeps the world's destructor from walking dangling
    // pointers.
    for (auto& e : colliders)
        if (e && e->objectInWorld) dyn.removeCollisionObject(e->object.get());
    for (auto& b : bodies)
        if (b && b->inWorld) dyn.removeRigidBody(b->body.get());
}

// Bullet asks this for child shapes once their objects have already passed ShouldPair. Untagged
// shapes and shapes of different systems are let through, since no layer matrix covers them both.
bool PhysicsSystem::Impl::ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderEntry* ea = EntryOfShape(a);
    const ColliderEntry* eb = EntryOfShape(b);
    if (!ea || !eb || ea->impl != eb->impl) return true;
    if (ea->body >= 0 && ea->body == eb->body) return false;
    return !ea->impl->LayersIgnored(ea->layer, eb->layer);
}

// Fills the outputs for our own objects and returns false for foreign ones, leaving the outputs
// untouched. The standalone flag means that layer holds for the whole object, so the pair can be
// judged by layer without looking at children.
bool PhysicsSystem::Impl::Describe(const btCollisionObject* o, int& body, bool& trigger, int& layer,
                                   bool& standalone) const {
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

// Decides whether the broadphase keeps a pair at all. A pair refused here produces no manifold,
// and so no contact events either.
bool PhysicsSystem::Impl::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1,
                                     btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    int b0 = -1, b1 = -1, l0 = 0, l1 = 0;
    bool t0 = false, t1 = false, s0 = false, s1 = false;
    const bool ours0 = Describe(o0, b0, t0, l0, s0);
    const bool ours1 = Describe(o1, b1, t1, l1, s1);
    // Foreign objects carry no entry, so Bullet's usual group and mask test applies, and both
    // sides must accept each other.
    if (!ours0 || !ours1) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
    if (b0 >= 0 && b0 == b1) return false;
    // Two colliders without a body never pair, even if one is a trigger.
    if (b0 < 0 && b1 < 0) return false;
    // With a compound on either side the layer is not settled yet: one child may be ignored while
    // its neighbour collides, so the pair passes and the children are filtered later.
    if (s0 && s1 && LayersIgnored(l0, l1)) return false;
    const BodyEntry* e0 = b0 >= 0 ? bodies[static_cast<size_t>(b0)].get() : nullptr;
    const BodyEntry* e1 = b1 >= 0 ? bodies[static_cast<size_t>(b1)].get() : nullptr;
    if ((e0 && !e0->detect) || (e1 && !e1->detect)) return false;
    // Triggers are accepted before the dynamic test, so a kinematic body entering a static trigger
    // is reported, while the same body against a static solid falls through to the last line and
    // is refused.
    if (t0 || t1) return true;
    const bool dyn0 = e0 && !e0->kinematic;
    const bool dyn1 = e1 && !e1->kinematic;
    return dyn0 || dyn1;
}

ColliderEntry* PhysicsSystem::Impl::EntryOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObjectTag) return static_cast<ColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObjectTag) return nullptr;
    auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    // A lone collider may be the body's shape itself, where Bullet reports child index -1, or the
    // one child of a compound, index 0. Both lead to the same entry.
    if (b->only && childIndex <= 0) return b->only;
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
    return colliders[static_cast<size_t>(b->children[static_cast<size_t>(childIndex)])].get();
}

// ---- validation ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void Mismatch(const std::string& what) {
    Log().error(
        "physics validation: {} (a change reached a component without telling the physics: write "
        "physics fields through their setters)",
        what);
    std::abort();
}

// The tolerance grows with the distance of a from the origin, as float precision shrinks: 0.001 up
// to magnitude 1, but 0.5 at magnitude 500.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).magnitude() <= 1e-3f * std::max(1.0f, a.magnitude());
}

}  // namespace

void PhysicsSystem::Impl::Validate() {
    // Everything the sync lists skipped must already be as the components and transforms say.
    for (auto& bp : bodies) {
        if (!bp) continue;
        const BodyEntry& b = *bp;
        const Rigidbody* rb = b.rb;
        const std::string name = rb->gameObject()->path();
        if (rb->mass() != b.mass || rb->isKinematic() != b.kinematic || rb->useGravity() != b.gravity ||
            rb->drag() != b.drag || rb->angularDrag() != b.angularDrag ||
            static_cast<int>(rb->constraints()) != b.constraints || rb->detectCollisions() != b.detect)
            Mismatch("settings of the body of '" + name + "'");
        // Awake dynamic bodies are left out because the simulation drives their pose.
        if (b.kinematic || !b.body->isActive()) {
            const btTransform& w = b.body->getWorldTransform();
            const Quaternion q = FromBt(w.getRotation());
            // Bullet places a body by its centre of mass, so the rotated offset is taken off to
            // get the transform's position. With no rotation, com (0, 1, 0) and origin (0, 3, 0)
            // give (0, 2, 0).
            const Vector3 p = FromBt(w.getOrigin()) - q * b.com;
            if (!Near(p, b.tf->position())) Mismatch("pose of the body of '" + name + "'");
        }
    }
    for (auto& ep : colliders) {
        if (!ep) continue;
        ColliderEntry& e = *ep;
        const std::string name = e.go->path();
        const Rigidbody* rb = e.c->GetComponentInParent<Rigidbody>();
        // A Rigidbody that holds no slot is not registered, so its colliders must count as static,
        // the same -1 that e.body uses.
        const int owner = rb && rb->slot_ >= 0 ? rb->slot_ : -1;
        if (!e.built || owner != e.body) Mismatch("owner of the collider of '" + name + "'");
        if (e.trigger != e.c->isTrigger()) Mismatch("trigger flag of the collider of '" + name + "'");
        if (e.layer != e.go->layer()) Mismatch("layer of the collider of '" + name + "'");
        if (e.object && e.shape) {
            const Vector3 want = e.tf->TransformPoint(e.c->shapeCenter());
            if (!Near(FromBt(e.object->getWorldTransform().getOrigin()), want))
                Mismatch("pose of the collider of '" + name + "'");
        }
        // ReceiversOf may refresh its cache first, so a difference here means the receivers
        // changed without the change counter moving. Order counts too, as entries are compared
        // index by index.
        const std::vector<Receiver>& cached = ReceiversOf(e);
        const std::vector<Receiver> fresh = FindReceivers(e);
        bool same = cached.size() == fresh.size();
        for (size_t i = 0; same && i < fresh.size(); ++i)
            same = cached[i].behaviour.get() == fresh[i].behaviour.get() && cached[i].mask == fresh[i].mask;
        if (!same) Mismatch("contact receivers of the collider of '" + name + "'");
    }
}

// ---- PhysicsSystem -------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

// Components can outlive the system, so their back pointers and slots are cleared while the tables
// still exist. A later PhysicsAccess::Body on such a Rigidbody then returns null.
PhysicsSystem::~PhysicsSystem() {
    for (auto& e : impl_->colliders)
        if (e && e->c) e->c->system_ = nullptr, e->c->slot_ = -1;
    for (auto& b : impl_->bodies)
        if (b && b->rb) b->rb->system_ = nullptr, b->rb->slot_ = -1;
    // Objects outlive the system only while the world tears down; their transforms forget it.
    for (auto& [t, w] : impl_->watched) const_cast<Transform*>(t)->SetWatcher(nullptr);
}

Vector3 PhysicsSystem::gravity() const {
    return FromBt(impl_->dyn.getGravity());
}

void PhysicsSystem::SetGravity(Vector3 g) {
    impl_->dyn.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b && b->gravity) {
            // Bullet's world call passes gravity on to active bodies only. Sleeping ones get it
            // here and are woken, or they would keep resting under the old gravity.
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

bool PhysicsSystem::validating() {
#ifdef CSIM_PHYSICS_VALIDATE
    return true;
#else
    return false;
#endif
}

void PhysicsSystem::Simulate(float dt) {
    Impl& m = *impl_;
    m.sync.Sync();
    if (validating()) m.Validate();
    for (auto& j : m.joints)
        if (SpringJoint* sj = j.get()) sj->ApplyForces(dt);
    auto runListeners = [&](StepPhase phase) {
        // The size is read again on each turn, so a listener added by a running one joins the same
        // pass if its phase matches.
        for (size_t i = 0; i < m.listeners.size(); ++i)
            if (m.listeners[i].phase == phase) {
                // The callable is copied because a listener may add or remove listeners, which can
                // move or destroy the stored function while it runs.
                const StepListener fn = m.listeners[i].fn;
                fn(dt);
            }
    };
    runListeners(StepPhase::BeforeStep);
    // Zero substeps makes Bullet advance by exactly one step of dt, with no leftover time
    // accumulated and no interpolated poses.
    m.dyn.stepSimulation(dt, 0, dt);
    runListeners(StepPhase::AfterStep);
    m.tracker.Track(true, m.events);
    // Checked before dispatch, since the callbacks may destroy or disable colliders and so change
    // the pairs.
    if (validating()) m.tracker.Validate();
    m.dispatch.Dispatch(m.events);
}

void PhysicsSystem::SyncTransforms() {
    impl_->sync.Sync();
}

void PhysicsSystem::DispatchContacts() {
    // Passing false forbids reusing the last step's pairs, so the manifolds are read anew. The
    // shared events are overwritten, and lastContactEvents then describes this call.
    impl_->tracker.Track(false, impl_->events);
    impl_->dispatch.Dispatch(impl_->events);
}

size_t PhysicsSystem::touchingPairCount() const {
    return impl_->tracker.touching().size();
}

size_t PhysicsSystem::syncedLastStep() const {
    return impl_->sync.lastSynced;
}

PhysicsSystem::ContactEvents PhysicsSystem::lastContactEvents() const {
    const StepEvents& ev = impl_->events;
    ContactEvents out;
    auto copy = [](const std::vector<PairState>& from, std::vector<ContactEvent>& to) {
        for (const PairState& p : from) to.push_back({p.idA, p.idB, p.trigger});
    };
    copy(ev.begin, out.begin);
    // In a silent step the stay pairs are taken straight from the tracker's touching list.
    copy(ev.silent ? impl_->tracker.touching() : *ev.stay, out.stay);
    copy(ev.end, out.end);
    return out;
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The range check guards both the 32-row matrix and the shift by a layer number.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log().error("Physics.IgnoreLayerCollision: layers must be 0-31 (got {} and {})", a, b);
        return;
    }
    // Each pair is stored in both rows so that LayersIgnored can look it up in either order:
    // layers 3 and 8 set bit 8 of row 3 and bit 3 of row 8.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignoreMatrix[x] |= 1u << y;
        else
            impl_->ignoreMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs already in the broadphase were accepted or refused under the old matrix, so they have
    // to be filtered again at the next sync.
    impl_->refilterPairs = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    return impl_->LayersIgnored(a, b);
}

void PhysicsSystem::Register(SpringJoint* j) {
    // Registering twice must not add a second entry, or the spring's force would be applied twice
    // per step.
    for (auto& r : impl_->joints)
        if (r.get() == j) return;
    impl_->joints.emplace_back(j);
}

void PhysicsSystem::Unregister(SpringJoint* j) {
    auto& v = impl_->joints;
    // References whose joint is already gone are swept out along the way.
    v.erase(std::remove_if(v.begin(), v.end(), [j](const Ref<SpringJoint>& r) { return !r || r.get() == j; }),
            v.end());
}

// ---- access for engine code that drives Bullet itself --------------------------------------------

btRigidBody* PhysicsAccess::Body(const Rigidbody& rb) {
    // Null means the component is not registered. The returned body stays owned by the system, so
    // callers must not delete it or keep it past unregistration.
    if (!rb.system_ || rb.slot_ < 0) return nullptr;
    const auto& b = rb.system_->impl_->bodies[static_cast<size_t>(rb.slot_)];
    return b ? b->body.get() : nullptr;
}

btDiscreteDynamicsWorld& PhysicsAccess::World(PhysicsSystem& physics) {
    return physics.impl_->dyn;
}

Collider* PhysicsAccess::ColliderOf(const PhysicsSystem& physics, const btCollisionObject* object,
                                    int childIndex) {
    return physics.impl_->ColliderOf(object, childIndex);
}

}  // namespace engine
