#include "game/vehicles/road/roadpaver.h"

#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"
#include "game/vehicles/road/RoadDrill.h"
#include "game/vehicles/road/RoadPiece.h"

namespace game {

using namespace engine;

CSIM_REFLECT(roadpaver) {
    CSIM_FIELD(RD);
    CSIM_FIELD(PS);
    CSIM_FIELD(GM);
    CSIM_FIELD(reach);
    CSIM_FIELD(paved);
}

void roadpaver::Start() {
    RD = FindObjectOfType<RoadDrill>();
    PS = FindLive<PlayerScript>();
    GM = FindObjectOfType<GamanagerScript>();
}

void roadpaver::OnTriggerEnter(Collider* other) {
    Pave(other);
}

void roadpaver::OnTriggerStay(Collider* other) {
    Pave(other);
}

void roadpaver::Pave(Collider* other) {
    GameObject* piece = other ? other->gameObject() : nullptr;
    GamanagerScript* gm = GM.get();
    if (!piece || !gm || !piece->CompareTag(tags::RoadPaver)) return;
    if (gm->levelselected != 9 && gm->levelselected != 11) return;
    // The screed lays asphalt only behind a running paver, and only where its middle runs over the
    // piece: grazing a piece with the screed's end leaves it bare. A tool on no machine works on
    // its own.
    VehicleController* machine = gameObject()->GetComponentInParent<VehicleController>();
    if (machine && !machine->engineRunning) return;
    if (roadpiece::Across(*transform(), piece) > reach) return;
    for (const Ref<GameObject>& p : paved)
        if (p.get() == piece) return;
    paved.emplace_back(piece);
    roadpiece::FadeToWhite(piece);
}

}  // namespace game
