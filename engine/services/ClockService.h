#pragma once
// Local wall-clock date and time. A DateTime is the local civil time (no zone), as the phone shows
// it; differences are plain durations. Texts come in two forms: the device locale's general form
// ("12/24/2026 5:35:37 PM" in en-US), which is what players' saved dates are written in, and a fixed
// "YYYY-MM-DD HH:MM:SS" form for storing. Parsing never throws: a text that does not read is nullopt.
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using TimeSpan = std::chrono::milliseconds;
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

/// How a locale writes its general date-time form. The pattern uses d dd M MM yyyy (date),
/// h hh (12-hour) H HH (24-hour) mm ss (time) and tt (the AM/PM designator); anything else is literal.
struct DateLocale {
    std::string name;  ///< "en-US"
    std::string pattern;
    std::string am = "AM", pm = "PM";

    /// Known: en-US, en-GB, de-DE, fr-FR, es-ES, ja-JP, and "" (the invariant culture).
    static std::optional<DateLocale> Named(std::string_view name);
    /// From a POSIX locale name ("de_DE.UTF-8", "C"); unknown ones give en-US.
    static DateLocale FromPosix(std::string_view posixName);
    /// LC_ALL, LC_TIME or LANG of this process, as FromPosix reads it.
    static DateLocale FromEnvironment();
};

/// Builds a DateTime from calendar fields; nullopt when they name no real date or time.
std::optional<DateTime> MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                     int second = 0);

struct DateTimeFields {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};
DateTimeFields Fields(DateTime t);

/// "YYYY-MM-DD HH:MM:SS", independent of the locale.
std::string FormatFixed(DateTime t);
std::optional<DateTime> ParseFixed(std::string_view text);

/// The locale's general form (seconds precision).
std::string FormatGeneral(DateTime t, const DateLocale& locale);
/// Reads the general form back; leading and trailing spaces are allowed, nothing else is.
std::optional<DateTime> ParseGeneral(std::string_view text, const DateLocale& locale);

/// The parts of a span as a countdown shows them: whole days, then hours, minutes and seconds of
/// the rest. A negative span gives negative parts.
struct TimeSpanParts {
    int64_t days = 0;
    int hours = 0, minutes = 0, seconds = 0;
};
TimeSpanParts Parts(TimeSpan span);
double TotalSeconds(TimeSpan span);
double TotalMinutes(TimeSpan span);
constexpr TimeSpan Seconds(double s) {
    return TimeSpan(static_cast<int64_t>(s * 1000.0 + (s < 0 ? -0.5 : 0.5)));
}

/// This machine's local time now.
DateTime SystemLocalNow();

/// The game's clock. It reads the machine's local time until it is set; once set (by a test or the
/// driver) it stays at that time and moves only when advanced, so checks against it are exact.
class ClockService {
public:
    explicit ClockService(DateLocale locale = DateLocale::FromEnvironment());

    DateTime Now() const;
    void Set(DateTime t);
    /// Moves the clock on (or back); a running clock is pinned at its current time plus `span`.
    void Advance(TimeSpan span);
    /// Back to the machine's time.
    void Release();
    bool pinned() const;

    const DateLocale& locale() const { return locale_; }
    void SetLocale(DateLocale locale) { locale_ = std::move(locale); }
    std::string ToGeneral(DateTime t) const { return FormatGeneral(t, locale_); }
    std::optional<DateTime> FromGeneral(std::string_view text) const { return ParseGeneral(text, locale_); }

private:
    mutable std::mutex mutex_;
    std::optional<DateTime> pinned_;
    DateLocale locale_;
};

/// Static access to the current world's clock (the machine's time and en-US without one).
struct Clock {
    static DateTime Now();
    static std::string ToGeneral(DateTime t);
    static std::optional<DateTime> FromGeneral(std::string_view text);
};

}  // namespace engine
