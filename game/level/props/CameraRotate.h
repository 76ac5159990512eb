#pragma once
#include "engine/Script.h"

namespace game {

/// Turns a camera pivot left and right while the player drags on the rotate area, within limits.
class CameraRotate : public engine::Behaviour {
    CSIM_CLASS(CameraRotate, engine::Behaviour)
public:
    bool clicked = false;
    engine::Ref<engine::SmoothFollow> SmoothFollowCamera;
    engine::Ref<engine::GameObject> RotatePanel;
    engine::Ref<engine::GameObject> CarCamObj;
    float xSpeed = 0;
    float minXLimit = -160;
    float maxXlimit = -67;
    bool limitCamera = true;
    float InputX = 0;
    float Xrotation = 0;

    void Start() override;
    void LateUpdate() override;
    /// Press on the rotate area.
    void Click1();
    /// Release of the rotate area.
    void click2();
};

}  // namespace game
