/*
 * Checks whoever touches an armed gate and hands the course on to the next one. Enter and stay
 * events share one test, and passing activates `next` before this gate's object is switched off.
 */
#include "game/vehicles/stunt/StuntGate.h"

#include "game/core/Tags.h"
#include "game/roam/PlayerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(StuntGate) {
    CSIM_FIELD(next);
    CSIM_FIELD(airborne);
    CSIM_FIELD(minHeight);
    CSIM_FIELD(passed);
}

bool StuntGate::Counts(Collider* other) const {
    if (!other) return false;
    Rigidbody* rb = other->attachedRigidbody();
    GameObject* body = rb ? rb->gameObject() : other->gameObject();
    auto* truck = body->GetComponent<VehicleController>();
    // The player's vehicle, or the worker on foot (who carries the player's trigger handler).
    const bool player =
        body->CompareTag(tags::Player) ? truck != nullptr : body->GetComponent<PlayerScript>() != nullptr;
    if (!player) return false;
    // With the gate at height 3 and minHeight 1.5, a body at 4.4 fails and one at 4.5 passes.
    if (body->transform()->position().y < transform()->position().y + minHeight) return false;
    if (airborne) {
        // A worker on foot has no wheels to test, so cannot pass a jump gate.
        if (!truck) return false;
        for (int w = 0; w < truck->wheelCount(); ++w)
            if (truck->WheelIsGrounded(w)) return false;
    }
    return true;
}

void StuntGate::OnTriggerEnter(Collider* other) {
    if (Counts(other)) Pass();
}

// A truck may enter with wheels down and lift off inside, so the test repeats while it stays.
void StuntGate::OnTriggerStay(Collider* other) {
    if (Counts(other)) Pass();
}

void StuntGate::Pass() {
    if (passed) return;
    passed = true;
    if (GameObject* n = next.get()) n->SetActive(true);
    gameObject()->SetActive(false);
}

}  // namespace game
