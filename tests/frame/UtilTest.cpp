#include "frame/Util.h"

#include <gtest/gtest.h>

namespace {

// Catches a wrong part count or parts shifted off their 1-based places.
TEST(UtSplit, PartsAndCount)
{
    QVariantList parts;
    EXPECT_EQ(UTIL::utSplit(parts, QStringLiteral("a,,b"), QStringLiteral(",")), 3);
    ASSERT_EQ(parts.size(), 4);
    EXPECT_FALSE(parts.at(0).isValid());
    EXPECT_EQ(parts.at(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(parts.at(2).toString(), QString());
    EXPECT_EQ(parts.at(3).toString(), QStringLiteral("b"));

    EXPECT_EQ(UTIL::utSplit(parts, QStringLiteral("x,y,"), QStringLiteral(",")), 3);
    EXPECT_EQ(parts.at(3).toString(), QString()); // delimiter at the end: empty last part
}

// Catches an empty text giving no parts (callers read part 1).
TEST(UtSplit, EmptyTextGivesOneEmptyPart)
{
    QVariantList parts;
    EXPECT_EQ(UTIL::utSplit(parts, QString(), QStringLiteral(",")), 1);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(1).toString(), QString());
}

// Catches an array that is not grown, loses its contents when grown, or is shrunk when larger.
TEST(UtSplit, ArrayGrowsButNeverShrinks)
{
    QVariantList parts {QStringLiteral("zero"), QStringLiteral("old1")};
    EXPECT_EQ(UTIL::utSplit(parts, QStringLiteral("a,b,c"), QStringLiteral(",")), 3);
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.at(0).toString(), QStringLiteral("zero"));
    EXPECT_EQ(parts.at(3).toString(), QStringLiteral("c"));

    QStringList larger {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    EXPECT_EQ(UTIL::utSplit(larger, QStringLiteral("p|q"), QStringLiteral("|")), 2);
    EXPECT_EQ(larger,
        (QStringList {
            QStringLiteral("0"), QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("3"), QStringLiteral("4")}));
}

// Catches a replacement that is replaced again (endless growth) or a text left unchanged.
TEST(UtReplaceAll, ReplacementNotRescanned)
{
    QString text = QStringLiteral("50% of 20%");
    const QString result = UTIL::utReplaceAll(text, QStringLiteral("%"), QStringLiteral("%25"));
    EXPECT_EQ(text, QStringLiteral("50%25 of 20%25"));
    EXPECT_EQ(result, text);

    QString cased = QStringLiteral("aAa");
    EXPECT_EQ(UTIL::utReplaceAll(cased, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("bAb"));
}

// Catches an empty find text inserting the replacement everywhere.
TEST(UtReplaceAll, EmptyFindLeavesText)
{
    QString text = QStringLiteral("abc");
    EXPECT_EQ(UTIL::utReplaceAll(text, QString(), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(text, QStringLiteral("abc"));
}

// Catches a swapped comparison in the 16-bit minimum and maximum.
TEST(UtMaxMin, Values)
{
    EXPECT_EQ(UTIL::utMax(3, 10), 10);
    EXPECT_EQ(UTIL::utMax(10, 3), 10);
    EXPECT_EQ(UTIL::utMax(-5, -5), -5);
    EXPECT_EQ(UTIL::utMin(3, 10), 3);
    EXPECT_EQ(UTIL::utMin(10, -3), -3);
    EXPECT_EQ(UTIL::utMin(7, 7), 7);
}

} // namespace
