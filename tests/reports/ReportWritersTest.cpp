#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "GoldenLines.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Alphabet.h"
#include "platform/dao/Database.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "reports/ReportState.h"
#include "reports/ScheduleReport.h"
#include "statistics/StatCalc.h"
#include "support/MsgBoxScript.h"
#include "support/PinchHit.h"
#include "support/ScriptedGame.h"

namespace {

using reportstest::expectLines;
using reportstest::ReportFixture;
using reportstest::stateFor;

const QString TEAM_HEADING_SLOTS = QStringLiteral(
    "{GOTO LEFT=4.195in}{GOTO LEFT=4.695in}{GOTO LEFT=5.195in}{GOTO LEFT=5.695in}{GOTO LEFT=6.195in}{GOTO LEFT=6.695in}"
    "{GOTO LEFT=7.195in}{GOTO LEFT=7.695in}{GOTO LEFT=8.195in}{GOTO LEFT=8.695in}{GOTO LEFT=9.195in}{GOTO LEFT=9.695in}"
    "{GOTO LEFT=10.195in}{GOTO LEFT=10.695in}{GOTO LEFT=11.195in}");

class ReportWritersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
    }

    void TearDown() override
    {
        EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
        EXPECT_EQ(workRows(QStringLiteral("RepLines")), 0);
        EXPECT_EQ(workRows(QStringLiteral("RepTotals")), 0);
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Reports")).toInt(), 0);
        EXPECT_EQ(
            APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = 99999")).toInt(),
            0);
    }

    // The rows of a TEMP work table; 0 when the report made none (the team report and the schedule).
    static int workRows(const QString& table)
    {
        if (APPGLOB::gDatabase
                .queryValue(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE name = ?"), {table})
                .toInt()
            == 0) {
            return 0;
        }
        return APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM temp.") + table).toInt();
    }

    // Runs Preview and answers the report file's lines; the print program must have been started on it.
    QStringList preview(reports::ReportState& state, reports::PreviewOutcome expected)
    {
        EXPECT_EQ(reports::previewReport(APPGLOB::gDatabase, state), expected);
        EXPECT_EQ(m_fixture.launches().size(), 1);
        if (m_fixture.launches().isEmpty()) {
            return {};
        }
        const QStringList launch = m_fixture.launches().constFirst();
        EXPECT_EQ(launch.mid(1, 2), (QStringList {APPGLOB::gsPrtFileName, QStringLiteral("/d")}));
        EXPECT_TRUE(launch.constFirst().endsWith(QStringLiteral("pagerun")));
        return ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    ReportFixture m_fixture;
    testsupport::ScopedMsgBoxScript m_boxes;
};

// What ends the first line under a line of underlined captions, which stands lower than the rest.
const QString UNDER_CAPTIONS = QStringLiteral("{GOTO LEFT=0}{FONT SIZE=15} {/FONT}");

// The box score's page header: title block and line score, the team names from the game's teams.
QStringList boxHeader(const QString& before)
{
    return {before + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Box Score{/FONT}"),
        QStringLiteral("May 2"),
        QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}"),
        QString(),
        QString(),
        QStringLiteral("{Font Size=12}Cubs vs Bears vs. {{Owls}{/FONT}"),
        QStringLiteral("{ALIGN=CENTER}{Goto Left=6.35in}{U}R{Goto Left=6.75in}H{Goto Left=7.15in}E{/U}{/ALIGN}"),
        QStringLiteral("5/2/2026{Goto Left=3in}Cubs{Goto Left=5in}010 200 000 {ALIGN=CENTER}{Goto Left=6.35in}3"
                       "{Goto Left=6.75in}5{Goto Left=7.15in}1{/ALIGN}")
            + UNDER_CAPTIONS,
        QStringLiteral("7:05 PM{Goto Left=3in}Bears vs. {{Owls}{Goto Left=5in}100 030 00{ALIGN=CENTER}"
                       "{Goto Left=6.35in}4{Goto Left=6.75in}6{Goto Left=7.15in}0{/ALIGN}"),
        QString()};
}

// A footer ending the line `last`; the next line starts with "{/SPAN}".
QStringList footer(const QString& last)
{
    return {last + QStringLiteral("{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}"),
        QStringLiteral("{GOTO TOP=0 LEFT=0in}www.web.example"),
        QStringLiteral("{GOTO TOP=0}{Align=Right}555-0100{/Align}{/Font}")};
}

// A page break after `last`: its footer, then the next page's header.
QStringList pageBreak(const QString& last)
{
    return footer(last) + boxHeader(QStringLiteral("{/SPAN}{PAGE}"));
}

