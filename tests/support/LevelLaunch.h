#pragma once
// What the menu writes when the player launches a level of the gameplay scene: the mode's
// selection flag alone set, the level to start, the device class. Shared by every test that starts
// a level as the menu does.
#include "app/Automation.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"

namespace engine::testing {

inline void WriteLevelLaunch(app::Automation& driver, game::Mode mode, int level) {
    namespace k = game::keys;
    driver.SetPrefInt(k::ConstructionMode, 0);
    driver.SetPrefInt(k::RoadConstructionMode, 0);
    for (game::Mode m : game::SharedSceneModes())
        if (!game::ModeOf(m).selectionFlag.empty())
            driver.SetPrefInt(game::ModeOf(m).selectionFlag, m == mode ? 1 : 0);
    driver.SetPrefInt(k::ConstrcutionLevels, mode == game::Mode::HouseConstruction ? 1 : 0);
    driver.SetPrefInt(k::FreeRoamMode, 0);
    driver.SetPrefInt(k::QuailitySetting, 4);
    driver.SetPrefInt(game::ModeOf(mode).levelStartKey, level);
}

}  // namespace engine::testing
