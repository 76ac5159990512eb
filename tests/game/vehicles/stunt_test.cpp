// The dashboard buttons and gear lever, the trailer coupling, the stunt camera, and the stunt zones
// of the player's trigger handler.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"
#include "game/vehicles/stunt/StuntGate.h"
#include "game/vehicles/stunt/StuntTruckFollow.h"
#include "game/vehicles/stunt/VDX_TrailerAttachPoint.h"
#include "game/vehicles/stunt/VDX_UIDashboardButton.h"
#include "support/SceneFixture.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;
using engine::VehicleCamera;
using engine::VehicleController;
using engine::testing::SceneFixture;
using Type = VDX_UIDashboardButton::ButtonType;

// A vehicle, the chase camera, a level manager and one dashboard button of each type the tests
// press (named by the type's number), the gear lever with its scroll bar and lamps.
std::string Dashboard() {
    std::string buttons;
    // Types 0 to 19 each get a plain button, named B0, B1 and so on. Gear is left out because it
    // needs children, a slider and references of its own, and is written by hand further down as
    // /Canvas/Gear.
    for (int t = 0; t < 20; ++t) {
        if (t == static_cast<int>(Type::Gear)) continue;
        // Each entry ends in a comma, which keeps the list valid only because the Gear object
        // always comes after the generated buttons in the canvas.
        buttons += R"({"name": "B)" + std::to_string(t) +
                   R"(", "components": {"RectTransform": {}, "Image": {},
                     "Button": {}, "VDX_UIDashboardButton": {"_buttonType": )" +
                   std::to_string(t) + "}}},";
    }
    // The scene is spliced from two raw strings with the generated buttons in between. References
    // starting with "/" name an object from the scene root, those starting with "./" a child of
    // the object that holds the component.
    return R"({"objects": [
      {"name": "Vehicle", "components": {"BoxCollider": {}, "Rigidbody": {}, "VehicleController": {}}},
      {"name": "Cam", "components": {"Camera": {}, "VehicleCamera": {"tpsDistance": 6, "tpsHeight": 2}}},
      {"name": "Recorder", "components": {"VehicleRecorder": {}}},
      {"name": "GM", "components": {"GamanagerScript": {"Vdxcam": "/Cam", "onlyREVERSE": "/Hints/OnlyReverse",
          "HandTut": "/Hints/Hand", "ExcavatorCtrls": "/Hints/ExcavatorCtrls",
          "ShowBrakeButton_BTN_Mode": "/Hints/Brake"}}},
      {"name": "Hints", "children": [{"name": "OnlyReverse"}, {"name": "Hand"},
                                     {"name": "ExcavatorCtrls", "active": false}, {"name": "Brake", "active": false}]},
      {"name": "Canvas", "components": {"Canvas": {}}, "children": [)" +
           buttons + R"(
        {"name": "Gear", "components": {"RectTransform": {}, "Image": {}, "VDX_UIDashboardButton": {
            "_buttonType": 7, "forwardimg": "./Forward", "reverseimg": "./Reverse", "GMscript": "/GM",
            "MblBTN_ref": "/Canvas/Drive"}},
         "children": [{"name": "Lever", "components": {"RectTransform": {}, "Scrollbar": {}}},
                      {"name": "Forward", "components": {"RectTransform": {}, "Image": {}}},
                      {"name": "Reverse", "components": {"RectTransform": {}, "Image": {}}}]},
        {"name": "Drive", "components": {"RectTransform": {}, "VehicleDashboardInput": {"gasButton": "./Gas"}},
         "children": [{"name": "Gas", "components": {"RectTransform": {}, "Image": {}, "VehicleControlButton": {}}}]}
      ]}
    ]})";
}

// Loads the dashboard scene afresh for each test. The raw pointers refer to components inside the
// scene, so they must not outlive it.
struct DashboardTest : ::testing::Test {
    SceneFixture scene;
    VehicleController* v = nullptr;
    VehicleCamera* cam = nullptr;
    GamanagerScript* gm = nullptr;

