// ContactTracker (manifolds -> begin/stay/end arrays) and ContactDispatcher (arrays -> behaviours).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

/// The entry every point of a manifold side maps to when the side is one collider, else null.
ColliderEntry* SingleEntry(const btCollisionObject* o, int tag) {
    // The object's tag decides what its user pointer holds, so the caller must have checked that
    // the tag is one of the two known ones; a body's `only` is passed on as it is, null included.
    if (tag == kColliderObjectTag) return static_cast<ColliderEntry*>(o->getUserPointer());
    return static_cast<const BodyEntry*>(o->getUserPointer())->only;
}

// The smaller id goes in as idA, so a pair has one key whichever side Bullet lists first: ids 3
// and 7 give 0x0000000300000007. The casts through uint32_t keep a negative id from spreading its
// sign bits over the other half.
uint64_t PairKey(int idA, int idB) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(idA)) << 32) | static_cast<uint32_t>(idB);
}

[[noreturn]] void ValidationFailed(const std::string& what) {
    Log().error(
        "physics validation: {} (the cached state differs from the state rebuilt from scratch; "
        "a change reached the physics without telling it: use the component setters)",
        what);
    std::abort();
}

}  // namespace

// ---- receivers -----------------------------------------------------------------------------------

std::vector<Receiver> PhysicsSystem::Impl::FindReceivers(const ColliderEntry& e) {
    // Receivers on the collider's own object come before those on the body's object, and SendSide
    // calls them in that order.
    std::vector<Receiver> out;
    auto scan = [&](GameObject* go) {
        for (const auto& c : go->components()) {
            // Only behaviours override contact callbacks, so the mask alone picks them.
            const unsigned mask = c->typeInfo().callbackMask & CallbackBit::Contacts;
            if (mask) out.push_back({Ref<Behaviour>(static_cast<Behaviour*>(c.get())), go, mask});
        }
    };
    scan(e.go);
    if (e.bodyObject) scan(e.bodyObject);
    return out;
}

// The list is cached per entry and rebuilt when the global receiver stamp or the entry's body
// object has changed. The returned reference is to that cache, so a callback that changes
// behaviours can lead to it being replaced.
const std::vector<Receiver>& PhysicsSystem::Impl::ReceiversOf(ColliderEntry& e) {
    const uint64_t stamp = receiverChanges();
    if (e.receiverStamp == stamp && e.receiverBodyObject == e.bodyObject) [[likely]]
        return e.receivers;
    e.receiverStamp = stamp;
    e.receiverBodyObject = e.bodyObject;
    e.receivers = FindReceivers(e);
    // The union of the masks lets Send skip a whole side with one test instead of walking its
    // list.
    e.receiverMask = 0;
    for (const Receiver& r : e.receivers) e.receiverMask |= r.mask;
    return e.receivers;
}

// ---- tracker -------------------------------------------------------------------------------------

