// The manual and steering excavators' guided digging in the real gameplay scene: holding the
// vehicle in each zone, the level-1 and steering-mode steps, the drop steps and their release
// mark, the reverse hint, and the arrows that follow a stone.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/core/Tags.h"
#include "game/level/LevelFixture.h"
#include "game/tutorials/TutorialSteps.h"
#include "game/tutorials/manualexvtrarows.h"
#include "game/tutorials/manualexvtrtutor.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Fixture for the manual and steering machines in loaded gameplay levels. Tests reach the vehicle
// through the level manager, call a zone's OnTriggerEnter themselves or let the level do it, then
// move levers or joints and play time until the zone's own checks notice. Being held is read from
// the player body's kinematic flag.
struct ManualTutorial : LevelWorld {
    // EXPECT is used because ASSERT needs a function that returns void. A missing object therefore
    // gives a failure and a null result, and callers have to test the pointer before using it.
    manualexvtrtutor* Zone(std::string_view path) {
        GameObject* go = At(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<manualexvtrtutor>() : nullptr;
    }
    Slider* Lever(const char* name) { return tutorial::ManualLever(&gm(), name); }
    Collider* PlayerCollider() { return gm().Player ? gm().Player->GetComponent<BoxCollider>() : nullptr; }
    bool Held() { return gm().PlayerRB && gm().PlayerRB->isKinematic(); }
    // A joint that was not found is skipped silently, so a test depending on the pose has to show
    // its effect through the counter or the hints.
    void Pose(const Ref<Transform>& joint, float degrees) {
        if (joint) joint->SetLocalRotation(Quaternion::Euler({degrees, 0, 0}));
    }
    // Fractions of a second count here, down to whole frames: 1.1 seconds is 66 frames, just
    // enough to pass one check that runs once a second.
    void Seconds(float t) { world.RunFrames(static_cast<int>(t * 60)); }
    /// A zone of the test's own in a level without one, sharing the level's hint objects.
    manualexvtrtutor* AddZone(bool pick) {
        // The flags and hints are filled in before the first frame runs, so the component already
        // has them when it starts. A zone made here is either a pick zone or a drop zone, never
        // both.
        GameObject* go = world.CreateGameObject(pick ? "TestPick" : "TestDrop");
        auto* zone = go->AddComponent<manualexvtrtutor>();
        zone->Level4tutrpick = pick;
        zone->Level4tutrdrop = !pick;
        for (auto* hint :
             {&zone->armrotatup, &zone->boomdown, &zone->bucketdown, &zone->bucketup, &zone->boomup})
            *hint = world.CreateGameObject("Hint");
        // The new hints are hidden first, so one found active later was shown by the zone.
        for (auto* hint :
             {&zone->armrotatup, &zone->boomdown, &zone->bucketdown, &zone->bucketup, &zone->boomup})
            (*hint)->SetActive(false);
        world.RunFrames(61);  // started, joints found
        return zone;
    }
};

TEST_F(ManualTutorial, ThePickUpZoneHoldsTheMachineAtTheStartAndLocksBoomAndBucket) {
    Play(Mode::ManualExcavator, 1);
    // No trigger is called by the test: within half a second of loading, the level itself must
    // have set off the pick-up zone. The zone's spent collider is off by then, while the drop
    // zone's is still waiting.
    world.RunFrames(30);
    manualexvtrtutor* pick = Zone("/mode2lvl1/PickTutorial");
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(Held());
    EXPECT_TRUE(pick->armrotatup->activeSelf());
    EXPECT_FALSE(Lever("bucketrotate")->interactable);
    EXPECT_FALSE(Lever("Boomrotate")->interactable);
    EXPECT_TRUE(Lever("Armrotate")->interactable);
    EXPECT_FALSE(pick->picktrigcolidr->enabled());
    EXPECT_TRUE(Zone("/mode2lvl1/DropTutorial")->droptricgcolidr->enabled());
}

TEST_F(ManualTutorial, AwayFromLevelOneTheArmStepDoesNothingButTheDropZoneWorks) {
    Play(Mode::ManualExcavator, 2);
    manualexvtrtutor* pick = AddZone(true);
    pick->OnTriggerEnter(PlayerCollider());
    EXPECT_FLOAT_EQ(gm().Vdxcam->orbitX, 55);
    EXPECT_FLOAT_EQ(gm().Vdxcam->orbitY, 15);
    // The same kind of pose that carries level 1 forward is given here, and four seconds leave
    // room for several checks. In the steering test -5 is enough to pass the arm step, so -10
    // staying at counter 0 comes from the level and not from the angle.
    Pose(pick->EXC_Sand_Part2->transform(), -10);
    Seconds(4);
    EXPECT_EQ(pick->jobcountr, 0);
    EXPECT_TRUE(pick->armrotatup->activeSelf()) << "the arm hint stays";
    EXPECT_FALSE(pick->boomdown->activeSelf());
    Pose(pick->EXC_Sand_Part3->transform(), 64);
    Seconds(2);
    EXPECT_TRUE(pick->Level4tutrpick) << "the later steps never run";

    manualexvtrtutor* drop = AddZone(false);
    drop->armrotatup->SetActive(false);
    drop->OnTriggerEnter(PlayerCollider());
    // Arrival sets the counter to 3 directly, so the drop steps do not depend on the pick-up zone
    // having got anywhere. The arm lever then leads to 4 and the bucket lever to 5.
    EXPECT_EQ(drop->jobcountr, 3);
    EXPECT_FLOAT_EQ(gm().Vdxcam->orbitX, -55);
    EXPECT_FLOAT_EQ(gm().Vdxcam->orbitY, -15);
    EXPECT_TRUE(drop->armrotatup->activeSelf());
    EXPECT_TRUE(Held());
    Lever("Armrotate")->SetValueWithoutNotify(0.2f);
    Seconds(1.1f);
    EXPECT_EQ(drop->jobcountr, 4);
    EXPECT_TRUE(drop->bucketup->activeSelf());
    // The arm is put back to rest before the bucket moves, so the step to 5 rests on the bucket
    // lever alone.
    Lever("Armrotate")->SetValueWithoutNotify(0.5f);
    Lever("bucketrotate")->SetValueWithoutNotify(0.2f);
    Seconds(1.1f);
    EXPECT_EQ(drop->jobcountr, 5);
    EXPECT_FALSE(drop->bucketup->activeSelf());
    EXPECT_FALSE(Held()) << "released once the load is dumped";
}

TEST_F(ManualTutorial, ADropArrivalBeforeThePickUpIsDoneRunsTheDropSteps) {
    Play(Mode::ManualExcavator, 1);
    world.RunFrames(61);
    manualexvtrtutor* drop = Zone("/mode2lvl1/DropTutorial");
    ASSERT_NE(drop, nullptr);
    drop->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(drop->jobcountr, 3);
    EXPECT_FALSE(drop->droptricgcolidr->enabled());
    // The drop hold is renewed three seconds after the arrival.
    gm().PlayerRB->SetIsKinematic(false);
    Seconds(3.1f);
    EXPECT_TRUE(Held());
    Lever("Armrotate")->SetValueWithoutNotify(0.0f);
    Seconds(1.1f);
    EXPECT_EQ(drop->jobcountr, 4);
    EXPECT_TRUE(Lever("bucketrotate")->interactable);
}

// Lever and value are what the single check sees; step is the counter before it and after the
// counter expected afterwards, with equal numbers meaning that nothing moved.
struct ReleaseCase {
    const char* lever;
    int step;
    float value;
    int after;
};

class ManualTutorialRelease : public ManualTutorial, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ManualTutorialRelease, OnlyAValueBelowTheMarkCountsAsMoved) {
    const ReleaseCase& c = GetParam();
    Play(Mode::ManualExcavator, 2);
    manualexvtrtutor* drop = AddZone(false);
    // The counter is set without an arrival and the check is called directly, so the result
    // depends on one lever and one step and on no timing.
    drop->jobcountr = c.step;
    Lever(c.lever)->SetValueWithoutNotify(c.value);
    drop->checkrepaet();
    EXPECT_EQ(drop->jobcountr, c.after) << c.lever << " at " << c.value;
}