    void SetUp() override {
        scene.world.MakeCurrent();
        // A fatal failure here makes gtest skip the test body, so no test runs with the pointers
        // below still null.
        ASSERT_TRUE(scene.LoadAndStart(Dashboard()));
        v = scene.Script<VehicleController>("/Vehicle");
        cam = scene.Script<VehicleCamera>("/Cam");
        gm = scene.Script<GamanagerScript>("/GM");
        // The buttons act on whichever vehicle is registered here. Without this step a press
        // changes nothing, which is the case one of the tests below checks.
        VehicleController::SetActivePlayerVehicle(v);
    }
    VDX_UIDashboardButton* Button(Type t) {
        // Type 3, for example, gives "/Canvas/B3". This does not work for Gear, which has no
        // numbered button; use Lever() for it.
        return scene.Script<VDX_UIDashboardButton>("/Canvas/B" + std::to_string(static_cast<int>(t)));
    }
    void Press(Type t, int times = 1) {
        // Calls the handler directly, so neither a pointer event nor the Button component beside
        // it takes part.
        for (int i = 0; i < times; ++i) Button(t)->OnClicked();
    }
    VDX_UIDashboardButton* Lever() { return scene.Script<VDX_UIDashboardButton>("/Canvas/Gear"); }
    bool Lit(const char* lamp) {
        // A lamp is switched by enabling its Image component, so the object's active flag would
        // say nothing here.
        return scene.Script<engine::Image>(std::string("/Canvas/Gear/") + lamp)->enabled();
    }
    Color ColourOf(Type t) { return Button(t)->GetComponent<engine::Image>()->color; }
};

TEST_F(DashboardTest, SlowMotionTwiceIsNormalTimeAgain) {
    Press(Type::SlowMo);
    // The first press slows time to a fifth; the second has to restore exactly 1 and not scale the
    // slowed value again.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    Press(Type::SlowMo);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DashboardTest, HeadlightsCycleLowThenBothThenOffAndHighAloneGoesOff) {
    struct Beam {
        bool low, high;
    };
    // Three presses from dark: low beam alone, low and high together, then both off. The loop ends
    // where it began, so a fourth press would start the cycle again.
    for (Beam want : {Beam{true, false}, Beam{true, true}, Beam{false, false}}) {
        Press(Type::Headlights);
        EXPECT_EQ(v->lowBeamHeadLightsOn, want.low);
        EXPECT_EQ(v->highBeamHeadLightsOn, want.high);
        // The red channel stands for the button's state: 1 while either beam is on, dimmed to 0.25
        // when both are off.
        EXPECT_EQ(ColourOf(Type::Headlights).r, want.low || want.high ? 1.0f : 0.25f);
    }
    // The cycle itself never leaves the high beam on alone, so that state is forced from outside.
    // The next press must go to off and not add the low beam.
    v->highBeamHeadLightsOn = true;
    Press(Type::Headlights);
    EXPECT_FALSE(v->lowBeamHeadLightsOn || v->highBeamHeadLightsOn);
}

TEST_F(DashboardTest, IndicatorsSwitchBetweenStatesAndOffOnASecondPress) {
    // The states are 0 for off, 1 for right, 2 for left and 3 for hazard. Pressing a different
    // indicator goes straight to its state, here 3 to 2, and only pressing the one already on
    // returns to 0.
    Press(Type::HazardLights);
    EXPECT_EQ(v->indicatorsOn, 3);
    Press(Type::LeftIndicator);
    EXPECT_EQ(v->indicatorsOn, 2);
    Press(Type::LeftIndicator);
    EXPECT_EQ(v->indicatorsOn, 0);
    Press(Type::RightIndicator);
    EXPECT_EQ(v->indicatorsOn, 1);
}

