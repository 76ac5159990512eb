/*
 * Casts a ray along the object's forward axis each frame and gives both fork renderers the
 * material that matches the result.
 */
#include "game/vehicles/forklift/forkcolor.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(forkcolor) {
    CSIM_FIELD(raycastLength);
    CSIM_FIELD(fork1);
    CSIM_FIELD(fork2);
    CSIM_FIELD(BodyMat);
    CSIM_FIELD(greemMat);
    CSIM_FIELD(layer_m_Mask);
}

void forkcolor::Update() {
    RaycastHit hit;
    // The object hit decides the result, so anything without the glow tag standing in front of a
    // slot keeps the body material.
    const bool ahead =
        Physics::Raycast(transform()->position(), transform()->forward(), hit, raycastLength, layer_m_Mask) &&
        hit.collider && hit.collider->CompareTag(tags::glow);
    Material* m = ahead ? greemMat.get() : BodyMat.get();
    if (!m) return;
    if (MeshRenderer* r = fork1.get()) r->SetMaterial(m);
    if (MeshRenderer* r = fork2.get()) r->SetMaterial(m);
}

}  // namespace game
