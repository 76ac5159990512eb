/*
 * SetParticlesOff walks the list and hides its objects one by one; an empty list does nothing.
 */
#include "game/level/props/ParticlesOff.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ParticlesOff) {
    CSIM_FIELD(myGo);
    CSIM_METHOD(SetParticlesOff);
}

void ParticlesOff::SetParticlesOff() {
    for (const auto& go : myGo) Hide(go);
}

}  // namespace game
