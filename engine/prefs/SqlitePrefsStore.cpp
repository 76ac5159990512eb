#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

namespace engine {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;
constexpr int kUserVersion = 1;

// Past this much WAL the worker checkpoints; past the cap a write gives it a moment to catch up so the
// next write can restart the WAL from its beginning. The restarted file keeps its size (measured: a WAL
// truncated on restart re-grows, and extending writes wait behind the checkpoint's fsync for ms).
constexpr int64_t kCheckpointAtBytes = 1 << 20;
constexpr int64_t kWalCapBytes = 4 << 20;
constexpr auto kMaxStall = std::chrono::microseconds(1000);

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
    "svalue TEXT) WITHOUT ROWID";

// What to do about a file that did not open: move a damaged one aside, read an unwritable one and play
// on without saving, and refuse anything else untouched.
enum class FailureKind { Corrupt, Unwritable, Refused };

struct OpenFailure {
    FailureKind kind;
    std::string reason;
};

FailureKind KindOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return FailureKind::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FailureKind::Refused;
        default:
            return FailureKind::Unwritable;
    }
}

// `lastErrno` is errno read right after the failed call: SQLite records the system error for some
// failures only (not for one at commit), and reads it from errno just the same.
std::string SqliteReason(sqlite3* db, int rc, std::string_view what, int lastErrno = 0) {
    std::string reason(what);
    reason += ": ";
    reason += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite's "disk I/O error" hides the cause a player can act on (no room, read-only, ...).
    int sys = db != nullptr ? sqlite3_system_errno(db) : 0;
    const int primary = rc & 0xff;
    if (sys == 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL))
        sys = lastErrno;
    if (sys != 0) {
        reason += " (";
        reason += std::strerror(sys);
        reason += ")";
    }
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        reason += " (the settings store is in use by another process)";
    }
    return reason;
}

OpenFailure SqliteFailure(sqlite3* db, int rc, std::string_view what) {
    return {KindOf(rc), SqliteReason(db, rc, what)};
}

OpenFailure ErrnoFailure(FailureKind kind, std::string_view what, int error) {
    return {kind, std::string(what) + ": " + std::strerror(error)};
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

// Whether the prefs table has exactly the columns this store writes.
int PrefsLayoutMatches(sqlite3* db, bool* present, bool* matches) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    static constexpr const char* kColumns[] = {"key", "type", "ivalue", "svalue"};
    size_t count = 0;
    *matches = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string name = ColumnText(stmt, 1);
        int pk = sqlite3_column_int(stmt, 5);
        if (count >= std::size(kColumns) || name != kColumns[count] || (pk != 0) != (count == 0))
            *matches = false;
        ++count;
    }
    sqlite3_finalize(stmt);
    *present = count > 0;
    if (count != std::size(kColumns)) *matches = false;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Identity { Ours, Fresh, Previous };

// Tells the store's own files (marked, or the previous version's: unmarked, holding only the prefs
// table) from another program's database, which is refused before anything is written to it.
std::optional<OpenFailure> Identify(sqlite3* db, Identity* identity, bool* hasTable) {
    std::string text;
    int rc = QueryText(db, "PRAGMA application_id", &text);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "reading the header");
    const long long id = text.empty() ? 0 : std::stoll(text);

    std::vector<std::string> objects;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema ORDER BY name", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "reading the schema");
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        objects.push_back(ColumnText(stmt, 0) + " " + ColumnText(stmt, 1));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "reading the schema");

    bool matches = false;
    if ((rc = PrefsLayoutMatches(db, hasTable, &matches)) != SQLITE_OK)
        return SqliteFailure(db, rc, "reading the schema");
    auto foreign = [](std::string why) {
        return OpenFailure{FailureKind::Refused,
                           "it is not a construction-sim settings store (" + why + "); it is left untouched"};
    };
    if (id == SqlitePrefsStore::kApplicationId) {
        if (*hasTable && !matches)
            return OpenFailure{FailureKind::Corrupt, "the prefs table has an unknown layout"};
        *identity = Identity::Ours;
        return std::nullopt;
    }
    if (id != 0) return foreign("its application id is " + std::to_string(id));
    if (objects.empty()) {
        *identity = Identity::Fresh;
        return std::nullopt;
    }
    if (objects.size() == 1 && objects[0] == "table prefs" && matches) {
        *identity = Identity::Previous;
        return std::nullopt;
    }
    std::string names;
    for (size_t i = 0; i < objects.size() && i < 4; ++i) names += (i ? ", " : "") + objects[i];
    if (objects.size() > 4) names += ", ...";
    return foreign("it holds " + names);
}

