// The forklift and bulldozer tutorials on the real first levels (and a small driving school): where
// the forklift is parked, when it is let go, and how the bulldozer's zones switch the bay counter.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/drivingschool/DrivingLevels.h"
#include "game/tutorials/CraneTutorialScript.h"
#include "game/tutorials/CraneTutorialsetting.h"
#include "game/tutorials/catterpilarTutor.h"
#include "game/tutorials/forklifttutorial.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"
#include "game/vehicles/loader/loaderstonecounter.h"
#include "support/SceneFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using namespace engine;

constexpr int kSecond = 60;

// A joint turned about its local X so that its rotation quaternion's x reads `qx`.
void SetJointX(Behaviour* joint, float qx) {
    // A turn by an angle about X has sin(angle / 2) as its quaternion x, so the angle is twice the
    // arcsine, converted to degrees. For 0.31 that is about 36.1 degrees, for -0.16 about -18.4.
    // qx has to lie between -1 and 1. On a null joint the assertion leaves this helper only, and
    // the calling test runs on.
    ASSERT_NE(joint, nullptr);
    joint->transform()->SetLocalRotation(Quaternion::Euler(2 * std::asin(qx) * 180 / 3.14159265f, 0, 0));
}

// Without a camera the test is marked as failed and third person is returned, so the caller can go
// on without a crash.
VehicleCamera::View View() {
    auto* cam = FindObjectOfType<VehicleCamera>();
    EXPECT_NE(cam, nullptr);
    return cam ? cam->view() : VehicleCamera::View::ThirdPerson;
}

// Forklift level 1: a pick-up zone before the pallet, a drop zone before its place.
struct ForkliftLevel : leveltest::LevelWorld {
    // Fixture with the forklift of level 1 two seconds into play. Tests call OnTriggerEnter with a
    // zone's collider, set the fork height by hand, and let the tutorial's check run during the
    // frames that follow.
    forklifttutorial* tut = nullptr;
    void SetUp() override {
        Play(Mode::Forklift, 1);
        world.RunFrames(2 * kSecond);
        GameObject* player = gm().Player.get();
        ASSERT_NE(player, nullptr);
        tut = player->GetComponent<forklifttutorial>();
        ASSERT_NE(tut, nullptr);
        ASSERT_NE(tut->lifter.get(), nullptr);
    }
    // Names are relative to the level's root. A missing object is reported here and comes back as
    // null, since a function returning a value cannot use ASSERT.
    Collider* Zone(std::string_view name) {
        GameObject* go = At(std::string("/mode3lvl1/") + std::string(name));
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<Collider>() : nullptr;
    }
    Rigidbody* Body() { return gm().PlayerRB.get(); }
    VehicleControlButton* Brake() { return tut->VDX_UI_ref.get(); }
    // Changes the height alone and keeps the other two coordinates, since the tutorial's marks are
    // compared with the forks' local y.
    void SetLift(float h) {
        Transform* l = tut->lifter->transform();
        l->SetLocalPosition({l->localPosition().x, h, l->localPosition().z});
    }
};

TEST_F(ForkliftLevel, ThePickUpZoneParksTheForkliftBrakedAtItsPoseInTheWheelView) {
    Collider* zone = Zone("Pallet1/PickZone");
    ASSERT_NE(zone, nullptr);
    Transform* pose = At("/mode3lvl1/Pallet1/PickZone/ForkliftPos")->transform();
    ASSERT_NE(Brake(), nullptr) << "the brake button comes from the level manager";
    tut->OnTriggerEnter(zone);
    const Vector3 at = gm().Player->transform()->position();
    EXPECT_NEAR(at.x, pose->position().x, 1e-4);
    EXPECT_NEAR(at.z, pose->position().z, 1e-4);
    // The spent zone is switched off. Note the way the machine is held at this stage: by the brake
    // button pressed from code, while the body stays non-kinematic, unlike at the drop zone.
    EXPECT_FALSE(zone->enabled());
    EXPECT_TRUE(Brake()->heldFromCode());
    EXPECT_FALSE(Body()->isKinematic());
    EXPECT_EQ(View(), VehicleCamera::View::Wheel);
}

