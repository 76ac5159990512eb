/*
 * Declares the arm joint, whose button methods write two flags that Update turns into rotation.
 */
#pragma once
#include "engine/Script.h"

namespace game {

/// The arm joint.
class ExcuvatorPartMove2 : public engine::Behaviour {
    CSIM_CLASS(ExcuvatorPartMove2, engine::Behaviour)
public:
    static engine::Ref<ExcuvatorPartMove2> Static;

    // speed is the rate of the -X turn and speed2 that of the +X turn.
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
