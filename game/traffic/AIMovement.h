#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// A traffic car that drives round a fixed loop of waypoints at a steady speed, without the
/// vehicle package. Five sensor rays ahead stop it for other traffic and the player's vehicle;
/// it sounds its horn when blocked (again every 10 s while it stays blocked) and drives on when
/// the way is clear.
class AIMovement : public engine::Behaviour {
    CSIM_CLASS(AIMovement, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    std::vector<engine::Ref<engine::Transform>> transformsWayPoints;
    engine::Ref<engine::Transform> PathGroup;
    float speed = 0;  ///< units per second; 0 while stopped
    engine::Ref<engine::Transform> me;
    int intAICounter = 0;
    GO gobjTyre1, gobjTyre2, gobjTyre3, gobjTyre4, gobjTyre5, gobjTyre6;
    bool sixTyres = false;
    float sensorPlace = 0;
    float sensorLength = 5;
    float frontSensorstartpoint = 4.19f;
    float frontSensorSideDist = 1.28f;
    float frontSensorAngle = 30;
    bool Stop1 = false, Stop2 = false, Stop3 = false, Stop4 = false, Stop5 = false;
    bool TyresRotating = false;
    bool timestart = false;
    bool hitplayer = false;
    bool onceplayhorn = false;
    float distFrompath = 0;
    bool DestroyMe = false;
    float regularspeed = 0;
    engine::Ref<engine::AudioSource> TrafficHorn;
    float delaytime = 0;

    void Start() override;
    void Sensors();
    void LateUpdate() override;
    void playHorn();
    void againplayhorn();
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;

private:
    bool Blocked() const { return Stop1 || Stop2 || Stop3 || Stop4 || Stop5; }
    /// One sensor ray, looking from `reachBack` behind `from`: true when the nearest thing it
    /// sees is traffic or the player.
    bool Sense(engine::Vector3 from, engine::Vector3 direction, float reachBack);
    bool IsOwn(const engine::Collider* c) const;
    bool touchingPlayer_ = false;
};

}  // namespace game
