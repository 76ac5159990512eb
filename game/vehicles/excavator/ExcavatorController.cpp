/*
 * Swings the excavator's body and sets its scene objects up for the selected mode. A button passes
 * its direction to rotateBtnClick, Update ramps rotationVal towards that side and turns the body
 * by it every frame, and pointerUpBtn stops the swing at once. helpChangeFun is separate from the
 * motion and swaps the hint on display.
 */
#include "game/vehicles/excavator/ExcavatorController.h"

#include "game/core/Keys.h"
#include "game/core/Modes.h"

namespace game {

using namespace engine;
namespace k = keys;

Ref<ExcavatorController> ExcavatorController::Static;
bool ExcavatorController::helpOpen = true;

CSIM_REFLECT(ExcavatorController) {
    CSIM_FIELD(manualRelatedGo);
    CSIM_FIELD(manualCollider);
    CSIM_FIELD(autoRelatedGo);
    CSIM_FIELD(bodyExcavator);
    CSIM_FIELD(Drill);
    CSIM_FIELD(ExcBucket);
    CSIM_FIELD(PaverRoaddump);
    CSIM_FIELD(rotationVal);
    CSIM_FIELD(TempRotationVal);
    CSIM_FIELD(helpGo);
    CSIM_FIELD(helpOff);
    CSIM_FIELD(bodyMat);
    CSIM_FIELD(boomMat);
    CSIM_FIELD(armMat);
    CSIM_FIELD(bucketMat);
    CSIM_FIELD(LS);
    CSIM_METHOD(rotateBtnClick);
    CSIM_METHOD(pointerUpBtn);
    CSIM_METHOD(helpChangeFun);
}

void ExcavatorController::Awake() {
    // An excavator that awakes later replaces the earlier one here.
    Static = this;
    // The scoop digs below the ground and through the task piles; it must not lift its own machine.
    for (int other : {0, 10, 15}) Physics::IgnoreLayerCollision(kScoopLayer, other);
}

void ExcavatorController::Start() {
    if (IsModeSelected(Mode::AutoExcavator)) {
        Show(autoRelatedGo);
        Hide(manualCollider);
    } else if (IsModeSelected(Mode::ManualExcavator) || IsModeSelected(Mode::SteerExcavator)) {
        Show(manualRelatedGo);
        Show(manualCollider);
    }
    LS = FindObjectOfType<levelData>();
    if (IsModeSelected(Mode::RoadConstruction) && LS) {
        if (LS->Excavator == 1 && LS->Drill) {
            Show(Drill);
            Hide(ExcBucket);
        }
        if (LS->Paver == 1 && LS->paverdump) Show(PaverRoaddump);
    }
}

void ExcavatorController::Update() {
    // The test comes before the step, so the rate ends just past the limit: from 0, 33 steps give
    // 0.99 and the 34th gives 1.02, about 14.3 degrees per second.
    if (TempRotationVal == -1 && rotationVal > -1)
        rotationVal -= 0.03f;
    else if (TempRotationVal == 1 && rotationVal < 1)
        rotationVal += 0.03f;
    if (GameObject* body = bodyExcavator.get())
        body->transform()->Rotate(0, rotationVal * Time::deltaTime() * 14.0f, 0);
}

void ExcavatorController::rotateBtnClick(int rotateValDecide) {
    TempRotationVal = static_cast<float>(rotateValDecide);
}

void ExcavatorController::pointerUpBtn() {
    rotationVal = 0;
    // Cleared as well, or Update would ramp the rate up again on the next frame.
    TempRotationVal = 0;
}

void ExcavatorController::helpChangeFun(int helpCheckCounter) {
    if (helpOff) return;
    for (const GO& hint : helpGo) Hide(hint);
    if (SceneManager::GetActiveScene().name != "LevelExca_2") helpOpen = false;
    // An index outside the list, such as -1, leaves all the hints hidden.
    if (helpOpen && helpCheckCounter >= 0 && helpCheckCounter < static_cast<int>(helpGo.size()))
        Show(helpGo[static_cast<size_t>(helpCheckCounter)]);
}

}  // namespace game
