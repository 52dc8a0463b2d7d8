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
// service id, whatever was corrected since (its day, time, location, runs or plays). Else a game with
// plays is one of the same day and teams (the teams chosen for the file's, or of their names or
// service ids) whose plays equal its own, or of another day where its plays come to a batter and
// either game carries no identity of its own. A game without plays is one of the same day and teams
// that agrees with it in everything the file holds, when either of them carries no identity: two
// games that carry theirs are told apart by them, the games of a doubleheader among them.
qint32 sameGameId(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets);

// The working games whose derived identity may name the file game's derived one
// (frame::mayBeOneGame: the same day, teams and runs, a time of day that may be the same), by ID:
// for a file game whose identity is derived, the games here it may be.
QList<qint32> derivedCandidates(dao::Database& db, const ExportedGame& checked);

// The refusal of a game the working database holds already, naming that game so that the user can
// find it and what the file's copy has otherwise. Where the copy is that game in its day and teams
// (a correction), the user may delete it, which takes it out of the season, to import the file's
// game instead; a copy of another day or other teams is another game whose identity is this one's,
// and nothing is advised that deletes.
dao::Error alreadyThere(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId);

// The question whether a file game of a derived identity that agrees with none of the games here
// it may be is another game of its day, naming each of them and what the file's copy has otherwise.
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
// times of day) pair; where either side has no time, or one that does not read as a time, only
// what is left over pairs, in order and as many as there are of each, or else the one working game
// of that day and teams. A working game whose time differs from every file game's stays. A file
// game left over that could be any of several working games left over is left out.
OneDay replacedOfOneDay(const QStringList& fileTimes, const QStringList& workingTimes);

} // namespace exchange
