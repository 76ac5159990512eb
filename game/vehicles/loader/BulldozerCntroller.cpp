/*
 * On contact with a downbucket zone, writes preset local angles to the arm and blade through their
 * static references, then re-enables the box collider that loaderpickarrows turned off after a
 * scoop.
 */
#include "game/vehicles/loader/BulldozerCntroller.h"

#include "game/core/Tags.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"
#include "game/vehicles/loader/loaderpickarrows.h"

namespace game {

using namespace engine;

CSIM_REFLECT(BulldozerCntroller) {
    CSIM_FIELD(Armvalue_x);
    CSIM_FIELD(Armvalue_y);
    CSIM_FIELD(Armvalue_z);
    CSIM_FIELD(bucketvalue_x);
    CSIM_FIELD(bucketvalue_y);
    CSIM_FIELD(bucketvalue_z);
    CSIM_FIELD(LDpScript);
}

void BulldozerCntroller::Start() {
    if (!LDpScript) LDpScript = FindObjectOfType<loaderpickarrows>();
}

void BulldozerCntroller::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag(tags::downbucket)) return;
    // The angles are assigned outright, not turned through StepJoint, so the joint limits do not
    // apply to the preset pose. Arm and blade are tested separately, and one is still posed when
    // the other is absent.
    if (auto* arm = CatterpillarBladeMove::StaTic_CPBM.get())
        arm->transform()->SetLocalEulerAngles({Armvalue_x, Armvalue_y, Armvalue_z});
    if (auto* blade = CatterpillarBladeRotation::StaTic_CPBR.get())
        blade->transform()->SetLocalEulerAngles({bucketvalue_x, bucketvalue_y, bucketvalue_z});
    if (loaderpickarrows* pick = LDpScript.get())
        if (auto* box = pick->GetComponent<BoxCollider>()) box->SetEnabled(true);
}

}  // namespace game
