#pragma once
// SIGINT, SIGTERM and SIGHUP end a run at the next frame instead of killing it, so the settings
// store is checkpointed on the way out. The handlers stay until the object goes, so a second signal
// during the checkpoint waits for it.

namespace app {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// A stop signal has arrived since the handlers were installed.
    static bool requested();
    /// "SIGINT", "SIGTERM" or "SIGHUP": the first signal that asked to stop.
    static const char* name();
};

}  // namespace app
