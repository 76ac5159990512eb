#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

namespace engine {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
    "svalue TEXT) WITHOUT ROWID";

// Why an attempt to open failed: a damaged file is moved aside, anything else is reported to the caller.
struct OpenFailure {
    bool corrupt;
    std::string reason;
};

bool IsCorruptionCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

OpenFailure SqliteFailure(sqlite3* db, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        reason += " (the settings store is in use by another process)";
    }
    return {IsCorruptionCode(rc), std::move(reason)};
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty view binds an empty string instead.
    sqlite3_bind_text64(stmt, index, text.data() != nullptr ? text.data() : "", text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

std::optional<int32_t> ColumnInt32(sqlite3_stmt* stmt, int column) {
    sqlite3_int64 v = sqlite3_column_int64(stmt, column);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// Leaves a statement ready for the next use whichever way the caller returns.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Runs a statement and returns the first column of its first row ("" if it has none).
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    out->clear();
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        *out = ColumnText(stmt, 0);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<OpenFailure> CheckSchema(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "reading the schema");
    static constexpr const char* kColumns[] = {"key", "type", "ivalue", "svalue"};
    size_t count = 0;
    bool matches = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string name = ColumnText(stmt, 1);
        int pk = sqlite3_column_int(stmt, 5);
        if (count >= std::size(kColumns) || name != kColumns[count] || (pk != 0) != (count == 0))
            matches = false;
        ++count;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "reading the schema");
    if (count == 0) {
        char* message = nullptr;
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) return SqliteFailure(db, rc, "creating the table");
        return std::nullopt;
    }
    if (!matches || count != std::size(kColumns))
        return OpenFailure{true, "the prefs table has an unknown layout"};
    return std::nullopt;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the file and its SQLite companions to "<file>.corrupt-<stamp>[-N]" (companions keep their suffix
// after that name so the set still opens together) and returns the new name of the file.
std::string MoveAside(const std::string& file) {
    const std::string stamp = UtcStamp();
    for (int attempt = 1;; ++attempt) {
        std::string target = file + ".corrupt-" + stamp;
        if (attempt > 1) target += "-" + std::to_string(attempt);
        bool taken = Exists(target);
        for (const char* suffix : kCompanions) taken = taken || Exists(target + suffix);
        if (taken) continue;
        if (!RenameNoReplace(file, target)) {
            if (errno == EEXIST) continue;
            throw std::runtime_error("cannot move the damaged settings store " + file + " aside to " +
                                     target + ": " + std::strerror(errno));
        }
        for (const char* suffix : kCompanions) {
            std::string companion = file + suffix;
            if (Exists(companion) && !RenameNoReplace(companion, target + suffix)) {
                throw std::runtime_error("cannot move " + companion + " aside to " + target + suffix + ": " +
                                         std::strerror(errno));
            }
        }
        return target;
    }
}

// Makes sure the file exists with mode 0600 before SQLite sees it; SQLite gives its -wal the same mode.
std::optional<OpenFailure> PrepareFile(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The umask may have taken bits away; the owner still needs read and write.
        ::fchmod(fd, 0600);
        ::close(fd);
        return std::nullopt;
    }
    if (errno != EEXIST)
        return OpenFailure{false, std::string("cannot create the file: ") + std::strerror(errno)};
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return OpenFailure{true, std::string("cannot open the file: ") + std::strerror(errno)};
    ::close(fd);
    return std::nullopt;
}

}  // namespace

