#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dao/ForeignFile.h"

namespace exchange {

// The name of an event file in the folder the user picks.
inline const QString EVENT_FILE_NAME = QStringLiteral("tallyexp.mdb");

// What an event file shows before it is imported: its first Event row and its sport.
struct EventFileInfo
{
    bool ok = false;
    QString problem; // when not ok: why the file cannot be imported, a sentence for the user
    qint64 eventId = 0;
    QString name;
    QString startDate;
    QString endDate;
    QString comments;
    qint16 sportType = 0; // Setup.Type of its first row: 1 baseball, 0 softball
    // The private copy the file was checked in, when ok: an import of it reads it (EventImport).
    std::shared_ptr<const dao::ForeignCopy> copy;
};

// Reads an event file without changing it or writing beside it (through a private copy,
// dao::ForeignCopy), and checks that it can be imported: an SQLite file without triggers or views,
// holding Setup, Event, League, Team, Player, Game, Roster, Play and Stats with the columns the
// import keys, matches and translates; every value as the game import checks it
// (exchange::foreignValueProblem: type, range, one-line text, dates); every id the import
// translates naming a row of the file. A refusal names the row.
EventFileInfo readEventFile(const QString& path);

// A failure of the event import that the user is told about in its own words (message), or that
// was already told (told: the statistics engine showed its message).
struct EventImportError
{
    QString message;
    bool told = false;
};

// A working game an event import would replace, as the user is asked about it.
struct ReplacedGame
{
    qint32 id = 0;
    QString whenPlayed; // as stored
    QString time; // WhenPlayedTime trimmed, empty when none
    QString visitor;
    QString home;
    QString status;
    bool scored = false; // it has plays
    QString serviceId; // RuvataID as stored
    qint64 byFileGame = 0; // the file's game taking its place, where one alone does (its ID in the file)
};

// A game of the event file the import leaves out: it could be any of several working games of its
// day and teams, and none can be told from the others.
struct LeftOutGame
{
    qint64 fileId = 0; // its ID in the file
    QString whenPlayed; // as the file stores it
    QString time; // trimmed, empty when none
    QString visitor;
    QString home;
    QList<qint32> couldBe; // the working games, by ID
};

// The question asked before the games are replaced, naming each of them and each game of the file
// left out with the games it could be.
QString replaceQuestion(const QList<ReplacedGame>& games, const QList<LeftOutGame>& leftOut = {});

// What the file's games of one day and teams do to the working games of that day and teams.
struct OneDay
{
    QList<qsizetype> replaced; // working games, as indexes
    QList<std::pair<qsizetype, QList<qsizetype>>> leftOut; // a file game and the working games it could be
    QList<std::pair<qsizetype, qsizetype>> pairs; // a file game and the one working game it alone replaces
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

// The event import on APPGLOB::gDatabase. The file is read through a private copy
// (dao::ForeignCopy), attached read-only for the life of the object (no unit may be open when it is made or destroyed)
// and checked as readEventFile checks it.
class EventImport
{
public:
    // Reads copy, the one readEventFile made of the file at path, or when there is none a copy of its
    // own.
    explicit EventImport(const QString& path, std::shared_ptr<const dao::ForeignCopy> copy = {});
    ~EventImport();
    EventImport(const EventImport&) = delete;
    EventImport& operator=(const EventImport&) = delete;

    // Empty when the file can be imported; otherwise why not.
    const QString& problem() const;

    // The working games the import replaces, by ID. A game of the file stands for the working games
    // of its day (the date part of WhenPlayed), visiting and home team (teams matched by name): those
    // with its time of day (WhenPlayedTime) where both have one. Where
    // either has none, the working games left over pair with the file's games left over, in order,
    // when there are as many of each; otherwise the only working game of that day and teams is
    // replaced, and a file game left over that could be any of several working games left over is
    // left out (gamesLeftOut). Times are compared as times of day ("19:00" is "7:00 PM"; "7:00",
    // without its half of the day, is the one game at that hour of either half), as texts when either
    // does not read as one. Ask before replacing them or leaving games out (replaceQuestion).
    QList<ReplacedGame> gamesToReplace();

    // The games of the file the import leaves out, as gamesToReplace found them.
    const QList<LeftOutGame>& gamesLeftOut() const;

    // Imports the file in one unit: leagues, teams and players matched by name (the lowest ID among
    // namesakes) or added, a player of a service id (not empty, not "0"; "007" is "7") first taken as
    // the working player of that id on whichever team (the one on his team among several, else the
    // lowest ID), and never matched by name to a player of another service id; the replaced games deleted with
    // everything stored for them, a Final one taken out of the season and standings first; the games of the file with
    // their rosters, plays (the ids inside Play.PlayerID translated: team ids on "T" rows, player ids on the others)
    // and statistics; then every imported Final game added to the season and standings once. step is told each step's
    // text as it starts. On any failure nothing stays: an id the file does not define throws EventImportError
    // ("fmGetTranslatedID: Unable to translate ..."), a failed season addition EventImportError already told, any other
    // failure dao::Error.
    void run(const std::function<void(const QString&)>& step = {});

    // The working IDs of the games added by the last successful run, in the file's order.
    const QList<qint32>& importedGames() const;

private:
    QString m_problem;
    std::shared_ptr<const dao::ForeignCopy> m_copy; // what is attached: the file is read only through it
    bool m_attached = false;
    std::chrono::milliseconds m_limit {0}; // how long reading the file may take

    QList<qint32> m_imported;
    QList<LeftOutGame> m_leftOut;
};

// Drops the import's work tables (TempImportID, TempImportTable2); missing ones are passed over.
void dropEventWorkTables();

} // namespace exchange
