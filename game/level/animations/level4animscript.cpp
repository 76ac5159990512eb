/*
 * Plays an intro flight of one fixed length, whatever the mode or level. Start gathers the scene
 * parts, then animstart runs through mounting, hiding the controls, animating and ending in that
 * order. The waits add up to 0.1 + 0.5 + 7 = 7.6 seconds before the driving controls return.
 */
#include "game/level/animations/level4animscript.h"

#include "game/level/GamanagerScript.h"
#include "game/level/animations/IntroFlight.h"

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
    intro::TakeLevelParts(GMscript, maincamobj, vdx_ctrls, ExvtCtrl);
    corotineabs = StartCoroutine(&level4animscript::animstart);
}

Coroutine level4animscript::animstart() {
    intro::Begin(maincamobj.get(), vdx_ctrls.get(), ExvtCtrl.get());
    co_await WaitForSeconds(0.1f);

    intro::Mount(maincamobj.get(), levelCamPos.get(), animTruckobj.get());
    co_await WaitForSeconds(0.5f);
    // The level places its vehicle, with its panels, in these first frames; the player has no
    // controls until the flight ends.
    Hide(vdx_ctrls);
    Hide(ExvtCtrl);

    // A missing mount or animator skips the animation, but the wait below still runs, so the
    // timing stays the same.
    if (levelCamPos)
        if (auto* a = levelCamPos->GetComponent<Animator>()) a->SetEnabled(true);
    co_await WaitForSeconds(7);

    intro::End(maincamobj.get(), levelCamPos.get(), animTruckobj.get());
    // ExvtCtrl was hidden above and is not shown again here.
    Show(vdx_ctrls);
    Show(Lvl4exvtTutr);
}

}  // namespace game
