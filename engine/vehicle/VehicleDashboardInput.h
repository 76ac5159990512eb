#pragma once
// On-screen driving controls: press-and-hold pedal and arrow buttons, a steering wheel image that is
// turned by dragging, and tilt steering from the "Tilt" axis. The dashboard turns what they ask for
// into throttle, brake and steering for the active player vehicle, every frame.
#include "engine/core/World.h"
#include "engine/ui/EventData.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

/// A press-and-hold control: its input rises towards 1 while pressed and falls back when released.
class VehicleControlButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    CSIM_CLASS(VehicleControlButton, Behaviour)
public:
    /// Rise and fall of the input, per second; 0 jumps at once.
    float sensitivity = 5.0f;
    float gravity = 5.0f;

    bool pressing() const { return *pressing_; }
    float input() const { return *input_; }

    /// Holds the button from code (a tutorial holding the brake) until ReleaseHold; a held button
    /// gives full input at once, shown or not, and pointers pressing and lifting do not end it.
    void Hold();
    void ReleaseHold();
    bool heldFromCode() const { return *codeHeld_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Update() override;

protected:
    void OnDisable() override;

private:
    Transient<int> pointers_;
    Transient<bool> pressing_;
    Transient<bool> codeHeld_;
    Transient<float> input_;
};

/// Steering wheel image: dragging round its centre turns it (clockwise steers right) up to a lock,
/// and it springs back to centre when let go.
class VehicleSteeringWheel : public Behaviour,
                             public IPointerDownHandler,
                             public IDragHandler,
                             public IPointerUpHandler {
    CSIM_CLASS(VehicleSteeringWheel, Behaviour)
public:
    /// Lock to lock is twice this, degrees of wheel rotation.
    float maximumSteeringAngle = 270.0f;
    /// Return to centre after release, degrees per second.
    float resetBackSpeed = 400.0f;

    /// -1 (full left) .. 1 (full right).
    float input() const;
    /// Current wheel rotation, degrees clockwise.
    float angle() const { return *angle_; }
    bool held() const { return *held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Update() override;

protected:
    void OnDisable() override;

private:
    float PointerAngle(Vector2 positionRef) const;
    void ShowAngle();

    Transient<bool> held_;
    Transient<int> pointerId_;
    Transient<float> angle_;
    Transient<float> lastPointerAngle_;
};

class VehicleDashboardInput : public Behaviour {
    CSIM_CLASS(VehicleDashboardInput, Behaviour)
public:
    Ref<VehicleControlButton> gasButton;
    Ref<VehicleControlButton> brakeButton;
    Ref<VehicleControlButton> leftButton;
    Ref<VehicleControlButton> rightButton;
    Ref<VehicleControlButton> handbrakeButton;
    Ref<VehicleSteeringWheel> steeringWheel;
    /// Tilt steering: steering input per unit of the "Tilt" axis.
    float tiltSensitivity = 1.5f;
    /// Shows the arrow buttons or the wheel to match the input mode.
    bool manageControlVisibility = true;

    /// Switches the gas button off (hidden, ignored) and on again.
    void SetGasButtonEnabled(bool value);
    void EnableGasButton() { SetGasButtonEnabled(true); }
    void DisableGasButton() { SetGasButtonEnabled(false); }
    bool gasButtonEnabled() const { return gasEnabled_; }
    /// Hold and release the driving buttons from code (each if present); see VehicleControlButton::Hold.
    void HoldGas() { HoldButton(gasButton, true); }
    void ReleaseGas() { HoldButton(gasButton, false); }
    void HoldBrake() { HoldButton(brakeButton, true); }
    void ReleaseBrake() { HoldButton(brakeButton, false); }
    void HoldHandbrake() { HoldButton(handbrakeButton, true); }
    void ReleaseHandbrake() { HoldButton(handbrakeButton, false); }
    void HoldLeft() { HoldButton(leftButton, true); }
    void ReleaseLeft() { HoldButton(leftButton, false); }
    void HoldRight() { HoldButton(rightButton, true); }
    void ReleaseRight() { HoldButton(rightButton, false); }
    /// Lets go of every button held from code.
    void ReleaseAllHolds();
    /// What the controls asked for in the last frame.
    const VehicleInputs& inputs() const { return inputs_; }

    void Update() override;

protected:
    void OnDisable() override;

private:
    void ApplyVisibility(VehicleInputMode mode);
    static void HoldButton(const Ref<VehicleControlButton>& button, bool held);

    bool gasEnabled_ = true;
    int shownMode_ = -1;
    VehicleInputs inputs_;
};

}  // namespace engine
