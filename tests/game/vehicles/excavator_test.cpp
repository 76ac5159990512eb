// The excavator's equipment: joint limits and rates, the body swing and the equipment sliders.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "engine/vehicle/CrawlerDrive.h"
#include "game/core/Keys.h"
#include "game/vehicles/excavator/ExcavatoMobileButtons.h"
#include "game/vehicles/excavator/ExcavatorController.h"
#include "game/vehicles/excavator/ExcuvatorManualJoint.h"
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"
#include "game/vehicles/excavator/ExcuvatorPartMove2Drop.h"
#include "game/vehicles/excavator/ExcuvatorPartMove3.h"
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"
#include "tests/support/SceneFixture.h"

namespace game {
namespace {

using namespace engine;
using engine::testing::SceneFixture;

// Frame length behind the worked bounds below: a joint turning at 15 degrees per second moves 15 /
// 60 = 0.25 degrees in one frame.
constexpr float kDt = 1.0f / 60.0f;

// The two limits are quaternion x components, not degrees. For a pure x turn that component is
// sin(angle / 2), so the boom's -0.46 is about -55 degrees and its 0.0973 about 11. The step is
// what the rate gains per frame, and finalRate is its cap.
struct JointCase {
    const char* name;
    float negativeAbove, positiveBelow, step, finalRate;
};

// Drives any of the three equipment joints through its two flags.
template <class J>
struct JointDriver {
    // The steps build on each other: the positive run starts from the negative limit where the
    // first run left the joint, so it crosses the full range. J supplies the flags, both rates and
    // Static, so a new joint type needs the same members.
    static void Run(SceneFixture& s, const JointCase& c) {
        GameObject* go = s.world.CreateGameObject(c.name);
        auto* j = go->AddComponent<J>();
        s.Frames(1);
        EXPECT_EQ(J::Static.get(), j);
        // Rates ramp per frame from rest and stop at the cap.
        j->ActiobBool = true;
        for (int f = 1; f <= 3; ++f) {
            s.Frames(1);
            EXPECT_FLOAT_EQ(j->speed, c.step * static_cast<float>(f)) << c.name << " frame " << f;
        }
        // With the three frames above this makes 63, past the cap for either ramp: 15 / 0.5 takes
        // 30 frames and 52.5 / 3.5 takes 15. The bucket is already at its limit by then, so the
        // rate has to hold its cap while the joint stands still.
        s.Frames(60);
        EXPECT_FLOAT_EQ(j->speed, c.finalRate) << c.name;
        // Held long enough the joint stops at its limit, passing it by at most one frame's turn.
        s.Frames(600);
        const float stopped = go->transform()->localRotation().x;
        EXPECT_LE(stopped, c.negativeAbove) << c.name;
        // One frame's turn changes x by at most the sine of half that turn: about 0.0022 at rate
        // 15 and 0.0076 at 52.5. The extra 1e-4 absorbs float rounding.
        EXPECT_GT(stopped, c.negativeAbove - std::sin(kDt * c.finalRate * 0.5f * Mathf::Deg2Rad) - 1e-4f);
        s.Frames(10);
        EXPECT_FLOAT_EQ(go->transform()->localRotation().x, stopped);
        // Release stops it at once and drops both rates to 0.
        j->ActiobBool = false;
        // The rates are cleared by the joint's own update, not by writing the flag, so a frame has
        // to pass before they are read.
        s.Frames(1);
        EXPECT_EQ(j->speed, 0);
        EXPECT_EQ(j->speed2, 0);
        // The other way it runs up to its positive limit.
        j->ActiobBool2 = true;
        // Twenty seconds is ample: the boom needs about 66 degrees at 15 per second, under five
        // seconds with its ramp.
        s.Frames(1200);
        EXPECT_GE(go->transform()->localRotation().x, c.positiveBelow) << c.name;
        EXPECT_FLOAT_EQ(j->speed2, c.finalRate);
        j->ActiobBool2 = false;
    }
};

TEST(ExcavatorJoints, LimitsAndRatesPerJoint) {
    SceneFixture s;
    s.world.MakeCurrent();
    JointDriver<ExcuvatorSandPart1Move>::Run(s, {"Boom", -0.46f, 0.09733339f, 0.5f, 15});
    JointDriver<ExcuvatorPartMove2>::Run(s, {"Arm", -0.29f, 0.0344f, 0.5f, 15});
    JointDriver<ExcuvatorSandPart3>::Run(s, {"Bucket", -0.26f, 0.55f, 3.5f, 52.5f});
}

// Four frames of 0.5 bring speed2 to 2. With both flags set, the next four raise speed from 0 to 2
// while speed2 stays where it was; had both ramped, it would read 4.
TEST(ExcavatorJoints, HoldingBothDirectionsRampsOnlyTheNegativeRate) {
    SceneFixture s;
    s.world.MakeCurrent();
    auto* j = s.world.CreateGameObject("Arm")->AddComponent<ExcuvatorPartMove2>();
    j->ActiobBool2 = true;
    s.Frames(4);
    EXPECT_FLOAT_EQ(j->speed2, 2.0f);
    j->ActiobBool = true;
    s.Frames(4);
    EXPECT_FLOAT_EQ(j->speed2, 2.0f);
    EXPECT_FLOAT_EQ(j->speed, 2.0f);
}

// No frame runs here, so the button handlers must write the flags themselves. Up drives the
// positive direction through ActiobBool2 and down the negative one through ActiobBool; the last
// check also proves that releasing up cleared its flag.
TEST(ExcavatorJoints, BucketButtonsCurlUpAndTipDown) {
    SceneFixture s;
    s.world.MakeCurrent();
    auto* b = s.world.CreateGameObject("Bucket")->AddComponent<ExcuvatorSandPart3>();
    b->UPBtnClickDown();
    EXPECT_TRUE(b->ActiobBool2);
    b->UPBtnClickUp();
    b->DownBtnClickDown();
    EXPECT_TRUE(b->ActiobBool);
    EXPECT_FALSE(b->ActiobBool2);
}

TEST(ExcavatorBody, SwingRampsBy003PerFrameAndReversesThroughZero) {
    SceneFixture s;
    s.world.MakeCurrent();
    GameObject* body = s.world.CreateGameObject("Body");
    auto* c = s.world.CreateGameObject("Exc")->AddComponent<ExcavatorController>();
    c->bodyExcavator = body;
    EXPECT_EQ(ExcavatorController::Static.get(), c);
    c->rotateBtnClick(1);
    s.Frames(40);
    // Forty steps of 0.03 would give 1.2. The ramp ends with the first step past 1 instead: 33
    // steps give 0.99, and the 34th gives 1.02.
    EXPECT_NEAR(c->rotationVal, 1.02f, 1e-4f);
    EXPECT_GT(body->transform()->localEulerAngles().y, 0);
    c->rotateBtnClick(-1);
    s.Frames(1);
    // Reversing steps down from the current value, 1.02 - 0.03 = 0.99, so the swing slows through
    // zero rather than jumping to the other direction.
    EXPECT_NEAR(c->rotationVal, 0.99f, 1e-4f);
    c->pointerUpBtn();
    EXPECT_EQ(c->rotationVal, 0);
    EXPECT_EQ(c->TempRotationVal, 0);
}

// The joints are nested as on the machine, boom over arm over bucket, below the object the
// controller swings. The Body slider doubles as the autoControls entry and Manual as the
// manualControls entry, which lets the test see which set is shown.
constexpr const char* kSliders = R"({"objects": [
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "Body", "components": {"Slider": {}}},
    {"name": "Boom", "components": {"Slider": {}}},
    {"name": "Arm", "components": {"Slider": {}}},
    {"name": "Bucket", "components": {"Slider": {}}},
    {"name": "Buttons", "components": {"ExcavatoMobileButtons": {
      "excavatorBodyRotate": "/Canvas/Body", "excavatorBoomRotate": "/Canvas/Boom",
      "excavatorArmRotate": "/Canvas/Arm", "excavatorBucketRotate": "/Canvas/Bucket",
      "autoControls": ["/Canvas/Body"], "manualControls": ["/Canvas/Manual"]}}},
    {"name": "Manual"}]},
  {"name": "Excavator", "components": {"ExcavatorController": {"bodyExcavator": "/Excavator/Upper"}},
   "children": [{"name": "Upper", "children": [
     {"name": "Boom", "components": {"ExcuvatorSandPart1Move": {}}, "children": [
       {"name": "Arm", "components": {"ExcuvatorPartMove2": {}}, "children": [
         {"name": "Bucket", "components": {"ExcuvatorSandPart3": {}}}]}]}]}]}
]})";

