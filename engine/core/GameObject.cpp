/*
 * Implements scene objects that own their components and pass state changes on to the world. The
 * constructor installs the Transform, which the hierarchy, path and broadcast code then uses
 * without null checks. Activation and component additions are recorded here first and then handed
 * to World. Messages go by name through each component's type info, and the static lookups work on
 * whichever world is current.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(GameObject) {
    CSIM_METHOD(SetActive);
}

// The Transform goes straight into components_, so OnComponentAdded is not called for it.
// components_ owns it and transform_ is only a shortcut.
GameObject::GameObject(World& world, std::string_view name, int sceneId) : world_(&world), sceneId_(sceneId) {
    name_ = name;
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name) {
    World* w = World::current();
    if (!w) throw std::logic_error("GameObject::Create: no current world");
    return w->CreateGameObject(name);
}

void GameObject::SetLayer(int l) {
    // An unchanged layer causes no notification. Otherwise layer_ is stored first, so the watcher
    // reads the new value.
    if (l == layer_) return;
    layer_ = l;
    if (transform_ && transform_->watcher())
        transform_->watcher()->OnTransformChanged(*transform_, TransformWatcher::Change::Layer);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (world_) world_->OnActiveChanged(this);
}

size_t GameObject::ChildObjectCount() const {
    return transform_->children().size();
}
GameObject* GameObject::ChildObject(size_t index) const {
    return transform_->children()[index]->gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // The parent's state must be current before this runs. A false parent makes the result false
    // but leaves activeSelf_ alone, so the object's own choice survives.
    activeInHierarchy_ = parentActive && activeSelf_;
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the world hears of the component. The raw pointer stays valid when
    // the vector grows, because only the unique_ptr moves.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (world_) world_->OnComponentAdded(raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // An object has one Transform, so asking for another returns the existing one.
    if (&type == &Transform::StaticType()) return transform_;
    if (!type.addTo) {
        Log().error("AddComponent: '{}' cannot be added to an object", type.name);
        return nullptr;
    }
    return type.addTo(*this);
}

Component* GameObject::GetComponentByType(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->typeInfo().IsA(type)) return c.get();
    return nullptr;
}

int GameObject::SendMessage(std::string_view method, const Arg& arg) {
    int received = 0;
    // Copy: a receiver may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_)
        if (dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        // An earlier receiver may have destroyed this target, so each one is checked again just
        // before its call.
        if (!c || c->destroyed_) continue;
        const MethodInfo* m = c->typeInfo().FindMethod(method);
        if (!m || !m->call) continue;
        // Counted before the call, so the total does not depend on how the call ends.
        ++received;
        world_->SafeCall(c, m->name.c_str(), [&] { m->call(c, arg); });
    }
    return received;
}

int GameObject::BroadcastMessage(std::string_view method, const Arg& arg) {
    int received = SendMessage(method, arg);
    // Children are held by Ref because a handler may destroy or reparent them during the loop.
    // Inactive children are skipped together with their subtrees.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : transform_->children()) children.emplace_back(t->gameObject());
    for (auto& ch : children)
        if (GameObject* g = ch.get(); g && g->activeInHierarchy())
            received += g->BroadcastMessage(method, arg);
    return received;
}

std::string GameObject::path() const {
    std::string p;
    // Walks upward and prepends each name, so the root's name ends up first.
    for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->gameObject()->name() + p;
    return p;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* w = World::current();
    return w ? w->Find(nameOrPath, true) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::current();
    if (!w) return nullptr;
    return w->FindFirstObject([&](GameObject* g) { return g->tag_ == tag; }, false);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World* w = World::current();
    if (!w) return out;
    w->ForEachObject(
        [&](GameObject* g) {
            if (g->activeInHierarchy() && g->tag_ == tag) out.push_back(g);
        },
        false);
    return out;
}

}  // namespace engine
