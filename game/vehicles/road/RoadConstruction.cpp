/*
 * Dresses the road scene for the selected level. Outside road construction mode Start only finds
 * the manager; otherwise it shows the landslide in level 1, sets the scenery by the quality
 * setting, and schedules RoadDirt, which picks the surface look one second later. Surface does the
 * repainting and also serves LandSlide.
 */
#include "game/vehicles/road/RoadConstruction.h"

#include "game/core/Keys.h"
#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(RoadConstruction) {
    CSIM_FIELD(RoadCracks);
    CSIM_FIELD(Rocksfall);
    CSIM_FIELD(Landslidesollider);
    CSIM_FIELD(Buildings);
    CSIM_FIELD(Mountains);
    CSIM_FIELD(RoadFixed);
    CSIM_FIELD(RoadDamage);
    CSIM_FIELD(dirt);
    CSIM_FIELD(Roadplain);
    CSIM_FIELD(NewRoad);
    CSIM_FIELD(GM);
    CSIM_METHOD(RoadDirt);
}

void RoadConstruction::Start() {
    GM = FindObjectOfType<GamanagerScript>();
    GamanagerScript* gm = GM.get();
    if (!gm || !gm->Is(Mode::RoadConstruction)) return;
    if (gm->levelselected == 1) {
        for (const GO& g : Landslidesollider) Show(g);
        for (const GO& g : Rocksfall) Show(g);
    }
    // A value outside 1 to 5, such as 0, leaves buildings and mountains as the scene has them.
    const int q = PlayerPrefs::GetInt(k::QuailitySetting);
    if (q >= 1 && q <= 3) {
        Hide(Buildings);
        Hide(Mountains);
    } else if (q == 4 || q == 5) {
        Show(Buildings);
        Show(Mountains);
    }
    Invoke(&RoadConstruction::RoadDirt, 1);
}

void RoadConstruction::RoadDirt() {
    GamanagerScript* gm = GM.get();
    if (!gm) return;
    switch (gm->levelselected) {
        case 2:
        case 4:
            Surface(RoadDamage);
            break;
        case 6:
        case 7:
        case 9:
            Surface(dirt);
            break;
        case 11:
            Surface(NewRoad);
            break;
        case 13:
            Surface(Roadplain);
            break;
        // Other levels, such as 1, keep the material the pieces already have.
        default:
            break;
    }
}

void RoadConstruction::Surface(const Ref<Material>& look) {
    Material* m = look.get();
    // An unset material leaves the road as it is instead of blanking it.
    if (!m) return;
    for (const GO& g : RoadCracks)
        if (GameObject* piece = g.get())
            if (Renderer* r = piece->GetComponent<Renderer>()) r->SetMaterial(m);
}

}  // namespace game
