#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"

namespace scoringtest {
namespace {

// The home team's fielder at each position (1 pitcher .. 9 right field).
const char* const HOME_AT[] = {"", "0", "5", "12", "15", "24", "8", "33", "3", "9"};

struct BatterPlayCase
{
    const char* name;
    const char* pitchesBefore;
    const char* play;
    const char* defense;
    const char* errors; // ticks Error when not empty
    qint16 toBase;
    const char* lastClick; // the pitch button that opens the panel, or "" for a drag to toBase
    const char* atBat; // the at-bat row's Desc afterwards
    const char* codes;
    const char* desc;
    const char* playerId; // {b} the batter, {p} the pitcher, {n} the home fielder at position n
    qint16 outs;
    int hits;
    int errorsCharged;
    qint16 strikeouts;
};

class BatterPlays : public PlayTest, public ::testing::WithParamInterface<BatterPlayCase>
{
protected:
    QString ids(const char* pattern) const
    {
        QString s = QString::fromLatin1(pattern);
        s.replace(QStringLiteral("{b}"), v("07"));
        s.replace(QStringLiteral("{p}"), h("0"));
        for (int pos = 1; pos <= 9; ++pos) {
            s.replace(u'{' + QString::number(pos) + u'}', h(HOME_AT[pos]));
        }
        return s;
    }
};

// Catches wrong codes (a missing "." or "E", letters out of order), a play-log text without its
// leading blanks, target base or typed fielders, fielder positions turned into the wrong players, a
// batter put out who is charged a pitcher, a strikeout not credited to the catcher, or hits, errors,
// outs and the count not following the play.
TEST_P(BatterPlays, WriteTheirRowAndCount)
{
    const BatterPlayCase& c = GetParam();
    game.pitches(QString::fromLatin1(c.pitchesBefore));
    const PanelChoice choice {.play = QString::fromLatin1(c.play),
        .defense = QString::fromLatin1(c.defense),
        .errors = QString::fromLatin1(c.errors),
        .error = *c.errors != 0};
    if (*c.lastClick) {
        game.answer(choice);
        game.pitches(QString::fromLatin1(c.lastClick));
    } else {
        EXPECT_TRUE(game.move(scoring::SPOT_AT_BAT, c.toBase, choice));
    }

    const auto rows = rowsFrom(2);
    ASSERT_EQ(rows.size(), 3);
    expectRow(rows.at(0), {"AB", QString::fromLatin1(c.atBat), 7, 1, 2, 1, v("07"), 1});
    expectRow(
        rows.at(1), {QString::fromLatin1(c.codes), QString::fromLatin1(c.desc), 7, 2, c.toBase, 1, ids(c.playerId), 1});
    EXPECT_EQ(rows.at(2).desc, ""); // the open row for the next play

    const scoring::BoardModel& b = board();
    EXPECT_EQ(b.iBalls, 0);
    EXPECT_EQ(b.iStrikes, 0);
    EXPECT_EQ(b.lblBalls, " 0");
    EXPECT_EQ(b.iOuts, c.outs);
    EXPECT_EQ(b.lblOuts, u' ' + QString::number(c.outs));
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), QString::number(c.hits));
    EXPECT_EQ(gameField("AH"), c.hits);
    EXPECT_EQ(rhe(2, scoring::RHE_ERRORS), QString::number(c.errorsCharged));
    EXPECT_EQ(gameField("HE"), c.errorsCharged);
    EXPECT_EQ(b.iPitcherTotals[1][1], c.strikeouts);
    EXPECT_FALSE(b.lblOff[scoring::SPOT_AT_BAT].visible);
    EXPECT_EQ(b.iPlayEntryState, 0);
    EXPECT_EQ(b.lblOff[scoring::SPOT_DUE_UP].caption, "00");
    EXPECT_EQ(b.lblOff[scoring::SPOT_FIRST].visible, c.toBase == scoring::SPOT_FIRST);
    if (c.toBase == scoring::SPOT_FIRST) {
        // On base he carries the pitcher who put him there.
        EXPECT_EQ(b.lblOff[scoring::SPOT_FIRST].tag, QStringLiteral("1(%1)1{%2}").arg(v("07"), h("0")));
    }
    EXPECT_FALSE(engine().playPanelOpen());
}

