// The free-roam manager: where the player is put back after a mission or a mode's level list,
// what its start writes and shows, and the switches between walking and driving.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/Level9.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using engine::Vector3;
using engine::testing::SceneFixture;
namespace k = keys;

// A small world: a mission point group (trigger, marker, return reference), the named places,
// the person, the parked truck and the manager's objects.
constexpr const char* kWorld = R"({"objects": [
  {"name": "GM", "components": {"GamanagerScript": {"Controls": "/Controls", "FreeRoamTutorial": "/Tutorial",
      "map": "/Map", "EngineBtn": "/EngineBtn", "Redbtn": "/Redbtn", "Greenbtn": "/Greenbtn",
      "ExitVehicle": "/ExitVehicle", "Truck": "/TruckTemplate"}}},
  {"name": "Controls", "active": false}, {"name": "Tutorial", "active": false}, {"name": "Map", "active": false},
  {"name": "EngineBtn", "active": false}, {"name": "Redbtn", "active": false}, {"name": "Greenbtn"},
  {"name": "ExitVehicle", "active": false},
  {"name": "TruckTemplate", "active": false},
  {"name": "World", "components": {"Level9": {"ThirdPlayer": "/World/Third", "Player": "/World/Third/Person",
      "PlayerPhysics": "/World/Third/Person", "Vehicle": "/World/Parked", "VehicleIcon": "/World/Icon",
      "TutCam": "/World/TutCam", "PersonCam": "/World/PersonCam", "Tick": "/World/Tick",
      "RoadLock": "/World/RoadLock", "CraneLock": "/World/CraneLock", "LoaderLock": "/World/LoaderLock",
      "ManualExcLock": "/World/ManualExcLock", "tourSeconds": 1,
      "MissionTicks": ["/World/T0", "/World/T1", "/World/T2"]}},
   "children": [
    {"name": "Third", "children": [{"name": "Person", "transform": {"position": [1, 0, 1]}}]},
    {"name": "Parked"}, {"name": "Icon", "active": false},
    {"name": "TutCam", "active": false}, {"name": "PersonCam", "active": false}, {"name": "Tick", "active": false},
    {"name": "RoadLock"}, {"name": "CraneLock"}, {"name": "LoaderLock"}, {"name": "ManualExcLock"},
    {"name": "T0", "active": false}, {"name": "T1", "active": false}, {"name": "T2", "active": false},
    {"name": "CranePoint", "transform": {"position": [100, 0, 50]}, "children": [
      {"name": "Trigger", "tag": "CraneL2"}, {"name": "Marker"},
      {"name": "Return", "transform": {"position": [0, 1, -8]}}]},
    {"name": "LoadPoint", "transform": {"position": [-40, 0, 10]}, "children": [
      {"name": "Trigger", "tag": "LoadL1"}, {"name": "Marker"},
      {"name": "Return", "transform": {"position": [0, 0, 0]}}]},
    {"name": "NoReturnPoint", "children": [{"name": "Trigger", "tag": "ForkL2"}]},
    {"name": "Stunt Mode", "transform": {"position": [10, 0, 100]}},
    {"name": "House Construction", "transform": {"position": [-100, 0, 100]}},
    {"name": "Road Construction", "transform": {"position": [100, 0, 100]}},
    {"name": "Crane Mode", "transform": {"position": [-90, 0, -20]}}
   ]}
]})";

// Each axis is checked on its own, so the tolerance is a limit per coordinate and not a distance,
// and a failure names the axis that is off. The default of 0.001 suits positions computed straight
// from offsets; the test that sets a person down on the ground passes 0.02 instead.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// The constructor makes the world current before a test body runs, so a test can write PlayerPrefs
// first and load the scene afterwards. That order matters because the manager reads those keys
// when it starts.
struct Level9Test : ::testing::Test {
    SceneFixture scene;
    Level9Test() { scene.world.MakeCurrent(); }
    // The manager is looked up on each call, so this works only after a scene with /World has been
    // loaded.
    Level9* roam() { return scene.Script<Level9>("/World"); }
    // Reads the object's own switch and ignores its parents, so the person can be checked apart
    // from the Third object that holds them.
    bool Active(const char* path) { return scene.Object(path)->activeSelf(); }
};