TEST_F(ForkliftLevel, TheDropZoneShowsTheLowerHintAndHoldsTheForkliftUntilTheForksAreDown) {
    // The forks are raised before the arrival, so the lowered step is not already met at its first
    // check.
    SetLift(2.0f);
    tut->OnTriggerEnter(Zone("Destination1/DropZone"));
    EXPECT_TRUE(tut->Oncecamangldrop);
    EXPECT_TRUE(Body()->isKinematic());
    EXPECT_TRUE(ActiveSelf("/Canvas/Controls/ForkliftCtrls/downpointer")) << "level 1 is the tutorial";
    // One frame more than a second, so a check that runs once a second has happened. The next
    // height, 1.46, lies under the ground mark found in ForkliftLowered, and the following check
    // lets go of everything together: flag, hint, brake and camera.
    world.RunFrames(kSecond + 1);
    EXPECT_TRUE(tut->Oncecamangldrop) << "forks still up";
    EXPECT_TRUE(Brake()->heldFromCode());
    SetLift(1.46f);
    world.RunFrames(kSecond + 1);
    EXPECT_FALSE(tut->Oncecamangldrop);
    EXPECT_FALSE(ActiveSelf("/Canvas/Controls/ForkliftCtrls/downpointer"));
    EXPECT_FALSE(Brake()->heldFromCode()) << "the forks are down: the forklift may back away";
    EXPECT_EQ(View(), VehicleCamera::View::ThirdPerson);
}

// A pallet taken from a truck needs the forks higher before the forklift is let go; one set down on
// a truck is done higher up too.
struct LiftCase {
    // truck is copied into truckpallet and selects the higher pair of marks; height is the forks'
    // local y; released is whether the step should end. Raising and lowering share this struct but
    // compare in opposite directions.
    bool truck;
    float height;
    bool released;
};

class ForkliftRaised : public ForkliftLevel, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(ForkliftRaised, TheForkliftIsLetGoOnceThePalletIsHighEnough) {
    const LiftCase c = GetParam();
    tut->OnTriggerEnter(Zone("Pallet1/PickZone"));
    // Set after the arrival, because entering a pick-up zone can write this flag itself, as the
    // driving school test shows. In the other order the case's value could be lost.
    tut->truckpallet = c.truck;
    tut->oncecamanglpick = true;  // as the pallet's pick-up sets it
    // Puts the body in the held state that goes with a picked pallet, so that its release can be
    // observed along with the brake and the camera.
    Body()->SetIsKinematic(true);
    SetLift(c.height);
    world.RunFrames(kSecond + 1);
    EXPECT_EQ(!tut->oncecamanglpick, c.released);
    EXPECT_EQ(!Body()->isKinematic(), c.released);
    EXPECT_EQ(!Brake()->heldFromCode(), c.released);
    EXPECT_EQ(View(), c.released ? VehicleCamera::View::ThirdPerson : VehicleCamera::View::Wheel);
}

// From the ground 1.5 is still too low and 1.51 is enough; from a truck the change lies between
// 2.29 and 2.3. A height of 2.0 would therefore release a ground pallet and keep a truck pallet
// held.
INSTANTIATE_TEST_SUITE_P(Heights, ForkliftRaised,
                         ::testing::Values(LiftCase{false, 1.5f, false}, LiftCase{false, 1.51f, true},
                                           LiftCase{true, 2.29f, false}, LiftCase{true, 2.3f, true}));

class ForkliftLowered : public ForkliftLevel, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(ForkliftLowered, TheDropStepEndsOnceTheForksAreLowEnough) {
    const LiftCase c = GetParam();
    tut->OnTriggerEnter(Zone("Destination1/DropZone"));
    // As in the raised test, the flag follows the arrival, and the height is set before the first
    // check can read it.
    tut->truckpallet = c.truck;
    SetLift(c.height);
    world.RunFrames(kSecond + 1);
    EXPECT_EQ(!tut->Oncecamangldrop, c.released);
}

INSTANTIATE_TEST_SUITE_P(Heights, ForkliftLowered,
                         ::testing::Values(LiftCase{false, 1.48f, true}, LiftCase{false, 1.49f, false},
                                           LiftCase{true, 2.2f, true}, LiftCase{true, 2.21f, false}));

// The untimed levels park the forklift at each pallet and place; a zone lives with its pallet, so
// only the pallet in hand can park the forklift.
struct ParkingCase {
    // parks tells whether the level should contain both the pick-up and the drop zone objects.
    int level;
    bool parks;
};

class ForkliftParkingLevels : public leveltest::LevelWorld,
                              public ::testing::WithParamInterface<ParkingCase> {};

TEST_P(ForkliftParkingLevels, OnlyTheUntimedLevelsPark) {
    const ParkingCase c = GetParam();
    Play(Mode::Forklift, c.level);
    const std::string root = "/mode3lvl" + std::to_string(c.level);
    EXPECT_EQ(At(root + "/Pallet1/PickZone") != nullptr, c.parks);
    EXPECT_EQ(At(root + "/Destination1/DropZone") != nullptr, c.parks);
    // Not each level need have a second pallet, so this part runs where one is found. Its zone
    // must be inactive in the hierarchy at the start, since a live one could park the forklift at
    // a pallet whose turn has not come.
    if (GameObject* second = At(root + "/Pallet2/PickZone")) {
        EXPECT_FALSE(second->activeInHierarchy());
    }
}

