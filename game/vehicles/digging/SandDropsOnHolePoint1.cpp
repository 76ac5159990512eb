/*
 * Keeps a drop area hidden from Start until the button is clicked, which shows it and destroys the
 * button's own object.
 */
#include "game/vehicles/digging/SandDropsOnHolePoint1.h"

namespace game {

using namespace engine;

CSIM_REFLECT(SandDropsOnHolePoint1) {
    CSIM_FIELD(SandDropPoint1AreaCollider);
    CSIM_METHOD(SandDropBtnClick);
}

void SandDropsOnHolePoint1::Start() {
    Hide(SandDropPoint1AreaCollider);
}

void SandDropsOnHolePoint1::SandDropBtnClick() {
    Show(SandDropPoint1AreaCollider);
    Destroy(gameObject());
}

}  // namespace game
