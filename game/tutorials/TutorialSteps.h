#pragma once
// Small steps the excavator tutorials share: locking levers, holding the player's vehicle, turning
// the chase camera, and finding the gameplay scene's controls for a zone that lives in a level
// scene (a level file cannot name objects of the gameplay scene).
#include <string_view>

#include "engine/Script.h"
#include "game/level/GamanagerScript.h"

namespace game::tutorial {

/// A locked lever is not interactable; unlocking makes it interactable again.
inline void Lock(const engine::Ref<engine::Slider>& lever, bool locked = true) {
    if (engine::Slider* s = lever.get()) s->SetInteractable(!locked);
}
inline void Unlock(const engine::Ref<engine::Slider>& lever) {
    Lock(lever, false);
}
/// The lever's value, or the neutral 0.5 when there is none.
inline float Value(const engine::Ref<engine::Slider>& lever) {
    const engine::Slider* s = lever.get();
    return s ? s->value : 0.5f;
}
/// The x component of the joint's local rotation, which the joint limits also test.
template <class Joint>
bool JointX(const engine::Ref<Joint>& joint, float& x) {
    const Joint* j = joint.get();
    if (!j) return false;
    x = j->transform()->localRotation().x;
    return true;
}

inline void Orbit(const engine::Ref<engine::VehicleCamera>& cam, float x, float y) {
    if (engine::VehicleCamera* c = cam.get()) {
        c->orbitX = x;
        c->orbitY = y;
    }
}

/// Holding the vehicle makes its body kinematic, so it cannot roll; releasing makes it dynamic.
inline void HoldVehicle(const GamanagerScript* gm, bool held) {
    if (!gm) return;
    if (engine::Rigidbody* rb = gm->PlayerRB.get()) rb->SetIsKinematic(held);
}

/// The lever slider of the manager's control object (`Armrotate`, `bucketrotate`, ...).
inline engine::Slider* SliderOf(const engine::Ref<engine::GameObject>& control) {
    engine::GameObject* go = control.get();
    return go ? go->GetComponent<engine::Slider>() : nullptr;
}

/// In the manual modes the levers are the press-and-hold pairs: each pair moves a lever of the
/// equipment panel's "ManualButtons/Levers" (low side 0, high side 1, 0.5 when let go), named as
/// the button excavator's sliders.
inline engine::Slider* ManualLever(const GamanagerScript* gm, std::string_view name) {
    engine::GameObject* panel = gm ? gm->ExcavatorCtrls.get() : nullptr;
    if (!panel) return nullptr;
    engine::Transform* t = panel->transform()->Find(std::string("ManualButtons/Levers/") + std::string(name));
    return t ? t->gameObject()->GetComponent<engine::Slider>() : nullptr;
}

/// Fills each unset lever from the gameplay scene: the button excavator's sliders, or the manual
/// modes' levers.
inline void FindLevers(const GamanagerScript* gm, bool manual, engine::Ref<engine::Slider>& bucket,
                       engine::Ref<engine::Slider>& boom, engine::Ref<engine::Slider>& arm,
                       engine::Ref<engine::Slider>& body) {
    if (!gm) return;
    struct Entry {
        engine::Ref<engine::Slider>& lever;
        const engine::Ref<engine::GameObject>& slider;
        const char* name;
    };
    for (Entry e :
         {Entry{bucket, gm->bucketrotate, "bucketrotate"}, Entry{boom, gm->Boomrotate, "Boomrotate"},
          Entry{arm, gm->Armrotate, "Armrotate"}, Entry{body, gm->bodyrotate, "bodyrotate"}}) {
        if (e.lever) continue;
        e.lever = manual ? ManualLever(gm, e.name) : SliderOf(e.slider);
    }
}

}  // namespace game::tutorial
