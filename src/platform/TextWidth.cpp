#include "platform/TextWidth.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double POINTS_PER_INCH = 72;
constexpr double BOLD_FACTOR = 1.1;

// The advance of one character in ems, by classes of letters of like width.
double advance(QChar c)
{
    struct Class
    {
        const char16_t* letters;
        double ems;
    };

    static const Class classes[] = {
        {u" .,:;'`|!iIlJj", 0.32},
        {u"frt()[]{}/\\-\"", 0.42},
        {u"csz", 0.56},
        {u"EFLT", 0.64},
        {u"CDGHNOQU", 0.8},
        {u"mwMW@%", 1.0},
    };
    for (const Class& k : classes) {
        if (QStringView(k.letters).contains(c)) {
            return k.ems;
        }
    }
    return c.isUpper() ? 0.72 : 0.63;
}

} // namespace

double textWidthInches(QStringView text, double pointSize, bool bold)
{
    double ems = 0;
    for (const QChar c : text) {
        ems += advance(c);
    }
    return ems * pointSize / POINTS_PER_INCH * (bold ? BOLD_FACTOR : 1.0);
}

QString fitTextToWidth(const QString& text, double widthInches, double pointSize, bool bold)
{
    const double limit = widthInches * POINTS_PER_INCH / pointSize / (bold ? BOLD_FACTOR : 1.0);
    double ems = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ems += advance(text[i]);
        if (ems > limit + 1e-9) {
            return text.left(i);
        }
    }
    return text;
}

QStringList wrapText(const QString& text, double widthInches, double pointSize, bool bold)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString fits = fitTextToWidth(rest, widthInches, pointSize, bold);
        if (fits.size() == rest.size()) {
            lines << rest;
            break;
        }
        const qsizetype blank = fits.lastIndexOf(u' ');
        const qsizetype take = blank >= 0 ? blank : std::max<qsizetype>(1, fits.size());
        lines << rest.left(take);
        rest = rest.mid(blank >= 0 ? blank + 1 : take);
    }
    return lines;
}

} // namespace platform
