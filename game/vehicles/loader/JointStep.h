#pragma once
// The one joint rule of the loader's arm and blade: turn about local X while a direction is held,
// limits tested on the local quaternion's x before the turn, rates growing per update.
#include "engine/core/Transform.h"

namespace game {

struct JointLimits {
    float negative;          ///< the negative direction runs while q.x is above (or at) this
    bool negativeInclusive;  ///< the arm also runs at the limit itself
    float positive;          ///< the positive direction runs while q.x is below this
    float negativeStep, positiveStep;
};

inline void StepJoint(engine::Transform& joint, const JointLimits& l, float dt, bool neg, bool pos,
                      float& speed, float& speed2) {
    const float qx = joint.localRotation().x;
    if (neg && (l.negativeInclusive ? qx >= l.negative : qx > l.negative)) joint.Rotate(-(dt * speed), 0, 0);
    if (pos && joint.localRotation().x < l.positive) joint.Rotate(dt * speed2, 0, 0);
    if (neg)
        speed += l.negativeStep;
    else if (pos)
        speed2 += l.positiveStep;
    else
        speed = speed2 = 0;
}

}  // namespace game
