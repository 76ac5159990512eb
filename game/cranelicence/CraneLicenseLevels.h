#pragma once
#include "engine/Script.h"

namespace game {

class MobileCraneController;

/// A crane licence lesson's own script: points the crane's guide line at the lesson's targets,
/// moves the lesson camera between its viewpoints and reports the lesson complete. Its
/// operations are bound to the lesson scene's events (targets reached, load picked or dropped).
class CraneLicenseLevels : public engine::Behaviour {
    CSIM_CLASS(CraneLicenseLevels, engine::Behaviour)
public:
    engine::Ref<MobileCraneController> CraneScript;
    engine::Ref<engine::GameObject> IntialTarget;
    engine::Ref<engine::GameObject> Cam;

    void Start() override;

    void ChangeTarget(engine::Transform* target);
    void ChangeCamPos(engine::Transform* pose);
    void LevelComplete();
};

}  // namespace game
