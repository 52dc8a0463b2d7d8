#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include "GoldenLines.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "reports/GameSheet.h"
#include "reports/LeagueReport.h"
#include "reports/LineUpReport.h"
#include "support/MsgBoxScript.h"

namespace {

using reportstest::expectLines;
using reportstest::ReportFixture;

void exec(const QString& sql, const QVariantList& params = {})
{
    APPGLOB::gDatabase.execute(sql, params);
}

QString setupTag(const char* font)
{
    return QStringLiteral("{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"") + QLatin1String(font)
        + QStringLiteral("\" FONTSIZE=\"12\" LPP=65}{Portrait}");
}

// The title block after `before` (the set-up tag or nothing), with an empty subtitle.
QStringList titleBlock(const QString& before, const QString& title)
{
    return {before + QStringLiteral("{ALIGN=Center}{B}{FONT SIZE=18}") + title + QStringLiteral("{/FONT}"),
        QString(),
        QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}")};
}

// The footer that follows the line `last`, with the page number or the contact text, and its end.
QStringList footer(const QString& last, const QString& right)
{
    return {last + QStringLiteral("{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}"),
        QStringLiteral("{GOTO TOP=0 LEFT=0in}www.web.example"),
        QStringLiteral("{GOTO TOP=0}{Align=Right}") + right + QStringLiteral("{/Align}{/Font}"),
        QStringLiteral("{/SPAN}")};
}

class FixedReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        exec(QStringLiteral("INSERT OR IGNORE INTO Setup (ID) VALUES (1)"));
        exec(QStringLiteral("UPDATE Setup SET Heading1 = 'Spring Season', Heading2 = NULL WHERE ID = 1"));
    }

    void TearDown() override
    {
        EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
    }

    // The lines of the one report file handed to the print program.
    QStringList printed()
    {
        EXPECT_EQ(m_fixture.launches().size(), 1);
        if (m_fixture.launches().isEmpty()) {
            return {};
        }
        const QStringList launch = m_fixture.launches().constFirst();
        EXPECT_EQ(launch.mid(1, 2), (QStringList {APPGLOB::gsPrtFileName, QStringLiteral("/d")}));
        return ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    ReportFixture m_fixture;
    testsupport::ScopedMsgBoxScript m_boxes;
};

// Catches teams out of percentage-then-wins order, a percentage printed with a leading zero or
// without three decimals (".500", "1.000", ".000"), an empty coach that shifts the cells, a brace in
// the league's name opening a tag, a missing subtitle line, and a footer with a page number.
TEST_F(FixedReportsTest, StandingsListTheTeamsBestFirst)
{
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Metro {A}', 7)"));
    exec(QStringLiteral("INSERT INTO Team (LeagueID, Name, Coach, Wins, Losses, Ties, WinPct) VALUES "
                        "(2, 'Cats', 'Cy', 0, 3, 0, 0), (2, 'Dogs', 'Di', 1, 1, 0, 0.5), "
                        "(2, 'Aces', 'Ann', 3, 0, 0, 1), (2, 'Bats', NULL, 2, 1, 1, 0.5)"));
    reports::printStandings(APPGLOB::gDatabase, 2);

    const auto team = [](const char* name, const char* coach, const char* record) -> QString {
        return QStringLiteral("{GOTO LEFT=0.1in}") + QLatin1String(name) + QStringLiteral("{GOTO LEFT=2.5in}")
            + QLatin1String(coach) + QStringLiteral("{ALIGN=CENTER}") + QLatin1String(record)
            + QStringLiteral("{/ALIGN}");
    };
    QStringList expected = titleBlock(setupTag("Times New Roman"), QStringLiteral("Spring Season"));
    expected << QStringLiteral("{FONT SIZE=22}{U}") << QStringLiteral("League Information")
             << QStringLiteral("{/U}{/FONT}") << QString()
             << QStringLiteral("{FONT SIZE=16}League:  {B}Metro {{A}{/B}{/FONT}") << QString()
             << QStringLiteral("{FONT SIZE=14}{U}{GOTO LEFT=0.1in}Team{GOTO LEFT=2.5in}Coach{GOTO LEFT=5in}Wins"
                               "{GOTO LEFT=5.6in}Losses{GOTO LEFT=6.3in}Ties{GOTO LEFT=7in}Win%{/FONT}{/U}")
             << QString()
             << team("Aces", "Ann", "{GOTO LEFT=5.25in}3{GOTO LEFT=5.9in}0{GOTO LEFT=6.6in}0{GOTO LEFT=7.4in}1.000")
             << team("Bats", "", "{GOTO LEFT=5.25in}2{GOTO LEFT=5.9in}1{GOTO LEFT=6.6in}1{GOTO LEFT=7.4in}.500")
             << team("Dogs", "Di", "{GOTO LEFT=5.25in}1{GOTO LEFT=5.9in}1{GOTO LEFT=6.6in}0{GOTO LEFT=7.4in}.500")
             << team("Cats", "Cy", "{GOTO LEFT=5.25in}0{GOTO LEFT=5.9in}3{GOTO LEFT=6.6in}0{GOTO LEFT=7.4in}.000");
    expected << footer(QString(), QStringLiteral("555-0100"));
    expectLines(printed(), expected);
}

// Catches a league without teams that prints no headings, or a team of another league listed.
TEST_F(FixedReportsTest, StandingsOfALeagueWithoutTeamsKeepTheHeadings)
{
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (3, 'Empty', 7)"));
    reports::printStandings(APPGLOB::gDatabase, 3);
    const QStringList lines = printed();
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.at(7), QStringLiteral("{FONT SIZE=16}League:  {B}Empty{/B}{/FONT}"));
    EXPECT_TRUE(lines.at(9).endsWith(QStringLiteral("Win%{/FONT}{/U}")));
    EXPECT_TRUE(lines.at(11).startsWith(QStringLiteral("{SPAN TOP=10.25in}")));
}

