#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

/// Gameplay-facing settings facade acting on the current store (set by the world that is stepping).
/// Without a current store reads return the default and writes are dropped, each logging an error.
struct PlayerPrefs {
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int v);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    /// Nothing to do: every write is already committed.
    static void Save() {}
    /// Why settings are not being saved this session (empty while they are), for the menu to show.
    static std::string NotSavingReason();

    static void SetCurrent(PrefsStore* store);
    static PrefsStore* Current();
};

}  // namespace engine
