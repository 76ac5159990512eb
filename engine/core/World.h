#pragma once
// One running game: its objects and scenes, clock, scheduler, settings store, services and the
// engine systems (scenes, input, physics, UI, animation). While a world steps it is the current
// world, which the static facades (Time, PlayerPrefs, FindObjectOfType...) act on.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

class PrefsStore;
struct Services;
class World;

/// An engine module that takes part in the frame; hooks run in ascending priority.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int priority() const { return 0; }
    /// What a FrameProfile books this system's hooks to.
    virtual FramePhase framePhase() const { return FramePhase::Other; }
    virtual void OnFrameStart(World&) {}               ///< phase 1
    virtual void OnInput(World&) {}                    ///< phase 2
    virtual void OnFixedStep(World&, float /*dt*/) {}  ///< phase 4, after FixedUpdate
    virtual void OnAfterUpdate(World&) {}              ///< after phase 6: animation, tweens
    virtual void OnLateFrame(World&) {}                ///< after LateUpdate
    virtual void OnEndOfFrame(World&) {}               ///< phase 8, after the destroys
    virtual void OnSceneClosing(World&, int /*sceneId*/) {}
};

/// The root objects of a scene, in hierarchy order. Adding a root at the end and removing one
/// take constant time: a removed root leaves a hole that iteration skips and that the world
/// squeezes out once holes outnumber the roots.
class RootList {
public:
    class iterator {
    public:
        using value_type = GameObject*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        GameObject* operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        friend class RootList;
        iterator(GameObject* const* at, GameObject* const* end) : at_(at), end_(end) { Skip(); }
        void Skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        GameObject* const* at_ = nullptr;
        GameObject* const* end_ = nullptr;
    };

    iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
    bool empty() const { return live_ == 0; }
    size_t size() const { return live_; }
    GameObject* front() const { return empty() ? nullptr : *begin(); }
    std::vector<GameObject*> ToVector() const { return {begin(), end()}; }
    /// Position among the roots, or -1; linear (sibling indices only).
    int IndexOf(const GameObject* go) const;

private:
    friend class World;
    std::vector<GameObject*> slots_;
    size_t live_ = 0;
};

struct SceneRecord {
    int id = 0;
    std::string name;
    int buildIndex = -1;
    std::string path;
    bool isLoaded = true;
    RootList roots;
};

struct WorldOptions {
    float frameTime = 1.0f / 60.0f;      ///< headless frame step in seconds
    std::shared_ptr<PrefsStore> prefs;   ///< in-memory store when null
    std::shared_ptr<Services> services;  ///< headless services when null
};

/// A world's settings store and services live in folders above core; those folders hook them in
/// here at static initialisation, so that core holds, switches and asks them without their types.
struct WorldPartHooks {
    std::shared_ptr<PrefsStore> (*defaultPrefs)() = nullptr;
    std::shared_ptr<Services> (*defaultServices)() = nullptr;
    /// The static facades follow the current world (null: none is current).
    void (*prefsCurrent)(PrefsStore* store) = nullptr;
    void (*servicesCurrent)(Services* services) = nullptr;
    bool (*quitRequested)(Services& services) = nullptr;
    /// Platform callbacks join the frame here, before phase 1.
    void (*frameBegins)(Services& services, double unscaledTime) = nullptr;
};
WorldPartHooks& WorldParts();

class World {
public:
    static constexpr int kDontDestroyOnLoadScene = -1;
    static constexpr int kTemplateScene = -2;  ///< hidden holders of templates

    World();
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;

    static World* current();
    /// Makes this world the one the static facades act on (Step does it too).
    void MakeCurrent();

    // Frame loop.
    void Step();  ///< one frame of the configured frame time
    void Step(float unscaledDt);
    void RunFrames(int n);
    /// Steps frames until `seconds` of unscaled time have passed.
    void Advance(float seconds);
    float frameTime() const { return frameTime_; }
    void SetFrameTime(float dt) { frameTime_ = dt; }
    /// Times every following frame into `profile` (null stops); the profile outlives its use here.
    void SetFrameProfile(FrameProfile* profile) { profile_ = profile; }
    FrameProfile* frameProfile() const { return profile_; }
    TimeState& time() { return time_; }
    Scheduler& scheduler() { return *scheduler_; }
    PrefsStore& prefs() { return *prefs_; }
    Services& services() { return *services_; }
    bool quitRequested() const;

