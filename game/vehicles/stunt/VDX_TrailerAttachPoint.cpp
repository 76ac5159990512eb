/*
 * Couples a trailer to a towing vehicle by sending AttachTrailer to the root object, once another
 * attach point under a VehicleController stays in the trigger.
 */
#include "game/vehicles/stunt/VDX_TrailerAttachPoint.h"

namespace game {

using namespace engine;

CSIM_REFLECT(VDX_TrailerAttachPoint) {
    CSIM_FIELD(oneTimeAttach);
}

void VDX_TrailerAttachPoint::OnTriggerStay(Collider* other) {
    if (oneTimeAttach || !other) return;
    GameObject* go = other->gameObject();
    if (!go->GetComponent<VDX_TrailerAttachPoint>()) return;
    VehicleController* towing = go->GetComponentInParent<VehicleController>();
    if (!towing) return;
    // Set before the message, so later stay events return at once.
    oneTimeAttach = true;
    transform()->root()->gameObject()->SendMessage("AttachTrailer", static_cast<Object*>(towing));
}

}  // namespace game
