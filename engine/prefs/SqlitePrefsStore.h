#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Settings in one SQLite file owned by this process: WAL, synchronous=NORMAL, exclusive locking and no
/// automatic checkpoints, so a write costs one WAL append and survives the process being killed.
class SqlitePrefsStore final : public PrefsStore {
public:
    /// Never throws for a corrupt or unreadable file: that file (and its -wal/-shm) is renamed to
    /// "<name>.corrupt-<UTC time>", a warning names both paths, and a fresh store opens at `file`.
    /// Throws std::runtime_error naming the path if no store can be created there, or if another process
    /// holds the store.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file);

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

    const std::filesystem::path& path() const { return path_; }

private:
    struct Statements;
    SqlitePrefsStore(std::filesystem::path path, sqlite3* db, std::unique_ptr<Statements> statements);

    std::filesystem::path path_;
    std::mutex mutex_;
    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
};

}  // namespace engine
