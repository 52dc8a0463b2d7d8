#include <algorithm>
#include <map>
#include <utility>

#include <QStringList>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameStatus.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Reader.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "statistics/GameCount.h"
#include "statistics/StatCalc.h"

namespace STATCALC {

namespace {

using detail::countingColumnList;
using detail::fitsColumn;
using detail::PlayerLine;

const QString FINAL = frame::gameStatusText(frame::GameStatus::Final);
const QString IN_PROG = frame::gameStatusText(frame::GameStatus::InProg);

struct Outcome
{
    bool tie = true;
    qint32 winner = 0;
    qint32 loser = 0;
};

struct GameRow
{
    qint32 visitor = 0;
    qint32 home = 0;
    Outcome outcome;
    bool standings = true; // false: the game was added by hand without moving the standings
};

qint32 toLong(const QVariant& v)
{
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

// The outcome the runs show; equal or missing runs are a tie.
Outcome outcomeOfRuns(const QVariant& ar, const QVariant& hr, qint32 visitor, qint32 home)
{
    if (ar.isNull() || hr.isNull() || ar.toLongLong() == hr.toLongLong()) {
        return {};
    }
    const bool visitorWon = ar.toLongLong() > hr.toLongLong();
    return {false, visitorWon ? visitor : home, visitorWon ? home : visitor};
}

// The Game row, checked for the direction asked, with the outcome to apply: when adding, the one
// the stored runs show (equal or missing runs are a tie); when taking out, the one recorded when
// the game was added (WinningTeamID, 0 for a tie), whatever the runs show now, and none at all for a
// game whose statistics were entered by hand (HandEntered), which never moved the standings.
GameRow readGame(dao::Database& db, qint32 gameId, bool add)
{
    const auto rows = db.queryRows(
        QStringLiteral("SELECT ATeamID, HTeamID, AR, HR, Status, WinningTeamID, HandEntered FROM Game WHERE ID = ?"),
        {gameId});
    if (rows.isEmpty()) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("The game (ID %1) is not in the database.").arg(gameId));
    }
    const QVariantList& r = rows.first();
    GameRow g;
    g.visitor = toLong(r.at(0));
    g.home = toLong(r.at(1));
    const bool isFinal = r.at(4).toString() == FINAL;
    if (add && isFinal) {
        throw dao::Error(ERR_ALREADY_ADDED, QStringLiteral("The game's statistics are already in the season totals."));
    }
    if (!add && !isFinal) {
        throw dao::Error(
            ERR_NOT_ADDED, QStringLiteral("The game is not finalized; its statistics are not in the season totals."));
    }
    if (add) {
        g.outcome = outcomeOfRuns(r.at(2), r.at(3), g.visitor, g.home);
    } else if (toLong(r.at(6)) != 0) {
        g.standings = false;
    } else {
        const qint32 winner = toLong(r.at(5));
        if (winner != 0) {
            if (winner != g.visitor && winner != g.home) {
                throw dao::Error(ERR_OUTCOME,
                    QStringLiteral("The recorded winner (team ID %1) is neither team of the game.").arg(winner));
            }
            g.outcome = {false, winner, winner == g.visitor ? g.home : g.visitor};
        }
    }
    return g;
}

// The game's Stats rows as stored, for a game added without a recount or taken out.
std::vector<PlayerLine> readGameLines(dao::Database& db, qint32 gameId)
{
    dao::Reader rows(db,
        QStringLiteral("SELECT PlayerID, TeamID, ") + countingColumnList()
            + QStringLiteral(" FROM Stats WHERE GameID = ? ORDER BY PlayerID, StatsID"),
        {gameId});
    std::vector<PlayerLine> lines;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariantList r = rows.row();
        PlayerLine l;
        l.playerId = toLong(r.at(0));
        l.teamId = toLong(r.at(1));
        l.counts.reserve(size_t(r.size() - 2));
        for (qsizetype i = 2; i < r.size(); ++i) {
            l.counts.push_back(toLong(r.at(i))); // a missing value counts as 0
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

struct SeasonRow
{
    qint64 statsId = 0; // 0 = to be created
    qint32 playerId = 0;
    qint32 teamId = 0;
    std::vector<qint64> counts;
    bool changed = false;
};

// The teams whose season rows the game's lines go to: both teams of the game, and any other team a
// line was counted for (a player without a Roster row of the game counts for the team he is on).
QList<qint32> seasonTeams(const GameRow& game, const std::vector<PlayerLine>& gameLines)
{
    QList<qint32> teams = {game.visitor, game.home};
    for (const auto& l : gameLines) {
        if (!teams.contains(l.teamId)) {
            teams << l.teamId;
        }
    }
    return teams;
}

// "(?, ?, ...)" and the ids to bind to it.
QString idList(const QList<qint32>& ids, QVariantList& params)
{
    for (const qint32 id : ids) {
        params << id;
    }
    return QStringLiteral("(") + detail::placeholders(ids.size()) + QStringLiteral(")");
}

// Season rows after the game's lines were added (sign +1) or taken off (-1). A line goes to the
// season row of its player and its team, the team he played for in that game, so a player traded
// since keeps each team's games apart; a player without one gets a new row under that team.
std::vector<SeasonRow> sumSeason(
    dao::Database& db, const QList<qint32>& teams, const std::vector<PlayerLine>& gameLines, int sign)
{
    QVariantList params;
    const QString teamList = idList(teams, params);
    dao::Reader rows(db,
        QStringLiteral("SELECT StatsID, PlayerID, TeamID, ") + countingColumnList()
            + QStringLiteral(" FROM StatsYTD WHERE Period = 'YTD' AND TeamID IN ") + teamList
            + QStringLiteral(" ORDER BY PlayerID, StatsID"),
        params);
    std::vector<SeasonRow> season;
    std::map<std::pair<qint32, qint32>, size_t> byPlayerAndTeam;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariantList r = rows.row();
        SeasonRow s;
        s.statsId = r.at(0).toLongLong();
        s.playerId = toLong(r.at(1));
        s.teamId = toLong(r.at(2));
        for (qsizetype i = 3; i < r.size(); ++i) {
            s.counts.push_back(r.at(i).isNull() ? 0 : r.at(i).toLongLong());
        }
        byPlayerAndTeam.emplace(std::pair {s.playerId, s.teamId}, season.size()); // the first is his
        season.push_back(std::move(s));
    }
    std::vector<const PlayerLine*> ordered;
    for (const auto& l : gameLines) {
        ordered.push_back(&l);
    }
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->playerId < b->playerId; });
    for (const PlayerLine* l : ordered) {
        const std::pair key {l->playerId, l->teamId};
        auto it = byPlayerAndTeam.find(key);
        if (it == byPlayerAndTeam.end()) {
            SeasonRow s;
            s.playerId = l->playerId;
            s.teamId = l->teamId;
            s.counts.assign(l->counts.size(), 0);
            it = byPlayerAndTeam.emplace(key, season.size()).first;
            season.push_back(std::move(s));
        }
        SeasonRow& s = season[it->second];
        for (size_t i = 0; i < s.counts.size() && i < l->counts.size(); ++i) {
            s.counts[i] += sign * qint64(l->counts[i]);
        }
        s.changed = true;
    }
    return season;
}

