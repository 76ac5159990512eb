/*
 * Formats numbers and composes strings from templates such as "{0,8:F2}". Compose parses the
 * template and hands each argument to FormatArg, which turns a number into Digits, a decimal digit
 * string with a scale. A letter with an optional precision picks a standard format; other formats
 * go to Custom, which splits sections, scans the chosen one and renders it. Rounding, percent and
 * scaling commas all work on Digits, so they are exact decimal steps and not floating-point ones.
 * Bad formats throw std::invalid_argument.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace engine {
namespace format_detail {
namespace {

// A decimal number as digit string: value = 0.d1 d2 d3 ... * 10^scale, so `scale` digits lie before the
// decimal point. No trailing zeros are kept; zero has no digits.
struct Digits {
    bool negative = false;
    std::string digits;
    int scale = 0;

    bool isZero() const { return digits.empty(); }
    // Positions outside the stored digits read as '0', which supplies both the trimmed trailing
    // zeros and the zeros after the point of small numbers. 1500 is stored as "15" with scale 4,
    // so at(2) and at(3) give its last two digits.
    char at(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)]
                                                                     : '0';
    }
    void trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // Zero has one form, no digits and scale 0. The layout code derives digit counts from the
        // scale, so a leftover scale would print extra zeros.
        if (digits.empty()) scale = 0;
    }
};

[[noreturn]] void Fail(std::string_view format, std::string_view why) {
    throw std::invalid_argument("invalid number format '" + std::string(format) + "': " + std::string(why));
}

Digits FromUnsigned(std::uint64_t magnitude, bool negative) {
    Digits n;
    n.negative = negative;
    n.digits = std::to_string(magnitude);
    n.scale = static_cast<int>(n.digits.size());
    if (magnitude == 0) n.digits.clear();
    n.trim();
    return n;
}

// `significant` correctly rounded significant digits of a finite value.
Digits FromDouble(double v, int significant) {
    Digits n;
    n.negative = std::signbit(v);
    if (v == 0) return n;
    char buf[64];
    // One digit goes before the point, hence significant - 1. For 1234.5 and 7 digits the text is
    // "1.234500e+03": the digits become "1234500", exponent 3 gives scale 4, and trimming leaves
    // "12345". The loop takes digits alone, so the decimal separator does not matter.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n.digits += *p;
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    n.scale = exponent + 1;
    n.trim();
    return n;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundDigits(Digits& n, int keep) {
    // The cut lies left of the first digit's place, so the value is below a tenth of the last kept
    // unit and becomes zero. 0.004 has scale -2; one decimal gives keep -1.
    if (keep < 0) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    if (keep >= static_cast<int>(n.digits.size())) return;
    // The first dropped digit alone decides. With keep 0 it can still round up: 0.6 has scale 0,
    // loses its digit, and the carry below inserts '1' with scale 1, giving 1.
    bool up = n.digits[static_cast<size_t>(keep)] >= '5';
    n.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int j = keep - 1;
        while (j >= 0 && n.digits[static_cast<size_t>(j)] == '9') n.digits[static_cast<size_t>(j--)] = '0';
        // The carry ran past the first digit, so the number gains a place. 9.95 kept to 2 digits
        // goes from "99" to "00" to "100" with scale 2, which trims to "1" and reads as 10.
        if (j < 0) {
            n.digits.insert(n.digits.begin(), '1');
            ++n.scale;
        } else {
            ++n.digits[static_cast<size_t>(j)];
        }
    }
    n.trim();
}

void RoundToDecimals(Digits& n, int decimals) {
    // Scale counts the digits before the point, so adding the decimals gives the digits to keep:
    // 3.14159 has scale 1, and two decimals keep 3 digits. A negative scale makes this negative
    // for tiny values, which RoundDigits accepts.
    RoundDigits(n, n.scale + decimals);
}

std::string IntegerPart(const Digits& n, bool grouped) {
    if (n.scale <= 0) return "0";
    std::string out;
    // p is the place counted from the decimal point, 1 being the units. A comma follows places 4,
    // 7 and so on: 1234567 starts at p = 7 and becomes "1,234,567".
    for (int p = n.scale; p >= 1; --p) {
        out += n.at(n.scale - p);
        if (grouped && p > 1 && (p - 1) % 3 == 0) out += ',';
    }
    return out;
}

std::string FixedText(const Digits& n, int decimals, bool grouped) {
    std::string out = IntegerPart(n, grouped);
    if (decimals > 0) {
        out += '.';
        // For 0.05 the digits are "5" and the scale is -1, so the first decimal reads index -1, a
        // '0', and the second reads index 0, the '5'. Callers round first, since digits past
        // `decimals` are simply not printed.
        for (int i = 1; i <= decimals; ++i) out += n.at(n.scale + i - 1);
    }
    return out;
}

std::string Signed(const Digits& n, std::string body) {
    // The sign is tested after rounding, so -0.001 with two decimals gives "0.00" without a minus.
    return (n.negative && !n.isZero() ? "-" : "") + body;
}

std::string ExponentText(char letter, int exponent, int minDigits) {
    std::string digits = std::to_string(std::abs(exponent));
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

// Scientific text of an already rounded number with `mantissaDecimals` digits after the point
// (-1: as many as there are).
std::string Scientific(const Digits& n, int mantissaDecimals, char letter, int minExponentDigits) {
    // Digits puts the point before the first digit and scientific text puts it after, so the
    // exponent is one less than the scale: 1234 has scale 4 and exponent 3.
    int exponent = n.isZero() ? 0 : n.scale - 1;
    int decimals = mantissaDecimals >= 0 ? mantissaDecimals : static_cast<int>(n.digits.size()) - 1;
    std::string out(1, n.at(0));
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += n.at(i);
    }
    return out + ExponentText(letter, exponent, minExponentDigits);
}

// General format: fixed while -5 < exponent < precision, scientific otherwise.
std::string General(Digits n, int precision, char letter) {
    // Rounding comes before the exponent test because it can add a place. 999.9 at precision 3
    // becomes 1000 with exponent 3, which no longer fits, so the result is "1E+03".
    RoundDigits(n, precision);
    if (n.isZero()) return "0";
    int exponent = n.scale - 1;
    if (exponent < -4 || exponent >= precision) return Signed(n, Scientific(n, -1, letter, 2));
    int fraction = static_cast<int>(n.digits.size()) - n.scale;
    return Signed(n, FixedText(n, fraction > 0 ? fraction : 0, false));
}

std::string Hex(const Arg& arg, int precision, bool upper) {
    std::uint64_t v = arg.kind == Arg::Kind::Signed ? static_cast<std::uint64_t>(arg.i) : arg.u;
    // Cuts the sign extension to the argument's own width, so an 8-bit -1 gives FF and not sixteen
    // F's. The test also keeps the shift below 64, where it would be undefined.
    if (arg.bits < 64) v &= (std::uint64_t{1} << arg.bits) - 1;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs once even for zero, which gives "0" and not an empty string.
    do {
        out.insert(out.begin(), set[v & 15]);
        v >>= 4;
    } while (v);
    while (static_cast<int>(out.size()) < precision) out.insert(out.begin(), '0');
    return out;
}

// ---------------------------------------------------------------- custom formats

std::vector<std::string_view> SplitSections(std::string_view f) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        // Escapes and quotes are skipped here just as Scan and RenderSection skip them; the three
        // must agree, or a quoted ';' would split a section. An unclosed quote takes the rest of
        // the text, and Scan rejects it if that section is used.
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t end = f.find(c, i + 1);
            // After two splits a further ';' stays in the third section and prints as a literal.
            i = end == std::string_view::npos ? f.size() : end;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(f.substr(start));
    return sections;
}

struct SectionLayout {
    int digitCount = 0;   // '0' and '#' placeholders
    int decimalPos = -1;  // placeholders before the decimal point
    int firstZero = -1;   // index of the first '0' placeholder
    int lastZeroEnd = 0;  // one past the index of the last '0' placeholder
    int scaleAdjust = 0;  // powers of ten from '%' and scaling commas
    bool grouped = false;
};

// Measures one section before any output. Commas count between integer placeholders as grouping
// and directly before the decimal point as division by 1000 each; which one applies is known only
// at the end, so the last run of commas is remembered. It also rejects dangling escapes and open
// quotes, so RenderSection can step over them without bounds tests and must run after it.
SectionLayout Scan(std::string_view whole, std::string_view s) {
    SectionLayout l;
    int thousandPos = -1, thousandCount = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
            case '#':
                ++l.digitCount;
                break;
            case '0':
                if (l.firstZero < 0) l.firstZero = l.digitCount;
                ++l.digitCount;
                l.lastZeroEnd = l.digitCount;
                break;
            case '.':
                if (l.decimalPos < 0) l.decimalPos = l.digitCount;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect.
                if (l.digitCount > 0 && l.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == l.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        // A digit placeholder followed the earlier comma, so that one was
                        // grouping; the new comma starts its own run. "#,#," ends up both grouped
                        // and divided by 1000.
                        l.grouped = true;
                    }
                    thousandPos = l.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                l.scaleAdjust += 2;
                break;
            case '\\':
                if (++i >= s.size()) Fail(whole, "trailing '\\'");
                break;
            case '\'':
            case '"': {
                size_t end = s.find(c, i + 1);
                if (end == std::string_view::npos) Fail(whole, "unterminated quote");
                i = end;
                break;
            }
            case 'E':
            case 'e':
                if (i + 1 < s.size() && (s[i + 1] == '0' || ((s[i + 1] == '+' || s[i + 1] == '-') &&
                                                             i + 2 < s.size() && s[i + 2] == '0')))
                    Fail(whole, "exponent notation in custom formats is not supported");
                break;
            default:
                break;
        }
    }
    // Without a point all placeholders are integer places. This must be settled before the comma
    // test below, which compares against it.
    if (l.decimalPos < 0) l.decimalPos = l.digitCount;
    if (thousandPos >= 0) {
        // "0,," has its run at place 1, equal to decimalPos, so the scale drops by 6 and 12000000
        // prints as "12". In "#,##0" the run is at 1 and decimalPos is 4, which means grouping.
        if (thousandPos == l.decimalPos)
            l.scaleAdjust -= thousandCount * 3;
        else
            l.grouped = true;
    }
    return l;
}

std::string RenderSection(std::string_view s, const SectionLayout& l, const Digits& n) {
    // Zeros force digits from the first '0' up to the point and from the point to the last '0'; a
    // '#' between them is forced too. "#00.0#" forces 2 integer digits and 1 decimal, so 0.5
    // prints as "00.5".
    int intForced = l.firstZero >= 0 && l.firstZero < l.decimalPos ? l.decimalPos - l.firstZero : 0;
    int fracForced = l.lastZeroEnd > l.decimalPos ? l.lastZeroEnd - l.decimalPos : 0;
    int intDigits = n.scale > 0 ? n.scale : 0;
    int showInt = intDigits > intForced ? intDigits : intForced;
    // Custom has already rounded to the number of decimal placeholders, so this cannot exceed them
    // and no decimal is lost in the loop.
    int fracDigits = static_cast<int>(n.digits.size()) - n.scale;
    int showFrac = fracDigits > fracForced ? fracDigits : fracForced;

    std::string out;
    auto emitInt = [&](int p) {
        out += n.at(n.scale - p);
        if (l.grouped && p > 1 && (p - 1) % 3 == 0) out += ',';
    };
    int k = 0;
    bool seenPoint = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
            case '#':
            case '0':
                if (k < l.decimalPos) {
                    int p = l.decimalPos - k;
                    // Integer digits beyond the placeholders all come out at the first one.
                    // "000-0000" with 15551234 has 7 places for 8 digits, so '1' is written first
                    // and the result is "1555-1234".
                    if (k == 0)
                        for (int q = showInt; q > p; --q) emitInt(q);
                    if (p <= showInt) emitInt(p);
                } else {
                    int fi = k - l.decimalPos + 1;
                    if (fi <= showFrac) out += n.at(n.scale + fi - 1);
                }
                ++k;
                break;
            case '.':
                if (!seenPoint) {
                    seenPoint = true;
                    // No integer placeholders: the integer digits still show, before the point.
                    if (l.decimalPos == 0)
                        for (int q = intDigits; q >= 1; --q) emitInt(q);
                    // The point shows only when a decimal follows: "0.##" prints 5 as "5".
                    if (showFrac > 0) out += '.';
                }
                break;
            case ',':
                break;
            case '\\':
                out += s[++i];
                break;
            case '\'':
            case '"': {
                size_t end = s.find(c, i + 1);
                out += s.substr(i + 1, end - i - 1);
                i = end;
                break;
            }
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string Custom(std::string_view format, const Digits& value) {
    std::vector<std::string_view> sections = SplitSections(format);
    int section = 0;
    // The second section is for negatives and the third for zero. An empty second section falls
    // back to the first, which then adds the minus itself.
    if (value.isZero() && sections.size() == 3) {
        section = 2;
    } else if (value.negative && !value.isZero() && sections.size() >= 2 && !sections[1].empty()) {
        section = 1;
    }
    // The section is chosen from the exact value, but rounding depends on that section's layout,
    // so a value that rounds to zero needs a second pass. -0.3 in "0;(0)" starts in "(0)", rounds
    // to zero and is redone with the first section as "0".
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string_view s = sections[static_cast<size_t>(section)];
        SectionLayout l = Scan(format, s);
        Digits n = value;
        // '%' and scaling commas shift the point before rounding: 0.1234 in "0.0%" becomes 12.34,
        // then "12.3%". Zero is left out because a scale of 2 without digits would print as "00".
        if (!n.isZero()) n.scale += l.scaleAdjust;
        RoundToDecimals(n, l.digitCount - l.decimalPos);
        if (n.isZero() && !value.isZero() && section != 2) {
            // Rounded away to zero: the zero section (or the first one, unsigned) applies.
            int zeroSection = sections.size() == 3 ? 2 : 0;
            if (zeroSection != section) {
                section = zeroSection;
                continue;
            }
        }
        std::string body = RenderSection(s, l, n);
        // Only the first section gets an automatic minus; a negative section shows the sign its
        // own text supplies, such as parentheses.
        bool minus = section == 0 && n.negative && !n.isZero();
        return minus ? "-" + body : body;
    }
    return RenderSection(sections[0], Scan(format, sections[0]), Digits{});
}

bool IsStandard(std::string_view f, int& precision) {
    if (f.empty() || !((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z'))) return false;
    // At most nine digits follow the letter, which keeps the precision within int. Longer text is
    // treated as a custom format.
    if (f.size() > 10) return false;
    // -1 stands for no precision given, so each format can apply its own default and still tell
    // "G" from "G0".
    precision = -1;
    if (f.size() == 1) return true;
    int p = 0;
    for (size_t i = 1; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9') return false;
        p = p * 10 + (f[i] - '0');
    }
    precision = p;
    return true;
}

}  // namespace

std::string FormatArg(const Arg& arg, std::string_view format) {
    switch (arg.kind) {
        case Arg::Kind::String:
        case Arg::Kind::Char:
            // Text, characters and booleans ignore the format, even an invalid one.
            return arg.s;
        case Arg::Kind::Bool:
            return arg.i ? "True" : "False";
        default:
            break;
    }
    const bool integer = arg.kind == Arg::Kind::Signed || arg.kind == Arg::Kind::Unsigned;
    // Every non-integer is first cut to this many digits, and formats other than R work from that
    // result. A double 2.675, stored slightly below that value, becomes exactly 2.675 at 15
    // digits, so F2 gives "2.68".
    const int significant = arg.kind == Arg::Kind::Float ? 7 : 15;
    if (!integer) {
        if (std::isnan(arg.d)) return "NaN";
        if (std::isinf(arg.d)) return arg.d < 0 ? "-Infinity" : "Infinity";
    }
    Digits n;
    if (arg.kind == Arg::Kind::Signed) {
        // Negating in unsigned arithmetic keeps the smallest 64-bit value correct; its magnitude
        // does not fit the signed type.
        std::uint64_t magnitude = arg.i < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(arg.i)
                                            : static_cast<std::uint64_t>(arg.i);
        n = FromUnsigned(magnitude, arg.i < 0);
    } else if (arg.kind == Arg::Kind::Unsigned) {
        n = FromUnsigned(arg.u, false);
    } else {
        n = FromDouble(arg.d, significant);
    }

    if (format.empty()) format = "G";
    int precision = -1;
    if (!IsStandard(format, precision)) return Custom(format, n);

    const char letter = format[0];
    switch (letter) {
        case 'D':
        case 'd': {
            if (!integer) Fail(format, "D needs an integer");
            std::string body = n.isZero() ? "0" : IntegerPart(n, false);
            while (static_cast<int>(body.size()) < precision) body.insert(body.begin(), '0');
            // The precision counts digits without the sign, so -5 as D3 is "-005".
            return Signed(n, body);
        }
        case 'X':
        case 'x':
            if (!integer) Fail(format, "X needs an integer");
            return Hex(arg, precision, letter == 'X');
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            int decimals = precision < 0 ? 2 : precision;
            RoundToDecimals(n, decimals);
            return Signed(n, FixedText(n, decimals, letter == 'N' || letter == 'n'));
        }
        case 'P':
        case 'p': {
            int decimals = precision < 0 ? 2 : precision;
            // Moving the scale by 2 multiplies by 100 without rounding error: 0.1234 as P1 gives
            // "12.3 %". Zero keeps scale 0, since IntegerPart would otherwise write "00".
            if (!n.isZero()) n.scale += 2;
            RoundToDecimals(n, decimals);
            return Signed(n, FixedText(n, decimals, true)) + " %";
        }
        case 'E':
        case 'e': {
            int decimals = precision < 0 ? 6 : precision;
            // The digit before the point counts as well, so two decimals keep three digits: 1234.5
            // as E2 is "1.23E+003".
            RoundDigits(n, decimals + 1);
            return Signed(n, Scientific(n, decimals, letter, 3));
        }
        case 'G':
        case 'g': {
            char expLetter = letter == 'G' ? 'E' : 'e';
            // G without a precision, or with 0, prints integers in full; other numbers use the
            // digits their type holds reliably.
            if (precision <= 0) {
                if (integer) return Signed(n, n.isZero() ? "0" : IntegerPart(n, false));
                precision = significant;
            }
            return General(n, precision, expLetter);
        }
        case 'R':
        case 'r': {
            if (integer) return Signed(n, n.isZero() ? "0" : IntegerPart(n, false));
            // Round-trip: the shortest digits that read back to the same value.
            int digits = arg.kind == Arg::Kind::Float ? 9 : 17;
            // Tries growing digit counts until the text parses back to the same value: 0.1 stops
            // at one digit. If none matches earlier, the full 9 or 17 digits stand.
            for (int p = 1; p <= digits; ++p) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*e", p - 1, arg.d);
                bool same = arg.kind == Arg::Kind::Float
                                ? std::strtof(buf, nullptr) == static_cast<float>(arg.d)
                                : std::strtod(buf, nullptr) == arg.d;
                if (same) {
                    digits = p;
                    break;
                }
            }
            Digits exact = FromDouble(arg.d, digits);
            // The precision passed here sets the switch to scientific text, so it stays at least
            // `significant`. 100000 needs one digit, and with precision 1 it would turn into
            // "1E+05".
            return General(exact, digits > significant ? digits : significant, 'E');
        }
        default:
            Fail(format, "unknown standard format");
    }
}

std::string Compose(std::string_view fmt, std::span<const Arg> args) {
    // Builds the exception and leaves the throw to the caller, so each error names both the
    // placeholder and the whole template.
    auto bad = [&](std::string_view placeholder, std::string_view why) -> std::invalid_argument {
        return std::invalid_argument("invalid placeholder '" + std::string(placeholder) + "' in \"" +
                                     std::string(fmt) + "\": " + std::string(why));
    };
    std::string out;
    size_t i = 0;
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c == '}') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw bad("}", "unmatched '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the placeholder, so an item's format cannot contain one, not even in
        // quotes.
        size_t close = fmt.find('}', i + 1);
        if (close == std::string_view::npos) throw bad(fmt.substr(i), "missing '}'");
        std::string_view item = fmt.substr(i, close - i + 1);
        std::string_view body = fmt.substr(i + 1, close - i - 1);
        if (body.find('{') != std::string_view::npos) throw bad(item, "'{' inside a placeholder");

        size_t p = 0;
        auto skipSpaces = [&] {
            while (p < body.size() && body[p] == ' ') ++p;
        };
        // Spaces are allowed after the index and around the alignment but not before the index: "{
        // 0}" is rejected.
        size_t digitsStart = p;
        std::size_t index = 0;
        while (p < body.size() && body[p] >= '0' && body[p] <= '9') {
            index = index * 10 + static_cast<std::size_t>(body[p] - '0');
            // Tested after each digit, so index cannot overflow however long the run is; the width
            // below is limited in the same way.
            if (index > 1000000) throw bad(item, "index too large");
            ++p;
        }
        if (p == digitsStart) throw bad(item, "missing argument index");
        skipSpaces();
        int width = 0;
        bool leftAlign = false;
        if (p < body.size() && body[p] == ',') {
            ++p;
            skipSpaces();
            if (p < body.size() && body[p] == '-') {
                leftAlign = true;
                ++p;
            }
            size_t widthStart = p;
            while (p < body.size() && body[p] >= '0' && body[p] <= '9') {
                width = width * 10 + (body[p] - '0');
                if (width > 100000) throw bad(item, "alignment too large");
                ++p;
            }
            if (p == widthStart) throw bad(item, "missing alignment");
            skipSpaces();
        }
        std::string_view itemFormat;
        if (p < body.size()) {
            if (body[p] != ':') throw bad(item, "unexpected character");
            // Everything after the colon is passed on as written, spaces included. "{0:}" gives an
            // empty format, which FormatArg reads as G.
            itemFormat = body.substr(p + 1);
        }
        if (index >= args.size()) throw bad(item, "no argument " + std::to_string(index));

        std::string text;
        try {
            text = FormatArg(args[index], itemFormat);
        } catch (const std::invalid_argument& e) {
            // Wraps the formatter's message so that the error also shows which placeholder held
            // the bad format.
            throw bad(item, e.what());
        }
        // Width is a minimum counted in bytes; longer text is not cut. "{0,6:F1}" with 2.25 gives
        // "2.3" after three spaces, and "{0,-6:F1}" puts the spaces behind it.
        if (static_cast<int>(text.size()) < width) {
            std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = leftAlign ? text + pad : pad + text;
        }
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace format_detail

std::string FormatNumber(double value, std::string_view format) {
    // Takes a bare format such as "F2", not a placeholder, so a bad one throws the formatter's own
    // message without the template text Compose adds.
    return format_detail::FormatArg(format_detail::Arg(value), format);
}

}  // namespace engine
