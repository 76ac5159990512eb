#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;
class levelData;

/// The trigger handler on the player's vehicle: tagged zones of the level act on the level
/// manager and the level's configuration. Handled so far: the stunt ramps and finish, the
/// respawn points and the traffic zones.
class PlayerScript : public engine::Behaviour {
    CSIM_CLASS(PlayerScript, engine::Behaviour)
public:
    engine::Ref<GamanagerScript> GMScript;
    engine::Ref<levelData> LDScript;
    float rotationy = 0;  ///< the player vehicle's local yaw, degrees, every frame
    float rotspeed = 0.05f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    /// After a respawn: the stunt camera follows the truck's heading again.
    void RespawnTruck();

private:
    GamanagerScript* Manager();
    levelData* Level();
    /// The stunt camera stops turning with the truck while it spins.
    void FreezeStuntCamera(float damping);
    void Spin(engine::Vector3 angles);
    void RespawnAt(int point);
    void StuntFinish();

    bool finished_ = false;
};

}  // namespace game
