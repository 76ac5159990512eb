/*
 * Owns the process-wide logger and the tools that listen to it. Log calls pass the logger's level
 * check, then a distributing sink hands them to stderr and to any sink added later. LogCapture is
 * such a sink: it registers itself on construction, stores messages in memory and unregisters on
 * destruction. Its queries work on a copy of the stored entries.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <array>

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {
namespace {

struct SharedLog {
    // Sinks go through a distributing sink so they can be added and removed while others log.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;

    SharedLog() {
        // The stderr sink is attached before set_pattern, because the pattern is passed on only to
        // sinks already present. Later sinks keep their own formatter.
        dist->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        logger = std::make_shared<spdlog::logger>("csim", dist);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
        // Warnings and above are flushed at once, so they are not left in a buffer if the process
        // dies.
        logger->flush_on(spdlog::level::warn);
    }
};

SharedLog& Shared() {
    // Built on first use, so logging also works from other static initialisers. C++ makes this
    // initialisation thread-safe.
    static SharedLog shared;
    return shared;
}

}  // namespace

spdlog::logger& Log() {
    return *Shared().logger;
}

bool SetLogLevel(std::string_view level) {
    struct Name {
        std::string_view name;
        spdlog::level::level_enum level;
    };
    static constexpr std::array<Name, 10> kNames{{{"trace", spdlog::level::trace},
                                                  {"debug", spdlog::level::debug},
                                                  {"info", spdlog::level::info},
                                                  {"warn", spdlog::level::warn},
                                                  {"warning", spdlog::level::warn},
                                                  {"error", spdlog::level::err},
                                                  {"err", spdlog::level::err},
                                                  {"critical", spdlog::level::critical},
                                                  {"off", spdlog::level::off},
                                                  {"none", spdlog::level::off}}};
    // The match is exact and case-sensitive, so "Info" is rejected.
    auto it = std::find_if(kNames.begin(), kNames.end(), [&](const Name& n) { return n.name == level; });
    if (it == kNames.end()) return false;
    Log().set_level(it->level);
    return true;
}

void AddLogSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    Shared().dist->add_sink(std::move(sink));
}

void RemoveLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    Shared().dist->remove_sink(sink);
}

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Entry> snapshot() {
        // base_sink holds this same mutex while it calls sink_it_, so reading and clearing cannot
        // overlap a write.
        std::lock_guard lock(mutex_);
        return entries_;
    }
    void reset() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view that is valid only during the call, so the text is copied.
        entries_.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<Entry> entries_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    // The distributing sink shares ownership, so the destructor must remove the sink or it would
    // go on collecting. Messages below the logger's level never arrive here.
    AddLogSink(sink_);
}

LogCapture::~LogCapture() {
    RemoveLogSink(sink_);
}

std::vector<LogCapture::Entry> LogCapture::entries() const {
    return sink_->snapshot();
}

bool LogCapture::contains(std::string_view fragment, spdlog::level::level_enum level) const {
    auto all = sink_->snapshot();
    return std::any_of(all.begin(), all.end(), [&](const Entry& e) {
        return e.level >= level && e.text.find(fragment) != std::string::npos;
    });
}

size_t LogCapture::count(spdlog::level::level_enum level) const {
    auto all = sink_->snapshot();
    // Counts exactly this level, whereas contains() also accepts higher ones.
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const Entry& e) { return e.level == level; }));
}

void LogCapture::clear() {
    sink_->reset();
}

}  // namespace engine
