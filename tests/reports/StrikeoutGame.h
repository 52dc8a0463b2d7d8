#pragma once

#include "ingame/GameCommands.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace reportstest {

// The current game started, three innings of strikeouts (every batter of both teams bats), and
// finalized through the Game menu, as the printed-name tests need a box score and season totals.
inline void strikeOutThreeInningsAndFinalize(
    testsupport::ScriptedGame& g, ingame::GameCommands& commands, testsupport::MsgBoxScript& boxes)
{
    commands.mnuGameStart_Click();
    g.startFirstHalfInning();
    for (int out = 0; out < 18; ++out) {
        g.answer({.play = QStringLiteral("Strike Out-S")});
        g.batterUp();
        g.pitches(u"SSS");
    }
    boxes.expect(QStringLiteral("Game finalized"));
    commands.mnuFinalize_Click();
}

} // namespace reportstest
