/*
 * Keeps the stored control option, its highlight and the vehicles' input mode in step.
 * changeController updates the three together, while OnEnable only brings the highlight back from
 * the stored option and leaves the input mode alone.
 */
#include "game/core/controllerSelection.h"

#include "engine/core/Reflect.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/AudioManager.h"
#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(controllerSelection) {
    CSIM_FIELD(BgImg);
    CSIM_METHOD(changeController);
}

void controllerSelection::OnEnable() {
    Highlight(PlayerPrefs::GetInt(keys::controls));
}

// Hides the whole row before showing one entry, so the previous choice needs no tracking. Empty
// references are skipped.
void controllerSelection::Highlight(int option) {
    for (auto& img : BgImg)
        if (Image* i = img.get()) i->gameObject()->SetActive(false);
    // A stored option with no highlight leaves them all hidden instead of failing.
    if (option >= 0 && static_cast<size_t>(option) < BgImg.size())
        if (Image* i = BgImg[static_cast<size_t>(option)].get()) i->gameObject()->SetActive(true);
}

void controllerSelection::changeController(int option) {
    PlayerPrefs::SetInt(keys::controls, option);
    if (AudioManager* a = AudioManager::Static.get()) a->clickSound();
    Highlight(option);
    switch (option) {
        case 0:
            VehicleController::SetInputMode(VehicleInputMode::SteeringWheel);
            break;
        case 1:
            VehicleController::SetInputMode(VehicleInputMode::TouchButtons);
            break;
        case 2:
            VehicleController::SetInputMode(VehicleInputMode::Tilt);
            break;
        // An option outside 0 to 2 has been stored by now, but the input mode stays as it was.
        default:
            break;
    }
}

}  // namespace game
