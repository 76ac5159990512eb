/*
 * Click1 and click2 open and close a drag, and LateUpdate turns the pivot only in between, adding
 * pointer movement to a running yaw angle.
 */
#include "game/level/props/CameraRotate.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CameraRotate) {
    CSIM_FIELD(clicked);
    CSIM_FIELD(SmoothFollowCamera);
    CSIM_FIELD(RotatePanel);
    CSIM_FIELD(CarCamObj);
    CSIM_FIELD(xSpeed);
    CSIM_FIELD(minXLimit);
    CSIM_FIELD(maxXlimit);
    CSIM_FIELD(limitCamera);
    CSIM_FIELD(InputX);
    CSIM_FIELD(Xrotation);
    CSIM_METHOD(Click1);
    CSIM_METHOD(click2);
}

void CameraRotate::Start() {
    xSpeed = 75;
}

void CameraRotate::LateUpdate() {
    if (!clicked) return;
    // An axis value of 2 over a 0.02 s frame at speed 75 adds 3 degrees.
    InputX = Input::GetAxis("Mouse X") * xSpeed * Time::deltaTime();
    Xrotation += InputX;
    // Clamping the stored angle, not just the applied one, means a drag past a limit leaves no
    // excess to undo.
    if (limitCamera) Xrotation = Mathf::Clamp(Xrotation, minXLimit, maxXlimit);
    transform()->SetRotation(Quaternion::Euler(0, Xrotation, 0));
}

void CameraRotate::Click1() {
    clicked = true;
    if (SmoothFollow* f = SmoothFollowCamera.get()) f->rotationDamping = 1;
}

void CameraRotate::click2() {
    clicked = false;
    if (SmoothFollow* f = SmoothFollowCamera.get()) f->rotationDamping = 0;
}

}  // namespace game