// The scene is loaded but not started here, because a started manager writes Mission itself and
// would disturb the cases. ReturnPlacement is static and works from the saved keys and the objects
// in the current world.
TEST_F(Level9Test, ReturnPlacementFollowsThePendingMissionThenTheEntryKeys) {
    ASSERT_TRUE(scene.Load(kWorld));
    struct Case {
        std::string mission;
        std::string_view entryKey;  ///< set to 2 besides the mission; empty for none
        Vector3 vehicle, person;
    } cases[] = {
        // Mission points: beside child 2 of the trigger's parent (100, 1, 42).
        {"CraneL2", {}, {100, 3.5f, 42}, {93, 3.5f, 42}},
        {"LoadL1", {}, {-40, 2.5f, 10}, {-30, 2.5f, 10}},
        // A mission point whose group has no child 2 falls back to the origin raised by 2.
        {"ForkL2", {}, {0, 2, 0}, {0, 2, 0}},
        // A mode's own mission: its named place.
        {"CraneMode", {}, {-90, 2.34f, 0}, {-95, 2, 3}},
        // A named place missing from the world falls back as well.
        {"AutoExcavator", {}, {0, 2, 0}, {0, 2, 0}},
        // No mission: the entry keys, house before road before stunt.
        {"FreeRoam", k::StuntModeSt, {76, 2.31f, 80}, {71, 2, 85}},
        {"FreeRoam", k::RoadConstructionModeSt, {78, 2.45f, 103.5f}, {73, 2, 100}},
        {"FreeRoam", k::HouseConstructionModeSt, {-100, 2.52f, 80}, {-104.5f, 2, 83}},
        {"FreeRoam", {}, {0, 2, 0}, {0, 2, 0}},
        {"NotAMission", {}, {0, 2, 0}, {0, 2, 0}},
    };
    // Offsets differ per destination. For CraneL2 the group at (100, 0, 50) plus its Return child
    // at (0, 1, -8) gives (100, 1, 42); the vehicle goes 2.5 above that and the person 7 to the
    // left in x, at 93. For LoadL1 the person goes 10 the other way, from -40 to -30. Stunt Mode
    // at (10, 0, 100) puts the vehicle 66 further in x and 20 back in z, at (76, 2.31, 80).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission + " " + std::string(c.entryKey));
        PlayerPrefs::SetString(k::Mission, c.mission);
        // All three entry keys are written on each pass, so a 2 set by the case before cannot
        // decide this one. An empty entryKey matches none of them and leaves all three at 0.
        for (auto key : {k::StuntModeSt, k::RoadConstructionModeSt, k::HouseConstructionModeSt})
            PlayerPrefs::SetInt(key, key == c.entryKey ? 2 : 0);
        // The result holds two separate points, since the person stands beside the vehicle. In the
        // fallback cases both are the same point, (0, 2, 0).
        const Level9::Placement at = Level9::ReturnPlacement();
        ExpectNear(at.vehicle, c.vehicle);
        ExpectNear(at.person, c.person);
    }
}

// With all three keys at 2 only the order of the checks decides. The house place at (-100, 0, 100)
// gives the person (-104.5, 2, 83); road would give (73, 2, 100) and stunt (71, 2, 85), so a
// changed order shows at once.
TEST_F(Level9Test, HouseEntryWinsOverRoadAndStunt) {
    ASSERT_TRUE(scene.Load(kWorld));
    PlayerPrefs::SetString(k::Mission, "FreeRoam");
    PlayerPrefs::SetInt(k::HouseConstructionModeSt, 2);
    PlayerPrefs::SetInt(k::RoadConstructionModeSt, 2);
    PlayerPrefs::SetInt(k::StuntModeSt, 2);
    ExpectNear(Level9::ReturnPlacement().person, {-104.5f, 2, 83});
}

