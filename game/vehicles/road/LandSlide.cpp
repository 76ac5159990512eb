#include "game/vehicles/road/LandSlide.h"

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/road/RoadConstruction.h"

namespace game {

using namespace engine;

CSIM_REFLECT(LandSlide) {
    CSIM_FIELD(Road);
    CSIM_METHOD(Roadcrack);
}

namespace {
// The road's own script may not have started yet, so the level is read from the manager.
int Level() {
    GamanagerScript* gm = GamanagerScript::instance.get();
    return gm ? gm->levelselected : 0;
}
}  // namespace

void LandSlide::Start() {
    Road = FindObjectOfType<RoadConstruction>();
    RoadConstruction* r = Road.get();
    const int level = Level();
    if (r && (level == 2 || level == 4)) r->Surface(r->RoadDamage);
}

void LandSlide::OnCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag(tags::stone)) Invoke(&LandSlide::Roadcrack, 2);
}

void LandSlide::Roadcrack() {
    RoadConstruction* r = Road.get();
    if (!r) return;
    const bool falling = Level() == 1;
    for (const auto& g : r->Rocksfall) SetActive(g, falling);
    r->Surface(r->RoadDamage);
}

}  // namespace game