TEST_F(DashboardTest, AssistSwitchesToggleAndShowTheirState) {
    // Pairs each button with a pointer to the controller flag it flips, so one loop can check all
    // four switches.
    struct Row {
        Type type;
        bool VehicleController::*flag;
    } rows[] = {{Type::ABS, &VehicleController::ABS},
                {Type::ESP, &VehicleController::ESP},
                {Type::TCS, &VehicleController::TCS},
                {Type::SH, &VehicleController::steeringHelper}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        // The starting value is read and not assumed, so the test holds whatever the controller's
        // defaults are.
        const bool before = v->*r.flag;
        Press(r.type);
        EXPECT_EQ(v->*r.flag, !before);
        const Color c = ColourOf(r.type);
        // The colour must agree with the flag after the press: green at 1 when on and 0.25 when
        // off, fully opaque either way.
        EXPECT_FLOAT_EQ(c.g, v->*r.flag ? 1.0f : 0.25f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
}

TEST_F(DashboardTest, EngineGearsRecorderAndCameraButtons) {
    Press(Type::Start);
    EXPECT_TRUE(v->engineRunning);
    Press(Type::Start);
    EXPECT_FALSE(v->engineRunning);
    // Shifting by hand is enabled before the gear buttons are used. One press up gives gear 1,
    // then two presses down pass through 0 and end at -1, which is reverse.
    v->semiAutomaticGear = true;
    Press(Type::GearUp);
    EXPECT_EQ(v->currentGear, 1);
    Press(Type::GearDown, 2);
    EXPECT_EQ(v->currentGear, -1);
    auto* rec = scene.Script<engine::VehicleRecorder>("/Recorder");
    Press(Type::Record);
    EXPECT_TRUE(rec->recording());
    // Despite its name this button concerns the recorder and not the gearbox: it puts the recorder
    // into its neutral mode.
    Press(Type::Neutral);
    EXPECT_EQ(rec->mode(), engine::VehicleRecorder::Mode::Neutral);
    // Only a change of view is required, so the order of the camera modes can be altered without
    // breaking this test.
    const int view = cam->cameraMode;
    Press(Type::ChangeCamera);
    EXPECT_NE(cam->cameraMode, view);
}

TEST_F(DashboardTest, WithoutAPlayerVehicleNothingChangesAndColoursStay) {
    VehicleController::SetActivePlayerVehicle(nullptr);
    // The vehicle is deactivated as well as unregistered, so no active vehicle is left in the
    // scene either. The pointer v still refers to it, which lets the checks below read its
    // untouched fields.
    scene.Object("/Vehicle")->SetActive(false);
    const Color abs = ColourOf(Type::ABS);
    const bool was = v->ABS;
    for (Type t : {Type::ABS, Type::SlowMo, Type::Start, Type::Headlights}) Press(t);
    // Calls the gear change directly, without moving the slider. With no vehicle the direction
    // must stay at 0 as well, or the lever would disagree with the gearbox later.
    Lever()->ChangeGear();
    EXPECT_EQ(v->ABS, was);
    EXPECT_FALSE(v->engineRunning);
    EXPECT_FALSE(v->lowBeamHeadLightsOn);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Lever()->gearDirection, 0);
    const Color now = ColourOf(Type::ABS);
    // Compares with the colour taken before the presses, since a button without a vehicle must
    // keep its colour and not switch to the dimmed one.
    EXPECT_EQ(now.r, abs.r);
    EXPECT_EQ(now.a, abs.a);
}

TEST_F(DashboardTest, TheGearFollowsTheEndTheLeverIsPushedToAndForwardSetsTheForwardView) {
    auto* lever = Lever();
    EXPECT_FALSE(Lit("Reverse"));  // switched off when the button starts
    ASSERT_TRUE(lever->gearSlider);
    // The resting value of the slider is taken as the forward end, so the test works whichever way
    // round the lever is laid out. The reverse end is then the opposite extreme.
    const float forwardEnd = lever->gearSlider->value;
    const float reverseEnd = forwardEnd >= 0.5f ? 0.0f : 1.0f;
    // A slow drag across the whole lever, one small step a frame: one change of gear, not one a step.
    for (int i = 1; i <= 20; ++i) {
        lever->gearSlider->SetValue(forwardEnd + (reverseEnd - forwardEnd) * static_cast<float>(i) / 20);
        scene.Frames(1);
        // The gear changes at the middle of the travel. With the forward end at 1, step 9 puts the
        // slider at 0.55 and stays forward, and step 10 puts it at 0.5 and selects reverse. Steps
        // 11 to 20 must not toggle it back.
        EXPECT_EQ(lever->gearDirection, i >= 10 ? 1 : 0) << "step " << i;
    }
    // The lever and the gearbox count differently: direction 1 on the lever is gear -1 on the
    // vehicle, and direction 0 is gear 0.
    EXPECT_EQ(v->currentGear, -1);
    EXPECT_TRUE(v->semiAutomaticGear);
    EXPECT_TRUE(Lit("Reverse"));
    EXPECT_FALSE(Lit("Forward"));
    // Outside the steering modes reverse keeps the level's own view.
    EXPECT_FLOAT_EQ(cam->tpsDistance, 6);
    EXPECT_EQ(cam->view(), VehicleCamera::View::ThirdPerson);
    // Wiggling at the reverse end keeps reverse.
    lever->gearSlider->SetValue(reverseEnd + (forwardEnd - reverseEnd) * 0.2f);
    // The slider now stands a fifth of the way back from the reverse end, still on the reverse
    // side of the middle, so nothing may change.
    scene.Frames(2);
    EXPECT_EQ(lever->gearDirection, 1);
    lever->gearSlider->SetValue(forwardEnd);
    scene.Frames(3);
    EXPECT_EQ(lever->gearDirection, 0);
    EXPECT_EQ(v->currentGear, 0);
    // The scene starts the camera at distance 6 and height 2, so these values can only come from
    // the shift into forward.
    EXPECT_FLOAT_EQ(cam->tpsDistance, 11);
    EXPECT_FLOAT_EQ(cam->tpsHeight, 3.3f);
    EXPECT_FLOAT_EQ(cam->minimumFOV, 50);
    EXPECT_TRUE(Lit("Forward"));
    EXPECT_FALSE(Lit("Reverse"));
}

TEST_F(DashboardTest, ReverseInTheSteeringModesMovesTheCameraIn) {
    struct Case {
        bool loader;
        int truck;
        float distance, height, fov;
    } cases[] = {
        {true, 0, 10, 3.1f, 55}, {true, 1, 10, 1.2f, 55}, {false, 1, 6, 1.2f, 50}, {false, 0, 6, 2, 50}};
    auto* level = scene.Object("/GM")->AddComponent<levelData>();
    // The level data is attached by hand because the scene has none; the camera choice below
    // depends on its Truck value.
    gm->ls = level;
    // The loader pulls the camera to distance 10 with a field of view of 55, at height 3.1, or 1.2
    // when there is a truck. The excavator with a truck changes only the height, to 1.2. Without a
    // truck it leaves the starting 6, 2 and 50 alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loader) + " truck " + std::to_string(c.truck));
        // Every case starts from the same view, otherwise values left by the previous case could
        // pass for this one's result.
        cam->tpsDistance = 6, cam->tpsHeight = 2, cam->minimumFOV = 50;
        gm->Steerloadermode = c.loader ? 1 : 0;
        gm->SteerExcavatormode = c.loader ? 0 : 1;
        level->Truck = c.truck;
        // The previous case ended in reverse. Setting the direction back to forward makes the next
        // call a shift into reverse again.
        Lever()->gearDirection = 0;
        Lever()->ChangeGear();
        EXPECT_FLOAT_EQ(cam->tpsDistance, c.distance);
        EXPECT_FLOAT_EQ(cam->tpsHeight, c.height);
        EXPECT_FLOAT_EQ(cam->minimumFOV, c.fov);
    }
}

