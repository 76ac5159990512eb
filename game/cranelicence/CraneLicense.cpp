/*
 * Runs a crane lesson around a lesson number kept in PlayerPrefs, which is how the choice survives
 * scene reloads. Start launches LevelSelect, which reads the number and adds that lesson's scene
 * to this one. Restart, Next, FreeRoam and MainMenu show the loading screen and schedule the
 * matching scene load for 3 seconds later. Lesson scripts reach this object through the static
 * instance set in Awake, to stop the crane or to run LevelComplete.
 */
#include "game/cranelicence/CraneLicense.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/drivingschool/HitCounter.h"
#include "game/level/LateBound.h"
#include "game/vehicles/crane/MobileCraneController.h"

namespace game {

using namespace engine;

Ref<CraneLicense> CraneLicense::instance;

CSIM_REFLECT(CraneLicense) {
    CSIM_FIELD(CraneScript);
    CSIM_FIELD(SpawnPoint);
    CSIM_FIELD(Canvas_);
    CSIM_FIELD(LevelCompletePanel);
    CSIM_FIELD(LevelFailPanel);
    CSIM_FIELD(LoadingScreen);
    CSIM_FIELD(PausePanel);
    CSIM_FIELD(hitCounter);
    CSIM_FIELD(Vdxcam);
    CSIM_FIELD(Arm);
    CSIM_FIELD(SideCam);
    CSIM_FIELD(CraneTutorial);
    CSIM_FIELD(CraneCamcounter);
    CSIM_FIELD(TargetArrows);
    CSIM_FIELD(DestinationArrows);
    CSIM_METHOD(Pause);
    CSIM_METHOD(Restart);
    CSIM_METHOD(FreeRoam);
    CSIM_METHOD(Next);
    CSIM_METHOD(MainMenu);
    CSIM_METHOD(LoadLevel);
    CSIM_METHOD(MainMenuLoad);
    CSIM_METHOD(FreeRoamLoad);
    CSIM_METHOD(CamChange);
    CSIM_METHOD(LevelComplete);
    CSIM_METHOD(Finish);
    CSIM_METHOD(cranstartOperating);
    CSIM_METHOD(cranstopOperating);
    CSIM_METHOD(LevelSelect);
}

namespace {
constexpr int kLessons = 5;
constexpr float kLeaveDelay = 3;
constexpr float kLessonSettle = 4;
constexpr float kCompleteDelay = 2;
constexpr int kViewpointSlots = 4;  // the crane's viewpoints and the follow camera
constexpr float kSideCamRoll = 13;  // the arm's roll at which the side camera is level, degrees

// The advert managers survive scene loads and may be missing (tests, class-1 devices).

int Lesson() {
    // Without a stored number the player starts at lesson 1.
    return PlayerPrefs::GetInt(keys::CraneLicenseLevel, 1);
}
}  // namespace

void CraneLicense::Awake() {
    instance = this;
}

void CraneLicense::ShowRectangleBanner() {
    adcalls::ShowRectangleBanner();
}

void CraneLicense::ShowBanners() {
    adcalls::ShowBanners();
}

void CraneLicense::HideBanners() {
    adcalls::HideBanners();
}

void CraneLicense::Start() {
    adcalls::RenewBanner();
    // Looked up before LevelSelect runs, so the crane has to be in the licence scene and not in
    // the lesson scene added later.
    CraneScript = FindObjectOfType<MobileCraneController>();
    Analytics::LogEvent("CraneLicenseLevel" + std::to_string(Lesson()) + "_start");
    StartCoroutine(&CraneLicense::LevelSelect);
}

// A number outside 1 to 5 goes back to the main menu and ends the coroutine, so no lesson scene is
// requested for it.
Coroutine CraneLicense::LevelSelect() {
    const int lesson = Lesson();
    if (lesson < 1 || lesson > kLessons) {
        SceneManager::LoadScene(scenes::kMainMenu);
        co_return;
    }
    SceneManager::LoadScene(scenes::CraneLicenseLevel(lesson), LoadSceneMode::Additive);
    if (lesson == 1) Show(CraneTutorial);
    // The loading screen covers a fixed 4 seconds; the end of the scene load is not checked.
    co_await WaitForSeconds(kLessonSettle);
    Hide(LoadingScreen);
}

void CraneLicense::Pause(bool paused) {
    if (paused) {
        Time::SetTimeScale(0);
        ShowBanners();
        Show(PausePanel);
    } else {
        Time::SetTimeScale(1);
        HideBanners();
        Hide(PausePanel);
    }
}

void CraneLicense::Restart() {
    // Undoes the zero time scale set by Pause, so that the reloaded lesson does not begin with
    // time stopped.
    Time::SetTimeScale(1);
    Show(LoadingScreen);
    ShowRectangleBanner();
    Invoke(&CraneLicense::LoadLevel, kLeaveDelay);
}

void CraneLicense::FreeRoam() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    PlayerPrefs::SetInt(keys::FreeRoamMode, 1);
    Invoke(&CraneLicense::FreeRoamLoad, kLeaveDelay);
}

