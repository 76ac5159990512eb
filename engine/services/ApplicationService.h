/*
 * Lets the game ask for the program to end and tells it which platform it runs on. Quit stops
 * nothing itself: it raises an atomic flag that the main loop has to poll through quitRequested,
 * possibly from another thread.
 */
#pragma once

#include <atomic>
#include <string>

namespace engine {

class ApplicationService {
public:
    virtual ~ApplicationService();
    /// Asks the main loop to end after the current frame.
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;
    virtual bool isMobilePlatform() const = 0;
    virtual std::string platformName() const = 0;
};

class BasicApplicationService final : public ApplicationService {
public:
    explicit BasicApplicationService(std::string platformName = "Linux", bool mobile = false)
        : platformName_(std::move(platformName)), mobile_(mobile) {}
    // Nothing lowers the flag again, so repeated calls have no further effect.
    void Quit() override { quit_.store(true); }
    bool quitRequested() const override { return quit_.load(); }
    bool isMobilePlatform() const override { return mobile_; }
    std::string platformName() const override { return platformName_; }

private:
    std::string platformName_;
    bool mobile_;
    std::atomic<bool> quit_{false};
};

}  // namespace engine
