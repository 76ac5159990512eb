/*
 * Turns button presses, wheel drags and device tilt into one set of throttle, brake, handbrake and
 * steering values per frame. Buttons and the steering wheel keep their own state from pointer
 * events and ease it in their own Update; the dashboard's Update polls them, picks the steering
 * source by input mode and hands the result to VehicleSystem. Holds from code are tracked apart
 * from pointers, so neither ends the other.
 */
#include "engine/vehicle/VehicleDashboardInput.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleSystem.h"

namespace engine {

CSIM_REFLECT(VehicleControlButton) {
    CSIM_FIELD(sensitivity);
    CSIM_FIELD(gravity);
    CSIM_METHOD(Hold);
    CSIM_METHOD(ReleaseHold);
}

CSIM_REFLECT(VehicleSteeringWheel) {
    CSIM_FIELD(maximumSteeringAngle);
    CSIM_FIELD(resetBackSpeed);
}

CSIM_REFLECT(VehicleDashboardInput) {
    CSIM_FIELD(gasButton);
    CSIM_FIELD(brakeButton);
    CSIM_FIELD(leftButton);
    CSIM_FIELD(rightButton);
    CSIM_FIELD(handbrakeButton);
    CSIM_FIELD(steeringWheel);
    CSIM_FIELD(tiltSensitivity);
    CSIM_FIELD(manageControlVisibility);
    CSIM_METHOD(SetGasButtonEnabled);
    CSIM_METHOD(EnableGasButton);
    CSIM_METHOD(DisableGasButton);
    CSIM_METHOD(HoldGas);
    CSIM_METHOD(ReleaseGas);
    CSIM_METHOD(HoldBrake);
    CSIM_METHOD(ReleaseBrake);
    CSIM_METHOD(HoldHandbrake);
    CSIM_METHOD(ReleaseHandbrake);
    CSIM_METHOD(HoldLeft);
    CSIM_METHOD(ReleaseLeft);
    CSIM_METHOD(HoldRight);
    CSIM_METHOD(ReleaseRight);
    CSIM_METHOD(ReleaseAllHolds);
}

// ---- press-and-hold button ----------------------------------------------------------------------

void VehicleControlButton::OnPointerDown(const PointerEventData&) {
    if (!isActiveAndEnabled()) return;
    ++*pointers_;
    pressing_ = true;
}

// The count stops at zero because OnDisable clears it while a finger may still be down, and that
// finger's lift can arrive later.
void VehicleControlButton::OnPointerUp(const PointerEventData&) {
    *pointers_ = std::max(0, *pointers_ - 1);
    pressing_ = *pointers_ > 0 || *codeHeld_;
}

void VehicleControlButton::Hold() {
    codeHeld_ = true;
    pressing_ = true;
    input_ = 1.0f;
}

// Only pressing_ may drop here; input_ then falls at the gravity rate in Update, unless a pointer
// still presses.
void VehicleControlButton::ReleaseHold() {
    codeHeld_ = false;
    pressing_ = *pointers_ > 0;
}

void VehicleControlButton::Update() {
    const float dt = Time::deltaTime();
    const float target = *pressing_ ? 1.0f : 0.0f;
    const float rate = *pressing_ ? sensitivity : gravity;
    // At the default rate of 5, a 0.02 s frame moves the input by 0.1, so a full press takes 0.2
    // s. A rate of zero or less jumps straight to the target.
    input_ = rate <= 0 ? target : Mathf::MoveTowards(*input_, target, rate * dt);
}

void VehicleControlButton::OnDisable() {
    // Pointers are lost with the button; a hold from code is not.
    pointers_ = 0;
    pressing_ = *codeHeld_;
    input_ = *codeHeld_ ? 1.0f : 0.0f;
}

// ---- steering wheel -----------------------------------------------------------------------------

float VehicleSteeringWheel::input() const {
    // With a 270 degree lock, 135 degrees gives 0.5. A lock of zero or less reads as centred,
    // which also avoids dividing by zero.
    return maximumSteeringAngle > 0 ? Mathf::Clamp(*angle_ / maximumSteeringAngle, -1.0f, 1.0f) : 0.0f;
}

float VehicleSteeringWheel::PointerAngle(Vector2 positionRef) const {
    auto* rt = GetComponent<RectTransform>();
    const Vector2 c = rt ? rt->centerReference() : Vector2{};
    // Reference pixels grow downwards: straight up is 0, clockwise positive.
    return Mathf::Atan2(positionRef.x - c.x, c.y - positionRef.y) * Mathf::Rad2Deg;
}

void VehicleSteeringWheel::OnPointerDown(const PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    held_ = true;
    pointerId_ = e.pointerId;
    // Dragging is measured from the grab point, so touching the rim anywhere does not turn the
    // wheel by itself.
    lastPointerAngle_ = PointerAngle(e.position);
}

void VehicleSteeringWheel::OnDrag(const PointerEventData& e) {
    // Only the pointer that last grabbed the wheel turns it; other fingers are ignored.
    if (!*held_ || e.pointerId != *pointerId_) return;
    const float a = PointerAngle(e.position);
    // Summing short-way differences lets the wheel pass half a turn: from 170 to -170 adds 20
    // degrees, not -340.
    angle_ = Mathf::Clamp(*angle_ + Mathf::DeltaAngle(*lastPointerAngle_, a), -maximumSteeringAngle,
                          maximumSteeringAngle);
    // Updated even at the lock, so reversing the drag turns the wheel back at once.
    lastPointerAngle_ = a;
    ShowAngle();
}

void VehicleSteeringWheel::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == *pointerId_) held_ = false;
}

