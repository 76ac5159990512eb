/*
 * Starts a road piece's fade to white when the paver's trigger meets it. RoadWork's "pave" job
 * reads the same marking colour, so this fade is what finishes such an item.
 */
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
}

void roadpaver::Start() {
    RD = FindObjectOfType<RoadDrill>();
    PS = FindLive<PlayerScript>();
    GM = FindObjectOfType<GamanagerScript>();
}

void roadpaver::OnTriggerEnter(Collider* other) {
    GameObject* piece = other ? other->gameObject() : nullptr;
    // GM is looked up once, in Start; without it no piece is faded.
    GamanagerScript* gm = GM.get();
    if (!piece || !gm || !piece->CompareTag(tags::RoadPaver)) return;
    if (gm->levelselected == 9 || gm->levelselected == 11) roadpiece::FadeToWhite(piece);
}

}  // namespace game
