/*
 * While scroll is set, each physics step places the main texture by game time multiplied by the
 * two speeds; DoActivateTrigger switches this on and off.
 */
#include "game/level/props/textureMovingg.h"

namespace game {

using namespace engine;

CSIM_REFLECT(textureMovingg) {
    CSIM_FIELD(horizontalScrollSpeed);
    CSIM_FIELD(verticalScrollSpeed);
    CSIM_FIELD(scroll);
    CSIM_METHOD(DoActivateTrigger);
}

void textureMovingg::FixedUpdate() {
    if (!scroll) return;
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    // Using total time means no offset has to be stored between steps.
    const float t = Time::time();
    r->material()->SetTextureOffset("_MainTex", {t * horizontalScrollSpeed, t * verticalScrollSpeed});
}

void textureMovingg::DoActivateTrigger() {
    scroll = !scroll;
}

}  // namespace game
