// Latency of the SQLite settings store: per-call median, p99 and max are reported as counters because a
// rare slow write (a WAL checkpoint) is what this store is tuned against, and means hide it. The long
// burst also reports the largest -wal seen.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "csim-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store = engine::SqlitePrefsStore::Open(dir_ / "prefs.sqlite");
        for (int i = 0; i < 64; ++i) keys.push_back("bench.key." + std::to_string(i));
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int32_t>(i));
        store->checkpoint();
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::unique_ptr<engine::SqlitePrefsStore> store;
    std::vector<std::string> keys;

    uintmax_t walBytes() const {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(dir_ / "prefs.sqlite-wal", ec);
        return ec ? 0 : size;
    }

private:
    std::filesystem::path dir_;
};

void ReportLatency(benchmark::State& state, std::vector<double>& ns) {
    if (ns.empty()) return;
    std::sort(ns.begin(), ns.end());
    auto at = [&](double q) {
        return ns[std::min(ns.size() - 1, static_cast<size_t>(q * ns.size()))] / 1000.0;
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = ns.back() / 1000.0;
}

double ElapsedNs(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void BM_SqliteGetInt(benchmark::State& state) {
    TempStore t;
    std::vector<double> ns;
    ns.reserve(static_cast<size_t>(state.max_iterations));
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = t.keys[i++ % t.keys.size()];
        auto start = Clock::now();
        benchmark::DoNotOptimize(t.store->getInt(key));
        ns.push_back(ElapsedNs(start));
    }
    ReportLatency(state, ns);
}
BENCHMARK(BM_SqliteGetInt)->Iterations(100000);

void BM_SqliteSetInt(benchmark::State& state) {
    TempStore t;
    std::vector<double> ns;
    ns.reserve(static_cast<size_t>(state.max_iterations));
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = t.keys[i % t.keys.size()];
        auto start = Clock::now();
        t.store->setInt(key, static_cast<int32_t>(i++));
        ns.push_back(ElapsedNs(start));
    }
    ReportLatency(state, ns);
}
BENCHMARK(BM_SqliteSetInt)->Iterations(20000);

// A long session inside one scene (a player toggling sound over and over): no scene load checkpoints,
// so the background checkpoints alone must keep the WAL at a few MB, without slowing a write.
void BM_SqliteLongBurst(benchmark::State& state) {
    TempStore t;
    std::vector<double> ns;
    ns.reserve(static_cast<size_t>(state.max_iterations));
    uintmax_t largestWal = 0;
    size_t i = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        t.store->setInt(i % 2 ? "sound" : "music", static_cast<int32_t>(i % 3));
        ns.push_back(ElapsedNs(start));
        if (++i % 64 == 0) {
            state.PauseTiming();
            largestWal = std::max(largestWal, t.walBytes());
            state.ResumeTiming();
        }
    }
    ReportLatency(state, ns);
    state.counters["max_wal_MB"] = static_cast<double>(largestWal) / (1 << 20);
}
BENCHMARK(BM_SqliteLongBurst)->Iterations(50000);

// What a scene load pays: the checkpoint after a scene's worth of writes.
void BM_SqliteCheckpointAfterWrites(benchmark::State& state) {
    TempStore t;
    std::vector<double> ns;
    int32_t v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int w = 0; w < state.range(0); ++w)
            t.store->setInt(t.keys[static_cast<size_t>(w) % t.keys.size()], v++);
        state.ResumeTiming();
        auto start = Clock::now();
        t.store->checkpoint();
        ns.push_back(ElapsedNs(start));
    }
    ReportLatency(state, ns);
}
BENCHMARK(BM_SqliteCheckpointAfterWrites)->Arg(100)->Iterations(200);

}  // namespace