// Catches a failure that is not shown, or a report that stops without handing over what it wrote.
TEST_F(FixedReportsTest, StandingsFailureIsShownAndWhatWasWrittenHandedOver)
{
    exec(QStringLiteral("ALTER TABLE Team RENAME TO TeamAway"));
    m_boxes->expectPrefix(QStringLiteral("Error trying to print league information\n\r"));
    reports::printStandings(APPGLOB::gDatabase, 1);
    EXPECT_EQ(m_boxes->titles(), QStringList {QStringLiteral("League Report")});
    const QStringList lines = printed();
    EXPECT_TRUE(lines.contains(QStringLiteral("{FONT SIZE=16}League:  {B}League{/B}{/FONT}")));
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("{SPAN TOP=")));
}

class LineUpReportTest : public FixedReportsTest
{
protected:
    static constexpr qint32 ROBINS = 3;

    void SetUp() override
    {
        FixedReportsTest::SetUp();
        exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, Coach, Scorekeeper) VALUES "
                            "(3, 1, 'Robins {R}', 'Coach C', NULL)"));
        // In slot order: the negative slot first, then the zeros, then the batting order.
        exec(QStringLiteral("INSERT INTO Player (ID, TeamID, Num, WholeName, Ord, Pos, DeleteCode) VALUES "
                            "(10, 3, '7', 'Bea Second', 2, 6, 0), (11, 3, '12', 'Al First', 1, 8, 0), "
                            "(12, 3, '3', 'Cy Third', 3, 0, 0), (13, 3, '21', 'Pat Pitcher', 0, 1, 0), "
                            "(14, 3, '99', 'Sub Bench', 0, 0, -1), (15, 3, '5', 'Neg Slot', -1, 4, 0), "
                            "(16, 3, NULL, 'No Number', 0, 0, 0), (17, 1, '1', 'Other Team', 0, 0, 0)"));
    }
};

