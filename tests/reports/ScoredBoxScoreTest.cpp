#include <QStringList>

#include <gtest/gtest.h>

#include "GoldenLines.h"
#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "scoring/RunnerSpots.h"
#include "statistics/GameOverDecisions.h"
#include "statistics/StatCalc.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace {

using reportstest::expectLines;
using testsupport::FixtureTeam;
using testsupport::ScriptedGame;

// The box score's cells from 1.67 inches (clear of twelve letters of a name), 0.45 apart (the
// shipped layouts), each `go` a position.
QString cells(const QStringList& values, const char* go = "{GOTO LEFT=")
{
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        text += QLatin1String(go) + QString::number(1.67 + 0.45 * double(i), 'g', 7) + QStringLiteral("in}")
            + values.at(i);
    }
    return text;
}

// What ends the first line under a line of underlined captions, which stands lower than the rest.
const QString UNDER_CAPTIONS = QStringLiteral("{GOTO LEFT=0}{FONT SIZE=15} {/FONT}");

QString line(const char* name, const QStringList& values)
{
    return QLatin1String(name) + QStringLiteral("{ALIGN=CENTER}") + cells(values) + QStringLiteral("{/ALIGN}");
}

// A table's first line, under its captions.
QString firstLine(const char* name, const QStringList& values)
{
    return line(name, values) + UNDER_CAPTIONS;
}

// A team's rule and totals line; the last table's last team writes its positions as "{Goto Left=".
// The layouts' 20 slots would take the rule to 10.15 inches; it stops at the right margin, 7.5
// inches across the portrait page.
QStringList totals(const QStringList& values, bool lastTeam)
{
    return {QStringLiteral("{GOTO LEFT=0}{LINE DIR=E LEN=7.5in}"),
        QStringLiteral("Team Totals{ALIGN=CENTER}") + cells(values, lastTeam ? "{Goto Left=" : "{GOTO Left=")
            + QStringLiteral("{/ALIGN}")};
}

// A team's heading over the batting or the pitching captions of the shipped layouts.
QString heading(const char* team, bool batting)
{
    const QStringList captions = batting ? QStringList {"AB", "R", "H", "RBI", "BB", "K", "SB", "LOB", "AVG"}
                                         : QStringList {"IP", "H", "R", "ER", "BB", "SO", "BF", "NP"};
    QStringList all = captions;
    while (all.size() < 20) {
        all << QString();
    }
    return QStringLiteral("{B}") + QLatin1String(team) + QStringLiteral("{/B}{U}{ALIGN=CENTER}") + cells(all)
        + QStringLiteral("{/ALIGN}{/U}");
}

// The page header with the line score of both teams (each inning string as printed).
QStringList header(const char* visitors, const char* visitorRHE, const char* home, const char* homeRHE)
{
    auto rhe = [](const char* r) -> QString {
        const QStringList v = QString::fromLatin1(r).split(u' ');
        return QStringLiteral("{ALIGN=CENTER}{Goto Left=6.35in}") + v.at(0) + QStringLiteral("{Goto Left=6.75in}")
            + v.at(1) + QStringLiteral("{Goto Left=7.15in}") + v.at(2) + QStringLiteral("{/ALIGN}");
    };
    return {QStringLiteral("{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" "
                           "LPP=65}{Portrait}{ALIGN=Center}{B}{FONT SIZE=18}Boxscore{/FONT}"),
        QString(),
        QStringLiteral("{/ALIGN}{/FONT}{/B}{FONT SIZE=10}Dec 13, 2026{/FONT}{GOTO LEFT=0}{LINE Dir=E LEN=7.5in}"),
        QString(),
        QString(),
        QStringLiteral("{Font Size=12}Visitors vs Home Team{/FONT}"),
        QStringLiteral("{ALIGN=CENTER}{Goto Left=6.35in}{U}R{Goto Left=6.75in}H{Goto Left=7.15in}E{/U}{/ALIGN}"),
        QStringLiteral("5/2/2026{Goto Left=3in}Visitors{Goto Left=5in}") + QLatin1String(visitors) + rhe(visitorRHE)
            + UNDER_CAPTIONS,
        QStringLiteral("7:05 PM{Goto Left=3in}Home Team{Goto Left=5in}") + QLatin1String(home) + rhe(homeRHE),
        QString()};
}

