#include "exchange/UrlEncode.h"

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
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i; // CR LF is one line break
            }
            out += QStringLiteral("%0D%0A");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace UTIL
