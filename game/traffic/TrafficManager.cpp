#include "game/traffic/TrafficManager.h"

namespace game {

using namespace engine;

CSIM_REFLECT(TrafficManager) {
    CSIM_FIELD(TrafficObj);
    CSIM_METHOD(Activatraffic);
    CSIM_METHOD(Deactivatraffic);
}

// Traffic starts switched off until the player comes near.
void TrafficManager::Start() {
    Hide(TrafficObj);
}

void TrafficManager::OnEnable() {
    Hide(TrafficObj);
}

void TrafficManager::Activatraffic() {
    Show(TrafficObj);
}

void TrafficManager::Deactivatraffic() {
    Hide(TrafficObj);
}

}  // namespace game
