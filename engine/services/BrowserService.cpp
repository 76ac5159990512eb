/*
 * Checks addresses and hands the accepted ones to an external opener, or just records them. Both
 * services apply IsOpenableUrl first, so the recording one accepts and refuses the same addresses
 * as the desktop one. The desktop service then calls its spawn function, by default SpawnDetached,
 * which starts a process without waiting for it to finish.
 */
#include "engine/services/BrowserService.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

BrowserService::~BrowserService() = default;

bool IsOpenableUrl(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    static constexpr std::array<std::string_view, 3> kSchemes{"http", "https", "mailto"};
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) return false;
    // Covers the whole address, not just the scheme. The unsigned cast keeps UTF-8 bytes from 0x80
    // up from counting as negative and being refused.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow the strings in argv, which outlive the spawn call. The list must end
    // with the null pointer added below.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with no blocked signals whatever this thread blocks.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // The signal mask set above takes effect only with this flag.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error code directly, so rc is what strerror needs, not errno.
    if (rc != 0) {
        Log().error("cannot start {}: {}", argv[0], std::strerror(rc));
        return false;
    }
    // Without a waitpid the finished child would remain a zombie. The wait is repeated when a
    // signal interrupts it, and the exit status is dropped, so true means "started", not
    // "succeeded".
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool DesktopBrowserService::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log().error("refusing to open '{}': only http, https and mailto addresses are opened", url);
        return false;
    }
    Log().info("opening {}", url);
    // The address travels as a single argument with no shell in between, so characters such as &
    // or spaces need no quoting.
    return spawn_({opener_, url});
}

bool RecordingBrowserService::OpenURL(const std::string& url) {
    bool ok = IsOpenableUrl(url);
    if (!ok) Log().error("refusing to open '{}': only http, https and mailto addresses are opened", url);
    std::lock_guard lock(mutex_);
    (ok ? opened_ : refused_).push_back(url);
    return ok;
}

std::vector<std::string> RecordingBrowserService::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

std::vector<std::string> RecordingBrowserService::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

}  // namespace engine
