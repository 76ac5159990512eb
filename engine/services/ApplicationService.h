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

    /// Quits with a status other than 0: the game cannot go on (its menu does not load).
    void QuitWithError(int status) {
        exitStatus_ = status;
        Quit();
    }
    int exitStatus() const { return exitStatus_; }

    /// A message for the player from the platform, shown over the game until `untilSeconds` of
    /// unscaled time (a window draws it; a headless run has it in the log).
    void ShowNotice(std::string text, double untilSeconds) {
        notice_ = std::move(text);
        noticeUntil_ = untilSeconds;
    }
    /// The notice shown at `nowSeconds`; empty when there is none.
    std::string notice(double nowSeconds) const {
        return nowSeconds < noticeUntil_ ? notice_ : std::string();
    }

private:
    int exitStatus_ = 0;
    std::string notice_;
    double noticeUntil_ = 0;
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
