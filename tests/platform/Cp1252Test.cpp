#include "platform/Cp1252.h"

#include <gtest/gtest.h>

namespace {

// Catches a character of the code page written as "?" or one outside it written as anything else,
// and a text told to fit that loses a character (a "?" of its own fits).
TEST(Cp1252, EncodesTheCodePageAndMarksTheRest)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
        bool fits;
    };

    const Case cases[] = {
        {QStringLiteral("Smith, Jr.?"), QByteArrayLiteral("Smith, Jr.?"), true},
        {QString::fromUtf8("Mu\u00f1oz \u00e9t\u00e9"), QByteArrayLiteral("Mu\xf1oz \xe9t\xe9"), true},
        {QString::fromUtf8("\u20ac5 \u2013 \u201cok\u201d \u0160"),
            QByteArrayLiteral("\x80"
                              "5 \x96 \x93ok\x94 \x8a"),
            true},
        {QString::fromUtf8("\u0141\u00f3d\u017a"),
            QByteArrayLiteral("?\xf3"
                              "d?"),
            false},
        {QString::fromUtf8("a\U0001F600b"), QByteArrayLiteral("a?b"), false},
        {QString(QChar(0x0080)), QByteArrayLiteral("?"), false},
        {QString(QChar(0x0081)), QByteArrayLiteral("\x81"), true},
        {QString::fromUtf8("\u6771\u4eac"), QByteArrayLiteral("??"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::toCp1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(platform::fitsCp1252(c.text), c.fits) << c.text.toStdString();
    }
}

TEST(Cp1252, EveryByteDecodesToOneCharacterAndBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = platform::fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    EXPECT_EQ(platform::toCp1252(text), all);
}

} // namespace
