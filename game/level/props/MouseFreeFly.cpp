/*
 * Each frame turns pointer and wheel input into a rotation and the movement axes into a shift,
 * both in the object's own space.
 */
#include "game/level/props/MouseFreeFly.h"

namespace game {

using namespace engine;

CSIM_REFLECT(MouseFreeFly) {
    CSIM_FIELD(moveFactor);
    CSIM_FIELD(rotFactor);
    CSIM_FIELD(lookAngle);
}

void MouseFreeFly::Update() {
    const float k = Input::GetKey("LeftShift") ? 10.0f : 1.0f;
    const float dt = Time::deltaTime();
    // With the default factor, a pointer axis value of 1 over 0.02 s turns 0.4 degrees, or 4 with
    // shift held.
    lookAngle = {-k * Input::GetAxis("Mouse Y") * dt * rotFactor,
                 k * Input::GetAxis("Mouse X") * dt * rotFactor,
                 k * Input::GetAxis("Mouse ScrollWheel") * dt * rotFactor * 100};
    // Turning comes first, so the move below already follows the new heading.
    transform()->Rotate(lookAngle, Space::Self);
    const float step = k * dt * moveFactor;
    transform()->Translate(Vector3(step * Input::GetAxis("Horizontal"), 0, step * Input::GetAxis("Vertical")),
                           Space::Self);
}

}  // namespace game