TEST_F(DashboardTest, SteeringHintsActOnlyInTheSteeringModes) {
    auto* drive = scene.Script<engine::VehicleDashboardInput>("/Canvas/Drive");
    // The gas button is disabled first so that a later call enabling it can be seen.
    drive->SetGasButtonEnabled(false);
    Lever()->DisableSteerUNTILreverse();
    Lever()->ShowAccelerateUntilSTEER();
    // Neither steering mode is set yet, so both calls must leave the gas button off and the two
    // hints showing.
    EXPECT_FALSE(drive->gasButtonEnabled());
    EXPECT_TRUE(scene.Object("/Hints/OnlyReverse")->activeSelf());
    EXPECT_TRUE(scene.Object("/Hints/Hand")->activeSelf());
    // From here the same two calls take effect: the first enables the gas button and hides the
    // reverse hint, the second swaps the hand hint for the excavator controls.
    gm->SteerExcavatormode = 1;
    Lever()->DisableSteerUNTILreverse();
    EXPECT_TRUE(drive->gasButtonEnabled());
    EXPECT_FALSE(scene.Object("/Hints/OnlyReverse")->activeSelf());
    Lever()->ShowAccelerateUntilSTEER();
    EXPECT_FALSE(scene.Object("/Hints/Hand")->activeSelf());
    EXPECT_TRUE(scene.Object("/Hints/ExcavatorCtrls")->activeSelf());  // an excavator level, no truck
}

