#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;
class levelData;
class Level9;
class Respawn;
class loaderpickarrows;
class LandSlideRemove;

/// The trigger handler on the player's vehicle and on the free-roam person: tagged zones of the
/// levels and of the free-roam world act on the level manager, the level's configuration and
/// the free-roam manager.
class PlayerScript : public engine::Behaviour {
    CSIM_CLASS(PlayerScript, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<GamanagerScript> GMScript;
    engine::Ref<levelData> LDScript;
    engine::Ref<Level9> level9;
    engine::Ref<Respawn> RS;
    engine::Ref<loaderpickarrows> LPA;
    float vdxamXorbitvalue = 0, vdxamYorbitvalue = 0;
    GO truckunloadGjob;     ///< the dump zone the truck stands in
    float resultangle = 0;  ///< heading difference between truck and dump zone, degrees
    float waittime = 0;     ///< seconds spent in the dump zone
    int levelcontinue = 0;  ///< 1 once a task hand-over started
    GO PlayerBulldozerSit;
    engine::Ref<engine::Animation> AnimatorTruck, Animedrill;
    GO SmokeEffect1, SmokeEffect2;
    engine::Ref<LandSlideRemove> LSR;
    engine::Ref<engine::AudioSource> Drill;
    float rotationy = 0;  ///< the player vehicle's local yaw, degrees, every frame
    float rotspeed = 0.05f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Delayed steps.
    void RespawnTruck();  ///< after a respawn: the stunt camera follows the truck's heading again
    void Delayloader();
    void SpeedeffectOff();
    void InvokeControls();
    void drillAnime();
    void camBtn();
    // Road re-creation steps run by the level scene.
    void playerInstantTruck();
    void playerInstantEXC();

    /// Shortest angle between two headings, degrees (0..180).
    static float HeadingDifference(float a, float b);

private:
    GamanagerScript* Manager();
    levelData* Level();
    /// The stunt camera stops turning with the truck while it spins.
    void FreezeStuntCamera(float damping);
    void Spin(engine::Vector3 angles);
    void RespawnAt(int point);
    void StuntFinish();
    void LevelFinish(bool construction);
    void CameraOn(bool on);
    void TaskResume();
    void UpdateDialogue();
    void MoveLandslideStones(engine::GameObject* zone);
    void OfferMission(const std::string& mission);
    static GO MissionOffer(GamanagerScript& gm, const std::string& mission);
    void ShowOffer(GO offer);
    /// Leaving a pad closes its offer (and only its own).
    void CloseOfferOf(engine::GameObject* zone);
    bool InHouse() const;
    bool OnFoot() const;
    bool InRoad() const;
    int LevelNumber() const;

    bool finished_ = false;
    GO openOffer_;  ///< the free-roam offer this handler showed, until its pad is left
};

}  // namespace game
