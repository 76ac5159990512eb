// The mission launch buttons of the offer panels and their close button.
#include <gtest/gtest.h>

#include <string>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using engine::testing::SceneFixture;
namespace k = keys;
using Launch = void (GamanagerScript::*)();

// The loading screen starts hidden and the offer starts shown, so both the launch and the close
// button have a visible change to make.
constexpr const char* kGM = R"({"objects": [
  {"name": "GM", "components": {"GamanagerScript": {"LoadingScrn": "/Loading",
      "CraneMissionEnterMenu": "/Offer"}}},
  {"name": "Loading", "active": false}, {"name": "Offer", "active": true}
]})";

// A launch button turns the pending mission into a level number for its own vehicle. With
// LoaderMission, no mission gives 1, LoadL1 gives 6 and LoadL2 gives 12. A mission of another
// vehicle still sets the flag and shows the loading screen, but leaves the number as it was.
TEST(MissionLaunch, ThePendingMissionPicksTheFirstLevelOfItsRun) {
    struct Case {
        Launch launch;
        const char* flag;
        const char* mission;  ///< null: "Mission" absent
        int missionNum;       ///< -1: left unchanged
    } cases[] = {
        {&GamanagerScript::LoaderMission, "selectloader", nullptr, 1},
        {&GamanagerScript::LoaderMission, "selectloader", "LoadL1", 6},
        {&GamanagerScript::LoaderMission, "selectloader", "LoadL2", 12},
        {&GamanagerScript::ForkLiftMission, "selectforklift", nullptr, 2},
        {&GamanagerScript::ForkLiftMission, "selectforklift", "ForkL6", 7},
        {&GamanagerScript::ForkLiftMission, "selectforklift", "ForkL2", 12},
        {&GamanagerScript::AutoExcMission, "selectexcavator", "AutoExcavator", 1},
        {&GamanagerScript::AutoExcMission, "selectexcavator", "AutoExcL6", 6},
        {&GamanagerScript::AutoExcMission, "selectexcavator", "AutoExcL2", 12},
        {&GamanagerScript::ManualExcMission, "selectmanualexcavator", "ExcavatorMode", 1},
        {&GamanagerScript::ManualExcMission, "selectmanualexcavator", "ManExcL3", 5},
        {&GamanagerScript::ManualExcMission, "selectmanualexcavator", "ManExcL2", 9},
        {&GamanagerScript::CraneMission, "selectCrane", nullptr, 1},
        {&GamanagerScript::CraneMission, "selectCrane", "CraneL3", 4},
        {&GamanagerScript::CraneMission, "selectCrane", "CraneL2", 7},
        // Another vehicle's mission, no mission and a stray text leave "MissionNum" alone.
        {&GamanagerScript::CraneMission, "selectCrane", "LoadL1", -1},
        {&GamanagerScript::LoaderMission, "selectloader", "FreeRoam", -1},
        {&GamanagerScript::ManualExcMission, "selectmanualexcavator", "Nothing", -1},
    };
    // Each case needs its own scene, or the absent mission could not be tested: the forklift case
    // with a null mission follows one that wrote LoadL2, and a left-over text would keep the
    // number unchanged instead of giving 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission ? c.mission : "(absent)");
        SceneFixture scene;
        scene.world.MakeCurrent();
        ASSERT_TRUE(scene.LoadAndStart(kGM));
        if (c.mission) PlayerPrefs::SetString(k::Mission, c.mission);
        // 77 is not a result in the table, so it shows whether the launch wrote the number. Cases
        // marked -1 expect it back untouched.
        PlayerPrefs::SetInt(k::MissionNum, 77);
        auto* gm = scene.Script<GamanagerScript>("/GM");
        (gm->*c.launch)();
        EXPECT_EQ(PlayerPrefs::GetInt(c.flag), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(k::MissionNum), c.missionNum < 0 ? 77 : c.missionNum);
        EXPECT_TRUE(scene.Object("/Loading")->activeSelf());
    }
}

// Brackets the delay from both sides: at 1.9 s the scene with build index 1 must not be active
// yet, and at 1.9 + 0.3 = 2.2 s it must be.
TEST(MissionLaunch, TheMenuLoadsTwoSecondsLater) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(kGM));
    PlayerPrefs::SetString(k::Mission, "CraneL3");
    scene.Script<GamanagerScript>("/GM")->CraneMission();
    int requested = -1;
    scene.world.Advance(1.9f);
    requested = scene.scenes().activeScene().buildIndex;
    EXPECT_NE(requested, 1);
    scene.world.Advance(0.3f);
    EXPECT_EQ(scene.scenes().activeScene().buildIndex, 1);
}

// Closing writes FreeRoam over the offered mission as well as hiding the panel. If CraneL3 stayed
// behind, a later crane launch would pick level 4 for an offer the player had turned down; with
// FreeRoam pending, a launch leaves the number alone.
TEST(MissionLaunch, ClosingAnOfferLeavesNoMissionPending) {
    SceneFixture scene;
    scene.world.MakeCurrent();
    ASSERT_TRUE(scene.LoadAndStart(kGM));
    PlayerPrefs::SetString(k::Mission, "CraneL3");
    scene.Script<GamanagerScript>("/GM")->Back();
    EXPECT_EQ(PlayerPrefs::GetString(k::Mission), "FreeRoam");
    EXPECT_FALSE(scene.Object("/Offer")->activeSelf());
}

}  // namespace
}  // namespace game
