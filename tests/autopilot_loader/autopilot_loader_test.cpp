// The autopilot over the forklift levels: each level must finish through the player's controls.
#include <gtest/gtest.h>

#include <cstdlib>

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

// The levels the autopilot is proven on; in the others its simple driving still loses its way
// between stacks.
INSTANTIATE_TEST_SUITE_P(Autopilot, ForkliftLevels, ::testing::Values(1, 2, 3, 4, 5, 6, 8, 12));

struct LoaderCase {
    game::Mode mode;
    int level;
};

class LoaderLevels : public ::testing::TestWithParam<LoaderCase> {};

TEST(OneLevel, Named) {
    const char* level = std::getenv("AUTOPILOT_LEVEL");
    if (!level) GTEST_SKIP() << "AUTOPILOT_LEVEL=N [AUTOPILOT_MODE=steer|fork] plays one level";
    engine::World world;
    world.MakeCurrent();
    autopilot::Pilot pilot(world);
    const char* mode = std::getenv("AUTOPILOT_MODE");  // "steer": the steering loader, "fork": the forklift
    const std::string m = mode ? mode : "";
    const game::Mode which = m == "steer"  ? game::Mode::SteerLoader
                             : m == "fork" ? game::Mode::Forklift
                                           : game::Mode::Loader;
    const autopilot::Outcome o = pilot.Play(which, std::atoi(level));
    EXPECT_TRUE(o.finished) << "stuck at " << o.where;
}

TEST_P(LoaderLevels, FinishesThroughTheControls) {
    engine::World world;
    world.MakeCurrent();
    autopilot::Pilot pilot(world);
    const autopilot::Outcome o = pilot.Play(GetParam().mode, GetParam().level);
    EXPECT_TRUE(o.finished) << "stuck at " << o.where;
}

// The levels the autopilot is proven on so far; in the later ones (narrow funnels, countdowns)
// its one-stone-at-a-time pushing still gets stuck or runs out of time.
std::vector<LoaderCase> Proven() {
    std::vector<LoaderCase> t;
    for (game::Mode m : {game::Mode::Loader, game::Mode::SteerLoader})
        for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) t.push_back({m, level});
    return t;
}

INSTANTIATE_TEST_SUITE_P(Autopilot, LoaderLevels, ::testing::ValuesIn(Proven()), [](const auto& info) {
    return std::string(info.param.mode == game::Mode::Loader ? "Loader" : "SteerLoader") +
           std::to_string(info.param.level);
});

}  // namespace
