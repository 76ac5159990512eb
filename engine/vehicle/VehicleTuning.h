#pragma once
// Definition struct of a wheeled vehicle, in the manner of Bullet's btVehicleTuning: plain values
// with their units, filled by the scene loader through the controller's reflected fields.
#include <vector>

namespace engine {

struct VehicleTuning {
    /// Mass of the chassis body, kg (written to the rigid body when the vehicle is built).
    float mass = 1500.0f;
    /// Peak engine torque at the crankshaft, N·m.
    float maxEngineTorque = 600.0f;
    /// Brake torque per wheel at full brake, N·m.
    float maxBrakeTorque = 1500.0f;
    /// Drag of the engine and the rolling wheels with the throttle closed, N·m per wheel.
    float idleBrakeTorque = 120.0f;
    /// Steering lock of the steered wheels, degrees.
    float maxSteerAngle = 35.0f;
    /// How fast the steered wheels turn towards the steering input, degrees per second.
    float steerSpeed = 180.0f;
    /// Spring length with the vehicle unloaded, metres; the wheel centre sits this far below its mount.
    float suspensionRestLength = 0.3f;
    /// Most the spring may compress or extend from rest, metres.
    float suspensionTravel = 0.25f;
    /// Spring rate per unit of chassis mass, 1/s² (Bullet's convention: 20 is soft, 50 is sporty).
    float suspensionStiffness = 40.0f;
    /// Damping of the spring in both directions, relative (Bullet's convention, about 2..5).
    float suspensionDamping = 3.0f;
    /// Tyre grip: the friction coefficient of the contact (Bullet's m_frictionSlip).
    float frictionSlip = 2.5f;
    /// How much side forces roll the chassis, 0 (none) .. 1 (physical).
    float rollInfluence = 0.1f;
    /// Wheel radius, metres.
    float wheelRadius = 0.45f;
    /// Engine speed at idle and at the limiter, rpm.
    float minEngineRpm = 800.0f;
    float maxEngineRpm = 6000.0f;
    /// Ratios of the forward gears, first gear first.
    std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.1f, 0.9f, 0.75f};
    /// Ratio of the reverse gear (a positive number).
    float reverseGearRatio = 3.2f;
    /// Axle ratio between gearbox and wheels.
    float finalDriveRatio = 3.4f;
    /// Time the torque is cut while a gear changes, seconds.
    float gearShiftDelay = 0.2f;
};

}  // namespace engine