// Levels 8 and 9 stand on either side of the change from parking to no parking.
INSTANTIATE_TEST_SUITE_P(Levels, ForkliftParkingLevels,
                         ::testing::Values(ParkingCase{1, true}, ParkingCase{3, true}, ParkingCase{8, true},
                                           ParkingCase{9, false}));

// At the drops of forklift levels 5 and 10 the wheel view looks from the forklift's other side.
struct CameraCase {
    // otherSide is whether arriving at the drop zone should bring the wheel camera onto the
    // alternative pose.
    int level;
    bool otherSide;
};

class ForkliftDropCamera : public leveltest::LevelWorld, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(ForkliftDropCamera, TheFarDropsTakeTheOtherWheelCameraPose) {
    const CameraCase c = GetParam();
    Play(Mode::Forklift, c.level);
    auto* tut = gm().Player->GetComponent<forklifttutorial>();
    ASSERT_NE(tut, nullptr);
    ASSERT_NE(tut->WheelCAMERA.get(), nullptr);
    ASSERT_NE(tut->otherAngWheelCAM.get(), nullptr);
    const std::string root = "/mode3lvl" + std::to_string(c.level);
    GameObject* zone = At(root + "/Destination1/DropZone");
    ASSERT_NE(zone, nullptr);
    tut->OnTriggerEnter(zone->GetComponent<Collider>());
    // The two camera objects are compared after the arrival: if the wheel camera took over the
    // other pose, the distance is practically zero. The small tolerance absorbs float rounding,
    // and the real distance is printed on failure.
    const float apart = Vector3::Distance(tut->WheelCAMERA->transform()->position(),
                                          tut->otherAngWheelCAM->transform()->position());
    EXPECT_EQ(apart < 1e-3f, c.otherSide) << apart;
}

INSTANTIATE_TEST_SUITE_P(Levels, ForkliftDropCamera,
                         ::testing::Values(CameraCase{5, true}, CameraCase{4, false}));

// In the driving school the lesson's forklift and pointers are used, and the drop zone only stops
// the forklift: the lowered step never runs there.
constexpr const char* kSchool = R"({"objects": [
  {"name": "School", "components": {"DrivingLevels": {"ForkLift": "/ForkLift", "uppointer": "/Up", "downpointer": "/Down"}}},
  {"name": "Camera", "components": {"VehicleCamera": {}}},
  {"name": "ForkLift", "transform": {"position": [5, 0.6, -5]},
   "components": {"Rigidbody": {"mass": 100, "useGravity": false}, "BoxCollider": {},
                  "forklifttutorial": {"lifter": "./Forks"}},
   "children": [{"name": "Forks", "transform": {"position": [0, 1.487, 0]}}]},
  {"name": "Up"}, {"name": "Down"},
  {"name": "Drop", "tag": "droptrig", "transform": {"position": [0, 0, 9]},
   "components": {"BoxCollider": {"isTrigger": true}, "palletpickdropdata": {"forkliftPos": "./Pos"}},
   "children": [{"name": "Pos", "transform": {"position": [0, 0, 2]}}]},
  {"name": "Pick", "tag": "picktrig", "transform": {"position": [0, 0, 20]},
   "components": {"BoxCollider": {"isTrigger": true}, "palletpickdropdata": {"forkliftPos": "./Pos", "loadpalletontruck": true}},
   "children": [{"name": "Pos", "transform": {"position": [1, 0.6, 2]}}]}
]})";

// Fixture for the small driving school scene, where no gameplay level is loaded. The lesson number
// is stored before the scene starts, so scripts that read it at start already find it.
struct SchoolForklift : ::testing::Test {
    engine::testing::SceneFixture scene;
    forklifttutorial* tut = nullptr;
    Rigidbody* body = nullptr;
    void SetUp() override {
        scene.world.MakeCurrent();
        PlayerPrefs::SetInt(keys::DrivingLevel, 1);
        ASSERT_TRUE(scene.LoadAndStart(kSchool, "mode10DrivingSchool"));
        tut = scene.Script<forklifttutorial>("/ForkLift");
        body = scene.Script<Rigidbody>("/ForkLift");
    }
};

