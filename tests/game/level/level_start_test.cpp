// Level start on the real gameplay scene: scenery by device class, area scenes, control style,
// hole layouts, the steering hand hint and the manager's registration.
#include "LevelFixture.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Writes the stored choices, starts a level and checks what the manager made of them: scenery and
// far clip, added scenes, markers, pointers, hints and camera buttons. The manager takes the
// choices at level start, so the keys are written before Play. Two tests instead build managers by
// hand in an empty world and load no scene at all.
struct LevelStart : LevelWorld {};

// Scenery does not simply grow with quality: class 0 keeps the scene's own values, with far clip
// 400 and tractors off, while class 1 cuts the most. The bench is still hidden at 3, and of these
// rows only 5 shows the tractors.
TEST_F(LevelStart, QualityChoosesSceneryAndFarClip) {
    struct Case {
        int quality;
        float farClip;
        bool buildings, bench, roadlight, tractors;
    } cases[] = {
        {0, 400, true, true, true, false},  // unchanged: the scene's own values
        {1, 80, false, false, false, false},
        {3, 150, true, false, true, false},
        {5, 200, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality);
        Play(Mode::AutoExcavator, 1, c.quality);
        EXPECT_FLOAT_EQ(gm().thisCam->farClipPlane, c.farClip);
        EXPECT_EQ(ActiveSelf("/Environment/buildings"), c.buildings);
        EXPECT_EQ(ActiveSelf("/Environment/EnvBench"), c.bench);
        EXPECT_EQ(ActiveSelf("/Environment/EnvRoadlight"), c.roadlight);
        EXPECT_EQ(ActiveSelf("/Environment/Tractor1"), c.tractors);
        EXPECT_EQ(ActiveSelf("/Environment/tractor2"), c.tractors);
    }
}

TEST_F(LevelStart, TrafficSceneOnlyOnTheTwoHighestClasses) {
    // Auto-excavator level 1 asks for traffic lights and fences.
    for (int q : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "quality " << q);
        Play(Mode::AutoExcavator, 1, q);
        EXPECT_EQ(SceneLoaded("Traficlight_fences"), q >= 4);
        // Written as one condition so that it binds only classes 1 to 3, where the level must have
        // no traffic object; at 4 and 5 it passes either way.
        EXPECT_FALSE(gm().ls->TrafficObject && q <= 3);
        EXPECT_TRUE(SceneLoaded("ExcavatorArea"));
        EXPECT_TRUE(SceneLoaded("loadingArea"));
    }
}

TEST_F(LevelStart, ActivatesOnlyTheMarkerOfTheLevelAndAddsItsScene) {
    Play(Mode::Forklift, 1);
    EXPECT_EQ(gm().levelselected, 1);
    EXPECT_TRUE(ActiveSelf("/Levels/Forklift/Level1"));
    EXPECT_FALSE(ActiveSelf("/Levels/Forklift/Level2"));
    EXPECT_FALSE(ActiveSelf("/Levels/AutoExcavator/Level1"));
    EXPECT_TRUE(SceneLoaded("mode3lvl1"));
    EXPECT_TRUE(SceneLoaded("forkliftArea"));
    // The level data comes from the added scene, not from the marker in scene 2.
    EXPECT_EQ(gm().ls->gameObject()->name(), "mode3lvl1");
}

// Lists are indexed by level number, so slot 0 is empty and the size is one more than the levels:
// the crane's 9 levels need 10 slots, with 1 to 9 filled. A new level means a new count here.
TEST_F(LevelStart, MarkerListsHoldEveryLevelOfEachMode) {
    Play(Mode::AutoExcavator, 1);
    GamanagerScript& m = gm();
    struct Case {
        const char* name;
        const GamanagerScript::Markers& list;
        size_t levels;
    } cases[] = {
        {"auto excavator", m.ExcavatorLevelDataScript, 15},
        {"manual excavator", m.ManualExvtrLevelDataScript, 13},
        {"forklift", m.ForkliftLevelDataScript, 17},
        {"loader", m.LoaderLevelDataScript, 16},
        {"crane", m.CraneLevelDataScript, 9},
        {"steering loader", m.SteerloaderModeDataScript, 17},
        {"steering excavator", m.SteerExcavatorModeDataScript, 18},
        {"house", m.ConstructionModeDATAscript, 17},
        {"road", m.RoadConstructionDATAscript, 16},
        {"stunt", m.StuntDATAscript, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.list.size(), c.levels + 1);
        EXPECT_FALSE(c.list[0]);
        for (size_t i = 1; i <= c.levels; ++i) EXPECT_TRUE(c.list[i]) << i;
    }
}

// 0 gives touch buttons, 1 the wheel and 2 tilt; 3, which has no style of its own, falls back to
// the buttons. One pointer shows at a time.
TEST_F(LevelStart, ControlStyleFollowsTheStoredChoice) {
    struct Case {
        int setcontrols;
        VehicleInputMode mode;
        const char* shown;
    } cases[] = {{0, VehicleInputMode::TouchButtons, "arrowpntr"},
                 {1, VehicleInputMode::SteeringWheel, "steerpntr"},
                 {2, VehicleInputMode::Tilt, "tiltpntr"},
                 {3, VehicleInputMode::TouchButtons, "arrowpntr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setcontrols " << c.setcontrols);
        PlayerPrefs::SetInt(keys::setcontrols, c.setcontrols);
        Play(Mode::Loader, 1);
        EXPECT_EQ(VehicleController::inputMode(), c.mode);
        GamanagerScript& m = gm();
        EXPECT_EQ(m.arrowpntr->activeSelf(), std::string_view(c.shown) == "arrowpntr");
        EXPECT_EQ(m.steerpntr->activeSelf(), std::string_view(c.shown) == "steerpntr");
        EXPECT_EQ(m.tiltpntr->activeSelf(), std::string_view(c.shown) == "tiltpntr");
    }
}