struct SqlitePrefsStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* all = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, has, setInt, setText, all}) sqlite3_finalize(s);
    }

    int prepare(sqlite3* db) {
        struct Entry {
            sqlite3_stmt** stmt;
            const char* sql;
        };
        const Entry entries[] = {
            {&get, "SELECT type, ivalue, svalue FROM prefs WHERE key = ?1"},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&setInt,
             "INSERT INTO prefs (key, type, ivalue, svalue) VALUES (?1, 0, ?2, NULL) "
             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, svalue = NULL"},
            {&setText,
             "INSERT INTO prefs (key, type, ivalue, svalue) VALUES (?1, 1, NULL, ?2) "
             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, ivalue = NULL, svalue = excluded.svalue"},
            {&all, "SELECT key, type, ivalue, svalue FROM prefs ORDER BY key"},
        };
        for (const Entry& e : entries) {
            int rc = sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path, sqlite3* db,
                                   std::unique_ptr<Statements> statements)
    : path_(std::move(path)), db_(db), statements_(std::move(statements)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    statements_.reset();
    sqlite3_close_v2(db_);
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& file) {
    const std::string name = file.string();

    auto attempt = [&](std::unique_ptr<SqlitePrefsStore>* out) -> std::optional<OpenFailure> {
        if (file.has_parent_path()) {
            try {
                CreatePrivateDirectories(file.parent_path());
            } catch (const std::runtime_error& e) {
                return OpenFailure{false, e.what()};
            }
        }
        if (auto failure = PrepareFile(name)) return failure;

        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            auto failure = SqliteFailure(db, rc, "opening");
            sqlite3_close_v2(db);
            return failure;
        }
        // Until the file has passed its checks, closing must not checkpoint into it or delete its WAL.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        auto fail = [&](int code, std::string_view what) {
            auto failure = SqliteFailure(db, code, what);
            sqlite3_close_v2(db);
            return failure;
        };
        std::string result;
        // Exclusive locking must be set before WAL is entered so the WAL index lives in memory (no -shm).
        if ((rc = QueryText(db, "PRAGMA locking_mode = EXCLUSIVE", &result)) != SQLITE_OK) {
            return fail(rc, "setting the locking mode");
        }
        if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", &result)) != SQLITE_OK) {
            return fail(rc, "entering WAL mode");
        }
        if (result != "wal") {
            sqlite3_close_v2(db);
            return OpenFailure{false,
                               "the file system does not support WAL mode (journal mode " + result + ")"};
        }
        if ((rc = QueryText(db, "PRAGMA synchronous = NORMAL", &result)) != SQLITE_OK ||
            (rc = QueryText(db, "PRAGMA wal_autocheckpoint = 0", &result)) != SQLITE_OK) {
            return fail(rc, "configuring");
        }
        // Takes the exclusive lock now, so a second process fails here instead of at its first write.
        if ((rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(rc, "locking");
        }
        if ((rc = QueryText(db, "PRAGMA quick_check", &result)) != SQLITE_OK) return fail(rc, "checking");
        if (result != "ok") {
            sqlite3_close_v2(db);
            return OpenFailure{true, "integrity check failed: " + result};
        }
        if (auto failure = CheckSchema(db)) {
            sqlite3_close_v2(db);
            return failure;
        }
        auto statements = std::make_unique<Statements>();
        if ((rc = statements->prepare(db)) != SQLITE_OK) {
            auto failure = SqliteFailure(db, rc, "preparing statements");
            statements.reset();
            sqlite3_close_v2(db);
            return failure;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        ::chmod((name + "-wal").c_str(), 0600);
        out->reset(new SqlitePrefsStore(file, db, std::move(statements)));
        return std::nullopt;
    };

    std::unique_ptr<SqlitePrefsStore> store;
    auto failure = attempt(&store);
    if (!failure) return store;
    if (!failure->corrupt) {
        throw std::runtime_error("cannot open the settings store " + name + ": " + failure->reason);
    }
    std::string moved = MoveAside(name);
    Log().warn(
        "settings store {} is unreadable or damaged ({}); moved it to {} and starting with fresh settings",
        name, failure->reason, moved);
    failure = attempt(&store);
    if (failure) {
        throw std::runtime_error("cannot create a fresh settings store " + name + ": " + failure->reason);
    }
    return store;
}

std::optional<int32_t> SqlitePrefsStore::getInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = statements_->get;
    StatementUse use(stmt);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(stmt, 0) != kTypeInt) return std::nullopt;
        return ColumnInt32(stmt, 1);
    }
    if (rc != SQLITE_DONE)
        Log().error("cannot read setting '{}' from {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    return std::nullopt;
}

std::optional<std::string> SqlitePrefsStore::getString(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = statements_->get;
    StatementUse use(stmt);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(stmt, 0) != kTypeText) return std::nullopt;
        return ColumnText(stmt, 2);
    }
    if (rc != SQLITE_DONE)
        Log().error("cannot read setting '{}' from {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    return std::nullopt;
}

bool SqlitePrefsStore::hasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = statements_->has;
    StatementUse use(stmt);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log().error("cannot read setting '{}' from {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    }
    return rc == SQLITE_ROW;
}

void SqlitePrefsStore::setInt(std::string_view key, int32_t v) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = statements_->setInt;
    StatementUse use(stmt);
    BindText(stmt, 1, key);
    sqlite3_bind_int64(stmt, 2, v);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log().error("cannot save setting '{}' to {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    }
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view v) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = statements_->setText;
    StatementUse use(stmt);
    BindText(stmt, 1, key);
    BindText(stmt, 2, v);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log().error("cannot save setting '{}' to {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    }
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::all() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = statements_->all;
    StatementUse use(stmt);
    std::vector<std::pair<std::string, PrefValue>> entries;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        int type = sqlite3_column_int(stmt, 1);
        if (type == kTypeInt) {
            if (auto v = ColumnInt32(stmt, 2)) entries.emplace_back(ColumnText(stmt, 0), PrefValue{*v});
        } else if (type == kTypeText) {
            entries.emplace_back(ColumnText(stmt, 0), PrefValue{ColumnText(stmt, 3)});
        }
    }
    if (rc != SQLITE_DONE) Log().error("cannot list settings in {}: {}", path_.string(), sqlite3_errmsg(db_));
    return entries;
}

void SqlitePrefsStore::checkpoint() {
    std::lock_guard lock(mutex_);
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log().error("cannot checkpoint the settings store {}: {}", path_.string(), sqlite3_errmsg(db_));
}

}  // namespace engine