TEST(DashboardHint, BrakeHintShowsOnceOnTheFirstButtonModeLevel) {
    struct Case {
        int crane;
        bool shown;
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crane);
        // Each case gets its own world, so a hint or timer from the first case cannot reach the
        // second.
        SceneFixture scene;
        scene.world.MakeCurrent();
        engine::PlayerPrefs::SetInt(keys::FirstLevelOf_OlderModes, 1);
        engine::PlayerPrefs::SetInt(keys::selectexcavator, 1);  // the manager reads its mode when it starts
        // The scene is loaded but not started, so the level data can be put in place before the
        // start code runs in the first Advance.
        ASSERT_TRUE(scene.Load(Dashboard()));
        auto* gm = scene.Script<GamanagerScript>("/GM");
        auto* level = scene.Object("/GM")->AddComponent<levelData>();
        level->Crane = c.crane;
        gm->ls = level;
        // By 4.1 seconds the hint is up unless the level has a crane. After another 3.6 seconds,
        // 7.7 in all, it must be gone again.
        scene.world.Advance(4.1f);
        // Every button started the hint; it reads the same either way.
        EXPECT_EQ(scene.Object("/Hints/Brake")->activeSelf(), c.shown);
        scene.world.Advance(3.6f);
        EXPECT_FALSE(scene.Object("/Hints/Brake")->activeSelf());
        // The first-level flag is cleared in both cases, even when the crane kept the hint from
        // showing.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::FirstLevelOf_OlderModes), 0);
    }
}

// The trailer stands at z -4 with its point 2 ahead, so the point lies at z -2, exactly on the
// tractor's hitch. The post at -2.2 overlaps both spheres. Gravity is off for tractor and trailer,
// so the contacts exist from the first frame and nothing falls apart.
constexpr const char* kCoupling = R"({"objects": [
  {"name": "Tractor", "components": {"BoxCollider": {}, "Rigidbody": {"useGravity": false}, "VehicleController": {}},
   "children": [{"name": "Hitch", "transform": {"position": [0, 0, -2]},
                 "components": {"SphereCollider": {"isTrigger": true, "radius": 0.5}, "VDX_TrailerAttachPoint": {}}}]},
  {"name": "Trailer", "transform": {"position": [0, 0, -4]},
   "components": {"BoxCollider": {}, "Rigidbody": {"useGravity": false}, "VehicleTrailer": {}},
   "children": [{"name": "Point", "transform": {"position": [0, 0, 2]},
                 "components": {"SphereCollider": {"isTrigger": true, "radius": 0.5}, "VDX_TrailerAttachPoint": {}}}]},
  {"name": "Post", "transform": {"position": [0, 0, -2.2]},
   "components": {"SphereCollider": {"radius": 0.3}, "Rigidbody": {"isKinematic": true}}}
]})";

