#include <gtest/gtest.h>

#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "frame/QueryValue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

QStringList offered(const ScriptedGame::PlayRequest& request)
{
    QStringList out;
    for (const auto& o : request.offered) {
        out << o.description;
    }
    return out;
}

// A game made current with the visitors' lead-off batter ("07") at the plate and "00" due up.
class Pitches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.makeCurrent();
        game.startFirstHalfInning();
        game.batterUp();
    }

    ScriptedGame::PlayRow lastRow() const
    {
        return game.playRows().constLast();
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game;
};

// Catches pitch letters scattered over several rows, a count that follows the letters wrongly, a
// jersey read as a number ("07" shown as "7"), or a pitcher wearing "0" never registered.
TEST_F(Pitches, PlateAppearanceCollectsInTheAtBatRow)
{
    game.pitches(u"BSFFB");
    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 3); // T, P, the at-bat row (still open for the batter's play)
    const auto& ab = rows.at(2);
    EXPECT_EQ(ab.codes, "AB");
    EXPECT_EQ(ab.desc, "07 at bat: BSFfB");
    EXPECT_EQ(ab.num, 7);
    EXPECT_EQ(ab.baseFrom, 1);
    EXPECT_EQ(ab.baseTo, 2);
    EXPECT_EQ(ab.pos, 1);
    EXPECT_EQ(ab.playerId, QString::number(game.visitor("07")));
    EXPECT_EQ(ab.battingOrder, 1);

    const auto& b = game.board();
    EXPECT_EQ(b.iBalls, 2);
    EXPECT_EQ(b.iStrikes, 2);
    EXPECT_EQ(b.lblBalls, " 2");
    EXPECT_EQ(b.lblStrikes, " 2");
    EXPECT_EQ(b.lblOuts, " 0");
    EXPECT_EQ(b.lblOff[2].caption, "07");
    EXPECT_EQ(b.lblOff[1].caption, "00");

    // The home pitcher wears "0": registered by player id, his pitches counted.
    EXPECT_EQ(b.iHomePitcherRows, 1);
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 0), "Stone");
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 1), "5");
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 2), "2");
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 3), "3");
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 4), "0");
    EXPECT_EQ(game.current().giHomePitcherPitches, 5);
    EXPECT_EQ(boxes->failures(), QStringList());

    // The play log mirrors the rows, one item per row: the first row filled the open row the
    // loader listed, so no blank line stays in front.
    ASSERT_EQ(b.lstPlayLog.count(), 3);
    EXPECT_EQ(b.lstPlayLog.item(2).text, "07 at bat: BSFfB");
    EXPECT_EQ(b.lstPlayLog.item(2).itemData, ab.id);
}

// Catches the batter coming up without his at-bat row, the status left "Sched", or the pitch
// buttons left off for the batter at the plate.
TEST_F(Pitches, BatterAtThePlateStartsTheGame)
{
    EXPECT_EQ(game.current().gsGameStatus(), "In Prog");
    EXPECT_EQ(
        APPGLOB::gmQueryString(QStringLiteral("SELECT Status FROM Game WHERE ID = ?"), {game.gameId()}), "In Prog");
    EXPECT_EQ(game.current().giBatterSeq, 1);
    EXPECT_EQ(game.board().iPlayEntryState, 1);
    EXPECT_TRUE(game.board().controls.cmdBall);
    EXPECT_TRUE(game.board().controls.mnuPlay);
    // The due-up batter's tag: next sequence, his id, slot 2, no pitcher yet.
    EXPECT_EQ(game.board().lblOff[1].tag, QStringLiteral("2(%1)2{-1}").arg(game.visitor("00")));
    EXPECT_EQ(game.board().lblOff[2].tag, QStringLiteral("1(%1)1{-1}").arg(game.visitor("07")));
}

// Catches a pitch left in an open transaction: another connection must find it in the file at once.
TEST_F(Pitches, PitchIsInTheFileWhenTheClickReturns)
{
    game.pitches(u"B");
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
    dao::Database reader;
    reader.open(game.databasePath(), dao::Database::Mode::ReadOnly);
    EXPECT_EQ(
        reader.queryValue(QStringLiteral("SELECT \"Desc\" FROM Play WHERE Codes = 'AB'")).toString(), "07 at bat: B");
}

// Catches a foul with two strikes that raises the count or goes uncounted for the pitcher.
TEST_F(Pitches, FoulWithTwoStrikesKeepsTheCount)
{
    game.pitches(u"SSFF");
    EXPECT_EQ(lastRow().desc, "07 at bat: SSff");
    EXPECT_EQ(game.board().iStrikes, 2);
    EXPECT_EQ(game.board().lblStrikes, " 2");
    EXPECT_EQ(game.current().giHomePitcherStrikes, 4);
    EXPECT_EQ(game.current().giHomePitcherPitches, 4);
}

