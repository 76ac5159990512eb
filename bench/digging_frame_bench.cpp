// Frame time of the heaviest digging level (auto excavator, level 15: four piles, four drop zones,
// the excavation area) with the bucket working: scripts and physics of one frame. The goal is at
// most 1 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/level/GamanagerScript.h"
#include "game/vehicles/excavator/ExcavatorController.h"
#include "game/vehicles/excavator/ExcuvatorSandBucket.h"

namespace {

using game::Mode;

void BM_DiggingLevelFrame(benchmark::State& state) {
    engine::SetLogLevel("warn");
    engine::World world;
    world.MakeCurrent();
    for (Mode m : game::SharedSceneModes())
        if (m != Mode::FreeRoam)
            engine::PlayerPrefs::SetInt(game::ModeOf(m).selectionFlag, m == Mode::AutoExcavator ? 1 : 0);
    engine::PlayerPrefs::SetInt(game::ModeOf(Mode::AutoExcavator).levelStartKey, 15);
    engine::PlayerPrefs::SetInt(game::keys::FreeRoamMode, 0);
    engine::PlayerPrefs::SetInt(game::keys::QuailitySetting, 5);
    world.GetSystem<engine::SceneSystem>().RequestLoad(2);
    world.RunFrames(120);
    auto* body = game::ExcavatorController::Static.get();
    auto* bucket = game::ExcuvatorSandPart3::Static.get();
    if (!body || !bucket) {
        state.SkipWithError("the excavator was never placed");
        return;
    }
    // The body swings and the bucket curls and tips, sweeping the bucket trigger over piles.
    body->rotateBtnClick(1);
    int frame = 0;
    for (auto _ : state) {
        if (frame % 120 == 0) {
            bucket->ActiobBool2 = (frame / 120) % 2 == 0;
            bucket->ActiobBool = !bucket->ActiobBool2;
        }
        world.Step();
        ++frame;
    }
}
BENCHMARK(BM_DiggingLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
