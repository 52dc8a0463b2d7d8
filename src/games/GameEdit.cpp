/*
 * Loads one Game row into a GameEdit for the editor and writes it back, either as a new scheduled
 * game or as an update of the existing row. saveGame validates and completes the date before
 * opening its transaction, then builds one value list shared by the INSERT and the UPDATE. For an
 * update given the row as first read, refuseChangedElsewhere reloads it through loadGame and
 * compares column by column through writtenColumns and COLUMN_NAMES, which must stay in the same
 * order. Any refusal throws dao::Error before the commit.
 */
#include "games/GameEdit.h"

#include <iterator>

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include "frame/AppGlob.h"
#include "frame/GameIdentity.h"
#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "games/GameList.h"
#include "games/JulDate.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "roster/LineUp.h"

namespace games {

namespace {

// A NULL column gives a null QString, which reads as empty text.
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A NULL value gives 0; other values are narrowed to 32 bits.
qint32 number(const QVariant& v)
{
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// A team without a LeagueID, or with a NULL one, gives 0.
qint32 leagueOf(dao::Database& db, qint32 teamId)
{
    return number(db.queryValue(QStringLiteral("SELECT LeagueID FROM Team WHERE ID = ?"), {teamId}));
}

// The columns saveGame writes from the editor, as the editor holds them, and how a message names them.
QStringList writtenColumns(const GameEdit& g)
{
    // The values are compared as text, so numbers go through QString::number. The order must match
    // COLUMN_NAMES index by index.
    return {g.date,
        g.time,
        g.status,
        g.location,
        g.umpires,
        g.comments,
        QString::number(g.visitorId),
        QString::number(g.homeId),
        g.homeSide,
        QString::number(g.ar),
        QString::number(g.ah),
        QString::number(g.ae),
        QString::number(g.hr),
        QString::number(g.hh),
        QString::number(g.he)};
}

// These name the entries of writtenColumns at the same index; the Q_ASSERT below checks only that
// the counts agree.
const char* const COLUMN_NAMES[] = {"date",
    "time",
    "status",
    "location",
    "umpires",
    "comments",
    "visiting team",
    "home team",
    "home side",
    "visitors' runs",
    "visitors' hits",
    "visitors' errors",
    "home runs",
    "home hits",
    "home errors"};

// Refuses the write when another window changed a column that the editor still holds as it was read:
// writing it back would undo that change (a game unfinalized elsewhere stored as Final again, its runs
// restored while the season no longer counts it).
void refuseChangedElsewhere(const GameEdit& game, const GameEdit& asLoaded)
{
    // This reads the row inside saveGame's open transaction, just before the update.
    const std::optional<GameEdit> stored = loadGame(game.id);
    if (!stored) {
        return; // the update finds no row and says so
    }
    const QStringList edited = writtenColumns(game);
    const QStringList read = writtenColumns(asLoaded);
    const QStringList now = writtenColumns(*stored);
    Q_ASSERT(read.size() == qsizetype(std::size(COLUMN_NAMES)));
    QStringList changed;
    for (qsizetype i = 0; i < read.size(); ++i) {
        // A column counts only when the editor kept it as read and the stored value moved. If
        // stored status is now "Sched" while the editor still holds the "Final" it read, "status"
        // is named. A column the user changed is written as typed.
        if (edited.at(i) == read.at(i) && now.at(i) != read.at(i)) {
            changed << QString::fromLatin1(COLUMN_NAMES[i]);
        }
    }
    if (!changed.isEmpty()) {
        throw dao::Error(ERR_CHANGED_ELSEWHERE,
            QStringLiteral("This game was changed in another window after it was shown here (%1). Nothing was "
                           "saved; the game is shown as it is stored now.")
                .arg(changed.join(QStringLiteral(", "))));
    }
}

} // namespace

std::optional<GameEdit> loadGame(qint32 gameId)
{
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID, WhenPlayed, WhenPlayedTime, Status, Location, umpfirst, Comments, ATeamID, "
                       "HTeamID, HomeSide, AR, AH, AE, HR, HH, HE, RuvataID FROM Game WHERE ID = ?"),
        {gameId});
    // No row for the id gives no value rather than an error.
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.first();
    GameEdit g;
    g.id = number(r.at(0));
    // The stored date is converted by shownDate for the editor; time and the other text columns
    // are kept as stored.
    g.date = shownDate(text(r.at(1)));
    g.time = text(r.at(2));
    g.status = text(r.at(3));
    g.location = text(r.at(4));
    g.umpires = text(r.at(5));
    g.comments = text(r.at(6));
    g.visitorId = number(r.at(7));
    g.homeId = number(r.at(8));
    g.homeSide = text(r.at(9));
    g.ar = number(r.at(10));
    g.ah = number(r.at(11));
    g.ae = number(r.at(12));
    g.hr = number(r.at(13));
    g.hh = number(r.at(14));
    g.he = number(r.at(15));
    g.ruvataId = text(r.at(16));
    return g;
}

qint32 saveGame(const GameEdit& game, const GameEdit* asLoaded)
{
    // When gmFixDateYear gives no value, the QDate stays invalid and the same "Invalid Date" error
    // follows.
    const std::optional<QString> fixed = APPGLOB::gmFixDateYear(game.date.trimmed());
    const QDate day = fixed ? QDate::fromString(*fixed, QStringLiteral("M/d/yyyy")) : QDate();
    if (!day.isValid()) {
        throw dao::Error(dao::Error::ValueOutOfRange, QStringLiteral("Invalid Date"));
    }
    dao::Database& db = APPGLOB::gDatabase;
    // The transaction opens only after the date check, so a bad date writes nothing.
    dao::Transaction unit(db);
    // The order follows the INSERT and UPDATE column lists up to Comments. INSERT appends Status
    // and ImportedFrom, while UPDATE appends Status and the id for WHERE.
    const QVariantList values {day.toString(Qt::ISODate),
        julDate(day),
        roster::trimmedRight(game.time),
        game.location,
        game.umpires,
        game.visitorId,
        leagueOf(db, game.visitorId),
        game.homeId,
        leagueOf(db, game.homeId),
        game.homeSide,
        game.ar,
        game.ah,
        game.ae,
        game.hr,
        game.hh,
        game.he,
        game.comments};
    qint32 id = game.id;
    // A new row always gets the Sched status and a fresh newGameIdentity, whatever game.status
    // holds.
    if (id == 0) {
        db.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, JulDate, WhenPlayedTime, Location, umpfirst, ATeamID, "
                                  "ALeagueID, HTeamID, HLeagueID, HomeSide, AR, AH, AE, HR, HH, HE, Comments, Status, "
                                  "ImportedFrom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList(values) << frame::gameStatusText(frame::GameStatus::Sched) << frame::newGameIdentity());
        id = qint32(db.lastInsertId());
    } else {
        // Without asLoaded no comparison is made, and the update overwrites every listed column.
        if (asLoaded != nullptr) {
            refuseChangedElsewhere(game, *asLoaded);
        }
        QVariantList update = values;
        update << game.status << id;
        db.execute(
            QStringLiteral("UPDATE Game SET WhenPlayed = ?, JulDate = ?, WhenPlayedTime = ?, Location = ?, "
                           "umpfirst = ?, ATeamID = ?, ALeagueID = ?, HTeamID = ?, HLeagueID = ?, HomeSide = ?, "
                           "AR = ?, AH = ?, AE = ?, HR = ?, HH = ?, HE = ?, Comments = ?, Status = ? WHERE ID = ?"),
            update);
        // No row matched the id, so the error goes out before the commit.
        if (db.changes() == 0) {
            throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("The game is no longer in the database."));
        }
    }
    unit.commit();
    return id;
}

} // namespace games
