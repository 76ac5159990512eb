// The soak: random input a player could give, in every level of every mode, the menu, free roam, the
// lessons and the puzzle. Each action is a driver line, so a failing run is written out as a script
// that replays it. A run fails on a warning or error in the log and on a player left with no way on
// (no shown, uncovered control that does anything) for 30 s; menu-level round trips fail on an object
// count that grows. Crashes and sanitizer reports end the process, which fails the case.
//
// CTest runs a seeded sample: every entry once, for a minute of game time. `scripts/soak MINUTES SEED`
// runs this binary with `--soak MINUTES SEED`, which cycles the whole table for as long as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "engine/Script.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiActions.h"
#include "engine/vehicle/VehicleDashboardInput.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// One place to start from: a scene and the settings the menu writes before it.
struct Entry {
    std::string name;
    std::string scene;
    std::vector<std::pair<std::string, int>> prefs;
};

Entry LevelEntry(const game::ModeInfo& mode, int level) {
    Entry e{"mode" + std::to_string(mode.number) + "lvl" + std::to_string(level), "Gameplay", {}};
    for (game::Mode m : game::SharedSceneModes())
        if (!game::ModeOf(m).selectionFlag.empty())
            e.prefs.emplace_back(std::string(game::ModeOf(m).selectionFlag), m == mode.mode ? 1 : 0);
    e.prefs.emplace_back("ConstrcutionLevels", mode.mode == game::Mode::HouseConstruction ? 1 : 0);
    e.prefs.emplace_back(std::string(mode.levelStartKey), level);
    return e;
}

// The menu first, then every level the modes' lists offer, free roam and the scenes of their own.
std::vector<Entry> Table() {
    std::vector<Entry> t;
    t.push_back({"menu", "Splash", {}});
    t.push_back({"freeroam", "Gameplay", {{"FreeRoamMode", 1}, {"FirstTimePlaying", 2}}});
    t.push_back({"freeroamfirst", "Gameplay", {{"FreeRoamMode", 1}, {"FirstTimePlaying", 0}}});
    for (const game::ModeInfo& m : game::Modes())
        if (m.sceneBuildIndex == 2 && m.number > 0)
            for (int l = 1; l <= m.levelCount; ++l) t.push_back(LevelEntry(m, l));
    // A lesson or picture is started as its list starts it, with the ones before it played.
    const struct {
        game::Mode mode;
        const char* name;
        int playedOffset;  ///< what the progress key holds for lesson L: L + offset
    } own[] = {{game::Mode::DrivingSchool, "school", -1},
               {game::Mode::CraneLicence, "licence", -1},
               {game::Mode::Puzzle, "puzzle", 0}};
    for (const auto& o : own) {
        const game::ModeInfo& m = game::ModeOf(o.mode);
        for (int i = 1; i <= m.levelCount; ++i)
            t.push_back(
                {o.name + std::to_string(i),
                 std::string(m.sceneName),
                 {{std::string(m.levelStartKey), i}, {std::string(m.levelsPlayedKey), i + o.playedOffset}}});
    }
    return t;
}

