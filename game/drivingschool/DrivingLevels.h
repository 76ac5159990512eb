#pragma once
#include "game/drivingschool/LessonManager.h"

namespace game {

class HitCounter;

/// The driving school's lesson manager: adds the lesson's course on top of the school scene,
/// places the forklift at the course's spawn point and records progress when the pallet reaches
/// the finish point; the lesson flow and its buttons are the shared LessonManager's.
class DrivingLevels : public LessonManager {
    CSIM_CLASS(DrivingLevels, LessonManager)
public:
    static engine::Ref<DrivingLevels> instance;

    GO ForkLift;
    GO TimelineLvl7;
    GO BackCam;
    GO BackCamRender;
    GO uppointer, downpointer, leftpointer, rightpointer;

    void Awake() override;
    void Start() override;

    void Finish();
    engine::Coroutine LevelSelect();

private:
    const Rules& rules() const override;
    void EnableCounter(int hits);
};

}  // namespace game