// The header's application id, read before SQLite touches the file so that another program's marked
// database is refused without even a journal being made beside it. 0 when unmarked or not SQLite.
uint32_t HeaderApplicationId(int fd) {
    unsigned char header[100];
    if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return 0;
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
    return uint32_t{header[68]} << 24 | uint32_t{header[69]} << 16 | uint32_t{header[70]} << 8 | header[71];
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

// Makes sure the file exists with mode 0600 before SQLite sees it (SQLite gives its -wal and -shm the same
// mode) and returns a descriptor that holds the store's lock.
std::variant<int, OpenFailure> PrepareFile(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The umask may have taken bits away; the owner still needs read and write.
        ::fchmod(fd, 0600);
        return fd;
    }
    if (errno != EEXIST) return ErrnoFailure(FailureKind::Unwritable, "cannot create the file", errno);
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return ErrnoFailure(FailureKind::Unwritable, "cannot open the file for writing", errno);
    return fd;
}

std::optional<OpenFailure> LockStore(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::nullopt;
    if (errno == EWOULDBLOCK)
        return OpenFailure{FailureKind::Refused, "the settings store is in use by another process"};
    return ErrnoFailure(FailureKind::Refused, "cannot lock the file", errno);
}

std::optional<OpenFailure> CheckHeader(int fd) {
    uint32_t id = HeaderApplicationId(fd);
    if (id == 0 || id == static_cast<uint32_t>(SqlitePrefsStore::kApplicationId)) return std::nullopt;
    return OpenFailure{FailureKind::Refused,
                       "it is not a construction-sim settings store (its application id is " +
                           std::to_string(id) + "); it is left untouched"};
}

// Closes a connection that must not checkpoint into the file or delete its WAL on the way out.
void CloseUntouched(sqlite3* db) {
    if (db == nullptr) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

// Identity and integrity (and the values, if asked). With `inMemoryIndex` the connection leaves no -shm
// behind (exclusive locking keeps the WAL index in memory), so a damaged or foreign file is moved or
// refused as it was found.
std::optional<OpenFailure> CheckFile(const std::string& name, int flags, bool inMemoryIndex,
                                     Identity* identity, bool* hasTable,
                                     std::vector<std::pair<std::string, PrefValue>>* values) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        auto failure = SqliteFailure(db, rc, "opening");
        CloseUntouched(db);
        return failure;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string result;
    std::optional<OpenFailure> failure;
    if (inMemoryIndex && (rc = QueryText(db, "PRAGMA locking_mode = EXCLUSIVE", &result)) != SQLITE_OK) {
        failure = SqliteFailure(db, rc, "setting the locking mode");
    } else if ((failure = Identify(db, identity, hasTable))) {
    } else if ((rc = QueryText(db, "PRAGMA quick_check", &result)) != SQLITE_OK) {
        failure = SqliteFailure(db, rc, "checking");
    } else if (result != "ok") {
        failure = OpenFailure{FailureKind::Corrupt, "integrity check failed: " + result};
    } else if (values != nullptr && *hasTable) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, ivalue, svalue FROM prefs ORDER BY key", -1, &stmt,
                                nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            int type = sqlite3_column_int(stmt, 1);
            if (type == kTypeInt) {
                if (auto v = ColumnInt32(stmt, 2)) values->emplace_back(ColumnText(stmt, 0), PrefValue{*v});
            } else if (type == kTypeText) {
                values->emplace_back(ColumnText(stmt, 0), PrefValue{ColumnText(stmt, 3)});
            }
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) failure = SqliteFailure(db, rc, "reading the settings");
    }
    CloseUntouched(db);
    return failure;
}

std::string NodeKind(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR:
            return "a directory";
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFSOCK:
            return "a socket";
        default:
            return "not a regular file";
    }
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

struct SqlitePrefsStore::Connection {
    sqlite3* db = nullptr;
    std::unique_ptr<Statements> statements;
    int lockFd = -1;
    sqlite3* checkpointDb = nullptr;
    int64_t frameBytes = 4096 + 24;
};

