#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform;

/// Hears of changes to the transforms it watches, so a cache of world poses (the physics system)
/// costs nothing for what does not move. Called during the change: record it, change nothing.
class TransformWatcher {
public:
    enum class Change {
        Pose,    ///< local values of the transform or of a parent
        Parent,  ///< the transform or a parent was re-parented
        Layer,   ///< the object's layer (the transform's own object only)
    };
    virtual void OnTransformChanged(Transform& t, Change what) = 0;

protected:
    ~TransformWatcher() = default;
};

/// Position, rotation and scale relative to the parent. World values are derived on demand.
class Transform final : public Component {
    CSIM_CLASS(Transform, Component)
public:
    Transform() = default;
    Transform(const Transform& other);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    /// Each component in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Touch();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Touch();
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Scale in world space, ignoring shear.
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, const Transform* relativeTo);
    /// Rotates by Euler angles (Z, X, Y order) about local (Self) or world axes.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) { Rotate({x, y, z}, relativeTo); }
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo);
    void RotateAround(Vector3 pointWorld, Vector3 axisWorld, float angleDeg);
    void LookAt(Vector3 targetWorld, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());

    /// Grows whenever this transform's local values or its parent change (never on reads); a cache
    /// of a world pose compares the counts of the transform and of each of its parents.
    uint64_t localChangeCount() const { return changes_; }
    /// At most one watcher per transform; null stops watching.
    void SetWatcher(TransformWatcher* w);
    TransformWatcher* watcher() const { return watcher_; }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    /// worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Null (with a log line) when the index is out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Finds a descendant by a relative path of child names, e.g. "Arm/Bucket".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

private:
    friend class GameObject;
    friend class World;
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);
    void Touch(TransformWatcher::Change what = TransformWatcher::Change::Pose) {
        ++changes_;
        if (watchedBelow_) NotifySubtree(what);
    }
    void NotifySubtree(TransformWatcher::Change what);
    void AddWatched(int delta);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t changes_ = 0;
    TransformWatcher* watcher_ = nullptr;
    int watchedBelow_ = 0;  ///< watched transforms in this subtree, this one included
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
