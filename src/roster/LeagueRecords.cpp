#include "roster/LeagueRecords.h"

#include <algorithm>
#include <set>

#include <QVariant>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "roster/GameDeletion.h"
#include "roster/PlayerRecords.h"
#include "roster/Rows.h"
#include "roster/TeamRecords.h"
#include "statistics/StatCalc.h"

namespace roster {

namespace {

using detail::textOf;

qint32 idOf(const QVariant& v)
{
    return qint32(v.toLongLong());
}

// What a league's deletion takes: the games to delete (each once, though a game between two of its
// teams is met for both) and, per team, whether a Final game against another league (stored with the
// game, or its opponent's league now) keeps it.
struct DeletionPlan
{
    std::vector<qint32> games;
    std::vector<qint32> teams; // deleted
    bool teamKept = false;
};

DeletionPlan planDeletion(dao::Database& db, qint32 leagueId)
{
    DeletionPlan plan;
    std::set<qint32> seen;
    const auto teams = db.queryRows(QStringLiteral("SELECT ID FROM Team WHERE LeagueID = ? ORDER BY ID"), {leagueId});
    for (const auto& t : teams) {
        const qint32 teamId = idOf(t.at(0));
        bool deletable = true;
        // A team moved to another league since (the team window changes no game's stored leagues)
        // keeps the Final games it played here: they count in its season and standings there.
        const auto games = db.queryRows(
            QStringLiteral(
                "SELECT g.ID, g.ALeagueID, g.HLeagueID, g.Status, "
                "EXISTS (SELECT 1 FROM Team t WHERE t.ID IN (g.ATeamID, g.HTeamID) AND t.LeagueID IS NOT ?2) "
                "FROM Game g WHERE g.ATeamID = ?1 OR g.HTeamID = ?1 ORDER BY g.ID"),
            {teamId, leagueId});
        for (const auto& g : games) {
            const bool final = frame::isGameStatus(textOf(g.at(3)), frame::GameStatus::Final);
            const bool ownLeague
                = g.at(1).toLongLong() == leagueId && g.at(2).toLongLong() == leagueId && g.at(4).toLongLong() == 0;
            if (!final || ownLeague) {
                if (seen.insert(idOf(g.at(0))).second) {
                    plan.games.push_back(idOf(g.at(0)));
                }
            } else {
                deletable = false;
            }
        }
        if (deletable) {
            plan.teams.push_back(teamId);
        } else {
            plan.teamKept = true;
        }
    }
    return plan;
}

} // namespace

std::vector<LeagueRecord> leagueRecords()
{
    std::vector<LeagueRecord> found;
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID, Name, Innings, Comments, RuvataID FROM League ORDER BY Name"));
    for (const auto& r : rows) {
        const std::optional<qint32> innings = r.at(2).isNull() ? std::nullopt : std::optional(idOf(r.at(2)));
        found.push_back({idOf(r.at(0)), textOf(r.at(1)), innings, textOf(r.at(3)), textOf(r.at(4))});
    }
    return found;
}

std::optional<qint32> inningsFromText(const QString& text)
{
    const double typed = platform::val(text);
    if (typed == 0) {
        return std::nullopt;
    }
    // Far outside any league's range either way; bounded so that the rounding cannot overflow.
    return qint32(platform::roundHalfEven(std::clamp(typed, -1.0e6, 1.0e6)));
}

bool inningsAllowed(qint32 innings)
{
    return innings >= MIN_LEAGUE_INNINGS && innings <= MAX_LEAGUE_INNINGS;
}

qint32 saveLeague(const LeagueRecord& record)
{
    return detail::inOneUnit([&record](dao::Database& db) {
        const QVariantList values {
            record.name, record.innings ? QVariant(*record.innings) : QVariant(), record.comments};
        if (record.id == 0) {
            db.execute(QStringLiteral("INSERT INTO League (Name, Innings, Comments) VALUES (?, ?, ?)"), values);
            return qint32(db.lastInsertId());
        }
        db.execute(QStringLiteral("UPDATE League SET Name = ?, Innings = ?, Comments = ? WHERE ID = ?"),
            QVariantList(values) << record.id);
        return db.changes() == 0 ? 0 : record.id;
    });
}

std::vector<Standing> standings(qint32 leagueId)
{
    std::vector<Standing> found;
    const auto rows = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Name, Wins, Losses, Ties, WinPct FROM Team "
                                                                  "WHERE LeagueID = ? "
                                                                  "ORDER BY WinPct DESC, Wins DESC, Name DESC"),
        {leagueId});
    for (const auto& r : rows) {
        found.push_back(
            {textOf(r.at(0)), r.at(1).toLongLong(), r.at(2).toLongLong(), r.at(3).toLongLong(), r.at(4).toDouble()});
    }
    return found;
}

