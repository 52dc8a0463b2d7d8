#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "exchange/GameImport.h"

namespace dao {
class Database;
class Error;
} // namespace dao

// What game of the working database an export file's game is, read from the TEMP copies the game
// import made of the file's rows (exchange/ImportCopies.h) and the identity the check found
// (frame/GameIdentity.h): the held game it is, the held games it could be, and where the file's copy
// differs from one of them, as the refusal and the question name it; and for the event import, which
// working games of a day and teams the file's games of that day and teams stand for.
namespace exchange {

// The working game the file's game is, 0 when none. A game is the one of its identity or its
// service id, whatever was corrected since (its day, time, location, runs or plays). Else it is the
// one of heldCandidates that agrees with it: for a game with plays, equal plays; for a game
// without, everything the file holds of it (time, location, hits, errors, statistics lines, and the
// comments and umpires both hold). Else a game with plays that come to a batter is a game of the
// same teams with equal plays: of its day, or of another day (a corrected day) where the runs, and
// the hits and errors both hold, agree too and the two carry no pair of identities that tell games
// apart: a few equal plays of a forfeit or a called game are no game's own.
qint32 sameGameId(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets);

// The working games the file's game could be, by ID: those of its day, teams (chosen for the file's,
// or of their names or service ids) and runs whose time of day may be its own (timesMayAgree),
// whatever identity they carry, and for a derived identity the games whose derived identity may
// name it (frame::mayBeOneGame). Two games that each carry an identity telling them apart (not a
// derived one) are two games, the games of a doubleheader among them, and are no candidates.
QList<qint32> heldCandidates(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets);

// Whether two times of a game's day may be one: either does not read as a time of day
// (frame/TextUtil.h), they read as the same, or one is written without its half of the day ("7:00")
// and is the other in either half.
bool timesMayAgree(const QString& a, const QString& b);

// The refusal of a game the working database holds already, naming that game so that the user can
// find it and what the file's copy has otherwise. Where the copy is that game in its day and teams
// (a correction), the user may delete it, which takes it out of the season, to import the file's
// game instead; a copy of another day or other teams is another game whose identity is this one's,
// and nothing is advised that deletes.
dao::Error alreadyThere(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId);

// The question whether the file's game, known as none of the games here, is another game of its day
// than the candidates it could be, naming each of them and what the file's copy has otherwise.
QString anotherGameQuestion(
    dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, const QList<qint32>& candidates);

// What the file's games of one day and teams do to the working games of that day and teams.
struct OneDay
{
    QList<qsizetype> replaced; // working games, as indexes
    QList<std::pair<qsizetype, QList<qsizetype>>> leftOut; // a file game and the working games it could be
};

// The working games of one day and teams (by their times of day, in ID order) that the file's games
// of that day and teams (by theirs, in file order) replace, as indexes. Equal times (compared as
// times of day) pair; a time written without its half of the day ("7:00") pairs with the one game
// left over at that hour of either half, and where there are two it is left out; where either side
// has no time, or one that does not read as a time, only what is left over pairs, in order and as
// many as there are of each, or else the one working game of that day and teams. A working game
// whose time differs from every file game's stays. A file game left over that could be any of
// several working games left over is left out.
OneDay replacedOfOneDay(const QStringList& fileTimes, const QStringList& workingTimes);

} // namespace exchange