// The decisions after an empty line, another empty line and the page's footer.
QStringList closing(const char* win, const char* loss)
{
    return {QString(),
        QStringLiteral("Win:  ") + QLatin1String(win),
        QStringLiteral("Loss:  ") + QLatin1String(loss),
        QString(),
        QStringLiteral("{SPAN TOP=10.25in}{FONT NAME='Arial' SIZE='8'}{ALIGN=Center}Banner{/Align}"),
        QStringLiteral("{GOTO TOP=0 LEFT=0in}www.web.example"),
        QStringLiteral("{GOTO TOP=0}{Align=Right}555-0100{/Align}{/Font}"),
        QStringLiteral("{/SPAN}")};
}

// Three at-bats, three strikeouts, no other count.
const QStringList STRUCK_OUT_THRICE = {"3", "0", "0", "0", "0", "3", "0", "0", ".000"};
const QStringList STRUCK_OUT_FOUR_TIMES = {"4", "0", "0", "0", "0", "4", "0", "0", ".000"};

// A game scored on the engine in a copy of the shipped database and printed as a box score with the
// shipped batting and pitching layouts.
class ScoredBoxScore
{
public:
    ScoredBoxScore(const FixtureTeam& visitors, const FixtureTeam& home)
        : g(visitors, home, ScriptedGame::Storage::Memory)
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        reportstest::copyShippedLayouts();
        g.makeCurrent();
        g.startFirstHalfInning();
    }

    // The batter at the plate strikes out swinging on three pitches.
    void strikeOut()
    {
        g.batterUp();
        g.answer({.play = QStringLiteral("Strike Out-S")});
        g.pitches(u"SSS");
    }

    void strikeOuts(int count)
    {
        for (int i = 0; i < count; ++i) {
            strikeOut();
        }
    }

    // Counts the game, stores its line score and decisions as finalizing does, and answers the box
    // score's lines.
    QStringList boxScore(statistics::GameOverDecisions decisions)
    {
        auto& db = APPGLOB::gDatabase;
        EXPECT_TRUE(STATCALC::fmAccumulateStats(g.gameId(), true, true, decisions));
        db.execute(QStringLiteral("UPDATE Game SET Status = 'Final', WhenPlayed = '2026-05-02', WhenPlayedTime = "
                                  "'7:05 PM', AR = ?, AH = ?, AE = ?, HR = ?, HH = ?, HE = ? WHERE ID = ?"),
            {decisions.AR, decisions.AH, decisions.AE, decisions.HR, decisions.HH, decisions.HE, g.gameId()});
        reports::copyBoxOrder(db, g.gameId());
        reports::ReportState state = reportstest::stateFor(reports::boxScoreRequest(db, g.gameId()), 1);
        state.msTitle = QStringLiteral("Boxscore");
        state.mlGameID = g.gameId();
        state.pitchingReportID = 2;
        EXPECT_EQ(reports::previewReport(db, state), reports::PreviewOutcome::Close);
        return reportstest::ReportFixture::fileLines(APPGLOB::gsPrtFileName);
    }

    testsupport::ScopedMsgBoxScript m_boxes;
    ScriptedGame g;
    testsupport::PrintCapture m_print;
};

// The visitors with a second player on the bench, "55".
FixtureTeam visitorsWithTwoOnTheBench()
{
    FixtureTeam visitors = ScriptedGame::defaultVisitors();
    visitors.players << testsupport::FixturePlayer {QStringLiteral("55"), QStringLiteral("Pinch"), 12, 0, false};
    return visitors;
}