void recalcStandings(qint32 leagueId)
{
    detail::inOneUnit([leagueId](dao::Database& db) {
        // The count below takes in the Final games that were given no standings outcome (statistics
        // entered by hand, a download's played game); each first takes the outcome its runs show in
        // both teams' standings, as a finalized game has, so that taking it out later (deletion,
        // unfinalize) removes what is counted, and an opponent of another league counts it too.
        for (const auto& g : db.queryRows(QStringLiteral("SELECT ID FROM Game WHERE Status = ?1 AND HandEntered <> 0 "
                                                         "AND EXISTS (SELECT 1 FROM Team t WHERE t.LeagueID = ?2 AND "
                                                         "t.ID IN (Game.ATeamID, Game.HTeamID)) ORDER BY ID"),
                 {frame::gameStatusText(frame::GameStatus::Final), leagueId})) {
            STATCALC::applyHandEnteredOutcome(idOf(g.at(0)));
        }
        // Seen from team ?1: a game it visited compares AR with HR, one at home HR with AR; missing
        // runs compare neither way and so make a tie. A game against itself counts once, as visitor.
        const QString count = QStringLiteral("SELECT "
                                             "COALESCE(SUM(CASE WHEN ATeamID = ?1 THEN AR > HR ELSE HR > AR END), 0), "
                                             "COALESCE(SUM(CASE WHEN ATeamID = ?1 THEN AR < HR ELSE HR < AR END), 0), "
                                             "COUNT(*) "
                                             "FROM Game WHERE (ATeamID = ?1 OR HTeamID = ?1) AND Status = ?2");
        const auto teams
            = db.queryRows(QStringLiteral("SELECT ID FROM Team WHERE LeagueID = ? ORDER BY ID"), {leagueId});
        for (const auto& t : teams) {
            const qint32 teamId = idOf(t.at(0));
            const auto r = db.queryRows(count, {teamId, frame::gameStatusText(frame::GameStatus::Final)}).value(0);
            const qint64 wins = r.value(0).toLongLong();
            const qint64 losses = r.value(1).toLongLong();
            const qint64 ties = r.value(2).toLongLong() - wins - losses;
            db.execute(QStringLiteral("UPDATE Team SET Wins = ?, Losses = ?, Ties = ?, WinPct = ? WHERE ID = ?"),
                {wins, losses, ties, winPct(wins, losses, ties), teamId});
        }
    });
}

LeagueDeletion deleteLeague(qint32 leagueId, qint32 currentGameId)
{
    return detail::inOneUnit([leagueId, currentGameId](dao::Database& db) {
        const DeletionPlan plan = planDeletion(db, leagueId);
        if (currentGameId != 0 && std::find(plan.games.begin(), plan.games.end(), currentGameId) != plan.games.end()) {
            return LeagueDeletion::RefusedCurrentGame;
        }
        for (qint32 gameId : plan.games) {
            // A Final game that could not be taken out of the season stops the whole deletion.
            if (!deleteGame(gameId)) {
                throw dao::Error(dao::Error::NoCurrentRecord,
                    QStringLiteral("The game (ID %1) could not be taken out of the season.").arg(gameId));
            }
        }
        // Every team's statistics rows before any player: a player traded between two of its teams
        // is named by no row once both teams' rows are gone, one traded to a team that stays is.
        for (qint32 teamId : plan.teams) {
            for (const char* table : {"Stats", "StatsYTD"}) {
                db.execute(QStringLiteral("DELETE FROM %1 WHERE TeamID = ?").arg(QLatin1String(table)), {teamId});
            }
        }
        deleteTeamPlayers(db, plan.teams);
        for (qint32 teamId : plan.teams) {
            db.execute(QStringLiteral("DELETE FROM Team WHERE ID = ?"), {teamId});
        }
        if (plan.teamKept) {
            return LeagueDeletion::KeptTeams;
        }
        db.execute(QStringLiteral("DELETE FROM League WHERE ID = ?"), {leagueId});
        return LeagueDeletion::Deleted;
    });
}

} // namespace roster
