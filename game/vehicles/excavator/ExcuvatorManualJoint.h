#pragma once
// Holds the scene script ExcuvatorPart1Move: a joint of the manual excavator.
#include "engine/Script.h"

namespace game {

/// A manual excavator joint on two press-and-hold buttons that shows which way it moves and hides
/// its hand hint once the button has been held long enough.
class ExcuvatorPart1Move : public engine::Behaviour {
    CSIM_CLASS(ExcuvatorPart1Move, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    float speed = 0, speed2 = 0;
    bool ActiobBool = false, ActiobBool2 = false;
    GO ForwardImage, NeutralImage, ReverseImage;
    GO Hand1;
    bool starter = false;
    float counter = 0;

    void Start() override;
    void Update() override;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();
};

/// Shows exactly one of the three direction images.
void ShowDirection(const engine::Ref<engine::GameObject>& forward,
                   const engine::Ref<engine::GameObject>& neutral,
                   const engine::Ref<engine::GameObject>& reverse, int direction);

}  // namespace game