// No frame is stepped between a button and its checks, so each press must take effect at once.
TEST_F(LevelStart, ControlStyleButtonsWriteTheChoice) {
    Play(Mode::Loader, 1);
    GamanagerScript& m = gm();
    m.steering();
    EXPECT_EQ(Int(keys::setcontrols), 1);
    EXPECT_TRUE(m.steerpntr->activeSelf());
    EXPECT_FALSE(m.arrowpntr->activeSelf());
    m.Tilt();
    EXPECT_EQ(Int(keys::setcontrols), 2);
    EXPECT_EQ(VehicleController::inputMode(), VehicleInputMode::Tilt);
    m.Arrows();
    EXPECT_EQ(Int(keys::setcontrols), 0);
    EXPECT_TRUE(m.arrowpntr->activeSelf());
}

TEST_F(LevelStart, HoleLayoutByModeAndLevel) {
    GameObject* go = world.CreateGameObject("Manager");
    auto* m = go->AddComponent<GamanagerScript>();
    auto chosen = [&](Mode mode, int level) {
        m->SetMode(mode);
        m->levelselected = level;
        // Cleared first, because a mode without layouts makes no call and would otherwise return
        // the previous answer.
        m->holeLayoutChosen.clear();
        m->holesSet();
        return m->holeLayoutChosen;
    };
    int withLayouts = 0;
    for (Mode mode : SharedSceneModes()) {
        if (mode == Mode::FreeRoam) continue;
        const ModeInfo& info = ModeOf(mode);
        SCOPED_TRACE(info.name);
        // A level of no row: the layout without holes where the mode has layouts, else no call.
        EXPECT_EQ(chosen(mode, 99), info.holeLayouts.empty() ? "" : "Dwithoutholes_Set_call");
        for (const HoleLayout& h : info.holeLayouts) {
            EXPECT_EQ(chosen(mode, h.level), h.layout) << "level " << h.level;
            ++withLayouts;
        }
    }
    // Guards against an empty pass: with the rows gone, the loops above would check no layout and
    // still succeed. Adding or removing a layout row means changing 31.
    EXPECT_EQ(withLayouts, 31) << "the five digging modes' hole layouts";
}

// Two hints follow each other: HandTut is up at 1 s, HandTutforReverseFrwrd at 4 s, and by 7 s the
// second is gone and the key is 0.
TEST_F(LevelStart, SteeringHandHintRunsOnceInTheFirstSteeringLevel) {
    PlayerPrefs::SetInt(keys::FirstLevelOfSteerModes, 1);
    Play(Mode::SteerLoader, 1);
    GamanagerScript& m = gm();
    world.Advance(1);
    EXPECT_TRUE(m.HandTut->activeSelf());
    EXPECT_FALSE(m.ExcavatorCtrls->activeSelf());
    world.Advance(3);
    EXPECT_TRUE(m.HandTutforReverseFrwrd->activeSelf());
    world.Advance(3);
    EXPECT_FALSE(m.HandTutforReverseFrwrd->activeSelf());
    EXPECT_EQ(Int(keys::FirstLevelOfSteerModes), 0);

    // Another mode with the key still set hides both hints and leaves the key.
    PlayerPrefs::SetInt(keys::FirstLevelOfSteerModes, 1);
    Play(Mode::Loader, 1);
    // By this time a running hint would have cleared the key, so its staying 1 shows that none
    // ran.
    world.Advance(7);
    EXPECT_FALSE(gm().HandTut->activeSelf());
    EXPECT_FALSE(gm().HandTutforReverseFrwrd->activeSelf());
    EXPECT_EQ(Int(keys::FirstLevelOfSteerModes), 1);
}

// The newer manager ends up registered, and the older script is gone after one frame. Only the
// script goes: its object A stays, which is why it can still be asked for the component.
TEST_F(LevelStart, ASecondManagerRemovesTheOlderScriptAndIsTheRegisteredOne) {
    GameObject* a = world.CreateGameObject("A");
    auto* first = a->AddComponent<GamanagerScript>();
    EXPECT_EQ(GamanagerScript::instance.get(), first);
    GameObject* b = world.CreateGameObject("B");
    b->AddComponent<GamanagerScript>();
    world.RunFrames(1);
    EXPECT_EQ(a->GetComponent<GamanagerScript>(), nullptr);
    EXPECT_NE(b->GetComponent<GamanagerScript>(), nullptr);
    EXPECT_EQ(GamanagerScript::instance.get(), b->GetComponent<GamanagerScript>());
}

TEST_F(LevelStart, CraneCameraButtonByLevelFlags) {
    Play(Mode::Crane, 1);
    GamanagerScript& m = gm();
    world.Advance(2.1f);
    EXPECT_TRUE(m.CraneCamBtn->activeSelf());
    EXPECT_FALSE(m.vdxCamBtn->activeSelf());
    Play(Mode::Forklift, 1);
    world.Advance(2.1f);
    // Asks gm() anew, because m belongs to the scene that the second Play replaced.
    EXPECT_FALSE(gm().CraneCamBtn->activeSelf());
    EXPECT_TRUE(gm().vdxCamBtn->activeSelf());
}

}  // namespace
}  // namespace game::leveltest
