/*
 * Passes five argument-free calls on: LevelCutScene goes to the level record, the other four to
 * the current GamanagerScript instance. Each looks up its target when called and does nothing if
 * there is none.
 */
#include "game/level/openings/CutSceneEvents.h"

#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CutSceneEvents) {
    CSIM_FIELD(level);
    CSIM_METHOD(LevelCutScene);
    CSIM_METHOD(VdxCamOn);
    CSIM_METHOD(ConstrucionlevelTwoCam);
    CSIM_METHOD(ThirdpersonControlTut);
    CSIM_METHOD(customTutOFF);
}

levelData* CutSceneEvents::Level() {
    // A found record is kept for later calls; while none is found, each call searches the parents
    // again.
    if (!level) level = GetComponentInParent<levelData>();
    return level.get();
}

void CutSceneEvents::LevelCutScene() {
    if (levelData* l = Level()) l->LevelCutScene();
}

void CutSceneEvents::VdxCamOn() {
    if (GamanagerScript* m = GamanagerScript::instance.get()) m->VdxCamOn();
}

void CutSceneEvents::ConstrucionlevelTwoCam() {
    if (GamanagerScript* m = GamanagerScript::instance.get()) m->ConstrucionlevelTwoCam();
}

void CutSceneEvents::customTutOFF() {
    if (GamanagerScript* m = GamanagerScript::instance.get()) m->customTutOFF();
}

void CutSceneEvents::ThirdpersonControlTut() {
    if (GamanagerScript* m = GamanagerScript::instance.get()) m->ThirdpersonControlTut();
}

}  // namespace game
