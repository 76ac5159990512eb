/*
 * Finds the per-user data directory from the environment, or the password database as a last
 * resort, and creates it before returning its path. Asking for the preferences path therefore also
 * creates the directory, and can throw.
 */
#include "engine/prefs/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] != '\0') {
        // pw_dir points into buffer; converting it to a path copies the text before buffer is
        // freed.
        return result->pw_dir;
    }
    throw std::runtime_error("cannot find a data directory: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace

void CreatePrivateDirectories(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        // For /a/b this tries /, /a and /a/b in turn. EEXIST counts as success, also when another
        // process has just created the directory.
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        throw std::runtime_error("cannot create directory " + partial.string() + ": " + std::strerror(errno));
    }
    std::error_code ec;
    // EEXIST is reported for a plain file as well, so the final path still has to be checked.
    if (!std::filesystem::is_directory(dir, ec)) {
        throw std::runtime_error("cannot create directory " + dir.string() + ": not a directory");
    }
}

std::filesystem::path DefaultDataDir(std::string_view appName) {
    std::filesystem::path base;
    // Relative values are invalid for this variable and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        base = HomeDir() / ".local" / "share";
    }
    // appName must be relative, since an absolute one would replace base.
    std::filesystem::path dir = base / appName;
    CreatePrivateDirectories(dir);
    return dir;
}

std::filesystem::path DefaultPrefsPath() {
    return DefaultDataDir() / "prefs.sqlite";
}

}  // namespace engine
