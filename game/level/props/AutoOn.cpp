/*
 * Enabling the script starts a timer of time_ seconds, after which the Image on the same object,
 * if there is one, is enabled.
 */
#include "game/level/props/AutoOn.h"

namespace game {

using namespace engine;

CSIM_REFLECT(AutoOn) {
    CSIM_FIELD(time_);
    CSIM_METHOD(ImageOn);
}

void AutoOn::OnEnable() {
    Invoke(&AutoOn::ImageOn, time_);
}

void AutoOn::ImageOn() {
    if (Image* image = GetComponent<Image>()) image->SetEnabled(true);
}

}  // namespace game
