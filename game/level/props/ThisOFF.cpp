#include "game/level/props/ThisOFF.h"

#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ThisOFF) {
    CSIM_FIELD(LD);
    CSIM_FIELD(GM);
    CSIM_METHOD(CameraOffNextFrame);
    CSIM_METHOD(CameraOff);
    CSIM_METHOD(OffThis);
}

void ThisOFF::Start() {
    LD = FindObjectOfType<levelData>();
    GM = GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
    StartCoroutine(CameraOffNextFrame());
    Invoke(&ThisOFF::OffThis, 5);
}

// A frame wait rather than a zero delay: a zero-delay call made at start runs in the same frame.
Coroutine ThisOFF::CameraOffNextFrame() {
    co_await NextFrame();
    CameraOff();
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