namespace {

// The store's file, checked, in WAL mode, marked, with its statements and a second connection for the
// background checkpoints. Nothing is written before the file has passed its checks.
std::variant<SqlitePrefsStore::Connection*, OpenFailure> OpenWritable(const std::string& name,
                                                                      SqlitePrefsStore::Connection* out) {
    auto prepared = PrepareFile(name);
    if (auto* failure = std::get_if<OpenFailure>(&prepared)) return *failure;
    const int fd = std::get<int>(prepared);
    auto fail = [&](OpenFailure failure, sqlite3* db) {
        CloseUntouched(db);
        ::close(fd);
        return failure;
    };
    if (auto failure = LockStore(fd)) return fail(*failure, nullptr);
    if (auto failure = CheckHeader(fd)) return fail(*failure, nullptr);
    Identity identity{};
    bool hasTable = false;
    if (auto failure = CheckFile(name, SQLITE_OPEN_READWRITE, true, &identity, &hasTable, nullptr))
        return fail(*failure, nullptr);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc, "opening"), db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string result;
    if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", &result)) != SQLITE_OK)
        return fail(SqliteFailure(db, rc, "entering WAL mode"), db);
    if (result != "wal") {
        return fail(
            {FailureKind::Refused, "the file system does not support WAL mode (journal mode " + result + ")"},
            db);
    }
    sqlite3_wal_autocheckpoint(db, 0);
    if ((rc = QueryText(db, "PRAGMA synchronous = NORMAL", &result)) != SQLITE_OK ||
        (rc = QueryText(db, ("PRAGMA journal_size_limit = " + std::to_string(2 * kWalCapBytes)).c_str(),
                        &result)) != SQLITE_OK) {
        return fail(SqliteFailure(db, rc, "configuring"), db);
    }
    // One real write at start-up, so a store that cannot be written (read-only, no room) is found now
    // and not at the player's first saved setting.
    std::string setup = "BEGIN IMMEDIATE; ";
    if (!hasTable) setup += std::string(kCreateTable) + "; ";
    if (identity != Identity::Ours)
        setup += "PRAGMA application_id = " + std::to_string(SqlitePrefsStore::kApplicationId) + "; ";
    setup += "PRAGMA user_version = " + std::to_string(kUserVersion) + "; COMMIT";
    if ((rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        OpenFailure failure = SqliteFailure(db, rc, "writing to the store");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(failure, db);
    }
    if (QueryText(db, "PRAGMA page_size", &result) == SQLITE_OK && !result.empty())
        out->frameBytes = std::stoll(result) + 24;
    auto statements = std::make_unique<SqlitePrefsStore::Statements>();
    if ((rc = statements->prepare(db)) != SQLITE_OK) {
        OpenFailure failure = SqliteFailure(db, rc, "preparing statements");
        statements.reset();
        return fail(failure, db);
    }
    sqlite3* checkpointDb = nullptr;
    if ((rc = sqlite3_open_v2(name.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr)) != SQLITE_OK) {
        Log().warn(
            "settings store {}: no background checkpoints ({}); the WAL is emptied at scene loads only", name,
            SqliteReason(checkpointDb, rc, "opening a second connection"));
        sqlite3_close_v2(checkpointDb);
        checkpointDb = nullptr;
    } else {
        // Only the main connection checkpoints on close: it is the last one closed. A first read makes
        // the connection see the WAL; until then its checkpoints do nothing.
        sqlite3_db_config(checkpointDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        QueryText(checkpointDb, "PRAGMA journal_mode", &result);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    for (const char* suffix : {"-wal", "-shm"}) ::chmod((name + suffix).c_str(), 0600);
    out->db = db;
    out->statements = std::move(statements);
    out->lockFd = fd;
    out->checkpointDb = checkpointDb;
    return out;
}

// "file:<path>?immutable=1", the path percent-encoded as SQLite's URIs want.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

// The values of a store that cannot be written, read without changing anything.
std::optional<OpenFailure> ReadStored(const std::string& name,
                                      std::vector<std::pair<std::string, PrefValue>>* values) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;  // nothing stored yet
        return ErrnoFailure(FailureKind::Refused, "cannot read the file", errno);
    }
    std::optional<OpenFailure> failure = LockStore(fd);
    if (!failure) failure = CheckHeader(fd);
    Identity identity{};
    bool hasTable = false;
    // First a connection that only reads but keeps the WAL index in memory (a full disk cannot take a
    // -shm); where the file itself is read-only that fails, and a read-only connection with a -shm works.
    if (!failure) failure = CheckFile(name, SQLITE_OPEN_READWRITE, true, &identity, &hasTable, values);
    if (failure && failure->kind == FailureKind::Unwritable) {
        values->clear();
        failure = CheckFile(name, SQLITE_OPEN_READONLY, false, &identity, &hasTable, values);
    }
    // In a read-only folder SQLite cannot make the WAL it wants even to read; with no WAL content
    // there is nothing to miss, and the file can be read as immutable.
    std::error_code ec;
    const uintmax_t walSize = std::filesystem::file_size(name + "-wal", ec);
    const bool noWalContent = ec ? ec == std::errc::no_such_file_or_directory : walSize == 0;
    if (failure && failure->kind == FailureKind::Unwritable && noWalContent) {
        values->clear();
        failure = CheckFile(ImmutableUri(name), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, &identity,
                            &hasTable, values);
    }
    ::close(fd);
    return failure;
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path, Connection connection)
    : path_(std::move(path)),
      db_(connection.db),
      statements_(std::move(connection.statements)),
      lockFd_(connection.lockFd),
      frameBytes_(connection.frameBytes),
      checkpointDb_(connection.checkpointDb) {
    sqlite3_wal_hook(db_, &SqlitePrefsStore::OnWalCommit, this);
    if (checkpointDb_ != nullptr) checkpointThread_ = std::thread([this] { checkpointLoop(); });
}

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path, std::string reason,
                                   std::vector<std::pair<std::string, PrefValue>> values)
    : path_(std::move(path)),
      unsaved_(std::make_unique<MemoryPrefsStore>()),
      notSavingReason_(std::move(reason)) {
    for (auto& [key, value] : values) {
        if (const auto* i = std::get_if<int32_t>(&value.value)) {
            unsaved_->setInt(key, *i);
        } else {
            unsaved_->setString(key, std::get<std::string>(value.value));
        }
    }
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (checkpointThread_.joinable()) {
        {
            std::lock_guard lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWake_.notify_all();
        checkpointThread_.join();
    }
    statements_.reset();
    if (checkpointDb_ != nullptr) sqlite3_close_v2(checkpointDb_);
    // The last connection to close checkpoints and removes the WAL.
    if (db_ != nullptr) sqlite3_close_v2(db_);
    // Only now: closing any descriptor of the file drops this process's SQLite locks on it.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    auto refuse = [&](const std::string& reason) {
        return std::runtime_error("cannot open the settings store " + name + ": " + reason);
    };
    if (file.has_parent_path()) {
        try {
            CreatePrivateDirectories(file.parent_path());
        } catch (const std::runtime_error& e) {
            throw refuse(e.what());
        }
    }
    // Only regular files are ever opened, moved or created in place.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            throw refuse("it is " + NodeKind(st.st_mode) + ", not a regular file; it is left untouched");
    } else if (errno != ENOENT) {
        throw refuse(std::strerror(errno));
    }

    auto attempt = [&]() -> std::variant<std::unique_ptr<SqlitePrefsStore>, OpenFailure> {
        Connection connection;
        auto result = OpenWritable(name, &connection);
        if (auto* failure = std::get_if<OpenFailure>(&result)) return *failure;
        return std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(file, std::move(connection)));
    };

    auto result = attempt();
    if (auto* store = std::get_if<std::unique_ptr<SqlitePrefsStore>>(&result)) return std::move(*store);
    OpenFailure failure = std::get<OpenFailure>(result);

    if (failure.kind == FailureKind::Unwritable) {
        // A store that cannot be written is never moved: play on from what it holds, unsaved.
        std::vector<std::pair<std::string, PrefValue>> values;
        auto readFailure = ReadStored(name, &values);
        if (!readFailure) {
            std::string reason = "cannot save settings to " + name + ": " + failure.reason;
            // SQLite says "readonly database" when it is the folder that refuses its WAL.
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            if (::access(folder.c_str(), W_OK) != 0)
                reason +=
                    " (the folder " + folder.string() + " is not writable: " + std::strerror(errno) + ")";
            Log().warn("{}; playing on with the stored values, this session's changes will not be saved",
                       reason);
            return std::unique_ptr<SqlitePrefsStore>(
                new SqlitePrefsStore(file, std::move(reason), std::move(values)));
        }
        if (readFailure->kind != FailureKind::Corrupt) {
            // SQLite's own words here ("unable to open database file", ENOENT) name a -shm it could
            // not make: the cause is the folder, with changes still in the write-ahead log.
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            std::error_code ec;
            const bool walContent = std::filesystem::file_size(name + "-wal", ec) > 0 && !ec;
            if (walContent && ::access(folder.c_str(), W_OK) != 0)
                throw refuse("the folder " + folder.string() + " is not writable (" + std::strerror(errno) +
                             ") and " + name + "-wal holds changes that SQLite can read only by making " +
                             name + "-shm beside it; make the folder writable once so the changes are kept");
            throw refuse(failure.reason + "; reading it: " + readFailure->reason);
        }
        failure = *readFailure;
    }
    if (failure.kind == FailureKind::Refused) throw refuse(failure.reason);

    std::string moved = MoveAside(name);
    Log().warn("settings store {} is damaged ({}); moved it to {} and starting with fresh settings", name,
               failure.reason, moved);
    result = attempt();
    if (auto* store = std::get_if<std::unique_ptr<SqlitePrefsStore>>(&result)) return std::move(*store);
    throw std::runtime_error("cannot create a fresh settings store " + name + ": " +
                             std::get<OpenFailure>(result).reason);
}

