#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens web and mail addresses outside the game.
class BrowserService {
public:
    virtual ~BrowserService();
    /// False (and logged) if the address is refused or could not be handed on.
    virtual bool OpenURL(const std::string& url) = 0;
};

/// True for http, https and mailto addresses (scheme in any case) free of control characters.
bool IsOpenableUrl(std::string_view url);

/// Starts argv[0], looked up in PATH, with exactly these arguments and no shell; stdin is /dev/null and a
/// background thread reaps the child. False (and logged) if it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

/// Hands addresses to the desktop's opener.
class DesktopBrowserService final : public BrowserService {
public:
    using SpawnFunction = std::function<bool(const std::vector<std::string>& argv)>;
    explicit DesktopBrowserService(SpawnFunction spawn = SpawnDetached, std::string opener = "xdg-open")
        : spawn_(std::move(spawn)), opener_(std::move(opener)) {}
    bool OpenURL(const std::string& url) override;

private:
    SpawnFunction spawn_;
    std::string opener_;
};

/// Remembers addresses instead of opening them.
class RecordingBrowserService final : public BrowserService {
public:
    bool OpenURL(const std::string& url) override;
    std::vector<std::string> opened() const;
    std::vector<std::string> refused() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace engine
