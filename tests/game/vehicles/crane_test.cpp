// The mobile crane: its motions from the buttons, limits, highlight and events, the reset, the rope
// spring, and loads taken by the hook and set down once; and the crane of a crane level.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Script.h"
#include "game/core/Tags.h"
#include "game/vehicles/crane/CranePickable.h"
#include "game/vehicles/crane/LineRendererArrow.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "game/vehicles/crane/RopeControllerSimple.h"
#include "support/SceneFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::Vector3;
using engine::testing::SceneFixture;

// The boom starts at 6 degrees and the sections at 4.61, 0.66 and 0.51, which are the lower limits
// the tests below expect, so a fresh crane is fully lowered and retracted. The hook's spring joint
// starts disabled and its body kinematic. The load, its place and the other destination lie far
// from the hook, so tests pass colliders to the handlers by hand.
constexpr const char* kCrane = R"({"objects": [
  {"name": "Crane", "components": {
     "MobileCraneController": {"body": "./Body", "arm1": "./Body/Boom", "arm2": "./Body/Boom/S2",
        "arm3": "./Body/Boom/S2/S3", "arm4": "./Body/Boom/S2/S3/S4", "feet1": "./FeetL", "feet2": "./FeetR",
        "hook": "./Hook", "materialToBeChangeWith": "asset:crane_highlight", "arm4AddForceValue": 0.5,
        "rendererArrow": "./Guide"},
     "RopeControllerSimple": {"whatTheRopeIsConnectedTo": "./Body/Boom/S2/S3/S4/Tip", "whatIsHangingFromTheRope": "./Hook",
        "springJoint": "./Hook", "ropeLength": 2}},
   "children": [
     {"name": "Body", "transform": {"position": [0, 2, 0]},
      "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:crane_paint"}},
      "children": [{"name": "Boom", "transform": {"rotation": [0, 0, 6]},
                    "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:crane_paint"}},
                    "children": [{"name": "S2", "transform": {"position": [4.61, 0, 0]}, "children": [
                                   {"name": "S3", "transform": {"position": [0.66, 0, 0]}, "children": [
                                     {"name": "S4", "transform": {"position": [0.51, 0, 0]},
                                      "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:crane_paint"}},
                                      "children": [{"name": "Tip", "transform": {"position": [7, 0, 0]}}]}]}]}]}]},
     {"name": "FeetL", "transform": {"position": [-2, 0.5, 0]}, "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:crane_paint"}}},
     {"name": "FeetR", "transform": {"position": [2, 0.5, 0]}, "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:crane_paint"}}},
     {"name": "Hook", "tag": "craneHook", "components": {"Rigidbody": {"isKinematic": true, "useGravity": false},
        "SphereCollider": {"isTrigger": true, "radius": 0.4}, "SpringJoint": {"enabled": false}}},
     {"name": "Guide", "components": {"LineRenderer": {}, "LineRendererArrow": {"hook": "../Hook"}}}
   ]},
  {"name": "Load", "transform": {"position": [20, 0, 0]},
   "components": {"BoxCollider": {"isTrigger": true},
                  "CranePickable": {"tagOfClaw": "craneHook", "tagOfDestination": "craneDrop1",
                                    "pickplacment": [0, -1.5, 0], "PickRotationPlacment": [0, 90, 0],
                                    "OffsetPlacement": [0, 0.2, 0], "RotationPlacement": [0, 45, 0]}}},
  {"name": "Place", "tag": "craneDrop1", "transform": {"position": [-20, 3, 5]}, "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Ground", "transform": {"position": [0, -40, 0]}, "components": {"BoxCollider": {"size": [100, 1, 100]}}},
  {"name": "Other", "tag": "Destination", "transform": {"position": [0, 0, 30]}, "components": {"BoxCollider": {"isTrigger": true}}}
]})";

