/*
 * Catches three stop signals by noting the first in an atomic that run loops poll between frames,
 * and puts the previous handlers back on destruction.
 */
#include "app/StopSignals.h"

#include <signal.h>

#include <atomic>

namespace app {
namespace {

std::atomic<int> g_signal{0};
// Shared by all instances, so a second live one would overwrite the saved handlers with OnStop.
struct sigaction g_old[3];
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void OnStop(int sig) {
    int none = 0;
    // Stores only while the value is 0: SIGINT followed by SIGTERM stays SIGINT.
    g_signal.compare_exchange_strong(none, sig);
}

}  // namespace

StopSignals::StopSignals() {
    g_signal.store(0);
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    // Reads and writes of the store go on after a signal rather than failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &sa, &g_old[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &g_old[i], nullptr);
}

bool StopSignals::requested() {
    return g_signal.load() != 0;
}

const char* StopSignals::name() {
    switch (g_signal.load()) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace app
