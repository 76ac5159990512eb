#pragma once
// Wheeled vehicle on Bullet's raycast vehicle: the chassis is the Rigidbody on the same object and
// each wheel is a ray with a spring, placed at a child transform. Four- and six-wheeled layouts are
// the usual ones; tracked machines use hidden wheels and drive the same way.
//
// Inputs (throttle and brake 0..1, steering -1..1) come from the driving controls and the keys
// while this is the active player vehicle, from a replaying recorder, or from code (SetInputs with
// externalController set). They are read at each fixed step, before the physics step.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventData.h"
#include "engine/vehicle/VehicleTuning.h"

class btRaycastVehicle;
class btVehicleRaycaster;
class btRigidBody;
class btDynamicsWorld;

namespace engine {

class Rigidbody;
class PhysicsSystem;

/// How the player steers: on-screen arrow buttons, an on-screen steering wheel, or tilting the device.
enum class VehicleInputMode { TouchButtons = 0, SteeringWheel = 1, Tilt = 2 };

/// Indicator lamps: 0 off, 1 right, 2 left, 3 all (hazard lights).
enum class IndicatorState { Off = 0, Right = 1, Left = 2, All = 3 };

struct VehicleInputs {
    float throttle = 0;   ///< 0..1
    float brake = 0;      ///< 0..1
    float steer = 0;      ///< -1 (left) .. 1 (right)
    float handbrake = 0;  ///< 0..1, rear (non-steered) wheels only
};

class VehicleController : public Behaviour, public VehicleTuning {
    CSIM_CLASS(VehicleController, Behaviour)
public:
    VehicleController();
    /// Copies the configuration; the copy builds its own Bullet vehicle.
    VehicleController(const VehicleController& other);
    ~VehicleController() override;

    // ---- process of the current world -------------------------------------------------------------
    /// The vehicle the player drives: the last one enabled with canControl, unless set explicitly.
    static VehicleController* activePlayerVehicle();
    static void SetActivePlayerVehicle(VehicleController* vehicle);
    /// Input mode of the driving controls in the current world.
    static VehicleInputMode inputMode();
    static void SetInputMode(VehicleInputMode mode);

    // ---- configuration (reflected) ----------------------------------------------------------------
    /// Wheel mounts in axle order, left then right: axle 0 is wheels 0 and 1, axle 1 wheels 2 and 3...
    std::vector<Ref<Transform>> wheels;
    /// Used when `wheels` is empty: names of child transforms (paths below this object) in the same order.
    std::vector<std::string> wheelNames;
    /// Axles whose wheels steer.
    std::vector<int> steerAxles{0};
    /// Axles whose wheels are driven (the rear axles of four- and six-wheeled layouts by default).
    std::vector<int> driveAxles{1, 2};
    /// Top speed; the drive is cut at it and the body is held to it, km/h.
    float maxspeed = 120.0f;
    /// Control allowed: with false every input reads as released.
    bool canControl = true;
    /// Inputs come from SetInputs only (scripts, traffic, tests), never from keys or the dashboard.
    bool externalController = false;
    /// The controller's left stick steers; off while the sticks work equipment (the d-pad steers).
    bool controllerStickSteers = true;
    bool engineRunning = false;
    /// Gears change only through ChangeGear / GearShiftUp / GearShiftDown.
    bool semiAutomaticGear = false;
    /// In automatic mode, holding the brake at a standstill engages reverse (the brake then drives).
    bool autoReverse = true;
    /// -1 reverse, 0 first gear, 1 second...
    int currentGear = 0;

    bool ABS = true;
    bool ESP = true;
    bool TCS = true;
    /// Steering assist: less steering lock at speed.
    bool steeringHelper = true;
    /// Steering lock left at top speed with the assist on, fraction of maxSteerAngle.
    float steeringHelperHighSpeedFactor = 0.4f;

    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    int indicatorsOn = 0;  ///< IndicatorState
    /// Light objects shown while the matching state is on (blinking for indicators).
    std::vector<Ref<GameObject>> lowBeamLights;
    std::vector<Ref<GameObject>> highBeamLights;
    std::vector<Ref<GameObject>> leftIndicatorLights;
    std::vector<Ref<GameObject>> rightIndicatorLights;
    /// Where the chase camera's wheel view sits; a point beside the first wheel when unset.
    Ref<Transform> wheelCameraMount;
    /// Third-person framing this vehicle asks of the chase camera (a machine whose tools sit low at
    /// the front wants a higher, steeper view); a value of 0 keeps the camera's own.
    float chaseDistance = 0, chaseHeight = 0, chasePitch = 0;
    /// Yaw added to the chase camera's third-person view, degrees.
    float chaseYaw = 0;

