#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace game {

/// Control selector: one highlight per input option, in the order of "controls"
/// (0 steering wheel, 1 on-screen buttons, 2 tilt).
class controllerSelection : public engine::Behaviour {
    CSIM_CLASS(controllerSelection, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::Image>> BgImg;

    void OnEnable() override;
    void changeController(int option);

private:
    void Highlight(int option);
};

}  // namespace game
