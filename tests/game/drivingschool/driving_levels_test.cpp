// The lesson manager: which course and allowance each lesson gets, the forklift's placement,
// progress on finishing, the ways out, and the lesson-7 cut scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Script.h"
#include "engine/services/AnalyticsService.h"
#include "game/core/Keys.h"
#include "game/drivingschool/DrivingLevel7.h"
#include "game/drivingschool/DrivingLevels.h"
#include "game/drivingschool/HitCounter.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;
using namespace engine;

// The school with what the lesson manager touches; the courses are the game's own.
constexpr const char* kSchool = R"({"objects": [
  {"name": "School", "components": {"DrivingLevels": {
     "ForkLift": "/ForkLift", "Canvas_": "/Canvas", "TimelineLvl7": "/Timeline",
     "LevelCompletePanel": "/Canvas/Complete", "LevelFailPanel": "/Canvas/Fail", "LoadingScreen": "/Canvas/Loading",
     "PausePanel": "/Canvas/Pause", "BackCam": "/ForkLift/BackCam", "BackCamRender": "/Canvas/BackCamRender",
     "hitCounter": "/ForkLift"}}},
  {"name": "Camera", "components": {"VehicleCamera": {"tpsDistance": 9, "tpsHeight": 3.5}}},
  {"name": "ForkLift", "transform": {"position": [5, 0.6, -5], "rotation": [0, 90, 0]},
   "components": {"HitCounter": {"enabled": false, "Counter": "/Canvas/HitPanel/Counter:Text"}},
   "children": [{"name": "BackCam", "active": false}]},
  {"name": "Timeline", "active": false},
  {"name": "Canvas", "children": [
    {"name": "Complete", "active": false}, {"name": "Fail", "active": false}, {"name": "Loading"},
    {"name": "Pause", "active": false}, {"name": "BackCamRender", "active": false},
    {"name": "HitPanel", "active": false, "children": [{"name": "Counter", "components": {"Text": {}}}]}]}
]})";

