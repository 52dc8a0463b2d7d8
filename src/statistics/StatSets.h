#pragma once

#include <array>
#include <functional>
#include <map>

#include <QString>

// What the statistics viewer shows of one Stats or StatsYTD row: four sets of thirty positions, each
// position a caption with the counting column shown there (or a figure computed for display, or
// nothing). Position p lies in column p / 10 and row p % 10 of the value panel.
namespace statistics {

enum StatSet : int
{
    SetBatting = 0,
    SetFielding = 1,
    SetPitching = 2,
    SetHitLocations = 3,
};

inline constexpr int STAT_SET_COUNT = 4;
inline constexpr int STAT_POSITIONS = 30;

struct StatPosition
{
    QString caption;
    QString column; // the counting column shown; empty for a computed figure or an empty position
};

using StatSetLayout = std::array<StatPosition, STAT_POSITIONS>;

// The headings of the user statistics StatUser1 to StatUser5 (Setup.StatHead1 to StatHead5).
using UserHeadings = std::array<QString, 5>;

// The tab caption of a set: "Offense", "Defense", "Pitching", "Hitting".
QString statSetCaption(int set);

// Captions and columns of a set's thirty positions; the fielding set's positions 10 to 14 show the
// user statistics under their headings.
StatSetLayout statSetLayout(int set, const UserHeadings& headings);

// The last position that may hold the entry box: batting 26, fielding 14, pitching 22, hit
// locations 9.
int lastEditablePosition(int set);

// Whether the entry box may stand on a position: 0 to the last one, except the fielding set's
// empty rows 6 to 9.
bool isEditablePosition(int set, int position);

// A computed figure as shown: three decimals and no zero before the point (".250", "1.000",
// "12.346"); "-.500" for a negative value.
QString figureText(double value);

// The computed figures of a set (position -> text) from the stored counting values of a row
// (value(column) answers a column's value, 0 for a Null). A zero divisor shows ".000". Innings
// pitched show whole innings and outs ("6.2"); the earned run average uses the setup's innings per
// game.
std::map<int, QString> computedFigures(
    int set, const std::function<qint64(const QString& column)>& value, qint64 inningsPerGame);

} // namespace statistics
