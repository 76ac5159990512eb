// CPU time of one frame of a loaded scene, headless, split into the frame's phases: input (the input
// and UI event systems), scripts (Start, FixedUpdate, Update, LateUpdate, delayed calls, coroutines),
// physics (every system's fixed step), other systems (scene loads, animation, tweens, audio, destroys)
// and building the render data (BuildRenderFrame and BuildUiDrawList) as the window does each frame.
//
// The split inside World::Step comes from two timing systems with the lowest and highest priorities:
// every phase hook of the first opens a phase and the matching hook of the last closes it, so the time
// between two marks belongs to whatever the frame loop runs there (see engine/core/Behaviour.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderFrameBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRender.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Phase { kInput, kScripts, kPhysics, kOtherSystems, kPhaseCount };

struct PhaseTimes {
    double seconds[kPhaseCount] = {};
    Phase current = kOtherSystems;
    Clock::time_point mark;

    void Begin() {
        current = kOtherSystems;
        mark = Clock::now();
    }
    /// Books the time since the last mark to the running phase, then runs `next`.
    void Switch(Phase next) {
        const Clock::time_point now = Clock::now();
        seconds[current] += std::chrono::duration<double>(now - mark).count();
        mark = now;
        current = next;
    }
};

// Runs first in every phase hook.
class PhaseOpener : public engine::WorldSystem {
public:
    explicit PhaseOpener(engine::World&) {}
    int priority() const override { return INT_MIN; }
    void OnFrameStart(engine::World&) override { Mark(kOtherSystems); }  // scene loads
    void OnInput(engine::World&) override { Mark(kInput); }
    void OnFixedStep(engine::World&, float) override { Mark(kPhysics); }  // FixedUpdate ran before
    void OnAfterUpdate(engine::World&) override { Mark(kOtherSystems); }  // Update, invokes ran before
    void OnLateFrame(engine::World&) override { Mark(kOtherSystems); }    // LateUpdate ran before
    void OnEndOfFrame(engine::World&) override { Mark(kOtherSystems); }

    PhaseTimes* times = nullptr;

private:
    void Mark(Phase next) {
        if (times) times->Switch(next);
    }
};

// Runs last in every phase hook.
class PhaseCloser : public engine::WorldSystem {
public:
    explicit PhaseCloser(engine::World&) {}
    int priority() const override { return INT_MAX; }
    void OnInput(engine::World&) override { Mark(kScripts); }  // Start and FixedUpdate come next
    void OnFixedStep(engine::World&, float) override { Mark(kScripts); }
    void OnAfterUpdate(engine::World&) override { Mark(kScripts); }     // LateUpdate next
    void OnLateFrame(engine::World&) override { Mark(kOtherSystems); }  // deferred destroys next
    void OnEndOfFrame(engine::World&) override { Mark(kScripts); }      // WaitForEndOfFrame resumes

    PhaseTimes* times = nullptr;

private:
    void Mark(Phase next) {
        if (times) times->Switch(next);
    }
};

void BM_SceneFrame(benchmark::State& state, const std::string& scene, const std::string& contentRoot) {
    engine::SetLogLevel("warn");
    engine::World world;
    PhaseTimes times;
    world.GetSystem<PhaseOpener>().times = &times;
    world.GetSystem<PhaseCloser>().times = &times;
    if (!contentRoot.empty()) world.GetSystem<engine::SceneSystem>().SetContentRoot(contentRoot);
    const engine::SceneLoadResult loaded = world.GetSystem<engine::SceneSystem>().LoadNow(scene);
    if (!loaded.ok) {
        state.SkipWithError(("cannot load " + scene + ": " + loaded.ErrorText()).c_str());
        return;
    }
    engine::RenderFrame frame;
    engine::UiDrawList ui;
    // Past the first frames' Awake/Start and any opening animation.
    world.RunFrames(120);
    times = PhaseTimes{};

    double stepSeconds = 0, renderDataSeconds = 0, sceneDataSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        times.Begin();
        world.Step(1.0f / 60.0f);
        times.Switch(kOtherSystems);
        const Clock::time_point stepped = Clock::now();
        engine::BuildRenderFrame(world, frame);
        const Clock::time_point sceneBuilt = Clock::now();
        engine::BuildUiDrawList(world, ui);
        const Clock::time_point built = Clock::now();
        sceneDataSeconds += std::chrono::duration<double>(sceneBuilt - stepped).count();
        stepSeconds += std::chrono::duration<double>(stepped - start).count();
        renderDataSeconds += std::chrono::duration<double>(built - stepped).count();
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(ui);
    }

    // Microseconds per frame.
    auto perFrame = [&](double seconds) {
        return benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
    };
    state.counters["input_us"] = perFrame(times.seconds[kInput]);
    state.counters["scripts_us"] = perFrame(times.seconds[kScripts]);
    state.counters["physics_us"] = perFrame(times.seconds[kPhysics]);
    state.counters["other_systems_us"] = perFrame(times.seconds[kOtherSystems]);
    state.counters["step_us"] = perFrame(stepSeconds);
    state.counters["render_data_us"] = perFrame(renderDataSeconds);
    state.counters["scene_data_us"] = perFrame(sceneDataSeconds);  // BuildRenderFrame alone
    state.counters["frame_us"] = perFrame(stepSeconds + renderDataSeconds);
    state.counters["draw_items"] = static_cast<double>(frame.items.size());
    state.counters["ui_cmds"] = static_cast<double>(ui.cmds.size());
}
BENCHMARK_CAPTURE(BM_SceneFrame, MainMenu, std::string("MainMenu"), std::string())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Splash, std::string("Splash"), std::string())->Unit(benchmark::kMicrosecond);
// 2,000 crates and drums, 30 machines and the sun with shadows. The budget for render_data_us is 500;
// bench/window_frame_time.sh reports the windowed frame of the same scene beside it.
BENCHMARK_CAPTURE(BM_SceneFrame, BenchSite, std::string("BenchSite"), std::string(CSIM_BENCH_FIXTURES))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