// Catches a wrong line score (a Num 0 row counted, groups of three lost), team names cut from the
// description around "vs.", a brace in a name opening a tag, a caption reaching the SQL ("H/AB"),
// team totals summed from averages instead of computed from summed counters, innings pitched of the
// totals left at 0, players out of team
// and box-score order, a name not cut at 20 or cut without its mark, a slot without caption
// printed, a page break that ends the line first or forgets the header, a table broken by the page
// that goes on without its team line and captions, missing decisions, and comment lines not split
// at line breaks (empty lines kept) or trailing blanks kept.
TEST_F(ReportWritersTest, BoxScoreOfAFinalizedGame)
{
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE CustomReports SET LPP = 16 WHERE ReportID = 100"));
    reports::ReportState state
        = stateFor(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), ReportFixture::BATTING_LAYOUT);
    state.msTitle = QStringLiteral("Box Score");
    state.msSubTitle = QStringLiteral("May 2");
    state.mlGameID = ReportFixture::GAME;
    state.pitchingReportID = ReportFixture::PITCHING_LAYOUT;

    const QString batting
        = QStringLiteral("{U}{ALIGN=CENTER}{GOTO LEFT=1.695in}AB{GOTO LEFT=2.195in}R{GOTO LEFT=2.695in}H"
                         "{GOTO LEFT=3.195in}K{GOTO LEFT=3.695in}H/AB")
        + TEAM_HEADING_SLOTS + QStringLiteral("{/ALIGN}{/U}");
    const QString pitching
        = QStringLiteral("{U}{ALIGN=CENTER}{GOTO LEFT=1.695in}IP{GOTO LEFT=2.195in}H{GOTO LEFT=2.695in}ER"
                         "{GOTO LEFT=3.195in}SO{GOTO LEFT=3.695in}")
        + TEAM_HEADING_SLOTS + QStringLiteral("{/ALIGN}{/U}");
    const QString rule = QStringLiteral("{GOTO LEFT=0}{LINE DIR=E LEN=7.5in}");

    QStringList expected = boxHeader(QStringLiteral("{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in "
                                                    "FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=26}{Portrait}"));
    expected << QStringLiteral("{B}{FONT SIZE=11.0}Bears vs. {{Owls}{/FONT}{/B}") + batting
             << QStringLiteral("Dee Dent{ALIGN=CENTER}{GOTO LEFT=1.695in}0{GOTO LEFT=2.195in}0{GOTO LEFT=2.695in}0"
                               "{GOTO LEFT=3.195in}0{GOTO LEFT=3.695in}.000{/ALIGN}")
            + UNDER_CAPTIONS
             << QStringLiteral("Maximilian Lo~{ALIGN=CENTER}{GOTO LEFT=1.695in}4{GOTO LEFT=2.195in}2"
                               "{GOTO LEFT=2.695in}3{GOTO LEFT=3.195in}0{GOTO LEFT=3.695in}.750{/ALIGN}")
             << rule
             << QStringLiteral("Team Totals{ALIGN=CENTER}{GOTO Left=1.695in}4{GOTO Left=2.195in}2{GOTO Left=2.695in}3"
                               "{GOTO Left=3.195in}0{GOTO Left=3.695in}.750{/ALIGN}")
             << QStringLiteral("{B}Cubs{/B}") + batting;
    expected << pageBreak(QStringLiteral("Al Abbott{ALIGN=CENTER}{GOTO LEFT=1.695in}4{GOTO LEFT=2.195in}1"
                                         "{GOTO LEFT=2.695in}2{GOTO LEFT=3.195in}1{GOTO LEFT=3.695in}.500{/ALIGN}")
        + UNDER_CAPTIONS);
    // A table broken by the page goes on under its team line and captions.
    expected << QStringLiteral("{B}Cubs{/B}") + batting
             << QStringLiteral("Bo Baker{ALIGN=CENTER}{GOTO LEFT=1.695in}3{GOTO LEFT=2.195in}2{GOTO LEFT=2.695in}1"
                               "{GOTO LEFT=3.195in}1{GOTO LEFT=3.695in}.333{/ALIGN}")
            + UNDER_CAPTIONS
             << rule
             << QStringLiteral("Team Totals{ALIGN=CENTER}{Goto Left=1.695in}7{Goto Left=2.195in}3{Goto Left=2.695in}3"
                               "{Goto Left=3.195in}2{Goto Left=3.695in}.429{/ALIGN}")
             << QString() << QStringLiteral("{B}{FONT SIZE=11.3}Bears vs. {{Owls}{/FONT}{/B}") + pitching;
    expected << pageBreak(QStringLiteral("Ed Evans{ALIGN=CENTER}{GOTO LEFT=1.695in}9.0{GOTO LEFT=2.195in}5{GOTO "
                                         "LEFT=2.695in}2{GOTO LEFT=3.195in}7{/ALIGN}")
        + UNDER_CAPTIONS);
    expected << QStringLiteral("{B}{FONT SIZE=11.3}Bears vs. {{Owls}{/FONT}{/B}") + pitching << rule + UNDER_CAPTIONS;
    expected << QStringLiteral("Team Totals{ALIGN=CENTER}{GOTO Left=1.695in}9.0{GOTO Left=2.195in}5{GOTO Left=2.695in}2"
                               "{GOTO Left=3.195in}7{/ALIGN}")
             << QStringLiteral("{B}Cubs{/B}") + pitching
             << QStringLiteral("Cy Carter{ALIGN=CENTER}{GOTO LEFT=1.695in}8.0{GOTO LEFT=2.195in}6{GOTO LEFT=2.695in}3"
                               "{GOTO LEFT=3.195in}5{/ALIGN}")
            + UNDER_CAPTIONS
             << rule;
    expected << pageBreak(QStringLiteral("Team Totals{ALIGN=CENTER}{Goto Left=1.695in}8.0{Goto Left=2.195in}6{Goto "
                                         "Left=2.695in}3{Goto Left=3.195in}5{/ALIGN}"));
    expected << QString() << QStringLiteral("Win:  Ed Evans") << QStringLiteral("Loss:  Cy Carter") << QString()
             << QStringLiteral("Rain delay in the third.") << QStringLiteral("Evans struck out the side in the ninth.");
    expected << footer(QString()) << QStringLiteral("{/SPAN}");

    expectLines(preview(state, reports::PreviewOutcome::Close), expected);
}

// Catches a box score that lists the batter a pinch hitter replaced, with the pinch hitter's single:
// its lines are the players of the game's count who batted.
TEST(BoxScoreOfAScoredGame, ListsThePinchHitterWithHisSingle)
{
    testsupport::ScopedMsgBoxScript boxes;
    boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    testsupport::ScriptedGame g {testsupport::ScriptedGame::Storage::Memory};
    testsupport::pinchHitSingle(g);
    ASSERT_TRUE(STATCALC::fmAccumulateStats(g.gameId(), true, true));
    const QString query = reports::boxScoreRequest(APPGLOB::gDatabase, g.gameId()).query;
    const auto lines = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Stats.PlayerID, Stats.StatAtBats, Stats.StatHits") + query.left(query.indexOf(u':')));
    EXPECT_EQ(lines, (QList<QVariantList> {{qint64(g.visitor(QStringLiteral("88"))), qint64(1), qint64(1)}}));
}

const QString STATS_EMPTY_SLOTS = QStringLiteral(
    "{GOTO LEFT=4.25in}{GOTO LEFT=4.75in}{GOTO LEFT=5.25in}{GOTO LEFT=5.75in}{GOTO LEFT=6.25in}{GOTO LEFT=6.75in}"
    "{GOTO LEFT=7.25in}{GOTO LEFT=7.75in}{GOTO LEFT=8.25in}{GOTO LEFT=8.75in}{GOTO LEFT=9.25in}{GOTO LEFT=9.75in}"
    "{GOTO LEFT=10.25in}{GOTO LEFT=10.75in}{GOTO LEFT=11.25in}{GOTO LEFT=11.75in}");

// The four filled cells of a statistics line and the sixteen empty slots after them.
QString statsCells(const char* ab, const char* h, const char* rate, const char* hr)
{
    return QStringLiteral("{GOTO LEFT=2.25in}") + QLatin1String(ab) + QStringLiteral("{GOTO LEFT=2.75in}")
        + QLatin1String(h) + QStringLiteral("{GOTO LEFT=3.25in}") + QLatin1String(rate)
        + QStringLiteral("{GOTO LEFT=3.75in}") + QLatin1String(hr) + STATS_EMPTY_SLOTS;
}

reports::ReportState seasonState()
{
    reports::ReportRequest request;
    request.query = QStringLiteral(
        " from League inner join (Team inner join (StatsYTD inner join Player on StatsYTD.PlayerID = Player.ID) on "
        "Team.ID=StatsYTD.TeamID) on league.ID=Team.LeagueID where League.ID = 1 and StatsYTD.Period = 'YTD'"
        ":StatsYTD.");
    request.info = QStringLiteral("League/Season Statistics - League");
    request.reportType = QStringLiteral("Statistics");
    reports::ReportState state = stateFor(request, ReportFixture::STATS_LAYOUT);
    state.msTitle = QStringLiteral("Season");
    state.msSubTitle = QStringLiteral("All games");
    state.layoutName = QStringLiteral("Test Season");
    return state;
}

QStringList statsHeader(const QString& before)
{
    return {before + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Season{/FONT}"),
        QStringLiteral("All games"),
        QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}"),
        QString(),
        QString(),
        QStringLiteral("{FONT SIZE=14}League/Season Statistics - League{/FONT}"),
        QString(),
        QStringLiteral("{FONT SIZE=12}{U}{ALIGN=CENTER}{GOTO LEFT=2.25in}AB{GOTO LEFT=2.75in}H{GOTO LEFT=3.25in}O'B"
                       "{GOTO LEFT=3.75in}HR")
            + STATS_EMPTY_SLOTS + QStringLiteral("{/Align}{/U}{/FONT}"),
        QString()};
}

const QString STATS_INIT = QStringLiteral(
    "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}");

