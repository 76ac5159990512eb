// The scene utility scripts: each acts at its own moment (enable, start, disable, every frame),
// which is what these fixtures pin down.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Script.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleFixture.h"
#include "game/level/props/AutoOffObj.h"
#include "game/level/props/AutoOn.h"
#include "game/level/props/CameraRotate.h"
#include "game/level/props/CameraValue.h"
#include "game/level/props/DelayOFF.h"
#include "game/level/props/DisableObjecta.h"
#include "game/level/props/ExampleCar.h"
#include "game/level/props/MouseFreeFly.h"
#include "game/level/props/MyEngineController.h"
#include "game/level/props/ObjOff.h"
#include "game/level/props/ObjOn.h"
#include "game/level/props/ParticlesOff.h"
#include "game/level/props/PropManager.h"
#include "game/level/props/Rotate.h"
#include "game/level/props/ScrollingTexturesTyre.h"
#include "game/level/props/SetTargetFalse.h"
#include "game/level/props/SimpleCameraRotate.h"
#include "game/level/props/lookatcamera.h"
#include "game/level/props/textureMovingg.h"
#include "support/SceneFixture.h"

namespace game::propstest {

using namespace engine;

/// Counts how often its object was hidden.
class HideCounter : public Behaviour {
    CSIM_CLASS(HideCounter, Behaviour)
public:
    int hides = 0;
    void OnDisable() override { ++hides; }
};
// Reflection lets the JSON scenes add this script by its class name, as the DelayOFF test does.
CSIM_REFLECT(HideCounter) {
    CSIM_FIELD(hides);
}

namespace {

// The result is put into JSON text through Format, and JSON needs the words true and false for a
// bool.
const char* Json(bool b) {
    return b ? "true" : "false";
}

// Makes the fixture's world current before a test loads a scene or creates objects. The helpers
// find objects by their path from the scene root, such as "/Canvas/Hand"; Active dereferences the
// result directly, so the path given to it must exist.
struct Props : ::testing::Test, engine::testing::SceneFixture {
    Props() { world.MakeCurrent(); }
    /// Loads a list of root objects as the fixture scene.
    void Load(std::string_view objectsJson) {
        // The tests pass only the array of root objects, which is wrapped here into the full scene
        // object. ASSERT_TRUE requires this function to return void.
        ASSERT_TRUE(
            SceneFixture::Load(std::string(R"({"objects": )") + std::string(objectsJson) + "}", "Props"));
    }
    GameObject* At(std::string_view path) { return Object(path); }
    template <class T>
    T* Get(std::string_view path) {
        return Script<T>(path);
    }
    bool Active(std::string_view path) { return At(path)->activeSelf(); }
};

// ---- delayed switches ------------------------------------------------------------------------

TEST_F(Props, SetSpecificFalseAppliesTheEnableStateAfterItsDelay) {
    Load(R"([{"name": "Target"},
             {"name": "S", "components": {"SetSpecificFalse": {"OnEnableBool": true, "statusEnable": false,
                                          "FalseTimeEnable": 1.5, "targetGO": "/Target"}}}])");
    // Checks at 1.4 s and 1.6 s enclose the delay of 1.5 s.
    world.Advance(1.4f);
    EXPECT_TRUE(Active("/Target"));
    world.Advance(0.2f);
    EXPECT_FALSE(Active("/Target"));
}

TEST_F(Props, SetSpecificFalseDisabledEarlyTakesTheDisableStateAndDropsTheDelayedOne) {
    struct Case {
        const char* what;
        bool deactivateObject;  ///< else the script alone is disabled
    } cases[] = {{"object hidden", true}, {"script disabled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target starts hidden and the pending enable state would show it at 2 s, so a delayed
        // switch that outlived the disabling would be visible at the end.
        Load(R"([{"name": "Target", "active": false},
                 {"name": "S", "components": {"SetSpecificFalse": {"OnEnableBool": true, "OnDisableBool": true,
                  "statusEnable": true, "statusDisable": false, "FalseTimeEnable": 2, "targetGO": "/Target"}}}])");
        // Stops halfway through the two-second delay, while the switch is still pending.
        world.Advance(1);
        if (c.deactivateObject)
            At("/S")->SetActive(false);
        else
            Get<SetSpecificFalse>("/S")->SetEnabled(false);
        EXPECT_FALSE(Active("/Target"));
        // Reaches 4 s in total, well past the moment at which the dropped switch was due.
        world.Advance(3);
        EXPECT_FALSE(Active("/Target"));
    }
}

TEST_F(Props, DelayOffOnAnObjectThatStartsShownHidesItOnceAfterItsDelay) {
    Load(R"([{"name": "Hint", "components": {"DelayOFF": {"Delaytime": 2}, "HideCounter": {}}}])");
    auto* counter = Get<HideCounter>("/Hint");
    world.Advance(1.9f);
    EXPECT_TRUE(Active("/Hint"));
    world.Advance(0.2f);
    EXPECT_FALSE(Active("/Hint"));
    // By 5.1 s a second delay of 2 s would also have run out, and the count must still be one.
    world.Advance(3);
    EXPECT_EQ(counter->hides, 1);
}

TEST_F(Props, AutoOffObjHidesEachShowingAfterItsDelay) {
    Load(R"([{"name": "Hint", "components": {"AutoOffObj": {"Delaytime": 1}}}])");
    world.Advance(1.1f);
    EXPECT_FALSE(Active("/Hint"));
    At("/Hint")->SetActive(true);
    // The delay starts afresh with each showing: the object is still visible 0.5 s after being
    // shown again and hidden after 1.1 s.
    world.Advance(0.5f);
    EXPECT_TRUE(Active("/Hint"));
    world.Advance(0.6f);
    EXPECT_FALSE(Active("/Hint"));
}

TEST_F(Props, AutoOnSwitchesTheImageOnAfterFourSecondsByDefault) {
    // Only the Image component is disabled. The object stays active, so AutoOn on it can run and
    // count its delay.
    Load(R"([{"name": "Canvas", "components": {"Canvas": {}}, "children": [
              {"name": "Hand", "components": {"Image": {"enabled": false}, "AutoOn": {}}}]}])");
    auto* image = Get<Image>("/Canvas/Hand");
    world.Advance(3.9f);
    EXPECT_FALSE(image->enabled());
    world.Advance(0.2f);
    EXPECT_TRUE(image->enabled());
}