TEST_F(SchoolForklift, TheDropZoneStopsTheForkliftWithoutTheLoweredStep) {
    ASSERT_NE(tut, nullptr);
    tut->OnTriggerEnter(scene.Script<BoxCollider>("/Drop"));
    EXPECT_TRUE(body->isKinematic());
    // The zone is used up and the body frozen on the spot: z stays at the starting -5.
    // Oncecamangldrop stays false, so there is no lowered step to finish, and the pointer is still
    // there three seconds later.
    EXPECT_FALSE(scene.Script<BoxCollider>("/Drop")->enabled());
    EXPECT_FALSE(tut->Oncecamangldrop);
    EXPECT_NEAR(scene.Object("/ForkLift")->transform()->position().z, -5, 1e-4) << "not parked";
    scene.Frames(3 * kSecond);
    EXPECT_TRUE(scene.Object("/Down")->activeSelf()) << "the lowered step did not run";
}

TEST_F(SchoolForklift, APickUpFromATruckParksTheLessonsForkliftAndWaitsForTheForksAtTruckHeight) {
    ASSERT_NE(tut, nullptr);
    tut->OnTriggerEnter(scene.Script<BoxCollider>("/Pick"));
    // The zone's data has loadpalletontruck set, and the arrival carries that over into
    // truckpallet. The pose is a child of the zone, so its place is (0, 0, 20) plus (1, 0.6, 2),
    // which gives the x of 1 and z of 22 expected below.
    EXPECT_TRUE(tut->truckpallet);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(scene.Object("/ForkLift")->transform()->position().x, 1, 1e-4);
    EXPECT_NEAR(scene.Object("/ForkLift")->transform()->position().z, 22, 1e-4);
    // Simulates the pallet being picked up: the flag opens the lifting step and the frozen body
    // gives the release something to undo.
    tut->oncecamanglpick = true;
    body->SetIsKinematic(true);
    Transform* forks = scene.Object("/ForkLift/Forks")->transform();
    forks->SetLocalPosition({0, 2.0f, 0});  // enough from the ground, not from a truck
    // Two seconds give the check more than one chance to let go too early at a height of 2.0. At
    // 2.3, the first truck height that counts, a single further second is enough.
    scene.Frames(2 * kSecond + 1);
    EXPECT_TRUE(tut->oncecamanglpick);
    EXPECT_TRUE(scene.Object("/Up")->activeSelf());
    forks->SetLocalPosition({0, 2.3f, 0});
    scene.Frames(kSecond + 1);
    EXPECT_FALSE(tut->oncecamanglpick);
    EXPECT_FALSE(scene.Object("/Up")->activeSelf());
    EXPECT_FALSE(body->isKinematic());
}

