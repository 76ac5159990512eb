/*
 * When a stone enters the trigger, hides the level's two sets of pick-side arrows and shows the
 * drop-side ones.
 */
#include "game/tutorials/manualexvtrarows.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(manualexvtrarows) {
    CSIM_FIELD(GMScript);
}

void manualexvtrarows::Start() {
    GMScript =
        GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
}

void manualexvtrarows::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::stone)) return;
    GamanagerScript* gm = GMScript.get();
    levelData* ls = gm ? gm->ls.get() : nullptr;
    // Without a manager or level data the arrows stay as they are.
    if (!ls) return;
    Hide(ls->manaualExvtrfirstArrows);
    Hide(ls->manaualExvtrPickArrows);
    Show(ls->manaualExvtrDropArrows);
}

}  // namespace game