TEST_F(Props, ObjOnAndObjOffFollowTheirObject) {
    Load(R"([{"name": "Lamp", "active": false}, {"name": "Fan"},
             {"name": "Switch", "active": false, "components": {"ObjOn": {"obj": "/Lamp"}, "ObjOff": {"obj": "/Fan"}}}])");
    // The switch object has not been active yet, so neither script has acted and both targets keep
    // their scene state.
    EXPECT_FALSE(Active("/Lamp"));
    EXPECT_TRUE(Active("/Fan"));
    // Activating the switch triggers ObjOn alone, so the fan stays on until the switch is hidden.
    At("/Switch")->SetActive(true);
    EXPECT_TRUE(Active("/Lamp"));
    EXPECT_TRUE(Active("/Fan"));
    At("/Switch")->SetActive(false);
    // Hiding the switch does not undo what ObjOn did: the lamp stays on, and only ObjOff acts.
    EXPECT_TRUE(Active("/Lamp"));
    EXPECT_FALSE(Active("/Fan"));
}

TEST_F(Props, DisableObjectaHidesAfterTwoAndAHalfSecondsAndAnEarlyHideDropsThePendingOne) {
    Load(R"([{"name": "Msg", "components": {"DisableObjecta": {}}}])");
    world.Advance(2.4f);
    EXPECT_TRUE(Active("/Msg"));
    world.Advance(0.2f);
    EXPECT_FALSE(Active("/Msg"));

    // Shown again, hidden by the scene after 1 s and shown at 2 s: the first hide is gone.
    At("/Msg")->SetActive(true);
    world.Advance(1);
    At("/Msg")->SetActive(false);
    world.Advance(1);
    At("/Msg")->SetActive(true);
    // This is 3 s after the second showing began its count at 2 s plus 1 s, so the first delay,
    // due at 2.5 s, would have struck by now. The new one ends at 4.5 s, and the last step below
    // reaches 4.6 s.
    world.Advance(1);
    EXPECT_TRUE(Active("/Msg"));
    world.Advance(1.6f);
    EXPECT_FALSE(Active("/Msg"));
}

TEST_F(Props, ParticlesOffHidesEveryListedObjectAndSkipsMissingOnes) {
    // The null sits between two valid entries, so a loop that stopped there would leave the smoke
    // visible.
    Load(R"([{"name": "Dust"}, {"name": "Smoke"},
             {"name": "P", "components": {"ParticlesOff": {"myGo": ["/Dust", null, "/Smoke"]}}}])");
    Get<ParticlesOff>("/P")->SetParticlesOff();
    EXPECT_FALSE(Active("/Dust"));
    EXPECT_FALSE(Active("/Smoke"));
}

