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

// Text at a size of its own within the line's.
QString sized(const QString& markup, double size, double pointSize)
{
    if (size >= pointSize) {
        return markup;
    }
    return QStringLiteral("{FONT SIZE=") + QString::number(size, 'f', 1) + u'}' + markup + QStringLiteral("{/FONT}");
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

// The characters a cut kept, without its mark.
qsizetype keptOf(const QString& cut, const QString& whole)
{
    return cut == whole ? whole.size() : cut.size() - CUT_MARK.size();
}

// Printed text whole in room, in the type that holds it there (not below MIN_READABLE_SIZE), or cut
// in that type when not even it holds the whole. Made safe for the markup.
QString inSmallerType(const QString& text, double room, double pointSize, bool bold)
{
    const double size = fittingSize(text, room, pointSize, bold);
    return sized(APPGLOB::gmMarkupData(fittedText(text, room, size, bold)), size, pointSize);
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
    const QString text = printedData(data);
    const double room = width - COLUMN_GAP;
    const QString cut = fittedText(text, room, pointSize, bold);
    if (cut == text || keptOf(cut, text) >= CAPTION_KEPT) {
        return APPGLOB::gmMarkupData(cut);
    }
    // A cut that would leave less than two characters: whole in smaller type, or cut in the smallest.
    return inSmallerType(text, room, pointSize, bold);
}

double blankWidth(double pointSize)
{
    return platform::textWidthInches(u" ", pointSize);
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
    return std::max(size, std::min(pointSize, MIN_READABLE_SIZE));
}

namespace {

struct Fitted
{
    QString text; // as printed, not yet made safe for the markup
    double size = 0;
};

Fitted fittedCaption(const QString& caption, double width, double pointSize, bool bold)
{
    const QString text = printedData(caption);
    // The blank after the caption keeps it clear of the next, centred on its own column.
    const double size = fittingSize(withoutTrailingBlanks(text) + u' ', width, pointSize, bold);
    if (platform::textWidthInches(QString(withoutTrailingBlanks(text) + u' '), size, bold) <= width + 1e-9) {
        return {text, size};
    }
    return {fittedText(text, width - blankWidth(size), size, bold), size};
}

} // namespace

QString columnCaption(const QString& caption, double width, double pointSize, bool bold)
{
    const Fitted fitted = fittedCaption(caption, width, pointSize, bold);
    return sized(APPGLOB::gmMarkupData(fitted.text), fitted.size, pointSize);
}

double captionWidth(const QString& caption, double width, double pointSize, bool bold)
{
    const Fitted fitted = fittedCaption(caption, width, pointSize, bold);
    return platform::textWidthInches(fitted.text, fitted.size, bold);
}

namespace {

// The size a figure is set in: trailing blanks have no ink; one blank more keeps the figure clear
// of its neighbours'.
double figureSize(const QString& text, double width, double pointSize, bool bold)
{
    return fittingSize(withoutTrailingBlanks(printedData(text)) + u' ', width, pointSize, bold);
}

} // namespace

QString columnFigure(const QString& text, double width, double pointSize, bool bold)
{
    return sized(APPGLOB::gmMarkupData(text), figureSize(text, width, pointSize, bold), pointSize);
}

double figureWidth(const QString& text, double width, double pointSize, bool bold)
{
    return platform::textWidthInches(
        withoutTrailingBlanks(printedData(text)), figureSize(text, width, pointSize, bold), bold);
}

QString keptName(const QString& name)
{
    const QString text = printedData(name);
    return text.size() <= NAME_KEPT ? text : withoutTrailingBlanks(text.left(NAME_KEPT)) + CUT_MARK;
}

namespace {

// A player's name as columnName prints it.
Fitted fittedName(const QString& name, double width, double pointSize, bool bold)
{
    const QString text = printedData(name);
    const double room = width - COLUMN_GAP;
    const QString cut = fittedText(text, room, pointSize, bold);
    if (keptOf(cut, text) >= NAME_KEPT || cut == text) {
        return {cut, pointSize};
    }
    // A name of wide letters keeps its first characters in a little smaller type.
    const double size = fittingSize(keptName(text), room, pointSize, bold);
    return {fittedText(text, room, size, bold), size};
}

} // namespace

QString columnName(const QString& name, double width, double pointSize, bool bold)
{
    const Fitted fitted = fittedName(name, width, pointSize, bold);
    return sized(APPGLOB::gmMarkupData(fitted.text), fitted.size, pointSize);
}

namespace {

// Whether a label could be read as name: the name itself, or a cut of it ("Team~" of "Team 10",
// "~A Tig~" of "Lakeside A Tigers"). A cut stands for something left out where its mark is.
bool couldBe(const QString& label, const QString& name)
{
    const bool cutBefore = label.startsWith(CUT_MARK);
    const bool cutAfter = label.size() > CUT_MARK.size() && label.endsWith(CUT_MARK);
    if (!cutBefore && !cutAfter) {
        return label == name;
    }
    QString core = label;
    if (cutAfter) {
        core.chop(CUT_MARK.size());
    }
    if (cutBefore) {
        core.remove(0, CUT_MARK.size());
    }
    for (qsizetype at = name.indexOf(core); at >= 0; at = name.indexOf(core, at + 1)) {
        const bool before = at > 0;
        const bool after = at + core.size() < name.size();
        if (before == cutBefore && after == cutAfter) {
            return true;
        }
    }
    return false;
}

bool couldBeAnother(const QString& label, const QString& name, const QStringList& names)
{
    return std::any_of(
        names.begin(), names.end(), [&](const QString& other) { return other != name && couldBe(label, other); });
}

// Where name differs from every other name: the first character past the longest beginning it
// shares with any of them.
qsizetype firstDifference(const QString& name, const QStringList& names)
{
    qsizetype at = 0;
    for (const QString& other : names) {
        if (other == name) {
            continue;
        }
        qsizetype shared = 0;
        while (shared < name.size() && shared < other.size() && name.at(shared) == other.at(shared)) {
            ++shared;
        }
        at = std::max(at, shared);
    }
    return std::min(at, name.size() - 1);
}

// The words of name from the one where it differs from the others on, after the mark for what was
// left out before them.
QString differingTail(const QString& name, const QStringList& names)
{
    const qsizetype at = firstDifference(name, names);
    qsizetype start = at > 0 ? name.lastIndexOf(u' ', at - 1) + 1 : 0;
    if (start == 0) {
        start = std::max<qsizetype>(0, at - 1);
    }
    return start > 0 ? CUT_MARK + name.mid(start) : name;
}

// A step down in size while looking for a label that tells its name apart.
constexpr double LABEL_SIZE_STEP = 0.5;

} // namespace

namespace {

// The labels of `labelled` (printed texts, each once) told apart from every text of `all`, as
// distinctLabels gives them, by text.
QHash<QString, QString> labelsApart(
    const QStringList& labelled, const QStringList& all, double width, double pointSize, bool bold)
{
    const double room = width - COLUMN_GAP;
    QHash<QString, QString> labels;
    for (const QString& text : labelled) {
        // A label that reads: whole, or keeping two characters besides its marks, and no other name.
        auto tellsApart = [&text, &all](const QString& candidate) {
            const qsizetype marks = (candidate.startsWith(CUT_MARK) ? 1 : 0) + (candidate.endsWith(CUT_MARK) ? 1 : 0);
            return (candidate == text || candidate.size() - marks * CUT_MARK.size() >= CAPTION_KEPT)
                && !couldBeAnother(candidate, text, all);
        };
        const QString plain = fittedText(text, room, pointSize, bold);
        QString label;
        if (tellsApart(plain)) {
            label = APPGLOB::gmMarkupData(plain);
        } else if (const double size = fittingSize(text, room, pointSize, bold);
                   platform::textWidthInches(text, size, bold) <= room + 1e-9) {
            label = sized(APPGLOB::gmMarkupData(text), size, pointSize);
        } else {
            // A cut that tells it apart (its beginning, or its words from where it differs), at
            // the largest size that holds one.
            const QString tail = differingTail(text, all);
            label = sized(
                APPGLOB::gmMarkupData(fittedText(tail, room, MIN_READABLE_SIZE, bold)), MIN_READABLE_SIZE, pointSize);
            bool found = false;
            for (double smaller = pointSize; smaller >= MIN_READABLE_SIZE - 1e-9 && !found;
                 smaller -= LABEL_SIZE_STEP) {
                for (const QString& candidate :
                    {fittedText(text, room, smaller, bold), fittedText(tail, room, smaller, bold)}) {
                    if (tellsApart(candidate)) {
                        label = sized(APPGLOB::gmMarkupData(candidate), smaller, pointSize);
                        found = true;
                        break;
                    }
                }
            }
        }
        labels.insert(text, label);
    }
    return labels;
}

// Each name once, as printed.
QStringList printedOnce(const QStringList& names)
{
    QStringList printed;
    for (const QString& name : names) {
        const QString text = printedData(name);
        if (!printed.contains(text)) {
            printed << text;
        }
    }
    return printed;
}

} // namespace

QHash<QString, QString> distinctLabels(const QStringList& names, double width, double pointSize, bool bold)
{
    const QStringList printed = printedOnce(names);
    const QHash<QString, QString> labels = labelsApart(printed, printed, width, pointSize, bold);
    QHash<QString, QString> byName;
    for (const QString& name : names) {
        byName.insert(name, labels.value(printedData(name)));
    }
    return byName;
}

QHash<QString, QString> playerNames(const QStringList& names, int chars, double width, double pointSize)
{
    QHash<QString, int> players; // by printed name: how many players bear it
    QHash<QString, QStringList> byCell; // by printed cell: the names that would print so
    for (const QString& name : names) {
        const QString text = printedData(name);
        if (players[text]++ == 0) {
            byCell[fittedName(text.left(chars), width, pointSize, false).text] << text;
        }
    }
    QStringList alike; // different names that would print alike
    for (const QStringList& texts : std::as_const(byCell)) {
        if (texts.size() > 1) {
            alike << texts;
        }
    }
    const QStringList printed = players.keys();
    const QHash<QString, QString> apart = labelsApart(alike, printed, width, pointSize, false);
    QHash<QString, QString> cells;
    for (const QString& name : names) {
        const QString text = printedData(name);
        if (players.value(text) > 1) {
            cells.insert(name, inSmallerType(text, width - COLUMN_GAP, pointSize, false));
        } else if (apart.contains(text)) {
            cells.insert(name, apart.value(text));
        } else {
            cells.insert(name, columnName(text.left(chars), width, pointSize));
        }
    }
    return cells;
}

} // namespace reports
