/*
 * Start runs Change once, which settles on one colour and gives it to the child renderers,
 * inactive ones included, whose shared material is listed in paintMat.
 */
#include "game/menu/ColorChanger.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ColorChanger) {
    CSIM_FIELD(randomcolor);
    CSIM_FIELD(wantedColor);
    CSIM_FIELD(paintMat);
    CSIM_METHOD(Change);
}

void ColorChanger::Start() {
    Change();
}

void ColorChanger::Change() {
    if (randomcolor) {
        wantedColor.r = Random::value();
        wantedColor.g = Random::value();
        wantedColor.b = Random::value();
    }
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) {
        for (const Ref<Material>& paint : paintMat) {
            // An empty slot is skipped, so it cannot match a renderer that has no material.
            if (!paint || r->sharedMaterial.get() != paint.get()) continue;
            r->material()->color = wantedColor;
            break;
        }
    }
}

}  // namespace game
