/*
 * Applies camera framing, vehicle tuning and sky changes for the openings. Each step leaves things
 * as they are when its target is unset, so openings can call them without checks of their own.
 */
#include "game/level/openings/OpeningSteps.h"

#include <cmath>

#include "engine/render/RenderSettings.h"

namespace game::openings {

using namespace engine;

void Frame(GamanagerScript& m, const Framing& f) {
    VehicleCamera* cam = m.Vdxcam.get();
    if (!cam) return;
    auto set = [](float& field, float value) {
        // NaN marks a value that was not given. It needs isnan, because NaN compares unequal even
        // to itself, and 0 or a negative number is a valid setting.
        if (!std::isnan(value)) field = value;
    };
    set(cam->tpsHeight, f.height);
    set(cam->tpsDistance, f.distance);
    set(cam->tpsPitch, f.pitch);
    set(cam->tpsOffsetX, f.offsetX);
    set(cam->tpsOffsetY, f.offsetY);
}

void SetVehicle(GamanagerScript& m, float massKg, float topSpeedKmh) {
    if (Rigidbody* rb = m.PlayerRB.get()) rb->SetMass(massKg);
    VehicleController* v = m.VDX_Controller_REF.get();
    // The stored reference may still be empty, so the player's own children are searched.
    if (!v && m.Player) v = m.Player->GetComponentInChildren<VehicleController>(true);
    if (!v) return;
    // The controller gives the body its own tuning mass when it builds, which may come later.
    v->mass = massKg;
    // Without a controller the method has returned already: the body has its new mass, but the top
    // speed is not set.
    v->maxspeed = topSpeedKmh;
}

void Sky(const Ref<Material>& sky) {
    if (Material* m = sky.get()) RenderSettings::SetSkybox(m);
}

}  // namespace game::openings
