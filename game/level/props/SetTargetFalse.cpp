/*
 * OnEnable starts a coroutine that sets targetGO's state after FalseTimeEnable seconds, and
 * OnDisable sets it at once and stops that coroutine through pending_. Each direction has its own
 * switch, but the cancelling happens whatever OnDisableBool says.
 */
#include "game/level/props/SetTargetFalse.h"

namespace game {

using namespace engine;

CSIM_REFLECT(SetSpecificFalse) {
    CSIM_FIELD(OnEnableBool);
    CSIM_FIELD(OnDisableBool);
    CSIM_FIELD(statusEnable);
    CSIM_FIELD(statusDisable);
    CSIM_FIELD(FalseTimeEnable);
    CSIM_FIELD(FalseTimeDisable);
    CSIM_FIELD(targetGO);
    CSIM_METHOD(SetAfterEnable);
}

void SetSpecificFalse::OnEnable() {
    if (OnEnableBool) pending_ = StartCoroutine(SetAfterEnable());
}

void SetSpecificFalse::OnDisable() {
    if (OnDisableBool) SetActive(targetGO, statusDisable);
    // A disabled script must not apply its enable state later.
    if (pending_) StopCoroutine(pending_);
    // Cleared so that a later disable without a new coroutine has no old handle to stop.
    pending_ = {};
}

Coroutine SetSpecificFalse::SetAfterEnable() {
    co_await WaitForSeconds(FalseTimeEnable);
    SetActive(targetGO, statusEnable);
}

}  // namespace game