TEST(TrailerAttachPoint, CouplesOnceAndIgnoresEveryLaterContact) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(kCoupling));
    auto* point = scene.Script<VDX_TrailerAttachPoint>("/Trailer/Point");
    auto* trailer = scene.Script<engine::VehicleTrailer>("/Trailer");
    auto* tractor = scene.Script<VehicleController>("/Tractor");
    scene.Frames(5);
    EXPECT_TRUE(point->oneTimeAttach);
    // Fatal, because asking for the towing vehicle makes sense only once the trailer is coupled.
    ASSERT_TRUE(trailer->attached());
    EXPECT_EQ(trailer->towingVehicle(), tractor);
    // Detaching leaves the two points overlapping, and the flag set by the first coupling is what
    // keeps them from joining again.
    trailer->DetachTrailer();
    scene.Frames(5);
    EXPECT_FALSE(trailer->attached());  // still touching, but this point has coupled once
}

TEST(TrailerAttachPoint, NeedsAnotherAttachPointOnAVehicle) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    std::string plain = kCoupling;
    // The search text runs on into the trailer's line, because the component list by itself also
    // appears on the trailer's own point. It must match the layout of kCoupling exactly, line
    // break included.
    const std::string hitch = R"("radius": 0.5}, "VDX_TrailerAttachPoint": {}}}]},
  {"name": "Trailer")";
    // Removes only the hitch's attach point and keeps its trigger sphere, so the contact still
    // happens. If the text were not found, replace would throw out_of_range and the test would
    // fail visibly, not pass on an unchanged scene.
    plain.replace(plain.find(hitch), hitch.size(), R"("radius": 0.5}}}]},
  {"name": "Trailer")");
    ASSERT_TRUE(scene.LoadAndStart(plain));
    scene.Frames(5);
    // The tractor's hitch and the post touch the trailer's point, but neither is an attach point.
    EXPECT_FALSE(scene.Script<VDX_TrailerAttachPoint>("/Trailer/Point")->oneTimeAttach);
    EXPECT_FALSE(scene.Script<engine::VehicleTrailer>("/Trailer")->attached());
}

TEST(StuntTruckFollow, TakesThePlayerAfterAMomentAndTrailsBehindAtItsHeight) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "GM", "components": {"GamanagerScript": {}}},
      {"name": "Truck", "transform": {"position": [10, 1, 20], "rotation": [0, 90, 0]}},
      {"name": "Cam", "transform": {"position": [10, 6, 9]},
       "components": {"StuntTruckFollow": {"distance": 8, "height": 4, "rotationDamping": 1000, "heightDamping": 1000}}}
    ]})"));
    auto* follow = scene.Script<StuntTruckFollow>("/Cam");
    scene.Script<GamanagerScript>("/GM")->Player = scene.Object("/Truck");
    // The scene gives the camera no manager reference, so the script must have found it by itself.
    EXPECT_EQ(follow->GM.get(), scene.Script<GamanagerScript>("/GM"));
    // The target is still empty after 0.1 seconds and has been taken by 0.25. The player is
    // assigned only after loading, as the delay allows.
    scene.world.Advance(0.1f);
    EXPECT_FALSE(follow->target);
    scene.world.Advance(0.15f);
    ASSERT_TRUE(follow->target);
    scene.Frames(2);
    // Facing +x: 8 m behind is at x - 8, at the truck's height + 4, looking at it.
    const Vector3 at = scene.Object("/Cam")->transform()->position();
    // The truck is at (10, 1, 20) and turned 90 degrees, so x is 10 - 8 = 2, y is 1 + 4 = 5 and z
    // stays 20. The damping of 1000 makes the camera settle almost at once, so two frames are
    // enough.
    EXPECT_NEAR(at.x, 2, 0.05f);
    EXPECT_NEAR(at.y, 5, 0.05f);
    EXPECT_NEAR(at.z, 20, 0.05f);
    const Vector3 look = scene.Object("/Cam")->transform()->forward();
    // The horizontal share of the view direction is 8 / sqrt(8 * 8 + 4 * 4), about 0.894.
    EXPECT_NEAR(look.x, 0.894f, 0.01f);  // down at the truck, 4 m below over 8 m
    EXPECT_NEAR(look.z, 0, 0.01f);
}

