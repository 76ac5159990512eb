/*
 * Drives a world through its frames and manages the life of its objects, from creation and Awake
 * to OnDestroy and removal. Step is the spine: it moves the clock on, then runs the systems'
 * hooks, waiting Starts, fixed steps, Update, scheduled calls, LateUpdate and the queued destroys
 * in a fixed order. Changes to activity, parent or components meet in RefreshEnableState, which
 * compares the wanted state with the last one announced, calls OnEnable or OnDisable and feeds the
 * start queue and the three callback lists. Callbacks can change nearly anything, so loops here
 * work on Ref snapshots or on indices, and list removals leave null holes that are squeezed out
 * later. Creating, destroying and reordering roots are refused while a tree walk is open.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Not owned. MakeCurrent sets it, and the destructor clears it when it still points at the dying
// world.
World* g_current = nullptr;

// Delayed calls and coroutines run guarded in their owner's world; an owner without an object runs bare.
class OwnerWorldHost final : public SchedulerHost {
public:
    void RunGuarded(Behaviour* owner, const char* what, const std::function<void()>& fn) override {
        World* w = owner->gameObject() ? owner->gameObject()->world() : nullptr;
        if (w)
            w->SafeCall(owner, what, fn);
        else
            fn();
    }
    // An owner without an object has no world to log through, so its message is dropped here.
    void ReportError(Behaviour* owner, const char* what, const char* message) override {
        if (World* w = owner->gameObject() ? owner->gameObject()->world() : nullptr)
            w->LogCallbackError(owner, what, message);
    }
};
// Holds no state and finds the world through the owner at each call, so the schedulers of all
// worlds can share this one.
OwnerWorldHost g_schedulerHost;
// Indices into lists_ and listIndex_, and also bit positions in callbackMask_: 1u << kLate is 4,
// which is CallbackBit::LateUpdate. Changing one side means changing the other.
constexpr int kUpdate = 0, kFixed = 1, kLate = 2;

using ProfileClock = std::chrono::steady_clock;
float MicrosSince(ProfileClock::time_point start) {
    return std::chrono::duration<float, std::micro>(ProfileClock::now() - start).count();
}

/// Runs one system hook, timed into `times` by the system's phase when a frame is being timed.
template <class Fn>
void RunHook(FrameTimes* times, WorldSystem& s, Fn&& fn) {
    // Without a profile the clock isn't read at all.
    if (!times) {
        fn(s);
        return;
    }
    const ProfileClock::time_point start = ProfileClock::now();
    fn(s);
    // Adds instead of assigning, because several systems, and several hooks of one system, may
    // share a phase.
    times->us[static_cast<size_t>(s.framePhase())] += MicrosSince(start);
}
}  // namespace

// A function-local static is built on first use, so initialisers in other source files can fill in
// hooks whatever order they run in.
WorldPartHooks& WorldParts() {
    static WorldPartHooks hooks;
    return hooks;
}

const char* FramePhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Input: return "input";
        case FramePhase::Scripts: return "scripts";
        case FramePhase::Physics: return "physics";
        case FramePhase::Animation: return "animation";
        case FramePhase::RenderData: return "render_data";
        case FramePhase::Other: return "other";
    }
    // Reached for a value outside the enumerators; the switch has no default, so a compiler can
    // warn when a new phase is not handled.
    return "?";
}

World::World() : World(WorldOptions{}) {}

World::World(WorldOptions options)
    : frameTime_(options.frameTime),
      scheduler_(std::make_unique<Scheduler>(time_, g_schedulerHost)),
      prefs_(options.prefs ? std::move(options.prefs) : WorldParts().defaultPrefs()),
      services_(options.services ? std::move(options.services) : WorldParts().defaultServices()) {
    // These two scenes are made here with fixed ids and are refused by CloseScene, so lookups of
    // them work for the whole life of the world.
    scenes_.push_back(SceneRecord{kDontDestroyOnLoadScene, "DontDestroyOnLoad", -1, {}, true, {}});
    scenes_.push_back(SceneRecord{kTemplateScene, "Templates", -1, {}, true, {}});
    // Gives CreateGameObject an active scene to fall back on from the start.
    activeSceneId_ = CreateScene("Untitled", -1);
    MakeCurrent();
}

// Becomes current first, so OnDestroy callbacks that use the free functions, such as Destroy,
// reach this world and not another. With tearingDown_ set, RefreshEnableState and
// NotifyActiveChanges do nothing, so no object is enabled again on the way down.
World::~World() {
    MakeCurrent();
    tearingDown_ = true;
    // ToVector gives a copy, because DestroyObjectNow takes each root out of the list being
    // walked.
    for (auto& s : scenes_)
        for (GameObject* r : s.roots.ToVector()) DestroyObjectNow(r);
    // The scheduler goes last: DestroyObjectNow still calls ForgetOwner on it. systemsByType_
    // holds plain pointers into systems_ and is emptied with it.
    objects_.clear();
    systems_.clear();
    systemsByType_.clear();
    scheduler_.reset();
    // A callback may have made another world current during the teardown; that world's clock,
    // prefs and services must then stay in place.
    if (g_current == this) {
        g_current = nullptr;
        Time::SetCurrentClock(nullptr);
        WorldParts().prefsCurrent(nullptr);
        WorldParts().servicesCurrent(nullptr);
    }
}

World* World::current() {
    return g_current;
}

void World::MakeCurrent() {
    // A repeated call costs one comparison, so Step can make it every frame without running the
    // hooks again.
    if (g_current == this) return;
    g_current = this;
    Time::SetCurrentClock(&time_);
    WorldParts().prefsCurrent(prefs_.get());
    WorldParts().servicesCurrent(services_.get());
}

bool World::quitRequested() const {
    return WorldParts().quitRequested(*services_);
}

// Keeps systems_ sorted by rising priority, which is the order their hooks run in. upper_bound
// places a newcomer after its equals: adding a second 10 to priorities 10, 20 gives 10, 10, 20
// with the new one in the middle.
void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    systemsByType_[type] = raw;
    auto at =
        std::upper_bound(systems_.begin(), systems_.end(), raw->priority(),
                         [](int p, const std::unique_ptr<WorldSystem>& s) { return p < s->priority(); });
    systems_.insert(at, std::move(system));
}

// ---- frame loop -------------------------------------------------------------------------------

void World::Step() {
    Step(frameTime_);
}

// dt is real time. The scaled clock may move less, or not at all, while unscaledTime and
// realtimeSinceStartup grow by the full dt.
void World::Step(float dt) {
    MakeCurrent();
    FrameTimes times;
    const ProfileClock::time_point frameStart = profile_ ? ProfileClock::now() : ProfileClock::time_point{};
    // Points at a local, so it has to be reset before this function returns.
    frameTimes_ = profile_ ? &times : nullptr;
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    // The cap applies before the scale: dt 0.5 with a maximum of 0.1 and a scale of 2 gives 0.2,
    // while unscaledTime still grows by 0.5.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    // Platform callbacks (adverts, review, app pause and focus) join the frame here, before phase 1.
    WorldParts().frameBegins(*services_, t.unscaledTime);

    // Systems may be added while iterating (a scene load creating the first collider).
    auto eachSystem = [this](auto&& fn) {
        // An index outlives a reallocation of systems_, and the reference passed on is to the
        // system itself, which stays put on the heap.
        for (size_t i = 0; i < systems_.size(); ++i) RunHook(frameTimes_, *systems_[i], fn);
    };
    eachSystem([&](WorldSystem& s) { s.OnFrameStart(*this); });  // 1
    eachSystem([&](WorldSystem& s) { s.OnInput(*this); });       // 2
    // Comes before the fixed steps and Update because a behaviour enters the callback lists after
    // its Start.
    RunStarts();                                                 // 3
    RunFixedSteps();                                             // 4
    RunList(kUpdate, "Update");                                  // 5
    scheduler_->RunDueInvokes();                                 // 6
    scheduler_->ResumeTimed();
    eachSystem([&](WorldSystem& s) { s.OnAfterUpdate(*this); });
    RunList(kLate, "LateUpdate");  // 7
    eachSystem([&](WorldSystem& s) { s.OnLateFrame(*this); });
    if (frameTimes_) {
        const ProfileClock::time_point destroys = ProfileClock::now();
        // Late in the frame, so objects passed to Destroy earlier in it still get their LateUpdate
        // and are still there for OnLateFrame; OnEndOfFrame already finds them gone.
        FlushDestroys();  // 8
        // Booked on its own, or the remainder computed below would count it as script time.
        frameTimes_->us[static_cast<size_t>(FramePhase::Other)] += MicrosSince(destroys);
    } else {
        FlushDestroys();  // 8
    }
    eachSystem([&](WorldSystem& s) { s.OnEndOfFrame(*this); });
    scheduler_->ResumeEndOfFrame();
    if (frameTimes_) {
        // What no system hook took is the scripts' and the frame loop's own.
        const float booked = times.total() - times[FramePhase::Scripts];
        // Replaces the Scripts entry, so hook time booked there is part of the remainder. With a
        // 1000 us frame and bookings of physics 300, other 100 and scripts 50, booked is 400 and
        // Scripts becomes 600.
        times.us[static_cast<size_t>(FramePhase::Scripts)] = std::max(0.0f, MicrosSince(frameStart) - booked);
        frameTimes_ = nullptr;
        // The profile may have been set or cleared during the frame.
        if (profile_) profile_->frames_.push_back(times);
    }
}

void World::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

// Counts unscaled time, so a world with timeScale 0 still gets there. The small tolerance keeps a
// sum that rounding left just short of the mark from costing an extra frame: 1 second at a frame
// time of 0.25 is four steps. The frame time must be above zero for the loop to end.
void World::Advance(float seconds) {
    const double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end) Step();
}

void World::RunStarts() {
    // A Start may enable behaviours that then start in the same frame; a cycle never settles.
    constexpr int kRounds = 64;
    // Each round takes the whole queue; what its Starts enqueue lands in the emptied startQueue_
    // and is handled by the next round.
    for (int round = 0; round < kRounds && !startQueue_.empty(); ++round) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the tests below, so a behaviour that was disabled while waiting can
            // be queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledNotified_ || c->destroyed_) continue;
            // Set before the call: a behaviour that disables and re-enables itself inside Start is
            // then put in the lists and not queued for a second Start.
            c->started_ = true;
            SafeCall(c, "Start", [c] { c->OnStartInternal(); });
            // One that switched itself off in Start stays out until RefreshEnableState sees it
            // enabled again.
            if (c->enabledNotified_) AddToLists(c);
        }
    }
    CSIM_CHECK(startQueue_.empty(),
               "Start keeps enabling or adding behaviours that need a Start of their own (64 rounds in one "
               "frame, still " +
                   std::to_string(startQueue_.size()) + " waiting, the first on '" + StartQueueHead() +
                   "'): make the new behaviours' Start stop adding more, or add them from Update; the rest "
                   "start next frame");
}

// Passes over entries whose component has died, so the name is that of the first one still living.
std::string World::StartQueueHead() const {
    for (const auto& ref : startQueue_)
        if (Component* c = ref.get())
            return c->typeInfo().name + " on " + (c->gameObject() ? c->gameObject()->path() : "?");
    return "?";
}

void World::RunList(int list, const char* what) {
    auto& v = lists_[list];
    // The size is read on every turn, so a component appended during the pass still runs in it;
    // one removed meanwhile has left a null.
    for (size_t i = 0; i < v.size(); ++i) {
        Component* c = v[i];
        if (!c) continue;
        // Relies on the three update bits of callbackMask_ being set just for classes derived from
        // Behaviour.
        auto* b = static_cast<Behaviour*>(c);
        // Caught per component, so one that throws is logged and the others still get their turn.
        try {
            if (list == kUpdate)
                b->Update();
            else if (list == kFixed)
                b->FixedUpdate();
            else
                b->LateUpdate();
        } catch (const std::exception& e) {
            LogCallbackError(c, what, e.what());
        }
    }
    // Has to wait for the end of the loop: moving entries down during it would make the index skip
    // some.
    CompactLists();
}

void World::RunFixedSteps() {
    TimeState& t = time_;
    // At a scale of zero the accumulator keeps its fraction for when time runs again.
    if (t.timeScale <= 0) return;
    t.fixedAccumulator += t.deltaTime;
    // One step more than the longest capped frame needs, to make room for what was left over from
    // the frame before. With a maximum of 0.25, scale 1 and steps of 0.0625 that is 4 + 1 = 5.
    const int maxSteps = Mathf::CeilToInt(t.maximumDeltaTime * t.timeScale / t.fixedDeltaTime) + 1;
    int steps = 0;
    // The tolerance counts a step as due when rounding has left the accumulator a hair below it.
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-7 && steps < maxSteps) {
        t.inFixedStep = true;
        RunList(kFixed, "FixedUpdate");
        // Systems step after the FixedUpdate pass, so they work with what scripts have just set
        // for this step.
        for (size_t i = 0; i < systems_.size(); ++i)
            RunHook(frameTimes_, *systems_[i], [&](WorldSystem& s) { s.OnFixedStep(*this, t.fixedDeltaTime); });
        t.fixedTime += t.fixedDeltaTime;
        t.fixedAccumulator -= t.fixedDeltaTime;
        // Dropped before ResumeFixed, so coroutines resumed there run with the flag off and with
        // fixedTime already moved on.
        t.inFixedStep = false;
        scheduler_->ResumeFixed();
        ++steps;
    }
    // At the step limit the whole steps still owed are given up and just the fraction is kept:
    // 0.15625 left with steps of 0.0625 becomes 0.03125. Otherwise a slow stretch would carry its
    // backlog from frame to frame.
    if (steps == maxSteps) t.fixedAccumulator = std::fmod(t.fixedAccumulator, t.fixedDeltaTime);
}

// A mask of 5 enters lists 0 and 2, Update and LateUpdate; contact bits start at 8 and are not
// looked at. An index of -1 means not listed, so a second call adds nothing.
void World::AddToLists(Component* c) {
    for (int k = 0; k < 3; ++k)
        if ((c->callbackMask_ & (1u << k)) && c->listIndex_[k] < 0) {
            c->listIndex_[k] = static_cast<int32_t>(lists_[k].size());
            lists_[k].push_back(c);
        }
}

void World::RemoveFromLists(Component* c) {
    for (int k = 0; k < 3; ++k)
        if (c->listIndex_[k] >= 0) {
            // Leaves a hole instead of erasing, since RunList may be in the middle of this very
            // list and other components remember their positions.
            lists_[k][static_cast<size_t>(c->listIndex_[k])] = nullptr;
            c->listIndex_[k] = -1;
            listsDirty_ = true;
        }
}

// Slides the living entries down in order and renumbers them: [A, null, B] becomes [A, B] and B's
// index goes from 2 to 1. Must not run while one of the lists is being walked.
void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < 3; ++k) {
        auto& v = lists_[k];
        size_t out = 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i]) {
                v[i]->listIndex_[k] = static_cast<int32_t>(out);
                v[out++] = v[i];
            }
        v.resize(out);
    }
}

// Accepts a null component and one without an object, and writes a question mark for what it can't
// name.
void World::LogCallbackError(const Component* c, const char* what, const char* message) const {
    std::string where = c && c->gameObject() ? c->gameObject()->path() : std::string("?");
    Log().error("{}.{} on '{}': {}", c ? c->typeInfo().name : std::string("?"), what, where, message);
}

// ---- lifecycle --------------------------------------------------------------------------------

void World::OnComponentAdded(Component* c) {
    c->callbackMask_ = c->typeInfo().callbackMask;
    // Goes up on removal as well, so it counts changes and not receivers; comparing it with an
    // earlier value shows whether the set may differ.
    if (c->callbackMask_ & CallbackBit::Contacts) ++contactReceiverChanges_;
    // Awake waits for ActivateNew, which runs once construction is over.
    if (constructing_) return;
    GameObject* go = c->gameObject_;
    // On an inactive object Awake waits until the object is activated, when NotifyActiveChanges
    // leads to AwakeAndEnable.
    if (!go->activeInHierarchy_) return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that switches its own object off and on isn't run
        // again.
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->OnAwake(); });
    }
    RefreshEnableState(c);
}

// Brings a component's announced state in line with its wanted one. It acts only on a difference,
// so repeated calls are harmless and OnEnable and OnDisable alternate. During construction nothing
// is recorded, and the later AwakeAndEnable picks the state up.
void World::RefreshEnableState(Component* c) {
    if (constructing_ || tearingDown_) return;
    GameObject* go = c->gameObject_;
    bool want = c->enabled_ && go && go->activeInHierarchy_ && !c->destroyed_ && c->awoken_;
    if (want == c->enabledNotified_) return;
    // Recorded before the callback, so a nested call from OnEnable or OnDisable compares with the
    // new state.
    c->enabledNotified_ = want;
    if (want) {
        if (!c->started_) {
            if (c->callbackMask_ != 0 || dynamic_cast<Behaviour*>(c)) {
                // Disabling doesn't take the entry out of the queue, so the flag stops an
                // off-and-on before Start from queueing the component twice.
                if (!c->startQueued_) {
                    c->startQueued_ = true;
                    startQueue_.emplace_back(c);
                }
            } else {
                // Neither a Behaviour nor a receiver of callbacks: there is no Start to wait for
                // and no list to join.
                c->started_ = true;
            }
        } else {
            AddToLists(c);
        }
    } else {
        RemoveFromLists(c);
    }
    SafeCall(c, want ? "OnEnable" : "OnDisable", [c, want] { c->OnEnableChanged(want); });
}

// Works on a snapshot because an Awake may add or remove components; those added meanwhile are
// woken by OnComponentAdded. If the object is switched off midway, the remaining components wake
// at its next activation.
void World::AwakeAndEnable(GameObject* go) {
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components_.size());
    for (auto& c : go->components_) comps.emplace_back(c.get());
    Ref<GameObject> self(go);
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !self || !go->activeInHierarchy_) return;
        if (!c->awoken_) {
            c->awoken_ = true;
            SafeCall(c, "Awake", [c] { c->OnAwake(); });
        }
        // Asks the Ref again, as Awake may have destroyed the component.
        if (ref) RefreshEnableState(c);
    }
}

// Parents come before their children, an order that waking uses forwards and DestroyObjectNow
// backwards.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* t : go->transform_->children()) CollectSubtree(t->gameObject(), out);
}

// Updates the flags of the whole subtree and runs no callbacks, so the tree can't change under the
// recursion. Objects whose flag flipped are added to changed for NotifyActiveChanges.
void World::PropagateActive(GameObject* go, std::vector<GameObject*>* changed) {
    Transform* p = go->transform_->parent();
    // Roots in the template scene count as having an inactive parent, so templates and everything
    // below them stay asleep.
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : go->sceneId_ != kTemplateScene;
    bool before = go->activeInHierarchy_;
    go->UpdateActiveInHierarchy(parentActive);
    if (before != go->activeInHierarchy_ && changed) changed->push_back(go);
    for (Transform* t : go->transform_->children()) PropagateActive(t->gameObject(), changed);
}

void World::NotifyActiveChanges(const std::vector<GameObject*>& changed) {
    if (constructing_ || tearingDown_) return;
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& ref : refs) {
        GameObject* g = ref.get();
        if (!g) continue;
        // Reads the flag as it is now: a callback for an earlier object in the list may have
        // flipped it back.
        if (g->activeInHierarchy_) {
            AwakeAndEnable(g);
        } else {
            std::vector<Ref<Component>> comps;
            for (auto& c : g->components_) comps.emplace_back(c.get());
            for (auto& cr : comps)
                if (Component* c = cr.get()) {
                    RefreshEnableState(c);
                    // Switching the object off also ends its behaviours' scheduled work;
                    // RefreshEnableState alone does not.
                    if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_->StopAll(b);
                }
        }
    }
}

// All flags are settled before the first callback, so scripts see a consistent subtree.
void World::OnActiveChanged(GameObject* go) {
    std::vector<GameObject*> changed;
    PropagateActive(go, &changed);
    NotifyActiveChanges(changed);
}

// Expects the transform to have its new parent already. RemoveRoot comes before the scene change
// because it finds the list through the old sceneId_. An object without a parent becomes a root of
// the scene it is in, and AddRoot ignores one already listed.
void World::OnParentChanged(GameObject* go, Transform* oldParent) {
    ++hierarchyOrderChanges_;
    Transform* np = go->transform_->parent();
    if (!oldParent && np) RemoveRoot(go);
    if (np && np->gameObject()->sceneId_ != go->sceneId_) SetSceneRecursive(go, np->gameObject()->sceneId_);
    if (!np) AddRoot(go);
    OnActiveChanged(go);
}

// Wakes freshly built trees. It takes every active object and not just those whose flag changes
// here, because CreateGameObject has already set flags during construction without waking
// anything.
void World::ActivateNew(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) PropagateActive(r, nullptr);
    std::vector<Ref<GameObject>> order;
    for (GameObject* r : roots) {
        std::vector<GameObject*> sub;
        CollectSubtree(r, sub);
        for (GameObject* g : sub)
            if (g->activeInHierarchy_) order.emplace_back(g);
    }
    for (auto& ref : order)
        if (GameObject* g = ref.get(); g && g->activeInHierarchy_) AwakeAndEnable(g);
}

// ---- objects ----------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string_view name, int sceneId) {
    CheckTreeUnlocked("creating an object");
    if (!scene(sceneId)) sceneId = activeSceneId_;
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, name, sceneId));
    GameObject* go = owned.get();
    // Its place in objects_, which lets DestroyObjectNow remove it without a search.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go->transform_->callbackMask_ = 0;
    AddRoot(go);
    // Comes before waking, since AwakeAndEnable gives up on an object not yet marked active.
    PropagateActive(go, nullptr);
    if (!constructing_ && go->activeInHierarchy_) AwakeAndEnable(go);
    return go;
}

// Counts living roots and doesn't return rootIndex_, which is a slot number and includes holes: in
// [A, null, B], B has slot 2 but index 1.
int RootList::IndexOf(const GameObject* go) const {
    int i = 0;
    for (GameObject* r : *this) {
        if (r == go) return i;
        ++i;
    }
    return -1;
}

void World::AddRoot(GameObject* go) {
    if (go->rootIndex_ >= 0) return;
    SceneRecord* s = scene(go->sceneId_);
    if (!s) return;
    go->rootIndex_ = static_cast<int32_t>(s->roots.slots_.size());
    s->roots.slots_.push_back(go);
    ++s->roots.live_;
}

// Call it while sceneId_ still names the scene that lists the object. The slot becomes a hole, so
// the other roots keep their numbers and an open walk can go on.
void World::RemoveRoot(GameObject* go) {
    if (go->rootIndex_ < 0) return;
    SceneRecord* s = scene(go->sceneId_);
    RootList* list = s ? &s->roots : nullptr;
    const auto at = static_cast<size_t>(go->rootIndex_);
    go->rootIndex_ = -1;
    if (!list || at >= list->slots_.size() || list->slots_[at] != go) return;
    list->slots_[at] = nullptr;
    --list->live_;
    while (!list->slots_.empty() && !list->slots_.back()) list->slots_.pop_back();
    // Squeezing out holes costs the number of slots, paid once per as many removals: constant on average.
    const size_t holes = list->slots_.size() - list->live_;
    // With 100 slots and 40 living roots there are 60 holes, more than 32 and more than 40, so the
    // list is squeezed. Not during a walk, as that would move roots under it.
    if (holes > 32 && holes > list->live_ && walking_ == 0) CompactRoots(*list);
}

void World::CompactRoots(RootList& list) {
    size_t out = 0;
    for (GameObject* r : list.slots_)
        if (r) {
            r->rootIndex_ = static_cast<int32_t>(out);
            list.slots_[out++] = r;
        }
    list.slots_.resize(out);
}

void World::MoveRoot(GameObject* go, int index) {
    SceneRecord* s = scene(go->sceneId_);
    if (!s || go->rootIndex_ < 0) return;
    CheckTreeUnlocked("reordering roots");
    ++hierarchyOrderChanges_;
    RootList& list = s->roots;
    // Without holes a slot number is a sibling index, so both the erase and the insert below can
    // use it directly.
    CompactRoots(list);
    list.slots_.erase(list.slots_.begin() + go->rootIndex_);
    // Clamped after the erase: moving A in [A, B, C] to index 5 leaves two entries, gives 2, and
    // ends as [B, C, A].
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.slots_.size())));
    list.slots_.insert(list.slots_.begin() + static_cast<std::ptrdiff_t>(at), go);
    for (size_t i = 0; i < list.slots_.size(); ++i) list.slots_[i]->rootIndex_ = static_cast<int32_t>(i);
}

void World::CheckTreeUnlocked(const char* what) const {
    CSIM_CHECK(walking_ == 0,
               std::string(what) +
                   " while the object tree is being walked (ForEachObject, FindObjectsOfType...): "
                   "collect the objects during the walk and change the tree after it");
}

// Relabels the objects but leaves the root lists alone; a caller that moves a root takes it out
// before and adds it after.
void World::SetSceneRecursive(GameObject* go, int sceneId) {
    ++hierarchyOrderChanges_;
    go->sceneId_ = sceneId;
    for (Transform* t : go->transform_->children()) SetSceneRecursive(t->gameObject(), sceneId);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->transform_->root()->gameObject();
    if (root != go)
        Log().warn("DontDestroyOnLoad: '{}' is not a root; keeping its root '{}'", go->path(), root->name());
    if (root->sceneId_ == kDontDestroyOnLoadScene) return;
    // The order matters: RemoveRoot looks in the scene of the old id and AddRoot in that of the
    // new one.
    RemoveRoot(root);
    SetSceneRecursive(root, kDontDestroyOnLoadScene);
    AddRoot(root);
}

// Only queues; FlushDestroys does the work at the end of the frame. destroyPending_ makes a second
// request for the same target a no-op.
void World::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    if (delaySeconds > 0) {
        // Due in scaled time, so the wait stands still while timeScale is 0. A target that dies
        // earlier is skipped through its Ref.
        delayedDestroys_.push_back({Ref<Object>(target), time_.time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroyPending_) return;
        go->destroyPending_ = true;
        pendingObjectDestroys_.emplace_back(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log().error("Destroy: the Transform of '{}' cannot be destroyed; destroy the object instead",
                        c->gameObject() ? c->gameObject()->path() : "?");
            return;
        }
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
        pendingComponentDestroys_.emplace_back(c);
    } else {
        Log().warn("Destroy: '{}' is an asset and is kept", target->name());
    }
}

// Runs the destruction inside the call. Null, transforms and assets are passed over without a log
// line.
void World::DestroyImmediate(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(target); c && !dynamic_cast<Transform*>(c))
        DestroyComponentNow(c);
}

void World::FlushDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= time_.time) {
            Object* o = delayedDestroys_[i].target.get();
            // The next entry slides into place i, so the index moves on only when nothing was
            // erased.
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (o) Destroy(o);
        } else {
            ++i;
        }
    }
    // OnDestroy may ask for more destroys, and each round takes what the last one queued. The
    // limit stops an endless chain; what is left stays queued for the next frame.
    for (int guard = 0; guard < 16 && (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty());
         ++guard) {
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyObjectNow(g);
    }
    CompactLists();
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Makes RefreshEnableState announce OnDisable, so that it comes before OnDestroy.
    c->enabled_ = false;
    RefreshEnableState(c);
    c->destroyed_ = true;
    if (c->callbackMask_ & CallbackBit::Contacts) ++contactReceiverChanges_;
    // Usually already done, but RefreshEnableState returns early during construction and teardown.
    RemoveFromLists(c);
    // A component that never woke gets no OnDestroy either.
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroyInternal(); });
    if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_->ForgetOwner(b);
    GameObject* go = c->gameObject_;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Held until after the erase, so the destructor runs when the component list is whole
            // again.
            std::unique_ptr<Component> dying = std::move(*it);
            list.erase(it);
            break;
        }
}

// Works in passes over the subtree: OnDisable everywhere, then OnDestroy everywhere, then removal
// with children before parents. Scripts thus find the objects of the tree still in place during
// the callbacks.
void World::DestroyObjectNow(GameObject* go) {
    CheckTreeUnlocked("destroying an object");
    std::vector<GameObject*> sub;
    CollectSubtree(go, sub);
    std::vector<Ref<GameObject>> refs(sub.begin(), sub.end());
    // Makes a Destroy call from one of the callbacks below ignore these objects.
    for (GameObject* g : sub) g->destroyPending_ = true;
    // OnDisable for what is enabled, then OnDestroy for what has woken up.
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enabledNotified_) {
                    // Done by hand because RefreshEnableState does nothing while the world is torn
                    // down.
                    c->enabledNotified_ = false;
                    RemoveFromLists(c);
                    SafeCall(c, "OnDisable", [c] { c->OnEnableChanged(false); });
                }
            }
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->destroyed_) continue;
                c->destroyed_ = true;
                if (c->callbackMask_ & CallbackBit::Contacts) ++contactReceiverChanges_;
                RemoveFromLists(c);
                if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroyInternal(); });
                if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_->ForgetOwner(b);
            }
    // A callback may have destroyed the object already, which leaves nothing to remove.
    if (!Ref<GameObject>(go)) return;
    // Recollect: OnDestroy may have re-parented things.
    sub.clear();
    CollectSubtree(go, sub);
    if (Transform* p = go->transform_->parent())
        p->DetachChild(go->transform_);
    else
        RemoveRoot(go);
    go->transform_->parent_ = nullptr;
    // Raised directly and not through Touch, so a cache comparing localChangeCount notices while
    // no watcher is called from here.
    ++go->transform_->changes_;
    for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
        GameObject* g = *it;
        size_t idx = g->worldIndex_;
        if (idx >= objects_.size() || objects_[idx].get() != g) continue;
        std::unique_ptr<GameObject> dying = std::move(objects_[idx]);
        // The last object fills the gap: removing B from [A, B, C, D] gives [A, D, C] and D's
        // index becomes 1. objects_ therefore doesn't keep creation order.
        if (idx != objects_.size() - 1) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
        // Destroy components last-added first; the Transform goes with the object.
        while (dying->components_.size() > 1) dying->components_.pop_back();
    }
}

// Copies an object and its children depth-first, and notes in map which copy belongs to which
// original object, transform and component. References still point at the originals afterwards;
// Instantiate redirects them once the map is complete.
GameObject* World::CloneTree(const GameObject* src, Transform* parent, int sceneId,
                             std::map<const Object*, Object*>& map) {
    GameObject* go = CreateGameObject(src->name(), sceneId);
    if (parent) {
        // CreateGameObject has listed the new object as a root, which a child must not be.
        RemoveRoot(go);
        parent->AttachChild(go->transform_);
    }
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    Transform* st = src->transform_;
    go->transform_->localPosition_ = st->localPosition_;
    go->transform_->localRotation_ = st->localRotation_;
    go->transform_->localScale_ = st->localScale_;
    // The values above were assigned without the setters, so the change count is raised by hand.
    ++go->transform_->changes_;
    map[src] = go;
    map[st] = go->transform_;
    for (auto& c : src->components_) {
        // The copy got its Transform from CreateGameObject.
        if (c.get() == st || c->destroyed_) continue;
        const TypeInfo& type = c->typeInfo();
        if (!type.clone) {
            Log().error("Instantiate: {} on '{}' cannot be copied and is left out", type.name, src->path());
            continue;
        }
        Component* copy = go->AddComponentInstance(type.clone(*c));
        map[c.get()] = copy;
    }
    for (Transform* child : st->children()) CloneTree(child->gameObject(), go->transform_, sceneId, map);
    return go;
}

namespace {
// Redirects references held in one field to the copies. A target outside the copied tree isn't in
// the map and stays as it is, so a copy goes on sharing such objects with its original; null is
// left alone in the same way.
void RemapField(const FieldInfo& f, void* addr, const std::map<const Object*, Object*>& map) {
    auto remapOne = [&](void* a) {
        Object* target = f.readRef(a);
        auto it = map.find(target);
        if (it != map.end()) f.assignRef(a, it->second);
    };
    if (f.kind == FieldKind::Ref) {
        remapOne(addr);
    } else if (f.kind == FieldKind::List && f.elementKind == FieldKind::Ref) {
        size_t n = f.listSize(addr);
        for (size_t i = 0; i < n; ++i) remapOne(f.listElement(addr, i));
    } else if (f.kind == FieldKind::Event) {
        // Bindings to objects inside the copy call the copy.
        for (EventBinding& b : static_cast<Event*>(addr)->bindings) {
            if (auto it = map.find(b.target.get()); it != map.end()) b.target = it->second;
            if (auto* o = std::get_if<Object*>(&b.argument))
                if (auto it = map.find(*o); it != map.end()) *o = it->second;
        }
    }
}
}  // namespace

GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    if (!original) {
        Log().error("Instantiate: the original is null");
        return nullptr;
    }
    std::map<const Object*, Object*> map;
    GameObject* root;
    {
        // While this is open, CreateGameObject and OnComponentAdded hold back Awake, so no script
        // runs on a copy whose references still lead to the original.
        ConstructionScope scope(*this);
        int sceneId = parent ? parent->gameObject()->sceneId_ : activeSceneId_;
        // Built without a parent: if the copy is to go under the original itself, CloneTree would
        // otherwise meet it among the children it is copying.
        root = CloneTree(original, nullptr, sceneId, map);
        root->name_ = original->name() + "(Clone)";
        for (auto& [src, dst] : map) {
            auto* comp = dynamic_cast<Component*>(dst);
            if (!comp) continue;
            // Each TypeInfo lists just its own class's fields, so the chain of bases is followed.
            for (const TypeInfo* t = &comp->typeInfo(); t; t = t->base)
                for (const FieldInfo& f : t->fields) {
                    if (f.kind == FieldKind::Ref || f.kind == FieldKind::Event ||
                        (f.kind == FieldKind::List && f.elementKind == FieldKind::Ref))
                        RemapField(f, f.address(comp), map);
                    // The copy's value goes through the setter, as a scene's value would.
                    if (f.hasSetter()) f.Write(comp, [](void*) { return true; });
                }
        }
        if (parent) {
            if (instantiateInWorldSpace) {
                Vector3 p = original->transform_->position();
                Quaternion q = original->transform_->rotation();
                root->transform_->SetParent(parent, false);
                root->transform_->SetPositionAndRotation(p, q);
            } else {
                root->transform_->SetParent(parent, false);
            }
        } else {
            // The copy has no parent, so the world pose is set: an original at local (1,0,0) under
            // an unrotated, unscaled parent at (5,0,0) gives a copy at (6,0,0). The scale stays
            // the local one.
            root->transform_->SetPositionAndRotation(original->transform_->position(),
                                                     original->transform_->rotation());
        }
    }
    ActivateNew({root});
    return root;
}

GameObject* World::Instantiate(const GameObject* original, Vector3 positionWorld, Quaternion rotationWorld,
                               Transform* parent) {
    GameObject* root = nullptr;
    {
        ConstructionScope scope(*this);
        root = Instantiate(original, parent, false);
    }
    if (!root) return nullptr;
    // Sets world values after parenting, so the parent's own pose doesn't shift the copy from the
    // place asked for.
    root->transform_->SetPositionAndRotation(positionWorld, rotationWorld);
    ActivateNew({root});
    return root;
}

// ---- queries ----------------------------------------------------------------------------------

namespace {
// Depth-first, parent before children; false from fn stops the whole walk.
bool Walk(GameObject* go, bool includeInactive, const std::function<bool(GameObject*)>& fn) {
    // Leaves out the whole subtree, whose objects are inactive too, and returns true so the walk
    // goes on with the siblings.
    if (!includeInactive && !go->activeInHierarchy()) return true;
    if (!fn(go)) return false;
    for (Transform* t : go->transform()->children())
        if (!Walk(t->gameObject(), includeInactive, fn)) return false;
    return true;
}
}  // namespace

bool World::WalkRoots(const RootList& roots, bool includeInactive,
                      const std::function<bool(GameObject*)>& fn) const {
    for (GameObject* r : roots)
        if (!Walk(r, includeInactive, fn)) return false;
    return true;
}

// Looks through the ordinary scenes in order and then DontDestroyOnLoad; templates are not
// searched. ForEachObject and VisitComponents are built on it, so they share the order and the
// lock on the tree.
GameObject* World::FindFirstObject(const std::function<bool(GameObject*)>& pred, bool includeInactive) const {
    // Counts depth, so nested walks work, and the destructor lowers it even when the predicate
    // throws.
    struct WalkScope {
        int& depth;
        explicit WalkScope(int& d) : depth(d) { ++depth; }
        ~WalkScope() { --depth; }
    } walk(walking_);
    GameObject* found = nullptr;
    auto visit = [&](GameObject* g) {
        if (!pred(g)) return true;
        found = g;
        return false;
    };
    for (const SceneRecord& s : scenes_) {
        if (s.id == kTemplateScene || s.id == kDontDestroyOnLoadScene) continue;
        if (!WalkRoots(s.roots, includeInactive, visit)) break;
    }
    if (!found)
        if (const SceneRecord* d = scene(kDontDestroyOnLoadScene))
            WalkRoots(d->roots, includeInactive, visit);
    return found;
}

void World::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
    FindFirstObject(
        [&](GameObject* g) {
            fn(g);
            // Never a match, so the walk visits everything.
            return false;
        },
        includeInactive);
}

void World::VisitComponents(bool includeInactive, const std::function<bool(Component*)>& fn) const {
    FindFirstObject(
        [&](GameObject* g) {
            for (auto& c : g->components())
                if (!c->destroyed_ && !fn(c.get())) return true;
            return false;
        },
        includeInactive);
}

namespace {
// Backtracks: if the first of two siblings with the same name lacks the rest of the path, the
// second is tried.
GameObject* MatchPath(GameObject* go, const std::vector<std::string_view>& parts, size_t i) {
    if (go->name() != parts[i]) return nullptr;
    if (i + 1 == parts.size()) return go;
    for (Transform* t : go->transform()->children())
        if (GameObject* found = MatchPath(t->gameObject(), parts, i + 1)) return found;
    return nullptr;
}
}  // namespace

// The first part must name a root. Empty parts are dropped, so "/Arm//Bucket/" is searched as Arm,
// Bucket, and a path of slashes alone gives null. Inactive objects are found as well.
GameObject* World::FindByPath(std::string_view path) const {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    if (parts.empty()) return nullptr;
    auto searchScene = [&](const SceneRecord& s) -> GameObject* {
        for (GameObject* r : s.roots)
            if (GameObject* g = MatchPath(r, parts, 0)) return g;
        return nullptr;
    };
    for (const SceneRecord& s : scenes_) {
        if (s.id == kTemplateScene || s.id == kDontDestroyOnLoadScene) continue;
        if (GameObject* g = searchScene(s)) return g;
    }
    if (const SceneRecord* d = scene(kDontDestroyOnLoadScene)) return searchScene(*d);
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath, bool activeOnly) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* g = FindByPath(nameOrPath);
        // FindByPath ignores activity, so the filter is applied to its result.
        return g && (!activeOnly || g->activeInHierarchy()) ? g : nullptr;
    }
    return FindFirstObject([&](GameObject* g) { return g->name() == nameOrPath; }, !activeOnly);
}

// ---- scenes -----------------------------------------------------------------------------------

int World::CreateScene(std::string_view name, int buildIndex, std::string path) {
    SceneRecord s;
    s.id = nextSceneId_++;
    s.name = name;
    s.buildIndex = buildIndex;
    s.path = std::move(path);
    scenes_.push_back(std::move(s));
    return scenes_.back().id;
}

void World::CloseScene(int sceneId) {
    if (sceneId == kDontDestroyOnLoadScene || sceneId == kTemplateScene) return;
    // Systems hear of it first, while the scene's objects still exist.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneClosing(*this, sceneId);
    if (SceneRecord* s = scene(sceneId)) {
        for (GameObject* r : s->roots.ToVector())
            if (Ref<GameObject>(r)) DestroyObjectNow(r);
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.id == sceneId; }),
                  scenes_.end());
    // The first remaining scene with an id above zero takes over; with none left the id is 0.
    if (activeSceneId_ == sceneId) {
        activeSceneId_ = 0;
        for (auto& s : scenes_)
            if (s.id > 0) {
                activeSceneId_ = s.id;
                break;
            }
    }
}

SceneRecord* World::scene(int sceneId) {
    for (auto& s : scenes_)
        if (s.id == sceneId) return &s;
    return nullptr;
}
const SceneRecord* World::scene(int sceneId) const {
    for (auto& s : scenes_)
        if (s.id == sceneId) return &s;
    return nullptr;
}

// The pointers go into scenes_, so don't keep them across CreateScene or CloseScene.
std::vector<const SceneRecord*> World::scenes() const {
    std::vector<const SceneRecord*> out;
    for (auto& s : scenes_)
        if (s.id > 0) out.push_back(&s);
    return out;
}

// ---- statics ----------------------------------------------------------------------------------

namespace {
// Turns a call made without a world into an exception that names the function, for example
// "Destroy: no current world".
World& Current(const char* what) {
    World* w = World::current();
    if (!w) throw std::logic_error(std::string(what) + ": no current world");
    return *w;
}
}  // namespace

// Like the other free functions below, acts on the current world, which is the one that last
// stepped unless MakeCurrent was called since.
void Destroy(Object* target, float delaySeconds) {
    Current("Destroy").Destroy(target, delaySeconds);
}
void DestroyImmediate(Object* target) {
    Current("DestroyImmediate").DestroyImmediate(target);
}
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Current("Instantiate").Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject* original, Vector3 positionWorld, Quaternion rotationWorld,
                        Transform* parent) {
    return Current("Instantiate").Instantiate(original, positionWorld, rotationWorld, parent);
}
void DontDestroyOnLoad(GameObject* go) {
    Current("DontDestroyOnLoad").DontDestroyOnLoad(go);
}

}  // namespace engine
