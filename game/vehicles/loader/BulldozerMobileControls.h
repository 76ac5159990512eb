#pragma once
#include "engine/Script.h"

namespace game {

/// The loader's two joint sliders: left of the neutral 0.5 runs a joint's negative direction,
/// right of it the positive one; release clears that direction and recentres the slider.
class BulldozerMobileControls : public engine::Behaviour {
    CSIM_CLASS(BulldozerMobileControls, engine::Behaviour)
public:
    engine::Ref<engine::Slider> LoaderArmRotate, LoaderBucketRotate;

    void Start() override;
    void loaderArmRotate();
    void loaderArmRotateStop();
    void loaderBladeRotate();
    void loaderBladeRotateStop();
    void assignloaderController() {}
};

}  // namespace game
