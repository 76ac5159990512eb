#pragma once
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;

/// Something attached to a GameObject. Engine components that must react to activation
/// (colliders, renderers, widgets) override OnEnableChanged; scripts derive from Behaviour.
class Component : public Object {
    CSIM_CLASS(Component, Object)
public:
    Component() = default;
    /// A copy is detached: the new owner attaches it and runs its lifecycle afresh.
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    /// Behaviours, colliders and renderers have an enabled flag; for others it stays true.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// The null-safe helper SetEnabled(ref, value) (core/Helpers.h), declared here too so that a
    /// script calls it unqualified: the member above would otherwise hide the free function.
    template <class C>
    static void SetEnabled(const Ref<C>& c, bool value) {
        if (C* p = c.get()) p->SetEnabled(value);
    }
    /// enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Defined in GameObject.h, which this header includes at its end.
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Called after fields were written by name (the automation driver, animation tracks), so a
    /// component whose fields are mirrored elsewhere (physics) passes the change on.
    virtual void OnFieldsWritten() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }

protected:
    /// Called when isActiveAndEnabled changes; Behaviour maps it to OnEnable/OnDisable.
    virtual void OnEnableChanged(bool nowEnabled) { (void)nowEnabled; }
    virtual void OnAwake() {}
    virtual void OnStartInternal() {}
    virtual void OnDestroyInternal() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledNotified_ = false;  ///< last state reported through OnEnableChanged
    bool destroyPending_ = false;
    bool destroyed_ = false;
    unsigned callbackMask_ = 0;            ///< Update / FixedUpdate / LateUpdate overrides
    int32_t listIndex_[3] = {-1, -1, -1};  ///< slots in the world's update lists
};

}  // namespace engine

// Completes GameObject and defines the lookup templates declared above.
#include "engine/core/GameObject.h"
