/*
 * Changes the camera when a collider tagged CamangleChange enters the trigger. Start looks up the
 * game manager and the tutorial once, and OnTriggerEnter works from those references. The hint
 * runs as a coroutine, so the switch to the wheel view does not wait for it.
 */
#include "game/vehicles/excavator/changeManualExc_Cam.h"

#include "game/core/LateBound.h"
#include "game/core/Tags.h"
#include "game/tutorials/manualexvtrtutor.h"

namespace game {

using namespace engine;

CSIM_REFLECT(changeManualExc_Cam) {
    CSIM_FIELD(otherAngWheelCAM);
    CSIM_FIELD(WheelCAMERA);
    CSIM_FIELD(GMScript);
    CSIM_FIELD(ManualEXC_Tut);
    CSIM_METHOD(showbucketUp);
}

namespace {

// The tutorial's bucket-up hint, read by name: the tutorial comes with its own work.
GameObject* BucketUpHint(manualexvtrtutor* tutor) {
    return tutor ? tutor->bucketup.get() : nullptr;
}

}  // namespace

void changeManualExc_Cam::Start() {
    GMScript = FindObjectOfType<GamanagerScript>();
    ManualEXC_Tut = FindLive<manualexvtrtutor>();
}

void changeManualExc_Cam::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(tags::CamangleChange)) return;
    GamanagerScript* gm = GMScript.get();
    if (gm && gm->Is(Mode::ManualExcavator) && gm->levelselected == 1) {
        if (WheelCAMERA && otherAngWheelCAM) {
            Transform* from = otherAngWheelCAM->transform();
            WheelCAMERA->transform()->SetPositionAndRotation(from->position(), from->rotation());
        }
        StartCoroutine(showbucketUp());
    }
    if (gm && gm->Vdxcam) gm->Vdxcam->SetView(static_cast<int>(VehicleCamera::View::Wheel));
}

Coroutine changeManualExc_Cam::showbucketUp() {
    co_await WaitForSeconds(1.5f);
    // The reference is kept across the second wait, so the object hidden is the one that was
    // shown. The hint appears 1.5 seconds after the trigger and goes at 4.5.
    Ref<GameObject> hint = BucketUpHint(ManualEXC_Tut.get());
    Show(hint);
    co_await WaitForSeconds(3);
    Hide(hint);
}

}  // namespace game
