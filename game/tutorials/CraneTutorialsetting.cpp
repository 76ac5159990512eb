#include "game/tutorials/CraneTutorialsetting.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CraneTutorialsetting) {
    CSIM_FIELD(StandUp);
    CSIM_FIELD(StandDown);
    CSIM_FIELD(StandRight);
    CSIM_FIELD(StandLeft);
    CSIM_FIELD(Standforward);
    CSIM_FIELD(Standback);
    CSIM_FIELD(RopeUp);
    CSIM_FIELD(RopeDown);
    CSIM_FIELD(StandUpObj);
    CSIM_FIELD(StandDownObj);
    CSIM_FIELD(StandRightObj);
    CSIM_FIELD(StandLeftObj);
    CSIM_FIELD(StandforwardObj);
    CSIM_FIELD(StandbackObj);
    CSIM_FIELD(RopeUpObj);
    CSIM_FIELD(RopeDownObj);
}

void CraneTutorialsetting::Start() {
    // A panel without its first button and hint is not a tutorial panel: left as the scene has it.
    if (!StandUp || !StandUpObj) return;
    for (const Btn* b :
         {&StandUp, &StandDown, &StandRight, &StandLeft, &Standforward, &Standback, &RopeUp, &RopeDown})
        if (Button* button = b->get()) button->SetInteractable(true);
    for (const GO* g : {&StandUpObj, &StandDownObj, &StandRightObj, &StandLeftObj, &StandforwardObj,
                        &StandbackObj, &RopeUpObj, &RopeDownObj})
        Hide(*g);
}

}  // namespace game
