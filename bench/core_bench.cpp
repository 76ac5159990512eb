// Frame cost of the script runtime: updates, delayed calls and safe references.
#include <benchmark/benchmark.h>

#include "engine/core/Reflect.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {

class Spinner : public Behaviour {
    CSIM_CLASS(Spinner, Behaviour)
public:
    void Update() override { angle += Time::deltaTime() * 10.0f; }
    void Noop() {}
    float angle = 0;
};
CSIM_REFLECT(Spinner) {
    CSIM_METHOD(Noop);
}

// One frame with 10,000 updating behaviours and 1,000 pending delayed calls; reports ns per behaviour.
void BM_FrameWithUpdates(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<Spinner*> spinners;
    for (int i = 0; i < count; ++i) spinners.push_back(world.CreateGameObject("S")->AddComponent<Spinner>());
    for (int i = 0; i < 1000; ++i) spinners[static_cast<size_t>(i % count)]->Invoke("Noop", 1e6f);
    world.Step();
    for (auto _ : state) world.Step();
    state.counters["s_per_behaviour"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiate and destroy a 31-object hierarchy (a root, 5 children, 25 grandchildren, a
// behaviour on each) beside `range(0)` other roots. Root bookkeeping is constant time, so the
// 5,000-root case should stay within 1.2x of the empty scene.
void BM_InstantiateBesideRoots(benchmark::State& state) {
    World world;
    GameObject* original = world.CreateGameObject("Template");
    original->AddComponent<Spinner>();
    for (int i = 0; i < 5; ++i) {
        GameObject* child = world.CreateGameObject("Child");
        child->transform()->SetParent(original->transform(), false);
        child->AddComponent<Spinner>();
        for (int k = 0; k < 5; ++k) {
            GameObject* leaf = world.CreateGameObject("Leaf");
            leaf->transform()->SetParent(child->transform(), false);
            leaf->AddComponent<Spinner>();
        }
    }
    for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("Other");
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(original);
        benchmark::DoNotOptimize(copy);
        world.DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateBesideRoots)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RefDereference(benchmark::State& state) {
    World world;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 1024; ++i) refs.emplace_back(world.CreateGameObject("R"));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(refs[i & 1023].get());
        ++i;
    }
}
BENCHMARK(BM_RefDereference);

void BM_PlayerPrefsMemory(benchmark::State& state) {
    World world;
    int v = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("totalcoins", v);
        benchmark::DoNotOptimize(v = PlayerPrefs::GetInt("totalcoins") + 1);
    }
}
BENCHMARK(BM_PlayerPrefsMemory);

}  // namespace
}  // namespace engine
