/*
 * Swaps guide markers as the load cycle advances: completing path1 hides it and reveals path2, and
 * completing path2 hides path2 without bringing path1 back.
 */
#include "game/vehicles/digging/StoneDropManager.h"

namespace game {

using namespace engine;

Ref<StoneDropManager> StoneDropManager::Static;

CSIM_REFLECT(StoneDropManager) {
    CSIM_FIELD(path1);
    CSIM_FIELD(path2);
    CSIM_METHOD(path1Complete);
    CSIM_METHOD(path2Complete);
}

void StoneDropManager::Awake() {
    Static = this;
}

void StoneDropManager::path1Complete() {
    Hide(path1);
    Show(path2);
}

void StoneDropManager::path2Complete() {
    Hide(path2);
}

}  // namespace game
