/*
 * Start detaches the prop from its parent, and PropDropDestination reacts to a drop, with
 * oneTimeTask as the latch that lets its effects happen once.
 */
#include "game/level/props/PropManager.h"

namespace game {

using namespace engine;

CSIM_REFLECT(PropManager) {
    CSIM_FIELD(arrowPickUpGuide);
    CSIM_FIELD(destinationParticle);
    CSIM_FIELD(dropDest);
    CSIM_FIELD(tempDropPath);
    CSIM_FIELD(dropDestinationPathGuide);
    CSIM_FIELD(roadBlockerPositionAfterPickUp);
    CSIM_FIELD(myCollider);
    CSIM_FIELD(setColliderOffAfterDrop);
    CSIM_FIELD(allTaskDone);
    CSIM_FIELD(oneTimeTask);
    CSIM_METHOD(PropDropDestination);
}

// Carried props must not move with whatever group the scene put them in.
void PropManager::Start() {
    transform()->SetParent(nullptr);
}

void PropManager::PropDropDestination() {
    if (oneTimeTask) return;
    // A trigger collider still reports contacts but no longer blocks, so vehicles can pass through
    // the dropped prop.
    if (setColliderOffAfterDrop)
        for (const auto& c : myCollider)
            if (BoxCollider* box = c.get()) box->SetIsTrigger(true);
    if (GameObject* particle = destinationParticle.get())
        Instantiate(particle, dropDest, Quaternion::identity());
    // The copy is kept in tempDropPath so that the guide can still be reached after the drop.
    if (GameObject* guide = dropDestinationPathGuide.get()) tempDropPath = Instantiate(guide);
    // Set even when no effect or guide was assigned, so a later call does nothing.
    oneTimeTask = true;
}

}  // namespace game
