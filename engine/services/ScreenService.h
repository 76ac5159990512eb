#pragma once

#include <atomic>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Special values of the screen sleep timeout; positive values are seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class ScreenService {
public:
    virtual ~ScreenService();
    virtual int sleepTimeout() const = 0;
    virtual void setSleepTimeout(int timeout) = 0;
    virtual ScreenOrientation orientation() const = 0;
    virtual void setOrientation(ScreenOrientation o) = 0;
};

/// Holds the values for the window layer to apply; starts with the system's sleep setting, landscape.
class BasicScreenService final : public ScreenService {
public:
    int sleepTimeout() const override { return sleepTimeout_.load(); }
    void setSleepTimeout(int timeout) override { sleepTimeout_.store(timeout); }
    ScreenOrientation orientation() const override { return orientation_.load(); }
    void setOrientation(ScreenOrientation o) override { orientation_.store(o); }

private:
    std::atomic<int> sleepTimeout_{SleepTimeout::SystemSetting};
    std::atomic<ScreenOrientation> orientation_{ScreenOrientation::LandscapeLeft};
};

}  // namespace engine
