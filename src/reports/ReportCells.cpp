#include "reports/ReportCells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QDate>

#include "frame/PrintFile.h"
#include "platform/Numbers.h"
#include "platform/TextWidth.h"
#include "platform/dao/Database.h"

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

// text without its last character, nor the blanks it then ends in.
QString withoutLastCharacter(const QString& text)
{
    return withoutTrailingBlanks(text.left(platform::characterStart(text, text.size() - 1)));
}

// The characters a cut kept, without its mark.
qsizetype keptOf(const QString& cut, const QString& whole)
{
    return cut == whole ? platform::characterCount(whole) : platform::characterCount(cut) - 1;
}

// The characters of a label besides its cut marks.
qsizetype keptBesidesMarks(const QString& label)
{
    return platform::characterCount(label) - label.count(CUT_MARK);
}

// Printed text whole in room, in the type that holds it there (not below MIN_READABLE_SIZE), or cut
// in that type when not even it holds the whole. Made safe for the markup.
QString inSmallerType(const QString& text, double room, double pointSize, bool bold)
{
    const double size = fittingSize(text, room, pointSize, bold);
    return sized(APPGLOB::gmMarkupData(fittedText(text, room, size, bold)), size, pointSize);
}

// How much smaller than its line a name may be set to print whole rather than cut.
constexpr double WHOLE_NAME_STEP = 1;

// The size, at most WHOLE_NAME_STEP points below pointSize, at which text fits room whole; 0 where
// only smaller type holds it.
double wholeNameSize(const QString& text, double room, double pointSize, bool bold)
{
    const double size = fittingSize(text, room, pointSize, bold);
    const bool holds
        = size >= pointSize - WHOLE_NAME_STEP - 1e-9 && platform::drawnWidthInches(text, size, bold) <= room + 1e-9;
    return holds ? size : 0;
}

// room with what is kept before the next column, but a blank at size: what a text takes that holds
// not even its least in room.
double widerRoom(double room, double size)
{
    return room + std::max(0.0, COLUMN_GAP - blankWidth(size));
}

// The room a name is cut in at size: room, or the wider room where room holds not even what its
// cell must keep (keptName).
double keptRoom(const QString& text, double room, double size, bool bold)
{
    return platform::drawnWidthInches(keptName(text), size, bold) > room + 1e-9 ? widerRoom(room, size) : room;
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
    if (platform::drawnWidthInches(text, pointSize, bold) <= width + 1e-9) {
        return text;
    }
    const double markWidth = platform::drawnWidthInches(CUT_MARK, pointSize, bold);
    if (markWidth > width + 1e-9) {
        return {};
    }
    // The cut to what fits beside the mark measured alone is a first guess; the cut is measured with
    // its mark as it is printed, one text (after Arabic the mark joins the Arabic run, and may take
    // another face's width there), and is a character shorter while that does not fit, or a character
    // longer while that fits.
    auto fits = [&](const QString& kept) {
        return platform::drawnWidthInches(QString(kept + CUT_MARK), pointSize, bold) <= width + 1e-9;
    };
    const QString guess = platform::fitTextToWidth(text, width - markWidth, pointSize, bold);
    QString cut = withoutTrailingBlanks(guess);
    if (!fits(cut)) {
        do {
            cut = withoutLastCharacter(cut);
        } while (!cut.isEmpty() && !fits(cut));
        return cut + CUT_MARK;
    }
    for (qsizetype end = guess.size();;) {
        end += platform::charactersLength(QStringView(text).mid(end), 1);
        const QString longer = withoutTrailingBlanks(text.left(end));
        if (end >= text.size() || !fits(longer)) {
            return cut + CUT_MARK;
        }
        cut = longer;
    }
}

