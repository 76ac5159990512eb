/*
 * Polls the keys every frame and scales each motion by frame time, so speed does not depend on
 * frame rate.
 */
#include "game/level/props/ExampleCar.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ExampleCar) {}

void ExampleCar::Update() {
    const float dt = Time::deltaTime();
    // Self space moves the car along its own nose, so turning changes where W leads.
    if (Input::GetKey("W")) transform()->Translate(Vector3::forward() * (kSpeed * dt), Space::Self);
    if (Input::GetKey("A")) transform()->Rotate(Vector3::up(), -kTurnRate * dt, Space::World);
    if (Input::GetKey("D")) transform()->Rotate(Vector3::up(), kTurnRate * dt, Space::World);
}

}  // namespace game