// Loader level 1, the bulldozer tutorial: "pick" before the stones, "drop" before the bay.
struct BulldozerLevel : leveltest::LevelWorld {
    catterpilarTutor* pick = nullptr;
    catterpilarTutor* drop = nullptr;
    loaderstonecounter* counter = nullptr;
    Collider* player = nullptr;
    // Can be called again inside a test to move to another level, and then refreshes the stored
    // pointers. Pointers kept from the level before must not be used after that.
    void Open(Mode mode, int level) {
        Play(mode, level);
        world.RunFrames(2 * kSecond);
        // Loader selects the mode4 root and any other mode falls through to mode6, so the loader
        // and steering loader are the modes to pass.
        const std::string root =
            std::string("/mode") + (mode == Mode::Loader ? "4" : "6") + "lvl" + std::to_string(level);
        pick = At(root + "/pick")->GetComponent<catterpilarTutor>();
        drop = At(root + "/drop")->GetComponent<catterpilarTutor>();
        ASSERT_NE(pick, nullptr);
        ASSERT_NE(drop, nullptr);
        counter = pick->LDScounter.get();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(gm().Player.get(), nullptr);
        // Back from the pick area's lowering zone, which sets the arm and blade to their preset pose.
        Transform* t = gm().Player->transform();
        // Moves the machine eight units back in z and plays half a second, so that poses set by a
        // test are not overwritten by the lowering zone.
        t->SetPosition(t->position() + Vector3{0, 0, -8});
        world.RunFrames(kSecond / 2);
        player = gm().Player->GetComponent<Collider>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(CatterpillarBladeMove::StaTic_CPBM.get(), nullptr);
        ASSERT_NE(CatterpillarBladeRotation::StaTic_CPBR.get(), nullptr);
    }
    void SetUp() override { Open(Mode::Loader, 1); }
    bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(BulldozerLevel, TheZonesAlternateAndKeepTheCounterInOnePhase) {
    // The two zones work on the same pair of colliders. Arriving at one switches its own collider
    // off and the other's on, so the machine has to go back and forth and the same zone cannot
    // fire twice in a row.
    pick->OnTriggerEnter(player);
    EXPECT_TRUE(counter->pickbool);
    EXPECT_FALSE(counter->dropbool);
    EXPECT_FALSE(pick->picktrig->enabled());
    EXPECT_TRUE(pick->droptrig->enabled());
    EXPECT_TRUE(Shown(pick->catBktrotateUp));
    EXPECT_EQ(View(), VehicleCamera::View::Wheel);
    // The pick-up phase has not been ended by the joints here. The arrival at the drop zone alone
    // must clear pickbool, so that the counter is not in both phases at once.
    drop->OnTriggerEnter(player);
    EXPECT_FALSE(counter->pickbool);
    EXPECT_TRUE(counter->dropbool);
    EXPECT_TRUE(pick->picktrig->enabled());
    EXPECT_FALSE(pick->droptrig->enabled());
    EXPECT_TRUE(Shown(drop->catBktrotateDown));
}

TEST_F(BulldozerLevel, OnlyThePlayerArmsAZone) {
    GameObject* stone = GameObject::FindWithTag("stone");
    ASSERT_NE(stone, nullptr);
    // A stone's collider is passed straight to the handler. The zone has to stay armed as well as
    // silent, or the first stone to roll through would use it up before the player came.
    pick->OnTriggerEnter(stone->GetComponent<Collider>());
    EXPECT_FALSE(counter->pickbool);
    EXPECT_TRUE(pick->picktrig->enabled());
}

TEST_F(BulldozerLevel, TheDropZoneHoldsTheBulldozerForOneSecond) {
    drop->OnTriggerEnter(player);
    EXPECT_TRUE(gm().PlayerRB->isKinematic());
    // 57 frames after the arrival the body is still held, and four more make 61, just past the
    // second.
    world.RunFrames(kSecond - 3);
    EXPECT_TRUE(gm().PlayerRB->isKinematic());
    world.RunFrames(4);
    EXPECT_FALSE(gm().PlayerRB->isKinematic());
}

// The pick-up phase: the bucket curled up moves the hint on to the arm; the arm raised ends it.
struct PickCase {
    // Both values are quaternion x components for SetJointX, not degrees. The bucket's goes
    // negative as it curls, and the arm's falls as it rises.
    float bucket, arm;
    bool armHint, ended;
};

class BulldozerPick : public BulldozerLevel, public ::testing::WithParamInterface<PickCase> {};

TEST_P(BulldozerPick, TheNextCheckReadsTheJoints) {
    const PickCase c = GetParam();
    // The joints are posed before the arrival, so the first check a second later already sees the
    // final pose and needs no movement in between.
    SetJointX(CatterpillarBladeRotation::StaTic_CPBR.get(), c.bucket);
    SetJointX(CatterpillarBladeMove::StaTic_CPBM.get(), c.arm);
    pick->OnTriggerEnter(player);
    world.RunFrames(kSecond + 1);
    EXPECT_EQ(counter->pickbool, !c.ended);
    // The bucket hint depends on the curl alone, so it is still showing in the last case, where
    // the arm ended the phase with the bucket uncurled. The arm hint needs the curl and a phase
    // that is still open.
    EXPECT_EQ(Shown(pick->catBktrotateUp), !c.armHint);
    EXPECT_EQ(Shown(pick->catArmrotateUp), c.armHint && !c.ended);
    EXPECT_EQ(View(), c.ended ? VehicleCamera::View::ThirdPerson : VehicleCamera::View::Wheel);
}

// The arm by itself decides the end: 0.01 ends the phase with either bucket value and 0.03 does
// not. As angles those are about 1.1 and 3.4 degrees, and the curl of -0.16 is about -18.4.
INSTANTIATE_TEST_SUITE_P(Joints, BulldozerPick,
                         ::testing::Values(PickCase{0, 0.03f, false, false},      // nothing moved yet
                                           PickCase{-0.16f, 0.03f, true, false},  // bucket curled
                                           PickCase{-0.16f, 0.01f, true, true},   // and arm raised
                                           PickCase{0, 0.01f, false, true}));     // arm already raised

// Unrelated to the DropCase in the excavator test. Both sit in unnamed namespaces, so the two
// definitions stay apart as long as the files are compiled separately.
struct DropCase {
    float bucket;
    bool ended;
};

class BulldozerDrop : public BulldozerLevel, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BulldozerDrop, TippingTheBucketEndsTheDropPhase) {
    const DropCase c = GetParam();
    SetJointX(CatterpillarBladeRotation::StaTic_CPBR.get(), c.bucket);
    drop->OnTriggerEnter(player);
    world.RunFrames(kSecond + 1);
    EXPECT_EQ(counter->dropbool, !c.ended);
    EXPECT_EQ(Shown(drop->catBktrotateDown), !c.ended);
}

