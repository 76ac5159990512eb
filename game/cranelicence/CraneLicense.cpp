#include "game/cranelicence/CraneLicense.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Scenes.h"
#include "game/drivingschool/HitCounter.h"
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
constexpr int kViewpointSlots = 4;  // the crane's viewpoints and the follow camera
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
    VehicleCamera* cam = Vdxcam.get();
    MobileCraneController* crane = CraneScript.get();
    if (cam) {
        SmoothFollow* follow = cam->GetComponent<SmoothFollow>();
        const int viewpoints = crane ? static_cast<int>(crane->Campos.size()) : 0;
        if (CraneCamcounter < viewpoints) {
            if (follow) follow->SetEnabled(false);
            if (Transform* mount = crane->Campos[CraneCamcounter].get()) {
                cam->transform()->SetParent(mount, false);
                cam->transform()->SetLocalPosition(Vector3());
                cam->transform()->SetLocalRotation(Quaternion::identity());
            }
        } else {
            cam->transform()->SetParent(nullptr, true);
            if (follow) follow->SetEnabled(true);
        }
    }
    CraneCamcounter = (CraneCamcounter + 1) % kViewpointSlots;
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
        const float z = arm->transform()->localEulerAngles().z;
        side->transform()->SetLocalEulerAngles(Vector3(0, 0, kSideCamRoll - z));
    }
}

}  // namespace game
