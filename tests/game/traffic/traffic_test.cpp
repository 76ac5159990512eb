// Traffic cars on their waypoint loops, their sensor rays and horn, and the zones that switch a
// traffic group on while the player is near.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/traffic/AIMovement.h"
#include "game/traffic/TrafficManager.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::Vector3;
using engine::testing::SceneFixture;

// One car at the origin facing +z on a straight path far ahead, and an obstacle to place.
std::string Road(const std::string& obstacleTag, float obstacleZ, float obstacleWidth = 1, float obstacleY = 0.8f) {
    // The car's box is 4.4 long and centred on its origin, so its nose is at z 2.2. The obstacle
    // is 1 deep, so one placed at 7 has its near face at 6.5. The waypoint at 400 is too far to be
    // reached in these tests, and the horn does not play on waking, so a playing horn means a
    // honk.
    return R"({"objects": [
      {"name": "Path", "children": [{"name": "Far", "transform": {"position": [0, 0, 400]}}]},
      {"name": "Car", "tag": "Traffic", "components": {
         "Rigidbody": {"isKinematic": true, "useGravity": false},
         "BoxCollider": {"size": [1.9, 1.5, 4.4], "center": [0, 0.85, 0]},
         "AudioSource": {"clip": "asset:horn", "playOnAwake": false},
         "AIMovement": {"PathGroup": "/Path", "speed": 1, "sensorPlace": 0.8, "distFrompath": 1,
                        "gobjTyre1": "./Tyre", "TrafficHorn": ".:AudioSource"}},
       "children": [{"name": "Tyre"}]},
      {"name": "Obstacle", "tag": ")" +
           obstacleTag + R"(", "transform": {"position": [0, )" + std::to_string(obstacleY) + ", " +
           std::to_string(obstacleZ) + R"(]},
       "components": {"BoxCollider": {"size": [)" +
           std::to_string(obstacleWidth) + R"(, 1.5, 1]}}}
    ]})";
}

// One row of the sensor table. The height comes last with a default so that most rows can leave it
// out.
struct SensorCase {
    const char* name;
    const char* tag;
    float bodyZ;  ///< centre of a 1 m deep, 1.5 m high obstacle ahead of the car's origin
    bool stops;
    float bodyY = 0.8f;  ///< its centre's height
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// SensorCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SensorCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no scene of its own; the test body builds a new one for each parameter.
class TrafficSensors : public ::testing::TestWithParam<SensorCase> {};

// The rows fix the reach of the sensors from both ends. A body at 9.3 has its near face at 8.8 and
// stops the car, while one at 10.5 starts at 10 and does not. At 3.0 the near face is at 2.5, just
// ahead of the nose, and must still count.
TEST_P(TrafficSensors, StopForTrafficAndThePlayerWithinTheRaysOnly) {
    const SensorCase c = GetParam();
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(Road(c.tag, c.bodyZ, 1, c.bodyY)));
    auto* car = scene.Script<AIMovement>("/Car");
    scene.world.Advance(0.35f);  // the first sensor pass is 0.3 s in
    // A stopped car is one whose speed is 0, and its tyres must stop with it. Being blocked by
    // other traffic leaves hitplayer false; only the Player tag sets it.
    EXPECT_EQ(car->speed == 0, c.stops);
    EXPECT_EQ(car->TyresRotating, !c.stops);
    EXPECT_EQ(car->hitplayer, c.stops && std::string(c.tag) == "Player");
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Traffic, TrafficSensors,
                         ::testing::Values(SensorCase{"CarNearTheRaysStart", "Traffic", 5.5f, true},
                                           SensorCase{"CarAtTheFarEnd", "Traffic", 9.3f, true},
                                           SensorCase{"CarBeyondTheRays", "Traffic", 10.5f, false},
                                           // Closer than where the rays start: it would be hit.
                                           SensorCase{"CarBehindTheRaysStart", "Traffic", 3.0f, true},
                                           SensorCase{"PlayerAhead", "Player", 7.0f, true},
                                           // A truck body from 0.87 m to 2.37 m above the road.
                                           SensorCase{"HighTruckBodyAhead", "Player", 7.0f, true, 1.62f},
                                           SensorCase{"AnythingElseAhead", "Untagged", 6.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopping must not be final. The car keeps no memory of the obstacle beyond the next sensor pass
// and gets back the speed of 1 that the scene gave it.
TEST(TrafficCar, DrivesOnWithinASensorPassOnceTheCarAheadHasGone) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(Road("Traffic", 7)));
    auto* car = scene.Script<AIMovement>("/Car");
    scene.world.Advance(1.0f);
    ASSERT_EQ(car->speed, 0);
    const float z = scene.Object("/Car")->transform()->position().z;
    // Moved 30 to the side at the same distance ahead, so only its absence from the lane can
    // release the car.
    scene.Object("/Obstacle")->transform()->SetPosition({30, 0.8f, 7});
    // A little more than the 0.3 seconds between passes, so at least one pass sees the empty road.
    scene.world.Advance(0.32f);
    EXPECT_EQ(car->speed, 1);
    EXPECT_TRUE(car->TyresRotating);
    scene.world.Advance(1.0f);
    // Speed alone could be restored on a car that stays put, so the position is checked too, with
    // room for a slow start.
    EXPECT_GT(scene.Object("/Car")->transform()->position().z, z + 0.5f);
}

TEST(TrafficCar, APlayerAcrossTheRoadMakesItHonkAtOnceAndEveryTenSeconds) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(Road("Player", 7, 6)));
    auto* car = scene.Script<AIMovement>("/Car");
    auto* horn = scene.Script<engine::AudioSource>("/Car");
    scene.world.Advance(0.35f);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_TRUE(car->onceplayhorn);
    scene.world.Advance(5);
    EXPECT_FALSE(horn->isPlaying());
    scene.world.Advance(5.1f);  // 10 s after the first honk, still blocked
    EXPECT_TRUE(horn->isPlaying());
    // The way clears: no more honking, and the car drives on.
    scene.Object("/Obstacle")->transform()->SetPosition({30, 0.8f, 7});
    // Twelve seconds run past about 20.3 s, when the next honk would have been due, so the cleared
    // flag and the silent horn show that the repeat has ended.
    scene.world.Advance(12);
    EXPECT_GT(car->speed, 0);
    EXPECT_FALSE(car->onceplayhorn);
    EXPECT_FALSE(horn->isPlaying());
}

