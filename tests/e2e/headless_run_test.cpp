// The binary's start-up and shutdown as a shell or a service manager sees them: refused options, no
// display, an endless headless run stopped by a signal, where the data files land.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestDir;
using ::testing::HasSubstr;

// Starts the built game as a child process, waits for it to end and checks what it leaves behind:
// exit code, output, CPU time and files. RunGame forks, prepares the child's environment and log
// file and executes the binary, while the parent calls the test's callback with the pid and then
// polls until the child is gone. The signal tests use that callback to wait for the settings store
// to appear and then send their signal. Tests keep their files in a TestDir of their own, and
// those that play the game point XDG_DATA_HOME into it.
struct GameRun {
    // -1 cannot be mistaken for an exit code, since those are 0 to 255.
    int status = -1;  // exit code, or -1 if killed by a signal
    std::string output;
    // CPU time is the child's user plus system time. Wall time runs from just before the fork
    // until the child is reaped, so it includes the callback and up to 100 ms of polling.
    double cpuSeconds = 0, wallSeconds = 0;
};

// Starts the game with `args` and `env` (NAME=value, or NAME= to unset) and output to a file; `during`
// runs while it plays, with its pid.
GameRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const fs::path& log, const std::function<void(pid_t)>& during = {}) {
    const auto start = std::chrono::steady_clock::now();
    // From here two processes run this function. The child either becomes the game or leaves
    // through _exit, so only the parent gets past the if block.
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env) {
            // Splits at the first '=', so a value may contain more of them. Each entry needs one:
            // without it npos + 1 wraps to 0 and the value would be the whole entry.
            auto eq = e.find('=');
            std::string name = e.substr(0, eq), value = e.substr(eq + 1);
            value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
        }
        // A file cannot fill up and block the child as an unread pipe would while the parent only
        // polls. O_TRUNC lets a test use the same log for several runs, each starting empty.
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // The pointers refer to strings owned by args, which stay alive until execv has copied
        // them.
        std::vector<char*> argv{const_cast<char*>(CSIM_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(CSIM_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, which exit would run and print a second time; 127 is the shell's
        // code for a command not found.
        _exit(127);
    }
    GameRun r;
    // Runs before the first wait, so the pid stays valid for kill even if the game has already
    // ended: an unreaped child keeps its pid. The one-minute limit starts only after the callback
    // returns.
    if (during) during(pid);
    int status = 0;
    rusage usage{};
    // A run that does not end by itself within a minute is a failure, not a hang of the suite.
    for (int waited = 0; ::wait4(pid, &status, WNOHANG, &usage) == 0; ++waited) {
        // 600 polls of 100 ms make the minute.
        if (waited == 600) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            // Does not end the function, so the caller still gets the output written so far.
            ADD_FAILURE() << "the game did not stop";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Seconds and microseconds are summed separately: 1 s 500000 us of user time and 0 s 250000 us
    // of system time give 1 + 0.75 = 1.75.
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // The signal tests expect 0, which a game simply killed by the signal cannot give: it has to
    // catch the signal and exit by itself.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = engine::testing::ReadFile(log);
    return r;
}

// The table goes straight to the parser, which is quick; one refusal is then repeated through the
// binary to see it arrive as a message and exit code 1.
TEST(CommandLine, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // -5 and 0 lie below the range and 99999999 above it, while 99999999999 does not even fit a
    // 32-bit int and gets the whole-number message.
    const Case cases[] = {
        {{"--headless", "--screenshot", "menu.png"}, "--screenshot needs the window"},
        {{"--device-memory", "-5"}, "--device-memory expects a size in MB from 1 to"},
        {{"--device-memory", "0"}, "--device-memory expects a size in MB from 1 to"},
        {{"--device-memory", "99999999"}, "got 99999999"},
        {{"--device-memory", "99999999999"}, "--device-memory expects a whole number"},
        {{"--headless", "--prefs", ""}, "--prefs expects a file path, got an empty one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // Only std::invalid_argument counts as a refusal; another exception leaves the loop
            // and gtest reports it.
            app::ParseCommandLine(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // The table alone would also pass with a parser that refused every size.
    EXPECT_EQ(app::ParseCommandLine({"--device-memory", "4096"}).deviceMemoryMB, 4096);
    TestDir dir;
    GameRun r = RunGame({"--headless", "--screenshot", (dir / "x.png").string()}, {}, dir / "log");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.output, HasSubstr("--screenshot needs the window"));
}

TEST(HeadlessRun, WithoutADisplayTheWindowedGameSaysHowToRunHeadless) {
    TestDir dir;
    GameRun r =
        RunGame({"--prefs", (dir / "p.sqlite").string()},
                {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_DATA_HOME=" + dir.path().string()},
                dir / "log");
    EXPECT_NE(r.status, 0);
    // Such a build fails for another reason, so only the non-zero status can be checked.
    if (r.output.find("built without a window") != std::string::npos) GTEST_SKIP() << "a headless-only build";
    EXPECT_THAT(r.output, HasSubstr("no display"));
    EXPECT_THAT(r.output, HasSubstr("--headless"));
}

TEST(HeadlessRun, AnEndlessRunIsPacedAndStopsCleanlyOnSigterm) {
    TestDir dir;
    const fs::path prefs = dir / "prefs.sqlite";
    // Set in the callback right after the signal is sent, so the later difference measures the
    // shutdown and not the play before it.
    std::chrono::steady_clock::time_point killedAt;
    GameRun r = RunGame({"--headless", "--prefs", prefs.string(), "--log-level", "warn"},
                        {"XDG_DATA_HOME=" + dir.path().string()}, dir / "log", [&](pid_t pid) {
                            // Running once the store exists; then a few seconds of play.
                            for (int i = 0; i < 200 && !fs::exists(prefs); ++i)
                                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                            // Gives the CPU share a stretch of paced play to measure, not just the
                            // start-up.
                            std::this_thread::sleep_for(std::chrono::seconds(2));
                            ::kill(pid, SIGTERM);
                            killedAt = std::chrono::steady_clock::now();
                        });
    // Within a few frames, not at the end of a long shutdown (the run waits a minute at most).
    EXPECT_LT(std::chrono::steady_clock::now() - killedAt, std::chrono::seconds(5));
    EXPECT_EQ(r.status, 0) << r.output;
#if !defined(__SANITIZE_ADDRESS__)
    // Paced to 60 frames a second, not spinning a core (a spinning run uses about its wall time).
    EXPECT_LT(r.cpuSeconds, 0.5 * r.wallSeconds)
        << "cpu " << r.cpuSeconds << " s of " << r.wallSeconds << " s";
#endif
    // Checkpointed and closed: no WAL left, nothing moved aside, the store opens.
    EXPECT_FALSE(fs::exists(prefs.string() + "-wal") && fs::file_size(prefs.string() + "-wal") > 0);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("corrupt")));
    EXPECT_NO_THROW(engine::SqlitePrefsStore::Open(prefs));
}

// A script or a frame count ends as cleanly as an endless run, on each of the stop signals; a second
// signal while the store is checkpointed changes nothing.
TEST(HeadlessRun, ScriptAndFrameRunsStopCleanlyOnEachSignal) {
    struct Case {
        // "script" selects the script run, another value the frame run; name is the signal as the
        // game prints it.
        const char* run;
        int signal;
        const char* name;
    };
    for (const Case c : {Case{"script", SIGINT, "SIGINT"}, Case{"frames", SIGTERM, "SIGTERM"},
                         Case{"script", SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(std::string(c.run) + " " + c.name);
        TestDir dir;
        const fs::path prefs = dir / "prefs.sqlite";
        const fs::path script = dir / "long.script";
        // The wait keeps the script busy when the signal arrives, and npa is set before it so it
        // can be read back from the store afterwards.
        std::ofstream(script) << "set pref int npa 0\nwait 3600\n";
        std::vector<std::string> args = {"--headless", "--prefs", prefs.string(), "--log-level", "warn"};
        if (std::string(c.run) == "script") {
            args.insert(args.end(), {"--script", script.string()});
        } else {
            // Too many to finish first: even 100000 frames a second would take 1000 seconds.
            args.insert(args.end(), {"--frames", "100000000"});
        }
        GameRun r = RunGame(args, {"XDG_DATA_HOME=" + dir.path().string()}, dir / "log", [&](pid_t pid) {
            for (int i = 0; i < 200 && !fs::exists(prefs); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The store file can exist before the script's first line has run, so this leaves time
            // for the set pref.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(pid, c.signal);
            ::kill(pid, c.signal);
        });
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr(std::string("stopped by ") + c.name + "; settings saved"));
        EXPECT_FALSE(fs::exists(prefs.string() + "-wal") && fs::file_size(prefs.string() + "-wal") > 0);
        if (std::string(c.run) == "script") {
            EXPECT_THAT(r.output, HasSubstr("the rest of the script did not run"));
            EXPECT_EQ(engine::SqlitePrefsStore::Open(prefs)->getInt("npa"), 0);
        }
    }
}

TEST(HeadlessRun, ContentErrorsArePrintedOnce) {
    TestDir dir;
    fs::create_directories(dir / "content" / "scenes");
    // 1e400 is valid JSON but beyond the largest double, about 1.8e308, so the error comes from
    // the number and not the syntax.
    std::ofstream(dir / "content" / "scenes" / "Broken.json") << R"([{"name": "A", "speed": 1e400}])";
    // With "off" the error must still be shown; with "info" it must not come once from the log and
    // again from the final report.
    for (const char* level : {"info", "off"}) {
        SCOPED_TRACE(level);
        GameRun r =
            RunGame({"--headless", "--frames", "1", "--log-level", level, "--content",
                     (dir / "content").string(), "--scene", "Broken", "--prefs", (dir / "p.sqlite").string()},
                    {"XDG_DATA_HOME=" + dir.path().string()}, dir / "log");
        EXPECT_EQ(r.status, 1);
        size_t count = 0;
        // Each search starts one character past the last hit, so a second copy of the message
        // gives a count of 2.
        for (size_t at = r.output.find("number out of range"); at != std::string::npos;
             at = r.output.find("number out of range", at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << r.output;
    }
}

TEST(HeadlessRun, AnalyticsGoToThePrivateDataFolderNotBesideThePrefsFile) {
    TestDir dir;
    // The settings file and the data folder are kept apart, so the place where the analytics file
    // lands shows which of them decides it.
    fs::create_directories(dir / "shared");
    ::umask(022);
    GameRun r = RunGame({"--headless", "--frames", "2", "--prefs", (dir / "shared" / "p.sqlite").string()},
                        {"XDG_DATA_HOME=" + (dir / "xdg").string()}, dir / "log");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir / "shared" / "analytics.jsonl"));
    const fs::path data = dir / "xdg" / "construction-sim";
    struct stat st {};
    ASSERT_EQ(::stat((data / "analytics.jsonl").c_str(), &st), 0) << r.output;
    // The child inherits the umask of 022, which would turn the usual 0666 into 0644 and a
    // folder's 0777 into 0755. So 0600 here and 0700 below must be asked for by the game itself.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