const Entry* FindEntry(const std::vector<Entry>& table, const std::string& name) {
    for (const Entry& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

// Findings in other areas of the game, left for their owners: an entry and a fragment of the failure.
// A match is reported but does not fail the run; each goes once it is mended.
struct KnownFinding {
    const char* entry;
    const char* fragment;
};
// None today; add one as {"mode4lvl8", "no way on"} with a line saying what it is.
constexpr std::array<KnownFinding, 0> kKnownFindings{};

bool Known(const std::string& entry, const std::string& failure) {
    for (const KnownFinding& k : kKnownFindings)
        if (entry == k.entry && failure.find(k.fragment) != std::string::npos) return true;
    return false;
}

std::string PathOf(const GameObject* go) {
    return go->path();
}

bool Within(const GameObject* hit, const GameObject* control) {
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == control) return true;
    return false;
}

// A control whose press does something: a button with a binding or a script taking the pointer,
// a slider (levers are read every frame), a toggle, a text field.
bool DoesSomething(Selectable* s) {
    if (auto* b = dynamic_cast<Button*>(s)) {
        if (!b->onClick.empty()) return true;
        for (auto& c : s->gameObject()->components()) {
            if (c.get() == s) continue;
            if (auto* t = dynamic_cast<EventTrigger*>(c.get())) {
                if (!t->pointerDown.empty() || !t->pointerUp.empty() || !t->pointerClick.empty()) return true;
                continue;
            }
            if (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerUpHandler*>(c.get()) ||
                dynamic_cast<IPointerClickHandler*>(c.get()))
                return true;
        }
        return false;
    }
    return true;
}

// A control held down: the press/slide line was played; its release is due at `frame`.
struct Held {
    long frame;
    std::string release;
};

struct Outcome {
    bool ok = true;
    std::string failure;
    std::string script;               ///< where the replay was written, on failure
    std::vector<std::string> known;   ///< known findings met on the way (they do not end the run)
    std::vector<std::string> ending;  ///< where a run that played its time ended, as expect lines
    long frames = 0;
};

class SoakRun {
public:
    SoakRun(const Entry& entry, uint64_t seed) : entry_(entry), seed_(seed), rng_(seed) {}

    Outcome Play(float seconds) {
        Outcome out;
        engine::testing::HeadlessGame game(entry_.scene);
        LogCapture log;
        if (!game.world || !game.Start()) return Fail(out, "did not start: " + game.error);
        world_ = game.world.get();
        app::Automation driver(*world_);
        driver_ = &driver;
        for (auto& [k, v] : entry_.prefs) Act("set pref int " + k + " " + std::to_string(v));
        Act("set pref int npa 0");
        Act("set pref int QuailitySetting 4");
        const double start = world_->time().unscaledTime;
        double lastWayOn = start;
        size_t logSeen = 0;
        while (world_->time().unscaledTime - start < seconds) {
            if (world_->quitRequested()) break;  // a way out, not a fault
            ReleaseDue();
            const bool wayOn = Decide();
            const double now = world_->time().unscaledTime;
            if (wayOn) lastWayOn = now;
            if (now - lastWayOn > 30) {
                std::ostringstream m;
                m << "no way on: no shown, uncovered control that does anything for 30 s (scene '"
                  << world_->GetSystem<SceneSystem>().activeScene().name << "', " << (now - start)
                  << " s into the run)";
                return Fail(out, m.str());
            }
            std::uniform_int_distribution<int> wait(1, 40);
            if (!Act("frames " + std::to_string(wait(rng_))) && !world_->quitRequested())
                return Fail(out, "frames failed");
            const auto entries = log.entries();
            for (; logSeen < entries.size(); ++logSeen)
                if (entries[logSeen].level >= spdlog::level::warn) {
                    const std::string line = "in the log: " + entries[logSeen].text;
                    if (!Known(entry_.name, line)) return Fail(out, line);
                    out.known.push_back(line);
                }
        }
        out.frames = frames_;
        out.ending = Ending();
        return out;
    }

    /// Writes the run's lines as a script (with `extra` lines after them) and returns its path.
    std::string WriteScript(const std::string& why, const std::vector<std::string>& extra = {}) {
        const char* dirEnv = std::getenv("SOAK_OUT");
        const fs::path dir = dirEnv && *dirEnv ? fs::path(dirEnv) : fs::temp_directory_path() / "csim-soak";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const fs::path file = dir / (entry_.name + "-seed" + std::to_string(seed_) + ".script");
        std::ofstream f(file);
        f << "# args: --scene " << entry_.scene << " --device-memory 4096\n"
          << "# Soak of " << entry_.name << ", seed " << seed_ << ", ended with: " << why << "\n"
          << "# Replay: construction-sim --headless --prefs NEW_FILE --device-memory 4096 --scene "
          << entry_.scene << " --script THIS_FILE\n";
        for (const std::string& l : lines_) f << l << "\n";
        for (const std::string& l : extra) f << l << "\n";
        return file.string();
    }

private:
    // Where the run ended, as checks: the scene and the first few moving bodies.
    std::vector<std::string> Ending() const {
        std::vector<std::string> checks = {"expect scene " +
                                           world_->GetSystem<SceneSystem>().activeScene().name};
        for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) {
            if (checks.size() > 5) break;
            const std::string path = PathOf(rb->gameObject());
            if (path.find_first_of(" \t\"#") != std::string::npos ||
                world_->FindByPath(path) != rb->gameObject())
                continue;
            const Vector3 p = rb->transform()->position();
            char line[400];
            std::snprintf(line, sizeof line, "expect position %s %.4f %.4f %.4f 0.01", path.c_str(),
                          static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
            checks.push_back(line);
        }
        return checks;
    }

    Outcome Fail(Outcome& out, std::string why) {
        out.ok = false;
        out.failure = entry_.name + " (seed " + std::to_string(seed_) + "): " + why;
        out.script = WriteScript(why);
        return out;
    }

    bool Act(const std::string& line) {
        app::StepResult r = driver_->RunLine(line);
        if (!r.ok) return false;
        lines_.push_back(line);
        if (line.rfind("frames ", 0) == 0) frames_ += std::stol(line.substr(7));
        return true;
    }

    template <class T>
    T Pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    long HoldFrames() { return std::uniform_int_distribution<long>(5, 150)(rng_); }

    void ReleaseDue() {
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->frame <= frames_) {
                Act(it->release);  // a control gone with its scene has nothing to release
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool Holding(const std::string& release) const {
        return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.release == release; });
    }

    // Picks one action valid now and plays it; true when some control that does anything is reachable.
    bool Decide() {
        std::vector<Selectable*> controls;
        for (Selectable* s : FindObjectsOfType<Selectable>())
            if (s->isActiveAndEnabled() && s->IsInteractable() && DoesSomething(s) &&
                driver_->Reachable(PathOf(s->gameObject())).ok)
                controls.push_back(s);
        // Left out: a path a script line cannot hold as one word (a space, a quote, a #; no control has
        // one), and the menu's Quit, which would end the run with nothing more to soak.
        std::erase_if(controls, [](Selectable* s) {
            return PathOf(s->gameObject()).find_first_of(" \t\"#") != std::string::npos ||
                   (dynamic_cast<Button*>(s) && LabelOf(s) == "Quit");
        });
        EventSystem& es = world_->GetSystem<EventSystem>();
        std::vector<std::pair<std::string, Vector2>> pads;  // drive buttons: raw pointer targets
        for (auto* b : FindObjectsOfType<VehicleControlButton>()) {
            if (!b->isActiveAndEnabled()) continue;
            const Rect r = ComputeLayout(b->gameObject()).reference();
            if (r.width <= 0 || r.height <= 0 || !Rect(0, 0, 1280, 720).Contains(r.center())) continue;
            GameObject* hit = es.Raycast(r.center());
            if (Within(hit, b->gameObject()) &&
                EventSystem::GetEventHandler<IPointerDownHandler>(hit) == b->gameObject())
                pads.emplace_back(PathOf(b->gameObject()), r.center());
        }
        std::vector<std::string> keys = {"UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space",
                                         "W",       "A",         "S",         "D"};
        for (auto* k : FindObjectsOfType<UiKeyBinding>()) {
            if (!k->key.empty()) keys.push_back(k->key);
            if (!k->negativeKey.empty()) keys.push_back(k->negativeKey);
        }
        const bool wayOn = !controls.empty() || !pads.empty();

        const float roll = Uniform(0, 1);
        if (roll < 0.10f && !controls.empty()) {  // a tap on any control
            Selectable* s = Pick(controls);
            if (!dynamic_cast<Slider*>(s)) Act("click " + PathOf(s->gameObject()));
        } else if (roll < 0.45f && !controls.empty() && held_.size() < 4) {  // hold a lever or a button
            Selectable* s = Pick(controls);
            const std::string path = PathOf(s->gameObject());
            if (Holding("release " + path)) return wayOn;
            bool done = false;
            if (auto* sl = dynamic_cast<Slider*>(s)) {
                char v[32];
                std::snprintf(v, sizeof v, "%.2f", static_cast<double>(Uniform(sl->minValue, sl->maxValue)));
                done = Act("slide " + path + " " + v);
            } else if (dynamic_cast<Button*>(s)) {
                done = Act("press " + path);
            }
            if (done) held_.push_back({frames_ + HoldFrames(), "release " + path});
        } else if (roll < 0.60f && !pads.empty() && held_.size() < 4) {  // a drive button by touch
            auto [path, at] = Pick(pads);
            int id = 0;
            while (Holding(PointerUp(at, id)) || std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
                       return h.release.rfind("pointer up", 0) == 0 &&
                              h.release.substr(h.release.rfind(' ') + 1) == std::to_string(id);
                   }))
                ++id;
            char line[96];
            std::snprintf(line, sizeof line, "pointer down %.0f %.0f %d", static_cast<double>(at.x),
                          static_cast<double>(at.y), id);
            if (Act(line)) held_.push_back({frames_ + HoldFrames(), PointerUp(at, id)});
        } else if (roll < 0.85f && held_.size() < 4) {  // a key
            const std::string key = Pick(keys);
            if (!Holding("key " + key + " up") && Act("key " + key + " down"))
                held_.push_back({frames_ + HoldFrames(), "key " + key + " up"});
        } else if (roll < 0.88f) {  // the controller
            const std::vector<std::string> axes = {"LeftX",  "LeftY",       "RightX",
                                                   "RightY", "TriggerLeft", "TriggerRight"};
            const std::string axis = Pick(axes);
            const bool trigger = axis.rfind("Trigger", 0) == 0;
            char v[32];
            std::snprintf(v, sizeof v, "%.2f", static_cast<double>(Uniform(trigger ? 0.0f : -1.0f, 1.0f)));
            if (!Holding("axis " + axis + " 0") && Act("axis " + axis + " " + v))
                held_.push_back({frames_ + HoldFrames(), "axis " + axis + " 0"});
        } else if (roll < 0.89f) {
            if (Act("key Escape down")) held_.push_back({frames_ + 1, "key Escape up"});
        }
        // Otherwise the player just watches for a moment.
        return wayOn;
    }

    static std::string PointerUp(Vector2 at, int id) {
        char line[96];
        std::snprintf(line, sizeof line, "pointer up %.0f %.0f %d", static_cast<double>(at.x),
                      static_cast<double>(at.y), id);
        return line;
    }

    const Entry& entry_;
    uint64_t seed_;
    std::mt19937_64 rng_;
    World* world_ = nullptr;
    app::Automation* driver_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<Held> held_;
    long frames_ = 0;
};

