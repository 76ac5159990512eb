#pragma once
// Where a crane's hook stands against a point, seen from above: shared by the crane strategy and
// the crane-licence run.
#include <cmath>

#include "engine/core/Math.h"

namespace autopilot::crane {

inline constexpr float kRadiusTolerance = 0.25f;
inline constexpr float kBearingTolerance = 0.25f;  // degrees

/// Compass bearing from `from` to `to`, degrees (0 along +z, 90 along +x).
inline float Bearing(engine::Vector3 from, engine::Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 180 / 3.14159265f;
}
/// Horizontal distance.
inline float Radius(engine::Vector3 from, engine::Vector3 to) {
    return std::hypot(to.x - from.x, to.z - from.z);
}
/// An angle brought into -180..180 degrees.
inline float Wrap(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}

}  // namespace autopilot::crane