// Starts the school at a given lesson with a given progress. Both numbers are stored before the
// scene loads, because the start picks the course and the hit allowance from the lesson.
class School {
public:
    School(int lesson, int played = 0) {
        scene.world.MakeCurrent();
        PlayerPrefs::SetInt(keys::DrivingLevel, lesson);
        PlayerPrefs::SetInt(keys::DrivingLevelPlayed, played);
        EXPECT_TRUE(scene.LoadAndStart(kSchool, "mode10DrivingSchool"));
        levels = scene.Script<DrivingLevels>("/School");
    }
    // Rounds to whole frames at 60 a second: 2.9 s is 174 frames.
    void Wait(float seconds) { scene.Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Asks for the whole chain of parents, so a panel under a hidden Canvas counts as not shown
    // even if its own switch is on.
    bool Shown(std::string_view path) { return scene.Object(path)->activeInHierarchy(); }
    std::string Active() { return SceneManager::GetActiveScene().name; }

    SceneFixture scene;
    DrivingLevels* levels = nullptr;
};

struct LessonCase {
    int lesson;
    int allowance;  ///< 0: the counter stays off
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LessonCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LessonCase& c, std::ostream* os) {
    *os << "lesson " << c.lesson;
}

class LessonStart : public ::testing::TestWithParam<LessonCase> {};

TEST_P(LessonStart, AddsTheCourseSetsTheAllowanceAndPlacesTheForkliftAtItsSpawnPoint) {
    const LessonCase c = GetParam();
    School s(c.lesson);
    auto* counter = s.scene.Script<HitCounter>("/ForkLift");
    // The scene text has the counter disabled, so lessons 4 to 7 must switch it on and lessons 1
    // to 3 must leave it off.
    EXPECT_EQ(counter->enabled(), c.allowance > 0);
    if (c.allowance > 0) {
        EXPECT_EQ(counter->Hits, c.allowance);
    }
    const std::string course = "/mode10Lvl" + std::to_string(c.lesson);
    // Lesson 7 is given one second more before its course has to be there. The later wait of 4 s
    // then ends at 4.1 s for the other lessons and at 5.1 s for this one.
    s.Wait(c.lesson == 7 ? 1.1f : 0.1f);
    ASSERT_NE(s.scene.world.FindByPath(course), nullptr) << "the course is added on top";
    EXPECT_EQ(s.Active(), "mode10DrivingSchool");
    EXPECT_TRUE(s.Shown("/Canvas/Loading"));
    s.Wait(4.0f);
    EXPECT_FALSE(s.Shown("/Canvas/Loading"));
    // The school's own scene names no spawn point or arrows. They come from the course added on
    // top, so they can only be checked once it has loaded.
    Transform* spawn = s.levels->SpawnPoint.get();
    ASSERT_NE(spawn, nullptr);
    // Compares the object itself, so a point that merely stands in the same place would not pass.
    EXPECT_EQ(spawn->gameObject(), s.scene.Object(course + "/SpawnPoint"));
    EXPECT_LT((s.scene.Object("/ForkLift")->transform()->position() - spawn->position()).magnitude(), 0.01f);
    EXPECT_EQ(s.levels->TargetArrows.get(), s.scene.Object(course + "/TargetArrows"));
    // A lesson starts with the target's arrows on and the destination's arrows off.
    EXPECT_TRUE(s.Shown(course + "/TargetArrows"));
    EXPECT_EQ(s.levels->DestinationArrows.get(), s.scene.Object(course + "/DestinationArrows"));
    EXPECT_FALSE(s.Shown(course + "/DestinationArrows"));
    EXPECT_EQ(s.Shown("/ForkLift/BackCam"), c.lesson == 7);
    EXPECT_EQ(s.Shown("/Canvas/BackCamRender"), c.lesson == 7);
    auto* cam = s.scene.Script<VehicleCamera>("/Camera");
    if (c.lesson == 7) {
        // 12 m behind and 10 m above the forklift, which sits 10 degrees below the centre.
        const float tilt = cam->tpsPitch * Mathf::Deg2Rad;
        // Worked through: the forklift lies atan2(10, 12), about 39.8 degrees, below the camera,
        // and less the 10 degrees the pitch is about 29.8. A distance of 12 / cos 29.8, about
        // 13.83, then gives 12 m behind. It also lifts the camera by about 6.87 m, which leaves
        // about 3.13 for tpsHeight to reach 10.
        EXPECT_NEAR(cam->tpsDistance * Mathf::Cos(tilt), 12, 1e-3);
        EXPECT_NEAR(cam->tpsHeight + cam->tpsDistance * Mathf::Sin(tilt), 10, 1e-3);
        EXPECT_NEAR(Mathf::Atan2(10, 12) * Mathf::Rad2Deg - cam->tpsPitch, 10, 1e-3);
    } else {
        // The other lessons keep the distance and height written in the scene text.
        EXPECT_FLOAT_EQ(cam->tpsDistance, 9);
        EXPECT_FLOAT_EQ(cam->tpsHeight, 3.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingSchool, LessonStart,
                         ::testing::Values(LessonCase{1, 0}, LessonCase{2, 0}, LessonCase{3, 0},
                                           LessonCase{4, 5}, LessonCase{5, 3}, LessonCase{6, 3},
                                           LessonCase{7, 15}),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param.lesson); });

TEST(DrivingLevels, TheStartIsReportedWithTheLessonNumber) {
    School s(3);
    // The reference cast throws if another kind of service is installed, which fails the test at
    // once.
    auto& rec = dynamic_cast<RecordingAnalyticsService&>(*s.scene.world.services().analytics);
    std::vector<std::string> names;
    for (const auto& e : rec.events()) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "ForkLiftLicense3_start"), names.end());
}

class LessonOutOfRange : public ::testing::TestWithParam<int> {};

TEST_P(LessonOutOfRange, SendsThePlayerBackToTheMenu) {
    School s(GetParam());
    s.Wait(0.2f);
    EXPECT_EQ(s.Active(), "MainMenu");
}

// 0 and 8 lie just outside the valid lessons 1 to 7.
INSTANTIATE_TEST_SUITE_P(DrivingSchool, LessonOutOfRange, ::testing::Values(0, -1, 8));

// The lesson finished, the progress stored before it, and the progress expected after it.
struct FinishCase {
    int lesson, played, after;
};
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << "lesson " << c.lesson << " played " << c.played;
}

class Finish : public ::testing::TestWithParam<FinishCase> {};

