#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "ingame/AtBatRecap.h"
#include "ingame/GameComments.h"
#include "platform/dao/Database.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::PanelChoice;
using testsupport::ScriptedGame;

void strikeOut(ScriptedGame& game)
{
    game.batterUp();
    ASSERT_TRUE(game.move(2, 0, PanelChoice {.play = QStringLiteral("Strike Out-S")}));
}

// Catches a batter's lines put under the wrong inning (a bottom half counted as the next inning),
// a header for an inning he did not bat in, or a start row listed because the team's id equals his.
TEST(AtBatRecap, OneHeaderPerInningWithABlankLineBetween)
{
    ScriptedGame game(ScriptedGame::Storage::Memory);
    game.makeCurrent();
    game.startFirstHalfInning();
    game.batterUp(); // "07" leads off the 1st
    ASSERT_TRUE(game.move(2, 3, PanelChoice {.play = QStringLiteral("Single")}));
    for (int outs = 0; outs < 3 + 3 + 3 + 3 + 2; ++outs) {
        strikeOut(game); // through the 2nd; "44" and "17" in the 3rd
    }
    strikeOut(game); // "07" again, in the 3rd
    ASSERT_EQ(game.current().giInning, 3);

    const qint32 id = game.visitor(QStringLiteral("07"));
    // A start row whose team id reads as his id must not be listed.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Play SET PlayerID = ? WHERE Codes = 'T'"), {QString::number(id)});
    game.current().grsPlays->requery();
    const auto lines = ingame::atBatRecapLines(game.current().grsPlays.get(), id);
    ASSERT_TRUE(lines);
    const QStringList expected {QStringLiteral("Inning 1"),
        QStringLiteral("07 at bat: P"),
        QStringLiteral("     07 Single->1 "),
        QStringLiteral(" "),
        QStringLiteral("Inning 3"),
        QStringLiteral("07 at bat: S"),
        QStringLiteral("     07 Strike Out-S [2]")};
    EXPECT_EQ(*lines, expected);
    EXPECT_FALSE(ingame::atBatRecapLines(nullptr, id));
}

class GameCommentsRows : public ::testing::Test
{
protected:
    ScriptedGame game {ScriptedGame::Storage::Memory};
};

// Catches a caption not naming both teams and the short date, comments stored with their trailing
// blanks, and a write for a game that is gone reported as done.
TEST_F(GameCommentsRows, CaptionAndTrimmedComments)
{
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Game SET WhenPlayed = '2024-05-04 19:05:00' WHERE ID = ?"), {game.gameId()});
    EXPECT_EQ(ingame::gameCommentsCaption(game.gameId()),
        QStringLiteral("Game Comments:   Visitors vs.Home Team   (5/4/2024)"));
    EXPECT_EQ(ingame::gameCommentsCaption(game.gameId() + 1), std::nullopt);

    EXPECT_TRUE(ingame::saveGameComments(game.gameId(), QStringLiteral("Rain delay\nin the 3rd  \n  ")));
    EXPECT_EQ(ingame::loadGameComments(game.gameId()), QStringLiteral("Rain delay\nin the 3rd  \n"));
    EXPECT_TRUE(ingame::saveGameComments(game.gameId(), QStringLiteral("    ")));
    EXPECT_EQ(ingame::loadGameComments(game.gameId()), QString());

    EXPECT_FALSE(ingame::saveGameComments(game.gameId() + 1, QStringLiteral("lost")));
    EXPECT_EQ(ingame::loadGameComments(game.gameId() + 1), std::nullopt);
}

} // namespace
