/*
 * Exercises the settings store against real files in a scratch folder: values written through one
 * open must come back through a later one, and trouble must never cost the player data. The cases
 * fall into three outcomes. A damaged store is moved aside and replaced, a file that is not ours
 * or cannot be read is refused with an exception and left as it was, and a store that can be read
 * but not written opens and keeps changes in memory. Since a store in use cannot be opened again,
 * each test closes one handle before opening the next, mostly by ending a scope.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "support/TestDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    testing::TestDir dir;
    fs::path file = dir / "prefs.sqlite";

    // Collects what the store has set aside in the scratch folder. Directory iteration has no
    // fixed order, so the result is sorted; a name sorts before the same name with "-wal" added,
    // which lets callers take element 0 as the store and element 1 as its log.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

// The mask drops the file type bits and keeps the permission bits with setuid, setgid and sticky,
// so results compare directly with values like 0600. If stat fails, the test is marked failed and
// the zeroed struct gives 0.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST_F(SqlitePrefsStoreTest, ValuesPersistAcrossOpens) {
    {
        auto store = SqlitePrefsStore::Open(file);
        store->setInt("level", 3);
        store->setString("name", "Digger");
    }
    {
        // The first handle is gone by now, so these values can only come from disk.
        auto store = SqlitePrefsStore::Open(file);
        EXPECT_EQ(store->getInt("level"), 3);
        EXPECT_EQ(store->getString("name"), "Digger");
        store->setInt("level", 4);
        store->checkpoint();
    }
    auto store = SqlitePrefsStore::Open(file);
    EXPECT_EQ(store->getInt("level"), 4);
    EXPECT_TRUE(movedAside().empty());
}

// SIGKILL runs no destructors, so nothing the store does on closing can help: both values must be
// recoverable from what the set calls alone left in the files.
TEST_F(SqlitePrefsStoreTest, WriteSurvivesTheProcessBeingKilled) {
    // The fork comes before any store is opened here, because an SQLite connection must not be
    // carried across a fork. The parent opens the file only after waitpid, when the child no
    // longer holds it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(file);
        store->setInt("coins", 1250);
        store->setString("vehicle", "excavator");
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves the child got as far as the raise; a child that ended any other way would make the
    // value checks below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    auto store = SqlitePrefsStore::Open(file);
    EXPECT_EQ(store->getInt("coins"), 1250);
    EXPECT_EQ(store->getString("vehicle"), "excavator");
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(SqlitePrefsStoreTest, FilesAreOwnerOnly) {
    // Under umask 022 a file created with mode 0666 would end up 0644, so finding 0600 shows the
    // store sets the tighter mode itself. The old umask is restored before the checks, since a
    // failing ASSERT returns early.
    mode_t old = ::umask(022);
    auto store = SqlitePrefsStore::Open(file);
    store->setInt("k", 1);
    ::umask(old);
    EXPECT_EQ(ModeOf(file), 0600u);
    // The log is looked at while the store is still open, because SQLite normally deletes it when
    // the last connection closes.
    ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal")));
    EXPECT_EQ(ModeOf(fs::path(file.string() + "-wal")), 0600u);
}

TEST_F(SqlitePrefsStoreTest, CheckpointEmptiesTheWal) {
    auto store = SqlitePrefsStore::Open(file);
    for (int i = 0; i < 50; ++i) store->setInt("k" + std::to_string(i), i);
    fs::path wal = file.string() + "-wal";
    EXPECT_GT(fs::file_size(wal), 0u);
    store->checkpoint();
    // A size of zero needs a truncating checkpoint; an ordinary one copies the pages into the
    // database but leaves the log file at its old length.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(store->getInt("k49"), 49);
}

TEST_F(SqlitePrefsStoreTest, SecondOpenWhileInUseFailsWithoutMovingTheFile) {
    auto first = SqlitePrefsStore::Open(file);
    first->setInt("k", 1);
    // A store that is busy must not be mistaken for a damaged one, or a second game instance would
    // move the file away from under the first.
    EXPECT_THROW(SqlitePrefsStore::Open(file), std::runtime_error);
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(first->getInt("k"), 1);
}

// A regular file stands where the parent folder should be, so creation fails for every user, root
// included, without relying on permissions.
TEST_F(SqlitePrefsStoreTest, UncreatableStoreThrowsNamingThePath) {
    WriteFile(dir / "plainfile", "x");
    fs::path impossible = dir / "plainfile" / "prefs.sqlite";
    try {
        SqlitePrefsStore::Open(impossible);
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr((dir / "plainfile").string()));
    }
}

// A valid store holding a few entries, closed (so fully checkpointed into the file).
std::string ValidStoreBytes(const fs::path& scratch) {
    {
        auto store = SqlitePrefsStore::Open(scratch);
        // 200 values of 100 bytes give more than 20,000 bytes of data, enough to spread over
        // several pages so that the damage cases can spoil later pages and leave the first intact.
        for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Read only after the scope above has closed the store; before that, part of the data could
    // still be in the log.
    return ReadFile(scratch);
}

std::string RandomBytes(size_t n) {
    // The seed is fixed and the standard defines the output of mt19937, so a failing case repeats
    // with the same bytes.
    std::mt19937 rng(1234);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// One way to damage a store: the function gets the bytes of a valid store and returns what to
// write in its place. Cases that need no valid part ignore the argument.
struct CorruptCase {
    const char* name;
    std::function<std::string(const std::string& valid)> bytes;
};

TEST_F(SqlitePrefsStoreTest, DamagedFileIsMovedAsideKeptAndReplacedByAFreshStore) {
    const std::string valid = ValidStoreBytes(dir / "scratch.sqlite");
    ASSERT_GT(valid.size(), 8192u);
    // The cuts follow the SQLite format: 100 bytes is the file header and 4096 is the default page
    // size. The truncated case adds 123 bytes to half the size so that the file ends inside a
    // page.
    const CorruptCase cases[] = {
        {"random bytes", [](const std::string&) { return RandomBytes(8192); }},
        {"text file", [](const std::string&) { return std::string("volume=7\nname=digger\n"); }},
        {"valid header, garbage after",
         [](const std::string& v) { return v.substr(0, 100) + RandomBytes(v.size() - 100); }},
        {"valid first page, garbage pages",
         [](const std::string& v) { return v.substr(0, 4096) + RandomBytes(v.size() - 4096); }},
        {"truncated", [](const std::string& v) { return v.substr(0, v.size() / 2 + 123); }},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the count of two below belongs to this case
        // alone.
        for (const auto& p : movedAside()) fs::remove(p);
        fs::remove(file);
        const std::string damaged = c.bytes(valid);
        WriteFile(file, damaged);
        // A log left beside a replaced database could be taken for the new one's, so it has to
        // move together with the file it belonged to.
        WriteFile(file.string() + "-wal", "stale wal");

        LogCapture log;
        // Damage is not an error for the caller: Open returns a working, empty store.
        auto store = SqlitePrefsStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->all().empty());
        store->setInt("fresh", 1);
        EXPECT_EQ(store->getInt("fresh"), 1);

        auto moved = movedAside();
        ASSERT_EQ(moved.size(), 2u);  // the file and its -wal
        EXPECT_EQ(ReadFile(moved[0]), damaged);
        EXPECT_EQ(moved[1].string(), moved[0].string() + "-wal");
        EXPECT_EQ(ReadFile(moved[1]), "stale wal");
        // The warnings must name both the old path and the new one, so that a player can find the
        // kept file.
        EXPECT_TRUE(log.contains(file.string(), spdlog::level::warn));
        EXPECT_TRUE(log.contains(moved[0].string(), spdlog::level::warn));
        // Closes the store first, as opening it again while in use would throw. The reopen then
        // shows that the replacement is a lasting store and not just one held in memory.
        store.reset();
        EXPECT_EQ(SqlitePrefsStore::Open(file)->getInt("fresh"), 1);
    }
}

// This file carries the store's own application id, so a wrong layout means damage and it is moved
// aside. A database without that mark and with a different layout is refused instead.
TEST_F(SqlitePrefsStoreTest, ForeignTableLayoutCountsAsDamaged) {
    {
        auto store = SqlitePrefsStore::Open(file);
        store->setInt("k", 1);
    }
    // Renaming a column in the stored schema text keeps the file a valid database of another layout.
    std::string bytes = ReadFile(file);
    auto at = bytes.find("svalue TEXT");
    ASSERT_NE(at, std::string::npos);
    // Both names are six bytes long, so every length and offset recorded in the page stays correct
    // and only the column name differs.
    bytes.replace(at, 6, "xvalue");
    WriteFile(file, bytes);

    auto store = SqlitePrefsStore::Open(file);
    // The old value is not carried over: the fresh store has no such key, and a missing key reads
    // as nullopt.
    EXPECT_EQ(store->getInt("k"), std::nullopt);
    auto moved = movedAside();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(ReadFile(moved[0]), bytes);
}

// The content is no database, so if it were judged it would count as damaged and be moved. Failing
// to read a file says nothing about its content, so it must stay in place.
TEST_F(SqlitePrefsStoreTest, UnreadableFileIsRefusedUntouched) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not apply to root";
    WriteFile(file, "secret");
    ::chmod(file.c_str(), 0);
    try {
        SqlitePrefsStore::Open(file);
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(file.string()));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Permission denied"));
    }
    EXPECT_TRUE(movedAside().empty());
    ::chmod(file.c_str(), 0600);
    // The mode was put back just above because the test itself could not read the file otherwise.
    EXPECT_EQ(ReadFile(file), "secret");
}

TEST_F(SqlitePrefsStoreTest, PathThatIsNotARegularFileIsRefusedUntouched) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        // The S_IFMT type bits the path must still have after the refused open.
        mode_t type;
    };
    const Case cases[] = {
        {"directory", [](const fs::path& p) { return ::mkdir(p.c_str(), 0700) == 0; }, S_IFDIR},
        {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO},
        // Same numbers as /dev/null; only root may make device nodes.
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path target = dir / c.name;
        if (!c.make(target)) {
            std::cout << "[ SKIPPED ROW ] cannot make a " << c.name << " here: " << std::strerror(errno)
                      << "\n";
            continue;
        }
        try {
            SqlitePrefsStore::Open(target);
            ADD_FAILURE() << "expected an exception";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(target.string()));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("not a regular file"));
        }
        struct stat st {};
        // lstat looks at the entry itself, so a path replaced by a symbolic link would not pass as
        // unchanged.
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::HasSubstr("corrupt")));
    }
}

// Caps the size of every file this process writes (root included) to simulate a full disk; writes past
// the cap fail with EFBIG instead of raising SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // The default action of SIGXFSZ ends the process, so it is ignored before the limit is
        // lowered; the write then returns an error the store can handle.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again,
        // so lowering that one would make the destructor's restore fail.
        rlimit cap{bytes, old_.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &cap), 0);
    }
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
};

TEST_F(SqlitePrefsStoreTest, StoreWithNoRoomToWriteIsKeptAndPlaysOnWithoutSaving) {
    {
        auto store = SqlitePrefsStore::Open(file);
        store->setInt("level", 7);
        store->setString("name", "Digger");
    }
    {
        LogCapture log;
        // With a cap of 0 no regular file can take even one byte. The store is declared after the
        // cap and so is destroyed before it, which means closing cannot save anything either.
        FileSizeCap cap(0);
        auto store = SqlitePrefsStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("level"), 7);
        EXPECT_EQ(store->getString("name"), "Digger");
        // This is the system's text for EFBIG, so the reason given to the player includes the
        // underlying cause.
        EXPECT_THAT(store->notSavingReason(), ::testing::HasSubstr("File too large"));
        EXPECT_TRUE(log.contains("not be saved", spdlog::level::warn));
        // Changes still apply for this session.
        store->setInt("level", 8);
        EXPECT_EQ(store->getInt("level"), 8);
        EXPECT_TRUE(store->hasKey("name"));
        // Changing "level" replaces its entry, so the two saved keys are still two.
        EXPECT_EQ(store->all().size(), 2u);
    }
    EXPECT_TRUE(movedAside().empty());
    auto store = SqlitePrefsStore::Open(file);
    EXPECT_EQ(store->notSavingReason(), "");
    // The session's 8 was held in memory only, so the file still has 7, and with room to write
    // again the reason is empty.
    EXPECT_EQ(store->getInt("level"), 7);
    EXPECT_EQ(store->getString("name"), "Digger");
}

TEST_F(SqlitePrefsStoreTest, WriteFailingMidSessionKeepsTheStoreAndTheSessionValues) {
    {
        auto store = SqlitePrefsStore::Open(file);
        store->setInt("kept", 1);
        LogCapture log;
        {
            // The cap equals the log's present size, so the next change, which has to be appended
            // there, fails while everything already written stays readable.
            FileSizeCap cap(fs::file_size(fs::path(file.string() + "-wal")));
            store->setInt("lost", 2);
        }
        EXPECT_THAT(store->notSavingReason(), ::testing::HasSubstr("File too large"));
        EXPECT_TRUE(log.contains("not be saved", spdlog::level::warn));
        EXPECT_EQ(store->getInt("lost"), 2);
        EXPECT_EQ(store->getInt("kept"), 1);
        // The cap is lifted by now, yet this change is not saved either: the reopen below finds 1,
        // not 3. After one failed write the store stays in memory for the rest of the session.
        store->setInt("kept", 3);
        EXPECT_EQ(store->getInt("kept"), 3);
    }
    EXPECT_TRUE(movedAside().empty());
    auto store = SqlitePrefsStore::Open(file);
    EXPECT_EQ(store->getInt("kept"), 1);
    EXPECT_EQ(store->getInt("lost"), std::nullopt);
}

TEST_F(SqlitePrefsStoreTest, ReadOnlyFileOrFolderIsKeptAndPlaysOnWithoutSaving) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not apply to root (the size-cap tests cover it)";
    const fs::path folder = dir / "ro";
    // In this test "store" is the path; the open store is called "opened".
    const fs::path store = folder / "prefs.sqlite";
    // The first pass makes only the file read-only (0400), the second only its folder (0500),
    // where existing files can be read but no log can be created beside them.
    for (const fs::path& readOnly : {store, folder}) {
        SCOPED_TRACE(readOnly.string());
        // Creating the folder first gives chmod something to act on in the first pass; 0700 lets
        // remove_all empty it. Open then has to create the folder again itself.
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
        { SqlitePrefsStore::Open(store)->setInt("level", 4); }
        ::chmod(readOnly.c_str(), readOnly == folder ? 0500 : 0400);
        {
            auto opened = SqlitePrefsStore::Open(store);
            EXPECT_EQ(opened->getInt("level"), 4);
            EXPECT_THAT(opened->notSavingReason(),
                        ::testing::HasSubstr("cannot save settings to " + store.string()));
            // When the folder is the obstacle, the reason must say so, since the file's own mode
            // looks fine to the player.
            EXPECT_THAT(opened->notSavingReason(),
                        ::testing::HasSubstr(readOnly == folder ? "is not writable: Permission denied"
                                                                : "Permission denied"));
            opened->setInt("level", 5);
            EXPECT_EQ(opened->getInt("level"), 5);
        }
        ::chmod(folder.c_str(), 0700);
        ::chmod(store.c_str(), 0600);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::HasSubstr("corrupt")));
        // Write access is back, and the 5 set during the read-only session has not reached the
        // file.
        EXPECT_EQ(SqlitePrefsStore::Open(store)->getInt("level"), 4);
    }
}

// Unlike a read-only store with no pending log, this one is refused: the saved change sits in the
// log, and SQLite needs a shared-memory file beside it to read that log, which a 0500 folder does
// not allow. Opening anyway would show settings without the change.
TEST_F(SqlitePrefsStoreTest, AReadOnlyFolderWithAWalToReadNamesTheFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not apply to root";
    const fs::path folder = dir / "ro";
    const fs::path store = folder / "prefs.sqlite";
    fs::create_directories(folder);
    {
        // Copied while open: the WAL still holds the change.
        auto open = SqlitePrefsStore::Open(file);
        open->setInt("level", 4);
        fs::copy_file(file, store);
        fs::copy_file(file.string() + "-wal", store.string() + "-wal");
    }
    // Guards the setup: with an empty log there would be nothing pending and the test would prove
    // nothing.
    ASSERT_GT(fs::file_size(store.string() + "-wal"), 0u);
    ::chmod(store.c_str(), 0400);
    ::chmod((store.string() + "-wal").c_str(), 0400);
    ::chmod(folder.c_str(), 0500);
    try {
        SqlitePrefsStore::Open(store);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("the folder " + folder.string() + " is not writable"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("-wal holds changes"));
        // A missing helper file is only a symptom, and reporting it would hide the folder's
        // permissions as the cause.
        EXPECT_THAT(e.what(), ::testing::Not(::testing::HasSubstr("No such file")));
    }
    ::chmod(folder.c_str(), 0700);
}

TEST_F(SqlitePrefsStoreTest, WalStaysBoundedOverALongBurstOfWrites) {
    auto store = SqlitePrefsStore::Open(file);
    const fs::path wal = file.string() + "-wal";
    uintmax_t largest = 0;
    for (int i = 0; i < 20000; ++i) {
        store->setInt(i % 2 ? "sound" : "music", i % 3);
        // Looks at the size once every 50 writes. At roughly one 4 KB page per write, a peak
        // between two looks is missed by about 200 KB at most, small against the 16 MiB limit.
        if (i % 50 == 0) largest = std::max(largest, fs::file_size(wal));
    }
    // Unbounded, this burst leaves about 80 MB; the cap is a few MB.
    EXPECT_LT(largest, 16u << 20);
    // Odd rounds write "sound", so the last one is i = 19999, and 19999 % 3 is 1.
    EXPECT_EQ(store->getInt("sound"), 19999 % 3);
}

// Makes an SQLite database the way another program (or the previous version of this game) would.
void MakeDatabase(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Reads the id straight from the SQLite header, where it is a big-endian number in bytes 68 to 71:
// 0, 0, 4, 210 gives 4 * 256 + 210 = 1234. A file too short to hold it gives 0, the same as a
// database that never set one. Close the store first, or the header may still be in the log.
int ApplicationId(const fs::path& p) {
    std::string bytes = ReadFile(p);
    if (bytes.size() < 72) return 0;
    // Without the unsigned cast a byte above 127 could be negative and spoil the bits of the other
    // bytes.
    auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    return static_cast<int>(b(68) << 24 | b(69) << 16 | b(70) << 8 | b(71));
}

TEST_F(SqlitePrefsStoreTest, AnotherProgramsDatabaseIsRefusedUntouched) {
    // Each case misses recognition in one way: no settings table at all, the right table under a
    // foreign application id, and the right table with an extra one beside it.
    const char* cases[] = {
        "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1');",
        "PRAGMA application_id = 1234; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
        "NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID;",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, svalue "
        "TEXT) WITHOUT ROWID; CREATE TABLE other (x);",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        fs::remove_all(dir / "other.db");
        const fs::path other = dir / "other.db";
        MakeDatabase(other, sql);
        const std::string before = ReadFile(other);
        try {
            SqlitePrefsStore::Open(other);
            ADD_FAILURE() << "expected an exception";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(other.string()));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("not a construction-sim settings store"));
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
        EXPECT_TRUE(ReadFile(other) == before) << "the database was changed";
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename());
        // Nothing else may be left in the folder, neither a moved copy nor a log or journal
        // created by looking at the database.
        EXPECT_EQ(names, std::set<std::string>{"other.db"});
    }
}

// With no application id, the exact table layout alone identifies the store. In its rows type 0
// goes with the integer column and type 1 with the text column.
TEST_F(SqlitePrefsStoreTest, StoreOfThePreviousVersionIsAdoptedWithItsValues) {
    MakeDatabase(
        file,
        "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
        "NOT NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID; INSERT INTO prefs VALUES ('coins', 0, "
        "1250, NULL), ('vehicle', 1, NULL, 'excavator');");
    ASSERT_EQ(ApplicationId(file), 0);
    {
        auto store = SqlitePrefsStore::Open(file);
        EXPECT_EQ(store->getInt("coins"), 1250);
        EXPECT_EQ(store->getString("vehicle"), "excavator");
    }
    EXPECT_TRUE(movedAside().empty());
    // Opening it has added the mark, so from then on the file is recognised by its id.
    EXPECT_NE(ApplicationId(file), 0);
    EXPECT_EQ(SqlitePrefsStore::Open(file)->getInt("coins"), 1250);
}

// A file of zero bytes is treated like a missing one: it becomes a new store carrying the
// application id.
TEST_F(SqlitePrefsStoreTest, EmptyOrAbsentFileBecomesAMarkedStore) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "empty file" : "absent file");
        fs::remove(file);
        if (present) WriteFile(file, "");
        { SqlitePrefsStore::Open(file)->setInt("k", 1); }
        EXPECT_NE(ApplicationId(file), 0);
        EXPECT_EQ(SqlitePrefsStore::Open(file)->getInt("k"), 1);
    }
}

// Sets an environment variable for the length of a scope and then puts back what was there. A null
// value removes the variable, which differs from setting it to an empty string. The name is kept
// as a pointer, so it must outlive the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty when the variable was not set before, in which case the destructor removes it rather
    // than leaving an empty one.
    std::optional<std::string> old_;
};

TEST(DefaultPrefsPathTest, FollowsXdgDataHomeThenHome) {
    testing::TestDir dir;
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all fall back to
    // .local/share under HOME. The first entry points into the string "xdg", which has to outlive
    // the array.
    const Case cases[] = {
        {xdg.c_str(), dir / "xdg" / "construction-sim" / "prefs.sqlite"},
        {nullptr, dir / "home" / ".local" / "share" / "construction-sim" / "prefs.sqlite"},
        {"", dir / "home" / ".local" / "share" / "construction-sim" / "prefs.sqlite"},
        {"relative/dir", dir / "home" / ".local" / "share" / "construction-sim" / "prefs.sqlite"},
    };
    EnvOverride homeVar("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg == nullptr ? "(unset)" : c.xdg);
        // Built anew for each case and undone at the end of the round, while the HOME override
        // above lasts for the whole loop.
        EnvOverride xdgVar("XDG_DATA_HOME", c.xdg);
        fs::path path = DefaultPrefsPath();
        EXPECT_EQ(path, c.expected);
        // Asking for the path also creates its folder, private to the owner, so a store can be
        // opened there at once.
        EXPECT_TRUE(fs::is_directory(path.parent_path()));
        EXPECT_EQ(ModeOf(path.parent_path()), 0700u);
    }
}

}  // namespace
}  // namespace engine
