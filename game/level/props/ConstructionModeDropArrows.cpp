/*
 * Start caches the level manager, taking the shared instance when it is set and searching the
 * scene otherwise.
 */
#include "game/level/props/ConstructionModeDropArrows.h"

#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ConstructionModeDropArrows) {
    CSIM_FIELD(GMscript);
    CSIM_FIELD(LoaderPick_ArrowsREF);
}

void ConstructionModeDropArrows::Start() {
    GMscript =
        GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
}

}  // namespace game
