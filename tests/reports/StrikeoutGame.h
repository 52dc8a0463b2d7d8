#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "ingame/GameCommands.h"
#include "reports/GameSheet.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace reportstest {

// The reports the printed-name tests print.
enum class Report
{
    BoxScore,
    TeamRoster,
    GameSheet,
};

// A report as a row of a test's table.
struct Printout
{
    const char* name;
    Report report;
};

inline void PrintTo(const Printout& p, std::ostream* os)
{
    *os << p.name;
}

// The printed-name tests' game: the fixture's two teams in memory, the shipped layouts, every box
// expected by the test itself, and reports printed to a capture.
class StrikeoutGame : public ::testing::Test
{
protected:
    StrikeoutGame()
        : g(testsupport::ScriptedGame::defaultVisitors(),
            testsupport::ScriptedGame::defaultHome(),
            testsupport::ScriptedGame::Storage::Memory)
        , commands(g.engine(), port)
    {
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        copyShippedLayouts();
        commands.setGameLoader([this](qint32 id) { g.engine().fmLoadGame(id); });
    }

    // The current game started, three innings of strikeouts (every batter of both teams bats), and
    // finalized through the Game menu, for a box score and season totals.
    void strikeOutThreeInningsAndFinalize()
    {
        commands.mnuGameStart_Click();
        g.startFirstHalfInning();
        for (int out = 0; out < 18; ++out) {
            g.answer({.play = QStringLiteral("Strike Out-S")});
            g.batterUp();
            g.pitches(u"SSS");
        }
        m_boxes->expect(QStringLiteral("Game finalized"));
        commands.mnuFinalize_Click();
    }

    // Prints the report of the game (the team roster of the visitors, whose name is given, headed
    // subTitle; the box score of the game finalized); answers its markup file.
    QString print(Report report, const QString& visitors = {}, const QString& subTitle = {})
    {
        dao::Database& db = APPGLOB::gDatabase;
        switch (report) {
        case Report::GameSheet:
            EXPECT_EQ(reports::printGameSheet(
                          db, g.gameId(), QStringLiteral("Game Sheet"), reports::gameSheetInfo(db, g.gameId())),
                reports::GameSheetOutcome::Printed);
            break;
        case Report::BoxScore: {
            reports::copyBoxOrder(db, g.gameId());
            reports::ReportState state = stateFor(reports::boxScoreRequest(db, g.gameId()), 1);
            state.mlGameID = g.gameId();
            state.pitchingReportID = 2;
            state.msTitle = QStringLiteral("Players");
            reports::previewReport(db, state);
            break;
        }
        case Report::TeamRoster: {
            reports::ReportState state = stateFor(reports::teamReportRequest(g.visitorTeamId(), visitors), 6);
            state.msTitle = QStringLiteral("Players");
            state.msSubTitle = subTitle;
            reports::previewReport(db, state);
            break;
        }
        }
        return APPGLOB::gsPrtFileName;
    }

    testsupport::ScopedMsgBoxScript m_boxes;
    testsupport::PrintCapture m_print;
    testsupport::ScriptedGame g;
    testsupport::FirstPitchersDecide port;
    ingame::GameCommands commands;
};

} // namespace reportstest
