#pragma once
#include "engine/Script.h"

namespace game {

class GamanagerScript;

/// The mountain road's state per level (landslide, cracks, dirt, new surface) and the scenery
/// kept per device class.
class RoadConstruction : public engine::Behaviour {
    CSIM_CLASS(RoadConstruction, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    std::vector<GO> RoadCracks, Rocksfall, Landslidesollider;
    GO Buildings, Mountains;
    engine::Ref<engine::Material> RoadFixed, RoadDamage, dirt, Roadplain, NewRoad;
    engine::Ref<GamanagerScript> GM;

    void Start() override;
    /// The surface look of the running level.
    void RoadDirt();
    /// Gives every road piece `look`; a missing material leaves the pieces as they are.
    void Surface(const engine::Ref<engine::Material>& look);
};

}  // namespace game
