/*
 * Maps the bucket's buttons to the flags inherited from ButtonJoint, the other way round from the
 * boom and arm: up holds ActiobBool2 and down holds ActiobBool.
 */
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

using namespace engine;

Ref<ExcuvatorSandPart3> ExcuvatorSandPart3::Static;

CSIM_REFLECT(ExcuvatorSandPart3) {
    CSIM_METHOD(UPBtnClickDown);
    CSIM_METHOD(UPBtnClickUp);
    CSIM_METHOD(DownBtnClickDown);
    CSIM_METHOD(DownBtnClickUp);
}

void ExcuvatorSandPart3::Start() {
    Static = this;
}

void ExcuvatorSandPart3::UPBtnClickDown() {
    ActiobBool2 = true;
}
void ExcuvatorSandPart3::UPBtnClickUp() {
    ActiobBool2 = false;
}
void ExcuvatorSandPart3::DownBtnClickDown() {
    ActiobBool = true;
}
void ExcuvatorSandPart3::DownBtnClickUp() {
    ActiobBool = false;
}

}  // namespace game
