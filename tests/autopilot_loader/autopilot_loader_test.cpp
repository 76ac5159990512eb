// The autopilot over the forklift levels: each level must finish through the player's controls.
#include <gtest/gtest.h>

#include "autopilot_loader/Autopilot.h"

namespace {

class ForkliftLevels : public ::testing::TestWithParam<int> {};

TEST_P(ForkliftLevels, FinishesThroughTheControls) {
    engine::World world;
    world.MakeCurrent();
    autopilot::Pilot pilot(world);
    const autopilot::Outcome o = pilot.Play(game::Mode::Forklift, GetParam());
    EXPECT_TRUE(o.finished) << "stuck at " << o.where;
}

// The levels the autopilot is proven on; the others are played by hand so far.
INSTANTIATE_TEST_SUITE_P(Autopilot, ForkliftLevels, ::testing::Range(1, 6));

struct LoaderCase {
    game::Mode mode;
    int level;
};

class LoaderLevels : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderLevels, FinishesThroughTheControls) {
    engine::World world;
    world.MakeCurrent();
    autopilot::Pilot pilot(world);
    const autopilot::Outcome o = pilot.Play(GetParam().mode, GetParam().level);
    EXPECT_TRUE(o.finished) << "stuck at " << o.where;
}

// The levels the autopilot is proven on so far.
INSTANTIATE_TEST_SUITE_P(
    Autopilot, LoaderLevels,
    ::testing::Values(LoaderCase{game::Mode::Loader, 1}, LoaderCase{game::Mode::Loader, 2},
                      LoaderCase{game::Mode::Loader, 7}, LoaderCase{game::Mode::SteerLoader, 1},
                      LoaderCase{game::Mode::SteerLoader, 2}),
    [](const auto& info) {
        return std::string(info.param.mode == game::Mode::Loader ? "Loader" : "SteerLoader") +
               std::to_string(info.param.level);
    });

}  // namespace