int SqlitePrefsStore::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqlitePrefsStore*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

void SqlitePrefsStore::afterCommit() {
    if (checkpointDb_ == nullptr) return;
    const int64_t bytes = int64_t{walFrames_} * frameBytes_;
    if (bytes < kCheckpointAtBytes) return;
    std::unique_lock lock(checkpointMutex_);
    if (!checkpointWanted_) {
        checkpointWanted_ = true;
        checkpointWake_.notify_one();
    }
    if (bytes < kWalCapBytes) return;
    // A pass that starts after this commit lets the next write restart the WAL.
    const uint64_t target = checkpointPasses_ + (checkpointRunning_ ? 2 : 1);
    checkpointDone_.wait_for(lock, kMaxStall, [&] { return checkpointPasses_ >= target; });
}

void SqlitePrefsStore::checkpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        checkpointWake_.wait(lock, [&] { return stopping_ || checkpointWanted_; });
        if (stopping_) return;
        checkpointWanted_ = false;
        checkpointRunning_ = true;
        lock.unlock();
        int rc;
        {
            std::lock_guard pass(passMutex_);
            // PASSIVE never waits for the writer, so writes carry on meanwhile.
            rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                           nullptr);
        }
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log().warn("background checkpoint of {}: {}", path_.string(),
                       SqliteReason(checkpointDb_, rc, "checkpoint"));
        lock.lock();
        checkpointRunning_ = false;
        ++checkpointPasses_;
        checkpointDone_.notify_all();
    }
}

