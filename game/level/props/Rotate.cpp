/*
 * Each frame spins and slides the object in its own space; the two motions have separate switches,
 * axis numbers and speeds.
 */
#include "game/level/props/Rotate.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Rotate) {
    CSIM_FIELD(rotationAxis);
    CSIM_FIELD(direction);
    CSIM_FIELD(RotationSpeed);
    CSIM_FIELD(directionSpeeed);
    CSIM_FIELD(Translate);
    CSIM_FIELD(rotate);
    CSIM_FIELD(usePingpong);
    CSIM_FIELD(finalvalue);
    CSIM_FIELD(startingPosition);
    CSIM_FIELD(startingrotation);
}

namespace {
// Writes a unit vector for 0, 1 or 2, so 1 gives (0, 1, 0). Other numbers return false and leave
// axis untouched, and the caller then skips that motion.
bool AxisOf(int number, Vector3& axis) {
    if (number < 0 || number > 2) return false;
    axis = Vector3::zero();
    axis[number] = 1;
    return true;
}
}  // namespace

void Rotate::Update() {
    const float dt = Time::deltaTime();
    Vector3 axis;
    if (rotate && AxisOf(rotationAxis, axis)) transform()->Rotate(axis * (RotationSpeed * dt), Space::Self);
    // The spin above is already applied, so the slide follows the turned axis.
    if (Translate && AxisOf(direction, axis))
        transform()->Translate(axis * (directionSpeeed * dt), Space::Self);
}

}  // namespace game