// The CI sample: every entry of the table once, each with a seed of its own. Under the sanitizers
// every fifth entry, for a third of the time.
struct Sample {
    std::string entry;
    uint64_t seed;
};
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSampleStride = 5;
constexpr float kSampleSeconds = 20;
constexpr int kRoundTrips = 8;
#else
constexpr size_t kSampleStride = 1;
constexpr float kSampleSeconds = 60;
constexpr int kRoundTrips = 50;
#endif

void PrintTo(const Sample& s, std::ostream* os) {
    *os << s.entry << " seed " << s.seed;
}

std::vector<Sample> SampleCases() {
    std::vector<Sample> out;
    const std::vector<Entry> table = Table();
    for (size_t i = 0; i < table.size(); i += kSampleStride) out.push_back({table[i].name, 1000 + i});
    return out;
}

class SoakSample : public ::testing::TestWithParam<Sample> {};

TEST_P(SoakSample, RandomInputLeavesNoErrorAndAWayOn) {
    const std::vector<Entry> table = Table();
    const Entry* e = FindEntry(table, GetParam().entry);
    ASSERT_NE(e, nullptr) << GetParam().entry;
    SoakRun run(*e, GetParam().seed);
    const Outcome out = run.Play(kSampleSeconds);
    if (!out.ok && Known(e->name, out.failure))
        GTEST_SKIP() << "known finding: " << out.failure << "\n  replay: " << out.script;
    EXPECT_TRUE(out.ok) << out.failure << "\n  replay: " << out.script;
}

