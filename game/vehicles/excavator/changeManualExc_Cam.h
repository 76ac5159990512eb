#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"

namespace game {

class manualexvtrtutor;

/// A trigger that, in the first manual-excavator level, moves the wheel camera to a second
/// viewpoint and shows the tutorial's bucket-up hint; it always switches to the wheel view.
class changeManualExc_Cam : public engine::Behaviour {
    CSIM_CLASS(changeManualExc_Cam, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> otherAngWheelCAM, WheelCAMERA;
    engine::Ref<GamanagerScript> GMScript;
    engine::Ref<manualexvtrtutor> ManualEXC_Tut;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Coroutine showbucketUp();
};

}  // namespace game