// Catches the fielders and substitutes cut off by a player whose slot sorts before the zeros (the
// negative slot), a deleted player left out, a starter without position dropped or printed out of
// slot order, a fielder without his rule, a Null number printed as "0", a brace in the team's name
// opening a tag, another team's player listed, and a footer without its page number.
TEST_F(LineUpReportTest, StartersFieldersAndSubstitutesWhateverSortsFirst)
{
    reports::printLineUp(APPGLOB::gDatabase, ROBINS);

    const QString rule = QStringLiteral("{LINE FROM='5in,here' TO='7in,here'}");
    const auto fielder = [](const char* ord, const char* pos, const char* num, const char* name) -> QString {
        return QStringLiteral("{GOTO LEFT=0.5in}") + QLatin1String(ord) + QStringLiteral("{GOTO LEFT=1in}")
            + QLatin1String(pos) + QStringLiteral("{GOTO LEFT=1.5in}") + QLatin1String(num)
            + QStringLiteral("{GOTO LEFT=1.75in}") + QLatin1String(name);
    };
    QStringList expected = titleBlock(setupTag("Times New Roman"), QStringLiteral("Spring Season"));
    expected << QString() << QString() << QStringLiteral("{FONT SIZE=18}Team Roster{/FONT}") << QString()
             << QStringLiteral("{FONT SIZE=14}Team:{GOTO LEFT=1.5in}Robins {{R}")
             << QStringLiteral("Coach:{GOTO LEFT=1.5in}Coach C") << QStringLiteral("Scorekeeper:{GOTO LEFT=1.5in}")
             << QStringLiteral("{/FONT}") << QString()
             << QStringLiteral("{U}{GOTO LEFT=0.5in}Ord{GOTO LEFT=1in}Pos{GOTO LEFT=1.5in}Player"
                               "{GOTO LEFT=5in}Substitutions")
             << QStringLiteral("{/U}");
    expected << fielder("1", "8", "12", "Al First") << rule << fielder("2", "6", "7", "Bea Second") << rule
             << fielder("3", "0", "3", "Cy Third") << rule;
    expected << fielder("0", "1", "21", "Pat Pitcher") << rule;
    expected << QString() << QString() << QStringLiteral("{GOTO LEFT=1.75in}{U}Substitutes{/U}")
             << QStringLiteral("{GOTO LEFT=1.85in}99{GOTO LEFT=2.1in}Sub Bench")
             << QStringLiteral("{GOTO LEFT=1.85in}{GOTO LEFT=2.1in}No Number");
    expected << footer(QString(), QStringLiteral("Page 1"));
    expectLines(printed(), expected);
}

// Catches a report file opened (or the print program started) for a team that does not exist.
TEST_F(LineUpReportTest, UnknownTeamOpensNoFile)
{
    m_boxes->expect(QStringLiteral("Unable to locate team"));
    reports::printLineUp(APPGLOB::gDatabase, 404);
    EXPECT_TRUE(m_fixture.launches().isEmpty());
    EXPECT_EQ(m_boxes->titles(), QStringList {QStringLiteral("Print Roster")});
}

class GameSheetTest : public FixedReportsTest
{
protected:
    void SetUp() override
    {
        FixedReportsTest::SetUp();
        exec(QStringLiteral("UPDATE Game SET Location = 'Wrigley' WHERE ID = 1"));
        exec(QStringLiteral("UPDATE Team SET Scorekeeper = CASE ID WHEN 1 THEN 'Vic Visitor' ELSE 'Sam Score' END"));
    }

    static QStringList sheetTop(const QString& caption)
    {
        QStringList lines {setupTag("Arial")};
        lines << titleBlock(QString(), caption);
        lines << QString() << QString() << QStringLiteral("{Font Size=20}Game Signoff{/Font}")
              << QStringLiteral("{Font Size=14}") << QStringLiteral("Date Played{GOTO LEFT=1.5in}5/2/2026   7:05 PM")
              << QString() << QStringLiteral("Location{GOTO LEFT=1.5in}Wrigley") << QString() << QString();
        return lines;
    }
};

