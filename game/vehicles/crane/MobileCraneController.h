#pragma once
#include <vector>

#include "game/vehicles/crane/CS_Controller.h"

namespace game {

class RopeControllerSimple;
class LineRendererArrow;

/// The mobile crane: slew, luff, telescope, outriggers and rope, one motion at a time from the
/// on-screen buttons (codes 1 to 10), applied every physics step while its button is held.
class MobileCraneController : public CS_Controller {
    CSIM_CLASS(MobileCraneController, CS_Controller)
public:
    using GO = engine::Ref<engine::GameObject>;

    std::vector<engine::Ref<engine::Transform>> Campos;
    engine::Event onFeetUp, onFeetDown;
    GO player, body, arm1, arm2, arm3, arm4, feet1, feet2, hook, rope, coil;
    float bodyTorqueValue = 20;                 ///< slew, degrees per second
    float arm1TorqueValue = 6;                  ///< luff, degrees per second
    float arm4AddForceValue = 10;               ///< telescope step per physics step, metres along local x
    float arm1UpLimit = 60, arm1DownLimit = 6;  ///< boom angle, local Euler z, degrees
    float arm2ForwardLimit = 11.53f, arm2BackwardLimit = 4.61f;
    float arm3ForwardLimit = 7.66f, arm3BackwardLimit = 0.66f;
    float arm4ForwardLimit = 7, arm4BackwardLimit = 0.51f;
    float feetUpLimit = 0.5f, feetDownLimit = 0.08f;  ///< outrigger local y, metres
    engine::Ref<engine::Material> materialToBeChangeWith;
    engine::Ref<engine::Material> tempMaterial;
    int canvasButtonValue = 0;
    std::vector<int> CanvasbuttonsPressed;
    std::vector<int> materialsChangedList;
    bool playerNeedsSomething = false;
    engine::Ref<engine::AudioSource> feetLiftSound;
    engine::Ref<RopeControllerSimple> coilScript;
    engine::Ref<LineRendererArrow> rendererArrow;
    engine::Ref<engine::Transform> Target;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void startOperating(int val);
    void stopOperating();
    void makingListEmpty();
    void resetCrane();
    engine::Coroutine resetCraneLoop();
    void Assigntarget();
    void ChangeTarget(engine::Transform* target);
    void FixTag();

    using CS_Controller::Inititate;
    void Inititate() override;
    void CompleteTask() override;
    void ObjectPicked(CS_Pickable* load) override;
    void ObjectDropped(CS_Pickable* load) override;

private:
    void Move(int code, float stepSeconds);
    std::vector<engine::GameObject*> PartsOf(int code) const;
    void Restore(int code);
    void Highlight(int code);
};

}  // namespace game
