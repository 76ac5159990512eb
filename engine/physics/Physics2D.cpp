/*
 * Finds overlapping 2D colliders on each fixed step and reports them as trigger enter, stay and
 * exit; there is no collision response. Colliders register when enabled and give their outline as
 * a world-space polygon. Step() refreshes the polygons, sweeps them along x to find candidate
 * pairs, tests those for a separating axis, and compares the sorted pairs with those of the last
 * step to choose the callbacks. Callbacks may disable colliders, so pairs hold Refs that are
 * checked again before each use. Pointer picking uses the same registered colliders but reads
 * their transforms live.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

CSIM_REFLECT(Rigidbody2D) {
    CSIM_FIELD(simulated);
}
CSIM_REFLECT(Collider2D) {
    CSIM_FIELD(isTrigger);
    CSIM_FIELD(offset);
}
CSIM_REFLECT(BoxCollider2D) {
    CSIM_FIELD(size);
}
CSIM_REFLECT(PolygonCollider2D) {
    CSIM_FIELD(points);
}
CSIM_REFLECT(CircleCollider2D) {
    CSIM_FIELD(radius);
}

namespace {

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Monotone-chain convex hull, counter-clockwise, without collinear points.
void ConvexHull(std::vector<Vector2>& pts) {
    // Fewer than three points are returned as they are.
    if (pts.size() < 3) return;
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    // Lower chain, left to right: the last point is dropped while it makes no left turn.
    // Duplicates give zero and drop out too.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper chain, right to left. t keeps the finished lower chain from being popped.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is cut. Points on one
    // line leave just their two ends.
    hull.resize(k > 1 ? k - 1 : k);
    pts.swap(hull);
}

// poly must not be empty. The axis is not normalized, so the results can only be compared with
// others on the same axis.
void Project(const std::vector<Vector2>& poly, Vector2 axis, float& lo, float& hi) {
    lo = hi = Vector2::Dot(poly[0], axis);
    for (size_t i = 1; i < poly.size(); ++i) {
        const float d = Vector2::Dot(poly[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Tests one half of the separating axis theorem: a gap may show only on the other polygon's edges,
// so callers run it both ways. Winding does not matter, as intervals are compared.
bool SeparatedOnEdgesOf(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const Vector2 p = a[i], q = a[(i + 1) % a.size()];
        const Vector2 axis(q.y - p.y, p.x - q.x);
        // Repeated points, or a polygon of one point, give an edge without direction.
        if (axis.x == 0 && axis.y == 0) continue;
        float a0, a1, b0, b1;
        Project(a, axis, a0, a1);
        Project(b, axis, b0, b1);
        // Strict comparison: polygons that just touch count as overlapping.
        if (a1 < b0 || b1 < a0) return true;
    }
    return false;
}

}  // namespace

// ---- colliders -----------------------------------------------------------------------------------

Collider2D::Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}

Collider2D::~Collider2D() {
    if (system_) system_->Unregister(this);
}

void Collider2D::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        gameObject()->world()->GetSystem<Physics2DSystem>().Register(this);
    } else if (system_) {
        system_->Unregister(this);
    }
}

void Collider2D::OnDestroyInternal() {
    if (system_) system_->Unregister(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

Vector2 Collider2D::ToWorld(Vector2 local) const {
    // The offset is added before the transform, so it turns and scales with the object. World z is
    // dropped: the 2D shape is its projection on the xy plane.
    const Vector3 p = transform()->TransformPoint(Vector3(local.x + offset.x, local.y + offset.y, 0));
    return {p.x, p.y};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    std::vector<Vector2> poly;
    WorldPolygon(poly);
    if (poly.size() < 3) return false;
    // The point goes in as a polygon of one corner. It has no usable edge, so the outline's own
    // edges decide; a point on the border is inside.
    return Physics2DSystem::PolygonsOverlap(poly, {p});
}

void BoxCollider2D::WorldPolygon(std::vector<Vector2>& out) const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out.clear();
    out.push_back(ToWorld({-hx, -hy}));
    out.push_back(ToWorld({hx, -hy}));
    out.push_back(ToWorld({hx, hy}));
    out.push_back(ToWorld({-hx, hy}));
}

void PolygonCollider2D::WorldPolygon(std::vector<Vector2>& out) const {
    out.clear();
    for (Vector2 p : points) out.push_back(ToWorld(p));
    // The separating axis test holds for convex shapes only, so dents in the outline are filled.
    ConvexHull(out);
}

void CircleCollider2D::WorldPolygon(std::vector<Vector2>& out) const {
    constexpr int kSides = 16;
    const Vector3 s = transform()->lossyScale();
    // The larger of the x and y scales keeps the circle round. Passing the corners through
    // ToWorld() would make an ellipse under uneven scale.
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const Vector3 c3 = transform()->TransformPoint(Vector3(offset.x, offset.y, 0));
    out.clear();
    // The corners lie on the circle, so the sides cut slightly inside it: for radius 1 the middle
    // of a side is about 0.98 from the centre.
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
        out.push_back({c3.x + r * std::cos(a), c3.y + r * std::sin(a)});
    }
}

// ---- system --------------------------------------------------------------------------------------

Physics2DSystem::~Physics2DSystem() {
    for (Entry& e : entries_)
        if (Collider2D* c = e.ref.get()) c->system_ = nullptr;
}

bool Physics2DSystem::PolygonsOverlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.empty() || b.empty()) return false;
    return !SeparatedOnEdgesOf(a, b) && !SeparatedOnEdgesOf(b, a);
}

void Physics2DSystem::Register(Collider2D* c) {
    // Registering twice would list the collider twice, and its pairs with it.
    if (c->system_) return;
    c->system_ = this;
    Entry e;
    e.collider = c;
    // The raw pointer identifies the entry; the Ref tells whether the collider still exists.
    e.ref = Ref<Collider2D>(c);
    entries_.push_back(std::move(e));
}

void Physics2DSystem::Unregister(Collider2D* c) {
    if (c->system_ != this) return;
    // Exits go out while the collider is still registered and its entry still present.
    SendExitsFor(c);
    c->system_ = nullptr;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [c](const Entry& e) { return e.collider == c; }),
        entries_.end());
}

// kind: 0 enter, 1 stay, 2 exit. Only self's side is told; callers make a second call with the two
// swapped.
void Physics2DSystem::Send(Collider2D* self, Collider2D* other, int kind) {
    auto deliver = [&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(comps[i].get());
            if (!b) continue;
            if (kind == 0)
                world_.SafeCall(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); });
            else if (kind == 1)
                world_.SafeCall(b, "OnTriggerStay2D", [&] { b->OnTriggerStay2D(other); });
            else
                world_.SafeCall(b, "OnTriggerExit2D", [&] { b->OnTriggerExit2D(other); });
        }
    };
    GameObject* go = self->gameObject();
    deliver(go);
    Rigidbody2D* rb = self->attachedRigidbody();
    // The body's object hears about its child colliders too, but not twice when both sit on one
    // object.
    if (rb && rb->gameObject() != go) deliver(rb->gameObject());
}

void Physics2DSystem::SendExitsFor(Collider2D* c) {
    const uint32_t id = static_cast<uint32_t>(c->GetInstanceID());
    // Taken out first: the callbacks may disable further colliders.
    std::vector<Pair> leaving;
    current_.erase(std::remove_if(current_.begin(), current_.end(),
                                  [&](const Pair& p) {
                                      if (p.a != id && p.b != id) return false;
                                      leaving.push_back(p);
                                      return true;
                                  }),
                   current_.end());
    for (const Pair& p : leaving) {
        Collider2D* a = p.ra.get();
        Collider2D* b = p.rb.get();
        if (a && b) {
            Send(a, b, 2);
            // The first call may have destroyed either collider, so both are looked up again.
            if (p.ra.get() && p.rb.get()) Send(b, a, 2);
        }
    }
}

void Physics2DSystem::OnFixedStep(World&, float) {
    Step();
}

void Physics2DSystem::Step() {
    // Drop entries whose collider vanished without unregistering.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.ref.get(); }),
        entries_.end());
    // Raw pointers may be used from here on, since dead entries are gone. No callback runs before
    // the pairs are complete, because Unregister() would change entries_ in the middle of the
    // loops.
    for (Entry& e : entries_) {
        e.collider->WorldPolygon(e.poly);
        if (e.poly.empty()) {
            // An inverted box marks an entry without an outline; the sweep skips it.
            e.minX = e.minY = 1;
            e.maxX = e.maxY = 0;
            continue;
        }
        e.minX = e.maxX = e.poly[0].x;
        e.minY = e.maxY = e.poly[0].y;
        for (Vector2 p : e.poly) {
            e.minX = std::min(e.minX, p.x);
            e.maxX = std::max(e.maxX, p.x);
            e.minY = std::min(e.minY, p.y);
            e.maxY = std::max(e.maxY, p.y);
        }
    }
    order_.resize(entries_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
    // Sorts indices, which spares moving the polygons. The instance ID settles ties, so the order
    // does not depend on registration.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        if (entries_[a].minX != entries_[b].minX) return entries_[a].minX < entries_[b].minX;
        return entries_[a].collider->GetInstanceID() < entries_[b].collider->GetInstanceID();
    });
    next_.clear();
    for (size_t i = 0; i < order_.size(); ++i) {
        const Entry& a = entries_[order_[i]];
        if (a.poly.empty()) continue;
        Rigidbody2D* ra = a.collider->attachedRigidbody();
        if (ra && !ra->simulated) continue;
        for (size_t j = i + 1; j < order_.size(); ++j) {
            const Entry& b = entries_[order_[j]];
            // Entries are sorted by left edge, so the rest start further right as well: if a ends
            // at x = 2 and b starts at 3, the search for a is over.
            if (b.minX > a.maxX) break;
            if (b.poly.empty() || b.minY > a.maxY || b.maxY < a.minY) continue;
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            Rigidbody2D* rb = b.collider->attachedRigidbody();
            if (rb && !rb->simulated) continue;
            // At least one side needs a body; two static colliders report nothing.
            if (!ra && !rb) continue;
            // Parts of one body do not trigger each other.
            if (ra && ra == rb) continue;
            if (!PolygonsOverlap(a.poly, b.poly)) continue;
            Pair p;
            const uint32_t ia = static_cast<uint32_t>(a.collider->GetInstanceID());
            const uint32_t ib = static_cast<uint32_t>(b.collider->GetInstanceID());
            // The smaller ID goes first, so a pair is stored the same way whichever collider the
            // sweep meets first: 9 and 4 become (4, 9) on every step.
            const bool swap = ib < ia;
            p.a = swap ? ib : ia;
            p.b = swap ? ia : ib;
            p.ra = Ref<Collider2D>(swap ? b.collider : a.collider);
            p.rb = Ref<Collider2D>(swap ? a.collider : b.collider);
            next_.push_back(p);
        }
    }
    // Both the merge below and the binary search need this order.
    std::sort(next_.begin(), next_.end());
    // Walk both sorted lists; current_ becomes the new set before the callbacks run, so colliders
    // disabled inside a callback find their pairs there.
    std::vector<Pair> previous;
    previous.swap(current_);
    // A copy, because callbacks may erase from current_ while the walk still reads next_.
    current_ = next_;
    size_t i = 0, j = 0;
    auto both = [&](const Pair& p, int kind) {
        Collider2D* a = p.ra.get();
        Collider2D* b = p.rb.get();
        if (!a || !b) return;
        Send(a, b, kind);
        if (p.ra.get() && p.rb.get()) Send(b, a, kind);
    };
    auto stillCurrent = [&](const Pair& p) {
        return std::binary_search(current_.begin(), current_.end(), p);
    };
    while (i < previous.size() || j < next_.size()) {
        // With P < Q < R, previous {P, Q} and new {Q, R}: P exits, Q stays, R enters.
        if (j >= next_.size() || (i < previous.size() && previous[i] < next_[j])) {
            both(previous[i++], 2);
        } else if (i >= previous.size() || next_[j] < previous[i]) {
            // An earlier callback may have unregistered one of the two, which took the pair out of
            // current_; it is then passed over.
            if (stillCurrent(next_[j])) both(next_[j], 0);
            ++j;
        } else {
            if (stillCurrent(next_[j])) both(next_[j], 1);
            ++i;
            ++j;
        }
    }
    previous.clear();
    // next_ is left empty but keeps a buffer for the next step.
    next_.swap(previous);
}

std::vector<Collider2D*> Physics2DSystem::PointerHits(Vector2 positionRef, const Camera* camera) const {
    if (camera == nullptr) camera = Camera::main();
    if (camera == nullptr) return {};
    // The reference canvas covers the screen; the camera may use only part of it.
    const Rect r = camera->rect();
    if (r.width <= 0 || r.height <= 0) return {};
    // positionRef is on a 1280 by 720 canvas with y down, the viewport has y up: (640, 180) gives
    // (0.5, 0.75). The next line maps that into the camera's part: with r.x = 0.5 and width 0.5, a
    // screen x of 0.75 becomes 0.5.
    const float sx = positionRef.x / 1280.0f, sy = 1.0f - positionRef.y / 720.0f;
    const CameraRay ray = camera->ViewportPointToRay({(sx - r.x) / r.width, (sy - r.y) / r.height, 0});
    struct Hit {
        Collider2D* collider;
        float distance;
        int sorting;
        size_t order;
    };
    std::vector<Hit> hits;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Collider2D* c = entries_[i].ref.get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        const float planeZ = c->transform()->position().z;
        // A ray parallel to the collider's z plane never meets it, and the division would blow up.
        if (std::abs(ray.direction.z) < 1e-6f) continue;
        const float t = (planeZ - ray.origin.z) / ray.direction.z;
        // The plane lies behind the ray's origin.
        if (t < 0) continue;
        const Vector3 p = ray.origin + ray.direction * t;
        if (!c->OverlapPoint({p.x, p.y})) continue;
        const SpriteRenderer* sprite = c->GetComponent<SpriteRenderer>();
        hits.push_back({c, t, sprite != nullptr ? sprite->sortingOrder : 0, i});
    }
    // Nearest first. At practically equal distance the higher sorting order comes first, then the
    // collider registered later.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (std::abs(a.distance - b.distance) > 1e-4f) return a.distance < b.distance;
        if (a.sorting != b.sorting) return a.sorting > b.sorting;
        return a.order > b.order;
    });
    std::vector<Collider2D*> out;
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

}  // namespace engine