void checkSeasonFits(dao::Database& db, const std::vector<SeasonRow>& season)
{
    for (const auto& s : season) {
        if (s.changed) {
            detail::checkSeasonTotals(db, s.playerId, s.counts);
        }
    }
}

void writeSeason(dao::Database& db, const std::vector<SeasonRow>& season)
{
    const QString now = detail::compiledNow();
    for (const auto& s : season) {
        if (s.changed) {
            detail::writeSeasonRow(db, s.statsId, s.teamId, s.playerId, s.counts, now);
        }
    }
}

struct TeamStanding
{
    qint32 id = 0;
    qint64 wins = 0;
    qint64 losses = 0;
    qint64 ties = 0;
};

// Both teams' standings moved by one game (step +1 or -1). A team id without a Team row is passed
// over.
std::vector<TeamStanding> moveStandings(dao::Database& db, const GameRow& game, int step)
{
    if (!game.standings) {
        return {};
    }
    const auto rows
        = db.queryRows(QStringLiteral("SELECT ID, Wins, Losses, Ties FROM Team WHERE ID = ? OR ID = ? ORDER BY ID"),
            {game.visitor, game.home});
    std::vector<TeamStanding> teams;
    for (const auto& r : rows) {
        teams.push_back({toLong(r.at(0)), r.at(1).toLongLong(), r.at(2).toLongLong(), r.at(3).toLongLong()});
    }
    for (auto& t : teams) {
        if (game.outcome.tie) {
            t.ties += step;
            continue;
        }
        // A team that played itself gets the win and the loss.
        if (t.id == game.outcome.winner) {
            t.wins += step;
        }
        if (t.id == game.outcome.loser) {
            t.losses += step;
        }
    }
    for (const auto& t : teams) {
        for (const qint64 v : {t.wins, t.losses, t.ties}) {
            if (!fitsColumn(v)) {
                throw dao::Error(dao::Error::ValueOutOfRange,
                    QStringLiteral("Overflow: the standings of team ID %1 do not fit the Team table.").arg(t.id));
            }
        }
    }
    return teams;
}

void writeStandings(dao::Database& db, const std::vector<TeamStanding>& teams)
{
    for (const auto& t : teams) {
        const qint64 played = t.wins + t.losses + t.ties;
        const double pct = played == 0 ? 0.0 : double(t.wins) / double(played);
        db.execute(QStringLiteral("UPDATE Team SET Wins = ?, Losses = ?, Ties = ?, WinPct = ? WHERE ID = ?"),
            {t.wins, t.losses, t.ties, pct, t.id});
    }
}