// Loads a fresh scene for each test, so limits, tags and materials changed by one test do not
// reach the next. If loading fails, the fatal assertion in SetUp keeps the test body from running
// with a null crane.
struct Crane : ::testing::Test {
    SceneFixture scene;
    MobileCraneController* crane = nullptr;
    void SetUp() override {
        ASSERT_TRUE(scene.LoadAndStart(kCrane));
        crane = scene.Script<MobileCraneController>("/Crane");
    }
    engine::Transform* At(const char* path) { return scene.Object(path)->transform(); }
    // Local angle about z, the axis on which the scene gives the boom its 6 degrees.
    float Boom() { return At("/Crane/Body/Boom")->localEulerAngles().z; }
    // Local x is measured from the parent section, so a section's own extension can be read while
    // the sections carrying it move too.
    float X(const char* path) { return At(path)->localPosition().x; }
    /// Holds a motion button for `seconds` of game time.
    void Hold(int code, float seconds) {
        // Time passes between press and release, so the world's own fixed steps drive the motion.
        // The release at the end also runs the events and the listing that belong to
        // stopOperating.
        crane->startOperating(code);
        scene.world.Advance(seconds);
        crane->stopOperating();
    }
};

// Tries codes 1 to 10 for half a second each on a crane that has not been started; slew, boom,
// section, outrigger and rope length must keep their loaded values. The slew after Inititate shows
// that the same calls do work once the crane is started.
TEST_F(Crane, NoMotionRunsBeforeTheCraneIsInitiated) {
    const float yaw = At("/Crane/Body")->localEulerAngles().y;
    for (int code = 1; code <= 10; ++code) Hold(code, 0.5f);
    EXPECT_NEAR(At("/Crane/Body")->localEulerAngles().y, yaw, 1e-4);
    EXPECT_NEAR(Boom(), 6, 1e-3);
    EXPECT_FLOAT_EQ(X("/Crane/Body/Boom/S2"), 4.61f);
    EXPECT_FLOAT_EQ(At("/Crane/FeetL")->localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(crane->coilScript->ropeLength, 2);
    crane->Inititate();
    EXPECT_TRUE(crane->isInitiated);
    Hold(2, 0.5f);
    // Half a second of slewing gives 10 degrees, so the rate is about 20 degrees a second. The
    // tolerance of 0.5 covers one fixed step of 0.02 s, which is 0.4 degrees.
    EXPECT_NEAR(std::fabs(At("/Crane/Body")->localEulerAngles().y - yaw), 10, 0.5);
}

// From 6 to 60 degrees is 54 degrees, which in nine seconds means 6 degrees a second. After 8.8 s
// the boom should stand near 6 + 52.8 = 58.8, and by 9.2 s it must have stopped.
TEST_F(Crane, BoomUpTakesNineSecondsFromSixDegreesAndStopsAtSixty) {
    crane->arm4AddForceValue = 0;
    crane->Inititate();
    crane->startOperating(3);
    scene.world.Advance(8.8f);
    EXPECT_GT(Boom(), 58);
    EXPECT_LT(Boom(), 60);
    scene.world.Advance(0.4f);
    EXPECT_GE(Boom(), 60);
    // The stop may lie past 60 by up to one fixed step of 0.02 s, because the motion goes in whole
    // steps and is not clamped to the limit.
    EXPECT_LT(Boom(), 60 + crane->arm1TorqueValue * 0.02f + 1e-3f);
    // The button stays pressed for two more seconds, so an unchanged angle shows the limit holding
    // against a held button, not a release.
    const float top = Boom();
    scene.world.Advance(2);
    EXPECT_FLOAT_EQ(Boom(), top);
    crane->stopOperating();
}

// Calls FixedUpdate by hand so that the number of steps is exact and each section's position can
// be worked out. The sections share one button but have separate limits, so one stopping must not
// stop the others.
TEST_F(Crane, TelescopeSectionsRunTogetherEachToItsOwnLimit) {
    crane->Inititate();
    struct Row {
        const char* path;
        // Local x at full extension and at full retraction. The backward values equal the starting
        // positions in the scene.
        float forward, backward;
    } rows[] = {{"/Crane/Body/Boom/S2", 11.53f, 4.61f},
                {"/Crane/Body/Boom/S2/S3", 7.66f, 0.66f},
                {"/Crane/Body/Boom/S2/S3/S4", 7, 0.51f}};
    // One step of 0.5 m: all three move together.
    crane->startOperating(5);
    crane->FixedUpdate();
    for (const Row& r : rows) EXPECT_NEAR(X(r.path), r.backward + 0.5f, 1e-4) << r.path;
    // Section 4 reaches its 7 first and stops there while 2 and 3 go on.
    for (int i = 0; i < 13; ++i) crane->FixedUpdate();
    // Fourteen steps have run by now. Section 4 needed 13 of them to pass 7 (0.51 + 6.5 = 7.01)
    // and skipped the last; section 3 is at 0.66 + 7 = 7.66 and section 2 at 4.61 + 7 = 11.61.
    EXPECT_NEAR(X("/Crane/Body/Boom/S2/S3/S4"), 7.01f, 1e-3);
    EXPECT_NEAR(X("/Crane/Body/Boom/S2/S3"), 7.66f, 1e-3);
    EXPECT_NEAR(X("/Crane/Body/Boom/S2"), 11.61f, 1e-3);
    // Twenty further steps must change next to nothing. The checks allow a range of one step above
    // the limit because 7.66 is exactly section 3's limit, where float rounding may let one more
    // step through.
    for (int i = 0; i < 20; ++i) crane->FixedUpdate();
    for (const Row& r : rows) {
        EXPECT_GE(X(r.path), r.forward) << r.path;
        EXPECT_LT(X(r.path), r.forward + 0.5f) << r.path;
    }
    // Pressing 6 without releasing 5 replaces the running motion. Full retraction takes about 14
    // steps, so 40 leave plenty to show that the sections hold at their lower limits, again within
    // one step.
    crane->startOperating(6);
    for (int i = 0; i < 40; ++i) crane->FixedUpdate();
    for (const Row& r : rows) {
        EXPECT_LE(X(r.path), r.backward) << r.path;
        EXPECT_GT(X(r.path), r.backward - 0.5f) << r.path;
    }
}

// One press and release with both outriggers at a given height, and how often each outrigger event
// must fire.
struct FeetCase {
    const char* name;
    int code;
    float feetAt;
    int feetUp, feetDown;  ///< events raised on release
};

class CraneFeet : public Crane, public ::testing::WithParamInterface<FeetCase> {};

// No time passes between press and release, so the events are decided by the code and the height
// set here, not by movement. Raising reports only above 0.4: 0.45 fires, while 0.4 and 0.3 do not.
// Lowering reports at 0.5 as well as at 0.08, and a slew reports neither event.
TEST_P(CraneFeet, ReleaseRaisesTheOutriggerEvents) {
    const FeetCase c = GetParam();
    int up = 0, down = 0;
    crane->onFeetUp.AddListener([&] { ++up; });
    crane->onFeetDown.AddListener([&] { ++down; });
    crane->Inititate();
    // Both feet get the same height because either could be the one the release looks at. Their
    // sideways position is overwritten with 0, which these checks do not depend on.
    for (const char* f : {"/Crane/FeetL", "/Crane/FeetR"}) At(f)->SetLocalPosition({0, c.feetAt, 0});
    crane->startOperating(c.code);
    crane->stopOperating();
    EXPECT_EQ(up, c.feetUp);
    EXPECT_EQ(down, c.feetDown);
}

// The name of each row becomes the end of the test's name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Crane, CraneFeet,
    ::testing::Values(FeetCase{"UpAboveTheMark", 8, 0.45f, 1, 0}, FeetCase{"UpBelowTheMark", 8, 0.3f, 0, 0},
                      FeetCase{"UpAtTheMark", 8, 0.4f, 0, 0}, FeetCase{"DownAtTheTop", 7, 0.5f, 0, 1},
                      FeetCase{"DownOnTheGround", 7, 0.08f, 0, 1}, FeetCase{"Slew", 1, 0.45f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Drives the outriggers to both ends by counted steps. They may pass a limit by part of a step,
// and the allowed overshoot differs: below 0.01 going down and below 0.1 going up.
TEST_F(Crane, OutriggersMoveTogetherWithinTheirRange) {
    crane->Inititate();
    crane->startOperating(7);
    for (int i = 0; i < 100; ++i) crane->FixedUpdate();
    const float low = At("/Crane/FeetL")->localPosition().y;
    EXPECT_LE(low, crane->feetDownLimit);
    EXPECT_GT(low, crane->feetDownLimit - 0.01f);
    // Both feet started at the same height, so equal values here show that they took the same
    // steps and stopped on the same one.
    EXPECT_FLOAT_EQ(At("/Crane/FeetR")->localPosition().y, low);
    crane->startOperating(8);
    for (int i = 0; i < 10; ++i) crane->FixedUpdate();
    EXPECT_GE(At("/Crane/FeetL")->localPosition().y, crane->feetUpLimit);
    EXPECT_LT(At("/Crane/FeetL")->localPosition().y, crane->feetUpLimit + 0.1f);
}

// The highlight is one shared material swapped onto the held part, so the checks compare material
// pointers, not colours. The release must put the original material back and add the motion's code
// to CanvasbuttonsPressed.
TEST_F(Crane, HeldPartIsHighlightedAndEveryReleasedMotionIsListedOnce) {
    auto renderer = [&](const char* path) {
        return scene.Object(path)->GetComponent<engine::MeshRenderer>();
    };
    // Taken before the first press, while the body still wears its own material; after a press
    // this would return the highlight.
    engine::Material* paint = renderer("/Crane/Body")->sharedMaterial.get();
    engine::Material* glow = crane->materialToBeChangeWith.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->GetFloat("_Outline"), 0.05f);
    crane->Inititate();
    crane->startOperating(1);
    EXPECT_EQ(renderer("/Crane/Body")->sharedMaterial.get(), glow);
    // The highlight takes over the texture of the part it covers, so the part keeps its look apart
    // from the highlight's own settings.
    EXPECT_EQ(glow->mainTexture.get(), paint->mainTexture.get());
    // A second press without a release hands the highlight on.
    crane->startOperating(7);
    EXPECT_EQ(renderer("/Crane/Body")->sharedMaterial.get(), paint);
    EXPECT_EQ(renderer("/Crane/FeetL")->sharedMaterial.get(), glow);
    EXPECT_EQ(renderer("/Crane/FeetR")->sharedMaterial.get(), glow);
    crane->stopOperating();
    EXPECT_EQ(renderer("/Crane/FeetL")->sharedMaterial.get(), paint);
    EXPECT_EQ(renderer("/Crane/FeetR")->sharedMaterial.get(), paint);
    // Code 7 is already listed from the release above. These releases add 9 and 5, and the second
    // 9 and the second 7 add nothing, which leaves 7, 9, 5. Code 1 is missing because the press of
    // 7 replaced it before any release.
    for (int code : {9, 5, 9, 7}) {
        crane->startOperating(code);
        crane->stopOperating();
    }
    EXPECT_EQ(renderer("/Crane/Body/Boom/S2/S3/S4")->sharedMaterial.get(), paint);
    EXPECT_EQ(crane->CanvasbuttonsPressed, (std::vector<int>{7, 9, 5}));
    EXPECT_FALSE(crane->playerNeedsSomething);
    crane->makingListEmpty();
    EXPECT_TRUE(crane->CanvasbuttonsPressed.empty());
}

// Each part is placed slightly beyond its lower limit so that a single round of the reset brings
// it home. The crane has not been initiated here, so the reset must work without that. The slew
// angle is not part of it.
TEST_F(Crane, ResetEndsOneFrameAfterTheLastPartReachesItsLimit) {
    At("/Crane/Body/Boom")->SetLocalEulerAngles({0, 0, 6.05f});
    At("/Crane/Body/Boom/S2")->SetLocalPosition({4.7f, 0, 0});
    At("/Crane/Body/Boom/S2/S3")->SetLocalPosition({0.7f, 0, 0});
    At("/Crane/Body/Boom/S2/S3/S4")->SetLocalPosition({0.9f, 0, 0});
    const float yaw = At("/Crane/Body")->localEulerAngles().y;
    // Other coroutines may already be running in the world, so the reset is recognised by the
    // difference from this count.
    const size_t before = scene.world.scheduler().runningCoroutines();
    crane->playerNeedsSomething = true;
    crane->resetCrane();
    EXPECT_FALSE(crane->playerNeedsSomething);
    // The first round ran at once: everything is at its limit, which the next frame notices.
    EXPECT_LE(Boom(), 6);
    // One step of 0.5 takes section 4 from 0.9 to about 0.4, which is past its limit of 0.51; the
    // reset, too, stops by whole steps.
    EXPECT_LE(X("/Crane/Body/Boom/S2/S3/S4"), 0.51f);
    scene.Frames(1);
    // The reset is still counted after the first frame although every part is home, and it is gone
    // after the second. Code that waits for the reset must allow for this extra frame.
    EXPECT_EQ(scene.world.scheduler().runningCoroutines(), before + 1);
    scene.Frames(1);
    EXPECT_EQ(scene.world.scheduler().runningCoroutines(), before);
    EXPECT_FLOAT_EQ(At("/Crane/Body")->localEulerAngles().y, yaw);
}

// Sets length and load directly and calls UpdateSpring once, so the result depends on the formula
// alone and not on a simulated rope.
TEST(CraneRope, SpringFollowsTheRopeAndTheLoad) {
    SceneFixture scene;
    ASSERT_TRUE(scene.LoadAndStart(kCrane));
    auto* rope = scene.Script<RopeControllerSimple>("/Crane");
    rope->ropeLength = 5;
    rope->loadMass = 100;
    rope->UpdateSpring();
    // For a length of 5 this gives about 48.7, so the rope's own weight counts along with the load
    // of 100.
    const float ropeMass = 5 * 0.00125663704f * 7750;
    // Weight divided by 0.01 is the stiffness at which the spring stretches by 0.01 under rope and
    // load: 148.7 * 9.81 / 0.01 is about 145870. The damper is 0.8 of that, about 116696.
    const float stiffness = (ropeMass + 100) * 9.81f / 0.01f;
    EXPECT_NEAR(rope->springJoint->spring, stiffness, 0.5f);
    EXPECT_NEAR(rope->springJoint->damper, 0.8f * stiffness, 0.5f);
    EXPECT_FLOAT_EQ(rope->springJoint->maxDistance, 5);
}

// Winds fully in first, so the later lengths are measured from a known end and not from the 2 the
// scene starts with.
TEST_F(Crane, RopeWindsBetweenItsShortestAndItsLongest) {
    crane->Inititate();
    auto* rope = crane->coilScript.get();
    Hold(10, 2);
    EXPECT_FLOAT_EQ(rope->ropeLength, rope->minRopeLength);
    Hold(9, 1);
    // One second pays out 2, and the tolerance of 0.05 leaves room for one fixed step of 0.04.
    EXPECT_NEAR(rope->ropeLength, rope->minRopeLength + 2, 0.05f);
    // Nothing below the hook in this scene: the rope pays out to its longest and no further.
    Hold(9, 12);
    EXPECT_FLOAT_EQ(rope->ropeLength, rope->maxRopeLength);
    scene.Frames(1);
    const Vector3 tip = At("/Crane/Body/Boom/S2/S3/S4/Tip")->position();
    // The hook's origin hangs 0.6 below the end of the rope, so the height difference is the rope
    // length plus 0.6. The frame before this lets the hook follow the last change of length.
    EXPECT_NEAR(tip.y - At("/Crane/Hook")->position().y, rope->maxRopeLength + 0.6f, 1e-3);
}

// The hook is not rigidly tied to the boom tip: it lags and swings, yet must stay within the
// rope's length. The rope is let out first and given 60 frames to settle, so that the swing
// measured later comes from the slew.
TEST_F(Crane, TheHookSwingsOnItsRopeWhenTheCraneSlewsAndTheSwingDiesAway) {
    crane->Inititate();
    auto* rope = crane->coilScript.get();
    Hold(9, 2);  // some rope out
    scene.Frames(60);
    // Horizontal distance between hook and tip; zero means the hook hangs straight down. The
    // positions are read anew on each call because both objects move.
    auto offset = [&] {
        const Vector3 tip = At("/Crane/Body/Boom/S2/S3/S4/Tip")->position();
        const Vector3 hook = At("/Crane/Hook")->position();
        return std::hypot(hook.x - tip.x, hook.z - tip.z);
    };
    // How far the hook is beyond the taut rope, counting the 0.6 between rope end and hook origin.
    // A negative result means slack, which the maximum below ignores because it starts at 0.
    auto overLength = [&] {
        const Vector3 tip = At("/Crane/Body/Boom/S2/S3/S4/Tip")->position();
        return Vector3::Distance(tip, At("/Crane/Hook")->position()) - (rope->ropeLength + 0.6f);
    };
    EXPECT_LT(offset(), 1e-3);
    // At about 20 degrees a second this turns the crane by some 30 degrees and then stops it
    // abruptly, which sets the hook swinging.
    Hold(2, 1.5f);
    // Stopped, the hook swings on past the tip and back.
    float swing = 0, stretch = 0;
    // Checks frame by frame, since a swing or a stretch in between would be missed by looking at
    // the end alone.
    for (int i = 0; i < 60; ++i) {
        scene.Frames(1);
        swing = std::max(swing, offset());
        stretch = std::max(stretch, overLength());
    }
    EXPECT_GT(swing, 0.1f);
    EXPECT_LT(stretch, 1e-3) << "the rope never stretches past its length";
    scene.world.Advance(10);
    EXPECT_LT(offset(), 0.02f);
}

// Raises the ground into the rope's reach and lowers first the bare hook, then the hook with a
// load. In both cases paying out must end at contact and not at the longest rope.
TEST_F(Crane, HookAndTheLoadOnItTouchDownOnTheGroundAndTheRopeStopsPayingOut) {
    crane->Inititate();
    auto* rope = crane->coilScript.get();
    At("/Ground")->SetPosition({0, -5.5f, 0});  // its top at -5
    Hold(9, 12);
    scene.Frames(1);
    // The hook's lowest point is 0.6 below its origin, so it rests with the origin at about -4.4.
    // With the tip near 3.3 that leaves about 7.1 of rope.
    EXPECT_NEAR(At("/Crane/Hook")->position().y - 0.6f, -5, 0.05f);
    EXPECT_LT(rope->ropeLength, rope->maxRopeLength);
    // Holding the button for another second must add no rope, or slack would build up while the
    // hook lies on the ground.
    const float resting = rope->ropeLength;
    Hold(9, 1);
    EXPECT_FLOAT_EQ(rope->ropeLength, resting);
    // With a load on the hook, the load's base touches down and the hook stays above it.
    Hold(10, 2);
    auto* load = scene.Script<CranePickable>("/Load");
    load->OnTriggerEnter(scene.Script<engine::SphereCollider>("/Crane/Hook"));
    Hold(9, 12);
    scene.Frames(1);
    // The load hangs 1.5 below the hook, so with its origin on the ground at -5 the hook stops at
    // about -3.5, higher than it did without a load.
    EXPECT_NEAR(load->transform()->position().y, -5, 0.05f);
}

// Goes through one load's whole life by calling its trigger handler directly: ignored
// destinations, pick-up, set-down, and further contacts that must change nothing. The counters
// show that each event fires once in all of this.
TEST_F(Crane, LoadIsTakenOnceAndStaysWhereItWasSetDown) {
    auto* load = scene.Script<CranePickable>("/Load");
    auto* hookCollider = scene.Script<engine::SphereCollider>("/Crane/Hook");
    int picked = 0, dropped = 0;
    load->onPickup.AddListener([&] { ++picked; });
    load->onDrop.AddListener([&] { ++dropped; });
    EXPECT_EQ(CS_Pickable::instance.get(), load);
    // A destination before the pick-up, and one of another load, do nothing.
    load->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Place"));
    load->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Other"));
    EXPECT_EQ(load->transform()->parent(), nullptr);
    load->OnTriggerEnter(hookCollider);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(load->oneTimePickup);
    EXPECT_EQ(load->controller.get(), crane);
    EXPECT_EQ(load->transform()->parent(), At("/Crane/Hook"));
    // Parented to the hook, the load takes its pick-up offset and rotation from the scene as local
    // values, so it hangs the same way wherever it was picked up.
    EXPECT_NEAR((load->transform()->localPosition() - Vector3(0, -1.5f, 0)).magnitude(), 0, 1e-4);
    EXPECT_NEAR(load->transform()->localEulerAngles().y, 90, 1e-3);
    load->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Place"));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(load->transform()->parent(), At("/Place"));
    // The place is at (-20, 3, 5) and the placement offset adds 0.2 in height, which gives (-20,
    // 3.2, 5).
    EXPECT_NEAR((load->transform()->position() - Vector3(-20, 3.2f, 5)).magnitude(), 0, 1e-3);
    EXPECT_NEAR(load->transform()->localEulerAngles().y, 45, 1e-3);
    // The hook touching it again, or the place once more, leaves it there.
    scene.Object("/Crane/Hook")->SetTag(tags::Untagged);
    load->OnTriggerEnter(hookCollider);
    load->OnTriggerEnter(scene.Script<engine::BoxCollider>("/Place"));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(load->transform()->parent(), At("/Place"));
    // A second after the drop the hook is a crane hook again.
    scene.world.Advance(1.05f);
    EXPECT_TRUE(scene.Object("/Crane/Hook")->CompareTag(tags::craneHook));
    // The hook's tag matches the load's claw tag again, so what keeps the load in its place now is
    // that it can be picked up one time.
    load->OnTriggerEnter(hookCollider);
    EXPECT_EQ(load->transform()->parent(), At("/Place"));
}

// The controller hands targets to the guide, and the guide draws on its next update; the line
// itself is therefore checked after a frame has run.
TEST_F(Crane, GuideLineFollowsTheTargetsAndStopsWithTheTask) {
    auto* guide = scene.Script<LineRendererArrow>("/Crane/Guide");
    // Must be set before Inititate, which passes it to the guide as the first target.
    crane->toPickup = scene.Object("/Load");
    crane->Inititate();
    EXPECT_TRUE(guide->isToDraw);
    EXPECT_EQ(guide->toPoint.get(), At("/Load"));
    crane->ChangeTarget(At("/Place"));
    EXPECT_EQ(guide->toPoint.get(), At("/Place"));
    crane->ChangeTarget(nullptr);  // no target keeps the line
    EXPECT_EQ(guide->toPoint.get(), At("/Place"));
    scene.Frames(1);
    auto* line = scene.Script<engine::LineRenderer>("/Crane/Guide");
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR((line->GetPosition(1) - At("/Place")->position()).magnitude(), 0, 1e-4);
    crane->CompleteTask();
    scene.Frames(1);
    EXPECT_FALSE(guide->isToDraw);
    EXPECT_FALSE(line->enabled());
}

using CraneLevel = leveltest::LevelWorld;

// The crane in a level waits for the Operate button, which starts it and swaps itself for the
// motion buttons. Until then isInitiated is false, so the motions do nothing.
TEST_F(CraneLevel, OperatingStartsTheCraneAndTheCameraCyclesItsViewpoints) {
    Play(Mode::Crane, 1);
    auto* crane = world.FindObjectOfType<MobileCraneController>();
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(gm().CraneScript.get(), crane);
    EXPECT_FALSE(crane->isInitiated);
    EXPECT_FALSE(ActiveSelf("/Canvas/CraneCtrls/Buttons"));
    auto* operate = At("/Canvas/CraneCtrls/Operate")->GetComponent<engine::Button>();
    operate->onClick.Invoke();
    world.RunFrames(1);
    EXPECT_TRUE(crane->isInitiated);
    EXPECT_TRUE(ActiveSelf("/Canvas/CraneCtrls/Buttons"));
    EXPECT_FALSE(ActiveSelf("/Canvas/CraneCtrls/Operate"));
    ASSERT_EQ(crane->Campos.size(), 3u);
    engine::Transform* cam = gm().Vdxcam->transform();
    // Each camera change moves the camera under the next viewpoint, in the order of the list.
    for (size_t i = 0; i < 3; ++i) {
        gm().CraneCameraChange();
        EXPECT_EQ(cam->parent(), crane->Campos[i].get()) << i;
    }
    // The change after the last viewpoint detaches the camera instead of going straight back to
    // the first one.
    gm().CraneCameraChange();
    EXPECT_EQ(cam->parent(), nullptr);
}

// Runs a two-load level by its triggers. Taking a load reveals its place, setting it down reveals
// the next load, and the level is recorded after the last one.
TEST_F(CraneLevel, LoadsComeOneAtATimeAndEachGoesOnlyToItsOwnPlace) {
    Play(Mode::Crane, 3);
    auto* hook = world.FindObjectOfType<MobileCraneController>()->hook->GetComponent<engine::Collider>();
    auto* load1 = At("/mode5lvl3/Load1")->GetComponent<CranePickable>();
    auto* load2 = At("/mode5lvl3/Load2")->GetComponent<CranePickable>();
    auto* drop1 = At("/mode5lvl3/Drop1")->GetComponent<engine::Collider>();
    auto* drop2 = At("/mode5lvl3/Drop2")->GetComponent<engine::Collider>();
    EXPECT_FALSE(ActiveSelf("/mode5lvl3/Load2"));
    EXPECT_FALSE(ActiveSelf("/mode5lvl3/Drop1"));
    load1->OnTriggerEnter(hook);
    EXPECT_TRUE(ActiveSelf("/mode5lvl3/Drop1"));
    EXPECT_TRUE(ActiveSelf("/mode5lvl3/DropArrow1"));
    EXPECT_FALSE(ActiveSelf("/mode5lvl3/PickArrow1"));
    load1->OnTriggerEnter(drop1);
    EXPECT_EQ(load1->transform()->parent(), drop1->transform());
    EXPECT_TRUE(ActiveSelf("/mode5lvl3/Load2"));
    EXPECT_EQ(Int(keys::cranelevelsplayed), 0);
    // Carried over the first place, the second load stays on the hook.
    load2->OnTriggerEnter(hook);
    load2->OnTriggerEnter(drop1);
    EXPECT_EQ(load2->transform()->parent(), hook->transform());
    load2->OnTriggerEnter(drop2);
    EXPECT_EQ(load2->transform()->parent(), drop2->transform());
    // The result is written a little after the last drop, hence the wait. The stored value is the
    // level's number, 3, although just one level was played.
    world.Advance(1.1f);
    EXPECT_EQ(Int(keys::cranelevelsplayed), 3);
}

}  // namespace
}  // namespace game
