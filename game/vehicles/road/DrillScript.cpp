#include "game/vehicles/road/DrillScript.h"

#include "engine/core/TypeInfo.h"
#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "game/roam/PlayerScript.h"
#include "game/vehicles/road/RoadDrill.h"
#include "game/vehicles/road/RoadPiece.h"

namespace game {

using namespace engine;

CSIM_REFLECT(DrillScript) {
    CSIM_FIELD(RD);
    CSIM_FIELD(drillAnimator);
    CSIM_FIELD(PS);
    CSIM_FIELD(GM);
    CSIM_FIELD(biteHeight);
    CSIM_FIELD(drillSeconds);
    CSIM_FIELD(standSpeed);
    CSIM_FIELD(sprayReach);
    CSIM_FIELD(runButton);
    CSIM_FIELD(running);
    CSIM_FIELD(piece);
    CSIM_FIELD(drilled);
    CSIM_METHOD(DrillOn);
    CSIM_METHOD(DrillOff);
}

namespace {
bool IsDrilled(GameObject* crack) {
    GameObject* patch = roadpiece::Child(crack, 1);
    return patch && patch->activeSelf();
}
}  // namespace

void DrillScript::Start() {
    RD = FindObjectOfType<RoadDrill>();
    PS = FindLive<PlayerScript>();
    GM = FindObjectOfType<GamanagerScript>();
    // The drill excavator's level: its equipment panel carries the drill's run button.
    GamanagerScript* gm = GM.get();
    levelData* l = gm ? gm->ls.get() : nullptr;
    if (!gm || gm->roadconstructionMode != 1 || !l || l->Excavator != 1 || !l->Drill || !l->ControlRequired) return;
    Show(gm->ExcavatorCtrls);
    if (GameObject* panel = gm->ExcavatorCtrls.get())
        if (Transform* run = panel->transform()->Find(runButton)) run->gameObject()->SetActive(true);
}

void DrillScript::OnDisable() {
    running = false;
}

void DrillScript::DrillOn() {
    running = true;
    SetEnabled(drillAnimator, true);
    PlayDrillSound();
}

void DrillScript::DrillOff() {
    running = false;
    SetEnabled(drillAnimator, false);
}

bool DrillScript::Lowered() const {
    return transform()->position().y <= biteHeight;
}

bool DrillScript::MachineRunning() const {
    // A tool on no machine (a bench rig) works on its own.
    VehicleController* machine = gameObject()->GetComponentInParent<VehicleController>();
    return !machine || machine->engineRunning;
}

bool DrillScript::Standing() const {
    // A breaker works from a standing machine: dragged along the road it only scrapes.
    const Rigidbody* body = gameObject()->GetComponentInParent<Rigidbody>();
    if (!body) return true;
    Vector3 v = body->velocity();
    v.y = 0;
    return v.magnitude() <= standSpeed;
}

void DrillScript::OnTriggerEnter(Collider* other) {
    GameObject* lane = other ? other->gameObject() : nullptr;
    GamanagerScript* gm = GM.get();
    if (!lane || !gm) return;
    const int level = gm->levelselected;
    // The nozzle paints the line it passes over, not one beside it.
    if (lane->CompareTag(tags::RoadPaver) && (level == 11 || level == 13) && MachineRunning() &&
        roadpiece::Across(*transform(), lane) <= sprayReach)
        roadpiece::FadeToWhite(lane);
}

void DrillScript::OnTriggerStay(Collider* other) {
    GameObject* crack = other ? other->gameObject() : nullptr;
    GamanagerScript* gm = GM.get();
    if (!crack || !gm || gm->levelselected != 4 || !crack->CompareTag(tags::RoadDrill)) return;
    if (!running || !Lowered() || !MachineRunning() || !Standing() || IsDrilled(crack)) return;
    if (piece.get() != crack) {
        piece = crack;
        drilled = 0;
    }
    drilled += Time::fixedDeltaTime();
    if (drilled >= drillSeconds) Break(crack);
}

void DrillScript::Break(GameObject* crack) {
    SetEnabled(drillAnimator, true);
    PlayDrillSound();
    if (SpriteRenderer* s = roadpiece::Marking(crack)) s->SetEnabled(true);
    if (GameObject* patch = roadpiece::Child(crack, 1)) patch->SetActive(true);
    piece = nullptr;
    drilled = 0;
}

void DrillScript::PlayDrillSound() {
    if (PlayerScript* ps = PS.get())
        if (AudioSource* sound = ps->Drill.get()) sound->Play();
}

}  // namespace game
