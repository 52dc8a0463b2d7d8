#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace {

// Numbers read from text follow the old runtime's leading-number rule.
TEST(Numbers, ValReadsLeadingNumber)
{
    EXPECT_EQ(platform::val(u"12)"), 12);
    EXPECT_EQ(platform::val(u"  7"), 7);
    EXPECT_EQ(platform::val(u""), 0);
    EXPECT_EQ(platform::val(u"abc"), 0);
    EXPECT_EQ(platform::val(u"-3x"), -3);
    EXPECT_EQ(platform::val(u"1 2 3"), 123);
    EXPECT_EQ(platform::val(u"12(34)"), 12);
    EXPECT_DOUBLE_EQ(platform::val(u"3.5.1"), 3.5);
    EXPECT_EQ(platform::val(u"&H1F"), 31);
    EXPECT_EQ(platform::val(u"1e"), 1);
}

struct RadixCase
{
    const char* name;
    const char16_t* text;
    double expected;
};

class ValRadix : public ::testing::TestWithParam<RadixCase>
{
};

// Hexadecimal and octal texts from a file must never overflow (undefined behaviour) or wrap: a
// number too long for 64 bits reads 0, one that fits reads its value.
TEST_P(ValRadix, ReadsOrGivesZero)
{
    EXPECT_DOUBLE_EQ(platform::val(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table,
    ValRadix,
    ::testing::Values(RadixCase {"Hex", u"&hff", 255.0},
        RadixCase {"HexStopsAtNonDigit", u"&H1Fz9", 31.0},
        RadixCase {"Hex16Digits", u"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        RadixCase {"Hex17Digits", u"&H1FFFFFFFFFFFFFFFF", 0.0},
        RadixCase {"Hex40Digits", u"&H8000000000000000000000000000000000000000", 0.0},
        RadixCase {"HexLeadingZeros", u"&H000000000000000000000000000001", 1.0},
        RadixCase {"Octal", u"&O17", 15.0},
        RadixCase {"Octal23Digits", u"&O77777777777777777777777", 0.0},
        RadixCase {"NoDigits", u"&H", 0.0}),
    [](const auto& row) { return std::string(row.param.name); });

// Conversions to integers round half to even.
TEST(Numbers, RoundHalfEven)
{
    EXPECT_EQ(platform::roundHalfEven(2.5), 2);
    EXPECT_EQ(platform::roundHalfEven(3.5), 4);
    EXPECT_EQ(platform::roundHalfEven(-2.5), -2);
    EXPECT_EQ(platform::roundHalfEven(2.6), 3);
}

} // namespace
