// A league statistics report over a season of 1,000 games: 300 players on 20 teams, a layout of 20
// columns (two of them formulas), broken by team and sorted by a formula and the player's name; and
// the shipped "Season Batting" over a league whose players' names share a long start, against one
// whose names differ at their start. Each run writes the whole report file: query, work tables,
// sort, team totals and the pages.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "StatisticsReportRun.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "reports/ReportState.h"

namespace {

constexpr int SEASON_GAMES = 1000;
constexpr int TEAMS = 20;
constexpr int PLAYERS_PER_TEAM = 15;
constexpr qint32 LAYOUT = 1;

// The counting columns a game row gets, each a small random count.
const char* const GAME_COLUMNS[] = {"StatAtBats",
    "StatPlateApp",
    "StatRuns",
    "StatHits",
    "StatSingles",
    "StatDoubles",
    "StatTriples",
    "StatHRs",
    "StatRBIs",
    "StatWalks",
    "StatHitByPitch",
    "StatStrikeoutsS",
    "StatStrikeoutsL",
    "StatSteals",
    "StatStealsAttempted",
    "StatStealOuts",
    "StatSacFlies",
    "StatSacBunts"};

// Statistic ids of the layout's columns: the 18 counts above, the strikeouts formula (85) and the
// hit rate formula (200).
const int LAYOUT_STATISTICS[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 16, 17, 18, 19, 20, 21, 22, 85, 200};

// Runs the statements of a file of the shipped data (statistics.sql, reports.sql).
void runDataFile(dao::Database& db, const QString& name)
{
    QFile rows(QStringLiteral(TV_DATA_DIR "/") + name);
    if (!rows.open(QIODevice::ReadOnly)) {
        throw dao::Error(1, name + QStringLiteral(" cannot be read"));
    }
    db.execute(QString::fromUtf8(rows.readAll()));
}

// The counting columns a game row gets, by name.
QStringList gameColumns()
{
    QStringList names;
    for (const char* c : GAME_COLUMNS) {
        names << QString::fromLatin1(c);
    }
    return names;
}

void buildSeason(dao::Database& db)
{
    dao::Transaction unit(db);
    runDataFile(db, QStringLiteral("statistics.sql"));
    db.execute(QStringLiteral("INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, "
                              "DefDecPositions, DefaultCaption, StatType) VALUES (200, 'Hit Rate', '', 900, "
                              "'[4] / [1]', 3, 'H/AB', 'Statistics')"));
    db.execute(QStringLiteral("INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, "
                              "Orientation, LPP) VALUES (1, 'Season', 'Statistics', 'Arial', 10, 0.28, 1, 55)"));
    int column = 1;
    for (const int statistic : LAYOUT_STATISTICS) {
        db.execute(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                                  "SELECT 1, ?, StatisticID, DefaultCaption, DefDecPositions FROM Statistics "
                                  "WHERE StatisticID = ?"),
            {column++, statistic});
    }
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    QList<QList<qint32>> players;
    for (int t = 1; t <= TEAMS; ++t) {
        db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, ?)"),
            {t, QStringLiteral("Team %1").arg(t, 2, 10, QChar(u'0'))});
        QList<qint32> roster;
        for (int p = 0; p < PLAYERS_PER_TEAM; ++p) {
            db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name, WholeName) VALUES (?, ?, ?)"),
                {t, QStringLiteral("P%1").arg(p), QStringLiteral("Player %1 of team %2").arg(p).arg(t)});
            roster << qint32(db.lastInsertId());
        }
        players << roster;
    }
    const QStringList names
        = QStringList {QStringLiteral("GameID"), QStringLiteral("TeamID"), QStringLiteral("PlayerID")} + gameColumns();
    const QStringList marks(names.size(), QStringLiteral("?"));
    dao::Statement insert(db,
        QStringLiteral("INSERT INTO Stats (Period, ") + names.join(u',') + QStringLiteral(") VALUES ('Game', ")
            + marks.join(u',') + u')');
    QRandomGenerator random(22);
    for (int g = 1; g <= SEASON_GAMES; ++g) {
        const int visitor = int(random.bounded(TEAMS)) + 1;
        const int home = visitor % TEAMS + 1;
        db.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, HTeamID, Status) VALUES (?, ?, ?, 'Final')"),
            {g, visitor, home});
        for (const int team : {visitor, home}) {
            for (int p = 0; p < 9; ++p) {
                QVariantList values {g, team, players.at(team - 1).at((g + p) % PLAYERS_PER_TEAM)};
                for (size_t c = 0; c < std::size(GAME_COLUMNS); ++c) {
                    values << qint64(random.bounded(4));
                }
                insert.execute(values);
            }
        }
    }
    QStringList sums;
    for (const char* c : GAME_COLUMNS) {
        sums << QStringLiteral("sum(%1)").arg(QLatin1String(c));
    }
    db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, Period, ") + names.mid(3).join(u',')
        + QStringLiteral(") SELECT TeamID, PlayerID, 'YTD', ") + sums.join(u',')
        + QStringLiteral(" FROM Stats GROUP BY TeamID, PlayerID"));
    unit.commit();
}

