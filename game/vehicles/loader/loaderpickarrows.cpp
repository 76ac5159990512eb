/*
 * Reacts to what enters the pick area: a tagged stone switches the level's guide arrows and puts
 * the area to sleep, while a piece tagged RoadDrill in road level 5 reveals the debris.
 */
#include "game/vehicles/loader/loaderpickarrows.h"

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/loader/loaderstonecounter.h"

namespace game {

using namespace engine;

CSIM_REFLECT(loaderpickarrows) {
    CSIM_FIELD(GMScript);
    CSIM_FIELD(debris);
}

void loaderpickarrows::Start() {
    GMScript = FindObjectOfType<GamanagerScript>();
}

void loaderpickarrows::OnTriggerEnter(Collider* other) {
    GamanagerScript* gm = GMScript.get();
    levelData* level = gm ? gm->ls.get() : nullptr;
    if (other->CompareTag(tags::stone) || other->CompareTag(tags::newstones)) {
        if (level) {
            Hide(level->loaderfirstArrows);
            // StoneCHeck sets this flag when the first trench is full, so the next load is pointed
            // at the second one.
            if (loaderstonecounter::StoneFullTrench_1_bool) {
                Show(level->trenchTwo_arrows);
                Hide(level->loaderDropArrows);
            } else {
                Show(level->loaderDropArrows);
            }
            Hide(level->loaderPickArrows);
        }
        // With the box off, later stones of the same scoop no longer trigger this; it happens even
        // without level data.
        if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
    if (other->CompareTag(tags::RoadDrill) && gm && gm->Is(Mode::RoadConstruction) && gm->levelselected == 5)
        for (auto& d : debris) Show(d);
}

}  // namespace game
