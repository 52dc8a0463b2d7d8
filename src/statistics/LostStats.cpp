#include "statistics/LostStats.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QStringList>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameStatus.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Reader.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "statistics/GameCount.h"
#include "statistics/StatCalc.h"
#include "statistics/StatColumns.h"

namespace statistics {

namespace {

namespace col = STATCALC::col;
using STATCALC::detail::countingColumnList;
using Counts = std::vector<qint64>; // by position in frame::statsCountingColumns()

qint64 number(const QVariant& v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

// Rows read by sql, whose first two columns are the row's key in the map, its third a number kept
// with it (its StatsID) and the rest its counting columns; of two rows of one key the first is kept.
std::map<std::pair<qint64, qint64>, std::pair<qint64, std::vector<qint64>>> countsOf(
    dao::Database& db, const QString& sql, const QVariantList& params)
{
    std::map<std::pair<qint64, qint64>, std::pair<qint64, std::vector<qint64>>> rows;
    dao::Reader read(db, sql, params);
    for (; !read.eof(); read.moveNext()) {
        const QVariantList r = read.row();
        std::vector<qint64> counts;
        for (qsizetype i = 3; i < r.size(); ++i) {
            counts.push_back(number(r.at(i)));
        }
        rows.emplace(std::pair {number(r.at(0)), number(r.at(1))}, std::pair {number(r.at(2)), std::move(counts)});
    }
    return rows;
}

// The sums of a player's game rows of the team's Final games, by counting column.
Counts gameRowSums(dao::Database& db, qint32 teamId, qint32 playerId)
{
    static const QString sql = [] {
        QStringList sums;
        for (const QString& c : frame::statsCountingColumns()) {
            sums << QStringLiteral("coalesce(sum(Stats.%1), 0)").arg(dao::quoteIdent(c));
        }
        return QStringLiteral("SELECT %1 FROM Stats JOIN Game ON Game.ID = Stats.GameID WHERE Stats.TeamID = ? AND "
                              "Stats.PlayerID = ? AND Game.Status = ?")
            .arg(sums.join(QStringLiteral(", ")));
    }();
    Counts sums;
    for (const QVariant& v :
        db.queryRows(sql, {teamId, playerId, frame::gameStatusText(frame::GameStatus::Final)}).value(0)) {
        sums.push_back(number(v));
    }
    sums.resize(size_t(frame::statsCountingColumns().size()), 0);
    return sums;
}

// The player's season row of the team (the first, as the season accumulation takes it); none when
// there is none.
std::optional<Counts> seasonRow(dao::Database& db, qint32 teamId, qint32 playerId)
{
    const QList<QVariantList> rows = db.queryRows(QStringLiteral("SELECT ") + countingColumnList()
            + QStringLiteral(" FROM StatsYTD WHERE TeamID = ? AND PlayerID = ? AND Period = 'YTD' ORDER BY StatsID "
                             "LIMIT 1"),
        {teamId, playerId});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    Counts counts;
    for (const QVariant& v : rows.first()) {
        counts.push_back(number(v));
    }
    return counts;
}

// Whether a game row keeps the floors the statistics viewer's corrections hold it to: at-bats not
// below the hits and strikeouts, hits not below the singles, doubles, triples and home runs.
bool keepsItsFloors(const Counts& c)
{
    const auto at = [&c](col::Id id) {
        return c[size_t(col::position(id))];
    };
    const qint64 hits = at(col::StatSingles) + at(col::StatDoubles) + at(col::StatTriples) + at(col::StatHRs);
    return at(col::StatAtBats) >= hits + at(col::StatStrikeoutsL) + at(col::StatStrikeoutsS)
        && at(col::StatHits) >= hits;
}

// The count of a Final game from its plays with decisions, where its kept rows (and, with strict, its
// Inning rows and the runs and hits of its Game row) are what the count gives; none where they are
// not, or the game has no plays.
std::optional<STATCALC::detail::GameCount> countedAsKept(
    dao::Database& db, qint32 gameId, const GameOverDecisions& decisions, bool strict)
{
    const auto [visitor, home] = STATCALC::detail::gameTeams(db, gameId);
    auto count = STATCALC::detail::countGame(db, gameId, visitor, home, decisions);
    if (!count) {
        return std::nullopt;
    }
    // A player has one row of a game: the rows kept, by player.
    const auto kept = countsOf(db,
        QStringLiteral("SELECT PlayerID, 0, StatsID, ") + countingColumnList()
            + QStringLiteral(" FROM Stats WHERE GameID = ? ORDER BY PlayerID, StatsID"),
        {gameId});
    size_t given = 0;
    for (const auto& line : count->lines) {
        const auto held = kept.find({line.playerId, 0});
        if (held == kept.end()) {
            continue;
        }
        ++given;
        const std::vector<qint64>& was = held->second.second;
        for (size_t i = 0; i < line.counts.size(); ++i) {
            if (i >= was.size() || was[i] != line.counts[i]) {
                return std::nullopt;
            }
        }
    }
    if (given != kept.size()) {
        return std::nullopt; // a kept row the count does not give
    }
    if (strict) {
        // The line score the count gives, against the Inning rows kept and the Game row's runs and hits.
        const auto& totals = count->innings.empty() ? std::array<STATCALC::detail::HalfLine, 2> {} : count->innings[0];
        const QList<QVariantList> game
            = db.queryRows(QStringLiteral("SELECT AR, AH, HR, HH FROM Game WHERE ID = ?"), {gameId});
        if (game.isEmpty() || number(game.first().at(0)) != totals[0].runs
            || number(game.first().at(1)) != totals[0].hits || number(game.first().at(2)) != totals[1].runs
            || number(game.first().at(3)) != totals[1].hits) {
            return std::nullopt;
        }
        for (const QVariantList& r :
            db.queryRows(QStringLiteral("SELECT Num, Half, Runs, Hits FROM Inning WHERE GameID = ?"), {gameId})) {
            const qint64 n = number(r.at(0));
            const qint64 half = number(r.at(1));
            if (n < 0 || size_t(n) >= count->innings.size() || half < 1 || half > 2
                || count->innings[size_t(n)][size_t(half - 1)].runs != number(r.at(2))
                || count->innings[size_t(n)][size_t(half - 1)].hits != number(r.at(3))) {
                return std::nullopt;
            }
        }
    }
    return count;
}

QList<qint32> inOrder(const QSet<qint32>& ids)
{
    QList<qint32> ordered(ids.begin(), ids.end());
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

} // namespace

GameRowsPutBack putBackLostGameRows(
    const QList<LostGameRow>& lost, const std::function<GameOverDecisions(qint32)>& decisionsOf, bool strict)
{
    dao::Database& db = APPGLOB::gDatabase;
    const QString finalText = frame::gameStatusText(frame::GameStatus::Final);
    GameRowsPutBack done;
    std::map<qint32, QList<LostGameRow>> byGame;
    for (const LostGameRow& r : lost) {
        byGame[r.gameId] << r;
    }

    // The rows to put back, each with the counts it is to hold.
    struct Line
    {
        LostGameRow row;
        Counts counts;
    };

    std::vector<Line> lines;
    for (const auto& [gameId, rows] : byGame) {
        const QList<QVariantList> game
            = db.queryRows(QStringLiteral("SELECT Status, HandEntered FROM Game WHERE ID = ?"), {gameId});
        if (game.isEmpty() || game.first().at(0).toString() != finalText) {
            done.shortGames << gameId;
            continue;
        }
        if (db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {gameId}).toLongLong() == 0) {
            done.noPlays << gameId;
            continue;
        }
        if (number(game.first().at(1)) != 0) {
            done.handEntered << gameId;
            continue;
        }
        const auto count = countedAsKept(db, gameId, decisionsOf(gameId), strict);
        if (!count) {
            done.shortGames << gameId;
            continue;
        }
        STATCALC::detail::checkFits(db, *count);
        std::vector<Line> found;
        bool counted = true;
        for (const LostGameRow& r : rows) {
            if (db.queryValue(QStringLiteral("SELECT count(*) FROM Player WHERE ID = ?"), {r.playerId}).toLongLong()
                == 0) {
                continue;
            }
            const auto line = std::find_if(count->lines.begin(), count->lines.end(), [&r](const auto& l) {
                return l.playerId == r.playerId && l.teamId == r.teamId;
            });
            if (line == count->lines.end()) {
                counted = false; // a row the plays do not give: they are not those it was counted from
                break;
            }
            found.push_back({r, Counts(line->counts.begin(), line->counts.end())});
        }
        if (!counted) {
            done.shortGames << gameId;
            continue;
        }
        lines.insert(lines.end(), found.begin(), found.end());
    }

    // A player's season row that was kept holds what his game rows held, corrections included.
    std::map<std::pair<qint32, qint32>, std::vector<size_t>> byPlayer;
    for (size_t i = 0; i < lines.size(); ++i) {
        byPlayer[{lines[i].row.teamId, lines[i].row.playerId}].push_back(i);
    }
    QSet<qint32> mayDiffer;
    for (const auto& [who, at] : byPlayer) {
        const std::optional<Counts> season = seasonRow(db, who.first, who.second);
        if (!season) {
            continue;
        }
        const Counts others = gameRowSums(db, who.first, who.second);
        Counts total = others;
        for (const size_t i : at) {
            for (size_t c = 0; c < total.size() && c < lines[i].counts.size(); ++c) {
                total[c] += lines[i].counts[c];
            }
        }
        if (total == *season) {
            continue;
        }
        const auto lostOfHim = std::count_if(lost.begin(), lost.end(), [&who](const LostGameRow& r) {
            return r.teamId == who.first && r.playerId == who.second;
        });
        if (at.size() == 1 && lostOfHim == 1) {
            Counts rest = *season;
            for (size_t c = 0; c < rest.size() && c < others.size(); ++c) {
                rest[c] -= others[c];
            }
            if (std::all_of(rest.begin(), rest.end(), [](qint64 v) { return v >= 0; }) && keepsItsFloors(rest)) {
                lines[at.front()].counts = rest;
                continue;
            }
        }
        for (const size_t i : at) {
            mayDiffer.insert(lines[i].row.gameId);
        }
    }

    const QString now = STATCALC::detail::compiledNow();
    QSet<qint32> putBack;
    for (const Line& l : lines) {
        STATCALC::detail::PlayerLine line;
        line.playerId = l.row.playerId;
        line.teamId = l.row.teamId;
        line.counts.assign(l.counts.begin(), l.counts.end());
        STATCALC::detail::insertGameLine(db, l.row.gameId, line, now, l.row.statsId);
        STATCALC::fmCalcDerivedStats(QStringLiteral("Stats.StatsID = ?"), QStringLiteral("Stats"), {l.row.statsId});
        putBack.insert(l.row.gameId);
        ++done.rows;
    }
    done.games = inOrder(putBack);
    done.mayDiffer = inOrder(mayDiffer);
    return done;
}

bool addLostSeasonRows(qint32 teamId, const std::optional<QSet<qint32>>& players)
{
    dao::Database& db = APPGLOB::gDatabase;
    QSet<qint32> wanted;
    if (players) {
        wanted = *players;
    } else {
        for (const QVariantList& r : db.queryRows(QStringLiteral("SELECT DISTINCT Stats.PlayerID FROM Stats JOIN Game "
                                                                 "ON Game.ID = Stats.GameID WHERE Stats.TeamID = ? AND "
                                                                 "Game.Status = ?"),
                 {teamId, frame::gameStatusText(frame::GameStatus::Final)})) {
            wanted.insert(qint32(number(r.at(0))));
        }
    }
    const QString now = STATCALC::detail::compiledNow();
    QVariantList made;
    for (const qint32 player : inOrder(wanted)) {
        if (seasonRow(db, teamId, player)) {
            continue;
        }
        const Counts sums = gameRowSums(db, teamId, player);
        STATCALC::detail::checkSeasonTotals(db, player, sums);
        STATCALC::detail::writeSeasonRow(db, 0, teamId, player, sums, now);
        made << db.lastInsertId();
    }
    for (const QVariant& statsId : made) {
        STATCALC::fmCalcDerivedStats(QStringLiteral("StatsYTD.StatsID = ?"), QStringLiteral("StatsYTD"), {statsId});
    }
    return !made.isEmpty();
}

} // namespace statistics
