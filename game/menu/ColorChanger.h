#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// Paints the renderers under its object that use one of `paintMat`, in `wantedColor` or, with
/// `randomcolor`, in a random colour. Each renderer gets its own material copy.
class ColorChanger : public engine::Behaviour {
    CSIM_CLASS(ColorChanger, engine::Behaviour)
public:
    bool randomcolor = true;
    engine::Color wantedColor{1, 0, 0, 1};
    std::vector<engine::Ref<engine::Material>> paintMat;

    void Start() override;
    void Change();
};

}  // namespace game