// Catches a pinch runner who scores and a batter whose only plate appearance was catcher's
// interference left out of the batting table, so that its runs disagree with the line score. The
// visitors win 1-0 in the 10th: the pinch hitter "55" reaches on interference, and the pinch runner
// "88" who takes his place comes home on three wild pitches.
TEST(ScoredBoxScoreTest, ExtraInningWinWithAPinchRunnerAndInterference)
{
    ScoredBoxScore s(visitorsWithTwoOnTheBench(), ScriptedGame::defaultHome());
    ScriptedGame& g = s.g;
    s.strikeOuts(18 * 3 + 1); // through the bottom of the 9th, and "07" in the 10th
    g.batterUp(); // "00"
    g.substitute({{g.visitor(QStringLiteral("00")), 0, 0}, {g.visitor(QStringLiteral("55")), 2, 6}});
    ASSERT_TRUE(g.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Interference")}));
    g.substitute({{g.visitor(QStringLiteral("55")), 0, 0}, {g.visitor(QStringLiteral("88")), 2, 6}});
    // The substitution window numbers each newcomer after the player he follows in the box score.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Roster SET BoxOrd = CASE PlayerID WHEN ? THEN 2.1 ELSE 2.2 END "
                                              "WHERE GameID = ? AND PlayerID IN (?, ?)"),
        {g.visitor(QStringLiteral("55")),
            g.gameId(),
            g.visitor(QStringLiteral("55")),
            g.visitor(QStringLiteral("88"))});
    g.batterUp(); // "0"
    ASSERT_TRUE(g.move(scoring::SPOT_FIRST, scoring::SPOT_SECOND, {.play = QStringLiteral("Wild pitch")}));
    ASSERT_TRUE(g.move(scoring::SPOT_SECOND, scoring::SPOT_THIRD, {.play = QStringLiteral("Wild pitch")}));
    ASSERT_TRUE(g.move(scoring::SPOT_THIRD, scoring::SPOT_SCORED, {.play = QStringLiteral("Run on wild pitch")}));
    g.answer({.play = QStringLiteral("Strike Out-S")});
    g.pitches(u"SSS");
    s.strikeOuts(1 + 3); // the rest of the top and the bottom of the 10th

    statistics::GameOverDecisions d;
    d.WinningTeamID = g.visitorTeamId();
    d.WinningPitcherID = g.visitor(QStringLiteral("17"));
    d.LosingPitcherID = g.home(QStringLiteral("0"));
    d.winnerList = {d.WinningPitcherID, 0};
    d.loserList = {d.LosingPitcherID, 0};
    d.AR = 1;

    // Ten innings measure 1.21 inches at 12 points, more than the 1.13 inches from 5 inches to R's
    // column at 6.15 less the figures' gap: they print in the type that fits.
    QStringList expected
        = header("{FONT SIZE=10.7}000 000 000 1{/FONT}", "1 0 0", "{FONT SIZE=10.7}000 000 000 0{/FONT}", "0 0 0");
    expected << heading("Home Team", true) << firstLine("Kent, Pat", STRUCK_OUT_FOUR_TIMES);
    for (const char* name : {"Lowe, Pat", "Moss, Pat"}) {
        expected << line(name, STRUCK_OUT_FOUR_TIMES);
    }
    for (const char* name : {"Nash, Pat", "Orr, Pat", "Park, Pat", "Quinn, Pat", "Reed, Pat", "Stone, Pat"}) {
        expected << line(name, STRUCK_OUT_THRICE);
    }
    expected << totals({"30", "0", "0", "0", "0", "30", "0", "0", ".000"}, false) << heading("Visitors", true)
             << firstLine("Abel, Pat", STRUCK_OUT_FOUR_TIMES) << line("Baker, Pat", STRUCK_OUT_THRICE)
             << line("Pinch, Pat", {"0", "0", "0", "0", "0", "0", "0", "0", ".000"})
             << line("Bench, Pat", {"0", "1", "0", "0", "0", "0", "0", "0", ".000"})
             << line("Cole, Pat", STRUCK_OUT_FOUR_TIMES) << line("Dunn, Pat", STRUCK_OUT_FOUR_TIMES);
    for (const char* name : {"Ames, Pat", "Ford, Pat", "Gray, Pat", "Hale, Pat", "Irwin, Pat"}) {
        expected << line(name, STRUCK_OUT_THRICE);
    }
    expected << totals({"30", "1", "0", "0", "0", "30", "0", "0", ".000"}, true) << QString()
             << heading("Home Team", false) << firstLine("Stone, Pat", {"10.0", "0", "1", "1", "0", "30", "31", "91"})
             << totals({"10.0", "0", "1", "1", "0", "30", "31", "91"}, false) << heading("Visitors", false)
             << firstLine("Irwin, Pat", {"10.0", "0", "0", "0", "0", "30", "30", "90"})
             << totals({"10.0", "0", "0", "0", "0", "30", "30", "90"}, true) << closing("Irwin, Pat", "Stone, Pat");
    expectLines(s.boxScore(d), expected);
}

