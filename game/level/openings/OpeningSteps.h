#pragma once
// Steps shared by the level openings, the cut-scene ends and the manager's scene-bound helpers.
#include <cmath>

#include "engine/Script.h"
#include "game/level/GamanagerScript.h"

namespace game::openings {

/// The chase camera's object shown or hidden.
inline void Camera(GamanagerScript& m, bool on) {
    engine::SetActive(m.Vdxcam, on);
}

/// The engine is off: its start button shows.
inline void EngineOffButton(GamanagerScript& m) {
    engine::Show(m.Redbtn);
    engine::Hide(m.Greenbtn);
}

/// Play can begin: engine start button and the level's controls.
inline void Ready(GamanagerScript& m) {
    EngineOffButton(m);
    engine::Show(m.Controls);
}

/// Third-person framing of the chase camera; a value left unset keeps the camera's own.
struct Framing {
    float height = NAN, distance = NAN, pitch = NAN, offsetX = NAN, offsetY = NAN;
};
void Frame(GamanagerScript& m, const Framing& f);

/// The player's mass (kept through the vehicle's build) and top speed.
void SetVehicle(GamanagerScript& m, float massKg, float topSpeedKmh);

/// A sky material made the scene's sky, when set.
void Sky(const engine::Ref<engine::Material>& sky);

}  // namespace game::openings
