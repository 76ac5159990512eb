// The construction levels' intro flights on the real gameplay scene, the blinking hint and the
// pose stepper.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/Script.h"
#include "engine/ui/Input.h"
#include "game/level/animations/AnimStepper.h"
#include "game/level/animations/glowy_mat_script.h"
#include "game/level/animations/level1animscript.h"
#include "game/level/animations/level4animscript.h"

namespace game {
namespace {

using namespace engine;

// The intro's props beside a level: the camera mount and the truck are animated, the tutorial zone
// waits switched off.
constexpr std::string_view kIntro = R"({"objects": [
  {"name": "Intro", "components": {"SCRIPT": {"animTruckobj": "/Truck", "levelCamPos": "/CamPos",
                                              SECOND "Lvl4exvtTutr": "/Tutorial:CutSceneEvents"}}},
  {"name": "CamPos", "transform": {"position": [5, 12, -20]}, "components": {"Animator": {"enabled": false}}},
  {"name": "CamPos2", "active": false},
  {"name": "Truck", "components": {"Animator": {"enabled": false}}},
  {"name": "Tutorial", "active": false, "components": {"CutSceneEvents": {}}}
]})";

// Fills the two placeholders of the template, each six characters long. The text for SECOND brings
// its own trailing comma, so the JSON stays valid both with it and with the empty text that
// level4animscript gets.
std::string IntroScene(std::string_view script) {
    std::string s(kIntro);
    s.replace(s.find("SCRIPT"), 6, script);
    const bool one = script == "level1animscript";
    s.replace(s.find("SECOND"), 6, one ? R"("levelCamPos2": "/CamPos2",)" : "");
    return s;
}

// Puts the intro's props beside a real level, so the manager, vehicle camera and control panels
// are the game's own while the mount and truck are simple stand-alone objects. The tests then
// advance time to just before and just after each expected change.
struct IntroFlight : leveltest::LevelWorld {
    /// Plays a level of the button excavator, then hands the manager another mode and level as the
    /// menu would have chosen them, before the intro starts.
    void Begin(int GamanagerScript::*mode, int level, std::string_view script = "level1animscript") {
        Play(Mode::AutoExcavator, 2);
        GamanagerScript& m = gm();
        // Play left the excavator's flag set. Clearing these six first keeps it from standing
        // beside the mode the test asks for.
        for (int GamanagerScript::*f : {&GamanagerScript::excavatormode, &GamanagerScript::manualexvtrmode,
                                        &GamanagerScript::loadermode, &GamanagerScript::cranemode,
                                        &GamanagerScript::forkliftmode, &GamanagerScript::constructionMode})
            m.*f = 0;
        m.*mode = 1;
        m.levelselected = level;
        // Driving controls start shown and hints hidden, the opposite of what the intro should
        // make of them, so a later change must be the intro's doing.
        Show(m.VdxCtrls);
        Hide(m.Controls_LvlTUT);
        auto r = scenes().LoadFromString(IntroScene(script), "Intro.json", LoadSceneMode::Additive);
        ASSERT_TRUE(r.ok) << r.ErrorText();
        world.Step();  // Start: the intro begins
    }
    VehicleCamera* Cam() { return gm().Vdxcam.get(); }
    bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    bool Tutorial() { return ActiveSelf("/Tutorial"); }
    // The camera counts as flying while it is a child of the mount. The mount is still found by
    // its path once it is switched off, so this also works after landing.
    bool Flying() { return Cam()->transform()->parent() == At("/CamPos")->transform(); }
    Animator* MountAnimator() { return At("/CamPos")->GetComponent<Animator>(); }
};

