#pragma once
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/excavator/ExcuvatorPartMove2.h"
#include "game/vehicles/excavator/ExcuvatorSandBoom.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace game {

/// The manual and steering excavators' guided digging, on a pick-up or a drop zone: the vehicle is
/// held in the zone and arrows lead through arm, boom and bucket until the bucket has scooped, then
/// through arm and bucket at the drop zone until the load is dumped.
class manualexvtrtutor : public engine::Behaviour {
    CSIM_CLASS(manualexvtrtutor, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<engine::Slider> bucket, boom, armrotate, Bodyrotate;
    GO boomdown, boomup, armrotatdown, armrotatup, bucketdown, bucketup;
    GO LeftRight;
    bool Level4tutrpick = false;
    bool Level4tutrdrop = false;
    engine::Ref<engine::VehicleCamera> VdxCamscript;
    GO cam360anglepanel, vdxcontrols;
    engine::Ref<GamanagerScript> GMScript;
    engine::Ref<engine::BoxCollider> picktrigcolidr, droptricgcolidr;
    engine::Ref<engine::VehicleDashboardInput> MblBTN_ref;
    GO armrotatevalue;
    bool arm_rotatecheck = false;
    engine::Ref<ExcuvatorSandPart1Move> EXC_Sand_Part1;
    engine::Ref<ExcuvatorPartMove2> EXC_Sand_Part2;
    engine::Ref<ExcuvatorSandPart3> EXC_Sand_Part3;
    int jobcountr = 0;  ///< 0 arm, 1 boom, 2 bucket, 3 drop-arm, 4 drop-bucket, 5 done

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void checkrepaet();
    void Referencing_EXC_Moves();
    void RBIskfalse();

    engine::Coroutine ShowingTutorial();
    engine::Coroutine BucketDownTUT();
    engine::Coroutine showingReverseBTNSteerEXC();

private:
    void FindSceneParts();
    bool SteerMode() const;
    int Level() const;
};

}  // namespace game
