#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

/// On the minimap: a tap toggles between the full map and the navigator; the map package's
/// icon listing fills the legend through IconLables.
class MapListner : public engine::Behaviour {
    CSIM_CLASS(MapListner, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<engine::MapNavigator> map;
    int click = 0;          ///< map toggles so far
    int count = 0;          ///< legend entries filled
    std::vector<GO> refer;  ///< legend entries, each with a child image and a child text
    GO panel, closeBut, RoamTut3, RoamTut4, RoamCanv;

    void Start() override;
    /// A tap on the minimap.
    void OnMapClick();
    void cross();
    void IconLables(engine::Sprite* icon, const std::string& name);
};

}  // namespace game
