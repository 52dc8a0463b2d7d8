#include "ingame/InningRecap.h"

#include <vector>

#include <gtest/gtest.h>

#include "EmptyDatabase.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Recordset.h"
#include "scoring/BoardGrid.h"
#include "scoring/BoardModel.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"

namespace {

using ingame::InningRecapFigures;

struct RecapCase
{
    const char* name;
    std::vector<const char*> codes; // the rows after the ended half's start row, the open row last
    qint16 batters;
    qint16 runs;
    qint16 hits;
    qint16 errors;
    qint16 lob;
};

using RecapCount = ingametest::EmptyDatabase<::testing::TestWithParam<RecapCase>>;

// Catches a half-inning counted past its start row, a letter counted twice, or a wrong left-on-base
// formula (tie-break runners and switch-innings outs add to it).
TEST_P(RecapCount, CountsTheEndedHalfInning)
{
    const RecapCase& c = GetParam();
    std::vector<const char*> rows {"T", "P", "1.", "R", "T", "P"}; // an earlier half-inning first
    rows.insert(rows.end(), c.codes.begin(), c.codes.end());
    for (const char* codes : rows) {
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Play (GameID, Codes, Desc) VALUES (1, ?, 'x')"), {QLatin1String(codes)});
    }
    dao::Recordset plays(APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Play WHERE GameID = 1 ORDER BY ID"));
    scoring::BoardGrid rhe(3, 25);
    rhe.setTextMatrix(1, 0, QStringLiteral("Hawks"));
    rhe.setTextMatrix(2, 0, QStringLiteral("Owls"));

    // Sides have switched to the bottom of the 3rd: the top half of the 3rd ended.
    const InningRecapFigures top = ingame::countInningRecap({2, 3, &plays, &rhe});
    EXPECT_EQ(top, (InningRecapFigures {3, QStringLiteral("Hawks"), c.batters, c.runs, c.hits, c.errors, c.lob}));
    EXPECT_EQ(plays.field(QStringLiteral("Codes")).toString(), QStringLiteral("T"));
    // After a bottom half the engine has already moved on to the next inning.
    const InningRecapFigures bottom = ingame::countInningRecap({1, 4, &plays, &rhe});
    EXPECT_EQ(bottom.inning, 3);
    EXPECT_EQ(bottom.team, QStringLiteral("Owls"));
}

INSTANTIATE_TEST_SUITE_P(Cases,
    RecapCount,
    ::testing::Values(
        RecapCase {
            "ThreeStrikeoutsAndASingle", {"AB", "KO.", "AB", "1.", "AB", "KO~.", "AB", "KO.", " "}, 4, 0, 1, 0, 1},
        RecapCase {"TwoRunHomeRun", {"1.", "O.", "4RI.", "RF", "O.", "O.", " "}, 5, 2, 2, 0, 0},
        RecapCase {"StrandedTieBreakRunner", {"8", "O.", "O.", "O.", " "}, 3, 0, 0, 0, 1},
        RecapCase {"RunAndErrorOnOneRow", {"^.", "REF", "O.", "O.", "O.", "1.", " "}, 5, 1, 1, 1, 1},
        RecapCase {"SwitchInningsOuts", {"1.", "O9", "O9F", " "}, 1, 0, 1, 0, 0}),
    [](const auto& p) { return p.param.name; });

// Catches a summary counted after the next half-inning's start rows are written (all zeros), shown
// without the setting, or shown more than once.
TEST(InningRecapPort, CountedAtTheThirdOutShownOnceWithTheSettingOn)
{
    testsupport::ScriptedGame game(testsupport::ScriptedGame::Storage::Memory);
    std::vector<InningRecapFigures> shown;
    ingame::InningRecap recap(
        [&game] {
            return ingame::RecapState {
                game.current().giHalf, game.current().giInning, game.current().grsPlays.get(), &game.board().GrdRHE};
        },
        [&shown](const InningRecapFigures& f) {
            shown.push_back(f);
            APPGLOB::gbInningRecapPending = false;
        });
    game.engine().setInningRecap(&recap);
    game.makeCurrent();
    game.startFirstHalfInning();
    const auto strikeOut = [&game] {
        game.batterUp();
        ASSERT_TRUE(game.move(2, 0, {.play = QStringLiteral("Strike Out-S")}));
    };
    APPGLOB::giInningRecap = 0;
    strikeOut();
    game.batterUp();
    ASSERT_TRUE(game.move(2, 3, {.play = QStringLiteral("Single")}));
    strikeOut();
    strikeOut();
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(APPGLOB::gbInningRecapPending);

    APPGLOB::giInningRecap = 1;
    strikeOut();
    strikeOut();
    EXPECT_TRUE(shown.empty());
    strikeOut();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), (InningRecapFigures {1, QStringLiteral("Home Team"), 3, 0, 0, 0, 0}));
    EXPECT_FALSE(APPGLOB::gbInningRecapPending);
    game.engine().setInningRecap(&game);
}

} // namespace
