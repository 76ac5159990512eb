/*
 * Runs a forklift lesson chosen by a number in PlayerPrefs, so the choice outlives scene reloads.
 * Start launches LevelSelect, which sets up the strike counter, adds the lesson's scene, waits for
 * it, then places the forklift and uncovers the view. Finish records progress and shows the
 * complete panel, while Next moves the stored number on. Restart, Next, FreeRoam and MainMenu show
 * the loading screen and schedule their scene load 3 seconds ahead. DrivingLevel7 reaches the
 * canvas and timeline through the static instance.
 */
#include "game/drivingschool/DrivingLevels.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/core/Tags.h"
#include "game/drivingschool/HitCounter.h"
#include "game/level/LateBound.h"

namespace game {

using namespace engine;

Ref<DrivingLevels> DrivingLevels::instance;

CSIM_REFLECT(DrivingLevels) {
    CSIM_FIELD(SpawnPoint);
    CSIM_FIELD(ForkLift);
    CSIM_FIELD(Canvas_);
    CSIM_FIELD(TimelineLvl7);
    CSIM_FIELD(LevelCompletePanel);
    CSIM_FIELD(LevelFailPanel);
    CSIM_FIELD(LoadingScreen);
    CSIM_FIELD(PausePanel);
    CSIM_FIELD(BackCam);
    CSIM_FIELD(BackCamRender);
    CSIM_FIELD(hitCounter);
    CSIM_FIELD(uppointer);
    CSIM_FIELD(downpointer);
    CSIM_FIELD(leftpointer);
    CSIM_FIELD(rightpointer);
    CSIM_FIELD(TargetArrows);
    CSIM_FIELD(DestinationArrows);
    CSIM_METHOD(Pause);
    CSIM_METHOD(Restart);
    CSIM_METHOD(FreeRoam);
    CSIM_METHOD(Next);
    CSIM_METHOD(MainMenu);
    CSIM_METHOD(Finish);
    CSIM_METHOD(LoadLevel);
    CSIM_METHOD(MainMenuLoad);
    CSIM_METHOD(FreeRoamLoad);
    CSIM_METHOD(LevelSelect);
}

namespace {
constexpr int kLastLesson = 7;
// Lessons from here on may not enter "DrivingLevelPlayed" past it: the last lesson unlocks nothing.
constexpr int kLastUnlockingLesson = 6;
constexpr float kLeaveDelay = 3;
constexpr float kCourseSettle = 4;

// The advert managers survive scene loads and may be missing (tests, class-1 devices).

// The lesson's high view: the camera `distance` metres behind and `height` metres above the
// forklift, looking down at it so that it sits `pitch` degrees below the centre of the picture.
// The chase camera tilts by its own pitch and backs off along its view, so the pose is converted
// to its terms; its own pitch of 10 from 10 m up would leave the forklift below the picture.
void SetHighChaseView(VehicleCamera& cam, float distance, float height, float pitch) {
    // For 12 m back, 10 m up and a pitch of 10, the line down to the forklift is 39.8 degrees
    // steep, which leaves a tilt of 29.8.
    const float tilt = Mathf::Atan2(height, distance) * Mathf::Rad2Deg - pitch;
    // Backing off 13.8 m along that tilt covers the 12 m of ground distance.
    const float along = distance / Mathf::Cos(tilt * Mathf::Deg2Rad);
    cam.tpsPitch = tilt;
    cam.tpsDistance = along;
    // The tilted distance already lifts the camera by about 6.9 m, so only the remaining 3.1 m of
    // the 10 is given as height.
    cam.tpsHeight = height - along * Mathf::Sin(tilt * Mathf::Deg2Rad);
}

// Allowance of strikes per lesson; 0 leaves the counter off.
int HitAllowance(int lesson) {
    switch (lesson) {
        case 4:
            return 5;
        case 5:
        case 6:
            return 3;
        case 7:
            return 15;
        default:
            return 0;
    }
}
}  // namespace

void DrivingLevels::Awake() {
    instance = this;
}

void DrivingLevels::ShowRectangleBanner() {
    adcalls::ShowRectangleBanner();
}

void DrivingLevels::ShowBanners() {
    adcalls::ShowBanners();
}

void DrivingLevels::HideBanners() {
    adcalls::HideBanners();
}

void DrivingLevels::Start() {
    adcalls::RenewBanner();
    const int n = PlayerPrefs::GetInt(keys::DrivingLevel, 1);
    Analytics::LogEvent("ForkLiftLicense" + std::to_string(n) + "_start");
    StartCoroutine(&DrivingLevels::LevelSelect);
}

void DrivingLevels::EnableCounter(int hits) {
    if (HitCounter* c = hitCounter.get()) {
        // Set before enabling, so that the counter already has its allowance when it starts to
        // run.
        c->Hits = hits;
        c->SetEnabled(true);
    }
}

// The order matters: the spawn point and arrows arrive with the lesson scene, so they are looked
// up only after the settling wait, and the loading screen is hidden last to cover the forklift's
// move. A number outside 1 to 7 returns to the main menu before any of this.
Coroutine DrivingLevels::LevelSelect() {
    const int lesson = PlayerPrefs::GetInt(keys::DrivingLevel, 1);
    if (lesson < 1 || lesson > kLastLesson) {
        SceneManager::LoadScene(scenes::kMainMenu);
        co_return;
    }
    if (const int hits = HitAllowance(lesson); hits > 0) EnableCounter(hits);
    if (lesson == kLastLesson) {
        Show(BackCam);
        Show(BackCamRender);
        co_await WaitForSeconds(1);
        if (auto* cam = FindObjectOfType<VehicleCamera>()) SetHighChaseView(*cam, 12, 10, 10);
        adcalls::Call(adcalls::kBannerManager, "HideBanner");
    }
    SceneManager::LoadScene(scenes::DrivingSchoolLevel(lesson), LoadSceneMode::Additive);

    co_await WaitForSeconds(kCourseSettle);
    // If nothing carries the tag, SpawnPoint keeps the value it had, whereas the two arrow
    // references below are overwritten by whatever the search returns.
    if (GameObject* spawn = GameObject::FindWithTag(tags::Respawn)) SpawnPoint = spawn->transform();
    TargetArrows = GameObject::FindWithTag(tags::Target);
    DestinationArrows = GameObject::FindWithTag(tags::Destination);
    // Hidden only after the reference is stored, so that it can be shown again through
    // DestinationArrows.
    Hide(DestinationArrows);

    GameObject* forklift = ForkLift.get();
    Transform* spawn = SpawnPoint.get();
    if (forklift && spawn) {
        // Clears linear and angular speed so that the forklift does not carry its motion into the
        // spawn pose.
        if (auto* rb = forklift->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3());
            rb->SetAngularVelocity(Vector3());
        }
        forklift->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    }
    // Kept apart from the placing above, so the drive state is reset and the engine started even
    // without a spawn point.
    if (forklift)
        if (auto* v = forklift->GetComponent<VehicleController>()) {
            v->ResetDriveState();
            v->StartEngine();
        }
    Hide(LoadingScreen);
}

