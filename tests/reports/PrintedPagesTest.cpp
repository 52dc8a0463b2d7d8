// Every report of the program printed for the longest names the windows take, long comments and
// the densest page the designer accepts, read back by the print program's page model.
#include <functional>

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "frame/PrintFile.h"
#include "games/ShownGame.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/GameSheet.h"
#include "reports/LeagueReport.h"
#include "reports/LineUpReport.h"
#include "reports/PlaylogReport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "reports/ReportState.h"
#include "reports/ScheduleReport.h"
#include "support/MsgBoxScript.h"

namespace {

using reportstest::ReportFixture;

const QString TITLE = QStringLiteral("Greater Wyoming Women's Wombat");
const QString SUBTITLE = QStringLiteral("Midsummer Mammoth Weekend Wonder Tournament of WWW");

void exec(const QString& sql, const QVariantList& params = {})
{
    APPGLOB::gDatabase.execute(sql, params);
}

// 30 characters, the limit of the team, league, coach, scorekeeper, location and first heading
// boxes; 20 for player names; wide letters, so that a name cut by its count of characters alone
// would not fit.
const QString VISITORS = QStringLiteral("Mountain Wolverines Wonderclub");
const QString HOME = QStringLiteral("Windermere Mammoths Hockeyclub");
const QString LEAGUE = QStringLiteral("Midwestern Women's Major Group");
const QString COMMENT = QStringLiteral(
    "Play was stopped for forty minutes in the third inning when a thunderstorm moved over the field. "
    "Both managers agreed to finish the game under the lights; the umpire noted two warnings for the home "
    "bench and one for the visitors. WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");

class PrintedPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        exec(QStringLiteral("INSERT OR IGNORE INTO Setup (ID) VALUES (1)"));
        exec(QStringLiteral("UPDATE Setup SET Heading1 = ?, Heading2 = ? WHERE ID = 1"), {TITLE, SUBTITLE});
        exec(QStringLiteral("UPDATE League SET Name = ?"), {LEAGUE});
        exec(QStringLiteral("UPDATE Team SET Name = ?, Coach = ?, Scorekeeper = ? WHERE ID = 1"),
            {VISITORS,
                QStringLiteral("Maximilian Wolfgang Montgomery"),
                QStringLiteral("Wilhelmina Mortimer-Wadsworth")});
        exec(QStringLiteral("UPDATE Team SET Name = ?, Coach = ?, Scorekeeper = ? WHERE ID = 2"),
            {HOME, QStringLiteral("Wolfgang Maximilian Montgomery"), QStringLiteral("Mortimer Wilhelmina Wadsworth")});
        const QStringList names {QStringLiteral("Maximilian W Worthin"),
            QStringLiteral("Wilhelmina M Montgom"),
            QStringLiteral("Woodrow M Wadsworthy"),
            QStringLiteral("Marguerite W Woolmer"),
            QStringLiteral("Montgomery W Whitmor"),
            QStringLiteral("Mortimer W Wetherbee")};
        for (int id = 1; id <= int(names.size()); ++id) {
            exec(QStringLiteral("UPDATE Player SET WholeName = ?, Name = ?, Num = ?, Ord = ?, Pos = ?, Bats = 'R', "
                                "Throws = 'R', Position = 'CF', Age = 29, Comments = ? WHERE ID = ?"),
                {names[id - 1], names[id - 1].section(u' ', -1), QString::number(id + 40), id, id, COMMENT, id});
        }
        exec(QStringLiteral("UPDATE Game SET Location = ?, Comments = ?"),
            {QStringLiteral("Wembley Memorial Meadow Fields"), COMMENT});
        exec(QStringLiteral("UPDATE StatsYTD SET \"Type\" = 'Player'"));
        // The densest page the designer accepts at the reports' size, in each layout's orientation.
        exec(QStringLiteral("UPDATE CustomReports SET FontSize = 12"));
        for (const int orientation : {reports::PORTRAIT, reports::LANDSCAPE}) {
            exec(QStringLiteral("UPDATE CustomReports SET LPP = ? WHERE Orientation = ?"),
                {reports::mostLinesThatFit(12, orientation), orientation});
        }
        // The team report shows the comments after the other columns.
        exec(QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                            "VALUES (6, 5, 87, 'Notes', 0)"));
    }

    void TearDown() override
    {
        EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
    }

    // What the page model finds wrong on the pages of the last report handed to the print program.
    QStringList faults(const char* report)
    {
        EXPECT_EQ(m_fixture.launches().size(), 1) << report;
        m_fixture.clearLaunches();
        QFile file(APPGLOB::gsPrtFileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << report;
        const pagerun::Document doc = pagerun::layoutMarkup(pagerun::decodeMarkup(file.readAll()));
        EXPECT_FALSE(doc.pages.empty());
        return pagerun::layoutFaults(doc);
    }

    // A report's state under the extreme headings.
    static reports::ReportState titled(const reports::ReportRequest& request, qint32 reportId)
    {
        reports::ReportState state = reportstest::stateFor(request, reportId);
        state.msTitle = TITLE;
        state.msSubTitle = SUBTITLE;
        return state;
    }

    ReportFixture m_fixture;
    testsupport::ScopedMsgBoxScript m_boxes;
};