// Asks FlightFor directly, so no flight has to run. A row names its mode flag through a member
// pointer and uses 0 seconds for "no flight": excavator level 2 must give an empty result, while
// level 11 gives 3 s without hints.
TEST_F(IntroFlight, FlightLengthsFollowTheModeAndLevel) {
    Play(Mode::AutoExcavator, 2);
    struct Case {
        int GamanagerScript::*mode;
        int level;
        float seconds;  ///< 0: no flight
        bool hints;
    };
    const Case cases[] = {{&GamanagerScript::excavatormode, 1, 4.2f, true},
                          {&GamanagerScript::excavatormode, 2, 0, false},
                          {&GamanagerScript::excavatormode, 11, 3, false},
                          {&GamanagerScript::manualexvtrmode, 6, 6.2f, false},
                          {&GamanagerScript::manualexvtrmode, 1, 0, false},
                          {&GamanagerScript::loadermode, 1, 6, true},
                          {&GamanagerScript::loadermode, 9, 6, false},
                          {&GamanagerScript::cranemode, 5, 10, false},
                          {&GamanagerScript::forkliftmode, 4, 3.7f, false},
                          {&GamanagerScript::constructionMode, 2, 4.5f, false},
                          {&GamanagerScript::constructionMode, 4, 6, false},
                          {&GamanagerScript::constructionMode, 3, 0, false},
                          {&GamanagerScript::Steerloadermode, 1, 0, false}};
    GamanagerScript& m = gm();
    for (const Case& c : cases) {
        // Every flag used in the table is cleared, including Steerloadermode, so a row is judged
        // by its own mode alone.
        m.excavatormode = m.manualexvtrmode = m.loadermode = m.cranemode = m.forkliftmode =
            m.constructionMode = m.Steerloadermode = 0;
        m.*c.mode = 1;
        m.levelselected = c.level;
        const auto flight = level1animscript::FlightFor(m);
        SCOPED_TRACE(c.level);
        ASSERT_EQ(flight.has_value(), c.seconds > 0);
        if (flight) {
            EXPECT_FLOAT_EQ(flight->seconds, c.seconds);
            EXPECT_EQ(flight->showsHints, c.hints);
        }
    }
}

// Even without a flight the intro runs its 0.5 s set-up: it hides the controls, frees the camera,
// puts it on the mount one step later and then gives everything back.
TEST_F(IntroFlight, ALevelWithoutAFlightHandsTheCameraBackAfterTheSetUp) {
    Begin(&GamanagerScript::excavatormode, 2);
    GamanagerScript& m = gm();
    EXPECT_FALSE(Shown(m.VdxCtrls));
    EXPECT_FALSE(Shown(m.ExcavatorCtrls));
    EXPECT_FALSE(Cam()->enabled());
    // In the first step the camera is detached and switched off; it joins the mount in the step
    // after.
    EXPECT_EQ(Cam()->transform()->parent(), nullptr);
    world.Step();
    ASSERT_TRUE(Flying());
    EXPECT_NEAR(Cam()->transform()->position().y, 12, 1e-3) << "on the mount, local pose zero";
    EXPECT_TRUE(At("/Truck")->GetComponent<Animator>()->enabled());

    // Just past the 0.5 s set-up. As this level has no flight, the hand-back follows directly.
    world.Advance(0.55f);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(Cam()->enabled());
    EXPECT_FALSE(ActiveSelf("/CamPos"));
    EXPECT_FALSE(At("/Truck")->GetComponent<Animator>()->enabled());
    EXPECT_TRUE(Shown(m.VdxCtrls));
    EXPECT_TRUE(Shown(m.ExcavatorCtrls)) << "a real excavator";
    EXPECT_TRUE(Tutorial());
}

// Set-up and flight add up to 0.5 + 4.2 = 4.7 s. The checks at 4.6 and 4.9 s therefore lie on
// either side of the landing.
TEST_F(IntroFlight, ButtonExcavatorLevelOneFliesThenShowsOnlyTheHints) {
    Begin(&GamanagerScript::excavatormode, 1);
    world.Advance(0.6f);
    // The mount's animator starts disabled in the props and must be running once the set-up is
    // over.
    EXPECT_TRUE(MountAnimator()->enabled());
    EXPECT_TRUE(Flying());
    world.Advance(4.0f);
    EXPECT_TRUE(Flying()) << "4.2 s of flight";
    EXPECT_FALSE(Shown(gm().Controls_LvlTUT));
    world.Advance(0.3f);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(Shown(gm().Controls_LvlTUT));
    EXPECT_FALSE(Shown(gm().VdxCtrls)) << "the tutorial zone brings the player on";
    EXPECT_TRUE(Tutorial());
}

