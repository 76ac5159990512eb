#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct PrefValue {
    std::variant<int32_t, std::string> value;
    bool operator==(const PrefValue&) const = default;
};

/// A key-value settings backend holding 32-bit integers and text; a key has one type at a time.
class PrefsStore {
public:
    virtual ~PrefsStore();

    /// nullopt if the key is absent or holds text.
    virtual std::optional<int32_t> getInt(std::string_view key) = 0;
    /// nullopt if the key is absent or holds an integer.
    virtual std::optional<std::string> getString(std::string_view key) = 0;
    virtual bool hasKey(std::string_view key) = 0;
    /// Writes are committed before they return; a write replaces the key's value and type.
    virtual void setInt(std::string_view key, int32_t v) = 0;
    virtual void setString(std::string_view key, std::string_view v) = 0;
    /// Every entry, sorted by key bytes.
    virtual std::vector<std::pair<std::string, PrefValue>> all() = 0;
    /// Called by the engine at scene loads and on quit, where a slow write is not noticed.
    virtual void checkpoint() {}
    /// Why changes are not being saved (empty while they are): a store that cannot be written keeps
    /// playing from the values it could read, and the game shows this text.
    virtual std::string notSavingReason() { return {}; }
};

class MemoryPrefsStore final : public PrefsStore {
public:
    std::optional<int32_t> getInt(std::string_view key) override;
    std::optional<std::string> getString(std::string_view key) override;
    bool hasKey(std::string_view key) override;
    void setInt(std::string_view key, int32_t v) override;
    void setString(std::string_view key, std::string_view v) override;
    std::vector<std::pair<std::string, PrefValue>> all() override;

private:
    std::mutex mutex_;
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine
