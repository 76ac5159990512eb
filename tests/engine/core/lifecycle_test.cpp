// The frame order and lifecycle rules scripts rely on, recorded by a behaviour that logs every
// callback into one list.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The callbacks have no other way to reach the running test, so they write through this pointer.
// It is null outside a test, and Note then does nothing.
std::vector<std::string>* g_log = nullptr;

// Entries read "object.callback", such as "A.Awake". The name is looked up at the time of the
// call, so a copy logs as "Root(Clone)".
void Note(const Component* c, const char* what) {
    if (g_log) g_log->push_back(c->name() + "." + what);
}

class Recorder : public Behaviour {
    CSIM_CLASS(Recorder, Behaviour)
public:
    void Awake() override { Note(this, "Awake"); }
    void OnEnable() override { Note(this, "OnEnable"); }
    void Start() override { Note(this, "Start"); }
    void FixedUpdate() override { Note(this, "FixedUpdate"); }
    void Update() override { Note(this, "Update"); }
    void LateUpdate() override { Note(this, "LateUpdate"); }
    void OnDisable() override { Note(this, "OnDisable"); }
    void OnDestroy() override { Note(this, "OnDestroy"); }
    void Ping() { Note(this, "Ping"); }
    // Writes no log entry; the SendMessage test reads the sum in bumps instead.
    void Bump(int n) { bumps += n; }
    Ref<GameObject> link;
    Ref<Recorder> peer;
    std::vector<Ref<GameObject>> items;
    int bumps = 0;
};
// Registers by name what other tests use: Instantiate is checked on these four fields, and
// SendMessage looks up Bump.
CSIM_REFLECT(Recorder) {
    CSIM_FIELD(link);
    CSIM_FIELD(peer);
    CSIM_FIELD(items);
    CSIM_FIELD(bumps);
    CSIM_METHOD(Ping);
    CSIM_METHOD(Bump);
}

// Counts Update calls only; it has no other callbacks.
class Quiet : public Behaviour {
    // Overrides no callback and has no Bump method, so it serves as a component that logs nothing
    // and that SendMessage passes over.
    CSIM_CLASS(Quiet, Behaviour)
};
CSIM_REFLECT(Quiet) {}

// Throws from Update: a null reference in a script must not stop the other scripts.
class Thrower : public Behaviour {
    CSIM_CLASS(Thrower, Behaviour)
public:
    // No test assigns `missing`, so the arrow operator throws a NullReferenceException on every
    // Update.
    void Update() override { missing->SetActive(true); }
    Ref<GameObject> missing;
};
CSIM_REFLECT(Thrower) {}

