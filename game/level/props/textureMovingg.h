#pragma once
#include "engine/Script.h"

namespace game {

/// Scrolls its material's texture (belts, water, arrows on the road).
class textureMovingg : public engine::Behaviour {
    CSIM_CLASS(textureMovingg, engine::Behaviour)
public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    bool scroll = true;

    void FixedUpdate() override;
    void DoActivateTrigger();
};

}  // namespace game