// Everything of one addition or subtraction, planned in memory and checked before the first write.
void accumulate(
    dao::Database& db, qint32 gameId, bool add, bool recount, const statistics::GameOverDecisions& decisions)
{
    const GameRow game = readGame(db, gameId, add);

    std::optional<detail::GameCount> count;
    std::vector<PlayerLine> gameLines;
    if (add && recount) {
        count = detail::countGame(db, gameId, game.visitor, game.home, decisions);
        if (!count) {
            throw dao::Error(ERR_NO_PLAYS, QStringLiteral("The game has no plays to count."));
        }
        detail::checkFits(db, *count);
        gameLines = count->lines;
    } else {
        gameLines = readGameLines(db, gameId);
    }
    const int step = add ? 1 : -1;
    const QList<qint32> teams = seasonTeams(game, gameLines);
    const std::vector<SeasonRow> season = sumSeason(db, teams, gameLines, step);
    checkSeasonFits(db, season);
    const std::vector<TeamStanding> standings = moveStandings(db, game, step);

    if (count) {
        detail::writeGameCount(db, *count);
    }
    if (add) {
        fmCalcDerivedStats(QStringLiteral("Stats.GameID = ?"), QStringLiteral("Stats"), {gameId});
    }
    writeSeason(db, season);
    QVariantList teamParams;
    const QString teamList = idList(teams, teamParams);
    fmCalcDerivedStats(QStringLiteral("StatsYTD.\"Type\" = 'Player' AND StatsYTD.TeamID IN ") + teamList,
        QStringLiteral("StatsYTD"),
        teamParams);
    if (!add) {
        db.execute(QStringLiteral("DELETE FROM Stats WHERE GameID = ?"), {gameId});
    }
    writeStandings(db, standings);
    if (add) {
        db.execute(QStringLiteral("UPDATE Game SET Status = ?, WinningTeamID = ?, HandEntered = 0 WHERE ID = ?"),
            {FINAL, game.outcome.tie ? 0 : game.outcome.winner, gameId});
    } else {
        db.execute(QStringLiteral("UPDATE Game SET Status = ?, HandEntered = 0 WHERE ID = ?"), {IN_PROG, gameId});
    }
}

void report(int number, const QString& description)
{
    platform::msgBox(QStringLiteral("Error accumulating stats\r\n%1:  %2").arg(number).arg(description),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Stats Accumulation"));
}

} // namespace

bool fmCountGameStats(qint32 gameId, const statistics::GameOverDecisions& decisions)
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    const auto [visitor, home] = detail::gameTeams(db, gameId);
    const auto count = detail::countGame(db, gameId, visitor, home, decisions);
    if (!count) {
        db.execute(QStringLiteral("DELETE FROM Inning WHERE GameID = ?"), {gameId});
        unit.commit();
        return false;
    }
    detail::checkFits(db, *count);
    detail::writeGameCount(db, *count);
    unit.commit();
    return true;
}

void applyHandEnteredOutcome(qint32 gameId)
{
    applyHandEnteredOutcome(APPGLOB::gDatabase, gameId);
}

void applyHandEnteredOutcome(dao::Database& db, qint32 gameId)
{
    dao::Transaction unit(db);
    const auto rows = db.queryRows(
        QStringLiteral("SELECT ATeamID, HTeamID, AR, HR FROM Game WHERE ID = ? AND Status = ? AND HandEntered <> 0"),
        {gameId, FINAL});
    if (!rows.isEmpty()) {
        const QVariantList& r = rows.first();
        GameRow game;
        game.visitor = toLong(r.at(0));
        game.home = toLong(r.at(1));
        game.outcome = outcomeOfRuns(r.at(2), r.at(3), game.visitor, game.home);
        writeStandings(db, moveStandings(db, game, 1));
        db.execute(QStringLiteral("UPDATE Game SET WinningTeamID = ?, HandEntered = 0 WHERE ID = ?"),
            {game.outcome.tie ? 0 : game.outcome.winner, gameId});
    }
    unit.commit();
}

bool takeOutStandingsOutcome(dao::Database& db, qint32 gameId)
{
    dao::Transaction unit(db);
    const bool counted = db.queryValue(QStringLiteral("SELECT count(*) FROM Game WHERE ID = ? AND Status = ? AND "
                                                      "HandEntered = 0"),
                               {gameId, FINAL})
                             .toLongLong()
        > 0;
    if (counted) {
        writeStandings(db, moveStandings(db, readGame(db, gameId, false), -1));
    }
    unit.commit();
    return counted;
}

bool fmAccumulateStats(qint32 gameId, bool add, bool recount, const statistics::GameOverDecisions& decisions)
{
    dao::Database& db = APPGLOB::gDatabase;
    try {
        dao::Transaction unit(db);
        accumulate(db, gameId, add, recount, decisions);
        unit.commit();
        return true;
    } catch (const dao::Error& e) {
        report(e.number(), e.description());
    } catch (const std::exception& e) {
        report(0, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace STATCALC
