#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> prefs;
    std::optional<int> deviceMemoryMB;
    bool offline = false;
    std::optional<int> fps;
    std::optional<int> frames;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> record;
    std::string logLevel = "info";
    std::optional<std::string> startScene;
    std::optional<std::filesystem::path> contentRoot;
    /// Advert loads: "fill", "nofill" or "error".
    std::string ads = "fill";
    std::optional<uint64_t> seed;
    bool help = false;
};

/// Parses the arguments after the program name; throws std::invalid_argument with a message
/// naming the bad flag.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