// Catches a caption reaching the SQL ("O'B" would break the query), sort keys ignored or ascending,
// the team not first with Break by Team, team totals that sum averages or are missing at a break,
// a team name not cut at 15 or a brace in it opening a tag, empty slots left out, and a wrong
// closing rule (its length carries no unit).
TEST_F(ReportWritersTest, SeasonStatisticsSortedAndBrokenByTeam)
{
    reports::ReportState state = seasonState();
    state.byTeam = true;
    state.sortKeys = QStringList {QStringLiteral("Hit Rate"), QStringLiteral("Player")};

    QStringList expected = statsHeader(STATS_INIT);
    const QString bears = QStringLiteral("{GOTO LEFT=1.445in}Bear~{ALIGN=CENTER}");
    const QString cubs = QStringLiteral("{GOTO LEFT=1.445in}Cubs{ALIGN=CENTER}");
    expected << QStringLiteral("Dee Dent") + bears + statsCells("20", "8", ".400", "1") + QStringLiteral("{/ALIGN}")
             << QStringLiteral("Maximilian Lo~") + bears + statsCells("50", "10", ".200", "5")
            + QStringLiteral("{/ALIGN}")
             << QStringLiteral("Ed Evans") + bears + statsCells("4", "0", ".000", "0") + QStringLiteral("{/ALIGN}")
             << QStringLiteral("Team Totals{ALIGN=Center}") + statsCells("74", "18", ".243", "6")
            + QStringLiteral("{/ALIGN}")
             << QString() << QString()
             << QStringLiteral("Bo Baker") + cubs + statsCells("30", "12", ".400", "0") + QStringLiteral("{/ALIGN}")
             << QStringLiteral("Al Abbott") + cubs + statsCells("40", "12", ".300", "2") + QStringLiteral("{/ALIGN}")
             << QStringLiteral("Cy Carter") + cubs + statsCells("0", "0", ".000", "0") + QStringLiteral("{/ALIGN}")
             << QStringLiteral("{GOTO LEFT=0}{LINE DIR=E LEN=7.5}") << QString()
             << QStringLiteral("Team Totals{ALIGN=CENTER}") + statsCells("70", "24", ".343", "2")
            + QStringLiteral("{/ALIGN}");
    expected << footer(QString()) << QStringLiteral("{/SPAN}");

    expectLines(preview(state, reports::PreviewOutcome::Printed), expected);
}

// Catches an "order by" written without keys (lines must keep the query's order), closing totals
// of one team instead of every row without Break by Team, a team choice or a "pitch" layout not
// narrowing the rows, and a page limit that is ignored or cuts the first page.
TEST_F(ReportWritersTest, StatisticsWithoutKeysTeamChoiceAndPageLimit)
{
    {
        reports::ReportState state = seasonState();
        const QStringList lines = preview(state, reports::PreviewOutcome::Printed);
        QStringList names;
        for (const QString& line : lines.mid(9)) {
            names << line.section(u'{', 0, 0);
        }
        EXPECT_EQ(names.mid(0, 6),
            (QStringList {QStringLiteral("Al Abbott"),
                QStringLiteral("Bo Baker"),
                QStringLiteral("Cy Carter"),
                QStringLiteral("Maximilian Lo~"),
                QStringLiteral("Dee Dent"),
                QStringLiteral("Ed Evans")}));
        EXPECT_TRUE(lines.contains(QStringLiteral("Team Totals{ALIGN=CENTER}") + statsCells("144", "42", ".292", "8")
            + QStringLiteral("{/ALIGN}")));
    }
    {
        reports::ReportState state = seasonState();
        state.teamId = ReportFixture::BEARS;
        state.layoutName = QStringLiteral("Season PITCHING");
        APPGLOB::gDatabase.execute(
            QStringLiteral("UPDATE StatsYTD SET PitchBattersFaced = 9 WHERE PlayerID IN (5, 3)"));
        m_fixture.clearLaunches();
        const QStringList lines = preview(state, reports::PreviewOutcome::Printed);
        EXPECT_EQ(lines.filter(QStringLiteral("{GOTO LEFT=1.445in}")).size(), 1);
        EXPECT_TRUE(lines.value(9).startsWith(QStringLiteral("Dee Dent{")));
    }
    {
        APPGLOB::gDatabase.execute(
            QStringLiteral("UPDATE CustomReports SET LPP = 11 WHERE ReportID = ?"), {ReportFixture::STATS_LAYOUT});
        reports::ReportState state = seasonState();
        state.maxPages = 2;
        m_fixture.clearLaunches();
        const QStringList lines = preview(state, reports::PreviewOutcome::Printed);
        // Eleven lines a page hold the nine-line header and two players; two pages hold four.
        EXPECT_EQ(lines.filter(QStringLiteral("{PAGE}")).size(), 1);
        EXPECT_EQ(lines.filter(QStringLiteral("{GOTO LEFT=1.445in}")).size(), 4);
        EXPECT_TRUE(lines.filter(QStringLiteral("Team Totals")).isEmpty());
        EXPECT_EQ(lines.filter(QStringLiteral("{SPAN TOP=")).size(), 2);
    }
}

// Catches Break by Team over rows that alternate teams: without a sort key the lines kept the
// query's order, so a totals line of the whole team followed every run of rows, and two teams of
// one name ran together. Each team's lines come together (by name, then id, then the keys, then the
// query's order) and each totals line totals exactly the lines above it.
TEST_F(ReportWritersTest, BreakByTeamGroupsRowsThatAlternateTeams)
{
    auto& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO Event (EventID, Name) VALUES (7, 'Cup')"));
    db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (3, 1, 'Cubs')"));
    // In player order the event's rows alternate Cubs, Bears, Cubs, Bears, the other Cubs, Bears.
    db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, EventID, \"Type\", Period, StatAtBats) VALUES "
                              "(1, 1, 7, 'Player', 'Event', 10), (2, 2, 7, 'Player', 'Event', 20), "
                              "(1, 3, 7, 'Player', 'Event', 30), (2, 4, 7, 'Player', 'Event', 40), "
                              "(3, 5, 7, 'Player', 'Event', 50), (2, 6, 7, 'Player', 'Event', 60)"));

    const struct
    {
        const char* name;
        QStringList sortKeys;
        QStringList lines; // each line's name and its AB
    } cases[] = {
        {"no sort key",
            {},
            {"Bo Baker 20",
                "Maximilian Lo~ 40",
                "Ed Evans 60",
                "Team Totals 120",
                "Al Abbott 10",
                "Cy Carter 30",
                "Team Totals 40",
                "Dee Dent 50",
                "Team Totals 50"}},
        {"by player",
            {QStringLiteral("Player")},
            {"Bo Baker 20",
                "Ed Evans 60",
                "Maximilian Lo~ 40",
                "Team Totals 120",
                "Al Abbott 10",
                "Cy Carter 30",
                "Team Totals 40",
                "Dee Dent 50",
                "Team Totals 50"}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportState state = stateFor(reports::eventStatsRequest(db, 7), ReportFixture::STATS_LAYOUT);
        state.byTeam = true;
        state.sortKeys = c.sortKeys;
        m_fixture.clearLaunches();
        QStringList lines;
        for (const QString& line : preview(state, reports::PreviewOutcome::Printed).mid(9)) {
            const QString name = line.section(u'{', 0, 0);
            if (!name.isEmpty() && line.contains(QStringLiteral("{GOTO LEFT=2.25in}"))) {
                lines << name + u' ' + line.section(QStringLiteral("{GOTO LEFT=2.25in}"), 1).section(u'{', 0, 0);
            }
        }
        expectLines(lines, c.lines);
    }
}

