/*
 * Swaps two guide paths as a stone enters or leaves the trigger: path1 shows on contact, path2
 * after it. TriggerEnterStone lets only the first stay call of a contact do the swap.
 */
#include "game/vehicles/digging/BucketChecking.h"

#include "game/core/Tags.h"
#include "game/vehicles/digging/StoneDropManager.h"

namespace game {

using namespace engine;

bool BucketChecking::TriggerEnterStone = false;

CSIM_REFLECT(BucketChecking) {}

void BucketChecking::Start() {
    // A static outlives the object, so a value left true would make the next bucket ignore its
    // first stone.
    TriggerEnterStone = false;
}

void BucketChecking::OnTriggerStay(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::StonerPlus) || TriggerEnterStone) return;
    TriggerEnterStone = true;
    StoneDropManager* m = StoneDropManager::Static.get();
    if (m && !IsActive(m->path1)) {
        Show(m->path1);
        Hide(m->path2);
    }
}

void BucketChecking::OnTriggerExit(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::StonerPlus) || !TriggerEnterStone) return;
    TriggerEnterStone = false;
    StoneDropManager* m = StoneDropManager::Static.get();
    if (m && !IsActive(m->path2)) {
        Hide(m->path1);
        Show(m->path2);
    }
}

}  // namespace game
