#pragma once
// Runs the built game headless, as a tester does from a shell, and keeps its exit status and output.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int status;
    std::string output;
};

inline RunResult RunGame(const std::string& args) {
    std::string cmd =
        std::string(CSIM_BINARY) + " --headless --log-level off --device-memory 4096 " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

/// The automation scripts shipped with the tests.
inline std::filesystem::path ScriptsDir() {
    return std::filesystem::path(CSIM_TEST_DIR) / "e2e" / "scripts";
}

/// Names (without ".script") of the scripts whose names start with `prefix`, sorted.
inline std::vector<std::string> ScriptsStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ScriptsDir())) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".script" && name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Plays one shipped script on a fresh store in `prefsDir`.
inline RunResult RunScriptOnFreshStore(const std::string& name, const std::filesystem::path& prefsDir) {
    return RunGame("--prefs " + (prefsDir / "prefs.sqlite").string() + " --script " +
                   (ScriptsDir() / (name + ".script")).string());
}

}  // namespace e2e