// Catches innings pitched printed as decimals of innings ("6.7", "11.7" for 20 and 35 outs) at any
// decimal places of the column, and a sort by innings pitched that no longer follows the outs when
// the column rounds them away (1 out and none both "0" at 0 decimals).
TEST_F(ReportWritersTest, InningsPitchedPrintAsWholeInningsAndOuts)
{
    auto& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("UPDATE Stats SET PitchOuts = 20, PitchInnings = 20.0 / 3 WHERE PlayerID = 3"));
    db.execute(QStringLiteral("UPDATE Stats SET PitchOuts = 35, PitchInnings = 35.0 / 3 WHERE PlayerID = 6"));
    db.execute(QStringLiteral("UPDATE StatsYTD SET PitchOuts = 1, PitchInnings = 1.0 / 3 WHERE PlayerID = 1"));
    db.execute(QStringLiteral("UPDATE StatsYTD SET PitchOuts = 20, PitchInnings = 20.0 / 3 WHERE PlayerID = 3"));
    db.execute(QStringLiteral("UPDATE StatsYTD SET PitchOuts = 35, PitchInnings = 35.0 / 3 WHERE PlayerID = 6"));
    db.execute(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                              "VALUES (102, 5, 56, 'IP', 1)"));
    const auto cell = [](const QString& line, const char* at) -> QString {
        return line.section(u'{', 0, 0) + u' ' + line.section(QLatin1String(at), 1).section(u'{', 0, 0);
    };

    for (const int decimals : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(decimals);
        db.execute(QStringLiteral("UPDATE Columns SET decpositions = ? WHERE col_statisticid = 56"), {decimals});

        reports::ReportState box = stateFor(
            reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), ReportFixture::BATTING_LAYOUT);
        box.mlGameID = ReportFixture::GAME;
        box.pitchingReportID = ReportFixture::PITCHING_LAYOUT;
        m_fixture.clearLaunches();
        QStringList pitching;
        bool pitchers = false;
        for (QString line : preview(box, reports::PreviewOutcome::Close)) {
            pitchers = pitchers || line.contains(QStringLiteral("in}IP"));
            if (!pitchers) {
                continue;
            }
            line.replace(QStringLiteral("{GOTO Left="), QStringLiteral("{GOTO LEFT="))
                .replace(QStringLiteral("{Goto Left="), QStringLiteral("{GOTO LEFT="));
            if (line.contains(QStringLiteral("{GOTO LEFT=1.695in}")) && !line.contains(QStringLiteral("in}IP"))) {
                pitching << cell(line, "{GOTO LEFT=1.695in}");
            }
        }
        expectLines(pitching, {"Ed Evans 11.2", "Team Totals 11.2", "Cy Carter 6.2", "Team Totals 6.2"});

        reports::ReportState season = seasonState();
        season.sortKeys = QStringList {QStringLiteral("Innings Pitched"), QStringLiteral("Player")};
        m_fixture.clearLaunches();
        QStringList lines;
        for (const QString& line : preview(season, reports::PreviewOutcome::Printed).mid(9)) {
            if (line.contains(QStringLiteral("{GOTO LEFT=4.25in}"))) {
                lines << cell(line, "{GOTO LEFT=4.25in}");
            }
        }
        expectLines(lines,
            {"Ed Evans 11.2",
                "Cy Carter 6.2",
                "Al Abbott 0.1",
                "Bo Baker 0.0",
                "Dee Dent 0.0",
                "Maximilian Lo~ 0.0",
                "Team Totals 18.2"});
    }
}

// Catches a shipped layout whose BB leaves out intentional walks (2 walks print as BB 2 beside an
// on-base percentage counting 3): every BB of the box score's and the season layouts is walks and
// intentional walks, the batters' and the pitchers'.
TEST_F(ReportWritersTest, ShippedLayoutsCountIntentionalWalksInBB)
{
    auto& db = APPGLOB::gDatabase;
    for (const char* table : {"Stats", "StatsYTD"}) {
        db.execute(QStringLiteral("UPDATE %1 SET StatWalks = 2, StatIntentionalWalks = 1 WHERE PlayerID = 5")
                       .arg(QLatin1String(table)));
        db.execute(QStringLiteral("UPDATE %1 SET PitchWalks = 2, PitchIntentionalWalks = 1 WHERE PlayerID = 6")
                       .arg(QLatin1String(table)));
    }

    const struct
    {
        const char* name;
        qint32 layout; // 0: the box score of the shipped batting and pitching layouts
        const char* player;
        const char* at; // where the BB cell stands
    } cases[] = {
        {"box score batting", 0, "Dee Dent", "{GOTO LEFT=3.47in}"},
        {"box score pitching", 0, "Ed Evans", "{GOTO LEFT=3.47in}"},
        {"season batting", 3, "Dee Dent", "{GOTO LEFT=5.05in}"},
        {"season pitching", 4, "Ed Evans", "{GOTO LEFT=5.85in}"},
        {"season batting wide", 5, "Dee Dent", "{GOTO LEFT=5.85in}"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportState state = seasonState();
        if (c.layout == 0) {
            state = stateFor(reports::boxScoreRequest(db, ReportFixture::GAME), 1);
            state.mlGameID = ReportFixture::GAME;
            state.pitchingReportID = 2;
        } else {
            state.mlReportID = c.layout;
        }
        m_fixture.clearLaunches();
        const QStringList lines
            = preview(state, c.layout == 0 ? reports::PreviewOutcome::Close : reports::PreviewOutcome::Printed)
                  .filter(QRegularExpression(QStringLiteral("^") + QLatin1String(c.player) + QStringLiteral("\\{")));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.constFirst().section(QLatin1String(c.at), 1).section(u'{', 0, 0), QStringLiteral("3"))
            << lines.constFirst().toStdString();
    }
}

// Layouts of derived columns: box score batting 110 (AB, H, AVG, OBP, SLG, FPCT) and pitching 111
// (IP, ER, ERA, WPCT, OAVG), season statistics 112 (AB, H, AVG, SLG, OBP, IP, ERA, FPCT).
void derivedLayouts()
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, "
                       "Orientation, LPP, Header1, Header2) VALUES "
                       "(110, 'Rates Batting', 'Boxscore', 'Arial', 12, 0.5, 1, 55, 'Box Score', ''), "
                       "(111, 'Rates Pitching', 'Boxscore', 'Arial', 12, 0.5, 1, 55, '', ''), "
                       "(112, 'Rates Season', 'Statistics', 'Arial', 12, 0.5, 1, 55, 'Season', '')"));
    APPGLOB::gDatabase.execute(QStringLiteral(
        "INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) VALUES "
        "(110, 1, 1, 'AB', 0), (110, 2, 4, 'H', 0), (110, 3, 27, 'AVG', 3), (110, 4, 29, 'OBP', 3), "
        "(110, 5, 28, 'SLG', 3), (110, 6, 46, 'FPCT', 3), "
        "(111, 1, 56, 'IP', 1), (111, 2, 59, 'ER', 0), (111, 3, 74, 'ERA', 2), (111, 4, 75, 'WPCT', 3), "
        "(111, 5, 76, 'OAVG', 3), "
        "(112, 1, 1, 'AB', 0), (112, 2, 4, 'H', 0), (112, 3, 27, 'AVG', 3), (112, 4, 28, 'SLG', 3), "
        "(112, 5, 29, 'OBP', 3), (112, 6, 56, 'IP', 1), (112, 7, 74, 'ERA', 2), (112, 8, 46, 'FPCT', 3)"));
}

// The filled cells of a line: each value at its slot, 0.5 inches apart from `first`.
QString cellsAt(double first, const QStringList& values)
{
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        text += QStringLiteral("{GOTO LEFT=") + QString::number(first + 0.5 * double(i), 'g', 7) + QStringLiteral("in}")
            + values.at(i);
    }
    return text;
}

