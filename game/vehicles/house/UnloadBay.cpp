/*
 * Checks on each trigger-stay call whether the player's truck is lined up and stopped in the bay,
 * and shows the parking arrow until it is. Success sets `parked`, which ends the checks, then
 * freezes the truck and brings up the unload button. Leaving before that hides the arrow.
 */
#include "game/vehicles/house/UnloadBay.h"

#include <cmath>

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(UnloadBay) {
    CSIM_FIELD(headingTolerance);
    CSIM_FIELD(stoppedSpeed);
    CSIM_FIELD(edgeMargin);
    CSIM_FIELD(parked);
}

// A collider with a rigidbody stands for that body's object, so a touch by a child part still
// finds the tagged vehicle.
GameObject* UnloadBay::Truck(Collider* other) {
    if (!other) return nullptr;
    Rigidbody* rb = other->attachedRigidbody();
    GameObject* body = rb ? rb->gameObject() : other->gameObject();
    return body->CompareTag(tags::Player) && body->GetComponent<VehicleController>() ? body : nullptr;
}

bool UnloadBay::Parked(GameObject& truck) const {
    const Transform* bay = transform();
    const Transform* t = truck.transform();
    // DeltaAngle wraps around: a bay at 350 and a truck at 10 differ by 20, not 340, so the
    // default tolerance of 30 accepts them.
    const float heading = std::fabs(Mathf::DeltaAngle(bay->eulerAngles().y, t->eulerAngles().y));
    if (heading > headingTolerance) return false;
    if (auto* box = GetComponent<BoxCollider>()) {
        const Vector3 local = bay->InverseTransformPoint(t->position()) - box->center();
        const Vector3 half = box->size() * 0.5f;
        // A box 6 wide with the default margin of 0.5 needs the truck within 2.5 of the middle.
        if (std::fabs(local.x) > half.x - edgeMargin || std::fabs(local.z) > half.z - edgeMargin)
            return false;
    }
    const Rigidbody* rb = truck.GetComponent<Rigidbody>();
    return !rb || rb->velocity().magnitude() <= stoppedSpeed;
}

void UnloadBay::OnTriggerStay(Collider* other) {
    GameObject* truck = Truck(other);
    GamanagerScript* gm = GamanagerScript::instance.get();
    if (parked || !truck || !gm) return;
    if (!Parked(*truck)) {
        Show(gm->truckparkingArrow);
        return;
    }
    parked = true;
    if (Rigidbody* rb = truck->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    Hide(gm->truckparkingArrow);
    gm->OffCompleteparkingslot();
    Show(gm->UnloadTruckBtn);
}

void UnloadBay::OnTriggerExit(Collider* other) {
    GamanagerScript* gm = GamanagerScript::instance.get();
    if (!parked && gm && Truck(other)) Hide(gm->truckparkingArrow);
}

}  // namespace game
