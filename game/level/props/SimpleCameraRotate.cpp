/*
 * Turns 6 degrees a second whatever the frame rate, a full circle in 60 s.
 */
#include "game/level/props/SimpleCameraRotate.h"

namespace game {

using namespace engine;

CSIM_REFLECT(SimpleCameraRotate) {}

void SimpleCameraRotate::Update() {
    transform()->Rotate(Vector3::up(), kDegreesPerSecond * Time::deltaTime(), Space::World);
}

}  // namespace game