QString columnData(const QString& data, double width, double pointSize, bool bold)
{
    const QString text = printedData(data);
    const double room = width - COLUMN_GAP;
    const QString cut = fittedText(text, room, pointSize, bold);
    if (cut == text) {
        return APPGLOB::gmMarkupData(cut);
    }
    if (const double size = wholeNameSize(text, room, pointSize, bold); size > 0) {
        return sized(APPGLOB::gmMarkupData(text), size, pointSize);
    }
    if (keptOf(cut, text) >= CAPTION_KEPT) {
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
    const double wide = platform::drawnWidthInches(text, pointSize, bold);
    if (wide <= room + 1e-9) {
        return pointSize;
    }
    // Widths grow with the size, so the size that fits is about the share of the room, rounded down
    // to a tenth of a point so that the written size never rounds up past it; each glyph's rounding
    // on the page does not shrink with the size, so tenths more may be needed.
    const double smallest = std::min(pointSize, MIN_READABLE_SIZE);
    double size = std::max(smallest, std::floor(pointSize * room / wide * 10) / 10);
    while (size - 0.1 >= smallest - 1e-9 && platform::drawnWidthInches(text, size, bold) > room + 1e-9) {
        size = std::round((size - 0.1) * 10) / 10;
    }
    return size;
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
    if (platform::drawnWidthInches(QString(withoutTrailingBlanks(text) + u' '), size, bold) <= width + 1e-9) {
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
    return platform::drawnWidthInches(fitted.text, fitted.size, bold);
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
    return platform::drawnWidthInches(
        withoutTrailingBlanks(printedData(text)), figureSize(text, width, pointSize, bold), bold);
}

QString keptName(const QString& name)
{
    const QString text = printedData(name);
    const qsizetype kept = platform::charactersLength(text, NAME_KEPT);
    return kept == text.size() ? text : withoutTrailingBlanks(text.left(kept)) + CUT_MARK;
}

namespace {

// A player's name as columnName prints it.
Fitted fittedName(const QString& name, double width, double pointSize, bool bold)
{
    const QString text = printedData(name);
    const double room = width - COLUMN_GAP;
    const QString cut = fittedText(text, room, pointSize, bold);
    if (cut == text) {
        return {cut, pointSize};
    }
    if (const double size = wholeNameSize(text, room, pointSize, bold); size > 0) {
        return {text, size};
    }
    if (keptOf(cut, text) >= NAME_KEPT) {
        return {cut, pointSize};
    }
    // A name of wide letters keeps its first characters in a little smaller type, and in the
    // smallest takes the room kept before the next cell, but a blank.
    const double size = fittingSize(keptName(text), room, pointSize, bold);
    return {fittedText(text, keptRoom(text, room, size, bold), size, bold), size};
}

} // namespace

QString columnName(const QString& name, double width, double pointSize, bool bold)
{
    const Fitted fitted = fittedName(name, width, pointSize, bold);
    return sized(APPGLOB::gmMarkupData(fitted.text), fitted.size, pointSize);
}

namespace {

// Whether the kept parts of a cut, from `part` on, stand in name in their order from `from` on,
// each mark between two of them leaving out at least one character; the last ends the name unless
// the cut ends in a mark.
bool partsStandIn(const QStringList& parts, qsizetype part, const QString& name, qsizetype from, bool cutAtEnd)
{
    const QString& kept = parts.at(part);
    const bool last = part + 1 == parts.size();
    for (qsizetype at = name.indexOf(kept, from); at >= 0; at = name.indexOf(kept, at + 1)) {
        const qsizetype end = at + kept.size();
        if (last ? (end < name.size()) == cutAtEnd : partsStandIn(parts, part + 1, name, end + 1, cutAtEnd)) {
            return true;
        }
    }
    return false;
}

// Whether a label could be read as name: the name itself, or a cut of it, each mark standing for
// something left out at the start, the end or between the kept parts ("Team~" of "Team 10",
// "~A Tig~" and "Lake~A Tigers" of "Lakeside A Tigers").
bool couldBe(const QString& label, const QString& name)
{
    if (label == name) {
        return true;
    }
    if (!label.contains(CUT_MARK)) {
        return false;
    }
    QStringList parts = label.split(CUT_MARK);
    const bool cutAtStart = parts.front().isEmpty();
    const bool cutAtEnd = parts.back().isEmpty();
    parts.removeAll(QString());
    if (parts.isEmpty()) {
        return !name.isEmpty(); // the mark alone stands for anything
    }
    if (cutAtStart) {
        return partsStandIn(parts, 0, name, 1, cutAtEnd);
    }
    const QString& start = parts.front();
    if (!name.startsWith(start)) {
        return false;
    }
    return parts.size() == 1 ? name.size() > start.size() : partsStandIn(parts, 1, name, start.size() + 1, cutAtEnd);
}

// text with the accents of its letters left out, one character for one, so that a place in it is
// the same place in text: "Rodriguez" of "Rodríguez".
QString withoutAccents(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        while (c.decompositionTag() == QChar::Canonical) {
            const QString parts = c.decomposition();
            if (parts.isEmpty() || parts.front().isSurrogate()) {
                break;
            }
            c = parts.front();
        }
    }
    return folded;
}

// Whether label could be read as another of names than name. A reader takes a name for one that
// differs from it only by accents ("Rodriguez-Villanu~" for "Rodríguez-Villanueva"), so against
// every other name the label is read with the accents left out; names that differ only by accents
// are told apart by those accents, their labels being of one form.
bool couldBeAnother(const QString& label, const QString& name, const QStringList& names)
{
    const QString folded = withoutAccents(name);
    const QString foldedLabel = withoutAccents(label);
    return std::any_of(names.begin(), names.end(), [&](const QString& other) {
        if (other == name) {
            return false;
        }
        const QString foldedOther = withoutAccents(other);
        return foldedOther == folded ? couldBe(label, other) : couldBe(foldedLabel, foldedOther);
    });
}

// Where name differs from every other name: the first character past the longest beginning it
// shares with any of them, accents left out but against a name that differs from it only by them;
// the start of the character that holds the first code unit that differs.
qsizetype firstDifference(const QString& name, const QStringList& names)
{
    const QString folded = withoutAccents(name);
    qsizetype at = 0;
    for (const QString& other : names) {
        if (other == name) {
            continue;
        }
        const QString foldedOther = withoutAccents(other);
        const bool twins = foldedOther == folded;
        const QString& a = twins ? name : folded;
        const QString& b = twins ? other : foldedOther;
        qsizetype shared = 0;
        while (shared < a.size() && shared < b.size() && a.at(shared) == b.at(shared)) {
            ++shared;
        }
        at = std::max(at, shared);
    }
    return platform::characterStart(name, std::min(at, name.size() - 1));
}

// Where the part of name that tells it from the others begins, the first difference being at `at`
// (firstDifference): the word in which it differs from them, or the character before the difference
// when that word is the name's first.
qsizetype differingStart(const QString& name, qsizetype at)
{
    const qsizetype word = at > 0 ? name.lastIndexOf(u' ', at - 1) + 1 : 0;
    return word > 0 ? word : platform::characterStart(name, at - 1);
}

// A step down in size while looking for a label that tells its name apart.
constexpr double LABEL_SIZE_STEP = 0.5;
// What a label keeps of a name's start at least, before the mark for its middle.
constexpr int START_KEPT = 3;

// A name whose labels are tried: where its characters end, and its widths at one size, measured
// once. A label of its start and a part of it is first estimated by the widths those take in the
// name, and measured whole only where the estimate leaves it a chance to fit, so that the many labels
// tried for a name cost a few measures rather than one each.
class LabelledName
{
public:
    LabelledName(const QString& name, double pointSize, bool isBold)
        : text(name)
        , size(pointSize)
        , bold(isBold)
        , ends(platform::characterEnds(name))
        , m_upTo(std::size_t(name.size()) + 1)
        , m_mark(platform::drawnWidthInches(CUT_MARK, pointSize, isBold))
        // A part drawn beside the mark rather than its neighbours in the name takes another form or
        // kerning where it meets the mark (a joined letter its final or initial form): an em covers
        // what that changes at both joins.
        , m_slack(pointSize / 72)
    {
        const std::vector<double> advances = platform::drawnAdvancesInches(name, pointSize, isBold);
        for (std::size_t i = 0; i < advances.size(); ++i) {
            m_upTo[i + 1] = m_upTo[i] + advances[i];
        }
    }

    // How many characters the code units before `at` hold, one cut short counted.
    qsizetype charactersBefore(qsizetype at) const
    {
        return at > 0 ? std::lower_bound(ends.begin(), ends.end(), at) - ends.begin() + 1 : 0;
    }

    // The start of the character that holds the code unit before `at`.
    qsizetype previousStart(qsizetype at) const
    {
        const auto before = std::lower_bound(ends.begin(), ends.end(), at);
        return before == ends.begin() ? 0 : *(before - 1);
    }

    // Whether the code units up to `startEnd`, the mark and those from `from` on could fit room.
    bool mayFit(qsizetype startEnd, qsizetype from, double room) const
    {
        const double estimate = m_upTo[std::size_t(startEnd)] + m_mark + m_upTo.back() - m_upTo[std::size_t(from)];
        return estimate <= room + m_slack;
    }

    const QString& text;
    const double size;
    const bool bold;
    const std::vector<qsizetype> ends;

private:
    std::vector<double> m_upTo; // the width of the code units before each, as drawn in the name
    double m_mark;
    double m_slack;
};

// The start of the name (as long as room leaves, from its first `longest` characters down to its
// first `least`), the mark for its middle and its part from `differing` on (the start of a
// character), measured whole at size; empty when no such label fits. With cutEnd, the differing
// part is cut where the least start leaves it no room.
QString startAndDiffering(
    const LabelledName& name, qsizetype differing, qsizetype longest, qsizetype least, double room, bool cutEnd)
{
    const QString& text = name.text;
    const double size = name.size;
    const bool bold = name.bold;
    // The mark stands for one character at least.
    longest = std::min(longest, name.charactersBefore(differing) - 1);
    least = std::min(least, longest);
    if (least < 1) {
        return {};
    }
    const QString part = text.mid(differing);
    const qsizetype characters = qsizetype(name.ends.size());
    for (qsizetype kept = longest; kept >= least; --kept) {
        qsizetype end = name.ends[std::size_t(kept - 1)];
        while (end > 0 && text.at(end - 1) == u' ') {
            --end;
        }
        if (end == 0 || !name.mayFit(end, differing, room)) {
            continue;
        }
        const QString label = text.left(end) + CUT_MARK + part;
        // A mark for no more than a blank would not make the label any shorter.
        if (platform::characterCount(label) < characters
            && platform::drawnWidthInches(label, size, bold) <= room + 1e-9) {
            return label;
        }
    }
    if (!cutEnd) {
        return {};
    }
    const QString start = withoutTrailingBlanks(platform::firstCharacters(text, least)) + CUT_MARK;
    QString end = fittedText(part, room - platform::drawnWidthInches(start, size, bold), size, bold);
    // Measured whole, as printed: the end a character shorter while the label does not fit so.
    while (end.size() > CUT_MARK.size() && platform::drawnWidthInches(QString(start + end), size, bold) > room + 1e-9) {
        end = withoutLastCharacter(end == part ? end : end.chopped(CUT_MARK.size())) + CUT_MARK;
    }
    return end.size() > CUT_MARK.size() ? start + end : QString();
}

// The label of text told apart from every text of `all` in room inches: its start cut at the
// end, where that tells it apart; else, in the largest type (not below MIN_READABLE_SIZE) that
// holds one, the whole text, its start cut at the end, or its start (NAME_KEPT characters at least,
// or up to where it differs) and the part where it differs with the mark between them; else, in the
// smallest type, the start shortened to its first letters and then the differing part cut. A
// column that holds not even that gets the whole name in the smallest type, which runs past it,
// rather than a label that could be read as another name.
Fitted labelApart(const QString& text, const QStringList& all, double room, double pointSize, bool bold)
{
    // A label that reads: whole, or keeping two characters besides its marks, and no other name.
    auto tellsApart = [&text, &all](const QString& candidate) {
        return (candidate == text || keptBesidesMarks(candidate) >= CAPTION_KEPT)
            && !couldBeAnother(candidate, text, all);
    };
    const QString plain = fittedText(text, room, pointSize, bold);
    if (const double size = wholeNameSize(text, room, pointSize, bold); plain != text && size > 0) {
        return {text, size};
    }
    if (tellsApart(plain)) {
        return {plain, pointSize};
    }
    const double wholeSize = fittingSize(text, room, pointSize, bold);
    const bool wholeFits = platform::drawnWidthInches(text, wholeSize, bold) <= room + 1e-9;
    const qsizetype difference = firstDifference(text, all);
    const qsizetype differing = differingStart(text, difference);
    // A cut tells the text apart only where it keeps the character in which it differs.
    const qsizetype differenceEnd = difference + platform::charactersLength(QStringView(text).mid(difference), 1);
    // The start and the differing part, that part taken from further left where the mark would
    // stand for what another name has there ("Riv~Blue" of "Riverside Hawks 2 Blue" too, where
    // "Riv~s Blue" is of one name only).
    auto apart = [&](const LabelledName& name, qsizetype longest, qsizetype least, double within, bool cutEnd) {
        for (qsizetype from = differing; from > 1; from = name.previousStart(from)) {
            const QString label = startAndDiffering(name, from, longest, least, within, cutEnd);
            if (!label.isEmpty() && tellsApart(label)) {
                return label;
            }
        }
        return QString();
    };
    const double smallest = std::min(pointSize, MIN_READABLE_SIZE);
    for (double size = pointSize;; size = std::max(smallest, size - LABEL_SIZE_STEP)) {
        // The whole text is taken before a cut in all but a step larger type.
        if (wholeFits && wholeSize > size - LABEL_SIZE_STEP - 1e-9) {
            return {text, wholeSize};
        }
        const LabelledName name(text, size, bold);
        if (name.mayFit(differenceEnd, text.size(), room)) {
            if (const QString cut = fittedText(text, room, size, bold); tellsApart(cut)) {
                return {cut, size};
            }
        }
        if (const QString label = apart(name, qsizetype(name.ends.size()), NAME_KEPT, room, false); !label.isEmpty()) {
            return {label, size};
        }
        if (size <= smallest) {
            break;
        }
    }
    const LabelledName name(text, smallest, bold);
    if (const QString label = apart(name, NAME_KEPT, START_KEPT, room, true); !label.isEmpty()) {
        return {label, smallest};
    }
    // The room kept before the next column rather than a label that could be read as another name.
    const double wider = widerRoom(room, smallest);
    if (platform::drawnWidthInches(text, smallest, bold) <= wider + 1e-9) {
        return {text, smallest};
    }
    if (const QString label = apart(name, NAME_KEPT, START_KEPT, wider, true); !label.isEmpty()) {
        return {label, smallest};
    }
    return {text, smallest};
}

// The labels of `labelled` (printed texts, each once) told apart from every text of `all`, as
// labelApart gives them, by text.
QHash<QString, Fitted> labelsApart(
    const QStringList& labelled, const QStringList& all, double width, double pointSize, bool bold)
{
    QHash<QString, Fitted> labels;
    for (const QString& text : labelled) {
        labels.insert(text, labelApart(text, all, width - COLUMN_GAP, pointSize, bold));
    }
    return labels;
}

QString markup(const Fitted& fitted, double pointSize)
{
    return sized(APPGLOB::gmMarkupData(fitted.text), fitted.size, pointSize);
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

// The name cells of one table's players as playerNames gives them, by printed name, not yet made
// safe for the markup; `apart` tells whether the cell's name had to be told apart.
struct PlayerCell
{
    Fitted fitted;
    QString kept; // what the cell must hold at least, as keptName or keptLabel gives it
};

// What of a name told apart from `all` its cell must hold at least: its first NAME_KEPT characters
// and the part where it differs, the cut marked between them ("Montgomery-F~Christopher"); its
// start up to the first character where it differs when that comes sooner ("Zimmermann, P~").
QString keptLabel(const QString& text, const QStringList& all)
{
    const qsizetype difference = firstDifference(text, all);
    const qsizetype differing = differingStart(text, difference);
    if (platform::characterCount(QStringView(text).left(difference)) < NAME_KEPT) {
        return keptName(text);
    }
    const qsizetype differingEnd = difference + platform::charactersLength(QStringView(text).mid(difference), 1);
    const QString label = platform::characterCount(QStringView(text).left(differing)) <= NAME_KEPT
        ? QString(withoutTrailingBlanks(text.left(differingEnd)) + CUT_MARK)
        : QString(withoutTrailingBlanks(platform::firstCharacters(text, NAME_KEPT)) + CUT_MARK + text.mid(differing));
    return platform::characterCount(label) < platform::characterCount(text) ? label : text;
}

QHash<QString, PlayerCell> playerCells(
    const QStringList& names, int chars, double width, double pointSize, const QStringList& elsewhere)
{
    QHash<QString, int> players; // by printed name: how many players bear it
    QHash<QString, Fitted> plain; // by printed name: its cell when it need not be told apart
    for (const QString& name : names) {
        const QString text = printedData(name);
        if (players[text]++ == 0) {
            plain.insert(text, fittedName(platform::firstCharacters(text, chars), width, pointSize, false));
        }
    }
    const QStringList printed = players.keys();
    QStringList all = printed; // with those of the report's other tables
    for (const QString& name : printedOnce(elsewhere)) {
        if (!players.contains(name)) {
            all << name;
        }
    }
    QStringList alike; // different names whose cells could be read as another's name or cell
    for (const QString& text : printed) {
        const QString& cell = plain.value(text).text;
        const bool sharesCell = std::any_of(printed.begin(), printed.end(), [&](const QString& other) {
            return other != text && plain.value(other).text == cell;
        });
        if (sharesCell || couldBeAnother(cell, text, all)) {
            alike << text;
        }
    }
    const QHash<QString, Fitted> apart = labelsApart(alike, all, width, pointSize, false);
    QHash<QString, PlayerCell> cells;
    for (const QString& text : printed) {
        if (players.value(text) > 1) {
            const double room = width - COLUMN_GAP;
            const double size = fittingSize(text, room, pointSize, false);
            cells.insert(
                text, {{fittedText(text, keptRoom(text, room, size, false), size, false), size}, keptName(text)});
        } else if (apart.contains(text)) {
            cells.insert(text, {apart.value(text), keptLabel(text, all)});
        } else {
            cells.insert(text, {plain.value(text), keptName(platform::firstCharacters(text, chars))});
        }
    }
    return cells;
}

} // namespace

QStringList heldTeamNames(dao::Database& db)
{
    QStringList names;
    for (const QVariantList& row : db.queryRows(QStringLiteral("SELECT Name FROM Team"))) {
        names << row.at(0).toString();
    }
    return names;
}

QHash<QString, QString> distinctLabels(
    const QStringList& names, double width, double pointSize, bool bold, const QStringList& elsewhere)
{
    const QStringList printed = printedOnce(names);
    QStringList all = printed;
    for (const QString& name : printedOnce(elsewhere)) {
        if (!all.contains(name)) {
            all << name;
        }
    }
    const QHash<QString, Fitted> labels = labelsApart(printed, all, width, pointSize, bold);
    QHash<QString, QString> byName;
    for (const QString& name : names) {
        byName.insert(name, markup(labels.value(printedData(name)), pointSize));
    }
    return byName;
}

QHash<QString, QString> playerNames(
    const QStringList& names, int chars, double width, double pointSize, const QStringList& elsewhere)
{
    const QHash<QString, PlayerCell> cells = playerCells(names, chars, width, pointSize, elsewhere);
    QHash<QString, QString> byName;
    for (const QString& name : names) {
        byName.insert(name, markup(cells.value(printedData(name)).fitted, pointSize));
    }
    return byName;
}

QString widestPlayerName(const QStringList& names, int chars, double width, double pointSize)
{
    QString widest;
    double widestWidth = -1;
    const QHash<QString, PlayerCell> cells = playerCells(names, chars, width, pointSize, {});
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
        if (const double wide = platform::textWidthInches(cell->kept, pointSize); wide > widestWidth) {
            widest = cell->kept;
            widestWidth = wide;
        }
    }
    return widest;
}

} // namespace reports
