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

// The levels the autopilot is proven on; the others are played by hand so far.
INSTANTIATE_TEST_SUITE_P(Autopilot, ForkliftLevels, ::testing::Range(1, 6));

struct LoaderCase {
    game::Mode mode;
    int level;
};

class LoaderLevels : public ::testing::TestWithParam<LoaderCase> {};

TEST(LoaderLevel, Named) {
    const char* level = std::getenv("AUTOPILOT_LEVEL");
    if (!level) GTEST_SKIP() << "AUTOPILOT_LEVEL=N plays one loader level";
    engine::World world;
    world.MakeCurrent();
    autopilot::Pilot pilot(world);
    const char* mode = std::getenv("AUTOPILOT_MODE");  // "steer" for the steering loader
    const autopilot::Outcome o =
        pilot.Play(mode && std::string(mode) == "steer" ? game::Mode::SteerLoader : game::Mode::Loader,
                   std::atoi(level));
    EXPECT_TRUE(o.finished) << "stuck at " << o.where;
}

TEST_P(LoaderLevels, FinishesThroughTheControls) {
    engine::World world;
    world.MakeCurrent();
    autopilot::Pilot pilot(world);
    const autopilot::Outcome o = pilot.Play(GetParam().mode, GetParam().level);
    EXPECT_TRUE(o.finished) << "stuck at " << o.where;
}

// The levels the autopilot is proven on so far; the later ones (barriers, bigger loads) still
// defeat its simple pushing.
std::vector<LoaderCase> Proven() {
    std::vector<LoaderCase> t;
    for (game::Mode m : {game::Mode::Loader, game::Mode::SteerLoader})
        for (int level : {1, 2, 3, 4, 5, 7, 8}) t.push_back({m, level});
    return t;
}

INSTANTIATE_TEST_SUITE_P(Autopilot, LoaderLevels, ::testing::ValuesIn(Proven()), [](const auto& info) {
    return std::string(info.param.mode == game::Mode::Loader ? "Loader" : "SteerLoader") +
           std::to_string(info.param.level);
});

}  // namespace