// The home team with a designated hitter: the pitcher "0" does not bat, "40" bats ninth.
FixtureTeam homeWithDesignatedHitter()
{
    FixtureTeam home = ScriptedGame::defaultHome();
    home.players.last().ord = 0;
    home.players << testsupport::FixturePlayer {QStringLiteral("40"), QStringLiteral("Dixon"), 9, 0};
    return home;
}

// Catches an unplayed bottom of the 9th printed as a scoreless half (it prints "x"), and a pitcher
// who did not bat listed with the batters of a game with a designated hitter. The home team wins
// 1-0 on Kent's home run in the 1st; after the top of the 9th the engine opens the bottom half.
TEST(ScoredBoxScoreTest, HomeWinWithoutTheLastBottomHalfAndADesignatedHitter)
{
    ScoredBoxScore s(ScriptedGame::defaultVisitors(), homeWithDesignatedHitter());
    ScriptedGame& g = s.g;
    s.strikeOuts(3);
    g.batterUp(); // "3"
    ASSERT_TRUE(g.move(scoring::SPOT_AT_BAT, scoring::SPOT_SCORED, {.play = QStringLiteral("Home Run")}));
    s.strikeOuts(3 + 15 * 3); // through the top of the 9th

    statistics::GameOverDecisions d;
    d.WinningTeamID = g.homeTeamId();
    d.WinningPitcherID = g.home(QStringLiteral("0"));
    d.LosingPitcherID = g.visitor(QStringLiteral("17"));
    d.winnerList = {d.WinningPitcherID, 0};
    d.loserList = {d.LosingPitcherID, 0};
    d.HR = 1;
    d.HH = 1;

    QStringList expected = header("000 000 000 ", "0 0 0", "100 000 00x ", "1 1 0");
    expected << heading("Home Team", true) << firstLine("Kent, Pat", {"3", "1", "1", "1", "0", "2", "0", "0", ".333"});
    for (const char* name : {"Lowe, Pat", "Moss, Pat", "Nash, Pat", "Orr, Pat", "Park, Pat", "Quinn, Pat"}) {
        expected << line(name, STRUCK_OUT_THRICE);
    }
    expected << line("Reed, Pat", {"2", "0", "0", "0", "0", "2", "0", "0", ".000"})
             << line("Dixon, Pat", {"2", "0", "0", "0", "0", "2", "0", "0", ".000"})
             << totals({"25", "1", "1", "1", "0", "24", "0", "0", ".040"}, false) << heading("Visitors", true)
             << firstLine("Abel, Pat", STRUCK_OUT_THRICE);
    for (const char* name :
        {"Baker, Pat", "Cole, Pat", "Dunn, Pat", "Ames, Pat", "Ford, Pat", "Gray, Pat", "Hale, Pat", "Irwin, Pat"}) {
        expected << line(name, STRUCK_OUT_THRICE);
    }
    expected << totals({"27", "0", "0", "0", "0", "27", "0", "0", ".000"}, true) << QString()
             << heading("Home Team", false) << firstLine("Stone, Pat", {"9.0", "0", "0", "0", "0", "27", "27", "81"})
             << totals({"9.0", "0", "0", "0", "0", "27", "27", "81"}, false) << heading("Visitors", false)
             << firstLine("Irwin, Pat", {"8.0", "1", "1", "1", "0", "24", "25", "73"})
             << totals({"8.0", "1", "1", "1", "0", "24", "25", "73"}, true) << closing("Stone, Pat", "Irwin, Pat");
    expectLines(s.boxScore(d), expected);
}

} // namespace
