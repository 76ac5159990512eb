// Sleeping bodies are skipped by the per-step sync and write-back until something touches them;
// these cases make sure every kind of touch still gets through.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

/// Counts collision callbacks and keeps the contact count of the last one.
class SleepContactLog : public Behaviour {
    CSIM_CLASS(SleepContactLog, Behaviour)
public:
    std::vector<std::string> events;
    int lastContacts = -1;
    void OnCollisionEnter(const Collision& c) override { Note("Enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("Stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("Exit", c); }

private:
    void Note(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + ":" + c.collider->name());
        lastContacts = c.contactCount();
    }
};
CSIM_REFLECT(SleepContactLog) {}

namespace {

struct SleepFixture : ::testing::Test {
    World world;
    PhysicsSystem* physics = nullptr;
    GameObject* ground = nullptr;

    SleepFixture() {
        world.SetFrameTime(0.02f);
        ground = world.CreateGameObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        physics = &world.GetSystem<PhysicsSystem>();
    }

    GameObject* Ball(const char* name, Vector3 pos, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        go->AddComponent<Rigidbody>();
        return go;
    }

    /// Steps until the body sleeps (false if it never does).
    bool SettleUntilAsleep(Rigidbody* rb) {
        for (int i = 0; i < 400; ++i) {
            world.RunFrames(1);
            if (rb->IsSleeping()) return true;
        }
        return false;
    }

    static Vector3 BulletPosition(Rigidbody* rb) {
        const btVector3& o = PhysicsAccess::Body(*rb)->getWorldTransform().getOrigin();
        return {o.x(), o.y(), o.z()};
    }
};

TEST_F(SleepFixture, ScriptMovesOfASleepingBodyTeleportAndWakeIt) {
    GameObject* ball = Ball("Ball", {0, 0.3f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    ASSERT_TRUE(SettleUntilAsleep(rb));

    ball->transform()->SetPosition({2, 3, 0});
    world.RunFrames(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(BulletPosition(rb).x, 2.0f, 1e-4f);
    EXPECT_GT(BulletPosition(rb).y, 2.5f);
    world.RunFrames(100);
    EXPECT_NEAR(ball->transform()->position().x, 2.0f, 0.01f);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(SleepFixture, MovingOrChangingTheParentOfASleepingBodyTeleportsIt) {
    GameObject* holderA = world.CreateGameObject("HolderA");
    GameObject* holderB = world.CreateGameObject("HolderB");
    holderB->transform()->SetPosition({-3, 0, 0});
    GameObject* ball = Ball("Ball", {0, 0.3f, 0}, holderA->transform());
    auto* rb = ball->GetComponent<Rigidbody>();
    ASSERT_TRUE(SettleUntilAsleep(rb));

    holderA->transform()->SetPosition({3, 0, 0});
    world.RunFrames(1);
    EXPECT_NEAR(BulletPosition(rb).x, 3.0f, 1e-3f);
    ASSERT_TRUE(SettleUntilAsleep(rb));

    // Keeping the local pose under another parent moves the body to that parent.
    ball->transform()->SetParent(holderB->transform(), false);
    world.RunFrames(1);
    EXPECT_NEAR(BulletPosition(rb).x, -3.0f, 1e-3f);
    EXPECT_FALSE(rb->IsSleeping());
}

// Sleeping bodies are not looked at: engine code that places a Bullet body directly wakes it,
// and the pose is written back at the next step.
TEST_F(SleepFixture, SleepingBodyPlacedInBulletDirectlyAndWokenIsWrittenBack) {
    GameObject* ball = Ball("Ball", {0, 0.3f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    ASSERT_TRUE(SettleUntilAsleep(rb));

    const float x = ball->transform()->position().x;
    btTransform t = PhysicsAccess::Body(*rb)->getWorldTransform();
    t.setOrigin(t.getOrigin() + btVector3(1.5f, 0, 0));
    PhysicsAccess::Body(*rb)->setWorldTransform(t);
    rb->WakeUp();
    world.RunFrames(1);
    EXPECT_NEAR(ball->transform()->position().x, x + 1.5f, 1e-3f);
}

TEST_F(SleepFixture, SleepingBodiesAndPlacedStaticsAreNotSyncedPerStep) {
    for (int i = 0; i < 20; ++i) {
        GameObject* block = world.CreateGameObject("Block");
        block->transform()->SetPosition({-5.0f + static_cast<float>(i) * 0.5f, 3, 5});
        block->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    }
    GameObject* ball = Ball("Ball", {0, 0.3f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    ASSERT_TRUE(SettleUntilAsleep(rb));
    world.RunFrames(2);
    EXPECT_EQ(physics->syncedLastStep(), 0u);

    // A script moving one static collider: that one alone is synced, and it is where it was put.
    GameObject* moved = world.CreateGameObject("Moved");
    moved->AddComponent<BoxCollider>();
    world.RunFrames(1);
    EXPECT_EQ(physics->syncedLastStep(), 1u);
    world.RunFrames(1);
    EXPECT_EQ(physics->syncedLastStep(), 0u);
    moved->transform()->SetPosition({4, 0.5f, -4});
    world.RunFrames(1);
    EXPECT_EQ(physics->syncedLastStep(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4, 5, -4}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), moved);
    EXPECT_TRUE(rb->IsSleeping());

    // A parent of a static collider moving moves it too.
    GameObject* holder = world.CreateGameObject("Holder");
    moved->transform()->SetParent(holder->transform());
    world.RunFrames(1);
    holder->transform()->SetPosition({-4, 0, 0});
    world.RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({0, 5, -4}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), moved);
}

TEST_F(SleepFixture, BehavioursJoiningOrLeavingASleepingPileAreHeard) {
    GameObject* a = Ball("A", {0, 0.3f, 0});
    GameObject* b = Ball("B", {2, 0.3f, 0});
    ASSERT_TRUE(SettleUntilAsleep(a->GetComponent<Rigidbody>()));
    ASSERT_TRUE(SettleUntilAsleep(b->GetComponent<Rigidbody>()));
    world.RunFrames(3);
    EXPECT_EQ(physics->touchingPairCount(), 2u);

    // The pairs were touching all along: the newcomer hears Stay, with the contact points.
    auto* log = a->AddComponent<SleepContactLog>();
    world.RunFrames(3);
    ASSERT_EQ(log->events, (std::vector<std::string>{"Stay:Ground", "Stay:Ground", "Stay:Ground"}));
    EXPECT_GT(log->lastContacts, 0);
    EXPECT_TRUE(a->GetComponent<Rigidbody>()->IsSleeping());

    log->events.clear();
    auto* groundLog = ground->AddComponent<SleepContactLog>();
    world.RunFrames(1);
    EXPECT_EQ(log->events, std::vector<std::string>{"Stay:Ground"});
    EXPECT_EQ(groundLog->events.size(), 2u);  // one Stay per ball

    // The ground moving away ends both pairs even though nothing is awake.
    log->events.clear();
    groundLog->events.clear();
    ground->transform()->SetPosition({0, -50, 0});
    world.RunFrames(5);  // Bullet's broadphase drops stale pairs over a few steps
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.back(), "Exit:Ground");
    auto count = [&](const std::string& e) {
        return std::count(groundLog->events.begin(), groundLog->events.end(), e);
    };
    EXPECT_EQ(count("Exit:A"), 1);
    EXPECT_EQ(count("Exit:B"), 1);
    EXPECT_EQ(groundLog->events.back().substr(0, 5), "Exit:");
    EXPECT_EQ(physics->touchingPairCount(), 0u);
}

}  // namespace
}  // namespace engine
