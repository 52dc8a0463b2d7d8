/*
 * Converts between text and single-byte code page 1252. Bytes 0x80 to 0x9F map through
 * kHighControls, and every other byte stands for the character with the same number. encodeOne is
 * the one-character rule that toCp1252 and fitsCp1252 share, and fromCp1252 is its reverse.
 * isUtf8BeyondAscii tells UTF-8 bytes apart from plain ASCII.
 */
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>

#include <QStringDecoder>

namespace platform {

namespace {

// Characters of the bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // A table slot of 0 lets the same-numbered character through unchanged, so those bytes
    // round-trip with fromCp1252.
    if (c <= 0x9F && kHighControls[c - 0x80] == 0)
        return static_cast<char>(c);
    // Any other character is looked up in the table, where its index plus 0x80 is the byte; a
    // character not in the table becomes '?'.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid surrogate pair is one character outside the code page, so it becomes a single
        // '?' rather than two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes.append('?');
            ++i;
            continue;
        }
        bytes.append(encodeOne(c));
    }
    return bytes;
}

bool fitsCp1252(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        // A surrogate, paired or not, is no character of the code page.
        return c == u'?' || (!c.isSurrogate() && encodeOne(c.unicode()) != '?');
    });
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && kHighControls[u - 0x80] != 0)
            text.append(QChar(kHighControls[u - 0x80]));
        else
            text.append(QChar(static_cast<char16_t>(u)));
    }
    return text;
}

bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    // Pure ASCII reads the same in both encodings, so it does not count; empty input also gives
    // false.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Bytes that fail UTF-8 decoding, such as a lone high byte, are taken as not UTF-8.
    return !text.isEmpty() && !decoder.hasError();
}

} // namespace platform
