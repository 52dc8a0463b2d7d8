#include "frame/QueryValue.h"

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Error.h"
#include "support/TestDb.h"

namespace {

class QueryValue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        APPGLOB::gDatabase.open(t.path());
        APPGLOB::gDatabase.setSchema(frame::catalogue());
        APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TABLE q (n, s)"));
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO q VALUES (4, 'In Prog'), (2.5, NULL), (3.5, '17')"));
    }

    void TearDown() override
    {
        APPGLOB::resetState();
    }

    testsupport::TestDb t {true};
};

// Catches a count or maximum read wrongly, a Null maximum not read as 0, or a bad rounding.
TEST_F(QueryValue, LongValues)
{
    EXPECT_EQ(APPGLOB::gmQueryLong(QStringLiteral("SELECT count(*) FROM q")), 3);
    EXPECT_EQ(APPGLOB::gmQueryLong(QStringLiteral("SELECT max(n) FROM q WHERE s = ?"), {QStringLiteral("x")}), 0);
    EXPECT_EQ(APPGLOB::gmQueryLong(QStringLiteral("SELECT n FROM q WHERE n = 2.5")), 2);
    EXPECT_EQ(APPGLOB::gmQueryLong(QStringLiteral("SELECT n FROM q WHERE n = 3.5")), 4);
    EXPECT_EQ(APPGLOB::gmQueryLong(QStringLiteral("SELECT s FROM q WHERE n = 3.5")), 17);
}

// Catches a bound value spliced into the SQL (a quote in a name must not break or alter the query).
TEST_F(QueryValue, ParametersAreBound)
{
    EXPECT_EQ(
        APPGLOB::gmQueryLong(QStringLiteral("SELECT count(*) FROM q WHERE s = ?"), {QStringLiteral("x' OR '1'='1")}),
        0);
    EXPECT_EQ(APPGLOB::gmQueryString(QStringLiteral("SELECT s FROM q WHERE n = ?"), {4}), QStringLiteral("In Prog"));
}

// Catches a Null not read as "" or a number not given as its text.
TEST_F(QueryValue, StringValues)
{
    EXPECT_EQ(APPGLOB::gmQueryString(QStringLiteral("SELECT s FROM q WHERE n = 2.5")), QString());
    EXPECT_EQ(APPGLOB::gmQueryString(QStringLiteral("SELECT n FROM q WHERE s = 'In Prog'")), QStringLiteral("4"));
    EXPECT_EQ(APPGLOB::gmQueryString(QStringLiteral("SELECT n FROM q WHERE s IS NULL")), QStringLiteral("2.5"));
}

// Catches a missing row or a value that is no number passing silently as 0.
TEST_F(QueryValue, FailuresReachTheCaller)
{
    try {
        APPGLOB::gmQueryString(QStringLiteral("SELECT s FROM q WHERE n = 99"));
        FAIL() << "no row must raise";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::Error::NoCurrentRecord);
    }
    EXPECT_THROW(APPGLOB::gmQueryLong(QStringLiteral("SELECT n FROM q WHERE n = 99")), dao::Error);
    EXPECT_THROW(APPGLOB::gmQueryLong(QStringLiteral("SELECT s FROM q WHERE n = 4")), dao::Error);
    EXPECT_THROW(APPGLOB::gmQueryLong(QStringLiteral("SELECT 3000000000")), dao::Error);
    EXPECT_THROW(APPGLOB::gmQueryLong(QStringLiteral("SELECT nope FROM q")), dao::Error);
}

} // namespace
