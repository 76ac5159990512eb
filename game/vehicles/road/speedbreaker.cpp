/*
 * Enables the barrier's animator on a trigger entry without looking at the collider.
 */
#include "game/vehicles/road/speedbreaker.h"

namespace game {

using namespace engine;

CSIM_REFLECT(speedbreaker) {
    CSIM_FIELD(barrier);
    CSIM_FIELD(barrier_anim);
}

void speedbreaker::OnTriggerEnter(Collider*) {
    SetEnabled(barrier_anim, true);
}

}  // namespace game
