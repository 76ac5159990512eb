/*
 * Turns the pivot about the world's vertical axis each frame, scaled by frame time to keep the
 * speed steady.
 */
#include "game/menu/MenuCameraRotate.h"

namespace game {

using namespace engine;

CSIM_REFLECT(MenuCameraRotate) {
    CSIM_FIELD(pivot);
    CSIM_FIELD(degreesPerSecond);
}

void MenuCameraRotate::Update() {
    if (Transform* p = pivot.get())
        p->Rotate(Vector3{0, degreesPerSecond * Time::deltaTime(), 0}, Space::World);
}

}  // namespace game