void ContactTracker::Gather(std::vector<PairState>& out, std::vector<RawContact>* contacts,
                            bool fromScratch) const {
    // A null `contacts` asks for the pairs alone. With `fromScratch` the shortcuts (single
    // entries, the decision kept from the last point) are bypassed, so Validate can check what
    // they produced.
    out.clear();
    if (contacts) contacts->clear();
    // The pair decision of the last point, reused while points keep naming the same two entries.
    const ColliderEntry* lastE0 = nullptr;
    const ColliderEntry* lastE1 = nullptr;
    bool lastOk = false, lastTrigger = false;
    btCollisionDispatcher& dispatcher = m_.dispatcher;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, so one without points is no
        // touch.
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const int t0 = o0->getUserIndex(), t1 = o1->getUserIndex();
        if ((t0 != kColliderObjectTag && t0 != kBodyObjectTag) ||
            (t1 != kColliderObjectTag && t1 != kBodyObjectTag))
            continue;
        ColliderEntry* single0 = fromScratch ? nullptr : SingleEntry(o0, t0);
        ColliderEntry* single1 = fromScratch ? nullptr : SingleEntry(o1, t1);
        // Every point names the same two colliders: once the pair is noted and nobody wants its
        // points, the rest of the manifold adds nothing.
        const bool onePair = single0 && single1;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            const float d = pt.getDistance();
            // Beyond the contact offset a point counts for no kind of pair.
            if (d > PhysicsSystem::kContactOffset) continue;
            // A lone collider is taken without a lookup when the index names no child (-1) or the
            // first one (0). A higher index, or a body without a single collider, goes through
            // EntryOf, which gets the child index for bodies and -1 for collider objects.
            ColliderEntry* e0 = single0 && (t0 == kColliderObjectTag || pt.m_index0 <= 0)
                                    ? single0
                                    : m_.EntryOf(o0, t0 == kBodyObjectTag ? pt.m_index0 : -1);
            ColliderEntry* e1 = single1 && (t1 == kColliderObjectTag || pt.m_index1 <= 0)
                                    ? single1
                                    : m_.EntryOf(o1, t1 == kBodyObjectTag ? pt.m_index1 : -1);
            // The null start values agree with lastOk = false, so a first point without entries on
            // either side is turned down without being evaluated.
            if (fromScratch || e0 != lastE0 || e1 != lastE1) {
                lastE0 = e0;
                lastE1 = e1;
                // Two colliders of one body form no pair. The test for body >= 0 is needed because
                // colliders without a body share a negative slot and would otherwise count as
                // parts of the same one.
                lastOk = e0 && e1 && e0 != e1 && !m_.LayersIgnored(e0->layer, e1->layer) &&
                         !(e0->body >= 0 && e0->body == e1->body);
                lastTrigger = lastOk && (e0->trigger || e1->trigger);
            }
            if (!lastOk) continue;
            const bool trigger = lastTrigger;
            // Triggers need real overlap, while solid pairs already count across a gap up to the
            // contact offset. A small positive distance thus makes a solid pair but leaves a
            // trigger pair out.
            if (trigger && d > 0) continue;
            const int id0 = e0->id, id1 = e1->id;
            // Side a is the collider with the smaller id. With id0 = 9 and id1 = 4 the sides swap:
            // idA is 4 and `a` takes e1's slot, so ids, slots and normal must be swapped together.
            const bool swap = id1 < id0;
            // Extend the last record when consecutive points belong to the same pair.
            PairState* rec = nullptr;
            if (!out.empty()) {
                // A record that stores points may grow only while its run ends at the end of
                // `contacts`; otherwise a new record is opened and MergeDuplicates joins the two
                // later.
                PairState& last = out.back();
                if (last.idA == std::min(id0, id1) && last.idB == std::max(id0, id1) &&
                    (!last.wantContacts || last.firstContact + last.contactCount == contacts->size()))
                    rec = &last;
            }
            if (!rec) {
                PairState ps;
                ps.idA = swap ? id1 : id0;
                ps.idB = swap ? id0 : id1;
                ps.key = PairKey(ps.idA, ps.idB);
                // Points are stored only if a side has receivers at this moment. Without a contact
                // list this is false for each record, which is why Validate does not compare it
                // between the two sets.
                ps.wantContacts = contacts && (m_.HasReceivers(*e0) || m_.HasReceivers(*e1));
                ps.a = static_cast<uint32_t>(swap ? e1->slot : e0->slot);
                ps.b = static_cast<uint32_t>(swap ? e0->slot : e1->slot);
                ps.trigger = trigger;
                ps.firstContact = contacts ? static_cast<uint32_t>(contacts->size()) : 0;
                out.push_back(ps);
                rec = &out.back();
            }
            if (!rec->wantContacts) {
                // The break comes after the record exists, so a trigger whose first point still
                // shows a gap has its later points examined. With several children on a side the
                // loop goes on, as a later point may name another pair.
                if (onePair) break;
                continue;
            }
            RawContact rc;
            // The contact position is the midpoint between the two surface points.
            rc.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body1 to body0; store it from side b to side a.
            Vector3 n01 = FromBt(pt.m_normalWorldOnB);
            // With swapped sides a is body1, so Bullet's direction runs from a to b and has to be
            // negated to keep the b-to-a rule that SendSide relies on.
            rc.normalOnB = swap ? -1.0f * n01 : n01;
            rc.separation = d;
            rc.impulse = pt.getAppliedImpulse();
            contacts->push_back(rc);
            ++rec->contactCount;
        }
    }
    // nextIndex_ is working space between two Track calls. Validate therefore overwrites it
    // without harm, while prevIndex_, which has to match prev_, stays untouched.
    MergeDuplicates(out, contacts, nextIndex_);
    if (fromScratch) std::sort(out.begin(), out.end());
}

