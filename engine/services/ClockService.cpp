/*
 * Provides local civil time that can be pinned, and converts it to and from text. One Tokenize
 * pass over a locale's pattern drives both FormatGeneral and ParseGeneral, and the fixed form is
 * the same machinery with a constant pattern. Parsed fields and the machine's time both pass
 * through MakeDateTime, which rejects impossible dates. ClockService returns the pinned time if
 * there is one and the machine's otherwise, with its mutex guarding that choice; the static Clock
 * functions forward to the current services' clock or fall back to machine time and en-US.
 */
#include "engine/services/ClockService.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

namespace chr = std::chrono;

namespace {

// The entries "en-US" and "" must stay: other functions dereference the result of Named for them
// without checking it.
const DateLocale kKnown[] = {
    {"en-US", "M/d/yyyy h:mm:ss tt"}, {"en-GB", "dd/MM/yyyy HH:mm:ss"}, {"de-DE", "dd.MM.yyyy HH:mm:ss"},
    {"fr-FR", "dd/MM/yyyy HH:mm:ss"}, {"es-ES", "d/M/yyyy H:mm:ss"},    {"ja-JP", "yyyy/MM/dd H:mm:ss"},
    {"", "MM/dd/yyyy HH:mm:ss"},
};

// One pattern token: a run of the same letter, or one literal character.
struct Token {
    char letter = 0;  // 0 for a literal
    int count = 0;
    char literal = 0;
};

// Splits "M/d/yyyy" into M×1, '/', d×1, '/', y×4. Letters outside the listed set become literals,
// one token per character, so a pattern has no way to quote d, M, y, h, H, m, s or t as plain
// text.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't') {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            out.push_back({c, static_cast<int>(j - i), 0});
            i = j;
        } else {
            out.push_back({0, 0, c});
            ++i;
        }
    }
    return out;
}

void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    // The width is a minimum: 7 at width 2 gives "07", while 12 at width 1 stays "12". The test
    // also keeps the unsigned subtraction from wrapping when the number is longer than the width.
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Reads minDigits..maxDigits digits.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    // Stops at maxDigits even if more digits follow, which bounds the value: "123" with a maximum
    // of 2 reads 12 and leaves "3" for the next token. The position has moved even when the result
    // is false.
    while (pos < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    return n >= minDigits;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<DateLocale> DateLocale::Named(std::string_view name) {
    for (const DateLocale& l : kKnown)
        if (EqualsNoCase(l.name, name)) return l;
    return std::nullopt;
}

DateLocale DateLocale::FromPosix(std::string_view posix) {
    // Drops the encoding and modifier, so "de_DE.UTF-8" becomes "de-DE" and "C.UTF-8" becomes "C".
    // With neither present, cut is npos and the whole name is kept.
    const size_t cut = posix.find_first_of(".@");
    std::string base(posix.substr(0, cut));
    for (char& c : base)
        if (c == '_') c = '-';
    if (base == "C" || base == "POSIX") return *Named("");
    if (auto l = Named(base)) return *l;
    return *Named("en-US");
}

DateLocale DateLocale::FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset and the next one is tried. The first non-empty one
        // decides, even if its name is unknown and ends up as en-US.
        if (v != nullptr && *v != '\0') return FromPosix(v);
    }
    return *Named("en-US");
}

std::optional<DateTime> MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
    const chr::year_month_day ymd{chr::year(year), chr::month(static_cast<unsigned>(month)),
                                  chr::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years: 29 February passes for 2024 but not for 2025. The
    // lower bounds also catch the -1 that ParseGeneral leaves in a date field its pattern never
    // set.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !ymd.ok()) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime(chr::local_days(ymd).time_since_epoch() + chr::hours(hour) + chr::minutes(minute) +
                    chr::seconds(second));
}

