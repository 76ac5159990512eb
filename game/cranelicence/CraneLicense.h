#pragma once
#include "game/drivingschool/LessonManager.h"

namespace game {

class HitCounter;
class MobileCraneController;

/// The crane licence's lesson manager: adds the lesson's scene on top of the licence scene,
/// records progress when the lesson reports completion and cycles the crane's camera viewpoints;
/// the lesson flow and its buttons are the shared LessonManager's.
class CraneLicense : public LessonManager {
    CSIM_CLASS(CraneLicense, LessonManager)
public:
    static engine::Ref<CraneLicense> instance;

    engine::Ref<MobileCraneController> CraneScript;
    engine::Ref<engine::VehicleCamera> Vdxcam;
    GO Arm;
    GO SideCam;
    GO CraneTutorial;
    int CraneCamcounter = 0;

    void Awake() override;
    void Start() override;

    void CamChange();
    engine::Coroutine LevelComplete();
    void Finish();
    void cranstartOperating(int value);
    void cranstopOperating();
    engine::Coroutine LevelSelect();

private:
    const Rules& rules() const override;
};

}  // namespace game