// Catches the derived columns of a box score's totals printed as 0 (AVG, OBP, SLG, FPCT .000, IP .0,
// ERA .00) instead of computed from the team's summed counters by the derived pass's formulas. A
// rate of 1 or more is set a little smaller, so that it stands a blank clear of its neighbours.
// Worked by hand: Cubs AB 7, H 3 (1B, HR; 2B), BB 1, HBP 1, SF 1, PO 5, A 3, E 1: AVG 3/7, OBP 5/10,
// SLG 7/7, FPCT 8/9; pitchers 24 + 3 outs, ER 3 + 1, one loss, 7 hits in 30 at-bats: IP 9.0,
// ERA 9 x 4 / 9, WPCT 0/1, OAVG 7/30. Bears AB 4, H 3 (1B, 1B, 3B), BB 2, PO 3, E 1: AVG .750,
// OBP 5/6, SLG 5/4, FPCT 3/4; 27 outs, ER 2, one win, 5 hits in 32 at-bats.
TEST_F(ReportWritersTest, BoxScoreTotalsComputeEveryDerivedColumn)
{
    derivedLayouts();
    for (const char* sql : {
             "UPDATE Stats SET StatSingles = 1, StatHRs = 1, StatHitByPitch = 1, DefPutouts = 2, DefAssists = 1, "
             "DefErrors = 1 WHERE PlayerID = 1",
             "UPDATE Stats SET StatDoubles = 1, StatSacFlies = 1, DefPutouts = 3, DefAssists = 2, PitchOuts = 3, "
             "PitchEarnedRuns = 1, PitchHits = 1, PitchBattersAtBat = 3, PitchBattersFaced = 3 WHERE PlayerID = 2",
             "UPDATE Stats SET PitchBattersAtBat = 27 WHERE PlayerID = 3",
             "UPDATE Stats SET StatSingles = 2, StatTriples = 1, DefPutouts = 2, DefErrors = 1 WHERE PlayerID = 4",
             "UPDATE Stats SET DefPutouts = 1 WHERE PlayerID = 5",
             "UPDATE Stats SET PitchBattersAtBat = 32 WHERE PlayerID = 6",
         }) {
        APPGLOB::gDatabase.execute(QString::fromLatin1(sql));
    }
    reports::ReportState state = stateFor(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), 110);
    state.mlGameID = ReportFixture::GAME;
    state.pitchingReportID = 111;

    auto totals = [](const char* go, const QStringList& values) -> QString {
        return QStringLiteral("Team Totals{ALIGN=CENTER}")
            + cellsAt(1.695, values).replace(QStringLiteral("{GOTO LEFT="), QLatin1String(go))
            + QStringLiteral("{/ALIGN}");
    };
    const QStringList lines = preview(state, reports::PreviewOutcome::Close).filter(QStringLiteral("Team Totals"));
    expectLines(lines,
        {totals("{GOTO Left=", {"4", "3", ".750", ".833", "{FONT SIZE=11.2}1.250{/FONT}", ".750"}),
            totals("{Goto Left=", {"7", "3", ".429", ".500", "{FONT SIZE=11.2}1.000{/FONT}", ".889"}),
            totals("{GOTO Left=", {"9.0", "2", "2.00", "{FONT SIZE=11.2}1.000{/FONT}", ".156"}),
            totals("{Goto Left=", {"9.0", "4", "4.00", ".000", ".233"})});
}

// Season rows of League 1 with every counting column the rates read, and a third team in a league
// of 7 innings: Gil Gray of the Hawks, AB 10, H 5 (singles), 21 outs, ER 3.
void seasonRates()
{
    for (const char* sql :
        {
            "UPDATE StatsYTD SET StatSingles = 8, StatDoubles = 2, StatWalks = 4, StatSacFlies = 1, DefPutouts = 10, "
            "DefAssists = 2, DefErrors = 1 WHERE PlayerID = 1",
            "UPDATE StatsYTD SET StatSingles = 10, StatTriples = 2, StatWalks = 2, StatHitByPitch = 1, DefPutouts = 5, "
            "DefErrors = 1 WHERE PlayerID = 2",
            "UPDATE StatsYTD SET PitchOuts = 60, PitchEarnedRuns = 8, DefPutouts = 1, DefAssists = 4 WHERE PlayerID = "
            "3",
            "UPDATE StatsYTD SET StatSingles = 5, StatWalks = 5, DefPutouts = 20, DefErrors = 2 WHERE PlayerID = 4",
            "UPDATE StatsYTD SET StatSingles = 6, StatDoubles = 1, StatIntentionalWalks = 1, StatSacFlies = 1, "
            "DefPutouts = 4, DefAssists = 6 WHERE PlayerID = 5",
            "UPDATE StatsYTD SET PitchOuts = 81, PitchEarnedRuns = 12, DefAssists = 3 WHERE PlayerID = 6",
            "INSERT INTO League (ID, Name, Innings) VALUES (2, 'Short', 7)",
            "INSERT INTO Team (ID, LeagueID, Name) VALUES (3, 2, 'Hawks')",
            "INSERT INTO Player (ID, TeamID, Name, WholeName) VALUES (7, 3, 'Gray', 'Gil Gray')",
            "INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatAtBats, StatHits, StatSingles, PitchOuts, "
            "PitchEarnedRuns) VALUES (3, 7, 'YTD', 'YTD', 10, 5, 5, 21, 3)",
        }) {
        APPGLOB::gDatabase.execute(QString::fromLatin1(sql));
    }
}

// Catches a statistics report's totals line holding the first team only without Break by Team
// (it must total every row above it), derived columns of a totals line printed as 0, and the earned
// run average of a line spanning leagues of 9 and 7 innings taken from one league instead of the
// setup's 6. Worked by hand from seasonRates():
// League 1: AB 144, H 42, bases 73, on base 55 of 159, 141 outs, ER 20, PO 40, A 15, E 4.
// Cubs: AB 70, H 24, bases 36, on base 31 of 78, 60 outs, ER 8, PO 16, A 6, E 2.
// Bears: AB 74, H 18, bases 37, on base 24 of 81, 81 outs, ER 12, PO 24, A 9, E 2.
// Both leagues: AB 154, H 47, bases 78, on base 60 of 169, 162 outs, ER 23, PO 40, A 15, E 4.
TEST_F(ReportWritersTest, StatisticsTotalsLinesTotalTheirRows)
{
    derivedLayouts();
    seasonRates();
    APPGLOB::giSetupInnings = 6;

    const struct
    {
        const char* name;
        bool byTeam;
        const char* where;
        QList<QStringList> totals;
    } cases[] = {
        {"one league, one line",
            false,
            "League.ID = 1",
            {{"144", "42", ".292", ".507", ".346", "47.0", "3.83", ".932"}}},
        {"one league by team",
            true,
            "League.ID = 1",
            {{"74", "18", ".243", ".500", ".296", "27.0", "4.00", ".943"},
                {"70", "24", ".343", ".514", ".397", "20.0", "3.60", ".917"}}},
        {"two leagues, one line",
            false,
            "League.ID IN (1, 2)",
            {{"154", "47", ".305", ".506", ".355", "54.0", "2.56", ".932"}}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports::ReportRequest request;
        request.query = QStringLiteral(" from League inner join (Team inner join (StatsYTD inner join Player on "
                                       "StatsYTD.PlayerID = Player.ID) on Team.ID=StatsYTD.TeamID) on "
                                       "league.ID=Team.LeagueID where ")
            + QLatin1String(c.where) + QStringLiteral(" and StatsYTD.Period = 'YTD':StatsYTD.");
        request.reportType = QStringLiteral("Statistics");
        reports::ReportState state = stateFor(request, 112);
        state.byTeam = c.byTeam;
        state.sortKeys = QStringList {QStringLiteral("Player")};
        m_fixture.clearLaunches();
        QStringList lines = preview(state, reports::PreviewOutcome::Printed).filter(QStringLiteral("Team Totals"));
        for (QString& line : lines) {
            line = line.section(QStringLiteral("{GOTO LEFT=6.25in}"), 0, 0);
        }
        QStringList expected;
        for (const QStringList& values : c.totals) {
            expected << QStringLiteral("Team Totals{ALIGN=")
                    + QLatin1String(&values == &c.totals.constLast() ? "CENTER}" : "Center}") + cellsAt(2.25, values);
        }
        expectLines(lines, expected);
    }
}

// Catches a box score started with a layout too short for its header, a missing layout that opens a
// file anyway, and a broken formula that stops the report, is told more than once or prints a value.
TEST_F(ReportWritersTest, PreviewRefusalsAndABrokenFormula)
{
    reports::ReportState box
        = stateFor(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), ReportFixture::BATTING_LAYOUT);
    box.mlGameID = ReportFixture::GAME;
    box.pitchingReportID = ReportFixture::PITCHING_LAYOUT;
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE CustomReports SET LPP = 9 WHERE ReportID = 100"));
    m_boxes->expectPrefix(QStringLiteral("This layout prints 9 lines on a page"));
    EXPECT_EQ(reports::previewReport(APPGLOB::gDatabase, box), reports::PreviewOutcome::Refused);

    reports::ReportState missing = seasonState();
    missing.mlReportID = 4242;
    m_boxes->expect(QStringLiteral("Problem loading report...\r\nCannot locate report information"));
    EXPECT_EQ(reports::previewReport(APPGLOB::gDatabase, missing), reports::PreviewOutcome::Refused);
    EXPECT_TRUE(m_fixture.launches().isEmpty());
    EXPECT_TRUE(QDir(m_fixture.tempDir()).entryList(QDir::Files).isEmpty());

    // The formula names a statistic that does not exist; both of the layout's columns show it.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Statistics SET Formula = '[4] / [999]' WHERE StatisticID = 200"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, "
                                              "decpositions) VALUES (102, 5, 200, 'again', 3)"));
    reports::ReportState state = seasonState();
    m_boxes->expectPrefix(QStringLiteral("Error converting formula for report"));
    const QStringList lines = preview(state, reports::PreviewOutcome::Printed);
    EXPECT_TRUE(lines.contains(QStringLiteral("Al Abbott{GOTO LEFT=1.445in}Cubs{ALIGN=CENTER}{GOTO LEFT=2.25in}40"
                                              "{GOTO LEFT=2.75in}12{GOTO LEFT=3.25in}{GOTO LEFT=3.75in}2")
        + STATS_EMPTY_SLOTS + QStringLiteral("{/ALIGN}")))
        << lines.join(u'\n').toStdString();
}