// The keys must be written before LoadAndStart, because the manager's start uses them to place the
// player and then resets the ones that carried the hand-over.
TEST_F(Level9Test, ReturnFromAFinishedMissionPlacesTicksAndClearsTheHandOver) {
    PlayerPrefs::SetString(k::Mission, "CraneL2");
    PlayerPrefs::SetInt(k::FreeRoamModeBack, 2);
    PlayerPrefs::SetInt(k::MissionCompleted, 1);
    PlayerPrefs::SetInt(k::FirstTimePlaying, 2);
    // Mission ticks are matched by position: done flag 1 switches on T1, the second entry of
    // MissionTicks, while T0 and T2 stay hidden.
    PlayerPrefs::SetInt(k::MissionDone(1), 1);
    ASSERT_TRUE(scene.LoadAndStart(kWorld));
    EXPECT_EQ(Level9::instance.get(), roam());
    // These are the CraneL2 positions from the placement table. They show that the start works out
    // the placement before it sets Mission to FreeRoam; the other way round, both would land at
    // the fallback (0, 2, 0).
    ExpectNear(scene.Object("/World/Parked")->transform()->position(), {100, 3.5f, 42});
    ExpectNear(scene.Object("/World/Third/Person")->transform()->position(), {93, 3.5f, 42});
    EXPECT_TRUE(Active("/World/Tick"));
    EXPECT_TRUE(Active("/World/Icon"));
    EXPECT_FALSE(Active("/World/T0"));
    EXPECT_TRUE(Active("/World/T1"));
    EXPECT_FALSE(Active("/World/T2"));
    // The hand-over is used up here: the completed flag and the return request go to 0 and Mission
    // goes back to FreeRoam, so a later start does not repeat the placement or the tick.
    EXPECT_EQ(PlayerPrefs::GetInt(k::MissionCompleted), 0);
    EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
    EXPECT_EQ(PlayerPrefs::GetInt(k::FreeRoamModeBack), 0);
    // Playermanager served the walking request at once.
    EXPECT_EQ(PlayerPrefs::GetInt(k::RoamPerson), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(k::RoamVehicle), 0);
    // Free roam opens four modes: no lock shows.
    for (const char* lock :
         {"/World/RoadLock", "/World/CraneLock", "/World/LoaderLock", "/World/ManualExcLock"})
        EXPECT_FALSE(Active(lock)) << lock;
    // The lock objects load active in kWorld, so finding them hidden is the work of the start. It
    // also saves the unlock itself, and the road gate's trigger reads this same key to choose
    // between its offer and the locked panel.
    EXPECT_EQ(PlayerPrefs::GetInt(k::RoadConstruction_Unlocked), 1);
}

// No return is requested, so the person keeps the scene's own (1, 0, 1) and is not moved to the
// fallback (0, 2, 0). FirstTimePlaying at 1 also skips the tour, which is why the person's camera
// is on straight after the start.
TEST_F(Level9Test, WithoutAReturnThePersonStaysWhereTheWorldPutsThem) {
    PlayerPrefs::SetInt(k::FirstTimePlaying, 1);
    ASSERT_TRUE(scene.LoadAndStart(kWorld));
    ExpectNear(scene.Object("/World/Third/Person")->transform()->position(), {1, 0, 1});
    EXPECT_FALSE(Active("/World/Tick"));
    EXPECT_TRUE(Active("/World/PersonCam"));
    EXPECT_FALSE(Active("/World/TutCam"));
}

