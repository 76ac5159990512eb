/*
 * Registers one holder through Awake or Instance(), whichever comes first, and keeps its object
 * across scene loads. Awake leaves a holder that Instance() already registered alone and destroys
 * the whole object of any other.
 */
#include "game/core/GmeObjNotDesScriptt.h"

#include "engine/core/Reflect.h"

namespace game {

using namespace engine;

CSIM_REFLECT(GmeObjNotDesScriptt) {}

Ref<GmeObjNotDesScriptt> GmeObjNotDesScriptt::_instance;

GmeObjNotDesScriptt* GmeObjNotDesScriptt::Instance() {
    if (!_instance) {
        _instance = FindObjectOfType<GmeObjNotDesScriptt>();
        if (_instance) DontDestroyOnLoad(_instance->gameObject());
    }
    return _instance.get();
}

void GmeObjNotDesScriptt::Awake() {
    if (!_instance) {
        _instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        Destroy(gameObject());
    }
}

}  // namespace game