// Landing falls between 8.4 and 8.7 s, which leaves about 8 s of flight after the 0.5 s set-up.
// The camera comes back, but the driving controls and the tutorial zone stay off in crane mode.
TEST_F(IntroFlight, CraneLevelsGetNoControlsBackFromTheIntro) {
    Begin(&GamanagerScript::cranemode, 4);
    world.Advance(8.4f);
    EXPECT_TRUE(Flying());
    world.Advance(0.3f);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(Cam()->enabled());
    EXPECT_FALSE(Shown(gm().VdxCtrls));
    EXPECT_FALSE(Tutorial());
}

// Here 0.5 s of set-up and 6 s of flight end at 6.5 s, between the checks at 6.4 and 6.7 s.
TEST_F(IntroFlight, HouseLevelFourFliesSixSecondsAndGivesBackTheDrivingControls) {
    Begin(&GamanagerScript::constructionMode, 4);
    world.Advance(6.4f);
    EXPECT_TRUE(Flying());
    world.Advance(0.3f);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(Shown(gm().VdxCtrls));
    EXPECT_FALSE(Shown(gm().ExcavatorCtrls)) << "not an excavator mode";
    EXPECT_TRUE(Tutorial());
}

// Excavator level 2 has no first flight, so after one second the camera is back and the second
// shot can be started by hand. It switches the whole camera object off in favour of CamPos2, still
// holds at 3.9 s and has swapped back at 4.1 s.
TEST_F(IntroFlight, TheSecondShotSwapsCamerasForFourSeconds) {
    Begin(&GamanagerScript::excavatormode, 2);
    world.Advance(1.0f);
    auto* intro = At("/Intro")->GetComponent<level1animscript>();
    intro->AnimeTwoStart();
    EXPECT_FALSE(Cam()->gameObject()->activeSelf());
    EXPECT_TRUE(ActiveSelf("/CamPos2"));
    world.Advance(3.9f);
    EXPECT_TRUE(ActiveSelf("/CamPos2"));
    world.Advance(0.2f);
    EXPECT_FALSE(ActiveSelf("/CamPos2"));
    EXPECT_TRUE(Cam()->gameObject()->activeSelf());
}

// Uses excavator level 2, for which level1animscript has no flight, to show that this script flies
// regardless of the level. The checks fall at 0.15, 0.65, 7.45 and 7.75 s after the start.
TEST_F(IntroFlight, TheFixedIntroFliesSevenSeconds) {
    Begin(&GamanagerScript::excavatormode, 2, "level4animscript");
    EXPECT_FALSE(Shown(gm().VdxCtrls));
    world.Advance(0.15f);
    EXPECT_TRUE(Flying());
    // The camera is already on the mount while the mount's animator is still off; the path begins
    // half a second later at the latest.
    EXPECT_FALSE(MountAnimator()->enabled());
    world.Advance(0.5f);
    EXPECT_TRUE(MountAnimator()->enabled());
    world.Advance(6.8f);
    EXPECT_TRUE(Flying());
    world.Advance(0.3f);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(Cam()->enabled());
    EXPECT_FALSE(ActiveSelf("/CamPos"));
    EXPECT_TRUE(Shown(gm().VdxCtrls));
    EXPECT_TRUE(Tutorial());
}

