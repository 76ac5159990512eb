/*
 * CloseDemo asks the whole application to quit, not just the scene.
 */
#include "game/level/props/closedemo.h"

namespace game {

using namespace engine;

CSIM_REFLECT(closedemo) {
    CSIM_METHOD(CloseDemo);
}

void closedemo::CloseDemo() {
    Application::Quit();
}

}  // namespace game
