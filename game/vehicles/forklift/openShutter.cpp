/*
 * Shrinks the door's local z scale in equal steps from a repeating call that the first player
 * contact starts. Start must run before that contact, because it derives the step size from the
 * door's initial scale. The last step cancels the repeat and destroys this object.
 */
#include "game/vehicles/forklift/openShutter.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(openShutter) {
    CSIM_FIELD(directionObjects);
    CSIM_FIELD(door);
    CSIM_FIELD(currentHeight);
    CSIM_FIELD(minHeight);
    CSIM_FIELD(addValue);
    CSIM_FIELD(currentStep);
    CSIM_FIELD(steps);
    CSIM_FIELD(doorOpened);
    CSIM_FIELD(audio);
    CSIM_METHOD(a);
}

void openShutter::Start() {
    if (Transform* d = door.get()) currentHeight = d->localScale().z;
    // A scale of 0.95 going to 0 in 95 steps loses 0.01 per call; a non-positive step count gives
    // 0 instead of dividing by it.
    addValue = steps > 0 ? (currentHeight - minHeight) / static_cast<float>(steps) : 0;
}

void openShutter::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag(tags::Player) || doorOpened) return;
    doorOpened = true;
    for (auto& o : directionObjects) Hide(o);
    if (AudioSource* s = audio.get()) s->Play();
    InvokeRepeating(&openShutter::a, 0, 0.01f);
}

void openShutter::a() {
    currentStep += 1;
    if (Transform* d = door.get()) {
        Vector3 s = d->localScale();
        s.z -= addValue;
        d->SetLocalScale(s);
    }
    if (currentStep >= steps) {
        CancelInvoke(&openShutter::a);
        Destroy(gameObject());
    }
}

void openShutter::OnDisable() {
    CancelInvoke(&openShutter::a);
}

}  // namespace game
