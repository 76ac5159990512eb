/*
 * Runs small 3D scenes frame by frame and checks what the physics layer reports and where bodies
 * end up. Most tests build boxes and balls with the fixture, attach a contact log, advance a fixed
 * number of 0.02 s frames, and compare the log's condensed sequence or the final positions. Others
 * cover raycasts, constraints, joints, step listeners and repeatability. The frame counts and
 * distances belong together: changing a size, a height or the frame time shifts when contacts
 * begin and end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

/// Records every contact callback as "Kind:otherName".
class PhysContactLog : public Behaviour {
    CSIM_CLASS(PhysContactLog, Behaviour)
public:
    std::vector<std::string> events;
    // Holds the data of the latest Enter or Stay. Exit leaves it alone, so the last real contact
    // can still be read afterwards.
    Collision lastCollision;

    void OnTriggerEnter(Collider* o) override { events.push_back("TriggerEnter:" + o->name()); }
    void OnTriggerStay(Collider* o) override { events.push_back("TriggerStay:" + o->name()); }
    void OnTriggerExit(Collider* o) override { events.push_back("TriggerExit:" + o->name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.collider->name());
        lastCollision = c;
    }
    void OnCollisionStay(const Collision& c) override {
        events.push_back("CollisionStay:" + c.collider->name());
        lastCollision = c;
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back("CollisionExit:" + c.collider->name());
    }

    // Counts exact matches, name included, so objects that share a name are counted together.
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
    /// Events with the Stay entries collapsed, e.g. "TriggerEnter:A TriggerStay:A* TriggerExit:A".
    std::string Shape() const {
        // Only Stay entries collapse. A repeated Enter or Exit stays visible in the result, which
        // lets a comparison with the full string prove that each came once.
        std::string out;
        std::string last;
        for (const auto& e : events) {
            if (e == last && e.find("Stay") != std::string::npos) continue;
            if (!out.empty()) out += ' ';
            out += e.find("Stay") != std::string::npos ? e + "*" : e;
            last = e;
        }
        return out;
    }
};
CSIM_REFLECT(PhysContactLog) {}

namespace {

struct PhysicsFixture : ::testing::Test {
    World world;
    PhysicsFixture() { world.SetFrameTime(0.02f); }

    // Makes a collider without a Rigidbody, so the box is static unless the test parents it under
    // a body.
    GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool trigger = false) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }
    // Makes a sphere that has its own Rigidbody. It falls under gravity unless kinematic is set,
    // in which case it stays where its transform puts it.
    GameObject* Ball(const char* name, Vector3 pos, float radius = 0.25f, bool kinematic = false) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return go;
    }
};

TEST_F(PhysicsFixture, SphereFallingThroughTriggerGetsEnterStaysExit) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
    GameObject* ball = Ball("Ball", {0, 3, 0});
    auto* zoneLog = zone->AddComponent<PhysContactLog>();
    auto* ballLog = ball->AddComponent<PhysContactLog>();
    world.RunFrames(120);
    EXPECT_LT(ball->transform()->position().y, -3.0f);  // triggers do not stop it
    EXPECT_EQ(zoneLog->Shape(), "TriggerEnter:Ball TriggerStay:Ball* TriggerExit:Ball");
    EXPECT_EQ(ballLog->Shape(), "TriggerEnter:Zone TriggerStay:Zone* TriggerExit:Zone");
    // Roughly 1.5 m of overlap (1 m zone plus the diameter) crossed at 6-7 m/s: a handful of steps.
    EXPECT_GE(zoneLog->Count("TriggerStay:Ball"), 3);
    // Falling freely from y 3, the ball touches the zone at y 0.75 after about 0.68 s and leaves
    // it at y -0.75 after about 0.87 s, which is some 10 frames. The bounds leave room on both
    // sides.
    EXPECT_LE(zoneLog->Count("TriggerStay:Ball"), 15);
}

TEST_F(PhysicsFixture, CollisionWithGroundEntersStaysAndExitsWhenLifted) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {0, 1, 0});
    auto* log = ball->AddComponent<PhysContactLog>();
    auto* groundLog = ground->AddComponent<PhysContactLog>();
    world.RunFrames(100);
    // The ground's top is at y 0, so the centre of the resting ball is one radius, 0.25, above it.
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
    EXPECT_EQ(log->Shape(), "CollisionEnter:Ground CollisionStay:Ground*");
    EXPECT_EQ(groundLog->Shape(), "CollisionEnter:Ball CollisionStay:Ball*");
    const Collision& c = log->lastCollision;
    EXPECT_EQ(c.gameObject, ground);
    // The ground has no Rigidbody, so the field is null and the transform is that of the
    // collider's own object.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, ground->transform());
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_GT(c.GetContact(0).normal.y, 0.9f);  // from the ground towards the ball
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(groundLog->lastCollision.rigidbody, ball->GetComponent<Rigidbody>());

    auto* rb = ball->GetComponent<Rigidbody>();
    // As a kinematic body the ball keeps the height it is given next, far above the ground, so the
    // contact has to end.
    rb->SetIsKinematic(true);
    ball->transform()->SetPosition({0, 5, 0});
    world.RunFrames(5);
    EXPECT_EQ(log->Shape(), "CollisionEnter:Ground CollisionStay:Ground* CollisionExit:Ground");
    EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
}

TEST_F(PhysicsFixture, TriggerOnChildOfKinematicBodyReportsToBothObjects) {
    GameObject* vehicle = world.CreateGameObject("Vehicle");
    vehicle->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* vehicleLog = vehicle->AddComponent<PhysContactLog>();
    // The scoop gets no Rigidbody of its own; it belongs to the one on its parent, and that is
    // what lets it report against the stone, which has none either.
    GameObject* scoop = Box("Scoop", {0, 0, 0}, {1, 1, 1}, true);
    scoop->transform()->SetParent(vehicle->transform(), false);
    scoop->transform()->SetLocalPosition({0, 0, 2});
    auto* scoopLog = scoop->AddComponent<PhysContactLog>();
    GameObject* stone = world.CreateGameObject("Stone");
    stone->SetTag("stone");
    stone->transform()->SetPosition({0, 0, 6});
    stone->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* stoneLog = stone->AddComponent<PhysContactLog>();

    EXPECT_EQ(scoop->GetComponent<Collider>()->attachedRigidbody(), vehicle->GetComponent<Rigidbody>());
    // The scoop's front face starts at z 2.5 and the stone's near side is at z 5.7, so they meet
    // after 3.2 m. The rear face passes the stone's far side after 4.8 m, well within the 8 m
    // driven.
    for (int i = 0; i < 80; ++i) {  // drive 8 m forward, through the stone and past it
        vehicle->transform()->Translate({0, 0, 0.1f});
        world.Step();
    }
    EXPECT_EQ(scoopLog->Shape(), "TriggerEnter:Stone TriggerStay:Stone* TriggerExit:Stone");
    EXPECT_EQ(vehicleLog->Shape(), "TriggerEnter:Stone TriggerStay:Stone* TriggerExit:Stone");
    // The stone sees the collider it touched, the scoop, and not the vehicle that carries the
    // body.
    EXPECT_EQ(stoneLog->Shape(), "TriggerEnter:Scoop TriggerStay:Scoop* TriggerExit:Scoop");
}

TEST_F(PhysicsFixture, StaticCollidersNeverReportToEachOther) {
    GameObject* a = Box("A", {0, 0, 0}, {2, 2, 2}, true);
    // The boxes overlap and one is a trigger, so the missing Rigidbody on both sides is the reason
    // for the silence.
    Box("B", {0.5f, 0, 0}, {2, 2, 2});
    auto* log = a->AddComponent<PhysContactLog>();
    world.RunFrames(5);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsFixture, KinematicPairsReportTriggersButNotCollisions) {
    GameObject* a = Ball("A", {0, 0, 0}, 0.5f, true);
    // Two radii of 0.5 at a distance of 0.5 overlap from the first frame, so it is not a lack of
    // contact that keeps the log empty.
    GameObject* b = Ball("B", {0.5f, 0, 0}, 0.5f, true);
    auto* log = a->AddComponent<PhysContactLog>();
    world.RunFrames(3);
    EXPECT_TRUE(log->events.empty());
    // Nothing moves here; changing the flag on an existing overlap is enough to start the trigger
    // events.
    b->GetComponent<Collider>()->SetIsTrigger(true);
    world.RunFrames(3);
    EXPECT_EQ(log->Shape(), "TriggerEnter:B TriggerStay:B*");
}

struct LayerCase {
    bool trigger;
};
// Runs the same scene with a solid and with a trigger floor, since an ignored layer pair has to
// silence both kinds of callback.
class IgnoredLayers : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(IgnoredLayers, NeverReportAndNeverCollide) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, GetParam().trigger);
    floor->SetLayer(11);
    GameObject* ball = Ball("Ball", {0, 1, 0});
    ball->SetLayer(10);
    auto* log = ball->AddComponent<PhysContactLog>();
    Physics::IgnoreLayerCollision(10, 11);
    // The pair was set as 10, 11 and is asked for as 11, 10, so the order of the layers must not
    // matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    world.RunFrames(60);
    EXPECT_TRUE(log->events.empty());
    // The ball was 1 m up, and 60 frames are 1.2 s of falling, so it is far below the floor unless
    // something stopped it.
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}
INSTANTIATE_TEST_SUITE_P(Physics, IgnoredLayers, ::testing::Values(LayerCase{false}, LayerCase{true}));

// Along +z from the origin lie the trigger Zone from 1.5 to 2.5, Near from 4.5 to 5.5 and Far from
// 9.5 to 10.5. Part sits at y 5, off that line. No frame runs before the queries, so they must see
// the colliders where the transforms have just put them.
TEST_F(PhysicsFixture, RaycastsRespectLayerMasksAndTriggers) {
    LayerMask::SetLayerName(8, "Ground");
    Box("Near", {0, 0, 5}, {2, 2, 1});
    Box("Zone", {0, 0, 2}, {2, 2, 1}, true);
    GameObject* far = Box("Far", {0, 0, 10}, {2, 2, 1});
    far->SetLayer(8);
    GameObject* body = world.CreateGameObject("Body");
    body->transform()->SetPosition({0, 5, 0});
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* part = Box("Part", {0, 0, 0}, {1, 1, 1});
    part->transform()->SetParent(body->transform(), false);
    part->transform()->SetLocalPosition({0, 0, 3});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Zone");
    // With triggers ignored the ray passes through Zone and stops at the front face of Near: 5
    // minus half its depth of 1 gives 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity,
                                 LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The mask holds layer 8 alone, so the ray passes both nearer boxes and reaches Far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask("Ground")));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    // A range of 4 ends short of Near's face at 4.5, and Zone is ignored as a trigger.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, LayerMask::kDefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));

    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), part);
    // For a child collider the hit names the part that was struck, while rigidbody and transform
    // are those of the parent body.
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, body->transform());

    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::kAllLayers);
    // Results come nearest first, and the trigger is among them because the default trigger
    // setting is used.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Zone");
    EXPECT_EQ(all[1].collider->name(), "Near");
    EXPECT_EQ(all[2].collider->name(), "Far");
    auto near =
        Physics::OverlapSphere({0, 0, 5}, 1.0f, LayerMask::kAllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->name(), "Near");
}

// Three ways in which a collider can leave the simulation without moving. Each must end the
// contact like a real separation.
enum class GoAway { Disable, Destroy, Deactivate };
class ColliderGoingAway : public PhysicsFixture, public ::testing::WithParamInterface<GoAway> {};

TEST_P(ColliderGoingAway, SendsExitOnce) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<PhysContactLog>();
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f, true);
    world.RunFrames(3);
    ASSERT_EQ(log->Shape(), "TriggerEnter:Ball TriggerStay:Ball*");
    switch (GetParam()) {
        case GoAway::Disable:
            ball->GetComponent<Collider>()->SetEnabled(false);
            break;
        case GoAway::Destroy:
            engine::Destroy(ball->GetComponent<Collider>());
            break;
        case GoAway::Deactivate:
            ball->SetActive(false);
            break;
    }
    // Several frames are run so that a repeated Exit would show up; the log does not collapse
    // those.
    world.RunFrames(5);
    EXPECT_EQ(log->Shape(), "TriggerEnter:Ball TriggerStay:Ball* TriggerExit:Ball");
}
INSTANTIATE_TEST_SUITE_P(Physics, ColliderGoingAway,
                         ::testing::Values(GoAway::Disable, GoAway::Destroy, GoAway::Deactivate));

TEST_F(PhysicsFixture, ReenabledColliderEntersAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<PhysContactLog>();
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f, true);
    world.RunFrames(2);
    ball->SetActive(false);
    world.RunFrames(2);
    ball->SetActive(true);
    world.RunFrames(2);
    // Deactivating ends the contact and reactivating starts a new one, hence two Enters. The ball
    // is still inside at the end, so there is just one Exit.
    EXPECT_EQ(log->Count("TriggerEnter:Ball"), 2);
    EXPECT_EQ(log->Count("TriggerExit:Ball"), 1);
}

TEST_F(PhysicsFixture, SwitchingToTriggerEndsTheCollision) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("Ball", {0, 0.3f, 0});
    auto* log = ball->AddComponent<PhysContactLog>();
    world.RunFrames(20);
    // The collision must end before the trigger contact begins. Two frames are too short for the
    // ball to drop through the 1 m thick ground, so no TriggerExit is expected.
    ball->GetComponent<Collider>()->SetIsTrigger(true);
    world.RunFrames(2);
    EXPECT_EQ(log->Shape(),
              "CollisionEnter:Ground CollisionStay:Ground* CollisionExit:Ground TriggerEnter:Ground "
              "TriggerStay:Ground*");
}

TEST_F(PhysicsFixture, KinematicCanBeSwitchedAtRunTime) {
    GameObject* ball = Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    world.RunFrames(20);
    const float y0 = ball->transform()->position().y;
    // 20 frames are 0.4 s, in which a free fall covers about 0.78 m, so the ball is near y 9.2.
    EXPECT_LT(y0, 9.5f);
    rb->SetIsKinematic(true);
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, y0);
    // Turning kinematic clears the velocity, so after the switch back below the ball starts its
    // fall anew from rest.
    EXPECT_EQ(rb->velocity().magnitude(), 0.0f);
    rb->SetIsKinematic(false);
    world.RunFrames(20);
    EXPECT_LT(ball->transform()->position().y, y0 - 0.5f);
}

TEST_F(PhysicsFixture, KinematicBucketLiftsStonesFromAPile) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> stones;
    // Builds two layers of two rows with five stones each. Stone 17 has 17 % 5 = 2, so x is 0; 17
    // / 10 = 1, so y is 0.65; and (17 / 5) % 2 = 1, so z is 0.
    for (int i = 0; i < 20; ++i) {
        GameObject* s =
            Ball("Stone",
                 {-1.0f + 0.5f * static_cast<float>(i % 5), 0.2f + 0.45f * static_cast<float>(i / 10),
                  -0.5f + 0.5f * static_cast<float>((i / 5) % 2)},
                 0.2f);
        s->SetTag("stone");
        stones.push_back(s);
    }
    world.RunFrames(50);
    GameObject* arm = world.CreateGameObject("Arm");
    // The bucket is 0.2 thick, so its top starts at y -0.2, below the ground's surface and under
    // the whole pile. Being kinematic, it can rise through the static ground.
    arm->transform()->SetPosition({0, -0.3f, 0});
    arm->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* bucket = Box("Bucket", {0, 0, 0}, {4, 0.2f, 3});
    bucket->transform()->SetParent(arm->transform(), false);
    for (int i = 0; i < 100; ++i) {  // 2 m up at 1 m/s
        arm->transform()->Translate({0, 0.02f, 0}, Space::World);
        world.Step();
    }
    int lifted = 0;
    // The bucket's top ends at y 1.8, so a stone above 1.5 was carried up. Only half of them must
    // make it, since some may roll off the edge.
    for (GameObject* s : stones) lifted += s->transform()->position().y > 1.5f;
    EXPECT_GE(lifted, 10);
}

TEST_F(PhysicsFixture, FrozenAxesStayPut) {
    GameObject* box = world.CreateGameObject("Crate");
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    world.Step();
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    // The x part must be swallowed by the frozen axis, while 2 m/s upwards over 0.6 s gives about
    // 1.2 m, which shows that the free axes still move.
    rb->AddForce({3, 2, 0}, ForceMode::VelocityChange);
    world.RunFrames(30);
    const Quaternion q = box->transform()->rotation();
    EXPECT_NEAR(q.w, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(box->transform()->position().x, 0.0f);
    EXPECT_GT(box->transform()->position().y, 0.5f);

    rb->SetConstraints(RigidbodyConstraints::None);
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    world.RunFrames(5);
    // 5 rad/s for 0.1 s turns the box by about 0.5 rad, and the cosine of half that angle is about
    // 0.97.
    EXPECT_LT(box->transform()->rotation().w, 0.99f);
}

TEST_F(PhysicsFixture, ChildCollidersFormOneBodyAndReportToIt) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* cart = world.CreateGameObject("Cart");
    cart->transform()->SetPosition({0, 2, 0});
    cart->AddComponent<Rigidbody>()->SetMass(10);
    auto* cartLog = cart->AddComponent<PhysContactLog>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = Box("Foot", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        wheel->transform()->SetParent(cart->transform(), false);
        wheel->transform()->SetLocalPosition({x, -0.5f, 0});
    }
    world.RunFrames(100);
    // Feet of 0.5 m, 0.5 m below the body origin: the body rests 0.75 m up, level.
    EXPECT_NEAR(cart->transform()->position().y, 0.75f, 0.03f);
    EXPECT_NEAR(cart->transform()->rotation().w, 1.0f, 1e-3f);
    // The log sits on the parent, which has no collider itself, so contacts of its children must
    // be passed up to it, separately for each child.
    EXPECT_EQ(cartLog->Count("CollisionEnter:Ground"), 2);  // one per foot
}

TEST_F(PhysicsFixture, InstantiatedBodiesSimulateIndependently) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* proto = Ball("Stone", {0, 3, 0});
    // The copy starts 2 m to the side and lower, so the two never touch and each has to land by
    // its own simulation.
    GameObject* copy = world.Instantiate(proto, Vector3{2, 1, 0}, Quaternion::identity());
    world.RunFrames(100);
    EXPECT_NEAR(proto->transform()->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(copy->transform()->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(copy->transform()->position().x, 2.0f, 0.01f);
    // Equal resting heights would not reveal a shared body, so the underlying bodies are compared
    // as well.
    EXPECT_NE(PhysicsAccess::Body(*copy->GetComponent<Rigidbody>()),
              PhysicsAccess::Body(*proto->GetComponent<Rigidbody>()));
}

TEST_F(PhysicsFixture, SpringJointHoldsWeightAtItsStretch) {
    GameObject* weight = Ball("Weight", {0, 0, 0});
    weight->GetComponent<Rigidbody>()->SetDrag(1.0f);
    auto* joint = weight->AddComponent<SpringJoint>();
    joint->autoConfigureConnectedAnchor = false;
    joint->connectedAnchor = {0, 0, 0};
    joint->spring = 100;
    joint->damper = 5;
    // 6 s give the drag and the damper time to calm the swing before the rest position is read.
    world.RunFrames(300);
    // Static stretch m*g/k below the anchor.
    EXPECT_NEAR(weight->transform()->position().y, -9.81f / 100, 0.01f);
}

TEST_F(PhysicsFixture, StepListenersRunAroundTheBulletStep) {
    auto& physics = world.GetSystem<PhysicsSystem>();
    std::vector<std::string> calls;
    physics.AddStepListener(PhysicsSystem::StepPhase::BeforeStep, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        calls.push_back("before");
    });
    const int id = physics.AddStepListener(PhysicsSystem::StepPhase::AfterStep,
                                           [&](float) { calls.push_back("after"); });
    world.Step();
    physics.RemoveStepListener(id);
    world.Step();
    // One 0.02 s frame makes exactly one physics step. After the removal only the listener that
    // was registered first still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "before"}));
}

// Drops 50 balls onto a plate, simulates 4 s, and folds the final poses into one number. The world
// is local to the call, so each call starts afresh, and the balls are hashed in creation order
// because the result depends on the order.
uint64_t SettleHash() {
    World w;
    w.SetFrameTime(0.02f);
    GameObject* ground = w.CreateGameObject("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 50; ++i) {
        GameObject* b = w.CreateGameObject("Ball");
        // Ball 31 has 31 % 5 = 1, so x is -0.55; 31 / 25 = 1, so y is 1.5; and (31 / 5) % 5 = 1,
        // so z is -0.55 plus a shift of 0.31. The growing shift keeps the upper balls from
        // standing exactly on the lower ones.
        b->transform()->SetPosition(
            {-1.0f + 0.45f * static_cast<float>(i % 5), 1.0f + 0.5f * static_cast<float>(i / 25),
             -1.0f + 0.45f * static_cast<float>((i / 5) % 5) + 0.01f * static_cast<float>(i)});
        b->AddComponent<SphereCollider>()->SetRadius(0.2f);
        b->AddComponent<Rigidbody>();
        balls.push_back(b);
    }
    for (int i = 0; i < 200; ++i) w.Step();
    uint64_t h = 1469598103934665603ull;
    for (GameObject* b : balls) {
        const Vector3 p = b->transform()->position();
        const Quaternion q = b->transform()->rotation();
        const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, v, sizeof v);
        // Works on the raw bytes in the manner of FNV-1a, first xor, then multiply, so even a
        // difference in the last bit of one float counts, which a tolerance would hide.
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

TEST(PhysicsDeterminism, SettlingSpheresHashTheSameEveryRun) {
    // Compares two runs with each other and not with a stored value, so the result may differ
    // between platforms as long as it repeats on each.
    EXPECT_EQ(SettleHash(), SettleHash());
}

}  // namespace
}  // namespace engine