// Catches a column stored past the layout's slots (25 of a portrait layout's 20) that stops the
// report with a blank page, or is told once per column or per table.
TEST_F(ReportWritersTest, AStrayColumnIsLeftOutWithOneMessage)
{
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, "
                                              "decpositions) VALUES (102, 25, 3, 'R', 0), (102, 0, 3, 'R', 0), "
                                              "(100, 25, 3, 'R', 0)"));
    const QString message = QStringLiteral(
        "Some columns of the layout lie outside the report's 20 columns and were left out (positions %1).");
    reports::ReportState season = seasonState();
    m_boxes->expect(message.arg(QStringLiteral("0, 25")));
    const QStringList lines = preview(season, reports::PreviewOutcome::Printed);
    EXPECT_EQ(lines.filter(QStringLiteral("{GOTO LEFT=1.445in}")).size(), 6);
    EXPECT_EQ(lines.filter(QStringLiteral("Team Totals")).size(), 1);

    reports::ReportState box
        = stateFor(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), ReportFixture::BATTING_LAYOUT);
    box.mlGameID = ReportFixture::GAME;
    box.pitchingReportID = ReportFixture::PITCHING_LAYOUT;
    m_boxes->expect(message.arg(QStringLiteral("25")));
    m_fixture.clearLaunches();
    EXPECT_EQ(preview(box, reports::PreviewOutcome::Close).filter(QStringLiteral("Team Totals")).size(), 4);
}

// Catches comments not wrapped at three quarters of the 7.5-inch width measured at the size they
// print in (12 points, 0.12 inches a character by the fixture's measure), wrapped in the middle of
// a word that fits the next line, a word longer than a line not cut where it reaches the width, a tab
// that does not print as a blank, or a wrapped line that skips the page count.
TEST_F(ReportWritersTest, LongCommentsWrapAtBlanks)
{
    struct Case
    {
        QString comments;
        QStringList lines;
    };

    const QString word = QStringLiteral("Schuster");
    const Case cases[] = {
        {QString(60, u'x') + QStringLiteral(" tail"), {QString(47, u'x'), QStringLiteral("xxxxxxxxxxxxx tail")}},
        {QStringList(6, word).join(u' ') + QStringLiteral("\twith"),
            {QStringList(5, word).join(u' '), word + QStringLiteral(" with")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments.toStdString());
        APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET Comments = ? WHERE ID = 1"), {c.comments});
        reports::ReportState state = stateFor(
            reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), ReportFixture::BATTING_LAYOUT);
        state.mlGameID = ReportFixture::GAME;
        state.pitchingReportID = ReportFixture::PITCHING_LAYOUT;
        const QStringList lines = preview(state, reports::PreviewOutcome::Close);
        const qsizetype at = lines.indexOf(c.lines.first());
        ASSERT_GE(at, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.mid(at, c.lines.size()), c.lines);
        m_fixture.clearLaunches();
    }
}

// The team report's header block: the title block, the description, the team, coach and
// scorekeeper, and the six caption positions (a layout 0.75 inches wide, the first at 3 inches).
QStringList teamHeader(const QString& before)
{
    return {before + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Team Roster{/FONT}"),
        QStringLiteral("Spring {{2026}"),
        QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}"),
        QString(),
        QString(),
        QStringLiteral("{FONT SIZE=12}Team/Player Information - Cubs"),
        QStringLiteral("{/FONT}{FONT SIZE=12}"),
        QStringLiteral("{GOTO LEFT=0.3in}Team:{GOTO LEFT=1.5in}Cubs"),
        QStringLiteral("{GOTO LEFT=0.3in}Coach:{GOTO LEFT=1.5in}Cal Coach"),
        QStringLiteral("{GOTO LEFT=0.3in}Scorekeeper:{GOTO LEFT=1.5in}Sue {{Keeper}"),
        QString(),
        QString(),
        QStringLiteral("{U}Player{GOTO LEFT=3in}Bats{GOTO LEFT=3.75in}Age{GOTO LEFT=4.5in}Shoe{GOTO LEFT=5.25in}Notes"
                       "{GOTO LEFT=6in}{GOTO LEFT=6.75in}{/U}{/FONT}"),
        QString()};
}

// A "Team" layout of Bats, Age, a field the player query lacks and the comments, 18 lines a page;
// the Cubs' players with numbers, bats, ages and a comment, and a deleted player.
void teamReportFixture()
{
    const QStringList rows {
        QStringLiteral("UPDATE Team SET Coach = 'Cal Coach', Scorekeeper = 'Sue {Keeper}' WHERE ID = 1"),
        QStringLiteral("UPDATE Player SET Num = '7', Bats = 'R', Age = 31, Comments = 'Leads off.  ' WHERE ID = 1"),
        QStringLiteral("UPDATE Player SET Num = '12', Bats = 'L', Age = 28 WHERE ID = 2"),
        QStringLiteral("UPDATE Player SET Num = '3', Bats = 'R', Age = 0 WHERE ID = 3"),
        QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName, Num, Bats, DeleteCode) "
                       "VALUES (7, 1, 'Gone', 'Gus Gone', '99', 'A', -1)"),
        QStringLiteral("INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, "
                       "DefaultCaption, StatType) VALUES (300, 'Shoe', 'ShoeSize', 17, ' ', 0, 'Shoe', 'Team')"),
        QStringLiteral("INSERT INTO CustomReports (ReportID, Name, Type, FontName, FontSize, ColumnWidth, "
                       "Orientation, LPP, Header1, Header2) VALUES (103, 'Test Roster', 'Team', 'Arial', 10, 0.75, "
                       "1, 18, 'Team Roster', 'Spring {2026}')"),
        QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) VALUES "
                       "(103, 1, 90, 'Bats', 0), (103, 2, 93, 'Age', 0), (103, 3, 300, 'Shoe', 0), "
                       "(103, 4, 87, 'Notes', 0)"),
    };
    for (const QString& sql : rows) {
        APPGLOB::gDatabase.execute(sql);
    }
}

