#pragma once
#include "engine/Script.h"

namespace game {

class HitCounter;

/// The driving school's lesson manager: adds the lesson's course on top of the school scene,
/// places the forklift at the course's spawn point, records progress when the pallet reaches the
/// finish point and leaves through the pause, complete and fail panels.
class DrivingLevels : public engine::Behaviour {
    CSIM_CLASS(DrivingLevels, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    static engine::Ref<DrivingLevels> instance;

    engine::Ref<engine::Transform> SpawnPoint;
    GO ForkLift;
    GO Canvas_;
    GO TimelineLvl7;
    GO LevelCompletePanel;
    GO LevelFailPanel;
    GO LoadingScreen;
    GO PausePanel;
    GO BackCam;
    GO BackCamRender;
    engine::Ref<HitCounter> hitCounter;
    GO uppointer, downpointer, leftpointer, rightpointer;
    GO TargetArrows;
    GO DestinationArrows;

    void Awake() override;
    void Start() override;

    void Pause(bool paused);
    void Restart();
    void FreeRoam();
    void Next();
    void MainMenu();
    void Finish();
    void LoadLevel();
    void MainMenuLoad();
    void FreeRoamLoad();
    engine::Coroutine LevelSelect();

private:
    void ShowRectangleBanner();
    void ShowBanners();
    void HideBanners();
    void EnableCounter(int hits);
};

}  // namespace game