DateTimeFields Fields(DateTime t) {
    // Rounds down rather than toward zero, so the time of day is never negative. One millisecond
    // before 1970 falls on 31 December 1969 at 23:59:59.999.
    const auto day = chr::floor<chr::days>(t);
    const chr::year_month_day ymd{chr::local_days(day.time_since_epoch())};
    const chr::hh_mm_ss hms{t - day};
    DateTimeFields f;
    f.year = static_cast<int>(ymd.year());
    f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    f.hour = static_cast<int>(hms.hours().count());
    f.minute = static_cast<int>(hms.minutes().count());
    f.second = static_cast<int>(hms.seconds().count());
    f.millisecond = static_cast<int>(hms.subseconds().count());
    return f;
}

std::string FormatFixed(DateTime t) {
    // The pattern has no tt, so the default AM and PM texts are not used. Milliseconds are not
    // written, so reading the text back gives the time cut to whole seconds.
    return FormatGeneral(t, DateLocale{"fixed", "yyyy-MM-dd HH:mm:ss"});
}

std::optional<DateTime> ParseFixed(std::string_view text) {
    return ParseGeneral(text, DateLocale{"fixed", "yyyy-MM-dd HH:mm:ss"});
}

std::string FormatGeneral(DateTime t, const DateLocale& locale) {
    const DateTimeFields f = Fields(t);
    std::string out;
    for (const Token& tok : Tokenize(locale.pattern)) {
        switch (tok.letter) {
            case 0:
                out += tok.literal;
                break;
            case 'd':
                AppendNumber(out, f.day, tok.count);
                break;
            case 'M':
                AppendNumber(out, f.month, tok.count);
                break;
            case 'y':
                AppendNumber(out, f.year, tok.count);
                break;
            case 'H':
                AppendNumber(out, f.hour, tok.count);
                break;
            case 'h':
                // On the 12-hour clock both 0 and 12 are written as 12, and 17 becomes 5.
                AppendNumber(out, f.hour % 12 == 0 ? 12 : f.hour % 12, tok.count);
                break;
            case 'm':
                AppendNumber(out, f.minute, tok.count);
                break;
            case 's':
                AppendNumber(out, f.second, tok.count);
                break;
            case 't':
                out += f.hour < 12 ? locale.am : locale.pm;
                break;
        }
    }
    return out;
}

std::optional<DateTime> ParseGeneral(std::string_view raw, const DateLocale& locale) {
    const std::string_view text = Trim(raw);
    // Date fields start at an impossible -1, so a pattern without one of them makes the final
    // MakeDateTime fail. Time fields start at 0 and may be absent.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    int hour12 = -1;
    int meridiem = -1;  // 0 am, 1 pm
    size_t pos = 0;
    for (const Token& tok : Tokenize(locale.pattern)) {
        if (tok.letter == 0) {
            if (pos >= text.size() || text[pos] != tok.literal) return std::nullopt;
            ++pos;
            continue;
        }
        if (tok.letter == 't') {
            // pos never passes the end of the text, so substr cannot throw; at the end it gives an
            // empty view, which does not match a non-empty designator.
            if (EqualsNoCase(text.substr(pos, locale.am.size()), locale.am)) {
                meridiem = 0;
                pos += locale.am.size();
            } else if (EqualsNoCase(text.substr(pos, locale.pm.size()), locale.pm)) {
                meridiem = 1;
                pos += locale.pm.size();
            } else {
                return std::nullopt;
            }
            continue;
        }
        const bool isYear = tok.letter == 'y';
        // Input is looser than output: apart from the year, which needs exactly four digits, a
        // field takes one or two whatever its pattern width. "7" and "07" both satisfy either d or
        // dd.
        const int minDigits = isYear ? 4 : 1;
        const int maxDigits = isYear ? 4 : 2;
        int v = 0;
        if (!ReadNumber(text, pos, minDigits, maxDigits, v)) return std::nullopt;
        switch (tok.letter) {
            case 'd':
                day = v;
                break;
            case 'M':
                month = v;
                break;
            case 'y':
                year = v;
                break;
            case 'H':
                hour = v;
                break;
            case 'h':
                hour12 = v;
                break;
            case 'm':
                minute = v;
                break;
            case 's':
                second = v;
                break;
        }
    }
    // Text left over after the last token makes the whole parse fail.
    if (pos != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        // A 12-hour value is ambiguous without its designator, so a pattern using h must also
        // contain tt.
        if (hour12 < 1 || hour12 > 12 || meridiem < 0) return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon offset: 12 AM gives 0, 12 PM gives 12
        // and 5 PM gives 17.
        hour = hour12 % 12 + (meridiem == 1 ? 12 : 0);
    }
    return MakeDateTime(year, month, day, hour, minute, second);
}