INSTANTIATE_TEST_SUITE_P(Batter,
    BatterPlays,
    ::testing::Values(BatterPlayCase {"SingleToLeft",
                          "B",
                          "Single",
                          "7",
                          "",
                          3,
                          "",
                          "07 at bat: BP",
                          "1.",
                          "     07 Single->1 [7]",
                          "{b}[{7}]({p})",
                          0,
                          1,
                          0,
                          0},
        BatterPlayCase {"GroundOutSixToThree",
            "",
            "Ground out",
            "6-3",
            "",
            0,
            "O",
            "07 at bat: P",
            "O.",
            "     07 Ground out [6-3]",
            "{b}[{6}-{3}]",
            1,
            0,
            0,
            0},
        BatterPlayCase {"StrikeOutSwingingCreditsTheCatcher",
            "SS",
            "Strike Out-S",
            "",
            "",
            0,
            "S",
            "07 at bat: SSS",
            "KO.",
            "     07 Strike Out-S [2]",
            "{b}[{2}]",
            1,
            0,
            0,
            1},
        BatterPlayCase {"FlyOutToCentre",
            "BS",
            "Fly out",
            "8",
            "",
            0,
            "O",
            "07 at bat: BSP",
            "O.",
            "     07 Fly out [8]",
            "{b}[{8}]",
            1,
            0,
            0,
            0},
        BatterPlayCase {"ReachedOnTheShortstopsError",
            "",
            "Base on Error",
            "6",
            "6",
            3,
            "",
            "07 at bat: P",
            "^E.",
            "     07 Base on Error->1 [6] <6>",
            "{b}[{6}]<{6}>({p})",
            0,
            0,
            1,
            0},
        // "11" names nobody: it is left out whole, not read again as position 1 (the pitcher).
        BatterPlayCase {"PositionOfNobodyLeftOut",
            "",
            "Ground out",
            "6-11-3",
            "",
            0,
            "O",
            "07 at bat: P",
            "O.",
            "     07 Ground out [6-11-3]",
            "{b}[{6}-{3}]",
            1,
            0,
            0,
            0}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a comment row missing or out of place, a comment written again with the forced runner's
// row (or by a later direct call), or the comment left behind in the panel's answer variable.
TEST_F(PlayTest, OnlyThePanelsOwnPlayWritesItsComment)
{
    walkAndNextBatter(); // "07" on first, "00" at bat
    game.answer({.play = QStringLiteral("Walk"), .comment = QStringLiteral("  full count  ")});
    game.pitches(u"BBBB");

    const auto rows = rowsFrom(5); // T, P, 07's at-bat, walk, the 00's at-bat row
    ASSERT_EQ(rows.size(), 4);
    expectRow(rows.at(0), {"W.", "     00 Walk->1 ", 0, 2, 3, 2, v("00") + u'(' + h("0") + u')', 2});
    expectRow(rows.at(1), {"+", "       full count", 0, 0, 0, 2, v("00") + u'(' + h("0") + u')', 2});
    expectRow(rows.at(2), {"F", "    07 Advance->2 ", 7, 3, 4, 1, v("07") + u'(' + h("0") + u')', 1});
    EXPECT_EQ(rows.at(3).desc, "");

    // A direct call (as the automatic advances and the Play menu make them) writes no comment.
    EXPECT_TRUE(engine().fmApplyPlay({.playIndex = APPGLOB::giAdvanceToThirdPlay,
        .fromBase = scoring::SPOT_SECOND,
        .toBase = scoring::SPOT_THIRD,
        .flags = QStringLiteral("F")}));
    const auto after = rowsFrom(8);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).codes, "F");
    EXPECT_EQ(after.at(1).desc, "");
}