void PairIndex::Reset(size_t expected) {
    // The size is a power of two, so that mask_ can replace a modulo, and at least twice the
    // expected count, so that an empty slot remains to end each probe. For 20 pairs the capacity
    // goes 16, 32, 64. Inserting more keys than announced would break this.
    size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    if (slots_.size() < cap) {
        slots_.assign(cap, Slot{});
        stamp_ = 0;
    }
    mask_ = slots_.size() - 1;
    // Raising the stamp empties the table without touching the slots, since a slot counts as
    // filled only with the current stamp. When the counter wraps to 0, old stamps could match
    // again, so the slots are cleared and counting restarts at 1.
    if (++stamp_ == 0) {
        slots_.assign(slots_.size(), Slot{});
        stamp_ = 1;
    }
}

int PairIndex::Find(uint64_t key) const {
    // The shift binds tighter than the mask: the top 24 bits of the product are kept, then cut to
    // the table size. Collisions move on to the next slot and wrap at the end.
    for (size_t i = (key * 0x9e3779b97f4a7c15ull) >> 40 & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        // An empty slot proves the key absent, because keys are not removed one by one; Reset
        // drops them together.
        if (s.stamp != stamp_) return -1;
        if (s.key == key) return s.index;
    }
}

// The first index stored for a key wins. The return value tells the caller which case it was: its
// own index for a new key, the earlier one for a known key.
int PairIndex::Insert(uint64_t key, int index) {
    for (size_t i = (key * 0x9e3779b97f4a7c15ull) >> 40 & mask_;; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.stamp != stamp_) {
            s = {key, stamp_, index};
            return index;
        }
        if (s.key == key) return s.index;
    }
}

void ContactTracker::MergeDuplicates(std::vector<PairState>& v, std::vector<RawContact>* contacts,
                                     PairIndex& index) {
    // A pair seen in several manifolds: one record; contacts of later duplicates are copied so
    // each record's points are consecutive.
    index.Reset(v.size());
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        // Keys are stored with the compacted position w, not the read position r. The finished
        // index therefore matches the final vector, and Track can use it for lookups in the next
        // step.
        const int at = index.Insert(v[r].key, static_cast<int>(w));
        if (at != static_cast<int>(w)) {
            PairState& keep = v[static_cast<size_t>(at)];
            if (contacts && v[r].contactCount > 0) {
                const uint32_t from = v[r].firstContact, count = v[r].contactCount;
                // When the kept points do not end where the duplicate's begin, they move to the
                // end first. Kept points 0 to 2 and duplicates 5 and 6 in a list of 8 give a run
                // starting at 8: three copies, then two, for a count of 5.
                if (keep.firstContact + keep.contactCount != from) {
                    const uint32_t start = static_cast<uint32_t>(contacts->size());
                    for (uint32_t k = 0; k < keep.contactCount; ++k)
                        contacts->push_back((*contacts)[keep.firstContact + k]);
                    keep.firstContact = start;
                }
                // The element is indexed anew each round because push_back may move the storage.
                for (uint32_t k = 0; k < count; ++k) contacts->push_back((*contacts)[from + k]);
                keep.contactCount += count;
            }
            keep.wantContacts |= v[r].wantContacts;
            continue;
        }
        v[w++] = v[r];
    }
    v.resize(w);
}

bool ContactTracker::ManifoldsUnchanged() const {
    btCollisionDispatcher& d = m_.dispatcher;
    const int count = d.getNumManifolds();
    // The manifold addresses are compared in their order, not their contents. A change inside a
    // manifold does not show here, so Track's other conditions have to cover it.
    if (static_cast<size_t>(count) != gathered_.size()) return false;
    return count == 0 || std::memcmp(d.getInternalManifoldPointer(), gathered_.data(),
                                     gathered_.size() * sizeof(gathered_[0])) == 0;
}

