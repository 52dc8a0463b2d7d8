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

// Conversions to integers round half to even.
TEST(Numbers, RoundHalfEven)
{
    EXPECT_EQ(platform::roundHalfEven(2.5), 2);
    EXPECT_EQ(platform::roundHalfEven(3.5), 4);
    EXPECT_EQ(platform::roundHalfEven(-2.5), -2);
    EXPECT_EQ(platform::roundHalfEven(2.6), 3);
}

} // namespace
