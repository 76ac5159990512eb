#pragma once
#include "engine/Script.h"

namespace game {

/// Keeps a parked vehicle of the scene still: its controller off, no control, engine off.
class MyEngineController : public engine::Behaviour {
    CSIM_CLASS(MyEngineController, engine::Behaviour)
public:
    engine::Ref<engine::VehicleController> carController;
    bool EngineOff = false;

    void Start() override;
};

}  // namespace game
