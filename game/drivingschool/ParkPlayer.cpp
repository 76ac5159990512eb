/*
 * Finds the level manager once in Start and calls its complete_call when a collider tagged Player
 * enters the trigger; colliders with other tags are ignored.
 */
#include "game/drivingschool/ParkPlayer.h"

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ParkPlayer) {
    CSIM_FIELD(GMscript);
}

void ParkPlayer::Start() {
    GMscript = FindObjectOfType<GamanagerScript>();
}

void ParkPlayer::OnTriggerEnter(Collider* other) {
    if (!other->gameObject()->CompareTag(tags::Player)) return;
    if (GamanagerScript* gm = GMscript.get()) gm->complete_call();
}

}  // namespace game
