/*
 * Reads leagues and teams into records, writes one team with its derived win percentage, and
 * deletes a team's statistics or the team itself. deleteTeam works in one transaction. It refuses
 * while the given current game is unfinished, and otherwise passes each unfinished game of the
 * team to deleteGame. It removes the team with its statistics and players only when none of its
 * games is Final.
 */
#include "roster/TeamRecords.h"

#include <QVariant>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "platform/Numbers.h"
#include "platform/dao/Transaction.h"
#include "roster/GameDeletion.h"
#include "roster/PlayerRecords.h"
#include "roster/Rows.h"

namespace roster {

namespace {

using detail::textOf;

// A Null color stays "no color" rather than 0, and colorValue writes it back as Null, so a round
// trip keeps it.
std::optional<qint32> color(const QVariant& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return qint32(v.toLongLong());
}

qint64 leadingNumber(const QString& box)
{
    return platform::roundHalfEven(platform::val(box));
}

bool isFinal(const QVariant& status)
{
    return frame::isGameStatus(textOf(status), frame::GameStatus::Final);
}

QVariant colorValue(const std::optional<qint32>& c)
{
    return c ? QVariant(*c) : QVariant();
}

} // namespace

std::vector<LeagueEntry> leagues()
{
    std::vector<LeagueEntry> found;
    for (const auto& r : APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID, Name FROM League ORDER BY Name"))) {
        found.push_back({qint32(r.at(0).toLongLong()), textOf(r.at(1))});
    }
    return found;
}

// With a name, only teams of exactly that Name are read; without one, all teams are. Both are
// ordered by Name.
std::vector<TeamRecord> teams(const std::optional<QString>& name)
{
    const QString select = QStringLiteral("SELECT ID, Name, LeagueID, Coach, City, Scorekeeper, Comments, BackColor, "
                                          "ForeColor, Wins, Losses, Ties, RuvataID FROM Team ");
    const auto rows = name
        ? APPGLOB::gDatabase.queryRows(select + QStringLiteral("WHERE Name = ? ORDER BY Name"), {*name})
        : APPGLOB::gDatabase.queryRows(select + QStringLiteral("ORDER BY Name"));
    std::vector<TeamRecord> found;
    for (const auto& r : rows) {
        TeamRecord t;
        t.id = qint32(r.at(0).toLongLong());
        t.name = textOf(r.at(1));
        // A Null LeagueID reads as 0.
        t.leagueId = qint32(r.at(2).toLongLong());
        t.coach = textOf(r.at(3));
        t.city = textOf(r.at(4));
        t.scoreKeeper = textOf(r.at(5));
        t.comments = textOf(r.at(6));
        t.backColor = color(r.at(7));
        t.foreColor = color(r.at(8));
        t.wins = textOf(r.at(9));
        t.losses = textOf(r.at(10));
        t.ties = textOf(r.at(11));
        t.ruvataId = textOf(r.at(12));
        found.push_back(std::move(t));
    }
    return found;
}

double winPct(qint64 wins, qint64 losses, qint64 ties)
{
    // Ties count as games played: 6 wins, 3 losses and 1 tie give 6/10 = 0.6. With no games the
    // result is 0 rather than a division by zero.
    const qint64 games = wins + losses + ties;
    return games > 0 ? double(wins) / double(games) : 0.0;
}

qint32 saveTeam(const TeamRecord& record)
{
    dao::Database& db = APPGLOB::gDatabase;
    // Each box is parsed once, and the same numbers go into the row and into winPct, so the stored
    // WinPct always matches the stored counts.
    const qint64 w = leadingNumber(record.wins);
    const qint64 l = leadingNumber(record.losses);
    const qint64 t = leadingNumber(record.ties);
    const QVariantList values {record.name,
        record.leagueId,
        record.comments,
        record.coach,
        record.city,
        record.scoreKeeper,
        colorValue(record.backColor),
        colorValue(record.foreColor),
        w,
        l,
        t,
        winPct(w, l, t)};
    dao::Transaction unit(db);
    qint32 id = record.id;
    if (id != 0) {
        db.execute(QStringLiteral("UPDATE Team SET Name = ?, LeagueID = ?, Comments = ?, Coach = ?, City = ?, "
                                  "Scorekeeper = ?, BackColor = ?, ForeColor = ?, Wins = ?, Losses = ?, Ties = ?, "
                                  "WinPct = ? WHERE ID = ?"),
            QVariantList(values) << id);
        if (db.changes() == 0) {
            // The team's row is gone: this returns 0 without committing, where savePlayer would
            // throw.
            return 0;
        }
    } else {
        db.execute(QStringLiteral("INSERT INTO Team (Name, LeagueID, Comments, Coach, City, Scorekeeper, BackColor, "
                                  "ForeColor, Wins, Losses, Ties, WinPct) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
        // The new key is narrowed to the 32 bits of a team id.
        id = qint32(db.lastInsertId());
    }
    unit.commit();
    return id;
}

void deleteTeamStats(qint32 teamId)
{
    detail::inOneUnit([teamId](dao::Database& db) {
        db.execute(QStringLiteral("DELETE FROM Stats WHERE TeamID = ?"), {teamId});
        db.execute(QStringLiteral("DELETE FROM StatsYTD WHERE TeamID = ?"), {teamId});
    });
}

TeamDeletion deleteTeam(qint32 teamId, qint32 currentGameId)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    const auto games = db.queryRows(
        QStringLiteral("SELECT ID, Status FROM Game WHERE ATeamID = ? OR HTeamID = ? ORDER BY ID"), {teamId, teamId});
    // This pass decides the refusal before anything is deleted, so a refused deletion changes
    // nothing.
    for (const auto& g : games) {
        if (currentGameId != 0 && g.at(0).toLongLong() == currentGameId && !isFinal(g.at(1))) {
            return TeamDeletion::RefusedCurrentGame;
        }
    }
    bool finalSeen = false;
    for (const auto& g : games) {
        if (isFinal(g.at(1))) {
            finalSeen = true;
        } else {
            static_cast<void>(deleteGame(qint32(g.at(0).toLongLong()))); // not Final: no take-out to fail
        }
    }
    // A single Final game keeps the team, its players and its statistics; only its unfinished
    // games were deleted above.
    if (!finalSeen) {
        // Its statistics rows first, season rows too, which would otherwise name players who are
        // gone: a player traded away whose games a kept team counts stays.
        db.execute(QStringLiteral("DELETE FROM Stats WHERE TeamID = ?"), {teamId});
        db.execute(QStringLiteral("DELETE FROM StatsYTD WHERE TeamID = ?"), {teamId});
        // This runs after the two DELETEs, so only rows that other teams count can still keep one
        // of its players.
        deleteTeamPlayers(db, {teamId});
        db.execute(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {teamId});
    }
    unit.commit();
    // The outcome follows from finalSeen alone, since the refusal has already returned.
    return finalSeen ? TeamDeletion::KeptForFinalGames : TeamDeletion::Deleted;
}

} // namespace roster
