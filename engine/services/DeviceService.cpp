/*
 * Holds memory, quality and frame-rate values in process, and separately measures the machine's
 * physical memory. ReadSystemMemoryMB hands the kernel's meminfo text to ParseMemTotalMB and turns
 * to sysconf when that yields nothing. BasicDeviceService does no measuring itself: its memory
 * figure comes in through the constructor or the setter.
 */
#include "engine/services/DeviceService.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

DeviceService::~DeviceService() = default;

std::vector<std::string> DefaultQualityLevelNames() {
    return {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
}

// names_ is declared ahead of quality_, so it is filled first; the size must be read from it
// because the parameter has been moved from. Six names give a starting level of 5.
BasicDeviceService::BasicDeviceService(int memoryMB, std::vector<std::string> qualityNames)
    : names_(std::move(qualityNames)),
      memoryMB_(memoryMB),
      quality_(std::max(0, static_cast<int>(names_.size()) - 1)) {}

// The upper bound is kept at 0 or more because std::clamp needs low <= high. With six names, 9
// becomes 5 and -2 becomes 0; without names, the level is 0.
void BasicDeviceService::setQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // Nothing here is expensive to switch, so both kinds of change apply at once.
    quality_.store(std::clamp(level, 0, std::max(0, static_cast<int>(names_.size()) - 1)));
}

// The first MemTotal line decides: a missing, non-positive or overflowing number, or no kB after
// it, gives nullopt. "MemTotal: 16384000 kB" gives 16000.
std::optional<int> ParseMemTotalMB(std::string_view meminfo) {
    constexpr std::string_view kLabel = "MemTotal:";
    size_t pos = 0;
    while (pos < meminfo.size()) {
        size_t end = meminfo.find('\n', pos);
        std::string_view line = meminfo.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? meminfo.size() : end + 1;
        if (!line.starts_with(kLabel)) continue;
        line.remove_prefix(kLabel.size());
        size_t digits = line.find_first_not_of(" \t");
        if (digits == std::string_view::npos) return std::nullopt;
        line.remove_prefix(digits);
        long long kb = 0;
        auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
        if (ec != std::errc() || kb <= 0) return std::nullopt;
        std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
        if (unit.find("kB") == std::string_view::npos) return std::nullopt;
        return static_cast<int>(std::min<long long>(kb / 1024, std::numeric_limits<int>::max()));
    }
    return std::nullopt;
}

int ReadSystemMemoryMB() {
    std::ifstream in("/proc/meminfo");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        if (auto mb = ParseMemTotalMB(text.str())) return *mb;
    }
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        return static_cast<int>(std::min<long long>(static_cast<long long>(pages) * pageSize / (1024 * 1024),
                                                    std::numeric_limits<int>::max()));
    }
    return 4096;
}

}  // namespace engine
