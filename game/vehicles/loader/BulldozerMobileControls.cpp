/*
 * Turns two sliders into direction flags on the arm and the blade, which do the moving themselves.
 * Drag handlers go through Drive, release handlers through Stop, and both reach the joint through
 * its static reference.
 */
#include "game/vehicles/loader/BulldozerMobileControls.h"

#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"

namespace game {

using namespace engine;

CSIM_REFLECT(BulldozerMobileControls) {
    CSIM_FIELD(LoaderArmRotate);
    CSIM_FIELD(LoaderBucketRotate);
    CSIM_METHOD(loaderArmRotate);
    CSIM_METHOD(loaderArmRotateStop);
    CSIM_METHOD(loaderBladeRotate);
    CSIM_METHOD(loaderBladeRotateStop);
    CSIM_METHOD(assignloaderController);
}

namespace {

constexpr float kNeutral = 0.5f;

template <class Joint>
void Drive(Slider* s, Joint* joint) {
    if (!s || !joint) return;
    // A value of 0.3 selects ActiobBool and 0.7 selects ActiobBool2. Clearing the opposite flag
    // matters when one drag crosses the middle; at exactly 0.5 both flags stay as they were.
    if (s->value < kNeutral) {
        joint->ActiobBool = true;
        joint->ActiobBool2 = false;
    } else if (s->value > kNeutral) {
        joint->ActiobBool2 = true;
        joint->ActiobBool = false;
    }
}

template <class Joint>
void Stop(Slider* s, Joint* joint) {
    if (!s) return;
    // Let go anywhere, even back at the middle, the blade stops.
    if (joint) {
        joint->ActiobBool = false;
        joint->ActiobBool2 = false;
    }
    // Recentring after the flags are cleared cannot restart the joint, since Drive does nothing at
    // 0.5.
    s->SetValue(kNeutral);
}

}  // namespace

void BulldozerMobileControls::Start() {
    if (Slider* s = LoaderArmRotate.get()) s->SetValue(kNeutral);
    if (Slider* s = LoaderBucketRotate.get()) s->SetValue(kNeutral);
}

void BulldozerMobileControls::loaderArmRotate() {
    Drive(LoaderArmRotate.get(), CatterpillarBladeMove::StaTic_CPBM.get());
}
void BulldozerMobileControls::loaderArmRotateStop() {
    Stop(LoaderArmRotate.get(), CatterpillarBladeMove::StaTic_CPBM.get());
}
void BulldozerMobileControls::loaderBladeRotate() {
    Drive(LoaderBucketRotate.get(), CatterpillarBladeRotation::StaTic_CPBR.get());
}
void BulldozerMobileControls::loaderBladeRotateStop() {
    Stop(LoaderBucketRotate.get(), CatterpillarBladeRotation::StaTic_CPBR.get());
}

}  // namespace game
