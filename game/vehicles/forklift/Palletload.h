#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;
class forkloader;

/// On a pallet's trigger: the forks sliding in pick the pallet up, the destination zone takes
/// it off, and the level's pallet sequence moves on to the next pallet and its arrows.
class Palletload : public engine::Behaviour {
    CSIM_CLASS(Palletload, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> Pallet, Fork, Forklift, uppointer;
    engine::Ref<forkloader> Forkloaderscript;
    engine::Ref<GamanagerScript> GMScript;
    engine::Ref<engine::GameObject> forkcamtrig;
    int totalpallets = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void assigobjts();
    void forkliftlevelcomplete();
    void DrivingFinish();
    void FalseNextJob_Cam();
    engine::Coroutine ForkLiftMode_lvl4();

private:
    void SetForkliftKinematic(bool on);
    void PickUp(engine::GameObject* forkTrigger);
    void DropOff(engine::GameObject* destination);
    // Height of the carriage when the pallet was taken; without a forklift tutorial to release
    // the frozen forklift, lifting the pallet clear of the ground releases it.
    bool waitingForLift_ = false;
    float pickHeight_ = 0;
};

}  // namespace game
