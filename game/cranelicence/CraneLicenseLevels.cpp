/*
 * Connects a lesson scene to objects outside it: the crane, found by type in Start, and the
 * licence manager, reached through its static instance. Calls made while either is absent do
 * nothing.
 */
#include "game/cranelicence/CraneLicenseLevels.h"

#include "game/cranelicence/CraneLicense.h"
#include "game/vehicles/crane/MobileCraneController.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CraneLicenseLevels) {
    CSIM_FIELD(CraneScript);
    CSIM_FIELD(IntialTarget);
    CSIM_FIELD(Cam);
    CSIM_METHOD(ChangeTarget);
    CSIM_METHOD(ChangeCamPos);
    CSIM_METHOD(LevelComplete);
}

void CraneLicenseLevels::Start() {
    // The crane must be found before the first ChangeTarget, which would otherwise drop the
    // initial target.
    CraneScript = FindObjectOfType<MobileCraneController>();
    if (GameObject* target = IntialTarget.get()) ChangeTarget(target->transform());
}

void CraneLicenseLevels::ChangeTarget(Transform* target) {
    if (MobileCraneController* crane = CraneScript.get()) crane->ChangeTarget(target);
}

// Copies the pose once; the camera does not follow if that transform moves later.
void CraneLicenseLevels::ChangeCamPos(Transform* pose) {
    GameObject* cam = Cam.get();
    if (!cam || !pose) return;
    cam->transform()->SetPositionAndRotation(pose->position(), pose->rotation());
}

void CraneLicenseLevels::LevelComplete() {
    // The sequence belongs to this lesson script, as the lesson that reported it.
    if (CraneLicense* licence = CraneLicense::instance.get()) StartCoroutine(licence->LevelComplete());
}

}  // namespace game
