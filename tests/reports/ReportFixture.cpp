/*
 * Builds one finalized game's data in the global database for report tests, and exposes the print
 * capture and report-file reading around it. The constructor opens the test database held by m_db
 * (constructed before the body runs, so its path exists), applies the catalogue schema and inserts
 * league, teams, players, innings, game and season stats, a user formula and three layouts with
 * their columns. The destructor resets the global application state, so each fixture must be
 * destroyed before the next one opens. The free functions build a dialog state from a request and
 * copy the shipped layouts into whatever database is open.
 */
#include "ReportFixture.h"

#include <QFile>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"

namespace reportstest {

namespace {

// Runs one statement on the global database with positional parameters, so every insert below goes
// to the database the constructor opened.
void exec(const QString& sql, const QVariantList& params = {})
{
    APPGLOB::gDatabase.execute(sql, params);
}

} // namespace

ReportFixture::ReportFixture()
{
    APPGLOB::gDatabase.open(m_db.path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());

    // All ids are fixed, and the header's constants (GAME, CUBS, BEARS and the layouts 100 to 102)
    // refer to these rows.
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'League', 9)"));
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Cubs'), (2, 1, 'Bears vs. {Owls}')"));
    exec(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName, BoxOrd) VALUES "
                        "(1, 1, 'Abbott', 'Al Abbott', 1), (2, 1, 'Baker', 'Bo Baker', 2), "
                        "(3, 1, 'Carter', 'Cy Carter', 9), (4, 2, 'Longnameson', 'Maximilian Longnameson', 1.5), "
                        "(5, 2, 'Dent', 'Dee Dent', 1), (6, 2, 'Evans', 'Ed Evans', 9)"));
    exec(QStringLiteral("INSERT INTO Game (ID, WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, HLeagueID, "
                        "Innings, AR, AH, AE, HR, HH, HE, Status, Comments) VALUES (1, '2026-05-02', '7:05 PM', 1, 1, "
                        "2, 1, 9, 3, 5, 1, 4, 6, 0, 'Final', ?)"),
        {QStringLiteral("Rain delay in the third.\r\n\r\nEvans struck out the side in the ninth.  ")});
    // Inning number 0 holds each side's game total: 3 for the visitors (half 1) and 4 for home
    // (half 2), matching AR and HR on the game row.
    exec(
        QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (1, 1, 0, 1, 3), (1, 2, 0, 2, 4)"));
    // Visitor runs 0+1+0+2 = 3 and home runs 1+3 = 4 agree with the totals above; home has eight
    // entries because its ninth half gets no row.
    const int visitorRuns[] = {0, 1, 0, 2, 0, 0, 0, 0, 0};
    const int homeRuns[] = {1, 0, 0, 0, 3, 0, 0, 0};
    for (int inning = 1; inning <= 9; ++inning) {
        exec(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (1, 1, ?, 1, ?)"),
            {inning, visitorRuns[inning - 1]});
        // Stops at eight, since homeRuns holds only eight values and reading index 8 would go past
        // the array.
        if (inning <= 8) {
            exec(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (1, 2, ?, 2, ?)"),
                {inning, homeRuns[inning - 1]});
        }
    }
    exec(QStringLiteral(
        "INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatAtBats, StatRuns, StatHits, "
        "StatStrikeoutsS, StatStrikeoutsL, StatWalks, PitchOuts, PitchInnings, PitchHits, PitchEarnedRuns, "
        "PitchStrikeouts, PitchBattersFaced, PitchWins, PitchLosses) VALUES "
        "(1, 1, 1, 'Game', 'Game', 4, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
        "(1, 1, 2, 'Game', 'Game', 3, 2, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0), "
        "(1, 1, 3, 'Game', 'Game', 0, 0, 0, 0, 0, 0, 24, 8, 6, 3, 5, 30, 0, 1), "
        "(1, 2, 4, 'Game', 'Game', 4, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
        "(1, 2, 5, 'Game', 'Game', 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0), "
        "(1, 2, 6, 'Game', 'Game', 0, 0, 0, 0, 0, 0, 27, 9, 5, 2, 7, 35, 1, 0)"));
    exec(QStringLiteral(
        "INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatAtBats, StatHits, StatHRs) VALUES "
        "(1, 1, 'YTD', 'YTD', 40, 12, 2), (1, 2, 'YTD', 'YTD', 30, 12, 0), "
        "(1, 3, 'YTD', 'YTD', 0, 0, 0), (2, 4, 'YTD', 'YTD', 50, 10, 5), "
        "(2, 5, 'YTD', 'YTD', 20, 8, 1), (2, 6, 'YTD', 'YTD', 4, 0, 0)"));

    // Statistic 200 is the user formula that the layouts below place as a column, so it must exist
    // before those Columns rows are read.
    exec(QStringLiteral("INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, "
                        "DefaultCaption, StatType) VALUES (200, 'Hit Rate', '', 900, '[4] / [1]', 3, 'HR', "
                        "'Statistics')"));
    exec(QStringLiteral("INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, "
                        "Orientation, LPP, Header1, Header2) VALUES "
                        "(100, 'Test Batting', 'Boxscore', 'Arial', 12, 0.5, 1, 55, 'Box Score', 'May 2'), "
                        "(101, 'Test Pitching', 'Boxscore', 'Arial', 12, 0.5, 1, 55, 'Pitching', ''), "
                        "(102, 'Test Season', 'Statistics', 'Arial', 12, 0.5, 1, 55, 'Season', 'All games')"));
    exec(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) VALUES "
                        "(100, 1, 1, 'AB', 0), (100, 2, 3, 'R', 0), (100, 3, 4, 'H', 0), (100, 4, 85, 'K', 0), "
                        "(100, 5, 200, 'H/AB', 3), (100, 6, 11, '', 0), "
                        "(101, 1, 56, 'IP', 1), (101, 2, 57, 'H', 0), (101, 3, 59, 'ER', 0), (101, 4, 63, 'SO', 0), "
                        "(102, 1, 1, 'AB', 0), (102, 2, 4, 'H', 0), (102, 3, 200, 'O''B', 3), (102, 4, 8, 'HR', 0)"));
}

