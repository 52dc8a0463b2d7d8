#include "reports/ReportCells.h"

#include <algorithm>
#include <cmath>

#include <QDate>

#include "frame/PrintFile.h"
#include "platform/Numbers.h"
#include "platform/TextWidth.h"

namespace reports {

namespace {

bool knownDecimals(int decimals)
{
    return decimals >= 0 && decimals <= 3;
}

// |value| rounded half away from zero to decimals, as digits with a point.
QString roundedMagnitude(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The small nudge keeps a stored 0.125 (0.12499999...) rounding up as it reads.
    const double scaled = std::floor(std::fabs(value) * scale + 0.5 + 1e-9);
    return QString::number(scaled / scale, 'f', decimals);
}

bool isNegative(const QString& magnitude, double value)
{
    if (value >= 0) {
        return false;
    }
    for (const QChar c : magnitude) {
        if (c != u'0' && c != u'.') {
            return true;
        }
    }
    return false;
}

// Data as it prints: each control character a blank (gmMarkupData), braces not yet doubled.
QString printedData(QString data)
{
    for (QChar& c : data) {
        if (c.category() == QChar::Other_Control) {
            c = u' ';
        }
    }
    return data;
}

} // namespace

double cellNumber(const QVariant& value)
{
    if (value.isNull()) {
        return 0;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return value.toDouble();
    default:
        return platform::val(value.toString());
    }
}

QString paddedCell(double value, int decimals, int integerDigits)
{
    if (!knownDecimals(decimals)) {
        return {};
    }
    QString digits = roundedMagnitude(value, decimals);
    const qsizetype point = decimals > 0 ? digits.indexOf(u'.') : digits.size();
    if (point < integerDigits) {
        digits.prepend(QString(integerDigits - point, u'0'));
    }
    return isNegative(digits, value) ? u'-' + digits : digits;
}

QString printedCell(double value, int decimals)
{
    if (!knownDecimals(decimals)) {
        return {};
    }
    QString digits = roundedMagnitude(value, decimals);
    if (decimals > 0 && digits.startsWith(QStringLiteral("0."))) {
        digits.remove(0, 1);
    }
    return isNegative(digits, value) ? u'-' + digits : digits;
}

QString printedStoredCell(const QString& stored, int decimals)
{
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == u' ') {
        --end;
    }
    const QString text = stored.left(end);
    if (text.isEmpty() || !knownDecimals(decimals)) {
        return text;
    }
    return printedCell(platform::val(text), decimals);
}

QString fittedText(const QString& text, double width, double pointSize, bool bold)
{
    if (platform::textWidthInches(text, pointSize, bold) <= width + 1e-9) {
        return text;
    }
    const double markWidth = platform::textWidthInches(CUT_MARK, pointSize, bold);
    if (markWidth > width + 1e-9) {
        return {};
    }
    QString cut = platform::fitTextToWidth(text, width - markWidth, pointSize, bold);
    while (cut.endsWith(u' ')) {
        cut.chop(1);
    }
    return cut + CUT_MARK;
}

QString columnData(const QString& data, double width, double pointSize, bool bold)
{
    return APPGLOB::gmMarkupData(fittedText(printedData(data), width - COLUMN_GAP, pointSize, bold));
}

QStringList columnLines(const QString& data, double width, double pointSize)
{
    return platform::wrapText(printedData(data), width - COLUMN_GAP, pointSize);
}

double fittingSize(const QString& text, double width, double pointSize, bool bold)
{
    const double room = std::max(0.0, width);
    const double wide = platform::textWidthInches(text, pointSize, bold);
    if (wide <= room + 1e-9) {
        return pointSize;
    }
    // Widths grow with the size, so the size that fits is the share of the room; a tenth of a
    // point lower, so that the written size never rounds up past it.
    const double size = std::floor(pointSize * room / wide * 10) / 10;
    return std::max(size, MIN_FITTED_SIZE);
}

QString columnCaption(const QString& caption, double width, double pointSize, bool bold)
{
    return APPGLOB::gmMarkupData(fittedText(printedData(caption), width - FIGURE_GAP, pointSize, bold));
}

QString columnFigure(const QString& text, double width, double pointSize, bool bold)
{
    const QString data = APPGLOB::gmMarkupData(text);
    // Trailing blanks have no ink.
    QString inked = printedData(text);
    while (inked.endsWith(u' ')) {
        inked.chop(1);
    }
    const double size = fittingSize(inked, width - FIGURE_GAP, pointSize, bold);
    if (size >= pointSize) {
        return data;
    }
    return QStringLiteral("{FONT SIZE=") + QString::number(size, 'f', 1) + u'}' + data + QStringLiteral("{/FONT}");
}

} // namespace reports
