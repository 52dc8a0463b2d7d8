#include "exchange/UrlEncode.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

// One table for both directions. Catches a field that could still break its record (a comma, a
// quote or a line end left in it), a percent sign encoded twice or decoded twice, lower-case digits
// taken as a code, "%00" or "%FF" let through, a line break that does not come back as CR LF, or
// other characters touched.
TEST(UrlEncode, EncodesAndDecodesTheFieldsOfARecord)
{
    const struct
    {
        std::optional<QString> plain; // encoded gives wire (no value: a text the encoder never writes)
        QString wire;
        QString decoded; // what the decoder makes of wire
    } cases[] = {
        {QStringLiteral("A+B"), QStringLiteral("A%2BB"), QStringLiteral("A+B")},
        {QStringLiteral("50%"), QStringLiteral("50%25"), QStringLiteral("50%")},
        {QStringLiteral("Smith, \"Lefty\""),
            QStringLiteral("Smith%2C %22Lefty%22"),
            QStringLiteral("Smith, \"Lefty\"")},
        {QStringLiteral("one\r\ntwo\rthree\nfour\n\r"),
            QStringLiteral("one%0D%0Atwo%0D%0Athree%0D%0Afour%0D%0A%0D%0A"),
            QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n\r\n")},
        {QStringLiteral("%2B"), QStringLiteral("%252B"), QStringLiteral("%2B")},
        {QStringLiteral("Jos\u00e9 O'Neil #7 (C) \u00bd"),
            QStringLiteral("Jos\u00e9 O'Neil #7 (C) \u00bd"),
            QStringLiteral("Jos\u00e9 O'Neil #7 (C) \u00bd")},
        {QString(), QString(), QString()},
        {std::nullopt, QStringLiteral("a+b"), QStringLiteral("a b")},
        {std::nullopt, QStringLiteral("%41%42"), QStringLiteral("AB")},
        {std::nullopt, QStringLiteral("%2c"), QStringLiteral("%2c")},
        {std::nullopt, QStringLiteral("100%"), QStringLiteral("100%")},
        {std::nullopt, QStringLiteral("ends %4"), QStringLiteral("ends %4")},
        {std::nullopt, QStringLiteral("%G1"), QStringLiteral("%G1")},
        {std::nullopt, QStringLiteral("a%00b%FFc"), QStringLiteral("abc")},
        {std::nullopt, QStringLiteral("%2541"), QStringLiteral("%41")},
        {std::nullopt, QStringLiteral("%E9t%80"), QStringLiteral("\u00e9t\u20ac")},
    };

    for (const auto& c : cases) {
        if (c.plain) {
            EXPECT_EQ(UTIL::utUrlEncode(*c.plain), c.wire) << c.plain->toStdString();
        }
        EXPECT_EQ(UTIL::utUrlDecode(c.wire), c.decoded) << c.wire.toStdString();
    }
}

} // namespace