// Catches a deleted player listed, sort keys ignored or taken in the wrong order (Bats, then the
// name), a column's field searched by caption instead of its statistic, values not a tenth of an inch
// right of their captions, trailing blanks kept, the comments not written as a span, a missing field
// stopping the report or told once per line, a brace in data opening a tag, and a page break that
// forgets the footer or the header or falls before the player line instead of after it.
TEST_F(ReportWritersTest, TeamReportSortedWithCommentsAndAPageBreak)
{
    teamReportFixture();
    reports::ReportState state = stateFor(reports::teamReportRequest(ReportFixture::CUBS, QStringLiteral("Cubs")), 103);
    state.msTitle = QStringLiteral("Team Roster");
    state.msSubTitle = QStringLiteral("Spring {2026}");
    state.sortKeys = QStringList {QStringLiteral("Bats"), QStringLiteral("Player")};
    m_boxes->expect(QStringLiteral(
        "Error printing team report...\r\n3265: The player list has no field \"ShoeSize\"; its column prints empty."));

    QStringList expected = teamHeader(QStringLiteral(
        "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"10\" LPP=28}{Portrait}"));
    expected << QStringLiteral("{ALIGN=Right}{GOTO LEFT=0.3in}12{/ALIGN}{GOTO LEFT=0.5in}Bo Baker{GOTO LEFT=3.1in}L"
                               "{GOTO LEFT=3.85in}28{GOTO LEFT=4.6in}{SPAN TOP=Here LEFT=5.35in}{/SPAN}")
             << QString()
             << QStringLiteral("{ALIGN=Right}{GOTO LEFT=0.3in}7{/ALIGN}{GOTO LEFT=0.5in}Al Abbott{GOTO LEFT=3.1in}R"
                               "{GOTO LEFT=3.85in}31{GOTO LEFT=4.6in}{SPAN TOP=Here LEFT=5.35in}Leads off.{/SPAN}")
             << QString()
             << QStringLiteral("{ALIGN=Right}{GOTO LEFT=0.3in}3{/ALIGN}{GOTO LEFT=0.5in}Cy Carter{GOTO LEFT=3.1in}R"
                               "{GOTO LEFT=3.85in}0{GOTO LEFT=4.6in}{SPAN TOP=Here LEFT=5.35in}{/SPAN}");
    expected << footer(QString()) << teamHeader(QStringLiteral("{/SPAN}{PAGE}")) << QString() << footer(QString())
             << QStringLiteral("{/SPAN}");

    expectLines(preview(state, reports::PreviewOutcome::Printed), expected);
}

// The names of `names` in the order the lines holding them are printed (each line names one).
QStringList namesInOrder(const QStringList& lines, const QStringList& names)
{
    QStringList order;
    for (const QString& line : lines) {
        for (const QString& name : names) {
            if (line.contains(name)) {
                order << name;
                break;
            }
        }
    }
    return order;
}

// Catches names sorted by their bytes, which puts accented names after Z ("Zoë, Álvarez") and a
// team "Águilas" after "Windermere": the statistics report sorted by "Player", the team report sorted
// by "Player", the box score's team order and its players of equal box-score order; and a sort that
// leaves its collation in the file, which other SQLite programs and older versions could then not
// read.
TEST_F(ReportWritersTest, NamesSortByTheAlphabetWithAccentsAmongTheirBaseLetters)
{
    const QStringList byId {QStringLiteral("Zoë"),
        QStringLiteral("Pérez"),
        QStringLiteral("Çelik"),
        QStringLiteral("Ávila"),
        QStringLiteral("Baker"),
        QStringLiteral("Peña"),
        QStringLiteral("Álvarez")};
    const QStringList alphabetical {QStringLiteral("Álvarez"),
        QStringLiteral("Ávila"),
        QStringLiteral("Baker"),
        QStringLiteral("Çelik"),
        QStringLiteral("Peña"),
        QStringLiteral("Pérez"),
        QStringLiteral("Zoë")};
    auto& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, WholeName) VALUES (7, 1, 'x', 'x')"));
    db.execute(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period, StatAtBats) VALUES "
                              "(1, 7, 'YTD', 'YTD', 9)"));
    for (qsizetype i = 0; i < byId.size(); ++i) {
        db.execute(QStringLiteral("UPDATE Player SET WholeName = ?, BoxOrd = 1 WHERE ID = ?"), {byId.at(i), i + 1});
    }

    // The season statistics and the roster of one team with all seven.
    db.execute(QStringLiteral("UPDATE Player SET TeamID = 1"));
    db.execute(QStringLiteral("UPDATE StatsYTD SET TeamID = 1"));
    reports::ReportState stats
        = stateFor(reports::teamStatsRequest(ReportFixture::CUBS, QStringLiteral("Cubs")), ReportFixture::STATS_LAYOUT);
    stats.sortKeys = QStringList {QStringLiteral("Player")};
    expectLines(namesInOrder(preview(stats, reports::PreviewOutcome::Printed), byId), alphabetical);
    m_fixture.clearLaunches();
    reports::ReportState roster = stateFor(reports::teamReportRequest(ReportFixture::CUBS, QStringLiteral("Cubs")), 6);
    roster.sortKeys = QStringList {QStringLiteral("Player")};
    expectLines(namesInOrder(preview(roster, reports::PreviewOutcome::Printed), byId), alphabetical);

    // The box score: teams in the order of their names, then players of one box-score order by name.
    db.execute(QStringLiteral("UPDATE Player SET TeamID = CASE WHEN ID IN (1, 2, 3) THEN 1 ELSE 2 END"));
    db.execute(QStringLiteral("UPDATE Team SET Name = CASE ID WHEN 1 THEN 'Windermere' ELSE 'Águilas' END"));
    m_fixture.clearLaunches();
    reports::ReportState box
        = stateFor(reports::boxScoreRequest(db, ReportFixture::GAME), ReportFixture::BATTING_LAYOUT);
    box.mlGameID = ReportFixture::GAME;
    box.pitchingReportID = ReportFixture::PITCHING_LAYOUT;
    const QStringList batting = preview(box, reports::PreviewOutcome::Close);
    const QStringList tables {QStringLiteral("{B}Águilas{/B}"),
        QStringLiteral("Ávila{"),
        QStringLiteral("Baker{"),
        QStringLiteral("{B}Windermere{/B}"),
        QStringLiteral("Pérez{"),
        QStringLiteral("Zoë{")};
    expectLines(namesInOrder(batting, tables).mid(0, tables.size()), tables);

    // The file names no collation of the program's, and SQLite without the program's collation reads it.
    EXPECT_EQ(
        db.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE instr(sql, ?) > 0"), {dao::ALPHABET})
            .toInt(),
        0);
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.path().toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(plain);
}