void ContactTracker::Track(bool mayReuse, StepEvents& ev) {
    ev.clear();
    // The stamp is read once before gathering. Dispatch compares it with the current one to see
    // whether wantContacts can still be relied on.
    const uint64_t receivers = m_.receiverChanges();
    ev.receiverStamp = receivers;
    // When Bullet has touched no manifold since the last gather, no collider came, went or was
    // rebuilt and no behaviour with contact callbacks came or went, the pairs stand as they were.
    const bool same = mayReuse && !awakeSinceGather && gatheredStructure_ == m_.structureEpoch &&
                      gatheredReceivers_ == receivers && ManifoldsUnchanged();
    if (same) {
        // With unchanged pairs and no listener there is nothing to send, so Dispatch returns at
        // once. Otherwise the stay list is prev_ itself rather than a copy.
        if (listening_ == 0) {
            ev.silent = true;
        } else {
            ev.stay = &prev_;
        }
        ev.contacts = &prevContacts_;
        return;
    }
    Gather(next_, &nextContacts_, false);
    // Each pair of this step is looked up among the last step's: begin or stay; what is left of
    // the last step's ends. Ends first, so a pair turning into a trigger ends before it begins.
    if (prevIndexStale_) {
        // EndPairsOf shifts the entries of prev_, after which the stored positions no longer fit
        // and the lookup has to be rebuilt.
        prevIndex_.Reset(prev_.size());
        for (size_t i = 0; i < prev_.size(); ++i) prevIndex_.Insert(prev_[i].key, static_cast<int>(i));
    }
    prevSeen_.assign(prev_.size(), 0);
    for (const PairState& cur : next_) {
        const int at = prevIndex_.Find(cur.key);
        if (at < 0) {
            ev.begin.push_back(cur);
            continue;
        }
        const PairState& old = prev_[static_cast<size_t>(at)];
        prevSeen_[static_cast<size_t>(at)] = 1;
        // A pair that changed kind is ended as the old kind and begun as the new one. If a solid
        // pair becomes a trigger, receivers get OnCollisionExit and then OnTriggerEnter.
        if (old.trigger != cur.trigger) {
            ev.end.push_back(old);
            ev.begin.push_back(cur);
        } else {
            ev.stayStore.push_back(cur);
        }
    }
    for (size_t i = 0; i < prev_.size(); ++i)
        if (!prevSeen_[i]) ev.end.push_back(prev_[i]);
    // Pairs and points are swapped together because firstContact indexes into the matching list.
    // From here prevContacts_ holds this step's points, which the begin and stay records refer to.
    prev_.swap(next_);
    prevContacts_.swap(nextContacts_);
    // The index made while merging this step's duplicates serves as next step's lookup.
    std::swap(prevIndex_, nextIndex_);
    prevIndexStale_ = false;
    ev.contacts = &prevContacts_;
    listening_ = 0;
    // Each listened pair adds one. EndPairsOf must lower this count when it drops such a pair, or
    // the silent shortcut above would be decided wrongly.
    for (const PairState& p : prev_) listening_ += p.wantContacts;
    const int count = m_.dispatcher.getNumManifolds();
    btPersistentManifold** list = m_.dispatcher.getInternalManifoldPointer();
    // This snapshot, the two stamps and the cleared flag are what the next call tests before it
    // reuses the result; they must be taken together with a gather.
    gathered_.assign(list, list + count);
    gatheredStructure_ = m_.structureEpoch;
    gatheredReceivers_ = receivers;
    awakeSinceGather = false;
}

// Removes the collider's pairs from prev_ and collects those owed an Exit. As they are gone from
// prev_, a pair found touching in a later gather starts again with Enter.
void ContactTracker::EndPairsOf(int id, StepEvents& out) {
    size_t w = 0;
    for (size_t r = 0; r < prev_.size(); ++r) {
        const PairState& p = prev_[r];
        if (p.idA == id || p.idB == id) {
            // A pair whose Enter of this step is still to come is dropped without an Exit.
            if (!m_.dispatch.EnterPending(p.key)) out.end.push_back(p);
            if (p.wantContacts) --listening_;
            continue;
        }
        prev_[w++] = p;
    }
    // Entries behind a removed one have moved, so the positions in prevIndex_ no longer hold.
    if (w != prev_.size()) prevIndexStale_ = true;
    prev_.resize(w);
}

void ContactTracker::Validate() const {
    std::vector<PairState> fresh;
    Gather(fresh, nullptr, true);
    // A copy is sorted because the order of prev_ has to keep matching the positions in
    // prevIndex_. Both lists are sorted so they can be compared entry by entry.
    std::vector<PairState> cached = prev_;
    std::sort(cached.begin(), cached.end());
    if (fresh.size() != cached.size())
        ValidationFailed(fmt::format("{} touching pairs cached, {} found", cached.size(), fresh.size()));
    for (size_t i = 0; i < fresh.size(); ++i)
        if (fresh[i].key != cached[i].key || fresh[i].trigger != cached[i].trigger ||
            fresh[i].a != cached[i].a || fresh[i].b != cached[i].b)
            ValidationFailed(fmt::format("pair {} is {}-{} (trigger {}) cached, {}-{} (trigger {}) found", i,
                                         cached[i].idA, cached[i].idB, cached[i].trigger, fresh[i].idA,
                                         fresh[i].idB, fresh[i].trigger));
    // The count is taken from prev_, since the fresh pairs were gathered without contacts and
    // carry no wantContacts.
    size_t listening = 0;
    for (const PairState& p : prev_) listening += p.wantContacts;
    if (listening != listening_) ValidationFailed("count of listened pairs");
}