// ---- road props ------------------------------------------------------------------------------

constexpr std::string_view kProp = R"([
  {"name": "Effect", "active": false, "components": {"ParticleSystem": {}}},
  {"name": "Guide", "active": false, "components": {"MeshRenderer": {}}},
  {"name": "Props", "transform": {"position": [10, 0, 0]}, "children": [
    {"name": "Blocker", "transform": {"position": [1, 0, 0]},
     "components": {"BoxCollider": {}, "PropManager": {
       "destinationParticle": "/Effect", "dropDestinationPathGuide": "/Guide", "dropDest": [4, 0, 7],
       "myCollider": ["/Props/Blocker"], "setColliderOffAfterDrop": true}}}]}])";

TEST_F(Props, PropManagerLeavesItsGroupWhenItStarts) {
    Load(kProp);
    world.RunFrames(1);
    // The prop is loaded as "/Props/Blocker" but is a root object after its first frame, so it has
    // to be looked up under its new path from then on.
    GameObject* prop = world.FindByPath("/Blocker");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->transform()->parent(), nullptr);
    // Leaving the group keeps the world position: 10 from the parent plus 1 of its own gives 11.
    EXPECT_FLOAT_EQ(prop->transform()->position().x, 11);
}

TEST_F(Props, PropDropDestinationTwiceCreatesOneEffectAndOnePathGuide) {
    Load(kProp);
    world.RunFrames(1);
    auto* prop = world.FindByPath("/Blocker")->GetComponent<PropManager>();
    // The first call creates the effect and the guide, and the second must create nothing more.
    prop->PropDropDestination();
    prop->PropDropDestination();
    world.RunFrames(1);
    int effects = 0, guides = 0;
    // The search includes inactive objects, so the hidden template turns up too and is skipped;
    // what remains are the copies.
    for (ParticleSystem* p : FindObjectsOfType<ParticleSystem>(true)) {
        if (p->gameObject() == At("/Effect")) continue;
        ++effects;
        // The effect goes to dropDest, unrotated, and not to where the prop stands.
        EXPECT_EQ(p->transform()->position(), Vector3(4, 0, 7));
        EXPECT_EQ(p->transform()->rotation(), Quaternion::identity());
    }
    for (MeshRenderer* g : FindObjectsOfType<MeshRenderer>(true))
        if (g->gameObject() != At("/Guide")) ++guides;
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(guides, 1);
    ASSERT_NE(prop->tempDropPath.get(), nullptr);
    EXPECT_TRUE(prop->oneTimeTask);
    // With setColliderOffAfterDrop the collider is turned into a trigger, so other bodies are no
    // longer blocked by it.
    EXPECT_TRUE(prop->gameObject()->GetComponent<BoxCollider>()->isTrigger());
}

TEST_F(Props, PropDropDestinationKeepsCollidersSolidWithoutTheFlag) {
    Load(
        R"([{"name": "Blocker", "components": {"BoxCollider": {}, "PropManager": {"myCollider": ["/Blocker"]}}}])");
    // The scene gives neither effect, guide nor collider flag. The call still has to complete and
    // set oneTimeTask, while the collider stays solid.
    Get<PropManager>("/Blocker")->PropDropDestination();
    EXPECT_FALSE(Get<BoxCollider>("/Blocker")->isTrigger());
    EXPECT_TRUE(Get<PropManager>("/Blocker")->oneTimeTask);
}

// ---- moving props ----------------------------------------------------------------------------

