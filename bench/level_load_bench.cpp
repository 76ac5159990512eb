// Engine time from the load of the gameplay scene to the first frame with the player vehicle
// placed, for level 1 of every mode (the level and area scenes load on the frames in between).
// Headless frames have no waits, so the time is all engine and script work; the goal is at most
// 20 ms for the heaviest level.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"

namespace {

using game::Mode;

constexpr Mode kModes[] = {
    Mode::AutoExcavator, Mode::ManualExcavator, Mode::Forklift,          Mode::Loader,           Mode::Crane,
    Mode::SteerLoader,   Mode::SteerExcavator,  Mode::HouseConstruction, Mode::RoadConstruction, Mode::Stunt};

void BM_LevelLoadToVehiclePlaced(benchmark::State& state) {
    engine::SetLogLevel("warn");
    const Mode mode = kModes[state.range(0)];
    state.SetLabel(std::string(game::ModeOf(mode).name));
    engine::World world;
    world.MakeCurrent();
    for (Mode m : game::SharedSceneModes())
        if (m != Mode::FreeRoam)
            engine::PlayerPrefs::SetInt(game::ModeOf(m).selectionFlag, m == mode ? 1 : 0);
    engine::PlayerPrefs::SetInt(game::ModeOf(mode).levelStartKey, 1);
    engine::PlayerPrefs::SetInt(game::keys::FreeRoamMode, 0);
    engine::PlayerPrefs::SetInt(game::keys::QuailitySetting, 5);  // every area scene, traffic too
    auto& scenes = world.GetSystem<engine::SceneSystem>();
    int frames = 0;
    for (auto _ : state) {
        scenes.RequestLoad(2);
        frames = 0;
        do {
            world.Step();
            ++frames;
        } while ((!game::GamanagerScript::instance || !game::GamanagerScript::instance->Player) &&
                 frames < 20);
        if (frames >= 20) state.SkipWithError("the vehicle was never placed");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelLoadToVehiclePlaced)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace
