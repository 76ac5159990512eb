/*
 * When EngineOff is set, Start shuts down the VehicleController on the same object; otherwise it
 * only stores the reference and leaves the vehicle as it was.
 */
#include "game/level/props/MyEngineController.h"

namespace game {

using namespace engine;

CSIM_REFLECT(MyEngineController) {
    CSIM_FIELD(carController);
    CSIM_FIELD(EngineOff);
}

void MyEngineController::Start() {
    carController = GetComponent<VehicleController>();
    if (!EngineOff) return;
    if (VehicleController* v = carController.get()) {
        v->SetEnabled(false);
        v->SetCanControl(false);
        v->KillEngine();
    }
}

}  // namespace game