// Throws from whichever callback it is told to; for the error line each callback logs.
class Faulty : public Behaviour {
    CSIM_CLASS(Faulty, Behaviour)
public:
    std::string where;
    void Start() override { Fail("Start"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void Delayed() { Fail("Delayed"); }
    // The await comes first so that the throw happens when the frame loop resumes the routine, not
    // while the caller is starting it.
    Coroutine Routine() {
        co_await NextFrame();
        Fail("Routine");
    }
    // The message is built from `where`, for example "broke in Start", and forms the tail of the
    // log lines expected below.
    void Fail(const char* callback) {
        if (where == callback) throw std::runtime_error("broke in " + where);
    }
};
CSIM_REFLECT(Faulty) {
    CSIM_METHOD(Delayed);
    CSIM_METHOD(Routine);
}

// Notes every phase of one frame it takes part in: its fixed step moves its kinematic body into a
// trigger zone and against a ball, so the contacts of that same step follow the FixedUpdate.
class Framer : public Behaviour {
    CSIM_CLASS(Framer, Behaviour)
public:
    // Keeps the set-up frame quiet: the three update callbacks note nothing until the test sets
    // it.
    bool armed = false;
    bool moved = false;
    Vector3 target;
    void FixedUpdate() override {
        if (!armed) return;
        Note(this, "FixedUpdate");
        // The jump happens inside the fixed step so that the physics step right after it finds the
        // new overlaps. `moved` limits it to once.
        if (!moved) transform()->SetPosition(target);
        moved = true;
    }
    void Update() override {
        if (armed) Note(this, "Update");
    }
    void LateUpdate() override {
        if (armed) Note(this, "LateUpdate");
    }
    // The contact callbacks do not look at `armed`; they stay silent during set-up because the
    // probe starts far from everything it could touch.
    void OnTriggerEnter(Collider*) override { Note(this, "OnTriggerEnter"); }
    void OnCollisionEnter(const Collision&) override { Note(this, "OnCollisionEnter"); }
    void Delayed() { Note(this, "Invoke"); }
    // `kind` selects both the wait and the name to note, so it must be 0 to 5. The single note
    // after the switch shows in which phase that kind of wait resumed.
    Coroutine Wait(int kind) {
        static const char* const names[] = {"NextFrame", "WaitForSeconds",     "WaitForSecondsRealtime",
                                            "WaitUntil", "WaitForFixedUpdate", "WaitForEndOfFrame"};
        switch (kind) {
            case 0:
                co_await NextFrame();
                break;
            case 1:
                // Shorter than the test's 0.02 s frame, so the wait is already due in the next
                // frame.
                co_await WaitForSeconds(0.01f);
                break;
            case 2:
                co_await WaitForSecondsRealtime(0.01f);
                break;
            case 3:
                // The condition always holds, so the note marks the first time the frame loop
                // checks it.
                co_await WaitUntil([] { return true; });
                break;
            case 4:
                co_await WaitForFixedUpdate();
                break;
            default:
                co_await WaitForEndOfFrame();
                break;
        }
        Note(this, names[kind]);
    }
};
CSIM_REFLECT(Framer) {
    CSIM_METHOD(Delayed);
}

// Notes only its Start.
class Starter : public Behaviour {
    CSIM_CLASS(Starter, Behaviour)
public:
    void Start() override { Note(this, "Start"); }
};
CSIM_REFLECT(Starter) {}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // `log` is declared after `world` and so is destroyed before it. Clearing the pointer first
    // keeps the callbacks of the world's teardown from writing to a dead list.
    void TearDown() override { g_log = nullptr; }
    // Returns the entries so far and leaves the list empty. Tests also call it without using the
    // result, to drop what their set-up logged.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    World world;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, ScenariosFollowTheDocumentedOrder) {
    // `act` runs after the set-up frame, and `expected` lists only what is logged from then on, so
    // A's own Awake and Start do not appear.
    struct Scenario {
        const char* name;
        std::function<void(World&)> act;
        Log expected;
    };
    // Each scenario starts from a fresh world with one active object "A" carrying a Recorder
    // that has already run one frame.
    std::vector<Scenario> scenarios = {
        {"one frame: Start before the first Update; fixed steps before Update; LateUpdate last",
         [](World& w) { w.Step(0.02f); },
         {"A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        {"deactivating the object disables it; no updates while inactive",
         [](World& w) {
             // OnDisable is logged by this call itself; the step that follows must add nothing.
             w.FindByPath("/A")->SetActive(false);
             w.Step(0.02f);
         },
         {"A.OnDisable"}},
        {"reactivation enables again without a second Awake or Start",
         [](World& w) {
             // Both switches happen between frames, and each must still give its own callback
             // instead of cancelling out.
             w.FindByPath("/A")->SetActive(false);
             w.FindByPath("/A")->SetActive(true);
             w.Step(0.02f);
         },
         {"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        {"disabling the behaviour stops its updates",
         [](World& w) {
             w.FindByPath("/A")->GetComponent<Recorder>()->SetEnabled(false);
             w.Step(0.02f);
         },
         {"A.OnDisable"}},
        {"destroy is deferred to the end of the frame: the frame still updates",
         [](World& w) {
             // The request comes before the step, yet A gets all its updates in that frame and its
             // OnDisable and OnDestroy only after LateUpdate.
             w.Destroy(w.FindByPath("/A"));
             w.Step(0.02f);
         },
         {"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
        {"a child added under an inactive parent wakes only when the parent activates",
         [](World& w) {
             GameObject* a = w.FindByPath("/A");
             a->SetActive(false);
             GameObject* b = w.CreateGameObject("B");
             b->transform()->SetParent(a->transform());
             b->AddComponent<Recorder>();
             // The marker splits building from activation: a B entry ahead of it would mean the
             // child woke under an inactive parent. There is no step, so no Start follows.
             if (g_log) g_log->push_back("--");
             a->SetActive(true);
         },
         {"A.OnDisable", "--", "A.OnEnable", "B.Awake", "B.OnEnable"}},
        {"a behaviour added during the frame starts before its first update in the next frame",
         [](World& w) {
             GameObject* b = w.CreateGameObject("B");
             // A is active, so adding the component wakes and enables B on the spot; its Start
             // waits for the step and comes before even A's FixedUpdate.
             b->AddComponent<Recorder>();
             w.Step(0.02f);
         },
         {"B.Awake", "B.OnEnable", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
          "A.LateUpdate", "B.LateUpdate"}},
        {"no fixed step while the time scale is 0",
         [](World& w) {
             // No scaled time passes, so no fixed step falls due, while Update and LateUpdate run
             // once per frame as usual.
             w.time().timeScale = 0;
             w.Step(0.02f);
         },
         {"A.Update", "A.LateUpdate"}},
        {"a behaviour disabled before its Start never starts until enabled",
         [](World& w) {
             GameObject* b = w.CreateGameObject("B");
             // AddComponent has already woken and enabled B when SetEnabled runs, which is why
             // OnEnable comes before OnDisable. The pending Start is then skipped.
             b->AddComponent<Recorder>()->SetEnabled(false);
             w.Step(0.02f);
         },
         {"B.Awake", "B.OnEnable", "B.OnDisable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
    };
    for (auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        // Each scenario logs into its own list, so entries left by one cannot affect the next.
        std::vector<std::string> local;
        g_log = &local;
        {
            // The inner block destroys this world while g_log still points at `local`, so the
            // teardown callbacks have a live list to write to.
            World w;
            GameObject* a = w.CreateGameObject("A");
            a->AddComponent<Recorder>();
            w.Step(0.02f);
            // Drops the Awake, OnEnable, Start and first-frame entries of the set-up.
            local.clear();
            s.act(w);
            EXPECT_EQ(local, s.expected);
            local.clear();
        }
        // `local` is about to go out of scope, so the pointer must move back to the fixture's
        // list.
        g_log = &log;
    }
}

TEST_F(LifecycleTest, CreationAndTheFirstFrame) {
    GameObject* a = world.CreateGameObject("A");
    a->AddComponent<Recorder>();
    // Awake and OnEnable run within AddComponent, before any frame; Start is left for the first
    // step.
    EXPECT_EQ(Take(), (Log{"A.Awake", "A.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
    EXPECT_EQ(Recorder::StaticType().callbackMask, 7u);
    EXPECT_EQ(Quiet::StaticType().callbackMask, 0u);
}

TEST_F(LifecycleTest, RefReadsNullOnceTheObjectIsDestroyed) {
    GameObject* a = world.CreateGameObject("A");
    Ref<GameObject> ref(a);
    // A handle to a component must go null together with the object that carries it.
    Ref<Recorder> rec(a->AddComponent<Recorder>());
    world.Destroy(a);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    // Using a dead handle raises an exception that can be caught, instead of reaching freed
    // memory.
    EXPECT_THROW(rec->Ping(), NullReferenceException);
    // A new object reusing the slot does not revive the old handle.
    world.CreateGameObject("B");
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefOutlivesItsWorld) {
    // Declared outside the block so that it is still there to be asked after the world is gone.
    Ref<GameObject> ref;
    {
        World w;
        ref = w.CreateGameObject("A");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InstantiateCopiesTheHierarchyAndRemapsInnerReferences) {
    GameObject* outside = world.CreateGameObject("Outside");
    GameObject* root = world.CreateGameObject("Root");
    GameObject* child = world.CreateGameObject("Child");
    child->transform()->SetParent(root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    auto* rr = root->AddComponent<Recorder>();
    auto* cr = child->AddComponent<Recorder>();
    // `link`, `peer` and the first item point inside the tree being copied and must lead to the
    // copy's own parts. The second item and the child's `link` point outside it and must stay as
    // they are.
    rr->link = child;
    rr->peer = cr;
    rr->items = {Ref<GameObject>(child), Ref<GameObject>(outside)};
    cr->link = outside;
    rr->bumps = 5;
    // Clears the set-up callbacks so that the next Take holds only those of the copies.
    Take();

    GameObject* copy = world.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    // Only the root's name gets the "(Clone)" suffix; the child keeps its own.
    EXPECT_EQ(Take(), (Log{"Root(Clone).Awake", "Root(Clone).OnEnable", "Child.Awake", "Child.OnEnable"}))
        << "copies wake at once, parent first";
    auto* copyRec = copy->GetComponent<Recorder>();
    Transform* copyChild = copy->transform()->Find("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(copyChild->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copyRec->link.get(), copyChild->gameObject());
    EXPECT_EQ(copyRec->peer.get(), copyChild->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(copyRec->items[0].get(), copyChild->gameObject());
    EXPECT_EQ(copyRec->items[1].get(), outside) << "references outside the copy stay";
    EXPECT_EQ(copyChild->gameObject()->GetComponent<Recorder>()->link.get(), outside);
    EXPECT_EQ(copyRec->bumps, 5);
    EXPECT_EQ(rr->link.get(), child) << "the original is untouched";
}

TEST_F(LifecycleTest, SendMessageReachesEveryReceiverAndNeedsNone) {
    GameObject* a = world.CreateGameObject("A");
    auto* r1 = a->AddComponent<Recorder>();
    auto* r2 = a->AddComponent<Recorder>();
    a->AddComponent<Quiet>();
    // The result counts the components that had the method: both Recorders, but not Quiet.
    EXPECT_EQ(a->SendMessage("Bump", 3), 2);
    EXPECT_EQ(r1->bumps, 3);
    EXPECT_EQ(r2->bumps, 3);
    // A message that nobody receives is not an error; it returns 0.
    EXPECT_EQ(a->SendMessage("NoSuchMethod"), 0);
}

TEST_F(LifecycleTest, FindSkipsInactiveObjectsButPathsReachThem) {
    GameObject* canvas = world.CreateGameObject("Canvas");
    GameObject* panel = world.CreateGameObject("Panel");
    panel->transform()->SetParent(canvas->transform());
    panel->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Panel"), panel);
    EXPECT_EQ(GameObject::FindWithTag("Player"), panel);
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    // The full path is the way to reach an object that is switched off, as the scenarios above do
    // to reactivate A.
    EXPECT_EQ(world.FindByPath("/Canvas/Panel"), panel);
    panel->AddComponent<Quiet>();
    EXPECT_EQ(world.FindObjectOfType<Quiet>(), nullptr);
    // Passing true includes components on inactive objects.
    EXPECT_NE(world.FindObjectOfType<Quiet>(true), nullptr);
}

TEST_F(LifecycleTest, AnExceptionInOneCallbackDoesNotStopTheFrame) {
    LogCapture capture;
    GameObject* a = world.CreateGameObject("A");
    // The Thrower is added ahead of the Recorder, so if its exception ended the Update phase,
    // "A.Update" would be missing from the list.
    a->AddComponent<Thrower>();
    a->AddComponent<Recorder>();
    Take();
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    EXPECT_TRUE(capture.contains("Thrower.Update on '/A': ", spdlog::level::err));
}

TEST_F(LifecycleTest, EachFailingCallbackLogsItsClassCallbackAndObjectPath) {
    struct Case {
        const char* where;
        const char* line;
    };
    const Case cases[] = {{"Start", "Faulty.Start on '/Holder/Broken': broke in Start"},
                          {"LateUpdate", "Faulty.LateUpdate on '/Holder/Broken': broke in LateUpdate"},
                          {"Delayed", "Faulty.Delayed on '/Holder/Broken': broke in Delayed"},
                          {"Routine", "Faulty.Routine on '/Holder/Broken': broke in Routine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        World w;
        GameObject* holder = w.CreateGameObject("Holder");
        GameObject* broken = w.CreateGameObject("Broken");
        broken->transform()->SetParent(holder->transform());
        auto* f = broken->AddComponent<Faulty>();
        // Setting this after AddComponent is early enough, because Start and the other callbacks
        // run only once frames do.
        f->where = c.where;
        // The delayed call and the coroutine are set up in every case; only the one named by
        // `where` throws.
        f->Invoke(&Faulty::Delayed, 0);
        f->StartCoroutine(&Faulty::Routine);
        LogCapture capture;
        // Two frames let the coroutine get past its NextFrame wait and show that LateUpdate is
        // called again after it has failed.
        w.RunFrames(2);
        EXPECT_TRUE(capture.contains(c.line, spdlog::level::err));
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(capture.count(spdlog::level::err), c.where == std::string("LateUpdate") ? 2u : 1u)
            << "LateUpdate fails in both frames, the others once";
    }
}

// One frame with every phase in it. Swapping any two phases of the frame loop changes this list.
TEST_F(LifecycleTest, EveryPhaseOfAFrameInItsOrder) {
    world.SetFrameTime(0.02f);  // exactly one fixed step per frame
    GameObject* zone = world.CreateGameObject("Zone");
    zone->transform()->SetPosition({5, 0, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    // The zone reaches from 4 to 6 on x and from -1 to 1 on z, so the probe's target at (5, 0, 0)
    // lies in its middle.
    trigger->SetIsTrigger(true);
    trigger->SetSize({2, 2, 2});
    GameObject* ball = world.CreateGameObject("Ball");
    // With a radius of 0.5 the ball's near side is at z = 0.1, close enough for the probe's box to
    // hit it when it arrives at the target.
    ball->transform()->SetPosition({5, 0, 0.6f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // Without gravity the ball is still in its place when the measured frame begins.
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* probe = world.CreateGameObject("Probe");
    // Well away from the zone and the ball, so the set-up frame produces no contacts for the
    // probe.
    probe->transform()->SetPosition({-20, 0, 0});
    probe->AddComponent<BoxCollider>();
    auto* body = probe->AddComponent<Rigidbody>();
    // A kinematic body is not pushed by contacts, so the probe stays where its script puts it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* framer = probe->AddComponent<Framer>();
    framer->target = {5, 0, 0};
    GameObject* doomed = world.CreateGameObject("Doomed");
    doomed->AddComponent<Recorder>();
    // Uses up the Start of the components made so far; otherwise Doomed.Start would turn up in the
    // measured frame.
    world.Step();
    Take();

    // Between frames: what the next frame will run.
    framer->armed = true;
    framer->Invoke(&Framer::Delayed, 0);
    // Starting the kinds in number order fixes the order expected among the timed waits.
    for (int kind = 0; kind < 6; ++kind) framer->StartCoroutine(&Framer::Wait, kind);
    world.CreateGameObject("New")->AddComponent<Starter>();
    // Requested before the frame, yet Doomed still takes part in every update phase and goes only
    // after LateUpdate.
    world.Destroy(doomed);
    Take();
    world.Step();
    Log got = Take();
    // The two contacts of one step may come in either order.
    auto contacts = std::find(got.begin(), got.end(), "Probe.OnTriggerEnter");
    // Swaps only a trigger entry directly followed by the collision entry, giving one fixed order
    // to compare with. If either is missing or in another phase, the list stays as it is and the
    // comparison fails.
    if (contacts != got.end() && contacts + 1 != got.end() && *(contacts + 1) == "Probe.OnCollisionEnter")
        std::iter_swap(contacts, contacts + 1);
    // The kind of wait decides when a coroutine resumes, not only the order of starting:
    // WaitForFixedUpdate was started fifth but comes back before Update.
    EXPECT_EQ(got, (Log{"New.Start",                     // 3. Start
                        "Probe.FixedUpdate",             // 4. fixed step: FixedUpdate,
                        "Doomed.FixedUpdate",            //
                        "Probe.OnCollisionEnter",        //    the physics step's contacts,
                        "Probe.OnTriggerEnter",          //
                        "Probe.WaitForFixedUpdate",      //    then its waits
                        "Probe.Update",                  // 5. Update
                        "Doomed.Update",                 //
                        "Probe.Invoke",                  // 6. delayed calls,
                        "Probe.NextFrame",               //    then timed waits in start order
                        "Probe.WaitForSeconds",          //
                        "Probe.WaitForSecondsRealtime",  //
                        "Probe.WaitUntil",               //
                        "Probe.LateUpdate",              // 7. LateUpdate
                        "Doomed.LateUpdate",             //
                        "Doomed.OnDisable",              // 8. deferred destroys,
                        "Doomed.OnDestroy",              //
                        "Probe.WaitForEndOfFrame"}));    //    then end-of-frame waits
}

TEST_F(LifecycleTest, DontDestroyOnLoadObjectsSurviveClosingTheirScene) {
    GameObject* keep = world.CreateGameObject("Keep");
    GameObject* gone = world.CreateGameObject("Gone");
    Ref<GameObject> gr(gone);
    world.DontDestroyOnLoad(keep);
    world.CloseScene(world.activeSceneId());
    // There is no step in between, so closing the scene must destroy its objects at once.
    EXPECT_FALSE(gr);
    EXPECT_EQ(world.Find("Keep"), keep);
}

TEST_F(LifecycleTest, TransformParentingKeepsOrResetsTheWorldPose) {
    GameObject* p = world.CreateGameObject("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 90, 0});
    GameObject* c = world.CreateGameObject("C");
    c->transform()->SetPosition({10, 0, 5});
    // Keeping the world pose means working out a new local one. The child is 5 along world z from
    // its parent, and with the parent turned 90 degrees about y that direction is local -x, hence
    // (-5, 0, 0).
    c->transform()->SetParent(p->transform(), true);
    EXPECT_EQ(c->transform()->position(), Vector3(10, 0, 5));
    EXPECT_EQ(c->transform()->localPosition(), Vector3(-5, 0, 0));
    GameObject* d = world.CreateGameObject("D");
    d->transform()->SetLocalPosition({0, 0, 1});
    // Here the local position (0, 0, 1) is kept, and the parent's turn maps local z to world x: 10
    // + 1 = 11.
    d->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(d->transform()->position(), Vector3(11, 0, 0));
    d->transform()->Rotate({0, 0, 1}, 90, Space::Self);
    EXPECT_NEAR(d->transform()->localEulerAngles().z, 90, 1e-3);
    d->transform()->SetLocalEulerAngles({0, -90, 0});
    // Angles are read back as positive values, so -90 comes out as 270.
    EXPECT_NEAR(d->transform()->localEulerAngles().y, 270, 1e-3);

    // Change counts tell caches (physics) that a pose may have moved.
    const uint64_t own = d->transform()->localChangeCount(), parent = p->transform()->localChangeCount();
    (void)d->transform()->position();
    EXPECT_EQ(d->transform()->localChangeCount(), own) << "reading changes nothing";
    p->transform()->Translate({1, 0, 0});
    EXPECT_GT(p->transform()->localChangeCount(), parent);
    // Detaching replaces the local pose, so it has to count as a change too.
    d->transform()->SetParent(nullptr);
    EXPECT_GT(d->transform()->localChangeCount(), own);
}

}  // namespace
}  // namespace engine
