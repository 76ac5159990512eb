/*
 * Maps two controller sticks onto the four excavator levers and keeps the stick off steering while
 * this script is enabled. Apply reads the stored pattern and rewrites the lever axes, both on
 * enabling and after TogglePattern has stored the flipped choice.
 */
#include "game/vehicles/excavator/ExcavatorStickPattern.h"

#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ExcavatorStickPattern) {
    CSIM_FIELD(boom);
    CSIM_FIELD(arm);
    CSIM_FIELD(bucket);
    CSIM_FIELD(swing);
    CSIM_FIELD(patternButton);
    CSIM_FIELD(patternText);
    CSIM_METHOD(TogglePattern);
}

namespace {
void Bind(const Ref<UiAxisBinding>& lever, const char* axis) {
    if (UiAxisBinding* b = lever.get()) b->axis = axis;
}
}  // namespace

void ExcavatorStickPattern::OnEnable() {
    Apply();
    Show(patternButton);
    StickSteers(false);
}

void ExcavatorStickPattern::Update() {
    StickSteers(false);
}

void ExcavatorStickPattern::OnDisable() {
    Hide(patternButton);
    StickSteers(true);
}

void ExcavatorStickPattern::TogglePattern() {
    // A stored value other than 1 counts as ISO, so toggling from it stores 1. The store must
    // precede Apply, which reads the choice back.
    PlayerPrefs::SetInt(keys::ExcavatorStickPattern,
                        PlayerPrefs::GetInt(keys::ExcavatorStickPattern) == 1 ? 0 : 1);
    Apply();
}

void ExcavatorStickPattern::Apply() {
    const bool sae = PlayerPrefs::GetInt(keys::ExcavatorStickPattern) == 1;
    Bind(swing, "LeftX");
    Bind(bucket, "RightX");
    Bind(arm, sae ? "RightY" : "LeftY");
    Bind(boom, sae ? "LeftY" : "RightY");
    SetText(patternText, sae ? "Sticks: SAE" : "Sticks: ISO");
}

void ExcavatorStickPattern::StickSteers(bool value) {
    // The vehicle is looked up on each call, so the flag lands on whichever is active at that
    // moment.
    if (VehicleController* v = VehicleController::activePlayerVehicle()) v->controllerStickSteers = value;
}

}  // namespace game
