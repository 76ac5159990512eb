#pragma once
// The steps both intro flights share: the level's camera and panels taken from the manager, the
// camera riding the animated mount, and everything handed back when the flight ends.
#include "engine/Script.h"
#include "game/level/GamanagerScript.h"

namespace game::intro {

/// The manager (the live one first) and the camera and panels the flight takes away.
inline void TakeLevelParts(engine::Ref<GamanagerScript>& gmRef, engine::Ref<engine::VehicleCamera>& cam,
                           engine::Ref<engine::GameObject>& driving,
                           engine::Ref<engine::GameObject>& equipment) {
    gmRef = GamanagerScript::instance ? GamanagerScript::instance.get()
                                      : engine::FindObjectOfType<GamanagerScript>();
    if (GamanagerScript* gm = gmRef.get()) {
        cam = gm->Vdxcam;
        driving = gm->VdxCtrls;
        equipment = gm->ExcavatorCtrls;
    }
}

/// Hides the panels and lifts the chase camera off its vehicle.
inline void Begin(engine::VehicleCamera* cam, engine::GameObject* driving, engine::GameObject* equipment) {
    engine::Hide(driving);
    engine::Hide(equipment);
    if (!cam) return;
    cam->SetEnabled(false);
    cam->transform()->SetParent(nullptr);
}

/// Puts the camera on the mount and the truck in motion.
inline void Mount(engine::VehicleCamera* cam, engine::GameObject* mount, engine::Animator* truck) {
    if (cam && mount) {
        engine::Transform* t = cam->transform();
        t->SetParent(mount->transform());
        t->SetLocalPosition(engine::Vector3::zero());
        t->SetLocalRotation(engine::Quaternion::identity());
    }
    if (truck) truck->SetEnabled(true);
}

/// The camera back on its own, the mount hidden and the truck stopped.
inline void End(engine::VehicleCamera* cam, engine::GameObject* mount, engine::Animator* truck) {
    if (cam) {
        cam->transform()->SetParent(nullptr);
        cam->SetEnabled(true);
    }
    engine::Hide(mount);
    if (truck) truck->SetEnabled(false);
}

}  // namespace game::intro
