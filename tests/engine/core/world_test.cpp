// The world's object bookkeeping: scene roots, searches, checks on misuse.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace probe {
// Declared by hand because the probe has no header; the signature and namespace must match its
// definition or the link fails.
int CountLookups(const Component* c);
}
namespace {

// Makes failed checks throw for the test's lifetime, so a test can assert on their message.
struct ThrowingChecks {
    // Keeps the handler that was installed before and puts it back in the destructor, so a test
    // that leaves early through an assertion or exception does not change how later tests fail.
    ThrowingChecks() : previous(SetCheckHandler(&ThrowOnCheckFailure)) {}
    ~ThrowingChecks() { SetCheckHandler(previous); }
    CheckHandler previous;
};

std::vector<std::string> Names(const RootList& roots) {
    std::vector<std::string> out;
    for (GameObject* r : roots) out.push_back(r->name());
    return out;
}

using Strings = std::vector<std::string>;

TEST(WorldTest, ComponentLookupsLinkFromAFileThatIncludesOnlyComponentH) {
    World world;
    GameObject* parent = world.CreateGameObject("P");
    GameObject* child = world.CreateGameObject("C");
    // The terms follow the order of the lookups in the probe; the last 1 is TryGetComponent
    // returning true.
    child->transform()->SetParent(parent->transform());
    // Each lookup finds the Transform; the children walk finds both transforms.
    EXPECT_EQ(probe::CountLookups(parent->transform()), 1 + 1 + 1 + 1 + 2 + 1);
}

TEST(WorldTest, RootsKeepTheirOrderThroughManyRemovals) {
    World world;
    // Held by reference, so the later reads of the roots see the list as it is then.
    const SceneRecord& scene = *world.scene(world.activeSceneId());
    std::vector<GameObject*> made;
    for (int i = 0; i < 200; ++i) made.push_back(world.CreateGameObject("R" + std::to_string(i)));
    // Remove all but every tenth, from the front and from the middle, so the list squeezes its holes.
    for (int i = 0; i < 200; ++i)
        if (i % 10 != 0) world.DestroyImmediate(made[static_cast<size_t>(i)]);
    Strings expected;
    for (int i = 0; i < 200; i += 10) expected.push_back("R" + std::to_string(i));
    EXPECT_EQ(Names(scene.roots), expected);
    // Walking the list and asking its size are separate answers: the size must count the 20 roots
    // left, not the places of removed ones.
    EXPECT_EQ(scene.roots.size(), expected.size());

    // Re-parenting, sibling moves and a new root keep the order exact.
    GameObject* r10 = world.Find("R10");
    r10->transform()->SetParent(world.Find("R0")->transform());
    world.Find("R190")->transform()->SetSiblingIndex(0);
    // An object that loses its parent joins the roots at the end, not at its old place.
    r10->transform()->SetParent(nullptr);
    world.CreateGameObject("New");
    // Index 1 is R10 and the last entry is R190. After the edits the order is R190, R0, R20 to
    // R180, R10, New: 21 names, with R10 at index 19.
    expected.erase(expected.begin() + 1);
    expected.pop_back();
    expected.insert(expected.begin(), "R190");
    expected.push_back("R10");
    expected.push_back("New");
    EXPECT_EQ(Names(scene.roots), expected);
    EXPECT_EQ(world.Find("R190")->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(r10->transform()->GetSiblingIndex(), static_cast<int>(expected.size()) - 2);
}

TEST(WorldTest, FindAndFindWithTagReturnTheFirstInHierarchyOrderAndStopThere) {
    World world;
    GameObject* a = world.CreateGameObject("A");
    GameObject* first = world.CreateGameObject("Twin");
    // The first twin is nested so that the order matters: a walk that goes into children before
    // the next root meets it ahead of the second one, which is a root itself.
    first->transform()->SetParent(a->transform());
    first->SetTag("Player");
    GameObject* second = world.CreateGameObject("Twin");
    second->SetTag("Player");
    for (int i = 0; i < 100; ++i) world.CreateGameObject("Filler");
    EXPECT_EQ(GameObject::Find("Twin"), first);
    EXPECT_EQ(GameObject::FindWithTag("Player"), first);
    int visited = 0;
    // Returning true ends the walk. It sees A, then its child, and never reaches the second twin
    // or the fillers.
    world.FindFirstObject([&](GameObject* g) {
        ++visited;
        return g->tag() == "Player";
    });
    EXPECT_EQ(visited, 2) << "the walk stops at the first match";
}

TEST(WorldTest, ChangingTheTreeDuringAWalkFailsACheckThatSaysWhatToDo) {
    World world;
    world.CreateGameObject("A");
    ThrowingChecks checks;
    try {
        // The check throws through the walk itself, so the walk must clear its in-progress mark
        // while unwinding; the creation of C at the end depends on it.
        world.ForEachObject([&](GameObject*) { world.CreateGameObject("B"); });
        FAIL() << "no check fired";
    } catch (const CheckFailure& e) {
        EXPECT_NE(std::string(e.what()).find("creating an object while the object tree is being walked"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("change the tree after it"), std::string::npos);
    }
    // The walk was left cleanly: changes are allowed again.
    EXPECT_NO_THROW(world.CreateGameObject("C"));
}

// Each Start adds another behaviour of its kind: the frame's Start phase never settles.
class Breeder : public Behaviour {
    CSIM_CLASS(Breeder, Behaviour)
public:
    // The new component needs its own Start in the same phase, which adds yet another, so only a
    // limit in the world can end the frame.
    void Start() override { gameObject()->AddComponent<Breeder>(); }
};
CSIM_REFLECT(Breeder) {}

TEST(WorldTest, AStartLoopThatNeverSettlesFailsACheckNamingTheBehaviour) {
    World world;
    world.CreateGameObject("Farm")->AddComponent<Breeder>();
    ThrowingChecks checks;
    try {
        world.Step();
        FAIL() << "no check fired";
    } catch (const CheckFailure& e) {
        EXPECT_NE(std::string(e.what()).find("Start keeps enabling or adding behaviours"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("Breeder on /Farm"), std::string::npos) << e.what();
    }
}

TEST(WorldTest, AFailedCheckIsLoggedWithItsPlaceInReleaseBuilds) {
    LogCapture capture;
    // This handler returns without throwing, so the failed check hands back false and the test can
    // go on to read the log.
    CheckHandler previous = SetCheckHandler([](const std::string&) {});
    EXPECT_FALSE(CSIM_CHECK(1 + 1 == 3, "do the sums again"));
    SetCheckHandler(previous);
    EXPECT_TRUE(capture.contains("world_test.cpp:", spdlog::level::err));
    // The logged text is the message followed by the source of the condition in square brackets.
    EXPECT_TRUE(capture.contains("do the sums again [1 + 1 == 3]", spdlog::level::err));
    EXPECT_TRUE(CSIM_CHECK(true, "never shown"));
}

}  // namespace
namespace frame_profile {

// Spends a known time in a hook, booked to the phase it names.
class BusySystem : public WorldSystem {
public:
    explicit BusySystem(World&) {}
    FramePhase framePhase() const override { return FramePhase::Physics; }
    void OnFixedStep(World&, float) override { Spin(); }
    static void Spin() {
        // Spins on a steady clock, so at least 300 microseconds pass in each call; the profile's
        // figures are compared with that same number.
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
        while (std::chrono::steady_clock::now() < end) {
        }
    }
};

TEST(WorldFrameProfile, BooksEachHookToItsSystemsPhaseAndOnlyWhileSet) {
    World world;
    // The result is not needed: asking for the system puts it into this world.
    world.GetSystem<BusySystem>();
    // The fixed step equals the frame step, so that each profiled frame has a fixed step to book.
    world.time().fixedDeltaTime = 1.0f / 60.0f;
    FrameProfile profile;
    world.Step(1.0f / 60.0f);
    world.SetFrameProfile(&profile);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    world.SetFrameProfile(nullptr);
    world.Step(1.0f / 60.0f);
    // Four frames run, and only the middle two have a profile set.
    ASSERT_EQ(profile.frames().size(), 2u) << "only the frames stepped while the profile was set";
    for (const FrameTimes& f : profile.frames()) {
        EXPECT_GE(f[FramePhase::Physics], 300.0f);
        EXPECT_GE(f.total(), f[FramePhase::Physics]);
    }
}

}  // namespace frame_profile

}  // namespace engine
