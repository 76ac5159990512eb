#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// Holder of a house level's loader drop arrows; the level record points at it.
class ConstructionModeDropArrows : public engine::Behaviour {
    CSIM_CLASS(ConstructionModeDropArrows, engine::Behaviour)
public:
    engine::Ref<GamanagerScript> GMscript;
    engine::Ref<engine::GameObject> LoaderPick_ArrowsREF;

    void Start() override;
};

}  // namespace game