// Runs the level's own intro from the real scene instead of the test's props, from the set-up to
// the hand-back and the customization hint that follows.
TEST_F(IntroFlight, HouseLevelTwoOpensWithTheFlightOverThePlot) {
    Select(Mode::HouseConstruction, 2);
    // Play is not used because it runs four frames without looking, which would eat into the
    // intro. The loop below steps until the intro exists, for at most ten frames.
    ASSERT_TRUE(scenes().LoadNow(2).ok);
    level1animscript* intro = nullptr;
    for (int i = 0; i < 10 && !intro; ++i) {
        world.Step();
        intro = FindObjectOfType<level1animscript>();
    }
    ASSERT_NE(intro, nullptr) << "the level carries its intro";
    world.Advance(0.3f);
    Transform* mount = At("/mode8lvl2/IntroFlight/CamPos")->transform();
    EXPECT_EQ(Cam()->transform()->parent(), mount);
    EXPECT_FALSE(Cam()->enabled());
    EXPECT_TRUE(intro->animTruckobj->enabled()) << "the truck drives past";
    // Taken 0.3 s in, during the 0.5 s set-up; the comparison at 1.8 s then covers more than a
    // second of flight.
    const Vector3 start = mount->position();
    world.Advance(1.5f);
    EXPECT_GT(Vector3::Distance(mount->position(), start), 5.0f) << "the mount flies its path";
    EXPECT_FALSE(Shown(gm().VdxCtrls)) << "no controls during the flight, though the vehicle came meanwhile";
    EXPECT_FALSE(Shown(gm().ExcavatorCtrls));

    world.Advance(3.5f);  // 0.5 s set-up and 4.5 s of flight
    EXPECT_NE(Cam()->transform()->parent(), mount);
    EXPECT_TRUE(Cam()->enabled());
    EXPECT_FALSE(ActiveSelf("/mode8lvl2/IntroFlight/CamPos"));
    EXPECT_TRUE(Shown(gm().VdxCtrls));
    EXPECT_TRUE(Cam()->gameObject()->activeInHierarchy()) << "the level's own cut scene ended too";
    // Not an excavator mode: the equipment panel waits for the level's customization hint.
    EXPECT_FALSE(Shown(gm().ExcavatorCtrls));
    EXPECT_TRUE(Shown(gm().Customizebtn));
    // Closing the hint is what brings the equipment panel in this mode, so the panel is checked
    // before and after.
    gm().customTutOFF();
    EXPECT_TRUE(Shown(gm().ExcavatorCtrls));
}

