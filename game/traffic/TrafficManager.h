#pragma once
#include "engine/Script.h"

namespace game {

/// A traffic zone: its group of cars runs only while the player is inside the zone. The player's
/// trigger handler switches it on entering and off leaving.
class TrafficManager : public engine::Behaviour {
    CSIM_CLASS(TrafficManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> TrafficObj;

    void Start() override;
    void Activatraffic();
    void Deactivatraffic();

protected:
    void OnEnable() override;
};

}  // namespace game
