#pragma once

#include <limits>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "frame/TextUtil.h"

namespace dao {
class Database;
}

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

// The smallest type anything of a report is set in: smaller cannot be read on paper.
constexpr double MIN_READABLE_SIZE = 5;

// The width of a blank at pointSize: figures closer than this read as one number.
double blankWidth(double pointSize);

// What a cut keeps at least: two characters of a caption, twelve of a player's name.
constexpr int CAPTION_KEPT = 2;
constexpr int NAME_KEPT = 12;

// Room kept between a column's text and the next column, in inches.
constexpr double COLUMN_GAP = 0.08;

// What a cut text ends in, so that a cut name never reads as another ("Team 10" cut to "Team 1~").
inline const QString CUT_MARK = QStringLiteral("~");

// text as it fits width inches at pointSize points: whole when it fits, else cut so that it fits
// with CUT_MARK after it, the two drawn as one text (trailing blanks of the cut dropped); empty when
// not even the mark fits.
QString fittedText(const QString& text, double width, double pointSize, bool bold = false);

// Data (a name, a place, a caption) that stands in a column width inches wide, set at pointSize
// points: whole in type up to a point smaller rather than cut, else cut to what fits with a little
// room before the next column (fittedText); where that would
// keep less than CAPTION_KEPT characters, whole in smaller type (not below MIN_READABLE_SIZE), or
// cut in that. Made safe for the markup.
QString columnData(const QString& data, double width, double pointSize, bool bold = false);

// Data that stands in a column width inches wide at pointSize points, as the lines it takes there
// when it may run on over several: each fits the column as columnData fits one, ending at its last
// blank that fits (a word longer than a line cut where it reaches the width); control characters
// print as blanks. Not yet made safe for the markup.
QStringList columnLines(const QString& data, double width, double pointSize);

// The size at which text fits width inches: pointSize when it fits, else the largest tenth of a
// point below it that fits, but never below MIN_READABLE_SIZE.
double fittingSize(const QString& text, double width, double pointSize, bool bold = false);

// A caption centred on a column width inches wide, a blank clear of its neighbours': whole, in
// smaller type when it does not fit at pointSize (not below MIN_READABLE_SIZE), and only then cut
// as a name is (fittedText). Made safe for the markup.
QString columnCaption(const QString& caption, double width, double pointSize, bool bold = false);

// The width in inches of a caption as columnCaption prints it.
double captionWidth(const QString& caption, double width, double pointSize, bool bold = false);

// A figure (a count, a rate, a label that must not be cut) that stands in a column width inches
// wide at pointSize points: never cut; when it does not fit with a blank to spare it is set in
// smaller type for that cell, not below MIN_READABLE_SIZE. Made safe for the markup.
QString columnFigure(const QString& text, double width, double pointSize, bool bold = false);

// The width in inches of a figure as columnFigure prints it.
double figureWidth(const QString& text, double width, double pointSize, bool bold = false);

// What of a player's name its cell must hold: the whole name when it has no more than NAME_KEPT
// characters, else its first NAME_KEPT characters and the cut mark.
QString keptName(const QString& name);

// A player's name in a cell width inches wide (with the room before the next cell, as columnData):
// whole at pointSize or up to a point smaller; else cut at pointSize when the cut keeps NAME_KEPT
// characters; otherwise cut after NAME_KEPT characters in the smaller type that holds them (in the
// smallest, taking the room before the next cell but a blank). Made safe for the markup.
QString columnName(const QString& name, double width, double pointSize, bool bold = false);

// Every team's name the database holds, the `elsewhere` of a page's team labels: a label cut to
// tell its team from the page's other teams must not be read as one the page leaves out. Throws
// dao::Error.
QStringList heldTeamNames(dao::Database& db);

// The labels of names that must be told apart in a cell width inches wide (with the room before
// the next cell, as columnData), by name, ready for the markup: each name whole or cut to what fits
// (fittedText), except where the cut could be read as another of the names ("Team~" of "Team 10"
// and of "Team 11") or keeps less than CAPTION_KEPT characters. Those print whole in smaller type
// (not below MIN_READABLE_SIZE), or else keep their start and the part where they differ, the cut
// marked between them ("Lakeside~A Tigers", "Lakeside~B Tigers"), in the largest type that holds
// that; in the smallest type the start is shortened to its first letters before the differing part
// is cut. A label that could be read as another name is never printed: where a cell holds not even
// that, the name prints whole in the smallest type. `elsewhere`: names the page does not print that
// the labels must not be read as either (the other teams held, beside the two of a game).
QHash<QString, QString> distinctLabels(const QStringList& names,
    double width,
    double pointSize,
    bool bold = false,
    const QStringList& elsewhere = QStringList());

// What playerNames keeps of each name before cutting it to its cell: the whole name.
constexpr int WHOLE_NAME = std::numeric_limits<int>::max();

// The name cells of one table's players (names: one for each player, all the report prints, over
// all of its pages) in a cell width inches wide, by name, ready for the markup: each name's first
// `chars` characters as columnName prints them, except where the cell could be read as another
// name ("Zimmermann,~" of "Zimmermann, Pat" and of "Zimmermann, Tom"). Those are told apart from
// every name of the table as distinctLabels tells teams apart, over their whole names, past `chars`
// where they must ("Montgomery-F~Christopher"). Players whose whole names are equal print whole,
// in smaller type where they must (not below MIN_READABLE_SIZE, cut in that when not even it holds
// them). `elsewhere`: the names of the players the report lists in its other tables, from which
// these are told apart as well.
QHash<QString, QString> playerNames(
    const QStringList& names, int chars, double width, double pointSize, const QStringList& elsewhere = QStringList());

// The widest at pointSize of what the name cells of playerNames in a cell width inches wide must
// hold at least: keptName of a name, or of one told apart its first NAME_KEPT characters and the
// part where it differs ("Montgomery-F~Christopher"), so that a table's places can give it room
// (fittedGeometry's widestName).
QString widestPlayerName(const QStringList& names, int chars, double width, double pointSize);

// A stored date as the reports print it (M/D/YYYY).
using APPGLOB::shortDate;

} // namespace reports