TEST(StuntTruckFollow, NoRotationDampingHoldsTheViewWhileTheTruckSpins) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(R"({"objects": [
      {"name": "Truck"},
      {"name": "Cam", "transform": {"position": [0, 4, -8]},
       "components": {"StuntTruckFollow": {"target": "/Truck", "distance": 8, "height": 4, "rotationDamping": 0,
                                            "heightDamping": 2}}}
    ]})"));
    // A camera that followed this turn would swing to about (-6.9, 4) in x and z. With a rotation
    // damping of 0 it has to stay at (0, -8), where it began.
    scene.Object("/Truck")->transform()->SetRotation(engine::Quaternion::Euler(0, 120, 0));
    scene.Frames(30);
    const Vector3 at = scene.Object("/Cam")->transform()->position();
    EXPECT_NEAR(at.x, 0, 0.01f);
    EXPECT_NEAR(at.z, -8, 0.01f);
}

// The stunt zones, respawn points and finish gate as the truck drives through them in a real level.
struct StuntCourse : leveltest::LevelWorld {
    PlayerScript* ps = nullptr;
    StuntTruckFollow* follow = nullptr;
    void Start(int level) {
        Play(Mode::Stunt, level);
        world.Advance(0.5f);
        ps = gm().Player->GetComponent<PlayerScript>();
        follow = gm().StuntCam->GetComponent<StuntTruckFollow>();
        // A failed assertion here only leaves Start; the calling test carries on, so a crash after
        // this message has its cause here.
        ASSERT_NE(ps, nullptr);
        ASSERT_NE(follow, nullptr);
    }
    /// Puts the truck into the zone's trigger for a few frames.
    void DriveInto(engine::GameObject* zone) {
        auto* rb = gm().Player->GetComponent<engine::Rigidbody>();
        // Kinematic while inside the zone, so gravity and leftover speed cannot carry the truck
        // out before the trigger has seen it. Normal physics returns afterwards.
        rb->SetIsKinematic(true);
        gm().Player->transform()->SetPosition(zone->transform()->position());
        world.RunFrames(3);
        rb->SetIsKinematic(false);
    }
};

TEST_F(StuntCourse, SpinZonesFreezeTheCameraUntilARespawnPointRestoresIt) {
    Start(6);
    engine::GameObject* zone = engine::GameObject::Create("Spin");
    // The zone is built by hand, and its tag is what marks it as a spin zone for the player's
    // trigger handler.
    zone->SetTag("stunt1");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    zone->transform()->SetPosition({0, 1, -90});
    DriveInto(zone);
    // Zero rotation damping is what freezes the view, as the follow test above shows; the running
    // tween shows that the zone has set something in motion.
    EXPECT_FLOAT_EQ(follow->rotationDamping, 0);
    EXPECT_GT(engine::Tween::activeCount(), 0);
    // A fall off the deck puts the truck back before it, and the camera follows again.
    engine::GameObject* fall = At("/mode12lvl6/L2Deck1FallL");
    ASSERT_NE(fall, nullptr);
    DriveInto(fall);
    // The zone moved the truck during DriveInto, so it is now within a metre of the level's first
    // respawn point and no longer at the fall trigger.
    EXPECT_LT(Vector3::Distance(gm().Player->transform()->position(), gm().ls->RespawnPos[0]->position()),
              1.0f);
    world.Advance(0.6f);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 1);
}

