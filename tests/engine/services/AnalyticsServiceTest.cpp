/*
 * Checks that analytics events reach their destinations intact: a file with one JSON object per
 * line, an in-memory recorder, and a composite that passes each event on to its parts. The file
 * tests write through a service and read the result back with ReadLines, so a line that is not
 * valid JSON fails them. The composite tests keep a raw pointer to the recorder they hand over,
 * which stays usable while the composite lives.
 */
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsService.h"
#include "support/TestDir.h"

namespace engine {
namespace {

// A blank or broken line makes parse throw and fails the test, while a final newline adds no extra
// entry.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::istringstream in(testing::ReadFile(file));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsServiceTest, FileGetsOneParsableLinePerEvent) {
    testing::TestDir dir;
    // The raw newline matters most: written unescaped, it would split one event over two lines.
    const std::string odd = "quote \" backslash \\ newline \n tab \t unicode \u00fc\u65e5 \x01";
    {
        // The scope destroys the service before the file is reopened. Three lines in the end prove
        // that reopening appends.
        FileAnalyticsService analytics(dir / "analytics.jsonl");
        analytics.LogEvent("level_started", {{"level", 3}, {"speed", 2.5}, {"vehicle", odd}});
        analytics.LogEvent("quit");
    }
    {
        FileAnalyticsService reopened(dir / "analytics.jsonl");
        reopened.LogEvent("again");
    }
    auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
    EXPECT_EQ(lines[0]["params"]["speed"], 2.5);
    EXPECT_EQ(lines[0]["params"]["vehicle"], odd);
    EXPECT_EQ(lines[1]["event"], "quit");
    // An event without parameters still carries an empty object, not null.
    EXPECT_TRUE(lines[1]["params"].is_object());
    EXPECT_TRUE(lines[1]["params"].empty());
    EXPECT_EQ(lines[2]["event"], "again");
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line["t"].get<std::string>(), iso)) << line;
}

TEST(AnalyticsServiceTest, InvalidUtf8IsReplacedNotThrown) {
    // Byte ff cannot occur in UTF-8 and c3 lacks its second byte. The invalid byte becomes U+FFFD,
    // encoded as ef bf bd.
    std::string line = AnalyticsJsonLine("2024-01-01T00:00:00.000Z", "bad\xff", {{"k", std::string("\xc3")}});
    auto parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed["event"], "bad\xef\xbf\xbd");
}

TEST(AnalyticsServiceTest, RecorderAndCompositeKeepEvents) {
    auto recorder = std::make_unique<RecordingAnalyticsService>();
    // Taken before the move below empties the unique_ptr.
    auto* recorded = recorder.get();
    testing::TestDir dir;
    std::vector<std::unique_ptr<AnalyticsService>> parts;
    parts.push_back(std::move(recorder));
    parts.push_back(std::make_unique<FileAnalyticsService>(dir / "a.jsonl"));
    CompositeAnalyticsService both(std::move(parts));
    both.LogEvent("advert_shown", {{"placement", std::string("menu")}});

    auto events = recorded->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "advert_shown");
    ASSERT_EQ(events[0].params.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events[0].params[0].second), "menu");
    EXPECT_EQ(ReadLines(dir / "a.jsonl").size(), 1u);
}

TEST(AnalyticsServiceTest, UnwritableFileDropsEventsAndTheOtherServicesStillGetThem) {
    const std::filesystem::path unwritable = "/nonexistent-dir/analytics.jsonl";
    auto recorder = std::make_unique<RecordingAnalyticsService>();
    auto* recorded = recorder.get();
    std::vector<std::unique_ptr<AnalyticsService>> parts;
    // Placed first, so a failure here would show if it kept the event from the recorder.
    parts.push_back(std::make_unique<FileAnalyticsService>(unwritable));
    parts.push_back(std::move(recorder));
    CompositeAnalyticsService both(std::move(parts));
    EXPECT_NO_THROW(both.LogEvent("lost"));
    EXPECT_NO_THROW(both.LogEvent("lost again"));
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    ASSERT_EQ(recorded->events().size(), 2u);
    EXPECT_EQ(recorded->events()[1].name, "lost again");
}

}  // namespace
}  // namespace engine