void SqlitePrefsStore::stopSaving(std::string reason) {
    auto values = std::make_unique<MemoryPrefsStore>();
    {
        sqlite3_stmt* stmt = statements_->all;
        StatementUse use(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            int type = sqlite3_column_int(stmt, 1);
            if (type == kTypeInt) {
                if (auto v = ColumnInt32(stmt, 2)) values->setInt(ColumnText(stmt, 0), *v);
            } else if (type == kTypeText) {
                values->setString(ColumnText(stmt, 0), ColumnText(stmt, 3));
            }
        }
    }
    unsaved_ = std::move(values);
    notSavingReason_ = "cannot save settings to " + path_.string() + ": " + reason;
    Log().warn("{}; playing on, this session's changes will not be saved", notSavingReason_);
}

std::string SqlitePrefsStore::notSavingReason() {
    std::lock_guard lock(mutex_);
    return notSavingReason_;
}

std::optional<int32_t> SqlitePrefsStore::getInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (unsaved_) return unsaved_->getInt(key);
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
    if (unsaved_) return unsaved_->getString(key);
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
    if (unsaved_) return unsaved_->hasKey(key);
    sqlite3_stmt* stmt = statements_->has;
    StatementUse use(stmt);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log().error("cannot read setting '{}' from {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    }
    return rc == SQLITE_ROW;
}

bool SqlitePrefsStore::writeRow(sqlite3_stmt* stmt, std::string_view key,
                                const std::function<void(sqlite3_stmt*)>& bindValue) {
    std::string failure;
    {
        StatementUse use(stmt);
        BindText(stmt, 1, key);
        bindValue(stmt);
        errno = 0;
        int rc = sqlite3_step(stmt);
        // Read before the statement is reset, which clears the error.
        if (rc != SQLITE_DONE) failure = SqliteReason(db_, rc, "saving '" + std::string(key) + "'", errno);
    }
    if (failure.empty()) {
        afterCommit();
        return true;
    }
    stopSaving(failure);
    return false;
}

void SqlitePrefsStore::setInt(std::string_view key, int32_t v) {
    std::lock_guard lock(mutex_);
    if (!unsaved_ &&
        writeRow(statements_->setInt, key, [v](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, v); }))
        return;
    unsaved_->setInt(key, v);
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view v) {
    std::lock_guard lock(mutex_);
    if (!unsaved_ && writeRow(statements_->setText, key, [v](sqlite3_stmt* s) { BindText(s, 2, v); })) return;
    unsaved_->setString(key, v);
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::all() {
    std::lock_guard lock(mutex_);
    if (unsaved_) return unsaved_->all();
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
    if (unsaved_) return;
    std::lock_guard pass(passMutex_);
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log().error("cannot checkpoint the settings store {}: {}", path_.string(), sqlite3_errmsg(db_));
}

}  // namespace engine
