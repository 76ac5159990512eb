/*
 * Holds whether a busy spinner should be visible and in which style; the basic version draws
 * nothing and just stores both values in separate atomics.
 */
#pragma once

#include <atomic>

namespace engine {

/// A spinner shown while the game waits for something.
class BusyIndicator {
public:
    virtual ~BusyIndicator();
    virtual void Show() = 0;
    virtual void SetStyle(int style) = 0;
    virtual void Stop() = 0;
    virtual bool isShowing() const = 0;
    virtual int style() const = 0;
};

class BasicBusyIndicator final : public BusyIndicator {
public:
    // Calls are not counted: one Stop hides the spinner after several Shows.
    void Show() override { showing_.store(true); }
    void SetStyle(int style) override { style_.store(style); }
    void Stop() override { showing_.store(false); }
    bool isShowing() const override { return showing_.load(); }
    int style() const override { return style_.load(); }

private:
    std::atomic<bool> showing_{false};
    std::atomic<int> style_{0};
};

}  // namespace engine