// The car is kinematic, so contact does not hold it back: if it drove on, it would push the truck
// along. It therefore has to notice the truck at its side and stop by itself.
TEST(TrafficCar, NeverShovesThePlayerThatDrivesIntoItsSide) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Ground", "components": {"BoxCollider": {"size": [200, 1, 200], "center": [0, -0.5, 0]}}},
      {"name": "Path", "children": [{"name": "Far", "transform": {"position": [0, 0, 400]}}]},
      {"name": "Car", "tag": "Traffic", "components": {
         "Rigidbody": {"isKinematic": true, "useGravity": false},
         "BoxCollider": {"size": [1.9, 1.5, 4.4], "center": [0, 0.85, 0]},
         "AIMovement": {"PathGroup": "/Path", "speed": 4, "sensorPlace": 0.8, "distFrompath": 1}}},
      {"name": "Truck", "tag": "Player", "transform": {"position": [3.5, 1.05, 4]},
       "components": {"Rigidbody": {"mass": 3000}, "BoxCollider": {"size": [2, 2, 6]}}}
    ]})"));
    auto* truck = scene.Script<engine::Rigidbody>("/Truck");
    auto* car = scene.Script<AIMovement>("/Car");
    // The player steers into the side of the passing car, then holds still against it.
    float carZWhenHit = -1;
    // The truck is steered only for the first 40 frames and then left to rest against the car. Its
    // vertical speed is passed through, so gravity keeps acting on it.
    for (int frame = 0; frame < 180; ++frame) {
        if (frame < 40) truck->SetVelocity({-2, truck->velocity().y, 0});
        scene.Frames(1);
        // Records where the car first stood still. It starts at z 0 and drives towards +z, so -1
        // cannot be a real position and safely means not stopped yet.
        if (carZWhenHit < 0 && car->speed == 0) carZWhenHit = scene.Object("/Car")->transform()->position().z;
    }
    ASSERT_GE(carZWhenHit, 0) << "the car never stopped for the truck at its side";
    EXPECT_EQ(car->speed, 0);
    // The car must also stay stopped for the remaining frames; creeping forward in short bursts
    // would show here as a changed position.
    EXPECT_NEAR(scene.Object("/Car")->transform()->position().z, carZWhenHit, 0.05f);
    // The car did not carry the truck along its way.
    EXPECT_NEAR(scene.Object("/Truck")->transform()->position().z, 4, 0.1f);
}

// The car starts with its counter at 1, aimed at B, and stands 1 away from it. That is inside
// distFrompath 1.5, so B counts as reached at once and the counter wraps from 1 to 0 instead of
// running off the list.
TEST(TrafficCar, AfterTheLastWaypointItHeadsForTheFirst) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Path", "children": [{"name": "A", "transform": {"position": [0, 0, 10]}},
                                    {"name": "B", "transform": {"position": [10, 0, 10]}}]},
      {"name": "Car", "transform": {"position": [10, 0, 9]},
       "components": {"AIMovement": {"PathGroup": "/Path", "speed": 4, "distFrompath": 1.5, "intAICounter": 1}}}
    ]})"));
    auto* car = scene.Script<AIMovement>("/Car");
    scene.Frames(2);
    EXPECT_EQ(car->intAICounter, 0);
    // At speed 4 the car covers about 6 in this time, which brings it from x 10 to about 4.
    scene.world.Advance(1.5f);
    // On its way back towards A, turned after it.
    EXPECT_LT(scene.Object("/Car")->transform()->position().x, 6);
    EXPECT_LT(scene.Object("/Car")->transform()->forward().x, -0.5f);
    // The car turns about the vertical axis only; a tilt in x or z would lift or lean it on a flat
    // road.
    const Vector3 e = scene.Object("/Car")->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0, 0.01f);
    EXPECT_NEAR(e.z, 0, 0.01f);
}

// A point comes before its own children, and siblings keep their scene order. Points that only
// group others are waypoints as well, but the path group itself is not in the list.
TEST(TrafficCar, ANestedPathGroupGivesItsPointsDepthFirst) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Path", "children": [
        {"name": "A", "children": [{"name": "A1", "children": [{"name": "A1a"}]}, {"name": "A2"}]},
        {"name": "B"}]},
      {"name": "Car", "components": {"AIMovement": {"PathGroup": "/Path"}}}
    ]})"));
    auto* car = scene.Script<AIMovement>("/Car");
    std::string order;
    for (const auto& t : car->transformsWayPoints) order += t->gameObject()->name() + " ";
    EXPECT_EQ(order, "A A1 A1a A2 B ");
    EXPECT_EQ(car->me.get(), scene.Object("/Car")->transform());
    EXPECT_TRUE(car->TyresRotating);
}

// The trigger reaches from z 15 to 25, so the player begins outside it at the origin. Path is a
// sibling of Cars and not a child, so it stays active when the group is switched off.
constexpr const char* kZone = R"({"objects": [
  {"name": "Zone", "tag": "traffictrig", "transform": {"position": [0, 0, 20]},
   "components": {"BoxCollider": {"isTrigger": true, "size": [20, 4, 10], "center": [0, 2, 0]},
                  "TrafficManager": {"TrafficObj": "./Cars"}},
   "children": [
     {"name": "Path", "children": [{"name": "P1", "transform": {"position": [30, 0, 0]}}]},
     {"name": "Cars", "children": [{"name": "Car", "tag": "Traffic",
        "components": {"AIMovement": {"PathGroup": "../../Path", "speed": 2, "distFrompath": 1}}}]}]},
  {"name": "Player", "tag": "Player", "components": {"BoxCollider": {}, "Rigidbody": {"useGravity": false},
                                                      "PlayerScript": {}}}
]})";

// Switching the group off pauses it and does not reset it. The car's x is taken while it runs,
// compared while it is off, and used again as the starting point after it resumes.
TEST(TrafficZone, CarsRunOnlyWhileThePlayerIsInTheZoneAndCarryOnWhereTheyWere) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(kZone));
    engine::GameObject* cars = scene.Object("/Zone/Cars");
    engine::Transform* car = scene.Object("/Zone/Cars/Car")->transform();
    EXPECT_FALSE(cars->activeSelf());  // off until the player comes near
    engine::Transform* player = scene.Object("/Player")->transform();
    player->SetPosition({0, 1, 20});
    // Moving the player does not switch anything by itself; a few frames are needed for the
    // physics step to report the trigger.
    scene.Frames(3);
    EXPECT_TRUE(cars->activeSelf());
    scene.world.Advance(1);
    const float x = car->position().x;
    EXPECT_GT(x, 1.5f);
    // Now 35 short of the zone's near edge. The car can still roll a little during the frames
    // before the exit is noticed, and the 0.2 allowed below covers that.
    player->SetPosition({0, 1, -20});
    scene.Frames(3);
    EXPECT_FALSE(cars->activeSelf());
    scene.world.Advance(2);
    EXPECT_NEAR(car->position().x, x, 0.2f);  // a switched-off group stands still
    // Called by hand while the player is still away, so this checks resuming without the trigger.
    // At speed 2 the car must gain more than 1.5 in one second from where it stood.
    scene.Script<TrafficManager>("/Zone")->Activatraffic();
    scene.world.Advance(1);
    EXPECT_GT(car->position().x, x + 1.5f);
}

// Enabling the manager puts the group into its off state, as at the first start, even if the
// traffic was running before. Code that toggles the component must call Activatraffic again to get
// the cars back.
TEST(TrafficZone, ReenablingTheZoneSwitchesItsTrafficOff) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(kZone));
    auto* zone = scene.Script<TrafficManager>("/Zone");
    zone->Activatraffic();
    EXPECT_TRUE(scene.Object("/Zone/Cars")->activeSelf());
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    EXPECT_FALSE(scene.Object("/Zone/Cars")->activeSelf());
}

}  // namespace
}  // namespace game
