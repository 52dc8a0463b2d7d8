#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "statistics/StatCalc.h"

namespace STATCALC {

namespace {

// One statement for all eight columns, each from the counting columns of its own row. Every
// division is real; SQLite gives NULL for a zero divisor, which COALESCE turns into 0. The earned
// run average uses the innings per game of the league of the row's team, so rows are joined with
// Team and League; a row whose team or league is missing keeps its values. A grand slam is also
// counted in StatHRs, so it adds no bases of its own to slugging; on-base percentage is
// (H + BB + IBB + HBP) / (AB + BB + IBB + HBP + SF), sacrifice bunts being no time on base.
const char* const DERIVED_SET = " SET"
                                " StatBatAvg = COALESCE(CAST(StatHits AS REAL) / StatAtBats, 0.0),"
                                " StatSluggingPct = COALESCE(CAST(StatSingles + 2 * StatDoubles + 3 * StatTriples"
                                " + 4 * StatHRs AS REAL) / StatAtBats, 0.0),"
                                " DefFieldingAvg = COALESCE(CAST(DefPutouts + DefAssists AS REAL)"
                                " / (DefPutouts + DefAssists + DefErrors), 0.0),"
                                " PitchInnings = CAST(PitchOuts AS REAL) / 3,"
                                " PitchEarnedRunAvg = COALESCE(League.Innings * CAST(PitchEarnedRuns AS REAL)"
                                " / (CAST(PitchOuts AS REAL) / 3), 0.0),"
                                " StatOnBasePct = COALESCE(CAST(StatHits + StatWalks + StatIntentionalWalks"
                                " + StatHitByPitch AS REAL) / (StatAtBats + StatWalks + StatIntentionalWalks"
                                " + StatHitByPitch + StatSacFlies), 0.0),"
                                " PitchWinLossPct = COALESCE(CAST(PitchWins AS REAL) / (PitchWins + PitchLosses), 0.0),"
                                " PitchBatAvg = COALESCE(CAST(PitchHits AS REAL) / PitchBattersAtBat, 0.0)";

const char* const LEAGUE_JOIN = " FROM Team JOIN League ON League.ID = Team.LeagueID";

} // namespace

QString derivedStatsSet()
{
    return QLatin1String(DERIVED_SET);
}

void fmCalcDerivedStats(const QString& condition, const QString& tableName, const QVariantList& params)
{
    QString table;
    for (const QString& name : {QStringLiteral("Stats"), QStringLiteral("StatsYTD")}) {
        if (tableName.compare(name, Qt::CaseInsensitive) == 0) {
            table = name;
        }
    }
    if (table.isEmpty()) {
        throw dao::Error(dao::Error::UnknownField, QStringLiteral("No statistics table is named %1.").arg(tableName));
    }
    QString sql = QStringLiteral("UPDATE ") + table + QLatin1String(DERIVED_SET) + QLatin1String(LEAGUE_JOIN)
        + QStringLiteral(" WHERE Team.ID = ") + table + QStringLiteral(".TeamID");
    if (!condition.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (") + condition + u')';
    }
    APPGLOB::gDatabase.execute(sql, params);
}

} // namespace STATCALC
