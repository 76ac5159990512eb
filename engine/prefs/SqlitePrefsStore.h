#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Settings in one SQLite file owned by this process (an flock on the file): WAL, synchronous=NORMAL and
/// no automatic checkpoints, so a write costs one WAL append and survives the process being killed. A
/// worker thread checkpoints on its own connection once the WAL passes a threshold, which keeps the WAL
/// small without a slow write on the caller's thread.
class SqlitePrefsStore final : public PrefsStore {
public:
    /// What happens to what is at `file`:
    /// - absent or empty: becomes a store (mode 0600, marked with the store's application id);
    /// - a store, or the previous version's unmarked store holding exactly the settings table: opened;
    /// - a regular file SQLite reports as not a database or corrupt: renamed (with its -wal/-shm) to
    ///   "<name>.corrupt-<UTC time>", a warning names both paths, and a fresh store opens at `file`;
    /// - a store that cannot be written (read-only, no room): kept; its values are read and the session
    ///   plays on without saving, notSavingReason() and a warning saying why;
    /// - a directory, device, FIFO, another program's database, or a store in use by another process:
    ///   left untouched, std::runtime_error naming the path and the cause.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file);

    /// The mark in the SQLite header of every file this store makes.
    static constexpr int32_t kApplicationId = 0x4353494d;  // "CSIM"

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<int32_t> getInt(std::string_view key) override;
    std::optional<std::string> getString(std::string_view key) override;
    bool hasKey(std::string_view key) override;
    void setInt(std::string_view key, int32_t v) override;
    void setString(std::string_view key, std::string_view v) override;
    std::vector<std::pair<std::string, PrefValue>> all() override;
    /// Moves the WAL into the database file and truncates the WAL.
    void checkpoint() override;
    std::string notSavingReason() override;

    const std::filesystem::path& path() const { return path_; }

    // Defined in the source file, named here for its helpers.
    struct Statements;
    struct Connection;

private:
    SqlitePrefsStore(std::filesystem::path path, Connection connection);
    SqlitePrefsStore(std::filesystem::path path, std::string reason,
                     std::vector<std::pair<std::string, PrefValue>> values);

    // Called with mutex_ held after a write failed: from now on the session runs from memory.
    void stopSaving(std::string reason);
    void afterCommit();
    /// Writes one row; on failure the store stops saving and false is returned.
    bool writeRow(sqlite3_stmt* stmt, std::string_view key,
                  const std::function<void(sqlite3_stmt*)>& bindValue);
    void checkpointLoop();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);

    std::filesystem::path path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    int lockFd_ = -1;
    int64_t frameBytes_ = 4096 + 24;
    int walFrames_ = 0;
    // Set once changes can no longer be saved; the session then reads and writes these values.
    std::unique_ptr<MemoryPrefsStore> unsaved_;
    std::string notSavingReason_;

    // Background checkpoints on a second connection.
    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointThread_;
    std::mutex checkpointMutex_;  // guards the fields below
    std::condition_variable checkpointWake_;
    std::condition_variable checkpointDone_;
    bool checkpointWanted_ = false;
    bool checkpointRunning_ = false;
    bool stopping_ = false;
    uint64_t checkpointPasses_ = 0;
    std::mutex passMutex_;  // held while a checkpoint runs on either connection
};

}  // namespace engine
