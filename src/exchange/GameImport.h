#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// The import of one game from another installation's game export file. The file comes from
// outside: it is read only through a read-only attachment, checked whole before anything is
// changed, copied into TEMP tables and rewritten there, and its game goes into the working database
// in one transaction, from the first appended row to its addition to the season.
namespace dao {
class ForeignCopy;
}

namespace exchange {

// Numbers of the dao::Error the import raises itself.
inline constexpr int ERR_BAD_EXPORT_FILE = 20101; // the file is not a sound game export file
inline constexpr int ERR_ALREADY_IMPORTED = 20102; // the database holds the file's game already
inline constexpr int ERR_FILE_CHANGED = 20103; // the file is no longer the one that was checked
inline constexpr int ERR_NOT_ADDED = 20104; // the game could not be added to the season
inline constexpr int ERR_TEAM_PLAYS_ITSELF = 20105; // both sides of two teams go to one team
inline constexpr int ERR_NOT_ANOTHER_GAME = 20106; // the user did not take the file's game for another game

// The game of an export file as the check found it: its ids in the file and the names of its two
// teams and leagues.
struct ExportedGame
{
    QString path; // absolute
    qint32 gameId = 0;
    qint32 aTeamId = 0;
    qint32 aLeagueId = 0;
    qint32 hTeamId = 0;
    qint32 hLeagueId = 0;
    QString aTeam;
    QString aLeague;
    QString hTeam;
    QString hLeague;
    // The service ids of those four rows in the file, in the download's normal form
    // (normalServiceId); empty where the row has none.
    QString aTeamServiceId;
    QString aLeagueServiceId;
    QString hTeamServiceId;
    QString hLeagueServiceId;
    // Who the game is (frame/GameIdentity.h): the identity the file's game carries, or for a game of
    // a program that gave games none, the one derived from its service id, or its date, time, team
    // names and runs. Recorded in Game.ImportedFrom of the game made from it.
    QString identity;
    bool carriesIdentity = false; // the file's game carries it
    // The private copy the file was checked in, which the import reads: the file is copied once.
    std::shared_ptr<const dao::ForeignCopy> copy;
};

// Opens the file read-only and checks all of it: a sound SQLite file holding no triggers or views,
// not written by a newer version of the program (PRAGMA user_version above ours), the tables Game,
// Team, League, Player, Play, Stats and Inning with the columns the import reads, exactly one game,
// Final, whose teams and leagues are in the file, every value of a known column of the type and
// range its column takes, no control character in a name or other one-line text (a text the
// windows take on several lines, comments and umpires, keeps its line breaks and tabs), and the
// game's Play rows as the play writer writes them: its code letters only, and player texts of its
// form naming players of the game's teams in the file. Throws dao::Error (ERR_BAD_EXPORT_FILE with
// what is wrong, naming the row, or the database's own error) when the file cannot be imported.
ExportedGame readGameExport(const QString& path);

// Why the values of a table of a file from outside, attached as schema, cannot be stored, naming the
// row; empty when they can. Every value of a column the catalogue knows must be of its column's type
// and range, a name or other one-line text holds no control character (a text of several lines line
// breaks and tabs only), and a date is a day of the calendar as the program stores it ("YYYY-MM-DD",
// a time "HH:MM:SS" may follow). With gameNeedsDate a Game row without a date is refused too. The
// check of readGameExport, shared by every import of another installation's rows.
QString foreignValueProblem(dao::Database& db, const QString& schema, const QString& table, bool gameNeedsDate);

// Where each team and league of the file goes: the id of an existing row, or 0 to create it from
// the file.
struct ImportTargets
{
    qint32 aTeam = 0;
    qint32 aLeague = 0;
    qint32 hTeam = 0;
    qint32 hLeague = 0;
};

// A player the import added to a team of the working database.
struct AddedPlayer
{
    QString team;
    QString wholeName;
    QString num;
};

// What the import made.
struct ImportOutcome
{
    qint32 gameId = 0;
    ImportTargets targets; // the ids used, created rows included
    int playersAdded = 0;
    QList<AddedPlayer> added; // in the order they were added
    // References to players (or teams) the file does not hold, left out: 0 in the game's pitcher
    // columns and in the plays' player text, statistics lines dropped.
    int unmapped = 0;
    bool filledSlot = false; // the game took the place of a scheduled game of its ID (gameId)
    // The jerseys two listed players of a team now share where a player added is one of them
    // (roster::sharedJerseys): the file's row is copied as it is, and the line-up editor refuses
    // such a team's line-up until each wears his own.
    QStringList sharedJerseys;
};

// Imports the checked game into the working database (APPGLOB::gDatabase, which the season
// accumulation works on): attaches the file read-only, checks it again (it must still be
// the game that was checked), copies it into TEMP tables, and in one transaction creates the teams
// and leagues asked for, maps every player of each side to a player of the chosen team (see
// below) or a new one, appends the game ("In Prog", no winner) with its plays, line score,
// statistics and line-ups under the new ids, and adds it to the season with
// STATCALC::fmAccumulateStats, which makes it Final and records its outcome. progress is told each
// step. Throws dao::Error; nothing is changed then.
//
// Two teams of the file sent to one existing team are refused before anything is read
// (ERR_TEAM_PLAYS_ITSELF, "You Can't Play Yourself!"). A game the database holds already
// (exchange/GameMatch.h, GameMatch::sameGameId: its identity, or equal in everything) is refused
// (ERR_ALREADY_IMPORTED), naming that game, what of it the file's copy has otherwise (teams, as
// the import takes them, home and visitors, day, time, location, runs, plays, comments and umpires,
// also those the file adds; for a game without plays hits, errors and statistics) and the file's
// game where the game itself differs. A copy whose day or home and visitors differ is that game so
// corrected: the refusal advises correcting it in the game window or deleting it and importing the
// file again; a copy of other teams is another game whose identity is this one's, and nothing is
// advised that deletes. Where the game here keeps no plays, the refusal says so instead of naming
// its plays as a difference.
//
// A file player belongs to the side he played for in the game, as the count credits him: his line-up
// row of the game, else his statistics line of it, else his team in the file (which a trade since
// may have changed). A file player whose service id (neither empty nor "0", compared in the
// download's normal form: "007" is "7") is a player's here is that player, on whichever team he is
// now (among several the one on the chosen team of the side, else the lowest ID). Otherwise he is
// matched by whole name (letter case aside, soft-deleted players included) only to a player who was
// on the chosen team of that side before the import, whom no other file player took and who does
// not carry another service id than his: the one such player of his name, or among several the one
// wearing his jersey when exactly one does. Otherwise he is added to that team, so that two players
// of the file never become one.
//
// A game known as none here that may be one of the games here (GameMatch::heldCandidates: whatever
// identity they carry) is imported only after ask, naming every one of them, what the file's copy
// has otherwise and the file's game (a game here that keeps no plays is said to have come without
// plays, or to have had them removed), was answered Yes; without a Yes nothing is imported
// (ERR_NOT_ANOTHER_GAME, saying that a corrected copy replaces a game by deleting it and importing
// the file again).
//
// An open slot of the schedule (GameMatch::slotToFill: "Sched", nothing played or written, not the
// game on the scoring board) of the file's service id or identity, or of its day and teams in the
// same roles at a time that may be its own, is filled by the file's game without a question: the
// row keeps its ID and service id (taking the file's when it has none) and takes everything else,
// with the plays, line score, statistics and line-ups, from the file; the season counts it once.
// A slot of another service id is another game, neither filled nor asked about. Where the games
// the file's may be are open slots only, at another time or day (a late start), askSlot is asked
// whether it is the first of them: Yes fills it, No adds the file's game beside it, no answer
// (nullopt, or no askSlot) imports nothing (ERR_NOT_ANOTHER_GAME).
using AnotherGameQuestion = std::function<bool(const QString& question)>;
using SlotQuestion = std::function<std::optional<bool>(const QString& question)>;
ImportOutcome importGameExport(const ExportedGame& checked,
    const ImportTargets& targets,
    const std::function<void(const QString& step)>& progress = {},
    const AnotherGameQuestion& ask = {},
    const SlotQuestion& askSlot = {});

// For tests: called with each progress text inside the transaction; what it throws is taken as a
// failure of that step. Empty (the default) for none.
void setImportStepHook(std::function<void(const QString& step)> hook);

} // namespace exchange