TEST_F(Props, RotateTurnsAndMovesAlongTheChosenOwnAxis) {
    // Turning and moving use the same axis, and a turn about an axis leaves that axis where it is,
    // so the path stays straight. The values 3 and -1 name no axis and must leave the object
    // unmoved.
    struct Case {
        int axis;
        Vector3 turned;  ///< Euler angles after 1 s at 30 degrees per second
        Vector3 moved;   ///< position after 1 s at 2 units per second
    } cases[] = {
        {0, {30, 0, 0}, {2, 0, 0}}, {1, {0, 30, 0}, {0, 2, 0}}, {2, {0, 0, 30}, {0, 0, 2}},
        {3, {0, 0, 0}, {0, 0, 0}},  {-1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // Doubled braces are Format's way to write a plain brace. {0} appears twice, so one number
        // sets both the rotation axis and the direction of movement.
        Load(Format(R"([{{"name": "Fan", "components": {{"Rotate": {{"rotate": true, "Translate": true,
                      "rotationAxis": {0}, "direction": {0}, "RotationSpeed": 30, "directionSpeeed": 2}}}}}}])",
                    c.axis));
        // The expected values are scaled by the time that really passed, since Advance runs in
        // frames and need not cover exactly 1 s.
        const float before = Time::time();
        world.Advance(1);
        Transform* t = At("/Fan")->transform();
        const float elapsed = Time::time() - before;
        for (int i = 0; i < 3; ++i) {
            float angle = t->localEulerAngles()[i];
            // Euler angles can come back between 0 and 360, so a tiny negative turn such as 359.9
            // is read as -0.1 before comparing.
            if (angle > 180) angle -= 360;
            // The tolerance is about one frame of turning: 30 degrees per second at 60 frames per
            // second is 0.5 degrees a frame.
            EXPECT_NEAR(angle, c.turned[i] * elapsed, 0.6f) << i;
            EXPECT_NEAR(t->localPosition()[i], c.moved[i] * elapsed, 0.05f) << i;
        }
    }
}

TEST_F(Props, RotateDoesNothingWithBothSwitchesOff) {
    // A speed is set on purpose, so it is the switches that hold the object still.
    Load(R"([{"name": "Fan", "components": {"Rotate": {"RotationSpeed": 90}}}])");
    world.Advance(1);
    EXPECT_EQ(At("/Fan")->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(At("/Fan")->transform()->localPosition(), Vector3::zero());
}

TEST_F(Props, SimpleCameraRotateTurnsSixDegreesASecondAboutTheWorldVertical) {
    Load(
        R"([{"name": "Cam", "transform": {"rotation": [20, 0, 0]}, "components": {"SimpleCameraRotate": {}}}])");
    world.Advance(1);
    const Vector3 e = At("/Cam")->transform()->eulerAngles();
    // The pitch of 20 degrees must survive the turn, which holds for the world's vertical but not
    // for the camera's own tilted up axis.
    EXPECT_NEAR(e.x, 20, 0.01f);
    EXPECT_NEAR(e.y, 6 * Time::time(), 0.2f);
}

TEST_F(Props, LookAtCameraFacesTheMainCameraAndFollowsWhenAnotherTakesOver) {
    Load(R"([{"name": "Sign", "components": {"lookatcamera": {}}},
             {"name": "Chase", "tag": "MainCamera", "transform": {"position": [0, 0, 10]}},
             {"name": "CutCam", "tag": "MainCamera", "active": false, "transform": {"position": [10, 0, 0]}}])");
    world.RunFrames(1);
    Transform* sign = At("/Sign")->transform();
    // The camera is 10 units along z, so the sign's forward axis has to point along +z. After the
    // change the active camera lies along x.
    EXPECT_NEAR(sign->forward().z, 1, 1e-4f);
    At("/Chase")->SetActive(false);
    At("/CutCam")->SetActive(true);
    // One frame is enough for the sign to turn to the new camera, so the script must not hold on
    // to the hidden one.
    world.RunFrames(1);
    EXPECT_NEAR(sign->forward().x, 1, 1e-4f);
}

TEST_F(Props, LookAtCameraWithoutACameraLeavesTheObjectAsItIs) {
    Load(R"([{"name": "Sign", "transform": {"rotation": [0, 45, 0]}, "components": {"lookatcamera": {}}}])");
    world.RunFrames(2);
    EXPECT_EQ(Get<lookatcamera>("/Sign")->target.get(), nullptr);
    EXPECT_NEAR(At("/Sign")->transform()->eulerAngles().y, 45, 0.01f);
}

