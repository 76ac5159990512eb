#include "game/drivingschool/DrivingLevels.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Scenes.h"
#include "game/core/Tags.h"
#include "game/drivingschool/HitCounter.h"

namespace game {

using namespace engine;

Ref<DrivingLevels> DrivingLevels::instance;

CSIM_REFLECT(DrivingLevels) {
    CSIM_FIELD(ForkLift);
    CSIM_FIELD(TimelineLvl7);
    CSIM_FIELD(BackCam);
    CSIM_FIELD(BackCamRender);
    CSIM_FIELD(uppointer);
    CSIM_FIELD(downpointer);
    CSIM_FIELD(leftpointer);
    CSIM_FIELD(rightpointer);
    CSIM_METHOD(Finish);
    CSIM_METHOD(LevelSelect);
}

namespace {
constexpr float kCourseSettle = 4;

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

const LessonManager::Rules& DrivingLevels::rules() const {
    // The last lesson unlocks nothing: "DrivingLevelPlayed" stops one short of it.
    static const Rules kRules{Mode::DrivingSchool, "ForkLiftLicense",
                              ModeOf(Mode::DrivingSchool).levelCount - 1, false};
    return kRules;
}

void DrivingLevels::Awake() {
    instance = this;
}

void DrivingLevels::Start() {
    BeginLesson();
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

Coroutine DrivingLevels::LevelSelect() {
    const int lesson = Lesson();
    const int lastLesson = ModeOf(Mode::DrivingSchool).levelCount;
    if (lesson < 1 || lesson > lastLesson) {
        SceneManager::LoadScene(scenes::kMainMenu);
        co_return;
    }
    if (const int hits = HitAllowance(lesson); hits > 0) EnableCounter(hits);
    if (lesson == lastLesson) {
        Show(BackCam);
        Show(BackCamRender);
        co_await WaitForSeconds(1);
        if (auto* cam = FindObjectOfType<VehicleCamera>()) SetHighChaseView(*cam, 12, 10, 10);
        adcalls::HideBanner();
    }
    SceneManager::LoadScene(scenes::DrivingSchoolLevel(lesson), LoadSceneMode::Additive);

    co_await WaitForSeconds(kCourseSettle);
    if (GameObject* spawn = GameObject::FindWithTag(tags::Respawn)) SpawnPoint = spawn->transform();
    TargetArrows = GameObject::FindWithTag(tags::Target);
    DestinationArrows = GameObject::FindWithTag(tags::Destination);
    Hide(DestinationArrows);

    GameObject* forklift = ForkLift.get();
    Transform* spawn = SpawnPoint.get();
    if (forklift && spawn) {
        if (auto* rb = forklift->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3());
            rb->SetAngularVelocity(Vector3());
        }
        forklift->transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
    }
    if (forklift)
        if (auto* v = forklift->GetComponent<VehicleController>()) {
            v->ResetDriveState();
            v->StartEngine();
        }
    Hide(LoadingScreen);
}

void DrivingLevels::Finish() {
    RecordLesson();
    Show(LevelCompletePanel);
}

}  // namespace game
