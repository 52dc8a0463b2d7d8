#include "games/JulDate.h"

#include <gtest/gtest.h>

namespace {

// Catches a day serial counted from the wrong day, across a leap day, or negative for an early date.
TEST(JulDate, CountsDaysSinceTheLastDayButOneOf1899)
{
    EXPECT_EQ(games::julDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(games::julDate(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(games::julDate(QDate(1900, 3, 1)), 61);
    EXPECT_EQ(games::julDate(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(games::julDate(QDate(2024, 3, 1)), 45352);
    EXPECT_EQ(games::julDate(QDate(1899, 12, 29)), 0);
    EXPECT_EQ(games::julDate(QDate(1776, 7, 4)), 0);
    EXPECT_EQ(games::julDate(QDate()), 0);
}

} // namespace