// Catches a walk that is not charged to the pitcher or leaves the count standing.
TEST_F(PlayTest, WalkIsChargedToThePitcher)
{
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"BSBBB");
    EXPECT_EQ(board().iPitcherTotals[0][1], 1); // home walks, first pitcher row
    EXPECT_EQ(board().iPitcherTotals[1][1], 0);
    EXPECT_EQ(game.current().giHomePitcherBalls, 4);
    EXPECT_EQ(game.current().giHomePitcherPitches, 5);
    EXPECT_EQ(board().lblBalls, " 0");
    EXPECT_EQ(board().lblStrikes, " 0");
    EXPECT_EQ(rowsFrom(2).at(0).desc, "07 at bat: BSBBB");
}

enum class Call
{
    Move,
    Apply,
    Panel,
};

struct RefusedCase
{
    const char* name;
    Call call;
    qint16 fromBase;
    qint16 toBase;
    const char* message;
};

class RefusedSpots : public PlayTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// Catches an impossible spot that ends the program, writes a row, or moves a label (the board must
// stay as it was, with the warning shown).
TEST_P(RefusedSpots, AreReportedAndChangeNothing)
{
    const RefusedCase& c = GetParam();
    walkAndNextBatter();
    const auto rowsBefore = game.playRows();
    const auto labelsBefore = board().lblOff;
    const auto requestsBefore = game.playRequests().size();
    boxes->expect(QString::fromLatin1(c.message));

    bool done = true;
    switch (c.call) {
    case Call::Move:
        done = engine().fmMoveRunner(0, c.fromBase, c.toBase, false);
        break;
    case Call::Apply:
        done = engine().fmApplyPlay({.playIndex = 4, .fromBase = c.fromBase, .toBase = c.toBase});
        break;
    case Call::Panel:
        done = engine().fmDoPlay(c.fromBase, c.toBase);
        break;
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_EQ(game.playRows().size(), rowsBefore.size());
    EXPECT_EQ(game.playRows().constLast().desc, rowsBefore.constLast().desc);
    for (int spot = 1; spot <= scoring::SPOT_LAST; ++spot) {
        EXPECT_EQ(board().lblOff[size_t(spot)].visible, labelsBefore[size_t(spot)].visible) << spot;
        EXPECT_EQ(board().lblOff[size_t(spot)].tag, labelsBefore[size_t(spot)].tag) << spot;
    }
    EXPECT_EQ(game.playRequests().size(), requestsBefore);
    EXPECT_EQ(board().iPlayEntryState, 1);
}

INSTANTIATE_TEST_SUITE_P(Spots,
    RefusedSpots,
    ::testing::Values(RefusedCase {"MoveBeyondThePendingSpots", Call::Move, 3, 10, "invalid base 10"},
        RefusedCase {"MoveToAnOut", Call::Move, 3, 0, "invalid base 0"},
        RefusedCase {"MoveBackOnDeck", Call::Move, 3, 1, "invalid base 1"},
        RefusedCase {"MoveFromNowhere", Call::Move, 0, 4, "invalid base 0"},
        RefusedCase {"PlayBeyondHome", Call::Apply, 2, 12, "invalid base 12"},
        RefusedCase {"PanelForNoSpot", Call::Panel, 10, 3, "invalid base 10"}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches an automatic-advance play without a rule that is dropped instead of being moved plainly.
TEST_F(PlayTest, AutoAdvanceWithoutARuleMovesPlainly)
{
    walkAndNextBatter();
    boxes->expect(QStringLiteral("No action defined for autoadvance play type 'Stolen base'"));
    EXPECT_TRUE(engine().fmMoveRunner(36, scoring::SPOT_FIRST, scoring::SPOT_SECOND, true));
    EXPECT_EQ(boxes->pending(), 0);
    EXPECT_FALSE(board().lblOff[scoring::SPOT_FIRST].visible);
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "07");
}

// Catches a refused Game-row total swallowed inside a play (the play committed with the Game row
// disagreeing with its rows): the play must fail whole and be left to its caller to report once.
TEST_F(PlayTest, RefusedGameTotalFailsThePlay)
{
    const auto rowsBefore = game.playRows();
    const QString hitsBefore = rhe(1, scoring::RHE_HITS);
    APPGLOB::gDatabase.execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_hits BEFORE UPDATE OF AH ON Game BEGIN SELECT RAISE(ABORT, 'locked'); END"));

    EXPECT_THROW(game.move(scoring::SPOT_AT_BAT,
                     scoring::SPOT_FIRST,
                     {.play = QStringLiteral("Single"), .defense = QStringLiteral("8")}),
        dao::Error);

    EXPECT_EQ(game.playRows().size(), rowsBefore.size());
    EXPECT_EQ(game.playRows().constLast().desc, rowsBefore.constLast().desc);
    EXPECT_EQ(gameField("AH"), 0);
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), hitsBefore);
    EXPECT_TRUE(board().lblOff[scoring::SPOT_AT_BAT].visible);
    EXPECT_FALSE(board().lblOff[scoring::SPOT_FIRST].visible);
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
    EXPECT_EQ(boxes->shown(), QStringList());
}

