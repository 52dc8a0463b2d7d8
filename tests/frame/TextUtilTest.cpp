#include "frame/TextUtil.h"

#include <gtest/gtest.h>

#include "frame/GameIdentity.h"

namespace {

struct ParenCase
{
    const char* name;
    const char* text;
    qint32 first;
    qint32 inner;
};

class ParseNumParen : public ::testing::TestWithParam<ParenCase>
{
};

// Catches a wrong leading number or an inner number taken from parentheses that do not qualify.
TEST_P(ParseNumParen, Table)
{
    qint32 first = 99;
    qint32 inner = 99;
    APPGLOB::gmParseNumParen(QString::fromUtf8(GetParam().text), first, inner);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(inner, GetParam().inner);
}

INSTANTIATE_TEST_SUITE_P(APPGLOB,
    ParseNumParen,
    ::testing::Values(ParenCase {"NoParens", "12", 12, -1},
        ParenCase {"Inner", "12(34)", 12, 34},
        ParenCase {"BlanksAndTag", "  7 (3) {5}", 7, 3},
        ParenCase {"EmptyParens", "12()", 12, -1},
        ParenCase {"CloseBeforeOpen", "12)5(6", 12, -1},
        ParenCase {"OnlyOpen", "12(5", 12, -1},
        ParenCase {"NoLeadingNumber", "(8)", 0, 8},
        ParenCase {"InnerNotNumber", "3(x)", 3, 0},
        ParenCase {"RoundsHalfEven", "2.5(3.5)", 2, 4},
        ParenCase {"TooLargeReadsZero", "99999999999(1)", 0, 1}),
    [](const auto& row) { return std::string(row.param.name); });

struct NthCase
{
    const char* name;
    const char* text;
    qint16 n;
    qint32 expected;
};

class NthNumber : public ::testing::TestWithParam<NthCase>
{
};

// Catches miscounted digit runs, a lost run at the end of the text, and overflowing runs.
TEST_P(NthNumber, Table)
{
    EXPECT_EQ(APPGLOB::gmNthNumber(QString::fromUtf8(GetParam().text), GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(APPGLOB,
    NthNumber,
    ::testing::Values(NthCase {"Second", "Sub 12 for 5 at 7", 2, 5},
        NthCase {"First", "Sub 12 for 5 at 7", 1, 12},
        NthCase {"RunAtEnd", "Sub 12 for 5 at 7", 3, 7},
        NthCase {"FewerRuns", "Sub 12 for 5 at 7", 4, 0},
        NthCase {"NoDigits", "abc", 1, 0},
        NthCase {"Empty", "", 1, 0},
        NthCase {"AdjacentSeparators", "3(14){15}", 3, 15},
        NthCase {"NotASign", "-4", 1, 4},
        NthCase {"ZeroN", "12", 0, 0},
        NthCase {"Overflow", "x 99999999999", 1, 0}),
    [](const auto& row) { return std::string(row.param.name); });

struct BlankCase
{
    const char* name;
    QVariant value;
    bool expected;
};

class IsBlankOrZero : public ::testing::TestWithParam<BlankCase>
{
};

// Catches "00", "0.0" or a null value taken for blank, or blanks around "0" not trimmed.
TEST_P(IsBlankOrZero, Table)
{
    EXPECT_EQ(APPGLOB::gmIsBlankOrZero(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(APPGLOB,
    IsBlankOrZero,
    ::testing::Values(BlankCase {"EmptyText", QString(), true},
        BlankCase {"Blanks", QStringLiteral("   "), true},
        BlankCase {"ZeroWithBlanks", QStringLiteral("  0 "), true},
        BlankCase {"NumberZero", QVariant(qint64(0)), true},
        BlankCase {"DoubleZero", QVariant(0.0), true},
        BlankCase {"DoubleZeroText", QStringLiteral("00"), false},
        BlankCase {"ZeroPointZero", QStringLiteral("0.0"), false},
        BlankCase {"Null", QVariant(), false},
        BlankCase {"Id", QStringLiteral("1234"), false},
        BlankCase {"NumberNotZero", QVariant(qint64(7)), false},
        BlankCase {"FlagFalse", QVariant(false), false}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a reversal that drops characters or splits a surrogate pair.
TEST(ReverseString, ReversesCharacters)
{
    EXPECT_EQ(APPGLOB::gmReverseString(QString()), QString());
    EXPECT_EQ(APPGLOB::gmReverseString(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(APPGLOB::gmReverseString(QStringLiteral("3/15/07")), QStringLiteral("70/51/3"));
    const QString clef = QString::fromUtf8("x\xF0\x9D\x84\x9Ey"); // U+1D11E between x and y
    EXPECT_EQ(APPGLOB::gmReverseString(clef), QString::fromUtf8("y\xF0\x9D\x84\x9Ex"));
}

struct FromEndCase
{
    const char* name;
    const char* find;
    const char* search;
    qint16 expected;
};

class InStrFromEnd : public ::testing::TestWithParam<FromEndCase>
{
};

// Catches a position counted from the wrong end or from the first instead of the last occurrence.
TEST_P(InStrFromEnd, Table)
{
    EXPECT_EQ(APPGLOB::gmInStrFromEnd(QString::fromUtf8(GetParam().find), QString::fromUtf8(GetParam().search)),
        GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(APPGLOB,
    InStrFromEnd,
    ::testing::Values(FromEndCase {"SlashThirdFromEnd", "/", "3/15/07", 3},
        FromEndCase {"LastCharacter", "7", "3/15/07", 1},
        FromEndCase {"Absent", "-", "3/15/07", 0},
        FromEndCase {"LongerFind", "ab", "abxab!", 2},
        FromEndCase {"EmptySearch", "/", "", 0}),
    [](const auto& row) { return std::string(row.param.name); });

struct DateCase
{
    const char* name;
    const char* text;
    const char* expected; // nullptr: refused
};

class FixDateYear : public ::testing::TestWithParam<DateCase>
{
};

// Catches a wrong century window, a wrong separator choice, and bad dates accepted or rolled over.
TEST_P(FixDateYear, In2007)
{
    const std::optional<QString> got = APPGLOB::gmFixDateYear(QString::fromUtf8(GetParam().text), 2007);
    if (GetParam().expected) {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf8(GetParam().expected));
    } else {
        EXPECT_FALSE(got.has_value()) << got->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(APPGLOB,
    FixDateYear,
    ::testing::Values(DateCase {"TwoDigitThisCentury", "3/15/07", "3/15/2007"},
        DateCase {"LastOfWindow", "3/15/56", "3/15/2056"},
        DateCase {"FirstOfWindow", "3/15/57", "3/15/1957"},
        DateCase {"NinetyNine", "12/31/99", "12/31/1999"},
        DateCase {"Zero", "3/15/0", "3/15/2000"},
        DateCase {"DoubleZero", "3/15/00", "3/15/2000"},
        DateCase {"OneFifty", "3/15/150", "3/15/1999"},
        DateCase {"FiveHundred", "3/15/500", "3/15/2007"},
        DateCase {"Thousand", "3/15/1000", "3/15/2007"},
        DateCase {"FullYear", "03/05/1998", "3/5/1998"},
        DateCase {"Dashes", "3-15-07", "3/15/2007"},
        DateCase {"Dots", "3.15.07", "3/15/2007"},
        DateCase {"Commas", "3,15,07", "3/15/2007"},
        DateCase {"BlanksAroundParts", " 3 / 15 / 07 ", "3/15/2007"},
        DateCase {"LeapDay", "2/29/08", "2/29/2008"},
        DateCase {"NoSeparator", "031507", nullptr},
        DateCase {"TwoParts", "3/15", nullptr},
        DateCase {"FourParts", "3/15/07/1", nullptr},
        DateCase {"Letters", "Mar/15/07", nullptr},
        DateCase {"EmptyYear", "3/15/", nullptr},
        DateCase {"MonthThirteen", "13/1/07", nullptr},
        DateCase {"NoLeapDayInCurrentYear", "2/29/400", nullptr},
        DateCase {"DayThirtyTwo", "1/32/07", nullptr},
        DateCase {"YearBeyond9999", "1/1/10000", nullptr},
        DateCase {"Empty", "", nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a window that does not follow the current year (it must move with the calendar).
TEST(FixDateYearWindow, FollowsCurrentYear)
{
    EXPECT_EQ(APPGLOB::gmFixDateYear(QStringLiteral("1/2/75"), 2030), QStringLiteral("1/2/2075"));
    EXPECT_EQ(APPGLOB::gmFixDateYear(QStringLiteral("1/2/80"), 2030), QStringLiteral("1/2/1980"));
    EXPECT_EQ(APPGLOB::gmFixDateYear(QStringLiteral("1/2/1950")), QStringLiteral("1/2/1950"));
}

// Catches an empty system name in the about box.
TEST(GetWindowsVersion, NamesThisSystem)
{
    EXPECT_FALSE(APPGLOB::gmGetWindowsVersion().isEmpty());
}

struct TimesCase
{
    const char* name;
    const char* a;
    const char* b;
    bool mayAgree;
};

void PrintTo(const TimesCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimesMayAgree : public ::testing::TestWithParam<TimesCase>
{
};

// Catches two times of one day read as one game's where both read and differ ("noon" read as no time
// at all, so agreeing with every time), and the game import and the derived identities disagreeing
// on a time written without its half of the day.
TEST_P(TimesMayAgree, Table)
{
    const TimesCase& c = GetParam();
    const QString a = QString::fromLatin1(c.a);
    const QString b = QString::fromLatin1(c.b);
    EXPECT_EQ(frame::timesMayAgree(a, b), c.mayAgree);
    EXPECT_EQ(frame::timesMayAgree(b, a), c.mayAgree);
    // Two derived identities of one day, teams and runs are one game's where their times may agree.
    const QStringList teams {QStringLiteral("Visitors"), QStringLiteral("Home Team")};
    const auto identity = [&teams](const QString& time) {
        return frame::derivedGameIdentity(
            QString(), QStringLiteral("2024-05-04"), time, teams.at(0), teams.at(1), 1, 0);
    };
    EXPECT_EQ(frame::mayBeOneGame(identity(a), teams, identity(b), teams), c.mayAgree);
}

INSTANTIATE_TEST_SUITE_P(GameIdentity,
    TimesMayAgree,
    ::testing::Values(TimesCase {"equal", "7:00 PM", "19:00", true},
        TimesCase {"differ", "1:00 PM", "7:00 PM", false},
        TimesCase {"withoutHalfEvening", "7:00", "7:00 PM", true},
        TimesCase {"withoutHalfMorning", "7:00", "7:00 AM", true},
        TimesCase {"withoutHalfOtherHour", "7:00", "8:00 PM", false},
        TimesCase {"missing", "", "7:00 PM", true},
        TimesCase {"unread", "after the first game", "7:00 PM", true},
        TimesCase {"noonAndSix", "noon", "6:00 PM", false},
        TimesCase {"noonIsTwelve", "Noon", "12:00 PM", true},
        TimesCase {"midnightIsTwelveAm", "midnight", "12:00 AM", true},
        TimesCase {"midnightAndNoon", "midnight", "noon", false}),
    [](const ::testing::TestParamInfo<TimesCase>& row) { return std::string(row.param.name); });

} // namespace
