#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "frame/TextUtil.h"

// How a report cell's value is kept for sorting and shown on the page. Reports sort their lines by
// text, so values are kept as padded text: at least five integer digits and a fixed number of
// decimals (12 as "00012", 0.25 with three decimals as "00000.250").
namespace reports {

// The number a cell holds: a NULL is 0, a text its leading number (0 when it has none).
double cellNumber(const QVariant& value);

// value rounded to decimals (0 to 3, halves away from zero) with at least integerDigits integer
// digits and a leading "-" when negative; empty for any other count of decimals.
QString paddedCell(double value, int decimals, int integerDigits = 5);

// value as the report prints it with 0 to 3 decimals: rounded, no thousands separators, at least one
// digit without decimals ("0", "12") and no digit before the point with decimals (".250", "1.5").
// Any other count of decimals gives an empty text.
QString printedCell(double value, int decimals);

// A stored cell as printed: trailing blanks dropped; an empty text stays empty; with 0 to 3 decimals
// its number is printed as printedCell does, otherwise the text is printed as it stands.
QString printedStoredCell(const QString& stored, int decimals);

// Room kept between a column's text and the next column, in inches.
constexpr double COLUMN_GAP = 0.08;

// What a cut text ends in, so that a cut name never reads as another ("Team 10" cut to "Team 1~").
inline const QString CUT_MARK = QStringLiteral("~");

// text as it fits width inches at pointSize points: whole when it fits, else cut so that it fits
// with CUT_MARK after it (trailing blanks of the cut dropped); empty when not even the mark fits.
QString fittedText(const QString& text, double width, double pointSize, bool bold = false);

// Data (a name, a place, a caption) that stands in a column width inches wide, set at pointSize
// points: cut to what fits with a little room before the next column (fittedText), and made safe
// for the markup.
QString columnData(const QString& data, double width, double pointSize, bool bold = false);

// Data that stands in a column width inches wide at pointSize points, as the lines it takes there
// when it may run on over several: each fits the column as columnData fits one, ending at its last
// blank that fits (a word longer than a line cut where it reaches the width); control characters
// print as blanks. Not yet made safe for the markup.
QStringList columnLines(const QString& data, double width, double pointSize);

// Room kept between a figure or caption centred on its column and its neighbour's, in inches.
constexpr double FIGURE_GAP = 0.02;

// A caption centred on a column width inches wide: cut as a name is (fittedText) when it does not
// fit with FIGURE_GAP to spare, and made safe for the markup.
QString columnCaption(const QString& caption, double width, double pointSize, bool bold = false);

// The smallest type a figure is set in to fit its column.
constexpr double MIN_FITTED_SIZE = 1;

// The size at which text fits width inches: pointSize when it fits, else the largest tenth of a
// point below it that fits (at least MIN_FITTED_SIZE).
double fittingSize(const QString& text, double width, double pointSize, bool bold = false);

// A figure (a count, a rate, a label that must not be cut) that stands in a column width inches
// wide at pointSize points: never cut; when its ink does not fit with FIGURE_GAP to spare it is set
// in smaller type for that cell. Made safe for the markup.
QString columnFigure(const QString& text, double width, double pointSize, bool bold = false);

// A stored date as the reports print it (M/D/YYYY).
using APPGLOB::shortDate;

} // namespace reports
