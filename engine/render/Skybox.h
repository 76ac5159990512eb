#pragma once
// Put beside a Camera to give that camera its own sky (for example the rain sky) instead of
// RenderSettings' skybox material.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Skybox : public Component {
    CSIM_CLASS(Skybox, Component)
public:
    Skybox() = default;
    Skybox(const Skybox& other) = default;

    Ref<Material> material;
};

}  // namespace engine