// A database of the program's schema in dir, filled by build; false, the benchmark skipped, where
// that fails.
template <typename Build> bool builtDatabase(benchmark::State& state, const QTemporaryDir& dir, Build build)
{
    auto& db = APPGLOB::gDatabase;
    db.open(dir.filePath(QStringLiteral("tally.mdb")), dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    frame::createSchema(db);
    try {
        build(db);
    } catch (const dao::Error& e) {
        state.SkipWithError(e.what());
        return false;
    }
    return true;
}

// The league's season statistics in `layout` by team, as the league window asks for them.
reports::ReportState leagueReport(qint32 layout, float columnWidth, const QStringList& sortKeys)
{
    reports::ReportState report;
    report.msReportType = QStringLiteral("Statistics");
    report.msFromClause = QStringLiteral(
        " from League inner join (Team inner join (StatsYTD inner join Player on StatsYTD.PlayerID = Player.ID) on "
        "Team.ID=StatsYTD.TeamID) on league.ID=Team.LeagueID where League.ID = 1 and StatsYTD.Period = 'YTD'");
    report.msStatPrefix = QStringLiteral("StatsYTD.");
    report.msTitle = QStringLiteral("League Statistics");
    report.info = QStringLiteral("League/Season Statistics - League");
    report.mlReportID = layout;
    report.mfColumnWidth = columnWidth;
    report.miMaxColumns = 20;
    report.byTeam = true;
    report.sortKeys = sortKeys;
    return report;
}

void leagueStatisticsReport(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!builtDatabase(state, dir, buildSeason)) {
        return;
    }
    auto& db = APPGLOB::gDatabase;
    reports::ReportState report
        = leagueReport(LAYOUT, 0.28F, QStringList {QStringLiteral("Hit Rate"), QStringLiteral("Player")});
    bench::timeStatisticsReport(state, db, report, dir.filePath(QStringLiteral("report.TMP")));
    state.counters["players"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD")).toLongLong());
    state.counters["games"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM Game")).toLongLong());
    APPGLOB::resetState();
}

// The league's players, each on a season row of small random counts, in teams of 40: names that
// share their first 52 characters (sharing) or differ at their start, so that the report's name
// cells must tell them apart or not.
void buildLeagueOfLongNames(dao::Database& db, int players, bool sharing)
{
    dao::Transaction unit(db);
    runDataFile(db, QStringLiteral("statistics.sql"));
    runDataFile(db, QStringLiteral("reports.sql"));
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    const QString start = QStringLiteral("Montgomery-Fitzwilliam-Castellanos-Villanueva");
    const QString insertRow = QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, Period, ")
        + gameColumns().join(u',') + QStringLiteral(") VALUES (?, ?, 'YTD', ")
        + QStringList(qsizetype(std::size(GAME_COLUMNS)), QStringLiteral("?")).join(u',') + u')';
    QRandomGenerator random(97);
    for (int p = 0; p < players; ++p) {
        const int team = p / 40 + 1;
        if (p % 40 == 0) {
            db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (?, 1, ?)"),
                {team, QStringLiteral("Team %1").arg(team, 2, 10, QChar(u'0'))});
        }
        QString word;
        for (int i = 0; i < 12; ++i) {
            word += QChar(char16_t((i == 0 ? u'A' : u'a') + random.bounded(26)));
        }
        const QString name = sharing ? start + QStringLiteral(" de la ") + word + u' ' + QString::number(p)
                                     : word + QStringLiteral(" de la ") + start + u' ' + QString::number(p);
        db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name, WholeName) VALUES (?, ?, ?)"),
            {team, QStringLiteral("P%1").arg(p), name});
        QVariantList values {team, db.lastInsertId()};
        for (size_t c = 0; c < std::size(GAME_COLUMNS); ++c) {
            values << qint64(random.bounded(40));
        }
        db.execute(insertRow, values);
    }
    unit.commit();
}

// The shipped "Season Batting" (layout 3) by team over a league of state.range(0) players whose
// names share a long start (state.range(1) 1) or differ at it (0): what telling the players apart
// costs.
void leagueOfLongNames(benchmark::State& state)
{
    QTemporaryDir dir;
    const int players = int(state.range(0));
    const bool sharing = state.range(1) != 0;
    if (!builtDatabase(state, dir, [&](dao::Database& db) { buildLeagueOfLongNames(db, players, sharing); })) {
        return;
    }
    reports::ReportState report = leagueReport(3, 0.4F, QStringList {QStringLiteral("Player")});
    bench::timeStatisticsReport(state, APPGLOB::gDatabase, report, dir.filePath(QStringLiteral("report.TMP")));
    state.counters["players"] = double(players);
    APPGLOB::resetState();
}

} // namespace

BENCHMARK(leagueStatisticsReport)->Unit(benchmark::kMillisecond);
BENCHMARK(leagueOfLongNames)
    ->ArgsProduct({{60, 1000}, {0, 1}})
    ->ArgNames({"players", "sharing"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