INSTANTIATE_TEST_SUITE_P(Table, SoakSample, ::testing::ValuesIn(SampleCases()),
                         [](const ::testing::TestParamInfo<Sample>& i) {
                             return i.param.entry + "_seed" + std::to_string(i.param.seed);
                         });

// What a failing run writes replays it: its lines, played by the game from a fresh store, end where the
// run ended.
TEST(Soak, ARunReplaysAsAScript) {
    const std::vector<Entry> table = Table();
    SoakRun run(*FindEntry(table, "mode4lvl3"), 7);
    const Outcome out = run.Play(20);
    ASSERT_TRUE(out.ok) << out.failure;
    ASSERT_GT(out.ending.size(), 1u);
    const std::string script = run.WriteScript("the check of the replay", out.ending);
    const fs::path prefs = fs::path(script).replace_extension(".sqlite");
    fs::remove(prefs);
    const std::string cmd = std::string(CSIM_BINARY) +
                            " --headless --log-level off --device-memory 4096 --prefs " + prefs.string() +
                            " --scene Gameplay --script " + script + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string output;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << output;
}

// Menu to a level and back, again and again: whatever a round trip leaves behind shows as a count of
// live objects in the menu that keeps rising.
TEST(Soak, MenuLevelRoundTripsKeepTheObjectCount) {
    engine::testing::HeadlessGame game("Splash");
    ASSERT_TRUE(game.world && game.Start()) << game.error;
    app::Automation driver(*game.world);
    auto run = [&](const std::string& line) {
        const app::StepResult r = driver.RunLine(line);
        ASSERT_TRUE(r.ok) << line << ": " << r.message;
    };
    run("set pref int npa 0");
    run("set pref int QuailitySetting 4");
    run("wait 4.1");
    run("expect scene MainMenu");
    std::vector<size_t> counts;
    for (int trip = 0; trip < kRoundTrips; ++trip) {
        run("click \"Play\"");
        run("click \"Auto Excavator\"");
        run("click \"1\"");
        run("click \"Play\"");
        run("wait 5.2");
        run("expect scene Gameplay");
        run("click /Canvas/HUD/PauseBtn");
        run("click /Canvas/Pausepanel/Menu");
        run("wait 1.5");
        run("expect scene MainMenu");
        if (::testing::Test::HasFatalFailure()) return;
        counts.push_back(game.world->objectCount());
    }
    // The first trips may fill caches (templates, pooled adverts); after that nothing may pile up.
    const size_t settled = counts[std::min<size_t>(2, counts.size() - 1)];
    EXPECT_LE(counts.back(), settled) << "objects in the menu after each round trip: " << [&] {
        std::string s;
        for (size_t c : counts) s += std::to_string(c) + " ";
        return s;
    }();
}

}  // namespace

