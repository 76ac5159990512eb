#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int, double, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService();
    void LogEvent(std::string name, AnalyticsParams params = {}) {
        record(std::move(name), std::move(params));
    }

protected:
    virtual void record(std::string name, AnalyticsParams params) = 0;
};

/// Keeps every event in memory, for tests.
class RecordingAnalyticsService final : public AnalyticsService {
public:
    std::vector<AnalyticsEvent> events() const;

protected:
    void record(std::string name, AnalyticsParams params) override;

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

/// Appends one JSON object a line, {"t": ISO-8601 UTC time, "event": name, "params": {...}}, flushed at
/// once. If the file cannot be opened or written the events are dropped with one logged warning.
class FileAnalyticsService final : public AnalyticsService {
public:
    explicit FileAnalyticsService(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

protected:
    void record(std::string name, AnalyticsParams params) override;

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    std::ofstream out_;
    bool warned_ = false;
};

/// Passes every event to each of its services in turn.
class CompositeAnalyticsService final : public AnalyticsService {
public:
    explicit CompositeAnalyticsService(std::vector<std::unique_ptr<AnalyticsService>> services)
        : services_(std::move(services)) {}

protected:
    void record(std::string name, AnalyticsParams params) override;

private:
    std::vector<std::unique_ptr<AnalyticsService>> services_;
};

/// The JSON line written for one event, without the newline.
std::string AnalyticsJsonLine(std::string_view isoTime, const std::string& name,
                              const AnalyticsParams& params);

/// Now as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string IsoUtcNow();

}  // namespace engine
