/*
 * Sets a static flag on player contact; loaderpickarrows reads it, and loaderstonecounter clears
 * it in Start.
 */
#include "game/vehicles/loader/buketbooltrue.h"

#include "game/core/Tags.h"
#include "game/vehicles/loader/loaderstonecounter.h"

namespace game {

using namespace engine;

CSIM_REFLECT(buketbooltrue) {}

void buketbooltrue::OnTriggerEnter(Collider* other) {
    if (other->CompareTag(tags::Player)) loaderstonecounter::StoneFullTrench_1_bool = true;
}

}  // namespace game
