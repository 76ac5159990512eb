#pragma once
// Skid steering for tracked machines on a VehicleController: the same driving inputs (on-screen
// controls, keys, game controller) that steer a wheeled vehicle's front wheels here slow one track
// and speed up the other, so the machine turns on the spot when standing (one track forward, one
// back). Give the controller maxSteerAngle 0 so no wheel steers; drive force comes from it as usual.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class MeshRenderer;
class VehicleController;

class CrawlerDrive : public Behaviour {
    CSIM_CLASS(CrawlerDrive, Behaviour)
public:
    /// Yaw rate at full steer while standing, degrees per second.
    float spotTurnRateDeg = 30.0f;
    /// Yaw rate at full steer at the controller's maximum speed, degrees per second.
    float movingTurnRateDeg = 15.0f;
    /// Distance between the track centre lines, metres.
    float trackGauge = 2.5f;
    /// Track renderers whose main texture scrolls with the track's speed; either may be unset.
    Ref<MeshRenderer> leftTrack, rightTrack;
    /// Metres of track per texture repeat along the track.
    float textureMetresPerRepeat = 1.0f;

    /// Track surface speeds over the ground, m/s; positive drives forward.
    float leftTrackSpeed() const { return leftSpeed_; }
    float rightTrackSpeed() const { return rightSpeed_; }
    /// The yaw rate asked for at the last fixed step, degrees per second (positive turns right).
    float commandedTurnRateDeg() const { return yawDeg_; }

    void FixedUpdate() override;
    void Update() override;

private:
    float leftSpeed_ = 0, rightSpeed_ = 0, yawDeg_ = 0;
};

}  // namespace engine