    // Systems.
    template <class S>
    S& GetSystem() {
        auto it = systemsByType_.find(typeid(S));
        if (it != systemsByType_.end()) return static_cast<S&>(*it->second);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddSystem(typeid(S), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemsByType_.find(typeid(S));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Objects.
    GameObject* CreateGameObject(std::string_view name, int sceneId);
    GameObject* CreateGameObject(std::string_view name) { return CreateGameObject(name, activeSceneId_); }
    /// Deferred to the end of the frame; with a delay, after that many seconds of game time.
    void Destroy(Object* target, float delaySeconds = 0);
    void DestroyImmediate(Object* target);
    /// Deep copy of a hierarchy; references inside the copy point into the copy.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                            bool instantiateInWorldSpace = false);
    GameObject* Instantiate(const GameObject* original, Vector3 positionWorld, Quaternion rotationWorld,
                            Transform* parent = nullptr);
    void DontDestroyOnLoad(GameObject* go);
    size_t objectCount() const { return objects_.size(); }
    /// Visits objects in hierarchy order, scene by scene (template holders excluded). fn must not
    /// create, destroy or re-parent objects (a check says so); collect them and change them after.
    void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive = true) const;
    /// The first object in hierarchy order for which pred is true; the walk stops there.
    GameObject* FindFirstObject(const std::function<bool(GameObject*)>& pred,
                                bool includeInactive = true) const;
    /// Finds by path "/A/B" in the loaded scenes (inactive too), or by name among active objects.
    GameObject* Find(std::string_view nameOrPath, bool activeOnly = true) const;
    GameObject* FindByPath(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitComponents(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Visits components of live objects in hierarchy order until fn returns false.
    void VisitComponents(bool includeInactive, const std::function<bool(Component*)>& fn) const;

    // Scenes (the SceneManager builds on these).
    int CreateScene(std::string_view name, int buildIndex, std::string path = {});
    /// Destroys every object of the scene at once and forgets the scene.
    void CloseScene(int sceneId);
    SceneRecord* scene(int sceneId);
    const SceneRecord* scene(int sceneId) const;
    std::vector<const SceneRecord*> scenes() const;
    int activeSceneId() const { return activeSceneId_; }
    void SetActiveScene(int sceneId) { activeSceneId_ = sceneId; }

    /// Runs fn, logging (not propagating) what it throws, naming the component and callback.
    template <class F>
    void SafeCall(Component* c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogCallbackError(c, what, e.what());
        }
    }
    void LogCallbackError(const Component* c, const char* what, const char* message) const;

    /// Grows whenever a behaviour that overrides a contact callback is added or destroyed, so
    /// caches of contact receivers know when to look again.
    uint64_t contactReceiverChanges() const { return contactReceiverChanges_; }
    /// Counts changes that can reorder existing objects in hierarchy order (re-parenting, sibling
    /// and root moves, scene moves); caches of things in hierarchy order compare it.
    uint64_t hierarchyOrderChanges() const { return hierarchyOrderChanges_; }

private:
    // Engine internals, out of reach of scripts: the object model's notifications and the
    // loaders' construction scopes (engine/core/WorldAccess.h).
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend struct WorldAccess;

    /// While held, new objects and components get no lifecycle calls; ActivateNew then wakes them.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& w) : w_(w) { ++w_.constructing_; }
        ~ConstructionScope() { --w_.constructing_; }
        ConstructionScope(const ConstructionScope&) = delete;

    private:
        World& w_;
    };
    /// Activates (Awake, OnEnable) the given roots and their subtrees in hierarchy order.
    void ActivateNew(const std::vector<GameObject*>& roots);
    void OnComponentAdded(Component* c);
    void RefreshEnableState(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnParentChanged(GameObject* go, Transform* oldParent);

    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    void RunStarts();
    void RunList(int list, const char* what);
    void RunFixedSteps();
    void FlushDestroys();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void AwakeAndEnable(GameObject* go);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void CompactLists();
    void SetSceneRecursive(GameObject* go, int sceneId);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go);
    /// Moves a root to a sibling index (clamped); linear in the number of roots.
    void MoveRoot(GameObject* go, int index);
    void CompactRoots(RootList& list);
    /// Walks over the tree and the tree's changes exclude each other; see CheckTreeUnlocked.
    void CheckTreeUnlocked(const char* what) const;
    std::string StartQueueHead() const;
    bool WalkRoots(const RootList& roots, bool includeInactive,
                   const std::function<bool(GameObject*)>& fn) const;
    GameObject* CloneTree(const GameObject* src, Transform* parent, int sceneId,
                          std::map<const Object*, Object*>& map);
    void PropagateActive(GameObject* go, std::vector<GameObject*>* changed);
    void NotifyActiveChanges(const std::vector<GameObject*>& changed);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;

    float frameTime_;
    TimeState time_;
    std::unique_ptr<Scheduler> scheduler_;
    std::shared_ptr<PrefsStore> prefs_;
    std::shared_ptr<Services> services_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    FrameProfile* profile_ = nullptr;
    uint64_t hierarchyOrderChanges_ = 0;
    FrameTimes* frameTimes_ = nullptr;  ///< the frame being timed, while a profile is set
    std::map<std::type_index, WorldSystem*> systemsByType_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<SceneRecord> scenes_;
    int nextSceneId_ = 1;
    int activeSceneId_ = 0;

    std::vector<Component*> lists_[3];
    bool listsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    int constructing_ = 0;
    mutable int walking_ = 0;  ///< depth of ForEachObject / VisitComponents walks
    uint64_t contactReceiverChanges_ = 0;
    World* previous_ = nullptr;
    bool tearingDown_ = false;
};

// Static facades on the current world, so scripts call them without a world at hand.
void Destroy(Object* target, float delaySeconds = 0);
void DestroyImmediate(Object* target);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 positionWorld, Quaternion rotationWorld,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
