#include "game/level/Truckcontroller.h"

#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Truckcontroller) {
    CSIM_FIELD(dummyloader);
    CSIM_FIELD(dummyPainter);
    CSIM_FIELD(dummyroller);
    CSIM_FIELD(dummyRoadpaver);
    CSIM_FIELD(dummyexcvator);
    CSIM_FIELD(trolley);
    CSIM_FIELD(truckbed);
    CSIM_FIELD(fullsand);
    CSIM_FIELD(Particles);
    CSIM_FIELD(ParticleRoad);
    CSIM_FIELD(SandObject);
    CSIM_FIELD(DebrisObj);
    CSIM_FIELD(trucksandobject);
    CSIM_FIELD(stones);
    CSIM_FIELD(forklift);
    CSIM_FIELD(cementpack);
    CSIM_FIELD(constructionpacks);
    CSIM_FIELD(concretepack);
    CSIM_FIELD(plasterpack);
    CSIM_FIELD(Container);
    CSIM_FIELD(pipes);
    CSIM_FIELD(trollypipe);
    CSIM_FIELD(CraneToLoad);
    CSIM_FIELD(Drill);
    CSIM_FIELD(Bucket);
}

void Truckcontroller::Start() {
    // The truck reads free roam when the key was never written: a bare truck shows no bed.
    if (PlayerPrefs::GetInt(keys::FreeRoamMode, 1) == 1) Hide(truckbed);
}

}  // namespace game
