/*
 * Hands a load from hook to destination: each step raises the load's own event, reparents it to
 * the collider that touched it and then reports to the controller. PickedUp looks that controller
 * up above the hook's collider, and Dropped reuses it.
 */
#include "game/vehicles/crane/CS_Pickable.h"

#include "game/vehicles/crane/CS_Controller.h"

namespace game {

using namespace engine;

Ref<CS_Pickable> CS_Pickable::instance;

CSIM_REFLECT(CS_Pickable) {
    CSIM_FIELD(onPickup);
    CSIM_FIELD(onDrop);
    CSIM_FIELD(tagOfClaw);
    CSIM_FIELD(tagOfDestination);
    CSIM_FIELD(oneTimePickup);
    CSIM_FIELD(controller);
}

void CS_Pickable::Start() {
    instance = this;
}

void CS_Pickable::PickedUp(Collider* other) {
    controller = other->GetComponentInParent<CS_Controller>();
    oneTimePickup = true;
    onPickup.Invoke();
    transform()->SetParent(other->transform());
    // Comes last so that the controller can replace the parent just set.
    if (CS_Controller* c = controller.get()) c->ObjectPicked(this);
}

void CS_Pickable::Dropped(Collider* other) {
    onDrop.Invoke();
    transform()->SetParent(other->transform());
    if (CS_Controller* c = controller.get()) c->ObjectDropped(this);
}

}  // namespace game
