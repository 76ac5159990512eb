/*
 * Implements the in-memory settings store: a sorted map guarded by one mutex, with nothing written
 * to disk. Each method holds the lock for its whole run, but a sequence such as hasKey followed by
 * getInt is not atomic.
 */
#include "engine/prefs/PrefsStore.h"

namespace engine {

PrefsStore::~PrefsStore() = default;

std::optional<int32_t> MemoryPrefsStore::getInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // get_if yields null when the variant holds the other type, so a text entry reads as absent
    // and is not converted.
    if (const auto* v = std::get_if<int32_t>(&it->second.value)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryPrefsStore::getString(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
    return std::nullopt;
}

bool MemoryPrefsStore::hasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void MemoryPrefsStore::setInt(std::string_view key, int32_t v) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // The map compares string_view keys directly, so a std::string key is built only for a new
    // entry.
    if (it == values_.end()) {
        values_.emplace(std::string(key), PrefValue{v});
    } else {
        it->second.value = v;
    }
}

void MemoryPrefsStore::setString(std::string_view key, std::string_view v) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), PrefValue{std::string(v)});
    } else {
        it->second.value = std::string(v);
    }
}

std::vector<std::pair<std::string, PrefValue>> MemoryPrefsStore::all() {
    std::lock_guard lock(mutex_);
    // Copies the entries while the lock is held, so the caller's list is unaffected by later
    // writes.
    return {values_.begin(), values_.end()};
}

}  // namespace engine
