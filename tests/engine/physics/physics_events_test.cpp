// The step's flat begin/stay/end arrays, colliders going away mid-contact, and the validation
// build that compares the physics caches with a rebuild from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

/// Records collision and trigger callbacks as "Kind:otherName".
class EventsLog : public Behaviour {
    CSIM_CLASS(EventsLog, Behaviour)
public:
    std::vector<std::string> events;
    void OnCollisionEnter(const Collision& c) override { events.push_back("Enter:" + c.collider->name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("Exit:" + c.collider->name()); }
    void OnTriggerEnter(Collider* o) override { events.push_back("TriggerEnter:" + o->name()); }
    void OnTriggerExit(Collider* o) override { events.push_back("TriggerExit:" + o->name()); }
};
CSIM_REFLECT(EventsLog) {}

/// Overrides Enter only: it is never called for Stay or Exit.
class EnterOnly : public Behaviour {
    CSIM_CLASS(EnterOnly, Behaviour)
public:
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
};
CSIM_REFLECT(EnterOnly) {}

namespace {

using Event = PhysicsSystem::ContactEvent;

// The ground box is 1 high and centred at y = -0.5, so its top face lies at y = 0. A ball of
// radius 0.25 placed at y = 0.26 thus starts 0.01 above it and touches within a few steps.
struct EventsFixture : ::testing::Test {
    World world;
    PhysicsSystem* physics = nullptr;
    GameObject* ground = nullptr;
    EventsFixture() {
        world.SetFrameTime(0.02f);
        ground = world.CreateGameObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        physics = &world.GetSystem<PhysicsSystem>();
    }
    GameObject* Ball(const char* name, Vector3 pos) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        go->AddComponent<Rigidbody>();
        return go;
    }
    /// Steps until some pair begins (a body resting on the ground begins within a few steps).
    PhysicsSystem::ContactEvents StepUntilBegin() {
        for (int i = 0; i < 10; ++i) {
            world.Step();
            // The arrays are copied, so the caller keeps the state of the very step in which a
            // pair began. After ten steps without a begin it gets empty arrays instead.
            auto ev = physics->lastContactEvents();
            if (!ev.begin.empty()) return ev;
        }
        return {};
    }
    // The smaller instance ID goes first, as in the reported events: IDs 7 and 4 give {4, 7,
    // false}. Both objects must still have their collider.
    Event PairWith(GameObject* go, bool trigger = false) const {
        const int a = ground->GetComponent<Collider>()->GetInstanceID();
        const int b = go->GetComponent<Collider>()->GetInstanceID();
        return {std::min(a, b), std::max(a, b), trigger};
    }
};

TEST_F(EventsFixture, BeginOnceThenStayEveryStepThenEnd) {
    GameObject* ball = Ball("Ball", {0, 0.26f, 0});
    auto ev = StepUntilBegin();
    EXPECT_EQ(ev.begin, std::vector<Event>{PairWith(ball)});
    EXPECT_TRUE(ev.stay.empty());
    EXPECT_TRUE(ev.end.empty());
    for (int i = 0; i < 3; ++i) {
        world.Step();
        ev = physics->lastContactEvents();
        EXPECT_TRUE(ev.begin.empty());
        EXPECT_EQ(ev.stay, std::vector<Event>{PairWith(ball)});
    }
    // Made kinematic, the ball stays where the script puts it instead of falling back, so the next
    // step lists the pair under end and no longer under stay.
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    ball->transform()->SetPosition({0, 5, 0});
    world.Step();
    ev = physics->lastContactEvents();
    EXPECT_EQ(ev.end, std::vector<Event>{PairWith(ball)});
    EXPECT_TRUE(ev.stay.empty());
}

TEST_F(EventsFixture, TouchingPairsKeepTheirOrderAndNewOnesComeAfter) {
    GameObject* a = Ball("A", {3, 0.26f, 0});
    GameObject* b = Ball("B", {-3, 0.26f, 0});
    StepUntilBegin();
    // StepUntilBegin returns at the first begin, which need not cover both balls; the extra frames
    // let both pairs reach the stay array before its order is recorded.
    world.RunFrames(3);
    const auto first = physics->lastContactEvents().stay;
    ASSERT_EQ(first.size(), 2u);
    // Which ball comes first is left open. The test pins only that the order found here does not
    // change later.
    EXPECT_TRUE((first == std::vector<Event>{PairWith(a), PairWith(b)} ||
                 first == std::vector<Event>{PairWith(b), PairWith(a)}));
    GameObject* c = Ball("C", {0, 0.26f, 3});
    const auto ev = StepUntilBegin();
    EXPECT_EQ(ev.begin, std::vector<Event>{PairWith(c)});
    // In the step where C begins, stay still holds the two older pairs alone; C joins that array
    // afterwards, at index 2.
    EXPECT_EQ(ev.stay, first);
    world.RunFrames(5);
    const auto later = physics->lastContactEvents().stay;
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(std::vector<Event>(later.begin(), later.begin() + 2), first);
    EXPECT_EQ(later[2], PairWith(c));
}

enum class GoAway { Disable, Destroy, Deactivate, RemoveBody };
class GoingAwayMidContact : public EventsFixture, public ::testing::WithParamInterface<GoAway> {};

TEST_P(GoingAwayMidContact, EndsAtOnceAndNeverAgain) {
    GameObject* ball = Ball("Ball", {0, 0.26f, 0});
    auto* log = ground->AddComponent<EventsLog>();
    world.RunFrames(3);
    ASSERT_EQ(log->events, std::vector<std::string>{"Enter:Ball"});
    switch (GetParam()) {
        case GoAway::Disable:
            ball->GetComponent<Collider>()->SetEnabled(false);
            break;
        case GoAway::Destroy:
            DestroyImmediate(ball->GetComponent<Collider>());
            break;
        case GoAway::Deactivate:
            ball->SetActive(false);
            break;
        case GoAway::RemoveBody:
            // The collider falls back to static; static-static pairs never report.
            ball->GetComponent<Rigidbody>()->SetEnabled(false);
            break;
    }
    // No step runs between the switch and this check: Exit has to be delivered inside the call
    // that takes the collider or body away, not at the next step.
    EXPECT_EQ(log->events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
    world.RunFrames(3);
    EXPECT_EQ(log->events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
    EXPECT_EQ(physics->touchingPairCount(), 0u);
    EXPECT_TRUE(physics->lastContactEvents().end.empty());
}
// The values are listed by hand, so a new GoAway enumerator needs an entry here as well as a case
// in the switch.
INSTANTIATE_TEST_SUITE_P(Physics, GoingAwayMidContact,
                         ::testing::Values(GoAway::Disable, GoAway::Destroy, GoAway::Deactivate,
                                           GoAway::RemoveBody));

TEST_F(EventsFixture, OnlyOverriddenCallbacksAreCalledAndAddedScriptsAreHeard) {
    GameObject* ball = Ball("Ball", {0, 0.26f, 0});
    auto* enterOnly = ball->AddComponent<EnterOnly>();
    world.RunFrames(5);
    EXPECT_EQ(enterOnly->enters, 1);
    // A script added while the pair touches hears its Exit.
    auto* log = ball->AddComponent<EventsLog>();
    // The pair keeps touching through this frame, yet the log stays empty: EventsLog does not
    // override Stay, and a late script gets no Enter for a contact that began before it.
    world.RunFrames(1);
    ball->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(log->events, std::vector<std::string>{"Exit:Ground"});
}

TEST_F(EventsFixture, FieldsWrittenByNameReachThePhysics) {
    // As the automation driver and animation tracks write them: by name, then OnFieldsWritten.
    auto write = [](Component* c, const char* name, auto value) {
        // The write goes through a pointer to the type of value, so the argument must have exactly
        // the field's type: a bool for isKinematic, a Vector3 for size.
        const FieldInfo* f = c->typeInfo().FindField(name);
        ASSERT_NE(f, nullptr) << name;
        *static_cast<decltype(value)*>(f->address(c)) = value;
        c->OnFieldsWritten();
    };
    GameObject* ball = Ball("Ball", {0, 5, 0});
    world.RunFrames(2);
    write(ball->GetComponent<Rigidbody>(), "isKinematic", true);
    const float y = ball->transform()->position().y;
    world.RunFrames(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, y);

    GameObject* post = world.CreateGameObject("Post");
    post->transform()->SetPosition({5, 0, 0});
    auto* box = post->AddComponent<BoxCollider>();
    world.RunFrames(1);
    RaycastHit hit;
    // The ray runs from y = 3.5 down to y = 2.5 and misses. With a height of 6 the box reaches up
    // to y = 3, so the same ray hits after 0.5. No frame runs between the write and the second
    // cast, so queries must see the new size at once.
    EXPECT_FALSE(Physics::Raycast({5, 3.5f, 0}, {0, -1, 0}, hit, 1.0f));
    write(box, "size", Vector3{1, 6, 1});
    EXPECT_TRUE(Physics::Raycast({5, 3.5f, 0}, {0, -1, 0}, hit, 1.0f));
}

// EXPECT_DEATH runs its block in a child process, so the world is built inside it and the abort
// leaves the test program running. The mass is written as in the test above, but without the
// OnFieldsWritten call.
TEST(PhysicsValidation, CachesMatchARebuildFromScratchOrTheStepAborts) {
    if (!PhysicsSystem::validating()) GTEST_SKIP() << "built without CSIM_PHYSICS_VALIDATE";
    // A field written behind the physics' back (not through its setter) is caught at the next
    // step, naming the object.
    EXPECT_DEATH(
        {
            World world;
            world.SetFrameTime(0.02f);
            GameObject* box = world.CreateGameObject("Crate");
            auto* rb = box->AddComponent<Rigidbody>();
            box->AddComponent<BoxCollider>();
            world.RunFrames(2);
            const FieldInfo* f = rb->typeInfo().FindField("mass");
            *static_cast<float*>(f->address(rb)) = 50;
            world.RunFrames(1);
        },
        "physics validation: settings of the body of '/Crate'");
}

TEST(PhysicsValidation, AStirredPileWithScriptsAndTriggersPassesEveryStep) {
    // In a validation build every step below is checked; elsewhere it is a plain scenario.
    World world;
    world.SetFrameTime(0.02f);
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* zone = world.CreateGameObject("Zone");
    zone->transform()->SetPosition({0, 0.5f, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    // The zone covers x from -0.5 to 0.5 and y from 0 to 1, in the path of falling balls. Step 70
    // shifts it to x from 0.5 to 1.5, so its overlaps change through its own move.
    zoneBox->SetSize({1, 1, 1});
    zoneBox->SetIsTrigger(true);
    zone->AddComponent<EventsLog>();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i) {
        GameObject* b = world.CreateGameObject("Ball");
        // Two rows of six: i % 6 picks the column and the integer division i / 6 the row, so i = 7
        // lands at x = -0.6, y = 1.5. Columns are 0.4 apart and balls 0.3 wide, so none overlap at
        // the start.
        b->transform()->SetPosition(
            {-1.0f + 0.4f * static_cast<float>(i % 6), 1.0f + 0.5f * static_cast<float>(i / 6), 0});
        b->AddComponent<SphereCollider>()->SetRadius(0.15f);
        b->AddComponent<Rigidbody>();
        if (i % 3 == 0) b->AddComponent<EventsLog>();
        balls.push_back(b);
    }
    for (int step = 0; step < 120; ++step) {
        // Each change comes just before Step(), so that step has to work with it. Ball 1 changes
        // layer here but loses the ground only at step 80; the 40 steps left give it 0.8 s to
        // fall.
        if (step == 30) balls[1]->SetLayer(3);
        if (step == 40) balls[2]->GetComponent<Collider>()->SetIsTrigger(true);
        if (step == 50) balls[4]->AddComponent<EventsLog>();
        // The pointer stays in the vector, so balls[5] must not be used in later steps.
        if (step == 60) Destroy(balls[5]);
        if (step == 70) zone->transform()->SetPosition({1, 0.5f, 0});
        if (step == 80) Physics::IgnoreLayerCollision(0, 3);
        if (step == 90) balls[6]->GetComponent<Rigidbody>()->SetMass(5);
        world.Step();
    }
    EXPECT_LT(balls[1]->transform()->position().y, -1.0f);  // ignored against the ground: fell through
}

}  // namespace
}  // namespace engine