struct SliderCase {
    float value;
    bool negative, positive;  ///< flags after the drag
};

TEST(ExcavatorSliders, DragSetsOneDirectionReleaseClearsItAndSpringsBack) {
    PlayerPrefs::SetInt(keys::selectexcavator, 1);
    SceneFixture s;
    s.world.MakeCurrent();
    // The preference has to be stored before the scene starts. With 1 the test expects the
    // autoControls entry to be shown and the manualControls entry hidden.
    PlayerPrefs::SetInt(keys::selectexcavator, 1);
    ASSERT_TRUE(s.LoadAndStart(kSliders));
    auto* emb = s.Script<ExcavatoMobileButtons>("/Canvas/Buttons");
    auto* boom = ExcuvatorSandPart1Move::Static.get();
    auto* bucket = ExcuvatorSandPart3::Static.get();
    ASSERT_TRUE(emb && boom && bucket);
    EXPECT_FLOAT_EQ(emb->excavatorBoomRotate->value, 0.5f);
    EXPECT_TRUE(s.Object("/Canvas/Body")->activeSelf());
    EXPECT_FALSE(s.Object("/Canvas/Manual")->activeSelf());

    for (SliderCase c : {SliderCase{0.8f, false, true}, SliderCase{0.2f, true, false}}) {
        // Moving the handle without notifying keeps the slider's own callback out of it, so the
        // handler runs exactly once, by the call below.
        emb->excavatorBoomRotate->SetValueWithoutNotify(c.value);
        emb->ExcavatorBoomRotate();
        EXPECT_EQ(boom->ActiobBool, c.negative) << c.value;
        EXPECT_EQ(boom->ActiobBool2, c.positive) << c.value;
        emb->ExcavatorBoomRotateStop();
        EXPECT_FALSE(boom->ActiobBool || boom->ActiobBool2) << c.value;
        EXPECT_FLOAT_EQ(emb->excavatorBoomRotate->value, 0.5f);
    }
    // The bucket has a dead band from 0.5 to 0.6 on the curl side only.
    for (SliderCase c :
         {SliderCase{0.55f, false, false}, SliderCase{0.65f, false, true}, SliderCase{0.45f, true, false}}) {
        // This loop does not call the stop handler, so the flags are cleared by hand; otherwise
        // one row's direction could carry over into the next.
        bucket->ActiobBool = bucket->ActiobBool2 = false;
        emb->excavatorBucketRotate->SetValueWithoutNotify(c.value);
        emb->ExcavatorBucketRotate();
        EXPECT_EQ(bucket->ActiobBool, c.negative) << c.value;
        EXPECT_EQ(bucket->ActiobBool2, c.positive) << c.value;
    }
    // Brought back to the middle before it is let go, a lever still stops its joint.
    for (float back : {0.5f, 0.55f}) {
        // The drag to 0.9 sets the curl flag, then the handle returns to a value that selects no
        // direction: 0.5 is the middle and 0.55 lies in the dead band. The stop handler must
        // therefore clear the flags wherever the handle stands.
        emb->excavatorBucketRotate->SetValueWithoutNotify(0.9f);
        emb->ExcavatorBucketRotate();
        emb->excavatorBucketRotate->SetValueWithoutNotify(back);
        emb->ExcavatorBucketRotate();
        emb->ExcavatorBucketRotateStop();
        EXPECT_FALSE(bucket->ActiobBool || bucket->ActiobBool2) << back;
    }
    emb->excavatorBoomRotate->SetValueWithoutNotify(0.1f);
    emb->ExcavatorBoomRotate();
    emb->excavatorBoomRotate->SetValueWithoutNotify(0.5f);
    emb->ExcavatorBoomRotate();
    emb->ExcavatorBoomRotateStop();
    // Taken before another frame runs, so any leftover motion would show up as a difference after
    // the 60 frames.
    const Quaternion boomAtRelease = boom->transform()->localRotation();
    s.Frames(60);
    EXPECT_FLOAT_EQ(boom->transform()->localRotation().x, boomAtRelease.x);

    auto* exc = ExcavatorController::Static.get();
    emb->excavatorBodyRotate->SetValueWithoutNotify(0.9f);
    emb->ExcavatorBodyRotate();
    // The slider gives the body a direction, not an amount: 0.9 becomes 1, and the speed comes
    // from the controller's own ramp.
    EXPECT_EQ(exc->TempRotationVal, 1);
    s.Frames(5);
    emb->ExcavatorBodyRotateStop();
    EXPECT_EQ(exc->rotationVal, 0);
    EXPECT_FLOAT_EQ(emb->excavatorBodyRotate->value, 0.5f);
}

