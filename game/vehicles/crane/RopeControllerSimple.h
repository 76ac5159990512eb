#pragma once
#include <vector>

#include "engine/Script.h"
#include "engine/render/LineRenderer.h"

namespace game {

/// The hook rope: a steel rope from the boom tip to the hook. The hook and its load hang on
/// `ropeLength` of rope as a pendulum: they swing when the tip moves (the crane slews, the boom
/// luffs) and the swing dies away; the rope never pays out past what leaves the hook clear of
/// what is below it. The spring joint carries the rope's stiffness.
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
    /// How fast a swing dies away, per second (air and rope friction).
    float swingDamping = 1.2f;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    /// Stiffness, damper and length of the spring from the rope's and the load's mass.
    void UpdateSpring();
    /// Draws the rope from the tip to the hook.
    void DisplayRope();
    /// The longest rope that still leaves the hook, and the load on it, clear of what is below.
    float LongestHang() const;

    /// The hook's velocity, m/s (world).
    engine::Vector3 hookVelocity() const { return velocity_; }

private:
    void HangHook();
    void Swing(float dt);
    engine::Vector3 velocity_;
    bool hanging_ = false;  ///< the swing has started from the hook's place
};

}  // namespace game
