#include "game/level/animations/level4animscript.h"

#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(level4animscript) {
    CSIM_FIELD(animTruckobj);
    CSIM_FIELD(maincamobj);
    CSIM_FIELD(levelCamPos);
    CSIM_FIELD(vdx_ctrls);
    CSIM_FIELD(ExvtCtrl);
    CSIM_FIELD(Lvl4exvtTutr);
    CSIM_FIELD(GMscript);
    CSIM_METHOD(animstart);
}

void level4animscript::Start() {
    GMscript =
        GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
    if (GamanagerScript* gm = GMscript.get()) {
        maincamobj = gm->Vdxcam;
        vdx_ctrls = gm->VdxCtrls;
        ExvtCtrl = gm->ExcavatorCtrls;
    }
    corotineabs = StartCoroutine(&level4animscript::animstart);
}

Coroutine level4animscript::animstart() {
    Hide(vdx_ctrls);
    Hide(ExvtCtrl);
    SetEnabled(maincamobj, false);
    if (maincamobj) maincamobj->transform()->SetParent(nullptr);
    co_await WaitForSeconds(0.1f);

    if (maincamobj && levelCamPos) {
        Transform* cam = maincamobj->transform();
        cam->SetParent(levelCamPos->transform());
        cam->SetLocalPosition(Vector3::zero());
        cam->SetLocalRotation(Quaternion::identity());
    }
    SetEnabled(animTruckobj, true);
    co_await WaitForSeconds(0.5f);
    // The level places its vehicle, with its panels, in these first frames; the player has no
    // controls until the flight ends.
    Hide(vdx_ctrls);
    Hide(ExvtCtrl);

    if (levelCamPos)
        if (auto* a = levelCamPos->GetComponent<Animator>()) a->SetEnabled(true);
    co_await WaitForSeconds(7);

    if (maincamobj) maincamobj->transform()->SetParent(nullptr);
    SetEnabled(maincamobj, true);
    Hide(levelCamPos);
    SetEnabled(animTruckobj, false);
    Show(vdx_ctrls);
    Show(Lvl4exvtTutr);
}

}  // namespace game