// Catches any report that prints text over text, a rule or box edge through text, or text past the
// paper: long names not fitted to their columns, spans of comments that do not wrap or that the
// next line overprints, boxes too small for their lines, lines too dense for their font.
TEST_F(PrintedPagesTest, NoReportOverprintsOrLeavesThePaper)
{
    struct Report
    {
        const char* name;
        std::function<void()> print;
    };

    const games::ShownGame shown {ReportFixture::GAME,
        ReportFixture::CUBS,
        ReportFixture::BEARS,
        VISITORS,
        HOME,
        QStringLiteral("3"),
        QStringLiteral("5"),
        QStringLiteral("1"),
        QStringLiteral("4"),
        QStringLiteral("6"),
        QStringLiteral("0"),
        QStringLiteral("12/28/2026"),
        QStringLiteral("Wembley Memorial Meadow Fields")};
    exec(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID) VALUES (1, 'P', 'Pitching', '6'), "
                        "(1, 'T', '', ''), (1, 'AB', 'BBSFX', '1'), (1, '1.', ?, '1'), (1, '+', ?, ''), "
                        "(1, 'T', '', ''), (1, 'AB', 'X', '4'), (1, 'O.', 'Flies out to the warning track in "
                        "center', '4'), (1, '', ' ', '')"),
        {QStringLiteral("Singles to left field, Wadsworthy to third"), COMMENT});
    const Report reports[] = {
        {"box score",
            [] {
                reports::ReportState box = titled(reports::boxScoreRequest(APPGLOB::gDatabase, ReportFixture::GAME), 1);
                box.mlGameID = ReportFixture::GAME;
                box.pitchingReportID = 2;
                reports::previewReport(APPGLOB::gDatabase, box);
            }},
        {"season statistics by team",
            [] {
                reports::ReportState season = titled(reports::leagueStatsRequest(1, LEAGUE), 3);
                season.byTeam = true;
                season.sortKeys = QStringList {QStringLiteral("Player")};
                reports::previewReport(APPGLOB::gDatabase, season);
            }},
        {"landscape statistics",
            [] {
                reports::ReportState wide = titled(reports::teamStatsRequest(ReportFixture::CUBS, VISITORS), 5);
                reports::previewReport(APPGLOB::gDatabase, wide);
            }},
        {"game statistics",
            [] {
                reports::ReportState game
                    = titled(reports::gameStatsRequest(APPGLOB::gDatabase, ReportFixture::GAME), 4);
                reports::previewReport(APPGLOB::gDatabase, game);
            }},
        {"team report",
            [] {
                reports::ReportState team = titled(reports::teamReportRequest(ReportFixture::CUBS, VISITORS), 6);
                reports::previewReport(APPGLOB::gDatabase, team);
            }},
        {"schedule",
            [] {
                reports::printTeamSchedule(APPGLOB::gDatabase, ReportFixture::CUBS);
            }},
        {"line-up",
            [] {
                reports::printLineUp(APPGLOB::gDatabase, ReportFixture::CUBS);
            }},
        {"standings",
            [] {
                reports::printStandings(APPGLOB::gDatabase, 1);
            }},
        {"game sheet",
            [] {
                reports::printGameSheet(APPGLOB::gDatabase, ReportFixture::GAME, TITLE, SUBTITLE);
            }},
        {"play log",
            [&shown] {
                reports::printPlaylog(APPGLOB::gDatabase, shown);
            }},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.name);
        report.print();
        const QStringList found = faults(report.name);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
}

} // namespace