// Lesson 3 after 2 raises progress to 3, but after 3 it changes nothing, and going back to lesson
// 2 with 5 played keeps the 5. Lesson 7 leaves progress at 6. The panel is expected straight after
// the call, with no frame run in between.
TEST_P(Finish, RaisesProgressOnlyOnTheFirstPassOfLessonsUpToSix) {
    const FinishCase c = GetParam();
    School s(c.lesson, c.played);
    s.levels->Finish();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelPlayed), c.after);
    EXPECT_TRUE(s.Shown("/Canvas/Complete"));
}

INSTANTIATE_TEST_SUITE_P(DrivingSchool, Finish,
                         ::testing::Values(FinishCase{3, 2, 3}, FinishCase{3, 3, 3}, FinishCase{1, 0, 1},
                                           FinishCase{6, 5, 6}, FinishCase{7, 6, 6}, FinishCase{2, 5, 5}));

TEST(DrivingLevels, NextOnLessonSixLoadsLessonSevenAndOnLessonSevenTheMenu) {
    {
        // Each school lives in its own block, so the first is destroyed before the second makes
        // its world current.
        School s(6);
        s.levels->Next();
        EXPECT_TRUE(s.Shown("/Canvas/Loading"));
        EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevel), 7);
        // The lesson number changes at once but the load waits. At 2.9 s it is still pending, and
        // the block below finds the menu active at 3.1 s, so the delay lies around three seconds.
        s.Wait(2.9f);
        EXPECT_EQ(s.Active(), "mode10DrivingSchool");
        EXPECT_TRUE(s.levels->IsInvoking(&DrivingLevels::LoadLevel));
    }
    {
        School s(7);
        s.levels->Next();
        // There is no lesson 8, so the stored number stays at 7.
        EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevel), 7);
        s.Wait(3.1f);
        EXPECT_EQ(s.Active(), "MainMenu");
    }
}

// The delayed load counts game time, which stands still at a time scale of 0. MainMenu does not
// lift the pause here, unlike in the crane licence, so the load is held back until Pause(false).
TEST(DrivingLevels, PauseStopsTimeAndAWayOutChosenWhilePausedWaitsForTheResume) {
    School s(1);
    s.levels->Pause(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(s.Shown("/Canvas/Pause"));
    s.levels->MainMenu();
    // Longer than the delay of about three seconds, so the load would have happened by now if time
    // were running.
    s.Wait(4);
    EXPECT_EQ(s.Active(), "mode10DrivingSchool");
    s.levels->Pause(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(s.Shown("/Canvas/Pause"));
    s.Wait(3.1f);
    EXPECT_EQ(s.Active(), "MainMenu");
}

TEST(DrivingLevels, FreeRoamWritesItsFlagAndLoadsTheGameplayScene) {
    School s(2);
    s.levels->FreeRoam();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::FreeRoamMode), 1);
    // Only the queued call is checked; no frame runs, so the gameplay scene is not loaded here.
    EXPECT_TRUE(s.levels->IsInvoking(&DrivingLevels::FreeRoamLoad));
}

TEST(DrivingLevel7, TheCutSceneRunsOnceWithTheInterfaceHidden) {
    School s(7);
    // Long enough for lesson 7's course to be added and its loading cover to go. The trigger
    // belongs to that course and cannot be found before.
    s.Wait(5.2f);
    GameObject* trigger = s.scene.Object("/mode10Lvl7/Course/CutSceneTrigger");
    auto* cut = trigger->GetComponent<DrivingLevel7>();
    // Called by hand, so the forklift need not be driven into the trigger.
    cut->OnTriggerEnter(s.scene.Object("/ForkLift")->GetComponent<Collider>());
    EXPECT_TRUE(s.Shown("/Timeline"));
    // The interface is still there when the cut scene begins and must be gone by 1.1 s later, so
    // the hiding is delayed.
    EXPECT_TRUE(s.Shown("/Canvas"));
    s.Wait(1.1f);
    EXPECT_FALSE(s.Shown("/Canvas"));
    // The trigger switches itself off, which is what keeps the cut scene from running a second
    // time.
    EXPECT_FALSE(trigger->activeSelf());
    // The end of the cut scene is also called by hand instead of playing the timeline out. The
    // call works although the trigger's object is inactive, because the component still exists.
    cut->TimeLineComplete();
    EXPECT_TRUE(s.Shown("/Canvas"));
    EXPECT_FALSE(s.Shown("/Timeline"));
}

}  // namespace
}  // namespace game
