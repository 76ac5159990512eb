/*
 * Checks which addresses may be opened and how they reach the system's opener.
 * DesktopBrowserService takes its spawn function as an argument, so the tests can inspect the
 * argument list or simulate a failure without starting a browser. The last test calls the real
 * SpawnDetached instead.
 */
#include <gtest/gtest.h>

#include "engine/services/BrowserService.h"

namespace engine {
namespace {

TEST(BrowserServiceTest, OnlyWebAndMailAddressesAreOpenable) {
    // The scheme is matched without regard to case, and a space is accepted, as the mailto row
    // shows. A leading dash must fail because the opener could read it as an option. Control
    // characters (newline, 0x7f) fail even behind a good scheme.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:help@example.com?subject=Hi there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"-e http://example.com", false},
        {"/usr/bin/xterm", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\x7f", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;
}

TEST(BrowserServiceTest, DesktopHandsTheAddressToTheOpenerAsOneArgument) {
    std::vector<std::vector<std::string>> spawned;
    DesktopBrowserService browser([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    // Full of characters a shell would act on. It has to arrive unchanged as one argv element,
    // which holds as long as no command line is built from it.
    const std::string tricky = "https://example.com/?q=a;b&c=$(id)`x`'\"";
    EXPECT_TRUE(browser.OpenURL(tricky));
    EXPECT_FALSE(browser.OpenURL("file:///etc/passwd"));
    // One entry for two calls shows that the file address was refused before the spawn function
    // was reached.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", tricky}));
}

TEST(BrowserServiceTest, DesktopReportsAFailedSpawn) {
    DesktopBrowserService browser([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(browser.OpenURL("https://example.com"));
}

TEST(BrowserServiceTest, RecorderKeepsOpenedAndRefusedAddresses) {
    RecordingBrowserService browser;
    EXPECT_TRUE(browser.OpenURL("https://example.com"));
    EXPECT_FALSE(browser.OpenURL("ssh://example.com"));
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(browser.refused(), std::vector<std::string>{"ssh://example.com"});
}

TEST(BrowserServiceTest, SpawnStartsProgramsFromPathAndReportsMissingOnes) {
    EXPECT_TRUE(SpawnDetached({"true"}));
    // The failure to find the program has to travel back to the caller; merely having started a
    // child process is not success.
    EXPECT_FALSE(SpawnDetached({"csim-no-such-program-here"}));
    // An empty list names no program, so it must be refused before its first element is read.
    EXPECT_FALSE(SpawnDetached({}));
}

}  // namespace
}  // namespace engine
