/*
 * Forwards static settings calls to one process-wide store pointer. Each call loads the pointer
 * once and uses that store throughout, so a concurrent SetCurrent affects later calls only.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Not owned: a store must outlive its time as the current one and any call still using it. The
// release store paired with acquire loads lets a thread that sees the pointer also see the store's
// earlier setup.
std::atomic<PrefsStore*> g_current{nullptr};

PrefsStore* StoreFor(std::string_view operation, std::string_view key) {
    PrefsStore* store = g_current.load(std::memory_order_acquire);
    if (store == nullptr) Log().error("PlayerPrefs.{}('{}') with no settings store", operation, key);
    return store;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int def) {
    PrefsStore* store = StoreFor("GetInt", key);
    if (store == nullptr) return def;
    // The default also covers a key that holds text, as getInt gives nullopt for it.
    return store->getInt(key).value_or(def);
}

void PlayerPrefs::SetInt(std::string_view key, int v) {
    if (PrefsStore* store = StoreFor("SetInt", key)) store->setInt(key, v);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    PrefsStore* store = StoreFor("GetString", key);
    if (store == nullptr) return std::string(def);
    if (auto v = store->getString(key)) return std::move(*v);
    return std::string(def);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    if (PrefsStore* store = StoreFor("SetString", key)) store->setString(key, v);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsStore* store = StoreFor("HasKey", key);
    return store != nullptr && store->hasKey(key);
}

std::string PlayerPrefs::NotSavingReason() {
    // Loads the pointer directly rather than through StoreFor, so asking without a store logs
    // nothing and returns an empty string.
    PrefsStore* store = g_current.load(std::memory_order_acquire);
    return store != nullptr ? store->notSavingReason() : std::string();
}

void PlayerPrefs::SetCurrent(PrefsStore* store) {
    g_current.store(store, std::memory_order_release);
}

PrefsStore* PlayerPrefs::Current() {
    return g_current.load(std::memory_order_acquire);
}

}  // namespace engine
