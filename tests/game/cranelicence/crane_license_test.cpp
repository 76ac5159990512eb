// The crane licence's lesson manager: leaving a lesson, recording progress, the camera viewpoints
// and the side camera.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/core/Keys.h"
#include "game/cranelicence/CraneLicense.h"
#include "game/cranelicence/CraneLicenseLevels.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;
using namespace engine;

// The manager is left disabled so that it does not add a lesson; its operations are called as
// the panels call them.
constexpr const char* kLicence = R"({"objects": [
  {"name": "Licence", "components": {"CraneLicense": {"enabled": false, "CraneScript": "/Crane",
      "LevelCompletePanel": "/Complete", "LoadingScreen": "/Loading", "PausePanel": "/Paused",
      "Vdxcam": "/Cam", "Arm": "/Crane/Body/Boom", "SideCam": "/Crane/Body/SideCam"}}},
  {"name": "Complete", "active": false},
  {"name": "Loading", "active": false},
  {"name": "Paused", "active": false},
  {"name": "Cam", "components": {"Camera": {}, "VehicleCamera": {}, "SmoothFollow": {"target": "/Crane"}}},
  {"name": "Crane", "components": {"MobileCraneController": {"body": "./Body", "arm1": "./Body/Boom",
      "Campos": ["./View0", "./View1", "./View2"]}},
   "children": [{"name": "Body", "children": [{"name": "Boom"}, {"name": "SideCam"}]},
                {"name": "View0", "transform": {"position": [1, 0, 0]}},
                {"name": "View1", "transform": {"position": [2, 0, 0]}},
                {"name": "View2", "transform": {"position": [3, 0, 0]}}]},
  {"name": "Lesson", "components": {"CraneLicenseLevels": {"Cam": "/LessonCam"}}},
  {"name": "LessonCam"},
  {"name": "Pose", "transform": {"position": [4, 5, 6], "rotation": [30, 40, 0]}}
]})";

// Each test gets a fresh scene and works on the manager directly. The check on
// CraneLicense::instance shows that the manager registers itself even while disabled, and it is
// fatal because no test makes sense without the manager.
class LicenceScene : public ::testing::Test {
protected:
    void SetUp() override {
        scene.world.MakeCurrent();
        ASSERT_TRUE(scene.LoadAndStart(kLicence, "CraneLicenseMode"));
        licence = scene.Script<CraneLicense>("/Licence");
        ASSERT_EQ(CraneLicense::instance.get(), licence);
    }
    void Wait(float seconds) { scene.Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    Transform* T(std::string_view path) { return scene.Object(path)->transform(); }

    SceneFixture scene;
    CraneLicense* licence = nullptr;
};

// One press of Next: the lesson stored before it, the lesson stored after it, and whether the menu
// rather than a lesson is due to load.
struct NextCase {
    int lesson;
    int lessonAfter;
    bool toMenu;
};

TEST_F(LicenceScene, NextLeadsToTheFollowingLessonAndAfterTheLastToTheMenu) {
    // Lesson 5 is the last one: its number stays at 5 and the menu is queued. Lessons 1 and 4
    // store the number one higher and queue the lesson load.
    for (const NextCase c : {NextCase{1, 2, false}, NextCase{4, 5, false}, NextCase{5, 5, true}}) {
        SCOPED_TRACE(c.lesson);
        // Drops the load queued by the round before. Without it the LoadLevel left over from
        // lesson 4 would still be pending in the round for lesson 5, where only the menu may be.
        licence->CancelInvoke();
        PlayerPrefs::SetInt(keys::CraneLicenseLevel, c.lesson);
        licence->Next();
        EXPECT_TRUE(scene.Object("/Loading")->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt(keys::CraneLicenseLevel), c.lessonAfter);
        // No frames run in this loop, so the queued load never happens and the same scene serves
        // every round. The test looks at what is pending, not at the scene that would follow.
        EXPECT_EQ(licence->IsInvoking(&CraneLicense::MainMenuLoad), c.toMenu);
        EXPECT_EQ(licence->IsInvoking(&CraneLicense::LoadLevel), !c.toMenu);
    }
}

TEST_F(LicenceScene, RestartAndMainMenuFromThePauseSetTimeBackToOne) {
    licence->Pause(true);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(scene.Object("/Paused")->activeSelf());
    licence->Restart();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(licence->IsInvoking(&CraneLicense::LoadLevel));
    // Pausing again puts the time scale back to 0. Otherwise the check after MainMenu would pass
    // on the 1 that Restart had already set.
    licence->Pause(true);
    licence->MainMenu();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(licence->IsInvoking(&CraneLicense::MainMenuLoad));
}

TEST_F(LicenceScene, FreeRoamMarksFreeRoamAndLeavesLater) {
    licence->FreeRoam();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::FreeRoamMode), 1);
    // The flag is written at once while the load is only queued, so the scene stays as it is here.
    EXPECT_TRUE(licence->IsInvoking(&CraneLicense::FreeRoamLoad));
}