// Catches a team without players printing a header, and a query that cannot be run told once per
// step or leaving the report without its one message.
TEST_F(ReportWritersTest, TeamReportWithoutPlayersOrWithABrokenQuery)
{
    teamReportFixture();
    reports::ReportState empty = stateFor(reports::teamReportRequest(4242, QStringLiteral("Nobody")), 103);
    const QStringList lines = preview(empty, reports::PreviewOutcome::Printed);
    expectLines(lines.mid(1), footer(QString()).mid(1) << QStringLiteral("{/SPAN}"));
    EXPECT_TRUE(lines.value(0).endsWith(QStringLiteral("{Portrait}{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}"
                                                       "{ALIGN=Center}Banner{/Align}")));

    reports::ReportState broken
        = stateFor(reports::teamReportRequest(ReportFixture::CUBS, QStringLiteral("Cubs")), 103);
    broken.msFromClause += QStringLiteral(" and NoSuchColumn = 1");
    m_fixture.clearLaunches();
    m_boxes->expectPrefix(QStringLiteral("Error printing team report...\r\n"));
    EXPECT_EQ(preview(broken, reports::PreviewOutcome::Printed).filter(QStringLiteral("Cubs")).size(), 0);
}

// The schedule's page header under the Setup headings.
QStringList scheduleHeader(const QString& before)
{
    return {before + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}Cubs Baseball{/FONT}"),
        QStringLiteral("Season 2026"),
        QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}"),
        QString(),
        QString(),
        QStringLiteral("{FONT SIZE=12}{U}Date{GOTO LEFT=1in}Status{GOTO LEFT=2in}Location"),
        QStringLiteral("{GOTO LEFT=2.25in}Visiting Team{GOTO LEFT=6.6in}R{GOTO LEFT=7in}H{GOTO LEFT=7.4in}E"),
        QStringLiteral("{GOTO LEFT=2.25in}Home Team"),
        QStringLiteral("{/U}{/FONT}"),
        QString()};
}

QStringList pagedFooter(int page)
{
    return {QStringLiteral("{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}"),
        QStringLiteral("{GOTO TOP=0 LEFT=0in}www.web.example"),
        QStringLiteral("{GOTO TOP=0}{Align=Right}Page %1{/Align}{/Font}").arg(page)};
}

// Catches games out of day order or ordered by time as a time (10:00 comes before 9:00 as text),
// another team's game listed, a missing team or an empty league id ending the report instead of
// printing as nothing, a NULL score printed as "0", the break falling after the thirteenth game
// or without the page's footer, number and header, and the last page without its footer.
TEST_F(ReportWritersTest, ScheduleOfThirteenGamesOnTwoNumberedPages)
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Setup SET Heading1 = 'Cubs Baseball', Heading2 = 'Season 2026' WHERE ID = 1"));
    const QString game = QStringLiteral(
        "INSERT INTO Game (ID, WhenPlayed, JulDate, WhenPlayedTime, Status, Location, ATeamID, ALeagueID, HTeamID, "
        "HLeagueID, AR, AH, AE, HR, HH, HE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none;
    APPGLOB::gDatabase.execute(game,
        {2,
            QStringLiteral("2026-06-01"),
            46174,
            QStringLiteral("10:00"),
            QStringLiteral("Scheduled"),
            QStringLiteral("Field {A}"),
            2,
            1,
            1,
            1,
            none,
            none,
            none,
            none,
            none,
            none});
    APPGLOB::gDatabase.execute(game,
        {3,
            QStringLiteral("2026-06-01"),
            46174,
            QStringLiteral("9:00"),
            QStringLiteral("Final"),
            QStringLiteral("Park"),
            1,
            1,
            2,
            1,
            2,
            4,
            1,
            3,
            5,
            2});
    for (int day = 2; day <= 11; ++day) {
        QVariant visitors = 2;
        QVariant visitorsLeague = 1;
        QVariant homeLeague = 1;
        if (day == 3) {
            visitors = 77; // a team deleted since
        } else if (day == 4) {
            homeLeague = none; // no league set
        } else if (day == 5) {
            visitors = 78;
            visitorsLeague = 79;
        }
        APPGLOB::gDatabase.execute(game,
            {2 + day,
                QStringLiteral("2026-06-%1").arg(day, 2, 10, QLatin1Char('0')),
                46173 + day,
                QStringLiteral("6:30 PM"),
                QStringLiteral("Final"),
                QStringLiteral("Park"),
                visitors,
                visitorsLeague,
                1,
                homeLeague,
                day,
                day + 1,
                0,
                1,
                2,
                3});
    }
    APPGLOB::gDatabase.execute(game,
        {20,
            QStringLiteral("2026-06-03"),
            46175,
            QStringLiteral("1:00"),
            QStringLiteral("Final"),
            QStringLiteral("Park"),
            2,
            1,
            2,
            1,
            1,
            1,
            1,
            1,
            1,
            1});

    const auto rhe = [](const QString& r, const QString& h, const QString& e) -> QString {
        return QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=6.7in}") + r + QStringLiteral("{GOTO LEFT=7.1in}") + h
            + QStringLiteral("{GOTO LEFT=7.5in}") + e + QStringLiteral("{/ALIGN}");
    };
    const QString cubs = QStringLiteral("{GOTO LEFT=2.25in}Cubs{GOTO LEFT=4in}League");
    const QString bears = QStringLiteral("{GOTO LEFT=2.25in}Bears vs. {{Owls}{GOTO LEFT=4in}League");
    QStringList expected = scheduleHeader(STATS_INIT);
    expected << QStringLiteral("5/2/2026{GOTO LEFT=1in}Final{GOTO LEFT=2in}")
             << QStringLiteral("7:05 PM") + cubs + rhe(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("1"))
             << bears + rhe(QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("0")) << QString();
    expected << QStringLiteral("6/1/2026{GOTO LEFT=1in}Scheduled{GOTO LEFT=2in}Field {{A}")
             << QStringLiteral("10:00") + bears + rhe({}, {}, {}) << cubs + rhe({}, {}, {}) << QString();
    expected << QStringLiteral("6/1/2026{GOTO LEFT=1in}Final{GOTO LEFT=2in}Park")
             << QStringLiteral("9:00") + cubs + rhe(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1"))
             << bears + rhe(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("2")) << QString();
    for (int day = 2; day <= 11; ++day) {
        if (day == 11) {
            expected << pagedFooter(1);
            const QStringList next = scheduleHeader(QStringLiteral("{/SPAN}{PAGE}"));
            expected << next;
        }
        QString visitors = bears;
        QString home = cubs;
        if (day == 3) {
            visitors = QStringLiteral("{GOTO LEFT=4in}League");
        } else if (day == 4) {
            home = QStringLiteral("{GOTO LEFT=2.25in}Cubs");
        } else if (day == 5) {
            visitors.clear();
        }
        expected << QStringLiteral("6/%1/2026{GOTO LEFT=1in}Final{GOTO LEFT=2in}Park").arg(day)
                 << QStringLiteral("6:30 PM") + visitors
                + rhe(QString::number(day), QString::number(day + 1), QStringLiteral("0"))
                 << home + rhe(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")) << QString();
    }
    expected << pagedFooter(2) << QStringLiteral("{/SPAN}");

    reports::printTeamSchedule(APPGLOB::gDatabase, ReportFixture::CUBS);
    ASSERT_EQ(m_fixture.launches().size(), 1);
    EXPECT_EQ(
        m_fixture.launches().constFirst().mid(1, 2), (QStringList {APPGLOB::gsPrtFileName, QStringLiteral("/d")}));
    expectLines(ReportFixture::fileLines(APPGLOB::gsPrtFileName), expected);
}

// Catches a failing schedule handed to the print program as a truncated file, or failing silently.
TEST_F(ReportWritersTest, AFailingScheduleIsToldAndNotHandedOver)
{
    APPGLOB::gDatabase.execute(QStringLiteral("DROP TABLE Game"));
    m_boxes->expectPrefix(QStringLiteral("Error printing team schedule...\r\n"));
    reports::printTeamSchedule(APPGLOB::gDatabase, ReportFixture::CUBS);
    EXPECT_TRUE(m_fixture.launches().isEmpty());
}

} // namespace
