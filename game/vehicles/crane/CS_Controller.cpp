/*
 * Switches a machine into and out of operation: Inititate shows one set of objects and the canvas
 * and hides the other set, and CompleteTask reverses this. Each raises its event last, so
 * listeners find the objects already switched. Pick-up and drop reports from a load are passed on
 * as events.
 */
#include "game/vehicles/crane/CS_Controller.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CS_Controller) {
    CSIM_FIELD(toOpen);
    CSIM_FIELD(toClose);
    CSIM_FIELD(controllerCanvas);
    CSIM_FIELD(toPickup);
    CSIM_FIELD(onStartOperation);
    CSIM_FIELD(onCompleteOperation);
    CSIM_FIELD(onPickupObject);
    CSIM_FIELD(onDropObject);
    CSIM_FIELD(isInitiated);
    // One name for both forms: a binding without an argument starts without a load.
    r.method("Inititate", static_cast<void (CS_Controller::*)(Transform*)>(&CS_Controller::Inititate));
    CSIM_METHOD(CompleteTask);
}

void CS_Controller::ObjectDropped(CS_Pickable*) {
    onDropObject.Invoke();
}

void CS_Controller::ObjectPicked(CS_Pickable*) {
    onPickupObject.Invoke();
}

void CS_Controller::Inititate() {
    for (const auto& o : toOpen) Show(o);
    for (const auto& o : toClose) Hide(o);
    SetEnabled(controllerCanvas, true);
    onStartOperation.Invoke();
}

void CS_Controller::Inititate(Transform* toPick) {
    // Null keeps the load already in toPickup. It is stored before the virtual Inititate() runs,
    // because an override may read it.
    if (toPick) toPickup = toPick->gameObject();
    Inititate();
}

void CS_Controller::CompleteTask() {
    for (const auto& o : toOpen) Hide(o);
    for (const auto& o : toClose) Show(o);
    SetEnabled(controllerCanvas, false);
    onCompleteOperation.Invoke();
}

}  // namespace game