void VehicleSteeringWheel::Update() {
    if (*held_ || *angle_ == 0.0f) return;
    angle_ = Mathf::MoveTowards(*angle_, 0.0f, resetBackSpeed * Time::deltaTime());
    ShowAngle();
}

void VehicleSteeringWheel::ShowAngle() {
    // angle_ counts clockwise, hence the minus sign on the Z rotation.
    transform()->SetLocalEulerAngles({0, 0, -*angle_});
}

void VehicleSteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0.0f;
    ShowAngle();
}

// ---- dashboard ----------------------------------------------------------------------------------

void VehicleDashboardInput::SetGasButtonEnabled(bool value) {
    // The flag is kept besides hiding the button because a hold from code counts even on a hidden
    // button; Update checks it to keep the throttle at zero.
    gasEnabled_ = value;
    if (VehicleControlButton* b = gasButton.get()) b->gameObject()->SetActive(value);
}

void VehicleDashboardInput::HoldButton(const Ref<VehicleControlButton>& button, bool held) {
    VehicleControlButton* b = button.get();
    if (!b) return;
    if (held)
        b->Hold();
    else
        b->ReleaseHold();
}

void VehicleDashboardInput::ReleaseAllHolds() {
    for (auto* b : {&gasButton, &brakeButton, &handbrakeButton, &leftButton, &rightButton})
        HoldButton(*b, false);
}

void VehicleDashboardInput::ApplyVisibility(VehicleInputMode mode) {
    // Stored before the early return, so Update does not call this again until the mode changes.
    // The initial -1 matches no mode, which makes the first Update apply visibility.
    shownMode_ = static_cast<int>(mode);
    if (!manageControlVisibility) return;
    const bool arrows = mode == VehicleInputMode::TouchButtons;
    if (auto* b = leftButton.get()) b->gameObject()->SetActive(arrows);
    if (auto* b = rightButton.get()) b->gameObject()->SetActive(arrows);
    if (auto* w = steeringWheel.get()) w->gameObject()->SetActive(mode == VehicleInputMode::SteeringWheel);
}

void VehicleDashboardInput::Update() {
    const VehicleInputMode mode = VehicleController::inputMode();
    if (static_cast<int>(mode) != shownMode_) ApplyVisibility(mode);
    auto value = [](const Ref<VehicleControlButton>& b) {
        VehicleControlButton* p = b.get();
        // A code hold is tested before the active state, so it gives full input on a hidden
        // button; otherwise an inactive or missing button gives 0.
        if (p && p->heldFromCode()) return 1.0f;
        return p && p->isActiveAndEnabled() ? p->input() : 0.0f;
    };
    VehicleInputs in;
    in.throttle = gasEnabled_ ? value(gasButton) : 0.0f;
    in.brake = value(brakeButton);
    in.handbrake = value(handbrakeButton);
    switch (mode) {
        case VehicleInputMode::TouchButtons:
            // Both arrows fully pressed cancel to 0; right 0.6 with left 0.2 steers 0.4.
            in.steer = value(rightButton) - value(leftButton);
            break;
        case VehicleInputMode::SteeringWheel: {
            VehicleSteeringWheel* w = steeringWheel.get();
            in.steer = w && w->isActiveAndEnabled() ? w->input() : 0.0f;
            break;
        }
        case VehicleInputMode::Tilt:
            in.steer = Input::GetAxis("Tilt") * tiltSensitivity;
            break;
    }
    // Needed for tilt: an axis value of 0.8 times 1.5 gives 1.2, cut to 1.
    in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    inputs_ = in;
    if (World* w = World::current()) w->GetSystem<VehicleSystem>().SetDashboardInputs(in);
}

void VehicleDashboardInput::OnDisable() {
    inputs_ = {};
    // Update no longer runs to replace the last inputs sent, so released ones are sent here.
    if (World* w = World::current()) w->GetSystem<VehicleSystem>().SetDashboardInputs({});
}

}  // namespace engine
