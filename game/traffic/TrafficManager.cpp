/*
 * Switches a traffic zone's car group on and off. Switching on can also thin the group, keeping
 * the first children active in a number scaled by the stored quality setting.
 */
#include "game/traffic/TrafficManager.h"

#include <algorithm>

#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(TrafficManager) {
    CSIM_FIELD(TrafficObj);
    CSIM_FIELD(scaleWithDevice);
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

int TrafficManager::CarsFor(int total, int deviceClass) {
    if (total <= 0) return 0;
    const int cls = std::clamp(deviceClass, 1, 5);
    // Rounds the share up in whole numbers: 7 cars on class 3 give (21 + 4) / 5 = 5, and 2 on
    // class 1 give 1.
    return std::max(1, (total * cls + 4) / 5);
}

void TrafficManager::Activatraffic() {
    Show(TrafficObj);
    GameObject* group = TrafficObj.get();
    if (!scaleWithDevice || !group) return;
    Transform* t = group->transform();
    const int run = CarsFor(t->childCount(), PlayerPrefs::GetInt(keys::QuailitySetting, 3));
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(i < run);
}

void TrafficManager::Deactivatraffic() {
    Hide(TrafficObj);
}

}  // namespace game
