#include "game/level/animations/glowy_mat_script.h"

namespace game {

using namespace engine;

CSIM_REFLECT(glowy_mat_script) {
    CSIM_FIELD(myMatiral);
    CSIM_METHOD(changeclor);
}

void glowy_mat_script::Start() {
    // Its own copy, so other markers sharing the material do not blink with it.
    if (auto* r = GetComponent<MeshRenderer>()) myMatiral = r->material();
    StartCoroutine(&glowy_mat_script::changeclor);
}

Coroutine glowy_mat_script::changeclor() {
    if (myMatiral) myMatiral->color = kGreen;
    co_await WaitForSeconds(0.5f);
    if (myMatiral) myMatiral->color = kYellow;
    co_await WaitForSeconds(0.5f);
    StartCoroutine(&glowy_mat_script::changeclor);
}

}  // namespace game
