#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class World;

/// A named scene object with a Transform and components.
class GameObject final : public Object {
    CSIM_CLASS(GameObject, Object)
public:
    /// Creates an active object at the root of the active scene of the current world.
    static GameObject* Create(std::string_view name = "New Game Object");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    World* world() const { return world_; }
    Transform* transform() const { return transform_; }
    int sceneId() const { return sceneId_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view t) { tag_ = t; }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    /// Tells the transform's watcher (physics filters by layer).
    void SetLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs Awake/OnEnable or OnDisable on the affected subtree at once.
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// Adds a component of a reflected class by name; null (and a log line) when unknown.
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then its children depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then up through its parents.
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByType(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the reflected method on every behaviour of this object that has it; no receiver
    /// is required. Returns how many received it.
    int SendMessage(std::string_view method, const Arg& arg = {});
    int BroadcastMessage(std::string_view method, const Arg& arg = {});

    /// Path from the scene root, e.g. "/Canvas/Mainmenu/Play".
    std::string path() const;

    // Static facades acting on the current world.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string_view name, int sceneId);
    void UpdateActiveInHierarchy(bool parentActive);
    // The hierarchy as the lookup templates walk it, so that they need no complete Transform.
    size_t ChildObjectCount() const;
    GameObject* ChildObject(size_t index) const;
    GameObject* ParentObject() const;
    void AttachComponent(Component* c);

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneId_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    size_t worldIndex_ = 0;
    int32_t rootIndex_ = -1;  ///< slot in its scene's root list; -1 when it has a parent
};

// Templates of GameObject and Component, defined here so that including either header is enough
// to call them (Component.h includes this file at its end).
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_same_v<typename T::csimSelf, T>, "declare the class with CSIM_CLASS(T, Base)");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentInstance(std::move(c));
    return raw;
}
template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}
template <class T>
bool GameObject::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0, n = ChildObjectCount(); i < n; ++i)
        if (T* t = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (size_t i = 0, n = ChildObjectCount(); i < n; ++i)
        for (T* t : ChildObject(i)->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* found = g->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
