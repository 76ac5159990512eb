#pragma once
// The countdown rule as the level tables write it (tools/countdown.py): each mode's table in
// tools/countdowns/mode<M>.json, and each level scene's own timer, for the tests that hold the
// two to the rule and the autopilot to 75% of the time allowed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace autopilot {

struct CountdownRule {
    double base = 0, perMetre = 0, perLoad = 0, first = 1, last = 1;
};

struct CountdownRow {
    int level = 0;
    std::string work;  ///< the job in words
    double metres = 0;
    double loads = 0;
    int countdown = 0;  ///< seconds; 0 for a level without a timer
};

struct CountdownTable {
    int mode = 0;
    CountdownRule rule;
    std::vector<CountdownRow> levels;
};

std::filesystem::path CountdownDir();
std::filesystem::path LevelScene(int mode, int level);
/// The level numbers of the mode's scenes (content/scenes/levels/mode<M>lvl<L>.json), in order.
std::vector<int> LevelScenes(int mode);

/// The mode's table; nullopt when the mode has none yet. A table that cannot be read sets `error`.
std::optional<CountdownTable> ReadCountdownTable(int mode, std::string& error);
/// Every table in the folder, by mode.
std::vector<int> ModesWithTables();

/// The countdown the rule gives for `row`, level `row.level` of `count` levels.
int RuleCountdown(const CountdownRule& rule, const CountdownRow& row, int count);

/// The level scene's countdown in seconds (levelData useTimer and CarBustedtimer); 0 when the
/// level has none. Sets `error` when the scene cannot be read.
float SceneCountdown(int mode, int level, std::string& error);

/// The job of a level in words, from its mode's table; empty when there is no table or row.
std::string LevelWork(int mode, int level);

}  // namespace autopilot
