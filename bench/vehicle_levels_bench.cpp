// One frame of the heaviest loader, steering-loader and forklift levels, headless: the whole step
// (scripts and physics with the level's stones or pallets), in the real gameplay scene. The goal
// is at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/Script.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"

namespace {

void BM_LevelFrame(benchmark::State& state, game::Mode mode, int level) {
    engine::SetLogLevel("off");
    engine::World world;
    world.MakeCurrent();
    for (game::Mode m : game::SharedSceneModes())
        if (m != game::Mode::FreeRoam)
            engine::PlayerPrefs::SetInt(game::ModeOf(m).selectionFlag, m == mode ? 1 : 0);
    engine::PlayerPrefs::SetInt(game::keys::FreeRoamMode, 0);
    engine::PlayerPrefs::SetInt(game::keys::QuailitySetting, 5);
    engine::PlayerPrefs::SetInt(game::ModeOf(mode).levelStartKey, level);
    const auto loaded = world.GetSystem<engine::SceneSystem>().LoadNow(2);
    if (!loaded.ok) {
        state.SkipWithError(loaded.ErrorText().c_str());
        return;
    }
    world.RunFrames(180);  // the level opens, the stones settle
    // Hundreds of thousands of frames outlast any countdown: keep it running, never failing.
    if (auto* gm = game::GamanagerScript::instance.get())
        if (game::levelData* l = gm->ls.get()) l->CarBustedtimer = 1e9f;
    // Drive forwards, so the vehicle and what it touches are awake.
    engine::Input::SetVirtualAxis("TriggerRight", 1);
    for (auto _ : state) world.Step();
    state.counters["stones"] =
        static_cast<double>(engine::GameObject::FindGameObjectsWithTag("stone").size());
    state.counters["timescale"] = engine::Time::timeScale();
    state.counters["frame_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_LevelFrame, Loader16, game::Mode::Loader, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, SteerLoader17, game::Mode::SteerLoader, 17)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Forklift17, game::Mode::Forklift, 17)->Unit(benchmark::kMicrosecond);

}  // namespace
