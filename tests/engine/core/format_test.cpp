/*
 * Pins down the exact text that FormatNumber and Format produce from .NET-style format strings.
 * The number tests pass one value and one format straight to FormatNumber, split by type because
 * doubles, floats and integers keep different numbers of digits. The composite tests go through
 * Format, which replaces each {index,width:format} placeholder with the formatted argument and
 * keeps the text around it. The last test takes the failure path, where a bad placeholder must
 * throw an exception that quotes it. The tests share no state and can run in any order.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Math.h"

namespace engine {
namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

TEST(FormatNumber, DoubleFormats) {
    // Rounding works on decimal digits: 2.675 is stored slightly below that value, but cut to 15
    // digits it is 2.675 again and rounds up to 2.68. Each trailing comma divides by 1000, so
    // "0,," turns 1234567 into 1. In a format with sections the negative one gets the magnitude,
    // so -5 gives "(5)", and a value that rounds to zero there, such as -0.001, moves on to the
    // zero section.
    const NumberCase cases[] = {
        {2.25, "0.0", "2.3"},     // half away from zero
        {-2.25, "0.0", "-2.3"},   //
        {0.125, "0.00", "0.13"},  //
        {2.675, "F2", "2.68"},    // 15 significant digits first
        {3.14159, "F2", "3.14"},  //
        {3.0, "f2", "3.00"},      //
        {-0.001, "F2", "0.00"},   // no negative zero
        {2.5, "F0", "3"},         //
        {1234567.891, "N2", "1,234,567.89"},
        {-1234.5, "N0", "-1,235"},  //
        {999.5, "N0", "1,000"},     //
        {0.5, "#.##", ".5"},        //
        {0.0, "#", ""},             //
        {1234567.0, "#,0", "1,234,567"},
        {1234567.0, "#,##0.00", "1,234,567.00"},
        {1234567.0, "0,,", "1"},  // scaling commas
        {0.256, "0%", "26%"},     //
        {1.5, "0.##", "1.5"},     //
        {1.0, "0.##", "1"},       //
        {12.5, ".00", "12.50"},   //
        {5551234567.0, "(###) ###-####", "(555) 123-4567"},
        {-5.0, "0;(0)", "(5)"},       // sections
        {0.0, "0;(0);zero", "zero"},  //
        {-0.001, "0.0;(0.0);zero", "zero"},
        {7.0, "'#'0", "#7"},             // quoted literal
        {7.0, "\\#0", "#7"},             // escaped literal
        {1234.5678, "E2", "1.23E+003"},  //
        {0.00001, "G", "1E-05"},         //
        {0.0001, "G", "0.0001"},         //
        {1.0 / 3.0, "", "0.333333333333333"},
        {123456.0, "G3", "1.23E+05"},  //
        {0.1, "R", "0.1"},             //
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
}

TEST(FormatNumber, FloatUsesSevenSignificantDigits) {
    EXPECT_EQ(FormatNumber(2.675f, "F2"), "2.68");
    // The float nearest 0.1 is about 0.10000000149; cutting it to seven digits first keeps that
    // tail out of the ten decimals.
    EXPECT_EQ(FormatNumber(0.1f, "F10"), "0.1000000000");
    EXPECT_EQ(Format("{0}", 3.14159274f), "3.141593");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
}

TEST(FormatNumber, Integers) {
    EXPECT_EQ(FormatNumber(5, "D3"), "005");
    // The width counts digits only, so the minus sign comes on top of the three.
    EXPECT_EQ(FormatNumber(-5, "D3"), "-005");
    EXPECT_EQ(FormatNumber(12345, "D3"), "12345");
    EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
    EXPECT_EQ(FormatNumber(7, "F2"), "7.00");
    EXPECT_EQ(FormatNumber(255, "X4"), "00FF");
    // Hex shows the 32-bit two's complement pattern of a negative int.
    EXPECT_EQ(FormatNumber(-1, "x"), "ffffffff");
    // This is 2^53 + 1; a detour through double would end in 992.
    EXPECT_EQ(FormatNumber(9007199254740993LL, "0"), "9007199254740993");  // exact beyond double precision
    EXPECT_THROW(FormatNumber(2.5, "D2"), std::invalid_argument);
}

TEST(Format, Composite) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // In the brace row, "{{" and "}}" stand for single braces, so "{{{0}}}" reads as a brace, the
    // argument and a brace: "{1}". A positive width pads on the left and a negative one on the
    // right.
    const Case cases[] = {
        {Format("{0:00}", 3), "03"},
        {Format("{0:00}", 12), "12"},
        {Format("{0:00}", 123), "123"},
        {Format("{0:00}", -3), "-03"},
        {Format("{0:0.0}", 2.25), "2.3"},
        {Format("{0:00}:{1:00}", 3, 7), "03:07"},
        {Format("{0}:{1:00}", 5, 9L), "5:09"},
        {Format("{0:F2}", 1.005f), "1.01"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{{{0}}} }}{{", 1), "{1} }{"},
        {Format("{1} {0} {1}", "a", std::string("b")), "b a b"},
        {Format("{0:00}", "text"), "text"},  // strings ignore the format
        {Format("[{0,4}][{0,-4}]", 7), "[   7][7   ]"},
        {Format("{0}", true), "True"},
        {Format("no placeholders"), "no placeholders"},
        {Format("{0}", Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, BadPlaceholderThrowsNamingIt) {
    // Only argument 0 is passed, so "{1}" is well formed but out of range.
    const char* bad[] = {"{1}", "{0", "{x}", "}", "{0:Q2}", "{0,}", "{}", "{0 1}", "{0:0E+0}"};
    for (const char* fmt : bad) {
        try {
            Format(fmt, 42);
            // ADD_FAILURE records the miss and lets the loop go on to the other formats.
            ADD_FAILURE() << "no throw for " << fmt;
        } catch (const std::invalid_argument& e) {
            std::string placeholder = std::string(fmt) == "{0" ? "{0" : fmt;
            EXPECT_NE(std::string(e.what()).find("'" + placeholder), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
