#pragma once
// The turn shared by the excavator's button-driven joints: each frame, test the limit on the
// local rotation's x component first, then turn about local X, then ramp the held direction's rate.
#include "engine/Script.h"

namespace game {

struct JointLimits {
    float negativeAbove = 0;  ///< the -X turn runs while q.x is above this
    float positiveBelow = 0;  ///< the +X turn runs while q.x is below this
    float step = 0;           ///< degrees per second added to the held direction's rate each frame
    float cap = 0;            ///< no more is added once the rate reaches this; <= 0 means no cap
};

/// One frame of a two-direction joint: `negative`/`positive` are the commanded directions,
/// `speed`/`speed2` their rates (degrees per second).
inline void StepJoint(engine::Transform& joint, const JointLimits& lim, bool negative, bool positive,
                      float& speed, float& speed2) {
    const float dt = engine::Time::deltaTime();
    if (negative && joint.localRotation().x > lim.negativeAbove) joint.Rotate(-(dt * speed), 0, 0);
    if (positive && joint.localRotation().x < lim.positiveBelow) joint.Rotate(dt * speed2, 0, 0);
    if (negative) {
        if (lim.cap <= 0 || speed < lim.cap) speed += lim.step;
    } else if (positive) {
        if (lim.cap <= 0 || speed2 < lim.cap) speed2 += lim.step;
    } else {
        speed = 0;
        speed2 = 0;
    }
}

}  // namespace game
