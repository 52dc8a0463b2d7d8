#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace exchange {

// The largest download file read; a longer one is refused unread.
inline constexpr qint64 MAX_DOWNLOAD_BYTES = 64 * 1024 * 1024;

// A download file as read: its bytes (at most one more than a download may have), or why it could
// not be read, for the user. Only a regular file is read (links followed), and its open never
// waits: a pipe, a device or a folder of the download's name is refused at once.
struct DownloadFile
{
    QByteArray bytes;
    QString problem;
};

DownloadFile readDownloadFile(const QString& path);

struct RosterImportSettings
{
    qint16 setupInnings = 9; // innings of a league made for an id that no league has
    qint32 currentGameId = 0; // the game on the scoring board (0 = none): a download never changes it
};

struct RosterImportResult
{
    bool ok = false;
    QString message; // when refused or failed: the text for the user, naming the line
    int records = 0; // league, team, player and game records imported
    // After an import: the jerseys two players of a team now share, where the download wrote one of
    // them (roster::sharedJerseys); the file is taken as the service sent it, and the line-up editor
    // refuses such a team's line-up until each wears his own.
    QStringList sharedJerseys;
    // Games scored or entered here that the import kept as they are while the service's record gives
    // another result (runs, winner or whether it is played): one text each, naming the game and both
    // results.
    QStringList keptResults;
    // Played games of the service not added, since a game held here without the service's id, of the
    // record's day and teams at another time, may be each: one text each, naming both.
    QStringList notAdded;
};

// The roster and schedule download of the web statistics service (record types 1 league, 2 team,
// 3 player, 4 game; 5 and 6 are passed over) brought into db. The whole file is checked first: line
// framing, record types, field counts, the width of every value against its column, numbers and
// dates, and control or binary bytes; a file that fails, or that holds no league, team, player or
// game record at all (a failed download), is refused with nothing changed. Then every record is
// matched by its service id (ids of digits compared as numbers: "007" is "7"), else by name, and
// added or updated, all in one transaction: on any failure nothing stays. Among rows that
// share a service id or a name the lowest ID is taken, and records see the rows earlier records
// added. A player deleted here whom a record names is listed and active again, as a player the
// download adds. A played game is stored "Final" and counted in its teams' standings at once, as
// finalizing counts a game: the outcome its runs show, which its winner then records. A Final game
// that only downloads ever wrote (no Play, Stats, Roster or Inning row) takes the record's
// correction: the outcome it counted is first taken out of the old teams' standings and the
// corrected one is counted (none for a game back to "Sched"); one an older version left uncounted
// (HandEntered) is counted then. A game this installation scored (New Season's purge of plays keeps
// its line-ups and line score), one in progress, or the game on the board is left as it is; but
// one without a service id that the record matches by day, time and teams takes the record's
// service id (the game on the board excepted), so that its result goes to the service's game. A
// record that finds no row by id or name key so finds such a game of its day and teams in the same
// roles whose time may agree (frame::timesMayAgree; its league may be another); where the only such
// games are at another time, a played record is not added and notAdded names it. A kept game whose
// result differs from its record's is named in keptResults.
// progress is told the bytes of the file read so far and the file's size.
RosterImportResult importRosterFile(dao::Database& db,
    const QByteArray& bytes,
    const RosterImportSettings& settings,
    const std::function<void(qint64 done, qint64 total)>& progress = {});

// A service id in the one form every comparison uses: blanks around it removed, and an id that is a
// whole number written as its digits without leading zeros ("007", "+7" and "7.0" are "7", "000" is
// "0"; "7.5" stays as it is).
QString normalServiceId(const QString& id);

} // namespace exchange
