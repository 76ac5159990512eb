/*
 * Turns named events with typed parameters into records that are kept in memory, appended to a
 * file as JSON lines, or passed on to several services. Callers enter through the non-virtual
 * LogEvent, which moves its arguments into the concrete service's record. The file service builds
 * its whole line before taking its mutex, so the lock covers just the stream and the warned_ flag.
 */
#include "engine/services/AnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

AnalyticsService::~AnalyticsService() = default;

std::vector<AnalyticsEvent> RecordingAnalyticsService::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void RecordingAnalyticsService::record(std::string name, AnalyticsParams params) {
    std::lock_guard lock(mutex_);
    events_.push_back({std::move(name), std::move(params)});
}

std::string IsoUtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so the two cannot disagree: a count of
    // 1700000000123 leaves 123, written as ".123Z".
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[40];
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

std::string AnalyticsJsonLine(std::string_view isoTime, const std::string& name,
                              const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["t"] = isoTime;
    line["event"] = name;
    // Set up as an object explicitly, because a default value that receives no keys would be
    // dumped as null instead of {}.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        // Visiting keeps the stored type, so numbers stay unquoted in the JSON. A repeated key
        // overwrites the earlier value.
        std::visit([&, &key = key](const auto& v) { object[key] = v; }, value);
    }
    line["params"] = std::move(object);
    // Invalid UTF-8 from a caller is replaced rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// Events are the player's own: the file is made owner-only before the stream opens it.
const std::filesystem::path& CreatePrivate(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return file;
}

}  // namespace

// CreatePrivate(file_) relies on file_ being declared before out_, since members are initialized
// in declaration order.
FileAnalyticsService::FileAnalyticsService(std::filesystem::path file)
    : file_(std::move(file)), out_(CreatePrivate(file_), std::ios::out | std::ios::app | std::ios::binary) {
    if (!out_) {
        Log().warn("cannot open the analytics file {}; events are not recorded", file_.string());
        warned_ = true;
    }
}

void FileAnalyticsService::record(std::string name, AnalyticsParams params) {
    std::string line = AnalyticsJsonLine(IsoUtcNow(), name, params);
    line += '\n';
    std::lock_guard lock(mutex_);
    if (!out_) return;
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushing here makes a failed write show in the stream state tested next. Nothing clears that
    // state, so later events return early.
    out_.flush();
    if (!out_ && !warned_) {
        Log().warn("cannot write to the analytics file {}; events are not recorded", file_.string());
        warned_ = true;
    }
}

void CompositeAnalyticsService::record(std::string name, AnalyticsParams params) {
    // Passed as lvalues, so each service gets its own copy and the originals remain intact for the
    // next one.
    for (auto& service : services_) service->LogEvent(name, params);
}

}  // namespace engine
