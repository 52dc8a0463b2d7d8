#pragma once

#include <functional>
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

// The working game the file's game is, 0 when none: the one of its own identity or its service id,
// whatever was corrected since (its day, time, location, runs or plays); else one of heldCandidates
// that equals it in everything the file holds of it (and keeps the plays the file has). An identity
// derived from an older file's day, time, teams and runs is no game's own: the two games of an older
// installation's doubleheader share one.
qint32 sameGameId(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets);

// The working games the file's game may be, by ID: those of its teams (chosen for the file's, or of
// their names or service ids) in the same roles, of its day at a time of day that may be its own
// (frame::timesMayAgree), of its day with its plays (a corrected time), or of another day with its
// plays and runs (a corrected day); for a derived identity also the games whose derived identity
// may name it (frame::mayBeOneGame). Identities never part two games; runs, hits, location,
// comments, umpires, plays and statistics are no filters but the differences the question names.
QList<qint32> heldCandidates(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets);

// The refusal of a game the working database holds already, naming that game so that the user can
// find it and what the file's copy has otherwise. Where the copy is that game in its day and teams
// (a correction), the user may delete it, which takes it out of the season, to import the file's
// game instead; a copy of another day or other teams is another game whose identity is this one's,
// and nothing is advised that deletes.
dao::Error alreadyThere(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId);

// The question whether the file's game, known as none of the games here, is another game than the
// candidates it may be, naming each of them and what the file's copy has otherwise, and a game that
// keeps none of the file's plays as one that came without plays or whose plays were removed.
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
// many as there are of each, or else the one working game of that day and teams. A file game whose
// plays equal a working game's (samePlays, by index: both have plays and they are equal) replaces
// that game whatever their times say, the time being corrected. A working game whose time differs
// from every file game's stays. A file game left over that could be any of several working games
// left over is left out.
using SamePlays = std::function<bool(qsizetype file, qsizetype working)>;
OneDay replacedOfOneDay(const QStringList& fileTimes, const QStringList& workingTimes, const SamePlays& samePlays = {});

} // namespace exchange