TEST_F(Props, TextureMovinggScrollsByGameTimeAndItsTriggerStopsIt) {
    Load(
        R"([{"name": "Belt", "components": {"MeshRenderer": {}, "textureMovingg": {"horizontalScrollSpeed": 0.5}}}])");
    world.Advance(1);
    auto* r = Get<MeshRenderer>("/Belt");
    Vector2 offset = r->material()->GetTextureOffset("_MainTex");
    // The offset is speed times game time. The scene sets just the horizontal speed, so the 0.25
    // expected for y is the script's default.
    EXPECT_NEAR(offset.x, 0.5f * Time::time(), 0.02f);
    EXPECT_NEAR(offset.y, 0.25f * Time::time(), 0.02f);
    Get<textureMovingg>("/Belt")->DoActivateTrigger();
    const Vector2 stopped = r->material()->GetTextureOffset("_MainTex");
    // A running scroll would move x by another 0.5 in this second, so equal offsets show that it
    // has stopped.
    world.Advance(1);
    EXPECT_EQ(r->material()->GetTextureOffset("_MainTex"), stopped);
}

TEST_F(Props, TyreScrollsOnlyAboveTwentyRevolutionsAMinuteEitherWay) {
    // The threshold is exclusive on both sides: 20 and -20 count as standing, 20.5 turns forward
    // and -21 in reverse.
    struct Case {
        float rpm;
        bool forward, reverse;
    } cases[] = {{0, false, false},   {20, false, false}, {20.5f, true, false},
                 {-20, false, false}, {-21, false, true}, {300, true, false}};
    Load(
        R"([{"name": "Track", "components": {"MeshRenderer": {}, "ScrollingTexturesTyre": {"verticalScrollSpeed": 1}}}])");
    // Lets game time grow above zero, since the expected scroll offset below is the time itself at
    // a speed of 1.
    world.Advance(1);
    auto* tyre = Get<ScrollingTexturesTyre>("/Track");
    auto* r = Get<MeshRenderer>("/Track");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        // -1 is an offset the scroll cannot produce, because time is positive. It therefore marks
        // whether ApplyWheelRpm wrote anything, and resetting it keeps one row from affecting the
        // next.
        r->material()->SetTextureOffset("_MainTex", {0, -1});
        tyre->ApplyWheelRpm(c.rpm);
        EXPECT_EQ(tyre->Forward, c.forward);
        EXPECT_EQ(tyre->Reverse, c.reverse);
        const float scrolled = r->material()->GetTextureOffset("_MainTex").y;
        // Forward and reverse expect the same positive offset; the direction shows only in the two
        // flags.
        if (c.forward || c.reverse)
            EXPECT_FLOAT_EQ(scrolled, Time::time());
        else
            EXPECT_FLOAT_EQ(scrolled, -1);
    }
}

TEST_F(Props, TyreReadsItsOwnWheelOfADrivingVehicle) {
    test::MakeGround(world);
    VehicleController* car = test::MakeCar(world, {0, 0.6f, 0});
    GameObject* track = world.CreateGameObject("Track");
    track->transform()->SetParent(car->transform(), false);
    track->AddComponent<MeshRenderer>();
    auto* tyre = track->AddComponent<ScrollingTexturesTyre>();
    // The tyre is bound to wheel 2, the same wheel whose revolutions are read from the car below.
    tyre->mywheelCollider = car->wheels[2].get();
    world.RunFrames(2);
    car->StartEngine();
    car->SetInputs({.throttle = 1});
    world.Advance(2);
    // Confirms that the wheel really turns faster than the threshold of 20, without which the
    // Forward check would say nothing about the tyre.
    EXPECT_GT(car->WheelRpm(2), 20);
    EXPECT_TRUE(tyre->Forward);
    EXPECT_GT(track->GetComponent<MeshRenderer>()->material()->GetTextureOffset("_MainTex").y, 0);
}

// ---- cameras ---------------------------------------------------------------------------------

constexpr std::string_view kRotate = R"([
  {"name": "Follow", "components": {"SmoothFollow": {"rotationDamping": 3}}},
  {"name": "Pivot", "transform": {"rotation": [10, 0, 5]},
   "components": {"CameraRotate": {"SmoothFollowCamera": "/Follow"}}}])";