TimeSpanParts Parts(TimeSpan span) {
    const bool negative = span.count() < 0;
    // Splits the magnitude and puts the sign back afterwards, so all parts agree in sign. A span
    // of -90061000 ms is 90061 s, giving -1 day, -1 hour, -1 minute and -1 second. Milliseconds
    // are cut toward zero: -1500 ms shows as -1 second.
    const int64_t total = (negative ? -span.count() : span.count()) / 1000;
    TimeSpanParts p;
    p.days = total / 86400;
    p.hours = static_cast<int>(total % 86400 / 3600);
    p.minutes = static_cast<int>(total % 3600 / 60);
    p.seconds = static_cast<int>(total % 60);
    if (negative) {
        p.days = -p.days;
        p.hours = -p.hours;
        p.minutes = -p.minutes;
        p.seconds = -p.seconds;
    }
    return p;
}

double TotalSeconds(TimeSpan span) {
    return static_cast<double>(span.count()) / 1000.0;
}

double TotalMinutes(TimeSpan span) {
    return static_cast<double>(span.count()) / 60000.0;
}

DateTime SystemLocalNow() {
    const auto now = chr::system_clock::now();
    const std::time_t secs = chr::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const auto ms = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()) % 1000;
    // tm counts years from 1900 and months from 0. A leap second may arrive as 60, which
    // MakeDateTime would reject, so it is held at 59.
    auto t = MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec > 59 ? 59 : local.tm_sec);
    // The milliseconds are added separately because MakeDateTime takes whole seconds. If the
    // fields were refused, the result is the start of 1970.
    return t ? *t + chr::milliseconds(ms.count() < 0 ? 0 : ms.count()) : DateTime{};
}

ClockService::ClockService(DateLocale locale) : locale_(std::move(locale)) {}

DateTime ClockService::Now() const {
    std::lock_guard lock(mutex_);
    return pinned_ ? *pinned_ : SystemLocalNow();
}

void ClockService::Set(DateTime t) {
    std::lock_guard lock(mutex_);
    pinned_ = t;
}

void ClockService::Advance(TimeSpan span) {
    std::lock_guard lock(mutex_);
    // Reads SystemLocalNow directly, because calling Now here would lock the same non-recursive
    // mutex twice. Even a zero span pins a running clock.
    pinned_ = (pinned_ ? *pinned_ : SystemLocalNow()) + span;
}

void ClockService::Release() {
    std::lock_guard lock(mutex_);
    pinned_.reset();
}

bool ClockService::pinned() const {
    std::lock_guard lock(mutex_);
    return pinned_.has_value();
}

DateTime Clock::Now() {
    Services* s = Services::Current();
    // Works with no current services, or with services that have no clock, by reading the
    // machine's time; a pinned time is seen only through the clock service.
    return s != nullptr && s->clock ? s->clock->Now() : SystemLocalNow();
}

std::string Clock::ToGeneral(DateTime t) {
    Services* s = Services::Current();
    return s != nullptr && s->clock ? s->clock->ToGeneral(t) : FormatGeneral(t, *DateLocale::Named("en-US"));
}

std::optional<DateTime> Clock::FromGeneral(std::string_view text) {
    Services* s = Services::Current();
    // The en-US fallback matches the one in ToGeneral, so text written without a clock can be read
    // back without one.
    return s != nullptr && s->clock ? s->clock->FromGeneral(text)
                                    : ParseGeneral(text, *DateLocale::Named("en-US"));
}

}  // namespace engine