TEST(ExcavatorSliders, WithoutAnExcavatorTheOperationsDoNothing) {
    SceneFixture s;
    s.world.MakeCurrent();
    // The arm slider stays unassigned, so the frame below also runs the component with that
    // reference null.
    auto* emb = s.world.CreateGameObject("Buttons")->AddComponent<ExcavatoMobileButtons>();
    for (Ref<Slider>* slider :
         {&emb->excavatorBoomRotate, &emb->excavatorBodyRotate, &emb->excavatorBucketRotate})
        *slider = s.world.CreateGameObject("Slider")->AddComponent<Slider>();
    s.Frames(1);  // Start centres the sliders
    // Off-centre values make a spring back to 0.5 visible in the final loop.
    for (Ref<Slider>* slider :
         {&emb->excavatorBoomRotate, &emb->excavatorBodyRotate, &emb->excavatorBucketRotate})
        (*slider)->SetValueWithoutNotify(0.9f);
    emb->ExcavatorBoomRotate();
    emb->ExcavatorBodyRotateStop();
    emb->ExcavatorBucketRotateStop();
    // No excavator was taken up and no slider sprang back: a release without an excavator is not one.
    EXPECT_FALSE(emb->excController);
    EXPECT_FALSE(ExcavatorController::Static);
    for (Ref<Slider>* slider :
         {&emb->excavatorBoomRotate, &emb->excavatorBodyRotate, &emb->excavatorBucketRotate})
        EXPECT_FLOAT_EQ((*slider)->value, 0.9f);
}

