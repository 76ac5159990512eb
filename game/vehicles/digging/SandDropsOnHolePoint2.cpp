#include "game/vehicles/digging/SandDropsOnHolePoint2.h"

namespace game {

using namespace engine;

CSIM_REFLECT(SandDropsOnHolePoint2) {
    CSIM_FIELD(SandDropPoint1AreaCollider);
    CSIM_FIELD(SandDropPoint1AreaCollider_Parent);
    CSIM_METHOD(SandDropBtnClick);
}

// The excavator's arrival is noticed and nothing follows from it; the button opens the area.
void SandDropsOnHolePoint2::OnTriggerEnter(Collider*) {}
void SandDropsOnHolePoint2::OnTriggerExit(Collider*) {}

void SandDropsOnHolePoint2::SandDropBtnClick() {
    Show(SandDropPoint1AreaCollider);
    Show(SandDropPoint1AreaCollider_Parent);
}

}  // namespace game
