#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/sink.h>

namespace engine {

/// The engine's shared logger "csim"; writes to stderr, level info until SetLogLevel changes it.
spdlog::logger& Log();

/// Accepts trace, debug, info, warn (warning), error (err), critical, off; returns false and keeps the
/// current level for any other name.
bool SetLogLevel(std::string_view level);

/// Extra destinations for the shared logger (tests capture messages this way).
void AddLogSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

/// Collects the shared logger's messages while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        spdlog::level::level_enum level;
        std::string text;
    };
    std::vector<Entry> entries() const;
    /// True if some message at `level` or above contains `fragment`.
    bool contains(std::string_view fragment, spdlog::level::level_enum level = spdlog::level::trace) const;
    size_t count(spdlog::level::level_enum level) const;
    void clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