// The mark lies between 0.3 and 0.31, about 34.9 and 36.1 degrees of tipping. At 0.3 both the
// phase and its hint must remain.
INSTANTIATE_TEST_SUITE_P(Bucket, BulldozerDrop,
                         ::testing::Values(DropCase{0.3f, false}, DropCase{0.31f, true}));

TEST_F(BulldozerLevel, LaterLevelsSwitchPhasesWithoutHints) {
    // SetUp has already opened level 1, so this loads a second level and replaces the pointers.
    // The phase switching must still work there although the hint reference is null.
    Open(Mode::Loader, 2);
    EXPECT_FALSE(pick->tutorial);
    pick->OnTriggerEnter(player);
    EXPECT_TRUE(counter->pickbool);
    EXPECT_EQ(pick->catBktrotateUp.get(), nullptr);
}

struct SteeringLoaderLevel : BulldozerLevel {
    // Replaces the base SetUp, so the loader level is not opened first; Open finds the zones under
    // the mode6 root.
    void SetUp() override { Open(Mode::SteerLoader, 1); }
};

TEST_F(SteeringLoaderLevel, TheGasWaitsForReverseOnlyWhereTheReverseHintIsShown) {
    auto* controls = pick->MblBTN_ref.get();
    ASSERT_NE(controls, nullptr);
    // A copy of the reference is kept before the manager's is cleared, because the second half of
    // the test puts it back.
    const Ref<GameObject> hint = gm().onlyREVERSE;
    ASSERT_NE(hint.get(), nullptr);
    gm().onlyREVERSE = nullptr;  // a scene without the hint
    // The arm is already raised, so the pick-up phase ends at a check soon after the arrival. The
    // remaining seconds leave time for the delayed reverse step, which must not take the gas away
    // here.
    SetJointX(CatterpillarBladeMove::StaTic_CPBM.get(), 0.01f);
    pick->OnTriggerEnter(player);
    world.RunFrames(3 * kSecond);
    EXPECT_FALSE(counter->pickbool);
    EXPECT_TRUE(controls->gasButtonEnabled()) << "nothing would switch it on again";
    gm().onlyREVERSE = hint;
    // Reopens the phase by hand with the arm still raised, so the next check ends it again, this
    // time with the hint in place. This relies on the checks still running after the first phase
    // ended.
    counter->pickbool = true;
    world.RunFrames(3 * kSecond);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(controls->gasButtonEnabled());
}

// Crane level 1, the guided one, with the crane's buttons shown (as "Operate crane" does).
struct CraneTutorLevel : leveltest::LevelWorld {
    // Fixture for the crane's button panel. Tests pose the boom or the arm, call the pointer
    // handlers as a finger would, and play frames, since the marks are tested during frames while
    // a button is held.
    CraneTutorialScript* tut = nullptr;
    // Read by SetUp, so a derived fixture has to change it before calling the base version.
    int level = 1;
    void SetUp() override {
        Play(Mode::Crane, level);
        GameObject* buttons = At("/Canvas/CraneCtrls/Buttons");
        ASSERT_NE(buttons, nullptr);
        // The panel is activated before any frame is played; the second after that gives the
        // component time to find the crane's arms, which the assertions below require.
        buttons->SetActive(true);
        tut = buttons->GetComponent<CraneTutorialScript>();
        ASSERT_NE(tut, nullptr);
        world.RunFrames(kSecond);  // past the arm look-up and the starting panel
        ASSERT_NE(tut->Teleskop_arm1.get(), nullptr) << "taken from the level's crane";
        ASSERT_NE(tut->Teleskop_arm2.get(), nullptr);
    }
    bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    // Sets the boom's whole local rotation, with degrees about z. In these tests 6 counts as down
    // and 12 does not.
    void SetBoom(float degrees) { tut->Teleskop_arm1->transform()->SetLocalEulerAngles({0, 0, degrees}); }
    void SetArm(float x) {
        Transform* t = tut->Teleskop_arm2->transform();
        t->SetLocalPosition({x, t->localPosition().y, t->localPosition().z});
    }
    void Frame() { world.RunFrames(1); }
};

TEST_F(CraneTutorLevel, HoldingFeetDownWithTheBoomAlreadyDownAdvancesAtOnce) {
    EXPECT_TRUE(Shown(tut->standDownfing));
    EXPECT_FALSE(Shown(tut->standFRWRDfinger));
    // The boom is down before the button is touched, so no movement follows the press. The step
    // must pass on the position alone, at the first frame after it.
    SetBoom(6);
    tut->OnPointerDown_feetdown();
    Frame();
    EXPECT_FALSE(tut->feetdowncheckTUT);
    EXPECT_FALSE(Shown(tut->standDownfing));
    EXPECT_TRUE(Shown(tut->standFRWRDfinger));
    EXPECT_TRUE(tut->lastARMfrwrd->GetComponent<Button>()->interactable);
}

