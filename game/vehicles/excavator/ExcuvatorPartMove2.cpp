/*
 * Turns the arm buttons' press and release events into two flags inherited from ButtonJoint, each
 * set while its button is held. The handlers only record the command and move nothing themselves.
 */
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"

namespace game {

using namespace engine;

Ref<ExcuvatorPartMove2> ExcuvatorPartMove2::Static;

CSIM_REFLECT(ExcuvatorPartMove2) {
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DOWNBtnClickDown);
    CSIM_METHOD(DOWNBtnClickUp);
}

void ExcuvatorPartMove2::Start() {
    Static = this;
}

void ExcuvatorPartMove2::UPBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorPartMove2::UPBtnClickUp() {
    ActiobBool = false;
}
void ExcuvatorPartMove2::DOWNBtnClickDown() {
    ActiobBool2 = true;
}
void ExcuvatorPartMove2::DOWNBtnClickUp() {
    ActiobBool2 = false;
}

}  // namespace game
