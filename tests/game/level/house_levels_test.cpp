// The house levels' own work, played in the real level scenes: what ends each level, and the
// shortcuts that must not.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/level/GamanagerScript.h"
#include "game/level/levelData.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::Vector3;

struct HouseLevel : leveltest::LevelWorld {
    void Start(int level) {
        Play(Mode::HouseConstruction, level);
        ASSERT_NE(gm().ls.get(), nullptr);
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(HouseLevel, TwoClosesTheCustomizationHintAndGivesTheControlsBack) {
    Start(2);
    world.Advance(5.5f);
    ASSERT_TRUE(Shown(gm().Customizebtn));
    EXPECT_FALSE(Shown(gm().Controls));
    world.Advance(6);
    EXPECT_FALSE(Shown(gm().Customizebtn));
    EXPECT_TRUE(Shown(gm().Controls));
    EXPECT_TRUE(Shown(gm().Redbtn));
}

}  // namespace
}  // namespace game