// Catches a count raised before the pitch is in the file: a Strike or Foul refused because another
// connection holds the write lock must leave the count as recorded, so the next Strike is strike one.
TEST_F(Pitches, RefusedPitchLeavesTheCountAsRecorded)
{
    game.pitches(u"B");
    const QString before = lastRow().desc;
    {
        dao::Database other;
        other.open(game.databasePath());
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_THROW(game.engine().cmdStrike_Click(), dao::Error);
        EXPECT_THROW(game.engine().cmdFoul_Click(), dao::Error);
        other.execute(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(lastRow().desc, before);
    EXPECT_EQ(game.board().iBalls, 1);
    EXPECT_EQ(game.board().iStrikes, 0);
    EXPECT_EQ(game.board().lblBalls, " 1");
    EXPECT_EQ(game.board().lblStrikes, " 0");
    EXPECT_EQ(game.current().giHomePitcherStrikes, 0);

    game.pitches(u"S");
    EXPECT_EQ(lastRow().desc, before + u'S');
    EXPECT_EQ(game.board().iStrikes, 1);
    EXPECT_EQ(game.board().lblStrikes, " 1");
    EXPECT_TRUE(game.playRequests().isEmpty());
}

// Catches ball four written as a pitch, a filter left on after the panel, or the wrong plays offered.
TEST_F(Pitches, BallFourOffersOnlyTheWalksAndCancelWritesNothing)
{
    game.pitches(u"BBB");
    const auto before = game.playRows();
    game.pitches(u"B");
    ASSERT_EQ(game.playRequests().size(), 1);
    const auto& request = game.playRequests().first();
    EXPECT_EQ(request.fromBase, 2);
    EXPECT_EQ(request.toBase, 3);
    EXPECT_EQ(offered(request), (QStringList {"Walk", "Intentional Walk"}));
    EXPECT_EQ(game.board().iBalls, 3);
    EXPECT_EQ(game.board().lblBalls, " 3");
    EXPECT_EQ(game.playRows().constLast().desc, before.constLast().desc);
    EXPECT_EQ(game.playRows().size(), before.size());
}

// Catches strike three written as a pitch or offering the wrong plays.
TEST_F(Pitches, StrikeThreeOffersOnlyTheStrikeOuts)
{
    game.pitches(u"SSS");
    ASSERT_EQ(game.playRequests().size(), 1);
    EXPECT_EQ(game.playRequests().first().toBase, 0);
    EXPECT_EQ(offered(game.playRequests().first()), (QStringList {"Strike Out-S", "Strike Out-L"}));
    EXPECT_EQ(game.board().iStrikes, 2);
    EXPECT_EQ(lastRow().desc, "07 at bat: SS");
}

// Catches the Out button limited by a stale filter.
TEST_F(Pitches, OutOffersEveryBatterOut)
{
    game.pitches(u"O");
    ASSERT_EQ(game.playRequests().size(), 1);
    EXPECT_EQ(game.playRequests().first().offered.size(), 13);
}

// Catches a second Ball click acting while the first one waits for the play panel.
TEST_F(Pitches, BallIgnoredWhileItsPlayIsOpen)
{
    game.pitches(u"BBB");
    int inner = 0;
    game.onPlay = [&](scoring::ScoringEngine& engine, const ScriptedGame::PlayRequest&) {
        engine.cmdBall_Click();
        ++inner;
        return std::optional<scoring::PlayAnswer>();
    };
    game.pitches(u"B");
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(game.playRequests().size(), 1);
}

struct CountCase
{
    const char* name;
    const char* pitches;
    bool foulTip;
    qint16 balls;
    qint16 strikes;
    qint16 total;
};

class CountPitches : public ::testing::TestWithParam<CountCase>
{
};

// Catches letters before the colon counted (a jersey "B7"), or "f" counted as a strike when it must not be.
TEST_P(CountPitches, CountsTheLettersAfterTheColon)
{
    const CountCase& c = GetParam();
    qint16 balls = 9;
    qint16 strikes = 9;
    qint16 total = 9;
    scoring::ScoringEngine::fmCountPitches(c.foulTip, QString::fromLatin1(c.pitches), 0, balls, strikes, total);
    EXPECT_EQ(balls, c.balls);
    EXPECT_EQ(strikes, c.strikes);
    EXPECT_EQ(total, c.total);
    // Subtracting the same text brings the counters back to 0.
    scoring::ScoringEngine::fmCountPitches(c.foulTip, QString::fromLatin1(c.pitches), -1, balls, strikes, total);
    EXPECT_EQ(balls, 0);
    EXPECT_EQ(strikes, 0);
    EXPECT_EQ(total, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts,
    CountPitches,
    ::testing::Values(CountCase {"NoFoulTips", "12 at bat: BSFfP", false, 1, 3, 5},
        CountCase {"FoulTips", "12 at bat: BSFfP", true, 1, 4, 5},
        CountCase {"JerseyWithLetters", "B7 at bat: SB", false, 1, 1, 2},
        CountCase {"Continuation", "BBf", false, 2, 0, 3}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches adding counts that resets them (the replay adds continuation rows to an at-bat's count).
TEST(CountPitchesAdd, NonZeroSubtractAdds)
{
    qint16 balls = 1;
    qint16 strikes = 1;
    qint16 total = 2;
    scoring::ScoringEngine::fmCountPitches(false, QStringLiteral("BS"), 1, balls, strikes, total);
    EXPECT_EQ(balls, 2);
    EXPECT_EQ(strikes, 2);
    EXPECT_EQ(total, 4);
}

} // namespace
