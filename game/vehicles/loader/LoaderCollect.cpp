/*
 * Changes the look of a RoadDrill-tagged road piece on contact, in level 5 only. The piece's
 * children are addressed by index, so their order in the scene matters.
 */
#include "game/vehicles/loader/LoaderCollect.h"

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"
#include "game/vehicles/road/RoadDrill.h"

namespace game {

using namespace engine;

CSIM_REFLECT(LoaderCollect) {
    CSIM_FIELD(roadDrill);
    CSIM_FIELD(playerScript);
    CSIM_FIELD(GMScript);
}

void LoaderCollect::Start() {
    roadDrill = FindObjectOfType<RoadDrill>();
    playerScript = FindObjectOfType<PlayerScript>();
    GMScript = FindObjectOfType<GamanagerScript>();
}

void LoaderCollect::OnTriggerEnter(Collider* other) {
    GamanagerScript* gm = GMScript.get();
    if (!gm || gm->levelselected != 5 || !other->CompareTag(tags::RoadDrill)) return;
    // Children: 0 the drilled marking, 1 the drilled look, 2 the cleared marking.
    Transform* piece = other->transform();
    // Gives null for a missing child or one without a SpriteRenderer, so an incomplete piece
    // changes only the parts it has.
    auto sprite = [&](int i) -> SpriteRenderer* {
        Transform* c = piece->childCount() > i ? piece->GetChild(i) : nullptr;
        return c ? c->GetComponent<SpriteRenderer>() : nullptr;
    };
    if (SpriteRenderer* first = sprite(0)) first->SetEnabled(false);
    if (SpriteRenderer* third = sprite(2)) third->SetEnabled(true);
    // This child is deactivated as a whole object, while the two markings only have their
    // renderers switched and stay active.
    if (piece->childCount() > 1) piece->GetChild(1)->gameObject()->SetActive(false);
}

}  // namespace game