TEST_F(CraneTutorLevel, ReleasingFeetDownBeforeTheBoomIsDownStopsTheCheck) {
    // 12 degrees is not low enough, so the check stays open during the hold. The boom then drops
    // to 6 after the release, where holding the button would have passed the step.
    SetBoom(12);
    tut->OnPointerDown_feetdown();
    world.RunFrames(5);
    EXPECT_TRUE(tut->feetdowncheckTUT);
    EXPECT_TRUE(Shown(tut->standDownfing));
    tut->OnPointerUp_feetdown();
    SetBoom(6);
    world.RunFrames(5);
    EXPECT_TRUE(Shown(tut->standDownfing)) << "no check while the button is up";
    EXPECT_FALSE(Shown(tut->standFRWRDfinger));
}

struct ArmCase {
    float x;
    bool advanced;
};

class CraneTutorArmForward : public CraneTutorLevel, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(CraneTutorArmForward, TheBodyHintFollowsTheArmOut) {
    SetArm(GetParam().x);
    // The feet-down step is left out, so the hint it would have shown is put up by hand; that
    // makes its removal visible when the arm passes its mark.
    Show(tut->standFRWRDfinger);
    tut->OnPointerDown_LastArmfrwrd();
    Frame();
    EXPECT_EQ(Shown(tut->rotaterightfinger), GetParam().advanced);
    EXPECT_EQ(Shown(tut->standFRWRDfinger), !GetParam().advanced);
}

// The crane job's mark lies between 6.6 and 6.7. The 5.9 row matters because the house job accepts
// that value, and here it must not be enough.
INSTANTIATE_TEST_SUITE_P(Extension, CraneTutorArmForward,
                         ::testing::Values(ArmCase{5.9f, false}, ArmCase{6.6f, false}, ArmCase{6.7f, true}));

struct CraneTutorLevelTwo : CraneTutorLevel {
    void SetUp() override {
        // Assigned first, because the base SetUp loads the level from this field.
        level = 2;
        CraneTutorLevel::SetUp();
    }
};

TEST_F(CraneTutorLevelTwo, EveryButtonIsUsableWhateverTheHintsDid) {
    const std::vector<Ref<GameObject>*> buttons = {&tut->feetDown, &tut->feetUP,    &tut->lastARMfrwrd,
                                                   &tut->bodyLeft, &tut->bodyRight, &tut->lastarmBACK,
                                                   &tut->ropeupp,  &tut->ropedownn};
    // Buttons are disabled and hints shown after the start-up second, so a set-up done once at
    // start could not repair them. One frame has to undo both.
    for (auto* b : buttons) {
        ASSERT_NE(b->get(), nullptr);
        (*b)->GetComponent<Button>()->SetInteractable(false);
    }
    Show(tut->standFRWRDfinger);
    Show(tut->rotaterightfinger);
    Frame();
    for (auto* b : buttons) EXPECT_TRUE((*b)->GetComponent<Button>()->interactable) << (*b)->name();
    EXPECT_FALSE(Shown(tut->standDownfing));
    EXPECT_FALSE(Shown(tut->standFRWRDfinger));
    EXPECT_FALSE(Shown(tut->rotaterightfinger));
}

// The house and road jobs share the panel: the manager's mode decides what the starting panel does.
TEST_F(CraneTutorLevel, HouseLevelSixGuidesTheBodyTurnAndShowsTheRopeHintOnceSixSecondsLater) {
    // The loaded crane level is turned into the house job by rewriting the manager's fields, and
    // ToLoad is then called again so that the panel acts on the new values.
    gm().cranemode = 0;
    gm().constructionMode = 1;
    gm().levelselected = 6;
    tut->ToLoad();
    EXPECT_FALSE(Shown(tut->standDownfing));
    EXPECT_TRUE(Shown(tut->standFRWRDfinger));
    // 5.9 is beyond the house job's 5.8 but short of what the crane job asks for, so passing here
    // shows that the mode picks the mark.
    SetArm(5.9f);
    tut->OnPointerDown_LastArmfrwrd();
    Frame();
    EXPECT_TRUE(Shown(tut->standDownfing)) << "past 5.8 in the house job";
    EXPECT_FALSE(Shown(tut->standFRWRDfinger));
    EXPECT_FALSE(Shown(tut->rotaterightfinger));
    tut->OnPointerUp_LastArmfrwrd();
    tut->RotateArm();
    world.RunFrames(3 * kSecond);
    // The second press comes halfway through the six seconds. The hint must still arrive six
    // seconds after the first press, so a repeated press may not restart the wait, and no second
    // call may be left pending afterwards.
    tut->RotateArm();  // pressed again on the way
    world.RunFrames(3 * kSecond + 2);
    EXPECT_TRUE(Shown(tut->ropeDownFinger));
    EXPECT_FALSE(tut->bodyrotate);
    EXPECT_FALSE(tut->IsInvoking(&CraneTutorialScript::Rotatebody));
    tut->RopeDown();
    EXPECT_FALSE(Shown(tut->ropeDownFinger));
    tut->RotateArm();
    EXPECT_FALSE(tut->IsInvoking(&CraneTutorialScript::Rotatebody)) << "the rope hint comes once";
}

