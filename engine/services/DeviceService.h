#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Facts and settings of the machine the game runs on.
class DeviceService {
public:
    virtual ~DeviceService();
    virtual int systemMemorySizeMB() const = 0;
    virtual void setSystemMemorySizeMB(int mb) = 0;
    /// Index into qualityLevelNames().
    virtual int qualityLevel() const = 0;
    /// Levels outside the names are clamped to the nearest one.
    virtual void setQualityLevel(int level, bool applyExpensiveChanges) = 0;
    virtual const std::vector<std::string>& qualityLevelNames() const = 0;
    /// Frames per second the loop aims for; -1 means the platform's default.
    virtual int targetFrameRate() const = 0;
    virtual void setTargetFrameRate(int fps) = 0;
};

/// "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
std::vector<std::string> DefaultQualityLevelNames();

/// Keeps the values it is given; starts at the highest quality level.
class BasicDeviceService final : public DeviceService {
public:
    explicit BasicDeviceService(int memoryMB,
                                std::vector<std::string> qualityNames = DefaultQualityLevelNames());

    int systemMemorySizeMB() const override { return memoryMB_.load(); }
    void setSystemMemorySizeMB(int mb) override { memoryMB_.store(mb); }
    int qualityLevel() const override { return quality_.load(); }
    void setQualityLevel(int level, bool applyExpensiveChanges) override;
    const std::vector<std::string>& qualityLevelNames() const override { return names_; }
    int targetFrameRate() const override { return frameRate_.load(); }
    void setTargetFrameRate(int fps) override { frameRate_.store(fps); }

private:
    std::vector<std::string> names_;
    std::atomic<int> memoryMB_;
    std::atomic<int> quality_;
    std::atomic<int> frameRate_{-1};
};

/// The MemTotal line of /proc/meminfo text, in MB.
std::optional<int> ParseMemTotalMB(std::string_view meminfo);

/// Physical memory of this machine in MB, from /proc/meminfo or else sysconf; 4096 if neither is known.
int ReadSystemMemoryMB();

}  // namespace engine
