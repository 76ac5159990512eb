#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

/// On the bucket's trigger: takes a load at a pick pile while the bucket is curled in, drops it
/// at a drop zone while tipped out, and advances the level's numbered dig-and-dump task.
class sand_controller : public engine::Behaviour {
    CSIM_CLASS(sand_controller, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    GO bucketFull, sandparticles;
    engine::Ref<ExcuvatorSandPart3> buckScript;
    int pickdropscalculation = 0;
    engine::Ref<GamanagerScript> GMscriipt;
    engine::Ref<levelData> LDScript;
    engine::Ref<leveldata1> LD1;
    bool Onetimebool = false;
    bool vdxamrotateOncepick = false;
    bool vdxamrotateOnceDrop = false;
    /// The completing debris drop has happened; it is not repeated while the bucket stays tipped.
    bool debrisCompleted = false;

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;

    void Offsandparticles();
    void Tasks();
    void Camlevel6Road();
    void excvatordisable();
    engine::Coroutine Job_mode1_lvl6_CameraActive();
    engine::Coroutine Job_Mode1_lvl7_cameraActive();
    engine::Coroutine Job_mode1_lvl9_CameraActive();
    engine::Coroutine Job_mode1_lvl10_CameraActive();
    engine::Coroutine Job_mode1_lvl13_CameraActive();
    engine::Coroutine Job_mode1_lvl13_job3CameraActive();

private:
    bool BucketCurled() const;
    bool BucketTipped() const;
    void FindManager();
    void CameraToWorkView();
    void PickCommon(std::string_view tag);
    void SandPick();
    void DropCommon();
    void DropSand();
    void DebrisDrop(bool completes);
    void MarkerSteps(int n);
    engine::Coroutine JobShot(GO GamanagerScript::*camera, float before, float hold, bool enableCam);
};

}  // namespace game
