/*
 * Showing starts a 2.5 s timer and hiding cancels it, so a timer left from an earlier showing
 * cannot cut a later one short.
 */
#include "game/level/props/DisableObjecta.h"

namespace game {

using namespace engine;

CSIM_REFLECT(DisableObjecta) {
    CSIM_METHOD(DisableThis);
}

void DisableObjecta::OnEnable() {
    Invoke(&DisableObjecta::DisableThis, 2.5f);
}

void DisableObjecta::OnDisable() {
    CancelInvoke(&DisableObjecta::DisableThis);
}

void DisableObjecta::DisableThis() {
    CancelInvoke(&DisableObjecta::DisableThis);
    gameObject()->SetActive(false);
}

}  // namespace game
