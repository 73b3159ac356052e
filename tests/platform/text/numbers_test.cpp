/*
 * Pins how text becomes numbers and booleans and how numbers become text again. The lenient reader
 * takes whatever number the text starts with, while the numeric check demands that the whole text
 * be one. The integer conversions round half to even first and then test the range, returning an
 * empty optional when the value does not fit.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ValCase {
    std::string text;
    double expected;
};

TEST(Numbers, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even between digits, so "1 2" reads as 12. "D" works as an exponent mark,
    // and an exponent without digits is ignored: "1e+" gives 1. "&HFFFF" is taken as a signed
    // 16-bit value, hence -1, while "&HFF" stays 255. Overflow gives infinity and underflow gives
    // zero.
    const ValCase cases[] = {
        {"12.50 ft", 12.5}, {"  -3", -3},  {"+4.5e2x", 450}, {"1D3", 1000}, {"abc", 0},
        {"", 0},            {".5", 0.5},   {"5.", 5},        {"1e", 1},     {"1e+", 1},
        {"1 2", 12},        {"\t7\n", 7},  {"&HFF", 255},    {"&HFFFF", -1}, {"&O17", 15},
        {"-", 0},           {"5a", 5},     {"1.2.3", 1.2},   {"0012", 12},  {"1e400", std::numeric_limits<double>::infinity()},
        {std::string(400, '9'), std::numeric_limits<double>::infinity()}, {"-1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(text::val(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Numbers, ValIgnoresTheLocale)
{
    // A decimal comma is where the number stops, whatever the process locale says.
    EXPECT_EQ(text::val("3,75"), 3);
    EXPECT_EQ(text::val("3.75"), 3.75);
}

TEST(Numbers, IsNumericWantsTheWholeText)
{
    const std::pair<const char*, bool> cases[] = {
        {"12", true},   {" 12.5 ", true}, {"-1e3", true}, {".5", true},  {"5.", true},
        {"", false},    {"  ", false},    {"12a", false}, {"1,5", false}, {"-", false},
        {".", false},   {"1e", false},    {"+0", true},
    };
    for (const auto& [textIn, expected] : cases) EXPECT_EQ(text::isNumeric(textIn), expected) << '"' << textIn << '"';
}

TEST(Numbers, RoundsHalfToEven)
{
    // Ties are judged on the decimal value as written: the double nearest 2.675 lies slightly
    // below it, yet the result is 2.68, the even neighbour, not 2.67. The tie 1.25 goes down to
    // 1.2 for the same reason.
    const std::tuple<double, int, double> cases[] = {
        {0.5, 0, 0},   {1.5, 0, 2},     {2.5, 0, 2},      {-2.5, 0, -2},   {2.6, 0, 3},
        {1.25, 1, 1.2}, {1.35, 1, 1.4}, {2.675, 2, 2.68}, {-1.25, 1, -1.2}, {123.456, 2, 123.46},
    };
    for (const auto& [x, decimals, expected] : cases)
        EXPECT_DOUBLE_EQ(text::roundHalfEven(x, decimals), expected) << x << " to " << decimals;
}

TEST(Numbers, Int16ConversionFailsOnOverflow)
{
    EXPECT_EQ(text::toInt16(32767.4), 32767);
    EXPECT_EQ(text::toInt16(-32768.5), -32768); // half to even stays in range
    EXPECT_EQ(text::toInt16(4.5), 4);
    EXPECT_EQ(text::toInt16(5.5), 6);
    // The tie rounds to the even 32768, one past the largest value, whereas -32768.5 above rounds
    // back into range.
    EXPECT_FALSE(text::toInt16(32767.5).has_value());
    EXPECT_FALSE(text::toInt16(-32769).has_value());
    EXPECT_FALSE(text::toInt16(std::nan("")).has_value());
    EXPECT_FALSE(text::toInt32(3e9).has_value());
}

TEST(Numbers, BooleanTextAsTheRuntimeReadsIt)
{
    // The words match in any case and with blanks around them. Other text must be a number, where
    // nonzero means true; anything else gives no value rather than false.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true}, {"FALSE", false}, {" true ", true}, {"-1", true}, {"0", false},
        {"2.5", true},  {"yes", std::nullopt}, {"", std::nullopt}, {"truex", std::nullopt},
    };
    for (const auto& [textIn, expected] : cases) EXPECT_EQ(text::toBoolean(textIn), expected) << '"' << textIn << '"';
}

TEST(Numbers, NumberTextIsShortest)
{
    // At most 15 significant digits are kept, which turns 0.30000000000000004 into "0.3". Plain
    // notation covers 0.0001 up to 15-digit integers; beyond that the exponent has a sign and at
    // least two digits. Negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {12, "12"},       {-3, "-3"},         {0.5, "0.5"},     {1e20, "1E+20"},       {1.5e-7, "1.5E-07"},
        {0, "0"},         {-0.0, "0"},        {12.5, "12.5"},   {0.1 + 0.2, "0.3"},    {123456789012345, "123456789012345"},
        {1e15, "1E+15"},  {0.0001, "0.0001"}, {1e-5, "1E-05"},  {-1234.5678, "-1234.5678"},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(text::numberText(x), expected);
}

} // namespace
