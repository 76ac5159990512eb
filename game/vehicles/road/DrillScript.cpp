/*
 * Reacts to road pieces touching the drill, choosing by their tag and the current level. In level
 * 4 a piece is shown as drilled, with animation and sound; in levels 11 and 13 its marking is
 * faded instead. The manager and the sound's owner are looked up once, in Start.
 */
#include "game/vehicles/road/DrillScript.h"

#include "engine/core/TypeInfo.h"
#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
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
}

void DrillScript::Start() {
    RD = FindObjectOfType<RoadDrill>();
    PS = FindLive<PlayerScript>();
    GM = FindObjectOfType<GamanagerScript>();
}

void DrillScript::OnTriggerEnter(Collider* other) {
    GameObject* piece = other ? other->gameObject() : nullptr;
    GamanagerScript* gm = GM.get();
    if (!piece || !gm) return;
    const int level = gm->levelselected;
    if (piece->CompareTag(tags::RoadDrill) && level == 4) {
        SetEnabled(drillAnimator, true);
        PlayDrillSound();
        // A piece without a marking or without that child skips just that step.
        if (SpriteRenderer* s = roadpiece::Marking(piece)) s->SetEnabled(true);
        if (GameObject* drilled = roadpiece::Child(piece, 1)) drilled->SetActive(true);
    } else if (piece->CompareTag(tags::RoadPaver) && (level == 11 || level == 13)) {
        roadpiece::FadeToWhite(piece);
    }
}

void DrillScript::PlayDrillSound() {
    // Both the player script and its audio source are optional; without them the drill works
    // silently.
    if (PlayerScript* ps = PS.get())
        if (AudioSource* sound = ps->Drill.get()) sound->Play();
}

}  // namespace game
