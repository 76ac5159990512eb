#pragma once
#include "engine/Script.h"

namespace game {

/// A manual excavator joint that only turns one way (+X); its up button ramps the rate and shows
/// the forward image but does not move it. At most one of its two hand hints is hidden.
class ExcuvatorPartMove3 : public engine::Behaviour {
    CSIM_CLASS(ExcuvatorPartMove3, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    float speed = 0, speed2 = 0;
    bool ActiobBool = false, ActiobBool2 = false;
    GO ForwardImage, NeutralImage, ReverseImage;
    GO Hand1, hand2;
    bool starter = false, downstart = false, Once = false;
    float counter = 0, downCounter = 0;

    void Start() override;
    void Update() override;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();
};

}  // namespace game
