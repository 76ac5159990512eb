#pragma once
#include <vector>

#include "engine/Script.h"
#include "game/level/levelData.h"

namespace game {

/// One per excavator: the body swing, the set-up per mode, the part renderers that the sliders
/// highlight, and the help hints.
class ExcavatorController : public engine::Behaviour {
    CSIM_CLASS(ExcavatorController, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    static engine::Ref<ExcavatorController> Static;
    /// The bucket's solid scoop and the stones it carries: the scoop meets only stones.
    static constexpr int kScoopLayer = 16;
    static constexpr int kStoneLayer = 17;
    /// Cleared by the first hint change outside "LevelExca_2"; stays cleared for the run.
    static bool helpOpen;

    GO manualRelatedGo, manualCollider, autoRelatedGo, bodyExcavator, Drill, ExcBucket, PaverRoaddump;
    float rotationVal = 0;
    float TempRotationVal = 0;
    std::vector<GO> helpGo;
    bool helpOff = false;
    engine::Ref<engine::MeshRenderer> bodyMat, boomMat, armMat, bucketMat;
    engine::Ref<levelData> LS;

    void Awake() override;
    void Start() override;
    void Update() override;

    void rotateBtnClick(int rotateValDecide);
    void pointerUpBtn();
    void helpChangeFun(int helpCheckCounter);
};

}  // namespace game