TEST_F(StuntCourse, TheFinishPaysOnceAndShowsTheCompletionPanel) {
    Start(2);
    const int coins = Int(keys::totalcoins);
    // The course's bend is its one gate; it arms the finish.
    DriveInto(At("/mode12lvl2/Gate1"));
    engine::GameObject* finish = At("/mode12lvl2/Finish/Trigger");
    ASSERT_TRUE(finish->activeInHierarchy());
    DriveInto(finish);
    // The truck must leave the trigger for a few frames, or the second visit would not count as a
    // new entry.
    gm().Player->transform()->SetPosition({0, 1, -80});
    world.RunFrames(3);
    DriveInto(finish);  // back through the gate
    world.Advance(1.5f);
    // Two passes through the finish add 200 coins in total, not 400.
    EXPECT_EQ(Int(keys::totalcoins), coins + 200);
    EXPECT_TRUE(gm().Completepanel->activeInHierarchy());
    EXPECT_TRUE(At("/mode12lvl2/Finish/Effect1")->activeSelf());
    EXPECT_TRUE(At("/mode12lvl2/Finish/Effect4")->activeSelf());
    EXPECT_EQ(Int(keys::Stuntlevelsplayed), 2);
}

// Level 4: round the bend, then jump the ramp. The finish is armed only by the gates in order, and
// the ramp's gate only by a truck in the air beyond the lip, not one driving past on the ground.
TEST_F(StuntCourse, TheFinishCountsOnlyAfterTheBendAndTheJumpInOrder) {
    Start(4);
    engine::GameObject* bend = At("/mode12lvl4/Gate2");
    engine::GameObject* jump = At("/mode12lvl4/Gate3");
    engine::GameObject* finish = At("/mode12lvl4/Finish/Trigger");
    ASSERT_TRUE(bend && jump && finish);
    EXPECT_FALSE(finish->activeInHierarchy());
    EXPECT_FALSE(jump->activeSelf());
    DriveInto(jump);  // not armed yet: the bends come first
    EXPECT_FALSE(jump->GetComponent<StuntGate>()->passed);
    DriveInto(At("/mode12lvl4/Gate1"));
    DriveInto(bend);
    ASSERT_TRUE(jump->activeSelf());
    // Standing on the ground beyond the ramp, wheels down, as the gate comes up: not a jump.
    auto* rb = gm().Player->GetComponent<engine::Rigidbody>();
    // The gate is off while the truck is set down and settles on its wheels, so the drop itself
    // cannot count as a jump.
    jump->SetActive(false);
    gm().Player->transform()->SetPosition(jump->transform()->position() + Vector3(0, 1.2f, 2));
    world.Advance(1.0f);
    // Checks the premise: if the wheel were not on the ground, the refusal below would prove
    // nothing about grounded trucks.
    ASSERT_TRUE(gm().Player->GetComponent<VehicleController>()->WheelIsGrounded(0));
    jump->SetActive(true);
    world.Advance(0.5f);
    EXPECT_FALSE(jump->GetComponent<StuntGate>()->passed);
    EXPECT_FALSE(finish->activeInHierarchy());
    // Held kinematic at 3.5 above the gate, the truck cannot sink, so its wheels stay off the
    // ground while the gate looks at it.
    rb->SetIsKinematic(true);
    // Flying over the same spot.
    gm().Player->transform()->SetPosition(jump->transform()->position() + Vector3(0, 3.5f, 0));
    world.RunFrames(3);
    rb->SetIsKinematic(false);
    EXPECT_TRUE(jump->GetComponent<StuntGate>()->passed);
    EXPECT_TRUE(finish->activeInHierarchy());
    DriveInto(finish);
    world.Advance(1.5f);
    EXPECT_TRUE(gm().Completepanel->activeInHierarchy());
}

TEST_F(StuntCourse, ATimedCourseShowsItsTimeAndGoal) {
    Start(3);
    EXPECT_TRUE(gm().Timepanel->activeInHierarchy());
    EXPECT_EQ(gm().levelinstructionmanual->text, gm().ls->Instruction);
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(gm().ls->Instruction.empty());
}

}  // namespace
}  // namespace game
