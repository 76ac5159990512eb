#pragma once
#include "engine/Script.h"

namespace game {

/// The forklift's fork mechanism: the touch joystick picks one command per frame (lift, lower,
/// spread, close) and the physics step moves the carriage or the arms within their limits.
class LifterController : public engine::Behaviour {
    CSIM_CLASS(LifterController, engine::Behaviour)
public:
    /// The wheel camera view has been switched on once; cleared when a lifter is created.
    static bool OnceTrueCamAngle;

    bool upButtonClicked = false, downButtonClicked = false, ExpandBool = false, InwardBool = false;
    bool forksoundRunning = false;
    bool forkCanMove = true;
    engine::Ref<engine::AudioSource> forkSound;
    engine::Ref<engine::Transform> fork_, forkLeftArm, forkRightArm;
    float upDownRate = 0.05f;
    engine::Ref<engine::GameObject> ForkCamera;
    float maxUpLimit = 3.47f, minDownLimit = 1.487f;
    float maxExpandLimit = 0, minContractLimit = 0;
    float expandCounterAdd = 0.00008f, inwardCounterAdd = 0.00008f;
    int counter = 0, inwardCounter = 33, expandCounter = 12;
    float y = 0, x = 0;
    engine::Ref<engine::GameObject> tempTriggerGo;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void ForkSoundOn();
    void forkSoundOff();

private:
    void Only(bool& command);
    void Stop(bool& command);
};

}  // namespace game
