#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace dao {
class Error;
}

namespace ingame {

// One line of the substitutions grid: the cells as text, as typed, and the keys of the rows it was
// filled from (0 for a line typed into an empty row: a player new to the team).
struct SubsRow
{
    QString num; // "#", the jersey as typed
    QString pos;
    QString ord;
    QString lastName;
    QString firstName;
    QString desc;
    qint32 playerId = 0;
    qint32 rosterId = 0;

    // A line that counts and is saved: it has a last name and a jersey.
    bool taken() const;
};

// A message for the user with its title (OK button, no icon unless the caller says otherwise).
struct SubsMessage
{
    QString text;
    QString title;
};

// The message of a save the disk refused because it is full (nothing for any other error): every step
// of the save tells it the same way, naming the disk.
std::optional<SubsMessage> diskFullMessage(const dao::Error& e);

// One player's jersey change while the substitutions window is open: the jersey he wore before the
// first change and the latest one, as typed.
struct JerseyChange
{
    qint32 playerId = 0;
    QString oldNum;
    QString newNum;
};

// The orders of the substitutions grid.
enum class SubsSort
{
    Name, // last and first name
    Pos, // players with a position first, by position, then the others by name
    Ord, // players with a slot first, by slot, then the others by name
};

// As the substitutions window opens: every wanted slot and position of the game, both sides, starts
// as the current one.
void fmStartEdits(qint32 gameId);

// One team's players of the game with their current slots and positions, in the given order.
QList<SubsRow> fmLoadRoster(qint32 gameId, qint32 teamId, SubsSort sort);

// A cell's whole-number value: its leading number rounded half to even; empty or no number is 0.
qint64 subsCellNumber(const QString& text);

// Checks that every fielding position and batting slot the setup asks for (0: any number, up to 10
// positions and 50 slots without a hole, at least 5 of each) is held by exactly one taken line.
// Returns the first failure found, or nothing when the line-up passes.
std::optional<SubsMessage> fmValidateRoster(const QList<SubsRow>& rows, qint16 setupFielders, qint16 setupBatters);

// A jersey this save gives (typed into a new line, or changed from the one stored) that another
// player of the team would wear too, judged on the final numbers: the taken lines' jerseys as typed
// (lines may swap jerseys) and those of the team's other players who are not deleted, trailing
// blanks and case aside. Two players who already share a jersey keep it through a save that gives
// nobody a number. Returns the player window's message naming the jersey and its wearers, or
// nothing. Throws dao::Error when the team's players cannot be read.
std::optional<SubsMessage> jerseyInUse(const QList<SubsRow>& rows, qint32 teamId);

// Records a jersey change; a second change of the same player keeps his first old jersey.
void fmSaveJerseyChange(QList<JerseyChange>& changes, qint32 playerId, const QString& oldNum, const QString& newNum);

// Writes the taken lines of one team into Player and Roster (edited slot and position, jersey, names)
// and adds the new players with their season row and a Roster row for the game, all in one
// transaction. On success the new lines get their keys and the jersey changes are recorded; on a
// failure nothing is stored, rows and changes are left as they were, and the message is returned.
std::optional<SubsMessage> fmSaveRoster(
    QList<SubsRow>& rows, qint32 gameId, qint32 teamId, QList<JerseyChange>& changes);

// The jersey written into a Play row's Desc for a change, or the Desc unchanged: the leading jersey
// of an at-bat, play or pitcher line, the jersey after "Off Sub " / "Def Sub " of a substitution
// line, compared as text.
QString rewriteJerseyInDesc(const QString& desc, const QString& oldNum, const QString& newNum);

// Writes the recorded jersey changes into the game's Play rows of each player (Num and the jersey in
// Desc), leaving comment and half-inning start rows alone; one transaction. Returns the failure
// message, or nothing when every change was written.
std::optional<SubsMessage> fmUpdateJerseyNumberChanges(qint32 gameId, const QList<JerseyChange>& changes);

} // namespace ingame
