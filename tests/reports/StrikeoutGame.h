#pragma once

#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "ingame/GameCommands.h"
#include "support/FirstPitchersDecide.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"

namespace reportstest {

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

    testsupport::ScopedMsgBoxScript m_boxes;
    testsupport::PrintCapture m_print;
    testsupport::ScriptedGame g;
    testsupport::FirstPitchersDecide port;
    ingame::GameCommands commands;
};

} // namespace reportstest
