// The guided first crane lesson: which hint and button each pose of the crane brings, and the one
// stop at each step change.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/cranelicence/CraneLicense.h"
#include "game/cranelicence/CraneSchoolTutorial.h"
#include "game/vehicles/crane/CS_Pickable.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;
using namespace engine;

// Buttons and hints carry the same names under two parents, so a test can use one word for both;
// the two rope buttons have no hint. The licence is disabled so that it adds no lesson scene of
// its own. The boom starts at 12 degrees, which the tutorial treats as raised.
constexpr const char* kTutorial = R"({"objects": [
  {"name": "Licence", "components": {"CraneLicense": {"enabled": false, "CraneScript": "/Crane"}}},
  {"name": "Crane", "components": {"MobileCraneController": {"body": "./Body", "arm1": "./Body/Boom", "bodyTorqueValue": 20}},
   "children": [{"name": "Body", "children": [{"name": "Boom", "transform": {"rotation": [0, 0, 12]}}]}]},
  {"name": "Load", "components": {"CS_Pickable": {}}},
  {"name": "Buttons", "children": [
    {"repeat": {"rows": [{"n": "FeetUp"}, {"n": "FeetDown"}, {"n": "BodyRight"}, {"n": "BodyLeft"}, {"n": "ArmForward"},
                         {"n": "ArmBackWard"}, {"n": "RopeUp"}, {"n": "RopeDown"}],
                "name": "{n}", "components": {"Image": {}, "Button": {}}}}]},
  {"name": "Hints", "children": [
    {"repeat": {"rows": [{"n": "FeetUp"}, {"n": "FeetDown"}, {"n": "BodyRight"}, {"n": "BodyLeft"}, {"n": "ArmForward"},
                         {"n": "ArmBackWard"}],
                "name": "{n}", "active": false}}]},
  {"name": "Tutorial", "components": {"CraneSchoolTutorial": {"Controller": "/Crane",
     "FeetUpButton": "/Buttons/FeetUp", "FeetDownButton": "/Buttons/FeetDown", "BodyRightButton": "/Buttons/BodyRight",
     "BodyLeftButton": "/Buttons/BodyLeft", "ArmForwardButton": "/Buttons/ArmForward",
     "ArmBackWardButton": "/Buttons/ArmBackWard", "RopeUpButton": "/Buttons/RopeUp", "RopeDownButton": "/Buttons/RopeDown",
     "FeetUp": "/Hints/FeetUp", "FeetDown": "/Hints/FeetDown", "BodyRight": "/Hints/BodyRight",
     "BodyLeft": "/Hints/BodyLeft", "ArmForward": "/Hints/ArmForward", "ArmBackWard": "/Hints/ArmBackWard"}}}
]})";

// Puts the crane into a pose, lets the tutorial run a frame or more, and reads back hints, buttons
// and flags. The tutorial's decisions depend on the body's yaw, the boom's angle, the load's
// pickup flag and its own Part1 and Once, and the tests can set each of these directly.
class TutorialScene : public ::testing::Test {
protected:
    void SetUp() override {
        scene.world.MakeCurrent();
        ASSERT_TRUE(scene.LoadAndStart(kTutorial, "CraneLicenseMode"));
        tutorial = scene.Script<CraneSchoolTutorial>("/Tutorial");
        crane = scene.Script<MobileCraneController>("/Crane");
        crane->isInitiated = true;
    }
    // Writes the angles straight to the transforms, yaw about y on the body and lift about z on
    // the boom. Poses close to a limit can so be set exactly, without driving the crane there.
    void Pose(float yaw, float boom) {
        scene.Object("/Crane/Body")->transform()->SetLocalEulerAngles(Vector3(0, yaw, 0));
        scene.Object("/Crane/Body/Boom")->transform()->SetLocalEulerAngles(Vector3(0, 0, boom));
    }
    bool Shown(const std::string& hint) { return scene.Object("/Hints/" + hint)->activeSelf(); }
    // A button counts as locked only if both its Button and its Image say so. The two must agree:
    // a mismatch fails the test here, whichever value is returned.
    bool Unlocked(const std::string& button) {
        GameObject* b = scene.Object("/Buttons/" + button);
        const bool interactable = b->GetComponent<Button>()->interactable;
        EXPECT_EQ(interactable, b->GetComponent<Image>()->raycastTarget) << button;
        return interactable;
    }
    // Sets the flag that the tutorial reads, so no hook or rope has to reach the load.
    void PickUp() { scene.Script<CS_Pickable>("/Load")->oneTimePickup = true; }

    SceneFixture scene;
    CraneSchoolTutorial* tutorial = nullptr;
    MobileCraneController* crane = nullptr;
};

TEST_F(TutorialScene, StartsWithOnlyTheTurnUnlocked) {
    EXPECT_TRUE(Shown("BodyLeft"));
    for (const char* b :
         {"FeetUp", "FeetDown", "BodyRight", "ArmForward", "ArmBackWard", "RopeUp", "RopeDown"})
        EXPECT_FALSE(Unlocked(b)) << b;
    EXPECT_TRUE(Unlocked("BodyLeft"));
}

