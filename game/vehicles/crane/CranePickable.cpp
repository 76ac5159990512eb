/*
 * Turns trigger contacts into one pick-up and one later drop: the claw's tag counts until the load
 * is taken, the destination's tag only after that, and an empty tag matches nothing.
 */
#include "game/vehicles/crane/CranePickable.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CranePickable) {
    CSIM_FIELD(pickplacment);
    CSIM_FIELD(PickRotationPlacment);
    CSIM_FIELD(OffsetPlacement);
    CSIM_FIELD(RotationPlacement);
}

void CranePickable::OnTriggerEnter(Collider* other) {
    if (!tagOfClaw.empty() && other->CompareTag(tagOfClaw) && !oneTimePickup)
        PickedUp(other);
    else if (oneTimePickup && !setDown_ && !tagOfDestination.empty() && other->CompareTag(tagOfDestination))
        Dropped(other);
}

void CranePickable::PickedUp(Collider* other) {
    CS_Pickable::PickedUp(other);
    // Follows the base call because a local pose is relative to the new parent, and the
    // controller's ObjectPicked may have zeroed it.
    transform()->SetLocalPosition(pickplacment);
    transform()->SetLocalEulerAngles(PickRotationPlacment);
}

void CranePickable::Dropped(Collider* other) {
    setDown_ = true;
    CS_Pickable::Dropped(other);
    transform()->SetLocalEulerAngles(RotationPlacement);
    transform()->SetLocalPosition(OffsetPlacement);
}

}  // namespace game