// Catches a score box filled from the wrong side or columns, the visitor's scorekeeper on the sheet,
// the home league line separated by an empty line, a caption not taken as typed (a brace opening a
// tag), comments with their trailing blanks, and a footer with a page number.
TEST_F(GameSheetTest, FinalGameFillsTheScoreBox)
{
    EXPECT_EQ(
        reports::gameSheetInfo(APPGLOB::gDatabase, ReportFixture::GAME), QStringLiteral("Cubs vs Bears vs. {Owls}"));
    EXPECT_EQ(reports::printGameSheet(APPGLOB::gDatabase, ReportFixture::GAME, QStringLiteral("Sign {off}"), {}),
        reports::GameSheetOutcome::Printed);

    QStringList expected = sheetTop(QStringLiteral("Sign {{off}"));
    expected << QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}Visiting Team:{/ALIGN}{GOTO LEFT=2.2in}Cubs") << QString()
             << QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}League") << QString()
             << QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}Home Team:{/ALIGN}{GOTO LEFT=2.2in}Bears vs. {{Owls}")
             << QStringLiteral("{ALIGN=RIGHT}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}League");
    for (int i = 0; i < 5; ++i) {
        expected << QString();
    }
    expected << QStringLiteral("{GOTO LEFT=4.5in}Final Score")
             << QStringLiteral("{RECT LEFT=3.7in WIDTH=2.25in HEIGHT=1.21in}{GOTO LEFT=4.4in}{LINE DIR=S LEN=1.21in}"
                               "{GOTO LEFT=5.1in}{LINE DIR=S LEN=1.21in}")
             << QString()
             << QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{ALIGN=CENTER}{GOTO LEFT=4in}Runs"
                               "{GOTO LEFT=4.75in}Hits{GOTO LEFT=5.5in}Errors{/ALIGN}")
             << QString()
             << QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{ALIGN=LEFT}{GOTO LEFT=0.5in}Cubs"
                               "{FONT SIZE=12}{ALIGN=CENTER}{GOTO LEFT=4in}3{GOTO LEFT=4.75in}5{GOTO LEFT=5.5in}1"
                               "{/ALIGN}{/FONT}")
             << QString()
             << QStringLiteral("{GOTO LEFT=0.5in}Bears vs. {{Owls}{FONT SIZE=12}{ALIGN=CENTER}{GOTO LEFT=4in}4"
                               "{GOTO LEFT=4.75in}6{GOTO LEFT=5.5in}0{/ALIGN}{/FONT}");
    for (int i = 0; i < 5; ++i) {
        expected << QString();
    }
    expected << QStringLiteral("{GOTO LEFT=0.5in}{LINE DIR=E LEN=2.5in}{GOTO LEFT=4.5in}{LINE DIR=E LEN=2.5in}"
                               "{FONT SIZE=10}")
             << QStringLiteral("{GOTO LEFT=0.5in}Scorekeeper - Sam Score{GOTO LEFT=4.5in}Umpire") << QString()
             << QString() << QStringLiteral("{SPAN LEFT=0.75in TOP=Here}Rain delay in the third.") << QString();
    expected << footer(QStringLiteral("Evans struck out the side in the ninth.{/SPAN}"), QStringLiteral("555-0100"));
    expectLines(printed(), expected);
}

// Catches a score box filled for a game that is not final, a side without its league row printing
// its team anyway (or the other side's texts), and an empty comment span that is not empty.
TEST_F(GameSheetTest, OpenGameLeavesTheScoreBoxEmpty)
{
    exec(QStringLiteral("UPDATE Game SET Status = 'In Prog', Comments = NULL WHERE ID = 1"));
    exec(QStringLiteral("UPDATE Team SET LeagueID = 99 WHERE ID = 1"));
    EXPECT_EQ(reports::printGameSheet(APPGLOB::gDatabase, ReportFixture::GAME, QStringLiteral("Sheet"), {}),
        reports::GameSheetOutcome::Printed);
    const QStringList lines = printed();
    ASSERT_EQ(lines.size(), 45);
    EXPECT_EQ(lines.at(13), QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}Visiting Team:{/ALIGN}{GOTO LEFT=2.2in}"));
    EXPECT_EQ(lines.at(15), QStringLiteral("{ALIGN=Right}{GOTO LEFT=2in}League:{/ALIGN}{GOTO LEFT=2.2in}"));
    EXPECT_EQ(lines.at(29), QStringLiteral("{GOTO LEFT=3.7in}{LINE DIR=E LEN=2.25in}{GOTO LEFT=0.5in}"));
    EXPECT_EQ(lines.at(30), QString());
    EXPECT_EQ(lines.at(31), QStringLiteral("{GOTO LEFT=0.5in}Bears vs. {{Owls}"));
    EXPECT_TRUE(lines.at(41).startsWith(QStringLiteral("{SPAN LEFT=0.75in TOP=Here}{/SPAN}{SPAN TOP=10.25in}")));
}