// The zeros are written after the start, because the start opens these modes and would overwrite
// them. CheckLocks then reads the keys again and shows the two locks, while the loader and manual
// excavator locks stay hidden.
TEST_F(Level9Test, CheckLocksShowsTheLocksOfModesStillClosed) {
    ASSERT_TRUE(scene.LoadAndStart(kWorld));
    PlayerPrefs::SetInt(k::Crane_Unlocked, 0);
    PlayerPrefs::SetInt(k::RoadConstruction_Unlocked, 0);
    roam()->CheckLocks();
    EXPECT_TRUE(Active("/World/CraneLock"));
    EXPECT_TRUE(Active("/World/RoadLock"));
    EXPECT_FALSE(Active("/World/LoaderLock"));
    EXPECT_FALSE(Active("/World/ManualExcLock"));
}

// The tour runs only when FirstTimePlaying is 0 and the quality setting is not 1. The case with
// quality 0 leaves the key unwritten and still gets the tour.
TEST_F(Level9Test, FirstVisitFliesTheTourThenShowsTheTutorialAndMap) {
    struct Case {
        int firstTime, quality;
        bool tour;
    } cases[] = {{0, 3, true}, {0, 0, true}, {1, 3, false}, {2, 4, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "FirstTimePlaying " << c.firstTime << " quality " << c.quality);
        // Each case builds its own scene and makes that world current, so the cameras and the
        // tutorial object begin in the state kWorld gives them and not in the one the previous
        // case ended with.
        SceneFixture s;
        s.world.MakeCurrent();
        PlayerPrefs::SetInt(k::FirstTimePlaying, c.firstTime);
        if (c.quality) PlayerPrefs::SetInt(k::QuailitySetting, c.quality);
        ASSERT_TRUE(s.LoadAndStart(kWorld));
        EXPECT_EQ(s.Object("/World/TutCam")->activeSelf(), c.tour);
        EXPECT_EQ(s.Object("/World/PersonCam")->activeSelf(), !c.tour);
        // The scene sets tourSeconds to 1, so 1.2 seconds runs past the end of the tour. By then
        // the person's camera is on in every case, but the tutorial appears only where a tour came
        // first.
        s.world.Advance(1.2f);
        EXPECT_TRUE(s.Object("/World/PersonCam")->activeSelf());
        EXPECT_FALSE(s.Object("/World/TutCam")->activeSelf());
        EXPECT_EQ(s.Object("/Tutorial")->activeSelf(), c.tour);
    }
}

// Ground to stand on, and a wall that blocks one door of a truck stopped at (20, 0.5, 30).
constexpr const char* kGround = R"({"objects": [
  {"name": "Ground", "components": {"BoxCollider": {"size": [400, 1, 400], "center": [0, -0.5, 0]}}},
  {"name": "Wall", "transform": {"position": [17.4, 1.5, 30]}, "components": {"BoxCollider": {"size": [1, 3, 8]}}}
]})";