TEST_F(CraneTutorLevel, HouseLevelsOtherThanSixOnlyTurnTheBodyHintOffAtFeetDown) {
    gm().cranemode = 0;
    gm().constructionMode = 1;
    gm().levelselected = 4;
    tut->ToLoad();
    EXPECT_FALSE(Shown(tut->standFRWRDfinger));
    // Put up by hand, since this level does not show it through ToLoad. Feet down then clears it
    // without moving on to the forward hint, and turning the body schedules no rope hint.
    Show(tut->rotaterightfinger);
    SetBoom(6);
    tut->OnPointerDown_feetdown();
    Frame();
    EXPECT_FALSE(Shown(tut->rotaterightfinger));
    EXPECT_FALSE(Shown(tut->standFRWRDfinger));
    tut->RotateArm();
    EXPECT_FALSE(tut->IsInvoking(&CraneTutorialScript::Rotatebody));
}

// hintsHidden is the expected state of both hints after ToLoad has run in the road job.
struct RoadCase {
    int level;
    bool hintsHidden;
};

class CraneTutorRoadLevel : public CraneTutorLevel, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(CraneTutorRoadLevel, OnlyTheRoadCraneLevelClearsTheHints) {
    gm().cranemode = 0;
    gm().roadconstructionMode = 1;
    gm().levelselected = GetParam().level;
    // The feet-down hint is already showing from the start of level 1, and this adds one that is
    // not, so the test covers a hint from the start and one raised later.
    Show(tut->ropeupfinger);
    tut->ToLoad();
    EXPECT_EQ(!Shown(tut->standDownfing), GetParam().hintsHidden);
    EXPECT_EQ(!Shown(tut->ropeupfinger), GetParam().hintsHidden);
}

INSTANTIATE_TEST_SUITE_P(Levels, CraneTutorRoadLevel,
                         ::testing::Values(RoadCase{15, true}, RoadCase{14, false}));

// A panel reset: all usable and no hints, but only on a panel that has its first button and hint.
constexpr const char* kPanel = R"({"objects": [
  {"name": "Panel", "components": {"CraneTutorialsetting": {
     "StandUp": "/B1", "StandDown": "/B2", "StandRight": "/B3", "StandLeft": "/B4", "Standforward": "/B5",
     "Standback": "/B6", "RopeUp": "/B7", "RopeDown": "/B8",
     "StandUpObj": "/H1", "StandDownObj": "/H2", "StandRightObj": "/H3", "StandLeftObj": "/H4",
     "StandforwardObj": "/H5", "StandbackObj": "/H6", "RopeUpObj": "/H7", "RopeDownObj": "/H8"}}},
  {"repeat": {"count": 8, "object": {"name": "B{i}", "components": {"Image": {}, "Button": {"interactable": false}}}}},
  {"repeat": {"count": 8, "object": {"name": "H{i}"}}}
]})";

class CraneTutorPanelReset : public ::testing::TestWithParam<bool> {};

TEST_P(CraneTutorPanelReset, ResetsOnlyAPanelWithItsFirstHint) {
    const bool withFirstHint = GetParam();
    std::string json = kPanel;
    // The 21 characters are the whole StandUpObj entry with its comma and trailing space, so the
    // JSON stays valid. If the text of kPanel changes, the search string and this count must
    // change with it.
    if (!withFirstHint) json.replace(json.find("\"StandUpObj\": \"/H1\", "), 21, "");
    engine::testing::SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(json));
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        // Without the first hint the panel is left entirely as it was: the eight buttons stay
        // disabled and the eight hints active, although the other seven hints are still wired up.
        // A partial reset would fail for some i.
        EXPECT_EQ(scene.Script<Button>("/B" + n)->interactable, withFirstHint) << i;
        EXPECT_EQ(!scene.Object("/H" + n)->activeSelf(), withFirstHint) << i;
    }
}

// Runs the test with false and with true, which gives the untouched panel and the reset one.
INSTANTIATE_TEST_SUITE_P(Panels, CraneTutorPanelReset, ::testing::Bool());

}  // namespace
}  // namespace game