TEST(ManualJoints, ManualJointRampsBy2WithoutCapAndShowsItsDirection) {
    SceneFixture s;
    s.world.MakeCurrent();
    GameObject* f = s.world.CreateGameObject("F");
    GameObject* n = s.world.CreateGameObject("N");
    GameObject* r = s.world.CreateGameObject("R");
    auto* j = s.world.CreateGameObject("Joint")->AddComponent<ExcuvatorPart1Move>();
    j->ForwardImage = f;
    j->NeutralImage = n;
    j->ReverseImage = r;
    s.Frames(1);
    EXPECT_TRUE(n->activeSelf());
    EXPECT_FALSE(f->activeSelf());
    j->UPBtnClickDown();
    // Twenty frames at 2 per frame give 40, well past the cap of 15 that the automatic boom and
    // arm have.
    s.Frames(20);
    EXPECT_FLOAT_EQ(j->speed, 40);
    EXPECT_TRUE(f->activeSelf());
    EXPECT_FALSE(n->activeSelf());
    s.Frames(600);
    // Up turns this joint towards negative x, unlike the bucket's up button. Only reaching the
    // limit is checked, because without a cap the turn made in one frame has no fixed bound.
    EXPECT_LE(j->transform()->localRotation().x, -0.26f);
    j->UPBtnClickUp();
    s.Frames(1);
    EXPECT_EQ(j->speed, 0);
    EXPECT_TRUE(n->activeSelf());
}