TEST_F(Props, CameraRotateTurnsOnlyWhilePressedAndSetsTheFollowDamping) {
    Load(kRotate);
    world.RunFrames(1);
    auto* rotate = Get<CameraRotate>("/Pivot");
    EXPECT_FLOAT_EQ(rotate->xSpeed, 75);
    // The axis is held from here on, but without a press it must not change the yaw.
    Input::SetVirtualAxis("Mouse X", -1);
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(rotate->Xrotation, 0);
    rotate->Click1();
    // The scene starts with a damping of 3, so both the 1 set by pressing and the 0 set by
    // releasing are visible changes.
    EXPECT_FLOAT_EQ(Get<SmoothFollow>("/Follow")->rotationDamping, 1);
    // One frame turns the yaw from 0 by 75 / 60 to -1.25, which lies outside the range from -160
    // to -67 and is clamped to -67.
    world.RunFrames(1);
    // The first turn clamps the resting yaw into the limits, level.
    EXPECT_FLOAT_EQ(rotate->Xrotation, -67);
    // The pivot was loaded with a pitch of 10 and a roll of 5. Both are gone after the turn, as
    // the script sets the yaw alone.
    const Vector3 e = At("/Pivot")->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0, 0.01f);
    EXPECT_NEAR(e.z, 0, 0.01f);
    EXPECT_NEAR(e.y, 360 - 67, 0.01f);
    rotate->click2();
    EXPECT_FLOAT_EQ(Get<SmoothFollow>("/Follow")->rotationDamping, 0);
    // The axis still reads -1, so the unchanged yaw proves that releasing ends the turn.
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(rotate->Xrotation, -67);
}

TEST_F(Props, CameraRotateFollowsAPointerDragOnItsArea) {
    Load(kRotate);
    world.RunFrames(1);
    auto* rotate = Get<CameraRotate>("/Pivot");
    // A start well inside the limits keeps the clamp out of the calculation below.
    rotate->Xrotation = -100;
    rotate->Click1();
    Input::InjectPointerDown({600, 300});
    // Pressing the pointer down is not yet a movement, so this frame must leave the yaw alone.
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(rotate->Xrotation, -100);
    // 100 reference pixels to the left in one frame: "Mouse X" reads -10.
    Input::InjectPointerMove({500, 300});
    world.RunFrames(1);
    // At 60 frames per second the step is 10 * 75 / 60 = 12.5 degrees, which takes the yaw from
    // -100 to -112.5. The transform reports it as 360 - 112.5 = 247.5.
    EXPECT_NEAR(rotate->Xrotation, -100 - 10 * 75 * Time::deltaTime(), 1e-3f);
    EXPECT_NEAR(At("/Pivot")->transform()->eulerAngles().y, 360 + rotate->Xrotation, 1e-2f);
    Input::InjectPointerUp({500, 300});
    rotate->click2();
    world.RunFrames(1);
    EXPECT_FALSE(rotate->clicked);
}

TEST_F(Props, CameraRotateStaysWithinItsLimits) {
    struct Case {
        float axis;
        float seconds;
        bool limit;
        float expected;
    } cases[] = {
        {-1, 0.5f, true, -67 - 75 * 0.5f},  // inside the limits
        {-1, 5, true, -160},                // held past the left limit
        {1, 5, true, -67},                  // held past the right limit
        {1, 1, false, 75},                  // no limits: free yaw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Load(kRotate);
        world.RunFrames(1);
        auto* rotate = Get<CameraRotate>("/Pivot");
        rotate->limitCamera = c.limit;
        // The limited rows start at the right limit; the free row starts at the script's resting
        // yaw of 0.
        if (c.limit) rotate->Xrotation = -67;
        rotate->Click1();
        Input::SetVirtualAxis("Mouse X", c.axis);
        // Running a counted number of frames makes the turn exact: 0.5 s is 30 frames of 1.25
        // degrees, so the first row goes from -67 to -104.5.
        const int frames = static_cast<int>(std::lround(c.seconds * 60));
        world.RunFrames(frames);
        // The axis is global input state and would otherwise still be held when the next row loads
        // its scene.
        Input::ClearVirtualAxis("Mouse X");
        EXPECT_NEAR(rotate->Xrotation, c.expected, 0.01f);
        // Without limits the bounds become huge numbers, so these two checks pass for the free
        // row.
        EXPECT_GE(rotate->Xrotation, c.limit ? -160 : -1e9f);
        EXPECT_LE(rotate->Xrotation, c.limit ? -67 : 1e9f);
    }
}

