#pragma once
// Holds the scene script ExcuvatorSandPart1Move: the boom joint.
#include "engine/Script.h"

namespace game {

/// The boom joint: the negative direction raises it.
class ExcuvatorSandPart1Move : public engine::Behaviour {
    CSIM_CLASS(ExcuvatorSandPart1Move, engine::Behaviour)
public:
    static engine::Ref<ExcuvatorSandPart1Move> Static;

    float speed = 0, speed2 = 0;
    bool ActiobBool = false;   ///< about -X
    bool ActiobBool2 = false;  ///< about +X

    void Start() override;
    void Update() override;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DOWNBtnClickDown();
    void DOWNBtnClickUp();
};

}  // namespace game
