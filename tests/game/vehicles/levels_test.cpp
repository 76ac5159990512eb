// Every loader, steering-loader and forklift level loads with its vehicle's equipment and its task,
// its job in words on screen, and a timed level runs its countdown without failing at the start.
#include <gtest/gtest.h>

#include "game/vehicles/forklift/LifterController.h"
#include "game/vehicles/forklift/Palletload.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"
#include "game/vehicles/loader/loaderstonecounter.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

// One row per mode; levels is the last level number, and play runs from 1 up to and including it.
struct LevelCase {
    Mode mode;
    int levels;
};

// LevelWorld is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class VehicleLevels : public leveltest::LevelWorld, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(VehicleLevels, EachLevelHasItsEquipmentAndTask) {
    const LevelCase c = GetParam();
    for (int level = 1; level <= c.levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Play(c.mode, level);
        world.RunFrames(300);  // past the opening: a countdown must not fail the level at its start
        levelData* l = gm().ls.get();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "timer " << l->CarBustedtimer << " " << gm().usetimerGM;
        EXPECT_EQ(gm().levelselected, level);
        // The job in words, on screen.
        engine::Text* words = gm().levelinstructionmanual.get();
        ASSERT_NE(words, nullptr);
        EXPECT_TRUE(words->gameObject()->activeInHierarchy());
        EXPECT_GT(words->text.size(), 10u);
        EXPECT_EQ(words->text, l->Instruction);
        if (c.mode == Mode::Forklift) {
            EXPECT_NE(engine::FindObjectOfType<LifterController>(), nullptr);
            EXPECT_FALSE(l->palletdestination.empty());
            EXPECT_EQ(l->Pallets.size(), l->palletdestination.size() + 1);
            EXPECT_EQ(l->pickparrw.size(), l->palletdestination.size() + 1);
            auto* first = engine::FindObjectOfType<Palletload>();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->totalpallets, static_cast<int>(l->palletdestination.size()));
        } else {
            EXPECT_NE(CatterpillarBladeMove::StaTic_CPBM.get(), nullptr);
            EXPECT_NE(CatterpillarBladeRotation::StaTic_CPBR.get(), nullptr);
            auto* counter = engine::FindObjectOfType<loaderstonecounter>();
            ASSERT_NE(counter, nullptr);
            EXPECT_LE(counter->countstones,
                      static_cast<int>(engine::GameObject::FindGameObjectsWithTag("stone").size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, VehicleLevels,
                         ::testing::Values(LevelCase{Mode::Loader, 16}, LevelCase{Mode::SteerLoader, 17},
                                           LevelCase{Mode::Forklift, 17}));

}  // namespace
}  // namespace game
