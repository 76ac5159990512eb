#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// $XDG_DATA_HOME/<app> if that variable is an absolute path, else $HOME/.local/share/<app> (home from
/// the password database when HOME is unset). Missing directories are created with mode 0700.
/// Throws std::runtime_error if no home is known or the directory cannot be created.
std::filesystem::path DefaultDataDir(std::string_view appName = "construction-sim");

/// DefaultDataDir() / "prefs.sqlite".
std::filesystem::path DefaultPrefsPath();

/// Creates `dir` and its missing parents with mode 0700; existing ones are left as they are.
void CreatePrivateDirectories(const std::filesystem::path& dir);

}  // namespace engine
