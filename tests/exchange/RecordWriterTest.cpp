#include "exchange/RecordWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Catches a service id read past its number ("7b" sent as 7), a leading zero kept ("0042"), or an id
// beyond 16 bits wrapped into range instead of refused.
TEST(RecordWriter, ExchangeIdsFitSixteenBits)
{
    const struct
    {
        const char* ruvataId;
        qint64 id;
        int expected; // -99999: refused
    } cases[] = {
        {"0", 12, 12},
        {nullptr, 12, 12},
        {"0042", 12, 42},
        {" 7 ", 12, 7},
        {"abc", 12, 12},
        {"7b", 12, -99999},
        {"-32768", 1, -32768},
        {"32768", 1, -99999},
        {"0", 32767, 32767},
        {"0", 40000, -99999},
        {"99999999999999999999", 1, -99999},
    };

    for (const auto& c : cases) {
        const QVariant ruvataId = c.ruvataId ? QVariant(QString::fromLatin1(c.ruvataId)) : QVariant();
        const auto id = exchange::exchangeId16(exchange::exchangeId(ruvataId, c.id));
        EXPECT_EQ(id ? int(*id) : -99999, c.expected) << (c.ruvataId ? c.ruvataId : "null") << " " << c.id;
    }
}

// Catches a stored value written in a form the service cannot read: a fraction with trailing digits
// of the double it is kept in, an exponent, a text that cuts the record, or a date in another form.
TEST(RecordWriter, StoredValuesHaveFixedForms)
{
    EXPECT_EQ(exchange::storedField(QVariant(double(7.0F / 3.0F))), QStringLiteral("2.333333"));
    EXPECT_EQ(exchange::storedField(QVariant(4.5)), QStringLiteral("4.5"));
    EXPECT_EQ(exchange::storedField(QVariant(1e7)), QStringLiteral("10000000"));
    EXPECT_EQ(exchange::storedField(QVariant(qint64(-3))), QStringLiteral("-3"));
    EXPECT_EQ(exchange::storedField(QVariant()), QString());
    EXPECT_EQ(exchange::storedField(QStringLiteral("07")), QStringLiteral("07"));
    EXPECT_EQ(exchange::storedField(QStringLiteral(" 7:05, pm")), QStringLiteral(" 7:05%2C pm"));
    // Only blanks are trimmed; a tab goes out as a blank, as every control character does.
    EXPECT_EQ(exchange::textField(QStringLiteral("  Smith, Jr.\t ")), QStringLiteral("Smith%2C Jr. "));
    EXPECT_EQ(exchange::dateField(QStringLiteral("2024-05-04 19:05:00")), QStringLiteral("5/4/2024"));
    EXPECT_EQ(exchange::dateField(QStringLiteral("1999-12-31")), QStringLiteral("12/31/1999"));
}

// Catches a line end other than CR LF, a character outside the code page not made "?", or the inning
// record's blanks in the wrong place.
TEST(RecordWriter, LinesAreWindows1252WithCrLf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    exchange::RecordWriter out(buffer);
    out.line(QStringLiteral("* Section"));
    out.record(1, {QStringLiteral("12"), QStringLiteral("Nor\u00f0"), QStringLiteral("9"), QString()});
    out.record(6, {QStringLiteral("3"), QStringLiteral("\u03a9"), QStringLiteral("1")}, 1);
    EXPECT_TRUE(out.ok());
    EXPECT_EQ(buffer.data(), QByteArray("* Section\r\n1,\"12\",\"Nor\xf0\",\"9\",\"\"\r\n6,\"3\", \"?\", \"1\"\r\n"));
}

} // namespace
