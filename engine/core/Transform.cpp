/*
 * Stores each node's pose relative to its parent and derives world values by walking the parent_
 * chain on every call, so nothing world-space is cached here. World-space setters convert back
 * through the parent's pose, write the local fields and then call Touch. The tree is linked both
 * ways, by parent_ and children_, and SetParent, AttachChild and DetachChild must keep the two in
 * step. The same calls carry watchedBelow_ up the ancestors, a count of watchers that lets
 * NotifySubtree skip unwatched branches.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Transform) {}

// Takes just the local pose from the source; its parent, children and watcher are not carried
// over.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Each ancestor multiplies on the left, so a point passes through the nearest parent first.
    // With an unrotated parent at x = 10 and scale 2, a child at local x = 1 lands at 2 * 1 + 10 =
    // 12.
    for (const Transform* p = parent_; p; p = p->parent_)
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies scales per axis and ignores rotations, so under a rotated, unevenly scaled parent the
// result is an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(p->localScale_, s);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    Touch();
}

void Transform::SetRotation(Quaternion q) {
    // Solves parent * local = q for local; normalizing keeps rounding error from building up over
    // repeated calls.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // One change (and one announcement to a watcher) for both.
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    Touch();
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Translate(Vector3 delta, const Transform* relativeTo) {
    if (relativeTo)
        SetPosition(position() + relativeTo->TransformDirection(delta));
    else
        Translate(delta, Space::World);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about world axes.
        localRotation_ = (localRotation_ * r).normalized();
        Touch();
    } else
        SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    if (relativeTo == Space::Self) {
        localRotation_ = (localRotation_ * Quaternion::AngleAxis(angleDeg, axis)).normalized();
        Touch();
    } else
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}

void Transform::RotateAround(Vector3 pointWorld, Vector3 axisWorld, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axisWorld);
    SetPosition(pointWorld + q * (position() - pointWorld));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 targetWorld, Vector3 worldUp) {
    Vector3 dir = targetWorld - position();
    // The limit is on the squared length, so targets nearer than about 1e-6 units leave the
    // rotation unchanged, as they give no usable direction.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also returns true for the node itself, so this rejects self-parenting as well as
    // cycles, which would make the parent_ walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log().error("SetParent: '{}' cannot become a child of its own descendant '{}'", name(),
                    newParent->name());
        return;
    }
    if (GameObject* go = gameObject(); go && go->world())
        go->world()->CheckTreeUnlocked("re-parenting an object");
    // The world pose must be read before parent_ changes, because it is computed through the old
    // chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Transform* old = parent_;
    if (old) old->DetachChild(this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        // The moved subtree keeps its own count; DetachChild took it off the old ancestors, and
        // here the new ones gain it.
        if (watchedBelow_) newParent->AddWatched(watchedBelow_);
    }
    Touch(TransformWatcher::Change::Parent);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (newParent) {
            Vector3 ps = newParent->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
            // scale is almost zero, the world value is kept instead of dividing.
            auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
        Touch();
    }
    if (GameObject* go = gameObject(); go && go->world()) go->world()->OnParentChanged(go, old);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log().error("GetChild: '{}' has {} children, index {} is out of range", name(), childCount(), index);
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Empty segments are skipped, so "/a//b" equals "a/b" and an empty path returns this node. The
// first child with a matching name is taken without backtracking: if two children are called "a"
// and just the second has "b", "a/b" yields null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& sib = parent_->children_;
        return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
    }
    const GameObject* go = gameObject();
    if (!go || !go->world()) return 0;
    const SceneRecord* s = go->world()->scene(go->sceneId());
    return s ? std::max(0, s->roots.IndexOf(go)) : 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so index is the final position: moving a to 2 in [a, b, c, d]
        // gives [b, c, a, d].
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_) {
        move(parent_->children_, this);
        if (GameObject* go = gameObject(); go && go->world()) ++go->world()->hierarchyOrderChanges_;
    } else if (GameObject* go = gameObject(); go && go->world()) {
        go->world()->MoveRoot(go, index);
    }
}

void Transform::SetWatcher(TransformWatcher* w) {
    // The count changes only when going between no watcher and some watcher; swapping one for
    // another leaves it alone.
    if ((watcher_ != nullptr) != (w != nullptr)) AddWatched(w ? 1 : -1);
    watcher_ = w;
}

void Transform::AddWatched(int delta) {
    // Starts at this node, so watchedBelow_ includes the node's own watcher.
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::NotifySubtree(TransformWatcher::Change what) {
    if (watcher_) watcher_->OnTransformChanged(*this, what);
    for (Transform* c : children_)
        if (c->watchedBelow_) c->NotifySubtree(what);
}

void Transform::SetAsLastSibling() {
    // Relies on SetSiblingIndex clamping the oversized index to the end of the parent's list.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from children_ through DetachChild, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

// Leaves child->parent_ pointing here; the caller must overwrite it.
void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    if (child->watchedBelow_) AddWatched(-child->watchedBelow_);
}

// Keeps the child's local pose and does not unlink it from an earlier parent, so the child must
// already be detached. A negative index, or one at or past the end, appends.
void Transform::AttachChild(Transform* child, int index) {
    child->parent_ = this;
    if (child->watchedBelow_) AddWatched(child->watchedBelow_);
    child->Touch(TransformWatcher::Change::Parent);
    if (index < 0 || index >= childCount())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
}

}  // namespace engine
