#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// On the forklift: parks it at a pallet's pick-up or drop zone with the wheel camera and the brake
/// held, and hands back the third-person camera once the forks have been raised or lowered enough.
class forklifttutorial : public engine::Behaviour {
    CSIM_CLASS(forklifttutorial, engine::Behaviour)
public:
    /// Lifter heights (local y) that end the pick-up and drop steps, from the ground and on a truck.
    static constexpr float kRaisedGround = 1.5f, kRaisedTruck = 2.3f;
    static constexpr float kLoweredGround = 1.48f, kLoweredTruck = 2.2f;

    engine::Ref<GamanagerScript> GMScript;
    engine::Ref<engine::GameObject> lifter, LifterPOS, otherAngWheelCAM, WheelCAMERA;
    bool oncecamanglpick = false;
    bool Oncecamangldrop = false;
    bool truckpallet = false;
    engine::Ref<engine::VehicleControlButton> VDX_UI_ref;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void checkrepeat();
    void changecamangle();
    /// The tutorial skip button: the fork pointers go and the level shows them no more.
    void skip_Tut();

private:
    void ArriveAtPick(engine::GameObject* zone);
    void ArriveAtDrop(engine::GameObject* zone);
    void Park(engine::GameObject* zone);
    void SetLifterHeight(float worldY);
    void HoldBrake(bool on);
};

}  // namespace game
