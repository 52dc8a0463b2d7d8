#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>

// A team's line-up as the line-up editor holds it: one row per data row of its grid, each cell the
// text the scorekeeper sees, and the rules that judge, complete and store it (the Player columns
// Num, Pos and Ord that every new game's roster is copied from).
namespace roster {

enum LineUpColumn : int
{
    ColNum = 0, // "#", the jersey, kept as typed
    ColPos = 1,
    ColOrd = 2,
    ColLastName = 3,
    ColFirstName = 4,
    ColDesc = 5,
};

inline constexpr int LINEUP_COLUMNS = 6;

struct LineUpRow
{
    std::array<QString, LINEUP_COLUMNS> cells;
    qint64 playerId = 0; // the Player key of a row read from the database; 0 for a row typed in

    const QString& cell(int column) const
    {
        return cells[size_t(column)];
    }

    QString& cell(int column)
    {
        return cells[size_t(column)];
    }
};

using LineUp = std::vector<LineUpRow>;

// The orders the editor offers; the query's ORDER BY of each is our own constant.
enum class LineUpSort
{
    Name,
    Pos, // players with a position first, in ascending order, then 0, then any below 0; ties by name
    Ord,
};

// A rule the line-up breaks: the message and its title, shown with an OK button and no icon.
struct LineUpFault
{
    QString message;
    QString title;
};

QString trimmedRight(const QString& text);

// A row that is examined and saved: its last name and jersey are both filled (trailing blanks do not count).
bool isCountedRow(const LineUpRow& row);

// The number a cell's text begins with (leading blanks skipped, 0 when none), rounded half to even
// and held to the 16-bit range.
qint16 cellValue(const QString& text);

// The highest position and batting slot: the setup's count, or 10 positions and 50 slots when it is 0.
qint16 fieldingLimit(qint16 setupFielders);
qint16 battingLimit(qint16 setupBatters);

// Whether every counted row's position and batting slot lie within 0 and the limits, row by row in
// grid order (position before slot); the first value outside them is the fault. Every save checks
// this, so nothing outside the limits is ever stored.
std::optional<LineUpFault> checkLineUpRange(const LineUp& rows, qint16 setupFielders, qint16 setupBatters);

// Whether the line-up is complete: the range check, then each position from 1 up held by exactly one
// player (with setup fielders 0: 1 to 5 required, and no filled position after an empty one), then
// the batting slots the same way (with setup batters 0: at least 5 batters).
std::optional<LineUpFault> validateLineUp(const LineUp& rows, qint16 setupFielders, qint16 setupBatters);

// Completes the line-up in place for N = setup fielders (9 when 0) positions and batting slots:
// duplicates and values above N lose their place, the missing values go to the rows without one in
// grid order, and a row without a player gets a placeholder ("Player 3", number 83). Placeholders
// have no Player key, so the next save adds them. rows must not be empty.
void createDefaultLineUp(LineUp& rows, qint16 setupFielders);

// The team's players that are not deleted, as the editor's rows, in the chosen order. A Null shows
// as the empty text. Throws dao::Error.
LineUp loadLineUp(qint32 teamId, LineUpSort sort);

// A jersey two players of the team would wear once the line-up is stored: a counted row's "#"
// (trailing blanks and case aside, as the player window compares) worn by another counted row or by
// a player of the team who is not deleted and whom no counted row holds (a row that is not counted
// leaves its player's jersey as stored). The first such row in grid order is the fault, with the
// player window's message naming the jersey and its wearers. Throws dao::Error.
std::optional<LineUpFault> checkLineUpJerseys(qint32 teamId, const LineUp& rows);

// A new Player row the save added: the index of its row in the line-up and its key.
struct AddedPlayer
{
    int row = 0;
    qint64 playerId = 0;
};

struct LineUpSave
{
    std::optional<LineUpFault> refused; // a value outside the limits or a jersey worn twice: nothing was stored
    std::vector<AddedPlayer> added; // filled only once the unit is committed
};

// Stores every counted row in one transaction, unless a position or slot lies outside the limits or
// a jersey would be worn twice (checkLineUpJerseys), which is refused with nothing stored: a row with a key rewrites
// its Player row's jersey, names, description, position, slot, Active and WholeName; a row without one becomes a new
// player of the team (bats and throws "R") with an empty season row in StatsYTD. A row whose Player row is gone fails
// the whole save. Throws dao::Error, after which nothing was stored.
LineUpSave saveLineUp(qint32 teamId, const LineUp& rows, qint16 setupFielders, qint16 setupBatters);

} // namespace roster
