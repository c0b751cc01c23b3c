// The leading-number reader that turns stored values into numbers.

#include "settings/number.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using settings::val;

constexpr double inf = std::numeric_limits<double>::infinity();

// A string_view keeps its length, so a case can hold a NUL character in the middle.
struct Case {
    std::string_view text;
    double number;
};

// The comparison is exact, without tolerance, though -0.0 still equals 0. A failed case prints its
// text and the rest still run.
void expectAll(std::initializer_list<Case> cases)
{
    for (const auto& [text, number] : cases) EXPECT_EQ(val(text), number) << '"' << text << '"';
}

TEST(Val, ReadsDecimalNumbersWithSignPointAndExponent)
{
    expectAll({
        {"42", 42},
        {"-3", -3},
        {"+3", 3},
        {"3.25", 3.25},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"30.0", 30},
        {"007", 7},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5e-1", 0.25},
        {"1d2", 100},
        {"1D-1", 0.1},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    });
}

// Blanks vanish even between digits: "1615 198th Street" reads as 1615198 and stops at the 't'.
TEST(Val, SkipsBlanksTabsAndLineFeedsWhereverTheyStand)
{
    expectAll({
        {"   42", 42},
        {" 2 45 7", 2457},
        {"\t1\n2", 12},
        {"- 3", -3},
        {"1 . 5", 1.5},
        {"1 e 2", 100},
        {"1e - 1", 0.1},
        {"1615 198th Street", 1615198},
    });
}

// An exponent without digits is dropped whole, so "1e+" is 1. In the NUL case the sv suffix
// matters: without it the text would end at the 3 and the 7 would never be offered.
TEST(Val, StopsAtTheFirstCharacterThatCannotContinue)
{
    expectAll({
        {"7abc", 7},
        {"24 and 57", 24},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"1\r2", 1},
        {"3\0 7"sv, 3},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"2e3e4", 2000},
        {"50%", 50},
        {"5-3", 5},
    });
}

// The NUL case is split into two literals because "\05" would be a single octal escape.
TEST(Val, GivesZeroWithoutALeadingNumber)
{
    expectAll({
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"+", 0},
        {"--1", 0},
        {"+-1", 0},
        {"e5", 0},
        {"\r5", 0},
        {"\0"
         "5"sv,
         0},
        {"$5", 0},
        {"-&H5", 0},
    });
}

// Values that fit 16 bits are signed at that width: &H8000 is 32768 - 65536 = -32768, while
// &H10000 needs 32 bits and stays 65536. Leading zeros do not widen, so &H0FFFF is still -1.
TEST(Val, ReadsHexadecimalAndOctalAsSixteenThenThirtyTwoBitIntegers)
{
    expectAll({
        {"&H1F", 31},       {"&h1f", 31},
        {"& H 1 F", 31},    {"&H1G", 1},
        {"&H7FFF", 32767},  {"&H8000", -32768},
        {"&HFFFF", -1},     {"&H0FFFF", -1},
        {"&H10000", 65536}, {"&H7FFFFFFF", 2147483647},
        {"&HFFFFFFFF", -1}, {"&H100000000", inf},
        {"&O17", 15},       {"&o777", 511},
        {"&O177777", -1},   {"&O8", 0},
        {"&H", 0},          {"&", 0},
        {"&X1", 0},         {"&H.5", 0},
        {"&HE", 14},
    });
}

// Digits and exponent count together: 0.0001e312 is 1e308, in range although 312 alone is not. A
// zero stays zero whatever its exponent.
TEST(Val, OverflowGivesAnInfinityAndUnderflowZero)
{
    expectAll({
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {"1e99999999999999999999", inf},
        {"0e99999999999999999999", 0},
        {"0.000001e-999999", 0},
        {"1000e-320", 1e-317},
        {"0.0001e312", 1e308},
    });
}

}  // namespace