// ---- dispatcher ----------------------------------------------------------------------------------

namespace {

struct CallbackNames {
    unsigned bit;
    const char* name;
};

// The kind is used as a column, so the values of Kind must run Enter, Stay, Exit from 0. NameOf
// depends on the same order.
unsigned BitOf(bool trigger, int kind) {
    static const unsigned bits[2][3] = {
        {CallbackBit::CollisionEnter, CallbackBit::CollisionStay, CallbackBit::CollisionExit},
        {CallbackBit::TriggerEnter, CallbackBit::TriggerStay, CallbackBit::TriggerExit}};
    return bits[trigger ? 1 : 0][kind];
}

const char* NameOf(bool trigger, int kind) {
    static const char* const names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                            {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][kind];
}

}  // namespace

bool ContactDispatcher::EnterPending(uint64_t key) const {
    if (!current_) return false;
    // Entries before beginSent_ have been handed out. With begin = [A, B, C] and A's Enter
    // running, beginSent_ is 1: B and C are pending, but A is not, so removing A's collider there
    // still yields an Exit.
    for (size_t i = beginSent_; i < current_->begin.size(); ++i)
        if (current_->begin[i].key == key) return true;
    return false;
}

void ContactDispatcher::Dispatch(const StepEvents& ev) {
    if (ev.silent) return;
    if (ev.end.empty() && ev.begin.empty() && ev.stay->empty()) return;
    // Callbacks can remove colliders and so start a Dispatch inside this one. The outer progress
    // is saved here and put back at the end.
    const StepEvents* savedCurrent = current_;
    const size_t savedSent = beginSent_;
    ++depth_;
    current_ = nullptr;
    // Exits carry no contacts: an ended pair's firstContact refers to the previous step's points,
    // while ev.contacts holds the current ones.
    for (const PairState& p : ev.end) Send(p, ev, Kind::Exit, false);
    current_ = &ev;
    // Begin and stay pairs were just gathered: while no behaviour with contact callbacks came or
    // went since, a pair nobody listened to then has nobody to tell.
    auto heard = [&](const PairState& p) {
        return p.wantContacts || m_.receiverChanges() != ev.receiverStamp;
    };
    for (beginSent_ = 0; beginSent_ < ev.begin.size();) {
        // The counter moves on before the call, so that EnterPending no longer reports the pair
        // whose Enter is under way.
        const PairState p = ev.begin[beginSent_++];
        if (heard(p)) Send(p, ev, Kind::Enter, true);
    }
    for (const PairState& p : *ev.stay)
        if (heard(p)) Send(p, ev, Kind::Stay, true);
    --depth_;
    current_ = savedCurrent;
    beginSent_ = savedSent;
}

void ContactDispatcher::Send(const PairState& p, const StepEvents& ev, Kind kind, bool withContacts) {
    // Sides are looked up by slot and id each time instead of keeping pointers in the pair. If
    // either lookup gives null, nobody is told.
    ColliderEntry* ea = m_.Side(p.a, p.idA);
    ColliderEntry* eb = m_.Side(p.b, p.idB);
    if (!ea || !eb) return;
    const unsigned bit = BitOf(p.trigger, static_cast<int>(kind));
    // Called for its side effect: it brings receiverMask up to date before the mask is read below.
    m_.ReceiversOf(*ea);
    m_.ReceiversOf(*eb);
    const bool toA = ea->receiverMask & bit, toB = eb->receiverMask & bit;
    if (toA) SendSide(*ea, *eb, p, ev, kind, withContacts, true);
    if (!toB) return;
    // The first side's callbacks may have removed either collider.
    ea = m_.Side(p.a, p.idA);
    eb = m_.Side(p.b, p.idB);
    if (ea && eb) SendSide(*eb, *ea, p, ev, kind, withContacts, false);
}

