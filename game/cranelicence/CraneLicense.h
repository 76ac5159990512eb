#pragma once
#include "engine/Script.h"

namespace game {

class HitCounter;
class MobileCraneController;

/// The crane licence's lesson manager: adds the lesson's scene on top of the licence scene,
/// records progress when the lesson reports completion, cycles the crane's camera viewpoints and
/// leaves through the pause, complete and fail panels.
class CraneLicense : public engine::Behaviour {
    CSIM_CLASS(CraneLicense, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    static engine::Ref<CraneLicense> instance;

    engine::Ref<MobileCraneController> CraneScript;
    engine::Ref<engine::Transform> SpawnPoint;
    GO Canvas_;
    GO LevelCompletePanel;
    GO LevelFailPanel;
    GO LoadingScreen;
    GO PausePanel;
    engine::Ref<HitCounter> hitCounter;
    engine::Ref<engine::VehicleCamera> Vdxcam;
    GO Arm;
    GO SideCam;
    GO CraneTutorial;
    int CraneCamcounter = 0;
    GO TargetArrows;
    GO DestinationArrows;

    void Awake() override;
    void Start() override;

    void Pause(bool paused);
    void Restart();
    void FreeRoam();
    void Next();
    void MainMenu();
    void LoadLevel();
    void MainMenuLoad();
    void FreeRoamLoad();
    void CamChange();
    engine::Coroutine LevelComplete();
    void Finish();
    void cranstartOperating(int value);
    void cranstopOperating();
    engine::Coroutine LevelSelect();

private:
    void ShowRectangleBanner();
    void ShowBanners();
    void HideBanners();
};

}  // namespace game