void DrivingLevels::Pause(bool paused) {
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

// Leaves the stored number alone, so the reloaded scene selects the same lesson.
void DrivingLevels::Restart() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    Invoke(&DrivingLevels::LoadLevel, kLeaveDelay);
}

void DrivingLevels::FreeRoam() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    PlayerPrefs::SetInt(keys::FreeRoamMode, 1);
    Invoke(&DrivingLevels::FreeRoamLoad, kLeaveDelay);
}

// Lesson 6 stores 7 and reloads; lesson 7 stores nothing and goes to the main menu.
void DrivingLevels::Next() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    const int lesson = PlayerPrefs::GetInt(keys::DrivingLevel, 1);
    if (lesson > kLastUnlockingLesson) {
        Invoke(&DrivingLevels::MainMenuLoad, kLeaveDelay);
    } else {
        PlayerPrefs::SetInt(keys::DrivingLevel, lesson + 1);
        Invoke(&DrivingLevels::LoadLevel, kLeaveDelay);
    }
}

void DrivingLevels::MainMenu() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    Invoke(&DrivingLevels::MainMenuLoad, kLeaveDelay);
}

// Adds at most one to the played count, and only while it is below the current lesson. With 3
// played, finishing lesson 4 stores 4, and replaying lesson 2 leaves it there. Lesson 7 shows the
// panel without touching the count.
void DrivingLevels::Finish() {
    const int lesson = PlayerPrefs::GetInt(keys::DrivingLevel, 1);
    const int played = PlayerPrefs::GetInt(keys::DrivingLevelPlayed, 0);
    if (lesson <= kLastUnlockingLesson && played < lesson)
        PlayerPrefs::SetInt(keys::DrivingLevelPlayed, played + 1);
    Show(LevelCompletePanel);
}

// Loads the school's base scene, not the lesson's own; LevelSelect adds that one again from the
// stored number.
void DrivingLevels::LoadLevel() {
    HideBanners();
    SceneManager::LoadScene(scenes::mode10DrivingSchool);
}

void DrivingLevels::MainMenuLoad() {
    HideBanners();
    SceneManager::LoadScene(scenes::kMainMenu);
}

void DrivingLevels::FreeRoamLoad() {
    HideBanners();
    SceneManager::LoadScene(scenes::kGameplay);
}

}  // namespace game