// Catches a report file written (or the print program started) for a game that no longer exists.
TEST_F(GameSheetTest, UnknownGameWritesNothing)
{
    m_boxes->expect(QStringLiteral("Unable to locate game 77"));
    EXPECT_EQ(reports::printGameSheet(APPGLOB::gDatabase, 77, QStringLiteral("Sheet"), {}),
        reports::GameSheetOutcome::NotFound);
    EXPECT_TRUE(m_fixture.launches().isEmpty());
    EXPECT_EQ(m_boxes->titles(), QStringList {QStringLiteral("Print Game Sheet")});
}

// Catches a failure to create the report file that is not shown, or a print program started on a
// file that was never opened (an earlier report's, or none).
TEST_F(GameSheetTest, FileThatCannotBeCreatedHandsNothingOver)
{
    qputenv("TEMP", QDir(m_fixture.tempDir()).filePath(QStringLiteral("missing/folder")).toLocal8Bit());
    m_boxes->expectPrefix(QStringLiteral("Error printing game sheet for game 1\r\n"));
    EXPECT_EQ(reports::printGameSheet(APPGLOB::gDatabase, ReportFixture::GAME, QStringLiteral("Sheet"), {}),
        reports::GameSheetOutcome::Failed);
    EXPECT_TRUE(m_fixture.launches().isEmpty());
}

// Catches league statistics that list deleted players, players of another league or rows that are not
// season rows, in the viewer's statement and in the report dialog's query.
TEST_F(FixedReportsTest, LeagueStatisticsTakeTheLeaguesSeasonRowsOfActivePlayers)
{
    exec(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Other', 7)"));
    exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (5, 2, 'Far')"));
    exec(QStringLiteral("INSERT INTO Player (ID, TeamID, WholeName, DeleteCode) VALUES (30, 5, 'Far Away', 0), "
                        "(31, 1, 'Gone Player', -1)"));
    exec(QStringLiteral("UPDATE StatsYTD SET \"Type\" = 'Player'"));
    exec(QStringLiteral("INSERT INTO StatsYTD (TeamID, PlayerID, \"Type\", Period) VALUES (5, 30, 'Player', 'YTD'), "
                        "(1, 31, 'Player', 'YTD'), (1, 1, 'Player', 'Event')"));
    QStringList viewed;
    for (const QVariantList& row : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT WholeName FROM (") + reports::leagueStatsStatement(1) + u')')) {
        viewed << row.at(0).toString();
    }
    EXPECT_EQ(viewed,
        (QStringList {QStringLiteral("Al Abbott"),
            QStringLiteral("Bo Baker"),
            QStringLiteral("Cy Carter"),
            QStringLiteral("Dee Dent"),
            QStringLiteral("Ed Evans"),
            QStringLiteral("Maximilian Longnameson")}));

    const reports::ReportRequest request = reports::leagueStatsRequest(1, QStringLiteral("League"));
    EXPECT_EQ(request.info, QStringLiteral("League/Season Statistics - League"));
    EXPECT_EQ(request.byTeam, QStringLiteral("True"));
    const qsizetype colon = request.query.lastIndexOf(u':');
    EXPECT_EQ(request.query.mid(colon + 1), QStringLiteral("StatsYTD."));
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*)") + request.query.left(colon)).toInt(), 6);
}

} // namespace
