#include "game/level/props/lookatcamera.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(lookatcamera) {
    CSIM_FIELD(target);
}

void lookatcamera::Start() {
    Face();
}

void lookatcamera::LateUpdate() {
    Face();
}

// Taken afresh each time: cut scenes hand the main camera from one object to another.
void lookatcamera::Face() {
    GameObject* cam = GameObject::FindWithTag(tags::MainCamera);
    target = cam ? cam->transform() : nullptr;
    if (Transform* t = target.get()) transform()->LookAt(t);
}

}  // namespace game
