/*
 * Escapes and unescapes free-text fields of service exchange records: utUrlEncode turns each
 * character that could end a field or line into a percent code or blank, and utUrlDecode maps
 * percent codes back through Windows-1252, using hexDigit to read each digit.
 */
#include "exchange/UrlEncode.h"

#include "platform/Cp1252.h"

namespace UTIL {

QString utUrlEncode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%') {
            out += QStringLiteral("%25");
        } else if (c == u'+') {
            out += QStringLiteral("%2B");
        } else if (c == u'"') {
            out += QStringLiteral("%22");
        } else if (c == u',') {
            out += QStringLiteral("%2C");
        } else if (c == u'\r' || c == u'\n') {
            // A CR directly followed by LF is consumed as one break, so "a\r\nb" gives "a%0D%0Ab"
            // rather than two codes.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i; // CR LF is one line break
            }
            out += QStringLiteral("%0D%0A");
        } else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
            out += u' '; // a tab, NUL or other control character the service would store as it came
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    // Only upper-case A to F count; "%2a" yields -1 and is kept as typed.
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    return -1;
}

} // namespace

QString utUrlDecode(const QString& value)
{
    QString text = value;
    // Done before the scan, so an encoded "%2B" still yields "+".
    text.replace(u'+', u' ');
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" within the last two characters cannot carry two digits and is kept as it is.
        if (c == u'%' && i + 2 < text.size()) {
            const int high = hexDigit(text.at(i + 1));
            const int low = hexDigit(text.at(i + 2));
            if (high >= 0 && low >= 0) {
                const int code = high * 16 + low;
                // Codes 0 and 255 add nothing, yet their three characters are still consumed
                // below.
                if (code != 0 && code != 255) {
                    const char byte = char(code);
                    out += platform::fromCp1252(QByteArrayView(&byte, 1));
                }
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace UTIL
