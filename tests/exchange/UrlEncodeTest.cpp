#include "exchange/UrlEncode.h"

#include <gtest/gtest.h>

namespace {

// Catches a field that could still break its record (a comma, a quote or a line end left in it), a
// percent sign encoded twice, or other characters touched.
TEST(UrlEncode, LeavesNothingThatBreaksARecord)
{
    const struct
    {
        QString text;
        QString encoded;
    } cases[] = {
        {QStringLiteral("A+B"), QStringLiteral("A%2BB")},
        {QStringLiteral("50%"), QStringLiteral("50%25")},
        {QStringLiteral("Smith, \"Lefty\""), QStringLiteral("Smith%2C %22Lefty%22")},
        {QStringLiteral("one\r\ntwo\rthree\nfour\n\r"),
            QStringLiteral("one%0D%0Atwo%0D%0Athree%0D%0Afour%0D%0A%0D%0A")},
        {QStringLiteral("%2B"), QStringLiteral("%252B")},
        {QStringLiteral("Jos\u00e9 O'Neil #7 (C) \u00bd"), QStringLiteral("Jos\u00e9 O'Neil #7 (C) \u00bd")},
        {QString(), QString()},
    };

    for (const auto& c : cases) {
        EXPECT_EQ(UTIL::utUrlEncode(c.text), c.encoded) << c.text.toStdString();
    }
}

} // namespace