// Advances the stored number before the reload, because LevelSelect reads it afresh. Lesson 4
// stores 5 and reloads; lesson 5 stores nothing and leads to the main menu.
void CraneLicense::Next() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    const int lesson = Lesson();
    if (lesson > kLessons - 1) {
        Invoke(&CraneLicense::MainMenuLoad, kLeaveDelay);
    } else {
        PlayerPrefs::SetInt(keys::CraneLicenseLevel, lesson + 1);
        Invoke(&CraneLicense::LoadLevel, kLeaveDelay);
    }
}

void CraneLicense::MainMenu() {
    Time::SetTimeScale(1);
    Show(LoadingScreen);
    ShowRectangleBanner();
    Invoke(&CraneLicense::MainMenuLoad, kLeaveDelay);
}

void CraneLicense::LoadLevel() {
    HideBanners();
    SceneManager::LoadScene(scenes::CraneLicenseMode);
}

void CraneLicense::MainMenuLoad() {
    HideBanners();
    SceneManager::LoadScene(scenes::kMainMenu);
}

void CraneLicense::FreeRoamLoad() {
    HideBanners();
    SceneManager::LoadScene(scenes::kGameplay);
}

// The counter holds the view that the next press will show. With three mounts, counts 0, 1 and 2
// put the camera on the crane, 3 gives it back to the follow script, and the count then wraps to
// 0. With fewer mounts the spare counts also select the follow view.
void CraneLicense::CamChange() {
    VehicleCamera* cam = Vdxcam.get();
    MobileCraneController* crane = CraneScript.get();
    if (cam) {
        SmoothFollow* follow = cam->GetComponent<SmoothFollow>();
        const int viewpoints = crane ? static_cast<int>(crane->Campos.size()) : 0;
        if (CraneCamcounter < viewpoints) {
            // The follow script is switched off first, or it would go on moving a camera that
            // should stay on its mount.
            if (follow) follow->SetEnabled(false);
            if (Transform* mount = crane->Campos[CraneCamcounter].get()) {
                cam->transform()->SetParent(mount, false);
                cam->transform()->SetLocalPosition(Vector3());
                cam->transform()->SetLocalRotation(Quaternion::identity());
            }
        } else {
            // Detached from the mount before following resumes, so that the crane's own movement
            // no longer carries the camera.
            cam->transform()->SetParent(nullptr, true);
            if (follow) follow->SetEnabled(true);
        }
    }
    CraneCamcounter = (CraneCamcounter + 1) % kViewpointSlots;
}

// Raises the played count by at most one, and only while it is below the current lesson. With 2
// played, finishing lesson 3 stores 3; replaying lesson 1 then changes nothing. The count is
// stored before the wait, so leaving during those 2 seconds does not lose it.
Coroutine CraneLicense::LevelComplete() {
    const int lesson = Lesson();
    const int played = PlayerPrefs::GetInt(keys::CraneLicenseLevelPlayed, 0);
    if (lesson <= kLessons && played < lesson) PlayerPrefs::SetInt(keys::CraneLicenseLevelPlayed, played + 1);
    co_await WaitForSeconds(kCompleteDelay);
    Show(LevelCompletePanel);
}

// Shows the panel at once and, unlike LevelComplete, records no progress.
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
        // Turns the side camera against the arm: an arm roll of 13 gives 0, and a roll of 40 gives
        // -27.
        const float z = arm->transform()->localEulerAngles().z;
        side->transform()->SetLocalEulerAngles(Vector3(0, 0, kSideCamRoll - z));
    }
}

}  // namespace game