// Catches a play left half written when the database fails in the middle of it: the file must keep
// none of its rows, and the board its runners, count, pitcher counts and play-entry state.
TEST_F(PlayTest, FailedPlayLeavesFileAndBoardAsBefore)
{
    walkAndNextBatter(); // "07" on first, "00" at bat
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"BBB");
    const auto rowsBefore = game.playRows();
    const QString atBatTag = board().lblOff[scoring::SPOT_AT_BAT].tag;
    const QString runnerTag = board().lblOff[scoring::SPOT_FIRST].tag;
    // The forced runner's row is refused by the file.
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TRIGGER refuse_forced BEFORE UPDATE ON Play WHEN NEW.Codes = "
                                              "'F' BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_THROW(game.pitches(u"B"), dao::Error);

    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), rowsBefore.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).codes, rowsBefore.at(i).codes) << i;
        EXPECT_EQ(rows.at(i).desc, rowsBefore.at(i).desc) << i;
    }
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
    const scoring::BoardModel& b = board();
    EXPECT_EQ(b.lblOff[scoring::SPOT_AT_BAT].tag, atBatTag);
    EXPECT_TRUE(b.lblOff[scoring::SPOT_AT_BAT].visible);
    EXPECT_EQ(b.lblOff[scoring::SPOT_FIRST].tag, runnerTag);
    EXPECT_FALSE(b.lblOff[scoring::SPOT_SECOND].visible);
    EXPECT_EQ(b.iBalls, 3);
    EXPECT_EQ(b.lblBalls, " 3");
    EXPECT_EQ(b.iPitcherTotals[0][1], 1); // the first walk only
    EXPECT_EQ(game.current().giHomePitcherBalls, 7);
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, scoring::PITCH_BALLS), "7");
    EXPECT_EQ(b.iPlayEntryState, 1);
    EXPECT_TRUE(b.controls.cmdBall);
    EXPECT_FALSE(engine().playPanelOpen());
    EXPECT_EQ(b.lstPlayLog.count(), rows.size() + 0); // re-read from the file: one item per row
    EXPECT_EQ(b.lstPlayLog.item(b.lstPlayLog.count() - 1).text, rows.constLast().desc + u' ');

    // Once the file takes rows again the same ball four walks him.
    APPGLOB::gDatabase.execute(QStringLiteral("DROP TRIGGER refuse_forced"));
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"B");
    EXPECT_EQ(board().lblOff[scoring::SPOT_SECOND].caption, "07");
    EXPECT_EQ(board().lblOff[scoring::SPOT_FIRST].caption, "00");
}

} // namespace
} // namespace scoringtest
