/*
 * Records which boom button is held: a press sets one of two flags inherited from ButtonJoint and
 * the release clears it. The flags are independent, so both can be set at once.
 */
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"

namespace game {

using namespace engine;

Ref<ExcuvatorSandPart1Move> ExcuvatorSandPart1Move::Static;

CSIM_REFLECT(ExcuvatorSandPart1Move) {
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DOWNBtnClickDown);
    CSIM_METHOD(DOWNBtnClickUp);
}

void ExcuvatorSandPart1Move::Start() {
    Static = this;
}

void ExcuvatorSandPart1Move::UPBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorSandPart1Move::UPBtnClickUp() {
    ActiobBool = false;
}
void ExcuvatorSandPart1Move::DOWNBtnClickDown() {
    ActiobBool2 = true;
}
void ExcuvatorSandPart1Move::DOWNBtnClickUp() {
    ActiobBool2 = false;
}

}  // namespace game
