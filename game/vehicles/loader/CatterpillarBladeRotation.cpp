/*
 * Tilts the blade each frame from two direction flags set by buttons or sliders, handing the
 * limits and growing rates to StepJoint. Awake publishes the instance that the slider controls
 * look up.
 */
#include "game/vehicles/loader/CatterpillarBladeRotation.h"

#include "game/level/GamanagerScript.h"
#include "game/vehicles/loader/JointStep.h"

namespace game {

using namespace engine;

Ref<CatterpillarBladeRotation> CatterpillarBladeRotation::StaTic_CPBR;

CSIM_REFLECT(CatterpillarBladeRotation) {
    CSIM_FIELD(speed);
    CSIM_FIELD(speed2);
    CSIM_FIELD(ActiobBool);
    CSIM_FIELD(ActiobBool2);
    CSIM_FIELD(GMscript);
    CSIM_METHOD(BladeUPBtnClickDown);
    CSIM_METHOD(BladeUPBtnClickUp);
    CSIM_METHOD(BladeDownBtnClickDown);
    CSIM_METHOD(BladeDownBtnClickUp);
}

void CatterpillarBladeRotation::Awake() {
    StaTic_CPBR = this;
    // These layer pairs are switched off for the whole physics scene, not just for this blade.
    for (int other : {0, 10, 15}) Physics::IgnoreLayerCollision(kScoopLayer, other);
}

void CatterpillarBladeRotation::Start() {
    GMscript = FindObjectOfType<GamanagerScript>();
    // House construction's level 3 starts with the blade laid flat for the trench.
    if (GamanagerScript* gm = GMscript.get();
        gm && gm->Is(Mode::HouseConstruction) && gm->levelselected == 3) {
        const Vector3 e = transform()->eulerAngles();
        transform()->SetEulerAngles({-1.5f, e.y, e.z});
    }
}

void CatterpillarBladeRotation::Update() {
    const JointLimits limits{kNegativeLimit, false, kPositiveLimit, kStep, kStep};
    // StepJoint turns before it raises the rate, so from rest the first held frame moves nothing;
    // the next ones use rate 1, then 2, until a frame with neither flag set resets both rates.
    StepJoint(*transform(), limits, Time::deltaTime(), ActiobBool, ActiobBool2, speed, speed2);
}

}  // namespace game
