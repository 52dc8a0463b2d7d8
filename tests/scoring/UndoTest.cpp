#include <functional>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "QtPrint.h"
#include "ReplayFixture.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"

namespace scoringtest {
namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_FIRST;
using scoring::SPOT_SCORED;
using scoring::SPOT_SECOND;
using scoring::SPOT_THIRD;

class Undo : public StartedGameTest
{
protected:
    QStringList rows() const
    {
        QStringList out;
        for (const auto& r : game.playRows()) {
            out << playRowText(r);
        }
        return out;
    }

    // Answers the undo question, which must read exactly so.
    void undo(const QString& desc, platform::MsgAnswer answer = platform::MsgAnswer::Yes)
    {
        boxes->expect(QStringLiteral("Undo '") + desc + QStringLiteral("'?"), answer);
        engine().mnuUndo_Click();
        EXPECT_EQ(boxes->pending(), 0);
    }

    // "07" singles, "00" and "0" fly out, "12" comes up and takes a ball.
    void twoOutsWithARunnerOnFirst()
    {
        game.move(SPOT_AT_BAT, SPOT_FIRST, {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")});
        game.batterUp();
        flyOut();
        game.batterUp();
        flyOut();
        game.batterUp();
        game.pitches(u"B");
    }
};

struct PlayUndoCase
{
    const char* name;
    std::function<void(ScriptedGame&)> before; // brings the game to the state the undo must come back to
    std::function<void(ScriptedGame&)> play;
    const char* question; // the Desc the undo asks about
    const char* atBat; // the at-bat record afterwards
    qint16 balls;
    qint16 strikes;
};

void PrintTo(const PlayUndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayThenUndo : public Undo, public ::testing::WithParamInterface<PlayUndoCase>
{
};

// Catches an undo that leaves rows of the play behind, deletes rows it must keep, takes a real pitch
// off the at-bat record (or leaves the play's own letter), or does not put back the runners, the
// count, the outs, the scoreboard and the pitcher's counts exactly as they were before the play.
TEST_P(PlayThenUndo, LeavesRowsAndBoardAsBefore)
{
    const PlayUndoCase& c = GetParam();
    c.before(game);
    const QStringList rowsBefore = rows();
    const BoardState boardBefore = captureBoard(engine());

    c.play(game);
    ASSERT_NE(rows(), rowsBefore);
    undo(QString::fromLatin1(c.question));

    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(boardDifferences(captureBoard(engine()), boardBefore), QStringList());
    const auto all = game.playRows();
    const auto atBat = std::find_if(all.rbegin(), all.rend(), [](const auto& r) { return r.codes.contains(u'A'); });
    ASSERT_NE(atBat, all.rend());
    EXPECT_EQ(atBat->desc, QString::fromLatin1(c.atBat));
    EXPECT_EQ(board().iBalls, c.balls);
    EXPECT_EQ(board().iStrikes, c.strikes);
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
}

const PanelChoice SINGLE {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")};

void walkAndNextBatter(ScriptedGame& g)
{
    g.answer({.play = QStringLiteral("Walk")});
    g.pitches(u"BBBB");
    g.batterUp();
}

INSTANTIATE_TEST_SUITE_P(Plays,
    PlayThenUndo,
    ::testing::Values(PlayUndoCase {"Single",
                          [](ScriptedGame& g) { g.pitches(u"BS"); },
                          [](ScriptedGame& g) { g.move(SPOT_AT_BAT, SPOT_FIRST, SINGLE); },
                          "     07 Single->1 [7]",
                          "07 at bat: BS",
                          1,
                          1},
        PlayUndoCase {"WalkWithItsForcedRunner",
            [](ScriptedGame& g) {
                walkAndNextBatter(g);
                g.pitches(u"BBB");
            },
            [](ScriptedGame& g) {
                g.answer({.play = QStringLiteral("Walk")});
                g.pitches(u"B");
            },
            "     00 Walk->1 ",
            "00 at bat: BBB",
            3,
            0},
        PlayUndoCase {"StrikeOutTakesItsLetter",
            [](ScriptedGame& g) { g.pitches(u"FS"); },
            [](ScriptedGame& g) {
                g.answer({.play = QStringLiteral("Strike Out-S")});
                g.pitches(u"S");
            },
            "     07 Strike Out-S [2]",
            "07 at bat: FS",
            0,
            2},
        // "Other" wrote no pitch letter: the strike before it stays.
        PlayUndoCase {"OtherKeepsThePitches",
            [](ScriptedGame& g) { g.pitches(u"BS"); },
            [](ScriptedGame& g) { g.move(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Other")}); },
            "     07 Other->2 ",
            "07 at bat: BS",
            1,
            1},
        PlayUndoCase {"OutOtherKeepsThePitches",
            [](ScriptedGame& g) { g.pitches(u"S"); },
            [](ScriptedGame& g) {
                g.answer({.play = QStringLiteral("Out-Other")});
                g.pitches(u"O");
            },
            "     07 Out-Other ",
            "07 at bat: S",
            0,
            1},
        PlayUndoCase {"GrandSlamPutsTheRunnersBack",
            [](ScriptedGame& g) {
                walkAndNextBatter(g);
                walkAndNextBatter(g);
                walkAndNextBatter(g);
            },
            [](ScriptedGame& g) { g.move(SPOT_AT_BAT, SPOT_SCORED, {.play = QStringLiteral("Home Run")}); },
            "     12 Home Run (RBI)",
            "12 at bat: ",
            0,
            0},
        PlayUndoCase {"StealDuringAnAtBat",
            [](ScriptedGame& g) {
                g.move(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
                g.batterUp();
                g.pitches(u"B");
            },
            [](ScriptedGame& g) { g.move(SPOT_FIRST, SPOT_SECOND, {.play = QStringLiteral("Stolen base")}); },
            "     07 Stolen base->2 ",
            "00 at bat: B",
            1,
            0}),
    [](const auto& row) { return std::string(row.param.name); });

struct OnePlayCase
{
    const char* name;
    std::function<void(ScriptedGame&)> before;
    std::function<void(ScriptedGame&)> play; // done, undone, then done again
    const char* question;
};

void PrintTo(const OnePlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class OnePlayThenUndo : public Undo, public ::testing::WithParamInterface<OnePlayCase>
{
};

// Catches an undo that takes back more than the last play (the at-bat with all its pitches, the
// play before a run that scored on its own play, an earlier save of the substitutions window), and
// a play entered again after the undo whose rows differ from the first time (a leading blank more).
TEST_P(OnePlayThenUndo, BoardAsBeforeAndTheSameRowsAgain)
{
    const OnePlayCase& c = GetParam();
    c.before(game);
    const QStringList rowsBefore = rows();
    const BoardState boardBefore = captureBoard(engine());
    c.play(game);
    const QStringList rowsFirst = rows();
    ASSERT_NE(rowsFirst, rowsBefore);

    undo(QString::fromLatin1(c.question));
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(boardDifferences(captureBoard(engine()), boardBefore), QStringList());

    c.play(game);
    EXPECT_EQ(rows(), rowsFirst);
}

void tripleAndNextBatter(ScriptedGame& g)
{
    g.move(SPOT_AT_BAT, SPOT_THIRD, {.play = QStringLiteral("Triple"), .defense = QStringLiteral("9")});
    g.batterUp();
}

void move(ScriptedGame& g, qint16 from, qint16 to, const char* play)
{
    g.move(from, to, {.play = QString::fromLatin1(play)});
}

INSTANTIATE_TEST_SUITE_P(Plays,
    OnePlayThenUndo,
    ::testing::Values(OnePlayCase {"Walk",
                          [](ScriptedGame& g) { g.pitches(u"BBB"); },
                          [](ScriptedGame& g) {
                              g.answer({.play = QStringLiteral("Walk")});
                              g.pitches(u"B");
                          },
                          "     07 Walk->1 "},
        OnePlayCase {"IntentionalWalk",
            [](ScriptedGame& g) { g.pitches(u"S"); },
            [](ScriptedGame& g) { move(g, SPOT_AT_BAT, SPOT_FIRST, "Intentional Walk"); },
            "     07 Intentional Walk->1 "},
        OnePlayCase {"HitByPitch",
            [](ScriptedGame& g) { g.pitches(u"BSF"); },
            [](ScriptedGame& g) { move(g, SPOT_AT_BAT, SPOT_FIRST, "Hit by Pitch"); },
            "     07 Hit by Pitch->1 "},
        OnePlayCase {"HitByPitchWithItsForcedRunner",
            [](ScriptedGame& g) {
                g.move(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
                g.batterUp();
                g.pitches(u"B");
            },
            [](ScriptedGame& g) { move(g, SPOT_AT_BAT, SPOT_FIRST, "Hit by Pitch"); },
            "     00 Hit by Pitch->1 "},
        OnePlayCase {"Interference",
            [](ScriptedGame& g) { g.pitches(u"SB"); },
            [](ScriptedGame& g) { move(g, SPOT_AT_BAT, SPOT_FIRST, "Interference"); },
            "     07 Interference->1 "},
        // Nobody at the plate: the run goes into the open row the fly out left.
        OnePlayCase {"RunOnWildPitch",
            [](ScriptedGame& g) {
                tripleAndNextBatter(g);
                g.answer({.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
                g.pitches(u"O");
            },
            [](ScriptedGame& g) { move(g, SPOT_THIRD, SPOT_SCORED, "Run on wild pitch"); },
            "    07 Run on wild pitch "},
        OnePlayCase {"RunOnPassedBall",
            [](ScriptedGame& g) {
                tripleAndNextBatter(g);
                g.pitches(u"B");
            },
            [](ScriptedGame& g) { move(g, SPOT_THIRD, SPOT_SCORED, "Run on passed ball"); },
            "     07 Run on passed ball "},
        OnePlayCase {"StoleHome",
            tripleAndNextBatter,
            [](ScriptedGame& g) { move(g, SPOT_THIRD, SPOT_SCORED, "Stole home"); },
            "     07 Stole home "},
        OnePlayCase {"IllegalPitch",
            [](ScriptedGame& g) {
                g.move(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
                g.batterUp();
                g.pitches(u"S");
            },
            [](ScriptedGame& g) { move(g, SPOT_FIRST, SPOT_SECOND, "Illegal Pitch"); },
            "     07 Illegal Pitch->2 "},
        OnePlayCase {"RunOnIllegalPitch",
            tripleAndNextBatter,
            [](ScriptedGame& g) { move(g, SPOT_THIRD, SPOT_SCORED, "Run on Illegal Pitch"); },
            "     07 Run on Illegal Pitch "},
        // Right fielder "9" leaves the game; then "3" and "8" swap centre and short.
        OnePlayCase {"SecondSubstitutionSave",
            [](ScriptedGame& g) {
                g.substitute({{g.home(QStringLiteral("9")), 0, 0}});
            },
            [](ScriptedGame& g) {
                g.substitute({{g.home(QStringLiteral("3")), 1, 6}, {g.home(QStringLiteral("8")), 2, 8}});
            },
            "Def Sub 3(1->1,8->6)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches an undo of the third out that does not reopen the half-inning: the side, the inning, the
// runner on first and the batter with his count must be back, two out, the left-on-base marks
// gone and the cell recounted, the scoreless inning open again and the other side's pitcher off
// the grid.
TEST_F(Undo, ThirdOutReopensTheHalfInning)
{
    twoOutsWithARunnerOnFirst();
    const QStringList rowsBefore = rows();
    const BoardState boardBefore = captureBoard(engine());
    game.move(SPOT_FIRST, 0, {.play = QStringLiteral("Pick Off"), .defense = QStringLiteral("1-3")});
    ASSERT_EQ(game.current().giHalf, 2);
    ASSERT_EQ(rhe(1, 1), "0");
    ASSERT_TRUE(game.playRows().at(rowsBefore.size() - 1).codes.contains(u'*'));
    ASSERT_EQ(board().iVisitorPitcherRows, 1);

    undo(QStringLiteral("     07 Pick Off [1-3]"));

    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(game.current().giHalf, 1);
    EXPECT_EQ(game.current().giInning, 1);
    EXPECT_EQ(board().iOuts, 2);
    EXPECT_EQ(board().lblOff[SPOT_FIRST].caption, "07");
    EXPECT_EQ(board().lblOff[SPOT_AT_BAT].caption, "12");
    EXPECT_EQ(board().iBalls, 1);
    EXPECT_EQ(board().lblOff[1].caption, "A1");
    EXPECT_EQ(rhe(1, 1), "");
    EXPECT_EQ(rhe(1, scoring::RHE_LOB), "0");
    EXPECT_EQ(board().iVisitorPitcherRows, 0);
    EXPECT_EQ(board().ssBattingOrder.textMatrix(0, scoring::LINEUP_NAME), "Visitors");
    EXPECT_EQ(boardDifferences(captureBoard(engine()), boardBefore), QStringList());
}

// Catches a reopened half-inning that counts its batters from 0, so that the tie-break rule, meant
// for the start of a half-inning only, is allowed in the middle of it.
TEST_F(Undo, ReopenedHalfInningKeepsItsBatters)
{
    twoOutsWithARunnerOnFirst();
    game.move(SPOT_FIRST, 0, {.play = QStringLiteral("Pick Off"), .defense = QStringLiteral("1-3")});
    undo(QStringLiteral("     07 Pick Off [1-3]"));
    EXPECT_EQ(board().iBattersUp, 5); // four at-bats and the batter due up
    boxes->expect(QStringLiteral("International Tie Break Rule:\r   cannot be executed now."));
    engine().mnuTieBreak_Click();
    EXPECT_EQ(boxes->pending(), 0);
}

// Catches substitutions made at the start of a half-inning whose undo also takes the start rows
// (the reload would then give the later plays to the wrong side), or leaves the new pitcher in the
// grid and the line-ups as substituted.
TEST_F(Undo, SubstitutionsAfterTheStartRowsGoAlone)
{
    flyOut();
    game.batterUp();
    flyOut();
    game.batterUp();
    flyOut(); // the home half begins: "T", "P", "3" due up
    const QStringList rowsBefore = rows();
    const BoardState boardBefore = captureBoard(engine());
    game.substitute({{game.visitor(QStringLiteral("17")), 9, 0}, {game.visitor(QStringLiteral("44")), 8, 1}});
    ASSERT_EQ(board().iVisitorPitcherRows, 2);

    undo(QStringLiteral("Def Sub 44(8->8,2->1)"));

    EXPECT_EQ(rows(), rowsBefore); // the start rows "T" and "P" stay
    EXPECT_EQ(game.current().giHalf, 2);
    EXPECT_EQ(board().lblDef[1].caption, "17");
    EXPECT_EQ(boardDifferences(captureBoard(engine()), boardBefore), QStringList());
}

// Catches an undo of a skip that leaves its rows behind, or that leaves no open row behind the fly
// out, so that the next batter's at-bat record gets the leading blank of a new row.
TEST_F(Undo, SkipThenUndoLeavesTheRowsAsBefore)
{
    flyOut();
    const QStringList before = rows();
    boxes->expect(QStringLiteral("Skip batter # 00?"), platform::MsgAnswer::Yes);
    engine().fmSkipBatter();
    undo(QStringLiteral("    00 Skip Batter "));
    EXPECT_EQ(rows(), before);
    game.batterUp();
    const auto all = game.playRows();
    const auto atBat = std::find_if(all.rbegin(), all.rend(), [](const auto& r) { return r.codes.contains(u'A'); });
    ASSERT_NE(atBat, all.rend());
    EXPECT_EQ(atBat->desc, QStringLiteral("00 at bat: "));
}

// Catches a substitution that writes undone substitutions again: as the dialog opens, every wanted
// slot and position starts as the current one.
TEST_F(Undo, UndoneSubstitutionsAreNotWrittenAgain)
{
    game.substitute({{game.home(QStringLiteral("33")), 5, 8}, {game.home(QStringLiteral("3")), 1, 7}});
    undo(QStringLiteral(" Def Sub 3(1->1,8->7)")); // after the at-bat record, in a new blank row
    const int before = int(game.playRows().size());
    game.substitute({{game.home(QStringLiteral("9")), 7, 5}, {game.home(QStringLiteral("24")), 4, 9}});
    const auto written = rowsFrom(before);
    QStringList descs;
    for (const auto& r : written) {
        descs << r.desc;
    }
    EXPECT_EQ(descs, (QStringList {" Def Sub 24(4->4,5->9)", "Def Sub 9(7->7,9->5)", ""}));
}

// Catches an undo that goes on after No, or one with nothing to take back that still asks.
TEST_F(Undo, NoAndNothingToUndoChangeNothing)
{
    game.pitches(u"B");
    game.move(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
    const QStringList before = rows();
    undo(QStringLiteral("     07 Single->1 [7]"), platform::MsgAnswer::No);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(board().lblOff[SPOT_FIRST].visible);

    // Only the start rows and the at-bat record: the at-bat goes, then nothing is left to undo.
    game.batterUp();
    undo(QStringLiteral("00 at bat: "));
    undo(QStringLiteral("     07 Single->1 [7]"));
    undo(QStringLiteral("07 at bat: B"));
    EXPECT_EQ(board().lblOff[1].caption, "07");
    engine().mnuUndo_Click(); // no question: only "T" and "P" are left
    EXPECT_EQ(game.playRows().size(), 3);
}

// Catches an undo left half done when the file refuses a deletion: the rows and the board must be
// as they were, and the failure reported to the caller.
TEST_F(Undo, FailedUndoLeavesFileAndBoardAsBefore)
{
    walkAndNextBatter();
    game.answer({.play = QStringLiteral("Walk")});
    game.pitches(u"BBBB");
    const QStringList before = rows();
    const BoardState boardBefore = captureBoard(engine());
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TRIGGER refuse_undo BEFORE DELETE ON Play WHEN OLD.Codes = 'F' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    boxes->expect(QStringLiteral("Undo '     00 Walk->1 '?"), platform::MsgAnswer::Yes);
    EXPECT_THROW(engine().mnuUndo_Click(), dao::Error);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(APPGLOB::gDatabase.transactionDepth(), 0);
    EXPECT_EQ(boardDifferences(captureBoard(engine()), boardBefore), QStringList());

    APPGLOB::gDatabase.execute(QStringLiteral("DROP TRIGGER refuse_undo"));
    undo(QStringLiteral("     00 Walk->1 "));
    EXPECT_EQ(board().lblOff[SPOT_AT_BAT].caption, "00");
}

} // namespace
} // namespace scoringtest
