/*
 * Moves the camera behind the player's truck after the frame's updates. The target is taken from
 * the manager shortly after Start, and until then LateUpdate leaves the camera alone.
 */
#include "game/vehicles/stunt/StuntTruckFollow.h"

#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(StuntTruckFollow) {
    CSIM_FIELD(target);
    CSIM_FIELD(distance);
    CSIM_FIELD(height);
    CSIM_FIELD(rotationDamping);
    CSIM_FIELD(heightDamping);
    CSIM_FIELD(GM);
    CSIM_METHOD(LateAssignTarget);
}

void StuntTruckFollow::Start() {
    GM = FindObjectOfType<GamanagerScript>();
    // The manager places the truck when the level loads; give it a moment.
    Invoke(&StuntTruckFollow::LateAssignTarget, 0.2f);
}

void StuntTruckFollow::LateAssignTarget() {
    if (GamanagerScript* gm = GM.get(); gm && gm->Player) target = gm->Player->transform();
}

void StuntTruckFollow::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    Transform* self = transform();
    // At a frame time of 0.02 seconds and damping 1, a heading gap of 90 degrees closes by 1.8
    // degrees this frame; damping 0 keeps the current yaw.
    const float yaw = Mathf::LerpAngle(self->eulerAngles().y, t->eulerAngles().y, rotationDamping * dt);
    const float h = Mathf::Lerp(self->position().y, t->position().y + height, heightDamping * dt);
    Vector3 at = t->position() - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    // The height is smoothed separately, so it replaces the one computed from the target.
    at.y = h;
    self->SetPosition(at);
    self->LookAt(t->position());
}

}  // namespace game
