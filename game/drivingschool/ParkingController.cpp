/*
 * Shows ForkCamera while a collider tagged forkcamtrig is in the trigger, and moves maincamera
 * between viewpoints on request. Changecamera picks the viewpoint from camcounter, and GoTo makes
 * the camera its child, so the camera moves along with it. SmoothFollow is switched on for the
 * third viewpoint and off for the other two.
 */
#include "game/drivingschool/ParkingController.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ParkingController) {
    CSIM_FIELD(ForkCamera);
    CSIM_FIELD(camtargt1);
    CSIM_FIELD(camtargt2);
    CSIM_FIELD(camtargt3);
    CSIM_FIELD(camcounter);
    CSIM_FIELD(forkliftcamScript);
    CSIM_FIELD(maincamera);
    CSIM_METHOD(Changecamera);
    CSIM_METHOD(dampingOff);
}

void ParkingController::OnTriggerEnter(Collider* other) {
    if (other->gameObject()->CompareTag(tags::forkcamtrig)) Show(ForkCamera);
}

void ParkingController::OnTriggerStay(Collider* other) {
    if (other->gameObject()->CompareTag(tags::forkcamtrig)) Show(ForkCamera);
}

void ParkingController::OnTriggerExit(Collider* other) {
    if (other->gameObject()->CompareTag(tags::forkcamtrig)) Hide(ForkCamera);
}

// A missing viewpoint leaves the camera where it is, but the SmoothFollow switch still applies.
void ParkingController::GoTo(Transform* viewpoint, bool follow) {
    GameObject* cam = maincamera.get();
    if (cam && viewpoint) {
        cam->transform()->SetPositionAndRotation(viewpoint->position(), viewpoint->rotation());
        cam->transform()->SetParent(viewpoint);
    }
    if (cam)
        if (auto* smooth = cam->GetComponent<SmoothFollow>()) smooth->SetEnabled(follow);
}

// camcounter holds the next viewpoint, not the current one: 0, 1, 2, then 0 again. Any other value
// does nothing.
void ParkingController::Changecamera() {
    switch (camcounter) {
        case 0:
            GoTo(camtargt1.get(), false);
            camcounter = 1;
            break;
        case 1:
            GoTo(camtargt2.get(), false);
            camcounter = 2;
            break;
        case 2:
            GoTo(camtargt3.get(), true);
            camcounter = 0;
            break;
        default:
            break;
    }
}

void ParkingController::dampingOff() {
    if (SmoothFollow* s = forkliftcamScript.get()) s->rotationDamping = 0;
}

}  // namespace game