void ContactDispatcher::SendSide(ColliderEntry& self, ColliderEntry& other, const PairState& p,
                                 const StepEvents& ev, Kind kind, bool withContacts, bool selfIsA) {
    const unsigned bit = BitOf(p.trigger, static_cast<int>(kind));
    const char* name = NameOf(p.trigger, static_cast<int>(kind));
    // Callbacks may add or remove behaviours (and so the list): send to a copy.
    Receiver local[4];
    // Up to four receivers fit in the local array and further ones spill over here. With six,
    // receivers 4 and 5 become more[0] and more[1].
    std::vector<Receiver> more;
    const std::vector<Receiver>& list = m_.ReceiversOf(self);
    size_t n = 0;
    for (const Receiver& r : list)
        if (r.mask & bit) {
            if (n < 4)
                local[n] = r;
            else
                more.push_back(r);
            ++n;
        }
    auto receiver = [&](size_t i) -> const Receiver& { return i < 4 ? local[i] : more[i - 4]; };
    World& w = m_.owner.world();
    Collider* otherCollider = other.c;
    if (p.trigger) {
        for (size_t i = 0; i < n; ++i) {
            const Receiver& r = receiver(i);
            Behaviour* b = r.behaviour.get();
            // Checked right before each call, because an earlier callback in this loop may have
            // destroyed the behaviour or deactivated its object.
            if (!b || !r.go->activeInHierarchy()) continue;
            if (kind == Kind::Enter)
                w.SafeCall(b, name, [&] { b->OnTriggerEnter(otherCollider); });
            else if (kind == Kind::Stay)
                w.SafeCall(b, name, [&] { b->OnTriggerStay(otherCollider); });
            else
                w.SafeCall(b, name, [&] { b->OnTriggerExit(otherCollider); });
        }
        return;
    }
    // A nested dispatch (a collider removed by a callback) must not overwrite the outer argument.
    Collision nested;
    // The outermost dispatch has depth 1 and reuses scratch_, which keeps the contact storage
    // between calls. Every field must therefore be set again below.
    Collision& col = depth_ > 1 ? nested : scratch_;
    Rigidbody* selfBody = m_.RigidbodyOfSlot(self.body);
    Rigidbody* otherBody = m_.RigidbodyOfSlot(other.body);
    col.collider = otherCollider;
    col.gameObject = otherCollider->gameObject();
    col.rigidbody = otherBody;
    col.transform = otherBody ? otherBody->transform() : otherCollider->transform();
    auto velocity = [&](int slot) {
        BodyEntry* b = slot >= 0 ? m_.bodies[static_cast<size_t>(slot)].get() : nullptr;
        return b ? FromBt(b->body->getLinearVelocity()) : Vector3{};
    };
    // Velocity of the other as seen from the receiver, so the two sides get opposite values. A
    // side without a body counts as standing still.
    col.relativeVelocity = velocity(other.body) - velocity(self.body);
    col.impulse = Vector3{};
    col.contacts.clear();
    if (withContacts && ev.contacts) {
        for (uint32_t k = 0; k < p.contactCount; ++k) {
            const RawContact& rc = (*ev.contacts)[p.firstContact + k];
            ContactPoint cp;
            cp.point = rc.point;
            // normalOnB points from b to a: towards a.
            cp.normal = selfIsA ? rc.normalOnB : -1.0f * rc.normalOnB;
            cp.separation = rc.separation;
            cp.thisCollider = self.c;
            cp.otherCollider = otherCollider;
            col.impulse += cp.normal * rc.impulse;
            col.contacts.push_back(cp);
        }
    }
    (void)selfBody;
    for (size_t i = 0; i < n; ++i) {
        const Receiver& r = receiver(i);
        Behaviour* b = r.behaviour.get();
        if (!b || !r.go->activeInHierarchy()) continue;
        if (kind == Kind::Enter)
            w.SafeCall(b, name, [&] { b->OnCollisionEnter(col); });
        else if (kind == Kind::Stay)
            w.SafeCall(b, name, [&] { b->OnCollisionStay(col); });
        else
            w.SafeCall(b, name, [&] { b->OnCollisionExit(col); });
    }
}

// The pairs leave the tracker before any callback runs, so a nested call for the same collider
// does not find them again. The Exits are sent within this call, and Send can deliver them only
// while the collider's slot and id still resolve.
void PhysicsSystem::Impl::EndPairsOf(Collider* c) {
    StepEvents gone;
    tracker.EndPairsOf(c->GetInstanceID(), gone);
    dispatch.Dispatch(gone);
}

}  // namespace engine