// The lesson being completed, with the stored progress before and after it.
struct ProgressCase {
    int lesson;
    int playedBefore;
    int playedAfter;
};

// Progress goes up by one when the lesson lies beyond it, and is not set to the lesson number:
// lesson 3 with 0 played gives 1, not 3. Lesson 2 with 2 already played leaves it at 2, so
// repeating a lesson adds nothing.
TEST_F(LicenceScene, CompletionRaisesProgressOnceAndShowsThePanelTwoSecondsLater) {
    for (const ProgressCase c : {ProgressCase{2, 1, 2}, ProgressCase{2, 2, 2}, ProgressCase{1, 0, 1},
                                 ProgressCase{5, 4, 5}, ProgressCase{3, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << "lesson " << c.lesson << " played " << c.playedBefore);
        // The round before left the panel showing, which would break the check at 1.9 s.
        scene.Object("/Complete")->SetActive(false);
        PlayerPrefs::SetInt(keys::CraneLicenseLevel, c.lesson);
        PlayerPrefs::SetInt(keys::CraneLicenseLevelPlayed, c.playedBefore);
        scene.Script<CraneLicenseLevels>("/Lesson")->LevelComplete();
        EXPECT_EQ(PlayerPrefs::GetInt(keys::CraneLicenseLevelPlayed), c.playedAfter);
        // 114 frames here and 12 more below put the two checks at 1.9 s and 2.1 s, on either side
        // of the two seconds.
        Wait(1.9f);
        EXPECT_FALSE(scene.Object("/Complete")->activeSelf());
        Wait(0.2f);
        EXPECT_TRUE(scene.Object("/Complete")->activeSelf());
    }
}

// Six calls make one full round of four, three viewpoints and the follow camera, and then two
// steps of the next. That shows the wrap back to View0 and leaves the counter at 2.
TEST_F(LicenceScene, CameraCyclesTheThreeViewpointsThenTheFollowCamera) {
    Transform* cam = T("/Cam");
    auto* follow = cam->GetComponent<SmoothFollow>();
    const char* expected[] = {"View0", "View1", "View2", nullptr, "View0", "View1"};
    for (const char* view : expected) {
        licence->CamChange();
        Transform* parent = cam->parent();
        if (view) {
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->gameObject()->name(), view);
            EXPECT_FALSE(follow->enabled());
            // The viewpoints stand at x = 1, 2 and 3. A camera that was attached but kept its
            // world position would show a local offset, so a local x of 0 means it moved onto the
            // viewpoint.
            EXPECT_NEAR(cam->localPosition().x, 0, 1e-5);
        } else {
            // For the follow camera the viewpoint has to be let go as well: a camera still
            // parented to the crane would be carried along by it while SmoothFollow also moves it.
            EXPECT_EQ(parent, nullptr);
            EXPECT_TRUE(follow->enabled());
        }
    }
    EXPECT_EQ(licence->CraneCamcounter, 2);
}

// The expected roll is 13 minus the arm's angle. An arm at 13 gives 0, one at 6 gives 7, and one
// at 20 gives -7, which reads as 353 when Euler angles run from 0 to 360.
TEST_F(LicenceScene, StoppingTheCraneLevelsTheSideCameraAgainstTheArm) {
    auto* crane = scene.Script<MobileCraneController>("/Crane");
    for (const auto& [arm, side] :
         {std::pair{13.0f, 0.0f}, std::pair{20.0f, 353.0f}, std::pair{6.0f, 7.0f}}) {
        SCOPED_TRACE(arm);
        crane->isInitiated = true;
        licence->cranstartOperating(3);
        EXPECT_TRUE(crane->playerNeedsSomething);
        // The arm is posed between start and stop with no frame in between, so the crane cannot
        // move it and the stop works from exactly this angle.
        T("/Crane/Body/Boom")->SetLocalEulerAngles(Vector3(0, 0, arm));
        licence->cranstopOperating();
        EXPECT_FALSE(crane->playerNeedsSomething);
        const float roll = T("/Crane/Body/SideCam")->localEulerAngles().z;
        // DeltaAngle compares around the circle, so a roll of 359.99 still counts as 0 and -7 is
        // the same as 353.
        EXPECT_NEAR(Mathf::DeltaAngle(roll, side), 0, 0.01f);
    }
}

TEST_F(LicenceScene, LessonCameraTakesThePoseItIsGiven) {
    auto* lesson = scene.Script<CraneLicenseLevels>("/Lesson");
    lesson->ChangeCamPos(T("/Pose"));
    EXPECT_NEAR((T("/LessonCam")->position() - Vector3(4, 5, 6)).magnitude(), 0, 1e-4);
    EXPECT_NEAR(Quaternion::Angle(T("/LessonCam")->rotation(), T("/Pose")->rotation()), 0, 0.01f);
    // A null pose must leave the camera where it was; the height of 5 from the pose before is
    // still there.
    lesson->ChangeCamPos(nullptr);
    EXPECT_NEAR(T("/LessonCam")->position().y, 5, 1e-4);
}

}  // namespace
}  // namespace game