// 0.46 leaves the step alone and 0.459 passes it, for both levers. The last row has the bucket
// well past its mark at step 3, where the arm is awaited, and the counter must not move.
INSTANTIATE_TEST_SUITE_P(Marks, ManualTutorialRelease,
                         ::testing::Values(ReleaseCase{"Armrotate", 3, 0.46f, 3},
                                           ReleaseCase{"Armrotate", 3, 0.459f, 4},
                                           ReleaseCase{"bucketrotate", 4, 0.46f, 4},
                                           ReleaseCase{"bucketrotate", 4, 0.459f, 5},
                                           ReleaseCase{"bucketrotate", 3, 0.1f, 3}));

TEST_F(ManualTutorial, SteeringLevelOneShowsTheReverseHintTwiceAndEndsTheSameWay) {
    Play(Mode::SteerExcavator, 1);
    world.RunFrames(61);
    manualexvtrtutor* pick = Zone("/mode7lvl1/PickTutorial");
    ASSERT_NE(pick, nullptr);
    VehicleDashboardInput* dash = pick->MblBTN_ref.get();
    ASSERT_NE(dash, nullptr);
    Pose(pick->EXC_Sand_Part2->transform(), -5);
    // Two and a half seconds allow two checks, one for the arm and one for the boom. The boom
    // needs no pose because it already rests low enough. In this mode the machine is let go at
    // that point, before the bucket step.
    Seconds(2.5f);
    ASSERT_EQ(pick->jobcountr, 2) << "arm done, and the boom rests low enough";
    EXPECT_FALSE(Held());
    Pose(pick->EXC_Sand_Part3->transform(), 64);
    Seconds(1.1f);
    ASSERT_TRUE(pick->Level4tutrdrop);
    // The hint follows the bucket step with a delay, so the drop flag is confirmed first and more
    // time is played before the hint and the disabled gas are read.
    Seconds(1.6f);
    EXPECT_TRUE(gm().onlyREVERSE->activeSelf());
    EXPECT_FALSE(dash->gasButtonEnabled());
    // What the reverse control does once the player backs up; the second run shows it again.
    dash->EnableGasButton();
    gm().onlyREVERSE->SetActive(false);
    Seconds(7);
    EXPECT_TRUE(gm().onlyREVERSE->activeSelf());
    EXPECT_FALSE(dash->gasButtonEnabled());
    EXPECT_FALSE(pick->Level4tutrpick);
    EXPECT_TRUE(pick->Level4tutrdrop);
}