ReportFixture::~ReportFixture()
{
    APPGLOB::resetState();
}

QString ReportFixture::tempDir() const
{
    return m_print.tempDir();
}

const QList<QStringList>& ReportFixture::launches() const
{
    return m_print.launches();
}

void ReportFixture::clearLaunches()
{
    m_print.clearLaunches();
}

// When the file splits at CR LF, a trailing CR LF leaves one empty last element; a file that
// cannot be opened gives a single marker line instead of an empty list.
QStringList ReportFixture::fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("<unreadable>")};
    }
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

// The query is split at its first colon, so "A:B" gives from clause "A" and prefix "B"; with no
// colon, indexOf returns -1 and both parts receive the whole query.
reports::ReportState stateFor(const reports::ReportRequest& request, qint32 reportId)
{
    reports::ReportState state;
    const qsizetype colon = request.query.indexOf(u':');
    state.msFromClause = request.query.left(colon);
    state.msStatPrefix = request.query.mid(colon + 1);
    state.msReportType = request.reportType;
    state.info = request.info;
    state.mlReportID = reportId;
    // At a tenth of an inch a character, a 30-character comment measures 3.0 inches whatever fonts
    // are installed.
    state.measure = [](const QString& text) {
        return 0.1 * double(text.size());
    };
    return state;
}

void copyShippedLayouts()
{
    // SELECT * copies by column position, so these tables must list their columns in the same
    // order in both databases; detaching afterwards means no later statement sees the shipped
    // file.
    exec(QStringLiteral("ATTACH ? AS shipped"), {testsupport::shippedDbPath()});
    for (const char* table : {"Statistics", "CustomReports", "Columns"}) {
        exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM shipped.%1").arg(QLatin1String(table)));
    }
    exec(QStringLiteral("DETACH shipped"));
}

} // namespace reportstest
