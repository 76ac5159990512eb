#include "game/vehicles/crane/RopeControllerSimple.h"

#include <algorithm>

#include "game/vehicles/crane/CS_Pickable.h"

namespace game {

using namespace engine;

CSIM_REFLECT(RopeControllerSimple) {
    CSIM_FIELD(whatTheRopeIsConnectedTo);
    CSIM_FIELD(whatIsHangingFromTheRope);
    CSIM_FIELD(lineRenderer);
    CSIM_FIELD(allRopeSections);
    CSIM_FIELD(ropeLength);
    CSIM_FIELD(minRopeLength);
    CSIM_FIELD(maxRopeLength);
    CSIM_FIELD(loadMass);
    CSIM_FIELD(winchSpeed);
    CSIM_FIELD(springJoint);
    CSIM_FIELD(ropeWidthForDisplay);
    CSIM_FIELD(swingDamping);
    CSIM_METHOD(UpdateSpring);
    CSIM_METHOD(DisplayRope);
}

namespace {
// A steel rope of radius 0.02 m: cross-section pi * 0.02^2 m^2, density 7750 kg/m^3.
constexpr float kRopeSection = 0.00125663704f;
constexpr float kSteelDensity = 7750;
constexpr float kGravity = 9.81f;
// The spring stretches 1 cm under the hanging weight.
constexpr float kStretch = 0.01f;
// The rope meets the hook this far above the hook's origin; the hook's ring ends this far below.
constexpr float kShackle = 0.6f;
constexpr float kHookBelow = 0.6f;
// The crane's own body never holds its hook up.
constexpr int kVehicleLayer = 10;
constexpr int kGroundMask = LayerMask::kDefaultRaycastLayers & ~(1 << kVehicleLayer);
}  // namespace

void RopeControllerSimple::Start() {
    UpdateSpring();
    HangHook();
}

void RopeControllerSimple::UpdateSpring() {
    const float ropeMass = ropeLength * kRopeSection * kSteelDensity;
    const float stiffness = (ropeMass + loadMass) * kGravity / kStretch;
    if (SpringJoint* j = springJoint.get()) {
        j->spring = stiffness;
        j->damper = 0.8f * stiffness;
        j->maxDistance = ropeLength;
    }
}

float RopeControllerSimple::LongestHang() const {
    Transform* tip = whatTheRopeIsConnectedTo.get();
    if (!tip) return maxRopeLength;
    // A load on the hook hangs below it with its base at its origin: it touches down first.
    float below = kHookBelow;
    if (Transform* hook = whatIsHangingFromTheRope.get())
        for (int i = 0; i < hook->childCount(); ++i)
            if (Transform* c = hook->GetChild(i); c->GetComponent<CS_Pickable>())
                below = std::max(below, -c->localPosition().y);
    RaycastHit hit;
    const float reach = maxRopeLength + kShackle + below;
    if (!Physics::Raycast(tip->position(), Vector3(0, -1, 0), hit, reach, kGroundMask,
                          QueryTriggerInteraction::Ignore))
        return maxRopeLength;
    return std::max(0.0f, hit.distance - kShackle - below);
}

void RopeControllerSimple::HangHook() {
    Transform* tip = whatTheRopeIsConnectedTo.get();
    Transform* hook = whatIsHangingFromTheRope.get();
    if (!tip || !hook) return;
    const float hang = std::min(ropeLength, LongestHang());
    hook->SetPosition(tip->position() - Vector3(0, hang + kShackle, 0));
    velocity_ = Vector3();
    hanging_ = true;
}

// One step of the pendulum: gravity and damping move the hook, then the rope holds it within its
// length of the tip (a taut rope takes the outward part of its velocity).
void RopeControllerSimple::Swing(float dt) {
    Transform* tip = whatTheRopeIsConnectedTo.get();
    Transform* hook = whatIsHangingFromTheRope.get();
    if (!tip || !hook || dt <= 0) return;
    const float length = std::min(ropeLength, LongestHang()) + kShackle;
    const Vector3 pivot = tip->position();
    Vector3 p = hook->position();
    // A hook far from its rope (the crane was just placed) starts again hanging still.
    if (!hanging_ || Vector3::Distance(p, pivot) > length + 5) {
        HangHook();
        return;
    }
    velocity_ = velocity_ + Vector3(0, -kGravity, 0) * dt;
    velocity_ = velocity_ * std::max(0.0f, 1 - swingDamping * dt);
    p = p + velocity_ * dt;
    Vector3 d = p - pivot;
    const float reach = d.magnitude();
    if (reach > length && reach > 0) {
        const Vector3 n = d / reach;
        p = pivot + n * length;
        const float out = Vector3::Dot(velocity_, n);
        if (out > 0) velocity_ = velocity_ - n * out;
    }
    // Never below the hang the ground allows straight under the tip.
    const float lowest = pivot.y - length;
    if (p.y < lowest) {
        p.y = lowest;
        if (velocity_.y < 0) velocity_.y = 0;
    }
    hook->SetPosition(p);
}

void RopeControllerSimple::FixedUpdate() {
    Swing(Time::fixedDeltaTime());
}

void RopeControllerSimple::LateUpdate() {
    DisplayRope();
}

void RopeControllerSimple::DisplayRope() {
    Transform* tip = whatTheRopeIsConnectedTo.get();
    Transform* hook = whatIsHangingFromTheRope.get();
    LineRenderer* line = lineRenderer.get();
    if (!tip || !hook || !line) return;
    allRopeSections = {tip->position(), hook->position() + Vector3(0, kShackle, 0)};
    line->useWorldSpace = true;
    line->width = ropeWidthForDisplay;
    line->SetPositions(allRopeSections);
}

}  // namespace game
