#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

double val(QStringView text)
{
    // Strip the blanks first: "12\n3" reads as 123.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isBlank(c)) {
            s.append(c);
        }
    }
    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar kind = s.at(1).toUpper();
        // Any other letter after "&", as in "&X5", leaves base 0, and the text is read as a
        // decimal, which gives 0 since "&" is no digit.
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base != 0) {
            // Accumulated unsigned with an overflow test: a number too long for 64 bits (the text
            // may come from a file) reads as no number, never as a wrapped value.
            quint64 v = 0;
            for (qsizetype i = 2; i < s.size(); ++i) {
                const char16_t c = s.at(i).toUpper().unicode();
                const int d = (c >= u'0' && c <= u'9')       ? c - u'0'
                    : (base == 16 && c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                             : -1;
                // The first character that is not a digit of the base ends the number: "&H1FG"
                // reads as 31, "&O19" as 1.
                if (d < 0 || d >= base) {
                    break;
                }
                // Tests before multiplying whether v * base + d would pass the 64-bit limit: v
                // must not exceed (max - d) / base.
                if (v > (std::numeric_limits<quint64>::max() - quint64(d)) / quint64(base)) {
                    return 0;
                }
                v = v * quint64(base) + quint64(d);
            }
            return double(v);
        }
    }
    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        num.append(s.at(i++));
    }
    bool digits = false;
    bool point = false;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        num.append(c);
        ++i;
    }
    if (!digits) {
        return 0;
    }
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E' || s.at(i) == u'd' || s.at(i) == u'D')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-')) {
            exp.append(s.at(j++));
        }
        const qsizetype start = j;
        while (j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9') {
            exp.append(s.at(j++));
        }
        if (j > start) {
            num += exp;
        }
    }
    bool ok = false;
    const double d = num.toDouble(&ok);
    return ok ? d : 0;
}

qint64 roundHalfEven(double value)
{
    // nearbyint rounds in the current rounding mode, half to even by default: 2.5 gives 2, 3.5
    // gives 4.
    return static_cast<qint64>(std::nearbyint(value));
}

} // namespace platform
