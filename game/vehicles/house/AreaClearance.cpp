/*
 * Counts the active heaps still inside a box on each physics step, writes the number to a label
 * when it changes, and raises an event the first time it reaches zero.
 */
#include "game/vehicles/house/AreaClearance.h"

#include <cmath>
#include <string>

namespace game {

using namespace engine;

CSIM_REFLECT(AreaClearance) {
    CSIM_FIELD(Heaps);
    CSIM_FIELD(margin);
    CSIM_FIELD(Count);
    CSIM_FIELD(onCleared);
    CSIM_FIELD(passLayer);
    CSIM_FIELD(left);
    CSIM_FIELD(cleared);
}

void AreaClearance::Awake() {
    if (passLayer < 0) return;
    for (const auto& h : Heaps)
        if (const GameObject* g = h.get()) Physics::IgnoreLayerCollision(g->layer(), passLayer);
}

bool AreaClearance::Inside(Vector3 world) const {
    const auto* box = GetComponent<BoxCollider>();
    if (!box) return false;
    const Vector3 local = transform()->InverseTransformPoint(world) - box->center();
    const Vector3 half = box->size() * 0.5f;
    // Height is ignored. With a box 10 wide and a margin of 0.6, a heap counts as inside while its
    // centre is less than 5.6 from the middle.
    return std::fabs(local.x) < half.x + margin && std::fabs(local.z) < half.z + margin;
}

int AreaClearance::HeapsInside() const {
    int n = 0;
    for (const auto& h : Heaps)
        if (const GameObject* g = h.get(); g && g->activeInHierarchy() && Inside(g->transform()->position()))
            ++n;
    return n;
}

void AreaClearance::FixedUpdate() {
    if (cleared) return;
    const int n = HeapsInside();
    // `left` defaults to -1, which no count equals, so the first step fills the label even at
    // zero.
    if (n != left) {
        left = n;
        if (Text* t = Count.get()) t->text = "Heaps left: " + std::to_string(n);
    }
    if (n > 0) return;
    cleared = true;
    onCleared.Invoke();
}

}  // namespace game