TEST(ManualJoints, PartMove3HidesAtMostOneHandHint) {
    SceneFixture s;
    s.world.MakeCurrent();
    GameObject* h1 = s.world.CreateGameObject("H1");
    GameObject* h2 = s.world.CreateGameObject("H2");
    auto* j = s.world.CreateGameObject("Joint")->AddComponent<ExcuvatorPartMove3>();
    j->Hand1 = h1;
    j->hand2 = h2;
    j->DOWNBtnClickDown();
    j->UPBtnClickDown();
    // Both presses come before any time passes. The two seconds give a delayed hide time to
    // happen, so the first hint still showing means it was really kept.
    s.world.Advance(2);
    EXPECT_FALSE(h2->activeSelf());
    EXPECT_TRUE(h1->activeSelf());
    EXPECT_TRUE(j->Once);
}

struct DropCase {
    float value, speed;
};

// The result depends on the distance from 0.5, not on the side. With 3 passed in, the exact middle
// gives 3, a distance of 0.05 gives 7, and each further 0.1 adds 2, up to 15 at 0.45.
TEST(ManualJoints, DropSliderSpeedGrowsWithDistanceFromTheMiddle) {
    for (DropCase c :
         {DropCase{0.95f, 15}, DropCase{0.05f, 15}, DropCase{0.85f, 13}, DropCase{0.15f, 13},
          DropCase{0.75f, 11}, DropCase{0.65f, 9}, DropCase{0.55f, 7}, DropCase{0.45f, 7}, DropCase{0.5f, 3}})
        EXPECT_FLOAT_EQ(ExcuvatorPartMove2Drop::SpeedFor(c.value, 3), c.speed) << c.value;
}

TEST(ManualJoints, DropSliderGlidesBackWithoutMovingTheJoint) {
    SceneFixture s;
    s.world.MakeCurrent();
    auto* slider = s.world.CreateGameObject("S")->AddComponent<Slider>();
    auto* j = s.world.CreateGameObject("Joint")->AddComponent<ExcuvatorPartMove2Drop>();
    j->SliderUPDown = slider;
    s.Frames(1);
    j->BtnClickDown();
    slider->SetValueWithoutNotify(0.95f);
    s.Frames(3);
    EXPECT_FLOAT_EQ(j->speed, 15);
    EXPECT_GT(j->transform()->localRotation().x, 0);
    j->BtnClickUp();
    const Quaternion held = j->transform()->localRotation();
    s.Frames(1);
    // The handle covers a share of its remaining distance: 0.45 * 10 / 60 = 0.075, so it stands at
    // 0.875 after one frame. That is still far off centre, which is why the joint must ignore the
    // slider once the button is released.
    EXPECT_NEAR(slider->value, 0.95f - 0.45f * 10 * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(j->transform()->localRotation().x, held.x);
}

TEST(ExcavatorTemplate, EachTrackIsItsOwnScrollingMesh) {
    SceneFixture s;
    s.world.MakeCurrent();
    ASSERT_TRUE(s.LoadAndStart(R"({"objects": [{"template": "Excavator", "name": "Exc"}]})"));
    auto* drive = s.Script<CrawlerDrive>("/Exc");
    ASSERT_TRUE(drive);
    MeshRenderer* left = drive->leftTrack.get();
    MeshRenderer* right = drive->rightTrack.get();
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    // The names catch swapped references, which the inequality above would let through.
    EXPECT_EQ(left->gameObject()->name(), "LeftTrack");
    EXPECT_EQ(right->gameObject()->name(), "RightTrack");
    // Scrolling one track's texture leaves the other's alone: they do not share a material.
    left->material()->mainTextureOffset.y = 0.25f;
    EXPECT_EQ(right->material()->mainTextureOffset.y, 0.0f);
}

}  // namespace
}  // namespace game