TEST_F(ManualTutorial, TheArrowsTurnToTheDropZoneWhenAStoneReachesTheTrigger) {
    Play(Mode::ManualExcavator, 10);
    levelData* ld = gm().ls.get();
    ASSERT_TRUE(ld && ld->manaualExvtrPickArrows && ld->manaualExvtrDropArrows);
    // Both arrows are set to the opposite of the expected end state, so each change must come from
    // the stone. The frame after the component is added lets it start before its trigger is
    // called.
    ld->manaualExvtrPickArrows->SetActive(true);
    ld->manaualExvtrDropArrows->SetActive(false);
    auto* arrows = world.CreateGameObject("Arrows")->AddComponent<manualexvtrarows>();
    world.RunFrames(1);
    auto tagged = [&](std::string_view tag) {
        GameObject* go = world.CreateGameObject(std::string(tag));
        go->SetTag(tag);
        return go->AddComponent<BoxCollider>();
    };
    // Sand goes first: it must leave the pick arrows showing, which proves that the tag decides
    // and not just the contact.
    arrows->OnTriggerEnter(tagged(tags::sand));
    EXPECT_TRUE(ld->manaualExvtrPickArrows->activeSelf());
    arrows->OnTriggerEnter(tagged(tags::stone));
    EXPECT_FALSE(ld->manaualExvtrPickArrows->activeSelf());
    EXPECT_TRUE(ld->manaualExvtrDropArrows->activeSelf());
}

}  // namespace
}  // namespace game::leveltest
