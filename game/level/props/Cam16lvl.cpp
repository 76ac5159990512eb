/*
 * Swaps the manager's Vdxcam for levelCamPos2 and back: AnimeTwoStart makes the switch and
 * schedules Offanimetwo, which undoes it after kShotSeconds. Start must have found the manager
 * first, otherwise only levelCamPos2 is toggled.
 */
#include "game/level/props/Cam16lvl.h"

#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Cam16lvl) {
    CSIM_FIELD(levelCamPos2);
    CSIM_FIELD(GMscript);
    CSIM_METHOD(AnimeTwoStart);
    CSIM_METHOD(Offanimetwo);
}

void Cam16lvl::Start() {
    GMscript =
        GamanagerScript::instance ? GamanagerScript::instance.get() : FindObjectOfType<GamanagerScript>();
}

void Cam16lvl::AnimeTwoStart() {
    if (GamanagerScript* gm = GMscript.get()) Hide(gm->Vdxcam);
    Show(levelCamPos2);
    Invoke(&Cam16lvl::Offanimetwo, kShotSeconds);
}

void Cam16lvl::Offanimetwo() {
    Hide(levelCamPos2);
    if (GamanagerScript* gm = GMscript.get()) Show(gm->Vdxcam);
}

}  // namespace game
