#include "statistics/LostStats.h"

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

namespace statistics {

namespace {

using STATCALC::detail::countingColumnList;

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
        // The first season row of a player is his, as the season accumulation takes it.
        rows.emplace(std::pair {number(r.at(0)), number(r.at(1))}, std::pair {number(r.at(2)), std::move(counts)});
    }
    return rows;
}

} // namespace

GameLinesMend putBackLostGameLines(qint32 gameId, const GameOverDecisions& decisions, bool strict, qint64* rowsPutBack)
{
    dao::Database& db = APPGLOB::gDatabase;
    const auto [visitor, home] = STATCALC::detail::gameTeams(db, gameId);
    const auto count = STATCALC::detail::countGame(db, gameId, visitor, home, decisions);
    if (!count) {
        return GameLinesMend::Short;
    }
    // A player has one row of a game: the rows kept, by player.
    const auto kept = countsOf(db,
        QStringLiteral("SELECT PlayerID, 0, StatsID, ") + countingColumnList()
            + QStringLiteral(" FROM Stats WHERE GameID = ? ORDER BY PlayerID, StatsID"),
        {gameId});
    std::vector<const STATCALC::detail::PlayerLine*> lacking;
    for (const auto& line : count->lines) {
        const auto held = kept.find({line.playerId, 0});
        if (held == kept.end()) {
            lacking.push_back(&line);
            continue;
        }
        const std::vector<qint64>& was = held->second.second;
        for (size_t i = 0; i < line.counts.size(); ++i) {
            if (i >= was.size() || was[i] != line.counts[i]) {
                return GameLinesMend::Short;
            }
        }
    }
    if (kept.size() + lacking.size() != count->lines.size()) {
        return GameLinesMend::Short; // a kept row the count does not give
    }
    if (strict) {
        // The line score the count gives, against the Inning rows kept and the Game row's runs and hits.
        const auto& totals = count->innings.empty() ? std::array<STATCALC::detail::HalfLine, 2> {} : count->innings[0];
        const QList<QVariantList> game
            = db.queryRows(QStringLiteral("SELECT AR, AH, HR, HH FROM Game WHERE ID = ?"), {gameId});
        if (game.isEmpty() || number(game.first().at(0)) != totals[0].runs
            || number(game.first().at(1)) != totals[0].hits || number(game.first().at(2)) != totals[1].runs
            || number(game.first().at(3)) != totals[1].hits) {
            return GameLinesMend::Short;
        }
        for (const QVariantList& r :
            db.queryRows(QStringLiteral("SELECT Num, Half, Runs, Hits FROM Inning WHERE GameID = ?"), {gameId})) {
            const qint64 n = number(r.at(0));
            const qint64 half = number(r.at(1));
            if (n < 0 || size_t(n) >= count->innings.size() || half < 1 || half > 2
                || count->innings[size_t(n)][size_t(half - 1)].runs != number(r.at(2))
                || count->innings[size_t(n)][size_t(half - 1)].hits != number(r.at(3))) {
                return GameLinesMend::Short;
            }
        }
    }
    if (lacking.empty()) {
        return GameLinesMend::Whole;
    }
    STATCALC::detail::checkFits(db, *count);
    const QString now = STATCALC::detail::compiledNow();
    const qint64 before = db.queryValue(QStringLiteral("SELECT coalesce(max(StatsID), 0) FROM Stats")).toLongLong();
    qint64 added = 0;
    for (const auto* line : lacking) {
        if (db.queryValue(QStringLiteral("SELECT count(*) FROM Player WHERE ID = ?"), {line->playerId}).toLongLong()
            == 0) {
            continue;
        }
        STATCALC::detail::insertGameLine(db, gameId, *line, now);
        ++added;
    }
    STATCALC::fmCalcDerivedStats(
        QStringLiteral("Stats.GameID = ? AND Stats.StatsID > ?"), QStringLiteral("Stats"), {gameId, before});
    if (rowsPutBack) {
        *rowsPutBack += added;
    }
    return added > 0 ? GameLinesMend::PutBack : GameLinesMend::Whole;
}

bool mendSeasonRows(qint32 teamId)
{
    dao::Database& db = APPGLOB::gDatabase;
    const QString finalText = frame::gameStatusText(frame::GameStatus::Final);
    // The sums of the team's game rows of Final games, by player.
    std::map<qint64, std::vector<qint64>> sums;
    {
        const auto rows = countsOf(db,
            QStringLiteral("SELECT Stats.PlayerID, Stats.StatsID, 0, ") + countingColumnList()
                + QStringLiteral(" FROM Stats JOIN Game ON Game.ID = Stats.GameID WHERE Stats.TeamID = ? AND "
                                 "Game.Status = ? ORDER BY Stats.PlayerID, Stats.StatsID"),
            {teamId, finalText});
        for (const auto& [key, row] : rows) {
            std::vector<qint64>& s = sums[key.first];
            s.resize(std::max(s.size(), row.second.size()), 0);
            for (size_t i = 0; i < row.second.size(); ++i) {
                s[i] += row.second[i];
            }
        }
    }
    const auto season = countsOf(db,
        QStringLiteral("SELECT PlayerID, 0, StatsID, ") + countingColumnList()
            + QStringLiteral(" FROM StatsYTD WHERE TeamID = ? AND Period = 'YTD' ORDER BY PlayerID, StatsID"),
        {teamId});
    const QString now = STATCALC::detail::compiledNow();
    QVariantList mended;
    for (const auto& [player, s] : sums) {
        STATCALC::detail::checkSeasonTotals(db, qint32(player), s);
        const auto held = season.find({player, 0});
        if (held == season.end()) {
            STATCALC::detail::writeSeasonRow(db, 0, teamId, qint32(player), s, now);
            mended << db.lastInsertId();
        } else if (held->second.second != s) {
            STATCALC::detail::writeSeasonRow(db, held->second.first, teamId, qint32(player), s, now);
            mended << held->second.first;
        }
    }
    for (const QVariant& statsId : mended) {
        STATCALC::fmCalcDerivedStats(QStringLiteral("StatsYTD.StatsID = ?"), QStringLiteral("StatsYTD"), {statsId});
    }
    return !mended.isEmpty();
}

} // namespace statistics