    // ---- operations (reflected) -------------------------------------------------------------------
    void StartEngine();
    void KillEngine();
    /// Engages the gear: -1 reverse, 0 first gear...; clamped to the gears there are.
    void ChangeGear(int gear);
    void GearShiftUp();
    void GearShiftDown();
    void SetCanControl(bool value) { canControl = value; }
    void ToggleABS() { ABS = !ABS; }
    void ToggleESP() { ESP = !ESP; }
    void ToggleTCS() { TCS = !TCS; }
    void ToggleSteeringHelper() { steeringHelper = !steeringHelper; }
    void SetIndicators(int state);
    /// Makes this the active player vehicle.
    void MakeActivePlayerVehicle();
    /// Forgets the drive's moving state (steering angle, gear change, wheel speeds), as after a teleport.
    void ResetDriveState();

    // ---- code interface ---------------------------------------------------------------------------
    /// Inputs for externalController vehicles; kept until changed.
    void SetInputs(const VehicleInputs& inputs) { rt_->external = inputs; }
    /// Inputs applied at the last fixed step.
    const VehicleInputs& inputs() const { return rt_->applied; }
    IndicatorState indicatorState() const { return static_cast<IndicatorState>(indicatorsOn); }
    VehicleTuning& tuning() { return *this; }
    const VehicleTuning& tuning() const { return *this; }

    /// Speed of the chassis along the ground, km/h, never negative.
    float speedKmh() const;
    /// Speed along the chassis forward axis, km/h; negative while rolling backwards.
    float forwardSpeedKmh() const;
    float engineRpm() const { return rt_->engineRpm; }
    /// Mean rpm of the driven wheels, signed (negative rolling backwards).
    float wheelRpm() const;
    float WheelRpm(int wheel) const;
    /// Current steering angle of the steered wheels, degrees (positive right).
    float steerAngle() const { return rt_->steerAngleDeg; }
    int wheelCount() const { return static_cast<int>(rt_->mounts.size()); }
    bool WheelIsGrounded(int wheel) const;
    bool changingGear() const { return rt_->shiftTimer > 0; }
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    /// Built: the chassis body exists and the Bullet vehicle is in the physics world.
    bool ready() const { return rt_->vehicle != nullptr; }
    Rigidbody* rigidbody() const;
    btRaycastVehicle* raycastVehicle() const { return rt_->vehicle.get(); }

    void Update() override;

    /// Run by the vehicle system inside each physics step, after bodies are synced and before
    /// Bullet steps: (re)builds the Bullet vehicle when the chassis body is new, reads the inputs
    /// and applies drive, brakes, steering and the assists.
    void StepBeforePhysics(float dt);
    /// Run right after the Bullet step: wheel speeds, and the hold to the top speed.
    void StepAfterPhysics(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct WheelMount {
        Ref<Transform> visual;
        Vector3 mountLocal;       ///< wheel centre at rest, chassis-local
        Quaternion restRotation;  ///< visual's rotation relative to the chassis at set-up
        bool steers = false;
        bool drives = false;
        float spinDeg = 0;
        float rpm = 0;
    };

    bool Build(Rigidbody& rb);
    void Teardown();
    void CollectWheels();
    VehicleInputs GatherInputs();
    void ApplyDrive(const VehicleInputs& in, float dt);
    void AutomaticGear(const VehicleInputs& in, float dt);
    void ApplyAssists(float dt);
    void UpdateWheelRpm(float dt);
    void UpdateWheelVisuals(float dt);
    void UpdateLights();
    float GearRatio(int gear) const;

    struct Runtime {
        std::unique_ptr<btVehicleRaycaster> raycaster;
        std::unique_ptr<btRaycastVehicle> vehicle;
        btRigidBody* chassis = nullptr;
        uint32_t bodyVersion = 0;
        btDynamicsWorld* dynamicsWorld = nullptr;
        std::vector<WheelMount> mounts;
        bool mountsCollected = false;
        bool warnedNoBody = false;
        VehicleInputs external;
        VehicleInputs applied;
        float steerAngleDeg = 0;
        float engineRpm = 0;
        float shiftTimer = 0;
        float reverseHold = 0;
        float blinkTimer = 0;
    };
    /// Runtime state: a copy starts without it and builds its own.
    Transient<Runtime> rt_;
};

}  // namespace engine
