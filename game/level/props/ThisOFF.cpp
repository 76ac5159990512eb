#include "game/level/props/ThisOFF.h"

#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ThisOFF) {
    CSIM_FIELD(LD);
    CSIM_FIELD(GM);
    CSIM_METHOD(CameraOff);
    CSIM_METHOD(OffThis);
}

void ThisOFF::Start() {
    LD = FindObjectOfType<levelData>();
    GM = GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
    Invoke(&ThisOFF::CameraOff, 0);
    Invoke(&ThisOFF::OffThis, 5);
}

void ThisOFF::CameraOff() {
    if (GamanagerScript* gm = GM.get()) {
        Hide(gm->Vdxcam);
        Hide(gm->Controls);
    }
}

void ThisOFF::OffThis() {
    gameObject()->SetActive(false);
    if (levelData* ld = LD.get()) Show(ld->Playerthird);
    if (GamanagerScript* gm = GM.get()) Hide(gm->Controls);
}

}  // namespace game
