#pragma once
#include "engine/Script.h"

namespace game {

/// A traffic zone: its group of cars runs only while the player is inside the zone. The player's
/// trigger handler switches it on entering and off leaving.
class TrafficManager : public engine::Behaviour {
    CSIM_CLASS(TrafficManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> TrafficObj;
    /// The group's cars (its children) are thinned by the device class: class 5 runs them all,
    /// lower classes a share of them, at least one.
    bool scaleWithDevice = false;

    /// Cars of `total` that run on device class `deviceClass` (1..5).
    static int CarsFor(int total, int deviceClass);

    void Start() override;
    void Activatraffic();
    void Deactivatraffic();

protected:
    void OnEnable() override;
};

}  // namespace game