// `--soak MINUTES SEED`: the whole table, entry by entry with seeds from SEED on, until the time is up;
// every failure is reported with its replay script. Otherwise the GoogleTest cases.
int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--soak") {
        const double minutes = argc >= 3 ? std::atof(argv[2]) : 10;
        uint64_t seed =
            argc >= 4 ? std::strtoull(argv[3], nullptr, 10) : static_cast<uint64_t>(std::random_device{}());
        const float seconds =
            std::getenv("SOAK_SECONDS") ? static_cast<float>(std::atof(std::getenv("SOAK_SECONDS"))) : 60;
        engine::SetLogLevel(std::getenv("SOAK_LOG") ? std::getenv("SOAK_LOG") : "error");
        std::vector<Entry> table = Table();
        // SOAK_ENTRIES="mode4lvl8 menu" keeps to those entries.
        if (const char* only = std::getenv("SOAK_ENTRIES"); only && *only) {
            const std::string wanted = std::string(" ") + only + " ";
            std::erase_if(
                table, [&](const Entry& e) { return wanted.find(" " + e.name + " ") == std::string::npos; });
            if (table.empty()) {
                std::cerr << "soak: no entry of SOAK_ENTRIES is in the table\n";
                return 2;
            }
        }
        std::vector<size_t> order(table.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::mt19937_64 shuffle(seed);
        std::shuffle(order.begin(), order.end(), shuffle);
        std::cout << "soak: " << table.size() << " entries, " << seconds << " s each, for " << minutes
                  << " minutes, seeds from " << seed << "\n";
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(minutes * 60));
        int runs = 0, failures = 0, known = 0;
        for (size_t k = 0; std::chrono::steady_clock::now() < end; ++k, ++seed) {
            const Entry& e = table[order[k % order.size()]];
            SoakRun run(e, seed);
            const Outcome out = run.Play(seconds);
            ++runs;
            for (const std::string& k : out.known)
                std::cout << "  known finding " << e.name << " seed " << seed << ": " << k << "\n";
            if (out.ok) {
                std::cout << "  ok   " << e.name << " seed " << seed << " (" << out.frames << " frames)\n";
            } else if (Known(e.name, out.failure)) {
                ++known;
                std::cout << "  KNOWN " << out.failure << "\n        replay: " << out.script << "\n";
            } else {
                ++failures;
                std::cout << "  FAIL " << out.failure << "\n       replay: " << out.script << "\n";
            }
            std::cout.flush();
        }
        std::cout << "soak: " << runs << " runs, " << failures << " failed, " << known << " known findings\n";
        return failures ? 1 : 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
