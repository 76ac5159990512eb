/*
 * Reads the per-mode countdown tables and the timers in the level scenes from JSON, and works out
 * the seconds a table's rule gives for one of its rows. Nothing is cached, so each call goes back
 * to disk. Failures come back as an empty optional, zero or an empty string, with a text in
 * `error` where the function takes one. `error` is written on failure but not cleared on success,
 * so pass it in empty to tell a broken file from an absent one.
 */
#include "autopilot/Countdowns.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace autopilot {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Level scenes and tables start with a comment line naming the tool that wrote them.
std::optional<json> ReadJson(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The last argument makes the parser skip comments, which it otherwise rejects; the one
        // before it makes bad syntax throw into the handler below.
        return json::parse(text.str(), nullptr, true, true);
    } catch (const json::exception& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

// Depth-first search for an object stored under `key` at any depth. A match that is not an object
// is passed over and the search goes on. The result points into `j`, so the document must outlive
// it.
const json* FindKey(const json& j, const std::string& key) {
    if (j.is_object()) {
        if (auto it = j.find(key); it != j.end() && it->is_object()) return &*it;
        for (const auto& [k, v] : j.items())
            if (const json* found = FindKey(v, key)) return found;
    } else if (j.is_array()) {
        for (const json& v : j)
            if (const json* found = FindKey(v, key)) return found;
    }
    return nullptr;
}

}  // namespace

fs::path CountdownDir() {
    return fs::path(CSIM_TEST_DIR) / ".." / "tools" / "countdowns";
}

fs::path LevelScene(int mode, int level) {
    return fs::path(CSIM_TEST_DIR) / ".." / "content" / "scenes" / "levels" /
           ("mode" + std::to_string(mode) + "lvl" + std::to_string(level) + ".json");
}

std::vector<int> LevelScenes(int mode) {
    std::vector<int> out;
    const std::regex name("mode" + std::to_string(mode) + "lvl([0-9]+)\\.json");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(LevelScene(mode, 1).parent_path(), ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
    }
    // Directory order is unspecified; sorting the numbers puts level 10 after 9, not after 1.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<CountdownTable> ReadCountdownTable(int mode, std::string& error) {
    const fs::path file = CountdownDir() / ("mode" + std::to_string(mode) + ".json");
    std::error_code ec;
    // An absent table leaves `error` untouched, unlike one that fails to parse.
    if (!fs::exists(file, ec)) return std::nullopt;
    const std::optional<json> doc = ReadJson(file, error);
    if (!doc) return std::nullopt;
    try {
        CountdownTable t;
        t.mode = doc->at("mode").get<int>();
        const json& r = doc->at("rule");
        t.rule = {r.at("base").get<double>(), r.at("perMetre").get<double>(), r.at("perLoad").get<double>(),
                  r.at("first").get<double>(), r.at("last").get<double>()};
        for (const json& row : doc->at("levels"))
            t.levels.push_back({row.at("level").get<int>(), row.at("work").get<std::string>(),
                                row.at("metres").get<double>(), row.at("loads").get<double>(),
                                row.at("countdown").get<int>()});
        return t;
    } catch (const json::exception& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

std::vector<int> ModesWithTables() {
    std::vector<int> modes;
    std::error_code ec;
    const std::regex name("mode([0-9]+)\\.json");
    for (const auto& entry : fs::directory_iterator(CountdownDir(), ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) modes.push_back(std::stoi(m[1]));
    }
    std::sort(modes.begin(), modes.end());
    return modes;
}

// The allowance runs linearly from `first` at level 1 to `last` at level `count`; a single level
// takes `first`, avoiding a division by zero. With 70 s of work, first 1.5, last 1.0, level 3 of 5
// gets 1.25, so 87.5 s becomes 90.
int RuleCountdown(const CountdownRule& rule, const CountdownRow& row, int count) {
    const double allowance =
        count <= 1 ? rule.first : rule.first + (rule.last - rule.first) * (row.level - 1) / (count - 1);
    const double seconds = rule.base + rule.perMetre * row.metres + rule.perLoad * row.loads;
    // Rounds up to a multiple of 5; the 1e-9 stops floating-point noise from lifting an exact
    // multiple to the next one.
    return static_cast<int>(5 * std::ceil(seconds * allowance / 5 - 1e-9));
}

float SceneCountdown(int mode, int level, std::string& error) {
    const std::optional<json> doc = ReadJson(LevelScene(mode, level), error);
    if (!doc) return 0;
    const json* data = FindKey(*doc, "levelData");
    if (!data || !data->value("useTimer", false)) return 0;
    return data->value("CarBustedtimer", 0.0f);
}

std::string LevelWork(int mode, int level) {
    std::string error;
    const std::optional<CountdownTable> t = ReadCountdownTable(mode, error);
    if (!t) return {};
    for (const CountdownRow& row : t->levels)
        if (row.level == level) return row.work;
    return {};
}

}  // namespace autopilot
