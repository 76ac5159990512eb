#pragma once
// Holds the scene script ExcuvatorSandPart3: the bucket joint.
#include "engine/Script.h"

namespace game {

/// The bucket joint: positive curls it in (q.x above 0 holds a load), negative tips it out.
class ExcuvatorSandPart3 : public engine::Behaviour {
    CSIM_CLASS(ExcuvatorSandPart3, engine::Behaviour)
public:
    static engine::Ref<ExcuvatorSandPart3> Static;

    float speed = 0, speed2 = 0;
    bool ActiobBool = false;   ///< about -X
    bool ActiobBool2 = false;  ///< about +X

    void Start() override;
    void Update() override;

    void UPBtnClickDown();
    void UPBtnClickUp();
    void DownBtnClickDown();
    void DownBtnClickUp();
};

}  // namespace game
