/*
 * Carries a crane licence lesson from loading to its completion panel. Start logs the lesson,
 * finds the crane and starts LevelSelect, which reads the saved lesson number, loads that lesson's
 * scene additively and lifts the loading screen after a fixed wait. Of the two endings,
 * LevelComplete records progress before showing the panel, while Finish only shows it. The
 * operating calls pass through CraneScript and skip the crane when that reference is empty.
 */
#include "game/cranelicence/CraneLicense.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Scenes.h"
#include "game/drivingschool/HitCounter.h"
#include "game/vehicles/crane/CraneViews.h"
#include "game/vehicles/crane/MobileCraneController.h"

namespace game {

using namespace engine;

Ref<CraneLicense> CraneLicense::instance;

CSIM_REFLECT(CraneLicense) {
    CSIM_FIELD(CraneScript);
    CSIM_FIELD(Vdxcam);
    CSIM_FIELD(Arm);
    CSIM_FIELD(SideCam);
    CSIM_FIELD(CraneTutorial);
    CSIM_FIELD(CraneCamcounter);
    CSIM_METHOD(CamChange);
    CSIM_METHOD(LevelComplete);
    CSIM_METHOD(Finish);
    CSIM_METHOD(cranstartOperating);
    CSIM_METHOD(cranstopOperating);
    CSIM_METHOD(LevelSelect);
}

namespace {
constexpr float kLessonSettle = 4;
constexpr float kCompleteDelay = 2;
constexpr float kSideCamRoll = 13;  // the arm's roll at which the side camera is level, degrees

}  // namespace

const LessonManager::Rules& CraneLicense::rules() const {
    static const Rules kRules{Mode::CraneLicence, "CraneLicenseLevel", ModeOf(Mode::CraneLicence).levelCount,
                              true};
    return kRules;
}

void CraneLicense::Awake() {
    instance = this;
}

void CraneLicense::Start() {
    BeginLesson();
    CraneScript = FindObjectOfType<MobileCraneController>();
    StartCoroutine(&CraneLicense::LevelSelect);
}

Coroutine CraneLicense::LevelSelect() {
    const int lesson = Lesson();
    // The number comes from saved preferences, so it is checked before it picks a scene; 0 or a
    // number past the level count goes to the main menu.
    if (lesson < 1 || lesson > ModeOf(Mode::CraneLicence).levelCount) {
        SceneManager::LoadScene(scenes::kMainMenu);
        co_return;
    }
    SceneManager::LoadScene(scenes::CraneLicenseLevel(lesson), LoadSceneMode::Additive);
    if (lesson == 1) Show(CraneTutorial);
    co_await WaitForSeconds(kLessonSettle);
    Hide(LoadingScreen);
}

void CraneLicense::CamChange() {
    if (VehicleCamera* cam = Vdxcam.get()) ShowCraneView(*cam, CraneScript.get(), CraneCamcounter);
    // The counter moves on even when there is no camera, and wraps to 0 after the last slot.
    CraneCamcounter = (CraneCamcounter + 1) % kCraneViewSlots;
}

Coroutine CraneLicense::LevelComplete() {
    RecordLesson();
    co_await WaitForSeconds(kCompleteDelay);
    Show(LevelCompletePanel);
}

void CraneLicense::Finish() {
    Show(LevelCompletePanel);
}

void CraneLicense::cranstartOperating(int value) {
    if (MobileCraneController* crane = CraneScript.get()) crane->startOperating(value);
}

void CraneLicense::cranstopOperating() {
    if (MobileCraneController* crane = CraneScript.get()) crane->stopOperating();
    GameObject* arm = Arm.get();
    GameObject* side = SideCam.get();
    if (arm && side) {
        // The camera is counter-rolled against the arm: an arm roll of 13 gives 0, and 20 gives
        // -7. Its local x and y angles are set to 0 as well.
        const float z = arm->transform()->localEulerAngles().z;
        side->transform()->SetLocalEulerAngles(Vector3(0, 0, kSideCamRoll - z));
    }
}

}  // namespace game
