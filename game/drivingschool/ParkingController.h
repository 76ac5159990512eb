#pragma once
#include "engine/Script.h"

namespace game {

/// A parking bay's camera help: a close fork camera while the forks are in the bay, and a
/// button that steps the main camera through three fixed viewpoints.
class ParkingController : public engine::Behaviour {
    CSIM_CLASS(ParkingController, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> ForkCamera;
    engine::Ref<engine::Transform> camtargt1, camtargt2, camtargt3;
    int camcounter = 0;
    engine::Ref<engine::SmoothFollow> forkliftcamScript;
    engine::Ref<engine::GameObject> maincamera;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Changecamera();
    void dampingOff();

private:
    void GoTo(engine::Transform* viewpoint, bool follow);
};

}  // namespace game
