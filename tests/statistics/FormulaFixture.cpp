/*
 * Seeds the Statistics table for the formula tests with one multi-row INSERT: operand statistics
 * name a report column in CompCode and keep a single blank Formula, formula rows (85, 200, 201)
 * leave CompCode empty and store bracketed statistic ids, and Team-typed rows stand apart from the
 * Statistics ones.
 */
#include "FormulaFixture.h"

#include "platform/dao/Database.h"

namespace statstest {

void addFormulaStatistics(dao::Database& db)
{
    // Row 98 shares the CompCode StatHits with row 4 and differs only in StatType, being 'Team'
    // rather than 'Statistics'.
    db.execute(QStringLiteral(
        "INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, DefaultCaption, "
        "StatType) VALUES "
        "(1, 'At Bats', 'StatAtBats', 20, ' ', 0, 'AB', 'Statistics'), "
        "(4, 'Hits', 'StatHits', 23, ' ', 0, 'H', 'Statistics'), "
        "(11, 'Walks', 'StatWalks', 30, ' ', 0, 'BB', 'Statistics'), "
        "(85, 'Strikeouts', '', 34, '[16] + [17] + [100] + [101]', 0, 'K', 'Statistics'), "
        "(16, 'Strikeouts-S', 'StatStrikeoutsS', 35, ' ', 0, 'K-S', 'Statistics'), "
        "(17, 'Strikeouts-L', 'StatStrikeoutsL', 36, ' ', 0, 'K-L', 'Statistics'), "
        "(27, 'Batting Average', 'StatBatAvg', 44, ' ', 3, 'AVG', 'Statistics'), "
        "(100, 'Strikeouts-CS', 'statstrikeoutsCS', 125, ' ', 0, 'K-CS', 'Statistics'), "
        "(101, 'Strikeouts-CL', 'statstrikeoutsCL', 126, ' ', 0, 'K-CL', 'Statistics'), "
        "(89, 'Last Name', 'Name', 6, ' ', 0, 'Last', 'Team'), "
        "(98, 'Team Hits', 'StatHits', 17, ' ', 0, 'TH', 'Team'), "
        "(200, 'Average', '', 900, '[4] / [1]', 3, 'AVG2', 'Statistics'), "
        "(201, 'On Base', '', 900, '([4] + [11]) / ([1] + [11])', 3, 'OB', 'Statistics')"));
}

} // namespace statstest
