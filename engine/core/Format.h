#pragma once

// .NET-style number formatting and composite format strings, as gameplay scripts use them:
// Format("{0:00}:{1:00}", 3, 7) == "03:07", FormatNumber(1234567, "N0") == "1,234,567".
//
// Rounding in custom, F, N, E and G formats goes away from zero at half (2.25 -> "2.3" with "0.0");
// this differs from Mathf::Round, which rounds halves to even.
// Floating-point values are first reduced to 15 significant digits (double) or 7 (float), like the
// scripting runtime of the engine, so 2.675f formats as "2.68" with "F2". Output is culture-invariant.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace format_detail {

/// One formattable argument: a number, a bool, a char or text.
struct Arg {
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Char, String };
    Kind kind = Kind::String;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    int bits = 32;
    std::string s;

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) Arg(T v)
        : bits(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            i = v;
        } else {
            kind = Kind::Unsigned;
            u = v;
        }
    }
    Arg(float v) : kind(Kind::Float), d(v) {}
    Arg(double v) : kind(Kind::Double), d(v) {}
    Arg(bool v) : kind(Kind::Bool), i(v) {}
    Arg(char c) : kind(Kind::Char), s(1, c) {}
    Arg(const char* v) : kind(Kind::String), s(v ? v : "") {}
    Arg(std::string_view v) : kind(Kind::String), s(v) {}
    Arg(const std::string& v) : kind(Kind::String), s(v) {}
    /// Any other type with a ToString(const T&) found by argument-dependent lookup (e.g. Vector3).
    template <typename T>
    requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
             requires(const T& t) {
                 { ToString(t) } -> std::convertible_to<std::string>;
             }) Arg(const T& v)
        : kind(Kind::String), s(ToString(v)) {}
};

/// Formats one argument with a format string; throws std::invalid_argument when the format is invalid.
std::string FormatArg(const Arg& arg, std::string_view format);
std::string Compose(std::string_view fmt, std::span<const Arg> args);

}  // namespace format_detail

/// Standard formats: D (integers, zero-padded), F, N (grouped with ','), E, G, R, P, X (integers);
/// anything else is a custom format of '0', '#', '.', ',', '%', ';' sections, quotes and '\' escapes.
/// Throws std::invalid_argument for an unsupported or malformed format.
std::string FormatNumber(double value, std::string_view format);

/// Integers keep all their digits; floats use 7 significant digits.
template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, double>) std::string
    FormatNumber(T value, std::string_view format) {
    return format_detail::FormatArg(format_detail::Arg(value), format);
}

/// Composite format: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for braces. Strings ignore
/// the format part. Throws std::invalid_argument naming the placeholder when one is malformed, refers to a
/// missing argument or has an invalid format.
template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    std::array<format_detail::Arg, sizeof...(Args)> list{format_detail::Arg(args)...};
    return format_detail::Compose(fmt, std::span<const format_detail::Arg>(list.data(), list.size()));
}

}  // namespace engine
