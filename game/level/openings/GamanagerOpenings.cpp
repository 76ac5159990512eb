// The level manager's helpers that the level scenes' cut-scene animations and buttons call.
#include "game/level/GamanagerScript.h"
#include "game/level/openings/OpeningSteps.h"

namespace game {

using namespace engine;
using namespace openings;

// Switches scene objects on and off for the moments when a cut scene, tutorial or loading step
// hands over to play. The methods share no sequence of their own: each sets the chase camera,
// buttons and level objects it needs, and tolerates a missing level record. This one acts only in
// house mode, where level 5 gets its player and start object instead of the chase camera.
void GamanagerScript::VdxCamOn() {
    if (!Is(Mode::HouseConstruction)) return;
    levelData* l = ls.get();
    if (levelselected == 1) {
        Camera(*this, true);
        if (l) {
            Hide(l->Playerthird);
            Hide(l->CutScenelevel1);
        }
    }
    if (levelselected != 5) {
        Camera(*this, true);
    } else {
        Show(Player);
        if (l) Show(l->Level1Start);
    }
}

void GamanagerScript::ThirdpersonControlTut() {
    if (levelData* l = ls.get()) Show(l->Playerthird);
    Camera(*this, false);
    Hide(Controls);
}

void GamanagerScript::ConstrucionlevelTwoCam() {
    Camera(*this, false);
}

void GamanagerScript::customTutOFF() {
    Hide(Customizebtn);
    Show(Controls);
    Show(Redbtn);
    Show(ExcavatorCtrls);
}

void GamanagerScript::SkipOpeningCutScene() {
    Camera(*this, true);
    levelData* l = ls.get();
    if (l) {
        Hide(l->CutScenelevel1);
        l->RoadConstructionArea = false;
    }
    EngineOffButton(*this);
    if (l) Show(l->Level1Start);
    Show(Controls);
    Hide(Skipp);
    DialogueBoxActivate();
}

void GamanagerScript::delayRoad() {
    Hide(Loadmid);
    Show(Player);
    levelData* l = ls.get();
    // An empty list or an unset first entry leaves this null; the truck is then not created, but
    // the camera and controls still come on.
    Transform* at = l && !l->RespawnPos.empty() ? l->RespawnPos[0].get() : nullptr;
    if (at) CreateVehicle(Truck, at->position(), at->rotation());
    if (l) Hide(l->CameraRoad);
    Camera(*this, true);
    Show(Controls);
}

}  // namespace game