// The blink has been running since the level loaded, so its phase is unknown here. Eight samples
// over two seconds are collected with |=, and it is enough that both colours turn up in either
// order.
TEST_F(IntroFlight, HouseLevelOnesPlotArrowBlinks) {
    Play(Mode::HouseConstruction, 1);
    GameObject* head = At("/mode8lvl1/PlotArrow/Head");
    ASSERT_NE(head, nullptr);
    auto* glow = head->GetComponent<glowy_mat_script>();
    ASSERT_NE(glow, nullptr);
    bool green = false, yellow = false;
    for (int i = 0; i < 8; ++i) {
        world.Advance(0.25f);
        ASSERT_TRUE(glow->myMatiral);
        green |= glow->myMatiral->color.b == glowy_mat_script::kGreen.b && glow->myMatiral->color.r == 0;
        yellow |= glow->myMatiral->color.b == glowy_mat_script::kYellow.b;
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(yellow);
}

// Each colour lasts half a second, starting with green. Samples at 0.25, 0.75, 1.25 s and so on
// fall in the middle of a phase, so a change landing a frame early or late does not matter.
TEST(GlowyMatScriptTest, BlinksGreenAndYellowOnItsOwnMaterialUntilDisabled) {
    World world;
    world.MakeCurrent();
    Material shared;
    GameObject* marker = world.CreateGameObject("Marker");
    auto* r = marker->AddComponent<MeshRenderer>();
    r->sharedMaterial = &shared;
    auto* glow = marker->AddComponent<glowy_mat_script>();
    world.Step();
    ASSERT_TRUE(glow->myMatiral);
    EXPECT_NE(glow->myMatiral.get(), &shared) << "its own copy";
    struct Sample {
        float at;
        Color color;
    };
    const Color green = glowy_mat_script::kGreen, yellow = glowy_mat_script::kYellow;
    float t = 0;
    for (const Sample& s : {Sample{0.25f, green}, Sample{0.75f, yellow}, Sample{1.25f, green},
                            Sample{1.75f, yellow}, Sample{2.25f, green}}) {
        // Sample times are absolute while Advance takes a duration, so the time already passed is
        // subtracted: from 0.25 to 0.75 s it advances 0.5 s.
        world.Advance(s.at - t);
        t = s.at;
        EXPECT_FLOAT_EQ(glow->myMatiral->color.g, s.color.g) << s.at;
        EXPECT_FLOAT_EQ(glow->myMatiral->color.b, s.color.b) << s.at;
    }
    // The blink must leave the shared material white, or other objects using it would blink too.
    EXPECT_EQ(shared.color.g, Color::white().g);

    marker->SetActive(false);
    marker->SetActive(true);
    world.Advance(2.0f);
    EXPECT_FLOAT_EQ(glow->myMatiral->color.g, green.g) << "stopped: no blink after re-enabling";
    EXPECT_FLOAT_EQ(glow->myMatiral->color.b, green.b);
}

// Both clips move the model six units, one upwards in 3 s and one sideways in 2 s. With six steps
// per clip a tap moves it one unit in either, whatever the clip's length, and the axis tells which
// clip is posed.
struct StepperTest : ::testing::Test {
    World world;
    GameObject* model = nullptr;
    AnimStepper* stepper = nullptr;
    AnimationClip rise{"rise"};
    AnimationClip slide{"slide"};

    StepperTest() {
        world.MakeCurrent();
        rise.AddKey("", AnimProperty::LocalPosition, 0, {0, 0, 0})
            .AddKey("", AnimProperty::LocalPosition, 3, {0, 6, 0});
        slide.AddKey("", AnimProperty::LocalPosition, 0, {0, 0, 0})
            .AddKey("", AnimProperty::LocalPosition, 2, {6, 0, 0});
        model = world.CreateGameObject("House");
        auto* a = model->AddComponent<Animation>();
        // Automatic play is off, so a change of pose comes from the stepper alone.
        a->playAutomatically = false;
        a->clips = {Ref<AnimationClip>(&rise), Ref<AnimationClip>(&slide)};
        stepper = world.CreateGameObject("Stepper")->AddComponent<AnimStepper>();
        stepper->target = model;
        // Runs the stepper's start after its target is set; from then on its list of clip names is
        // filled.
        world.Step();
    }
    // Press and release each get a frame of their own, so the input system sees a complete tap.
    void Tap() {
        auto& input = world.GetSystem<InputSystem>();
        input.InjectPointerDown({640, 360});
        world.Step();
        input.InjectPointerUp({640, 360});
        world.Step();
    }
    Vector3 Pose() const { return model->transform()->localPosition(); }
};

// Seven poses make up a clip, counting both ends. Tap 1 shows pose 0 of "rise" and tap 7 its last,
// taps 8 to 14 do the same for "slide", and tap 15 is back at pose 0 of "rise".
TEST_F(StepperTest, TapsWalkEachClipPoseByPoseThenTheNextClip) {
    EXPECT_EQ(stepper->clips, (std::vector<std::string>{"rise", "slide"}));
    EXPECT_EQ(stepper->crstep, -1);
    // A position on neither clip's path, so any pose applied before the first tap would show.
    model->transform()->SetLocalPosition({9, 9, 9});
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(Pose().x, 9) << "no pose before the first tap";

    for (int tap = 1; tap <= 15; ++tap) {
        Tap();
        SCOPED_TRACE(tap);
        // Tap 9, for example, gives 8 % 7 = 1, the second pose of "slide".
        const int pose = (tap - 1) % 7;  // 0..6: steps of one unit
        if (tap <= 7 || tap == 15) {
            EXPECT_EQ(stepper->crname, "rise");
            EXPECT_NEAR(Pose().y, pose, 1e-3);
            // The axis of the other clip must read zero, so no pose of the previous clip is left
            // behind.
            EXPECT_NEAR(Pose().x, 0, 1e-3);
        } else {
            EXPECT_EQ(stepper->crname, "slide");
            EXPECT_NEAR(Pose().x, pose, 1e-3);
            EXPECT_NEAR(Pose().y, 0, 1e-3);
        }
        // crtime is a fraction of the clip and not seconds: pose 3 is 0.5 in both clips.
        EXPECT_NEAR(stepper->crtime, pose / 6.0f, 1e-5);
    }
    EXPECT_EQ(stepper->cranim, 0);
    EXPECT_EQ(stepper->crstep, 0);
    world.RunFrames(30);
    EXPECT_NEAR(Pose().y, 0, 1e-3) << "the pose holds between taps";
}

}  // namespace
}  // namespace game