TEST_F(TutorialScene, TurningPastTheLoadWithTheBoomUpStopsTheTurnAtOnceWhileHeld) {
    // 75 degrees is still short of the limit, as 75.4 brings no step in the table further down.
    // The crane itself has to turn past it while the button is held.
    Pose(75, 12);
    crane->startOperating(2);  // the button behind the hint, held down
    scene.Frames(3);
    EXPECT_GT(scene.Object("/Crane/Body")->transform()->localEulerAngles().y, 75.5f);
    EXPECT_TRUE(Shown("FeetDown"));
    EXPECT_FALSE(Shown("BodyLeft"));
    EXPECT_TRUE(Unlocked("FeetDown"));
    EXPECT_FALSE(Unlocked("BodyLeft"));
    // Nothing released the button, so this can only be false because the tutorial stopped the
    // crane.
    EXPECT_FALSE(crane->playerNeedsSomething);
    EXPECT_TRUE(tutorial->Once);
    // The held button stays stopped: the step change stops the crane only once.
    crane->startOperating(4);
    // The pose still asks for the same step, but Once is already true, so these frames must not
    // stop the crane again.
    scene.Frames(2);
    EXPECT_TRUE(crane->playerNeedsSomething);
}

// One frame of the tutorial. The first five values after the name are the state and pose before
// it; the hint, the unlocked button and the two last flags are what it must leave behind.
struct Rule {
    const char* what;
    bool part1;
    bool once;
    bool picked;
    float yaw, boom;
    const char* hint;  // shown afterwards (nullptr: none changes)
    const char* unlocked;
    bool part1After, onceAfter;
};

// Part1 covers the way to the load and ends when the boom is down and the load picked up. Once
// flips with each step that follows another, which is how each change stops the crane a single
// time: lowering sets it, reaching out clears it, lifting sets it, turning on clears it and the
// last lowering sets it again.
TEST_F(TutorialScene, EachPoseBringsItsStep) {
    // The rows sit close to the limits. In the first part a boom at 8 counts as up and one at 5 as
    // down. After the lift the boom must be past 15, since 15 exactly brings nothing, and the
    // place is reached between 112.9 and 113.5 degrees of yaw.
    const Rule rules[] = {
        {"turned, boom up: lower it", true, false, false, 80, 8, "FeetDown", "FeetDown", true, true},
        {"turned, boom down, not picked: reach out", true, true, false, 80, 5, "ArmForward", "ArmForward",
         true, false},
        {"turned, boom down, picked: lift", true, false, true, 80, 5, "FeetUp", "FeetUp", false, true},
        {"not turned far enough", true, false, false, 75.4f, 8, nullptr, nullptr, true, false},
        {"lifted to 15 exactly: nothing", false, true, true, 90, 15, nullptr, nullptr, false, true},
        {"lifted past 15, short of the place: turn", false, true, true, 90, 15.1f, "BodyLeft", "BodyLeft",
         false, false},
        {"lifted, just short of 113: still turn", false, true, true, 112.9f, 20, "BodyLeft", "BodyLeft",
         false, false},
        {"lifted, past the place: lower", false, false, true, 113.5f, 20, "FeetDown", "FeetDown", false,
         true},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.what);
        // Clears what the row before left showing, so that a visible hint belongs to this row and
        // the rows without a hint can prove that none was switched on.
        for (const char* h : {"FeetUp", "FeetDown", "BodyLeft", "ArmForward"})
            scene.Object(std::string("/Hints/") + h)->SetActive(false);
        tutorial->Part1 = r.part1;
        tutorial->Once = r.once;
        // Written in every row, true or false, so no row inherits a pickup from an earlier one.
        scene.Script<CS_Pickable>("/Load")->oneTimePickup = r.picked;
        Pose(r.yaw, r.boom);
        scene.Frames(1);
        if (r.hint) {
            EXPECT_TRUE(Shown(r.hint));
            EXPECT_TRUE(Unlocked(r.unlocked));
        } else {
            for (const char* h : {"FeetUp", "FeetDown", "BodyLeft", "ArmForward"})
                EXPECT_FALSE(Shown(h)) << h;
        }
        EXPECT_EQ(tutorial->Part1, r.part1After);
        EXPECT_EQ(tutorial->Once, r.onceAfter);
    }
}

TEST_F(TutorialScene, LiftingLocksTheReachAndTurningLocksTheLift) {
    // False is how the reaching step leaves the flag, and the lift is the step that sets it again.
    tutorial->Once = false;
    PickUp();
    Pose(80, 5);
    scene.Frames(1);
    EXPECT_FALSE(Unlocked("ArmForward"));
    EXPECT_TRUE(Unlocked("FeetUp"));
    // Part1 is not touched by hand here. The frame before has to have ended it, so that a boom at
    // 16, past the limit of 15, with the body still short of the place, leads on to the turn.
    Pose(80, 16);
    scene.Frames(1);
    EXPECT_FALSE(Unlocked("FeetUp"));
    EXPECT_FALSE(Shown("FeetUp"));
    EXPECT_TRUE(Shown("BodyLeft"));
}

}  // namespace
}  // namespace game
