#pragma once

#include <QString>
#include <QStringList>

// Who a game is, whatever becomes of it: kept in Game.ImportedFrom, given when the row is made (the
// game window's New, the roster download, the event import), carried by a game export and kept by
// the game import, so that a game sent again after a correction is known as the game it is.
namespace frame {

// The identity of a game made here: unique, never changed afterwards.
QString newGameIdentity();

// The identity of a game that carries none (one made before games were given theirs, or the game of
// an export file from such a program): its service id when it has one, else its day and time as
// stored, its team names and runs. An import records it for the game it makes, so that a copy
// imported elsewhere and the game it came from are known by the same one.
QString derivedGameIdentity(const QString& serviceId,
    const QString& whenPlayed,
    const QString& time,
    const QString& visitors,
    const QString& home,
    qint64 visitorRuns,
    qint64 homeRuns);

// Whether the identity is one derivedGameIdentity gives from a game's day, time, teams and runs
// (not from a service id), with or without the game's ID the upgrade appends to the second of two
// games that would share one. Such an identity names the games that agree in those, not one game.
bool isDerivedGameIdentity(const QString& identity);

// Whether two times of one day may be one game's: they contradict only where both read as times of
// day (frame/TextUtil.h) and differ, a time written without its half of the day ("7:00") agreeing
// with that hour of either half. A missing or unreadable time never contradicts. The one rule for
// every path that asks which game a game is.
bool timesMayAgree(const QString& a, const QString& b);

// Whether a time reads as an hour of 1 to 12 without saying which half of the day ("7:00"): the
// morning's or the evening's.
bool withoutHalfOfDay(const QString& time);

// Whether two derived identities may name one game: of the same day, the same two teams and the
// same runs, at times of day that may agree (timesMayAgree). Each comes with the names its game's teams have now
// (visitors, home): a team name may hold "|", the separator of the identity's fields, so an identity may read in
// several ways; the reading whose teams are those names is the one taken, and two identities read so are compared team
// by team, whole.
bool mayBeOneGame(
    const QString& identity, const QStringList& names, const QString& other, const QStringList& otherNames);

// The start every derived identity of the same day as this derived one has ("game|" and the day).
QString derivedDayPrefix(const QString& identity);

} // namespace frame