TEST_F(Props, CameraValueSetsTheChaseCameraFramingItsSwitchesAllow) {
    struct Case {
        bool tps, top, pitch;
    } cases[] = {{true, false, false}, {false, true, true}, {true, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("{0} {1} {2}", c.tps, c.top, c.pitch));
        Load(Format(R"([{{"name": "Cam", "components": {{"VehicleCamera": {{}}}}}},
                        {{"name": "V", "components": {{"CameraValue": {{"tpsBool": {0}, "TpsDistance": 12,
                          "TpsHeight": 3.5, "topBool": {1}, "TopDistance": 40, "tpsPitchBool": {2},
                          "TpsPitchAngle": 18}}}}}}])",
                    Json(c.tps), Json(c.top), Json(c.pitch)));
        world.RunFrames(1);
        // A freshly built camera supplies the values expected wherever a switch is off, so the
        // test need not repeat the defaults.
        const VehicleCamera defaults;
        auto* cam = Get<VehicleCamera>("/Cam");
        // tpsBool governs both distance and height, while the top distance and the pitch each have
        // a switch of their own.
        EXPECT_FLOAT_EQ(cam->tpsDistance, c.tps ? 12 : defaults.tpsDistance);
        EXPECT_FLOAT_EQ(cam->tpsHeight, c.tps ? 3.5f : defaults.tpsHeight);
        EXPECT_FLOAT_EQ(cam->topDistance, c.top ? 40 : defaults.topDistance);
        EXPECT_FLOAT_EQ(cam->tpsPitch, c.pitch ? 18 : defaults.tpsPitch);
    }
}

TEST_F(Props, CameraValueWithoutAChaseCameraDoesNothing) {
    Load(R"([{"name": "V", "components": {"CameraValue": {"TpsDistance": 12}}}])");
    // There is no VehicleCamera in this scene, so the script must get through its start with an
    // empty reference.
    world.RunFrames(2);
    EXPECT_EQ(Get<CameraValue>("/V")->vdxCam.get(), nullptr);
}

TEST_F(Props, MouseFreeFlyMovesTenTimesFasterWithLeftShift) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        Load(R"([{"name": "Fly", "components": {"MouseFreeFly": {}}}])");
        Input::SetVirtualAxis("Vertical", 1);
        if (shift) Input::InjectKey("LeftShift", true);
        world.RunFrames(60);
        Input::ClearVirtualAxis("Vertical");
        // Injected keys stay down until released, so the shift key is let go here to keep it out
        // of later input.
        if (shift) Input::InjectKey("LeftShift", false);
        world.RunFrames(1);
        // Movement is expected in 59 of the 60 frames: 5 units per second give about 4.92 units,
        // and 50 with shift about 49.17. The tolerance grows with the speed.
        EXPECT_NEAR(At("/Fly")->transform()->position().z, (shift ? 50.0f : 5.0f) * 59 / 60,
                    shift ? 1.0f : 0.1f);
    }
}

// ---- vehicles --------------------------------------------------------------------------------

TEST_F(Props, MyEngineControllerParksItsVehicleOnlyWhenAsked) {
    for (bool off : {true, false}) {
        SCOPED_TRACE(off);
        GameObject* go = world.CreateGameObject("Parked");
        // The object is put together while hidden, so EngineOff is already set when activation
        // wakes the scripts.
        go->SetActive(false);
        auto* v = go->AddComponent<VehicleController>();
        // The engine is marked as running beforehand, so parking has something to turn off and the
        // other round can show that it is left alone.
        v->engineRunning = true;
        go->AddComponent<MyEngineController>()->EngineOff = off;
        go->SetActive(true);
        world.RunFrames(1);
        // Parking covers three things together: the controller script, its canControl flag and the
        // running engine.
        EXPECT_EQ(v->enabled(), !off);
        EXPECT_EQ(v->canControl, !off);
        EXPECT_EQ(v->engineRunning, !off);
        EXPECT_EQ(go->GetComponent<MyEngineController>()->carController.get(), v);
        world.DestroyImmediate(go);
    }
}

TEST_F(Props, ExampleCarDrivesForwardAndTurnsOnItsKeys) {
    Load(R"([{"name": "Car", "components": {"ExampleCar": {}}}])");
    Input::InjectKey("W", true);
    // 61 frames are about one second, so 10 units along z mean a speed of roughly 10 units per
    // second.
    world.RunFrames(61);
    Input::InjectKey("W", false);
    world.RunFrames(1);
    EXPECT_NEAR(At("/Car")->transform()->position().z, 10, 0.2f);
    // The turn comes after the drive, because a changed heading would send the car away from the z
    // axis. About half a second for 35 degrees means roughly 70 degrees per second.
    Input::InjectKey("D", true);
    world.RunFrames(31);
    Input::InjectKey("D", false);
    world.RunFrames(1);
    EXPECT_NEAR(At("/Car")->transform()->eulerAngles().y, 35, 1.5f);
}

}  // namespace
}  // namespace game::propstest
