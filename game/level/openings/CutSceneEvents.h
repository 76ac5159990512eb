#pragma once
#include "engine/Script.h"

namespace game {

class levelData;

/// Sits on a level's cut-scene camera mount: its animation's events arrive here and go on to the
/// level record and the level manager, which live on other objects.
class CutSceneEvents : public engine::Behaviour {
    CSIM_CLASS(CutSceneEvents, engine::Behaviour)
public:
    /// The level's record; the one above this object when unset.
    engine::Ref<levelData> level;

    void LevelCutScene();
    void VdxCamOn();
    void ConstrucionlevelTwoCam();
    void ThirdpersonControlTut();
    void customTutOFF();

private:
    levelData* Level();
};

}  // namespace game