// The same manager goes through three rounds, so each entry begins from the state the previous
// exit left behind. A door is 2.4 to the side of the truck: from x 40 the person lands at 37.6. At
// x 20 the wall covers 16.9 to 17.9 and blocks 17.6, so 22.4 is used. At yaw 90 the left side
// points along +z, and -8 becomes -5.6.
TEST_F(Level9Test, GettingInAndOutAlternatesAndPlacesThePersonOnTheGroundBesideTheTruck) {
    PlayerPrefs::SetInt(k::FirstTimePlaying, 2);
    ASSERT_TRUE(scene.LoadAndStart(kWorld));
    // Loaded additively so that the started world stays. The ground's top face is at height 0,
    // which is why the expected feet are at 0.05 whatever the truck's own height.
    ASSERT_TRUE(scene.Load(kGround, "Ground", engine::LoadSceneMode::Additive));
    auto* gm = scene.Script<GamanagerScript>("/GM");
    struct Case {
        Vector3 truck;
        float yaw;
        Vector3 person;  ///< feet on the ground beside a door
    } cases[] = {
        {{40, 0.5f, 30}, 0, {37.6f, 0.05f, 30}},    // the driver's side
        {{20, 0.5f, 30}, 0, {22.4f, 0.05f, 30}},    // that side walled off: the other side
        {{-50, 0.5f, -8}, 90, {-50, 0.05f, -5.6f}}, // turned: the door turns with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck at " << c.truck.x << ", " << c.truck.z);
        gm->EnterVehicleListner();
        scene.Frames(1);
        // Player is set while driving and empty while walking. The test stops here if it is empty,
        // because the lines below move the truck through it.
        ASSERT_TRUE(gm->Player);
        EXPECT_FALSE(Active("/World/Third/Person"));
        EXPECT_FALSE(Active("/World/Parked"));
        EXPECT_TRUE(Active("/Controls"));
        EXPECT_TRUE(Active("/ExitVehicle"));
        EXPECT_TRUE(Active("/EngineBtn"));
        EXPECT_FALSE(Active("/Greenbtn"));

        gm->Player->transform()->SetPositionAndRotation(c.truck, engine::Quaternion::Euler(0, c.yaw, 0));
        // The truck was moved through its transform, so the physics side has to take over the new
        // pose before the exit looks for a free door and the ground.
        engine::Physics::SyncTransforms();
        gm->ExitVehicleListner();
        scene.Frames(1);
        EXPECT_FALSE(gm->Player);
        // The manager keeps the place where the truck was left even though Player is already
        // empty, and the parked truck is then put 0.4 above it.
        ExpectNear(gm->GetLoc(), c.truck);
        ExpectNear(scene.Object("/World/Third/Person")->transform()->position(), c.person, 0.02f);
        // The parked truck takes the driven one's place.
        ExpectNear(scene.Object("/World/Parked")->transform()->position(), c.truck + Vector3{0, 0.4f, 0});
        EXPECT_TRUE(Active("/World/Third/Person"));
        EXPECT_TRUE(Active("/World/Parked"));
        EXPECT_FALSE(Active("/Controls"));
        EXPECT_FALSE(Active("/ExitVehicle"));
        EXPECT_EQ(PlayerPrefs::GetInt(k::RoamPerson), 0);
    }
}

// An offer is held by the manager and reaches the Mission key only through AcceptMission. Walking
// away from an offer therefore leaves the saved mission as it was.
TEST_F(Level9Test, AnOfferedMissionIsWrittenOnlyWhenAccepted) {
    ASSERT_TRUE(scene.LoadAndStart(kWorld));
    EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
    roam()->OfferPending("LoadL2");
    EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
    roam()->AcceptMission();
    EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "LoadL2");
    // Accepting again, with no offer showing, changes nothing.
    PlayerPrefs::SetString(k::Mission, "FreeRoam");
    // Mission was put back to FreeRoam first; with LoadL2 still stored there, a second write of
    // the same value could not be seen.
    roam()->AcceptMission();
    EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
}

// FirstTimePlaying has to be 0 for the entry to raise it, and quality 1 keeps the tour from
// running in that state. The second entry must leave the value at 1 and not count on to 2.
TEST_F(Level9Test, OnlyTheFirstEntryRaisesFirstTimePlaying) {
    PlayerPrefs::SetInt(k::FirstTimePlaying, 0);
    PlayerPrefs::SetInt(k::QuailitySetting, 1);
    ASSERT_TRUE(scene.LoadAndStart(kWorld));
    auto* gm = scene.Script<GamanagerScript>("/GM");
    gm->EnterVehicleListner();
    // Checked before a frame has run, so the key is written inside the call itself. The single
    // frames that follow let each switch take effect before the next is asked for.
    EXPECT_EQ(PlayerPrefs::GetInt(k::FirstTimePlaying), 1);
    scene.Frames(1);
    gm->ExitVehicleListner();
    scene.Frames(1);
    gm->EnterVehicleListner();
    EXPECT_EQ(PlayerPrefs::GetInt(k::FirstTimePlaying), 1);
}

}  // namespace
}  // namespace game
