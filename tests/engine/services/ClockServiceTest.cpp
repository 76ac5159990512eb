/*
 * Checks how dates are written and read, and how the game clock can be set by hand. The general
 * form depends on a DateLocale and must survive a round trip from DateTime to text and back, while
 * the fixed form is the same everywhere. Parsers report bad text through an empty result. The
 * clock tests pin a time, advance it and release it, so they do not depend on the real time.
 */
#include "engine/services/ClockService.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Dereferences the result unchecked, so pass only dates that exist; a 30 February would yield an
// empty value here.
DateTime At(int y, int mo, int d, int h, int mi, int s) {
    return *MakeDateTime(y, mo, d, h, mi, s);
}
}  // namespace

TEST(ClockServiceTest, GeneralFormRoundTripsPerLocale) {
    struct Case {
        const char* locale;
        DateTime t;
        const char* text;
    };
    // The en-US rows cover the twelve-hour edges: 0:30 is written 12:30 AM and 12:00 is 12:00 PM.
    // In ja-JP the month and day are padded but the hour is not. The empty name selects a
    // month-first, fully padded, 24-hour form.
    const Case cases[] = {
        {"en-US", At(2026, 12, 24, 17, 5, 7), "12/24/2026 5:05:07 PM"},
        {"en-US", At(2026, 1, 2, 0, 30, 0), "1/2/2026 12:30:00 AM"},
        {"en-US", At(2026, 1, 2, 12, 0, 0), "1/2/2026 12:00:00 PM"},
        {"en-GB", At(2026, 1, 2, 9, 5, 7), "02/01/2026 09:05:07"},
        {"de-DE", At(2024, 2, 29, 23, 59, 59), "29.02.2024 23:59:59"},
        {"ja-JP", At(2026, 3, 4, 7, 8, 9), "2026/03/04 7:08:09"},
        {"", At(2026, 3, 4, 7, 8, 9), "03/04/2026 07:08:09"},
    };
    for (const Case& c : cases) {
        const DateLocale l = *DateLocale::Named(c.locale);
        EXPECT_EQ(FormatGeneral(c.t, l), c.text) << c.locale;
        EXPECT_EQ(ParseGeneral(c.text, l), c.t) << c.locale;
    }
}

TEST(ClockServiceTest, UnreadableTextsAreErrorsNotCrashes) {
    const DateLocale us = *DateLocale::Named("en-US");
    // Each text breaks one rule for en-US: month 13, 30 February, hour 13 with PM, a missing AM/PM
    // mark, trailing text, a two-digit year, or another field order.
    for (const char* bad :
         {"", "garbage", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "1/2/2026 13:00:00 PM",
          "1/2/2026 1:00:00", "1/2/2026 1:00:00 PM extra", "1/2/26 1:00:00 PM", "2026-01-02 10:00:00"})
        EXPECT_FALSE(ParseGeneral(bad, us).has_value()) << bad;
    // Surrounding spaces and a lower-case mark are tolerated, unlike other extra text.
    EXPECT_TRUE(ParseGeneral("  1/2/2026 1:00:00 pm ", us).has_value());
    // Hour 24 is out of range because hours end at 23, and a date without a time is not enough.
    for (const char* bad : {"2026-13-01 00:00:00", "2026-01-01", "2026-01-01 24:00:00", "x"})
        EXPECT_FALSE(ParseFixed(bad).has_value()) << bad;
}

TEST(ClockServiceTest, FixedFormIsLocaleIndependent) {
    const DateTime t = At(2026, 12, 24, 5, 6, 7);
    EXPECT_EQ(FormatFixed(t), "2026-12-24 05:06:07");
    EXPECT_EQ(ParseFixed("2026-12-24 05:06:07"), t);
}

TEST(ClockServiceTest, PosixLocaleNamesMapToKnownLocales) {
    // The encoding suffix is dropped and the underscore becomes a dash. "C" gives the nameless
    // locale, and an unknown name falls back to en-US.
    EXPECT_EQ(DateLocale::FromPosix("de_DE.UTF-8").name, "de-DE");
    EXPECT_EQ(DateLocale::FromPosix("C").name, "");
    EXPECT_EQ(DateLocale::FromPosix("xx_YY").name, "en-US");
}

TEST(ClockServiceTest, SetClockStaysAndAdvances) {
    ClockService clock(*DateLocale::Named("en-US"));
    EXPECT_FALSE(clock.pinned());
    const DateTime t = At(2026, 5, 1, 10, 0, 0);
    clock.Set(t);
    EXPECT_EQ(clock.Now(), t);
    // One day and one second after 10:00:00 on 1 May is 10:00:01 on 2 May, so the step must carry
    // into the date.
    clock.Advance(std::chrono::hours(24) + std::chrono::seconds(1));
    EXPECT_EQ(FormatFixed(clock.Now()), "2026-05-02 10:00:01");
    EXPECT_EQ(clock.ToGeneral(clock.Now()), "5/2/2026 10:00:01 AM");
    clock.Release();
    EXPECT_FALSE(clock.pinned());
}

TEST(ClockServiceTest, SpanPartsForCountdowns) {
    // The span is 33 h 5 min 7 s, which splits into 1 day and 9 hours plus the rest; each part
    // excludes what the larger ones hold.
    const TimeSpan span = At(2026, 1, 2, 9, 5, 7) - At(2026, 1, 1, 0, 0, 0);
    const TimeSpanParts p = Parts(span);
    EXPECT_EQ(p.days, 1);
    EXPECT_EQ(p.hours, 9);
    EXPECT_EQ(p.minutes, 5);
    EXPECT_EQ(p.seconds, 7);
    EXPECT_DOUBLE_EQ(TotalMinutes(std::chrono::minutes(-90)), -90.0);
    // Parts round toward zero: -61 s is -1 minute and -1 second. Rounding down would give -2
    // minutes.
    EXPECT_EQ(Parts(std::chrono::seconds(-61)).minutes, -1);
}
