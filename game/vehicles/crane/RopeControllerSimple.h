#pragma once
#include <vector>

#include "engine/Script.h"
#include "engine/render/LineRenderer.h"

namespace game {

/// The hook rope: a steel rope from the boom tip to the hook. The hook hangs `ropeLength` below
/// the tip (resting on whatever is under it); the spring joint carries the rope's stiffness.
class RopeControllerSimple : public engine::Behaviour {
    CSIM_CLASS(RopeControllerSimple, engine::Behaviour)
public:
    engine::Ref<engine::Transform> whatTheRopeIsConnectedTo, whatIsHangingFromTheRope;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vector3> allRopeSections;
    float ropeLength = 5;
    float minRopeLength = 1;
    float maxRopeLength = 20;
    float loadMass = 100;
    float winchSpeed = 2;
    engine::Ref<engine::SpringJoint> springJoint;
    float ropeWidthForDisplay = 0.05f;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    /// Stiffness, damper and length of the spring from the rope's and the load's mass.
    void UpdateSpring();
    /// Draws the rope from the tip to the hook.
    void DisplayRope();
    /// The longest rope that still leaves the hook, and the load on it, clear of what is below.
    float LongestHang() const;

private:
    void HangHook();
};

}  // namespace game
