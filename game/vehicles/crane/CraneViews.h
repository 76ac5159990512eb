#pragma once
// The crane's camera viewpoints, cycled by the camera button of the level and of the licence.
#include "engine/Script.h"
#include "game/vehicles/crane/MobileCraneController.h"

namespace game {

/// Viewpoint slots a camera button cycles through: the crane's viewpoints, then the follow camera.
inline constexpr int kCraneViewSlots = 4;

/// Puts the camera on the crane's viewpoint `view`, or back on its follow camera past the last.
inline void ShowCraneView(engine::VehicleCamera& cam, const MobileCraneController* crane, int view) {
    engine::SmoothFollow* follow = cam.GetComponent<engine::SmoothFollow>();
    const int views = crane ? static_cast<int>(crane->Campos.size()) : 0;
    if (view < views) {
        if (follow) follow->SetEnabled(false);
        if (engine::Transform* mount = crane->Campos[view].get()) {
            cam.transform()->SetParent(mount, false);
            cam.transform()->SetLocalPosition(engine::Vector3());
            cam.transform()->SetLocalRotation(engine::Quaternion::identity());
        }
    } else {
        cam.transform()->SetParent(nullptr, true);
        if (follow) follow->SetEnabled(true);
    }
}

}  // namespace game
