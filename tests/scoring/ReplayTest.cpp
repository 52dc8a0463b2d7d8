// The Play rows are the only record of a game in progress: after every command of a scripted game,
// loading the game afresh must rebuild the board the scorekeeper sees.

#include <functional>

#include <gtest/gtest.h>

#include "QtPrint.h"
#include "ReplayFixture.h"
#include "frame/AppGlob.h"
#include "scoring/GameStatus.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace scoringtest {
namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_FIRST;
using scoring::SPOT_SCORED;
using scoring::SPOT_SECOND;
using scoring::SPOT_THIRD;
using testsupport::PanelChoice;
using testsupport::ScriptedGame;

// A scorekeeper's commands; after each one the live board is compared with a reloaded one.
class Script
{
public:
    Script(ScriptedGame& game, testsupport::MsgBoxScript& boxes)
        : m_game(game)
        , m_boxes(boxes)
    {
    }

    // Start, as the Game menu does it: "In Prog", then the game loaded again.
    void start()
    {
        m_game.engine().fmSetStatus(scoring::GameStatus::InProg);
        m_game.makeCurrent();
        check(QStringLiteral("start"));
    }

    void up()
    {
        m_game.batterUp();
        check(QStringLiteral("batter up"));
    }

    void pitches(const char* clicks)
    {
        for (const char* c = clicks; *c; ++c) {
            m_game.pitches(QString(QLatin1Char(*c)));
            check(QStringLiteral("pitch ") + QLatin1Char(*c));
        }
    }

    // The last click opens the panel (ball four, strike three, Out), answered with the choice.
    void pitchesThen(const char* clicks, const PanelChoice& choice)
    {
        m_game.answer(choice);
        m_game.pitches(QString::fromLatin1(clicks));
        check(QStringLiteral("pitches ") + QLatin1String(clicks) + QStringLiteral(" and ") + choice.play);
    }

    void play(qint16 from, qint16 to, const PanelChoice& choice)
    {
        EXPECT_TRUE(m_game.move(from, to, choice)) << choice.play.toStdString();
        check(QStringLiteral("%1 %2->%3").arg(choice.play).arg(from).arg(to));
    }

    void flyOut()
    {
        pitchesThen("O", {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
    }

    void walk()
    {
        pitchesThen("BBBB", {.play = QStringLiteral("Walk")});
    }

    void skip()
    {
        m_boxes.expectPrefix(QStringLiteral("Skip batter # "), platform::MsgAnswer::Yes);
        m_game.engine().fmSkipBatter();
        check(QStringLiteral("skip"));
    }

    void switchInnings()
    {
        m_boxes.expect(QStringLiteral("Switch Innings? "), platform::MsgAnswer::Yes);
        m_game.engine().mnuSwitchInnings_Click();
        check(QStringLiteral("switch innings"));
    }

    void tieBreak()
    {
        m_boxes.expect(QStringLiteral("Apply International Tie Break Rule? "), platform::MsgAnswer::Yes);
        m_game.engine().mnuTieBreak_Click();
        check(QStringLiteral("tie break"));
    }

    // question: the Desc the undo must ask about, when the step depends on which rows it takes back.
    void undo(const char* question = nullptr)
    {
        if (question) {
            m_boxes.expect(
                QStringLiteral("Undo '") + QLatin1String(question) + QStringLiteral("'?"), platform::MsgAnswer::Yes);
        } else {
            m_boxes.expectPrefix(QStringLiteral("Undo '"), platform::MsgAnswer::Yes);
        }
        m_game.engine().mnuUndo_Click();
        check(QStringLiteral("undo"));
    }

    // The game made current again, as a restart does.
    void reload()
    {
        m_game.makeCurrent();
        check(QStringLiteral("reload"));
    }

    void substitute(const QList<ScriptedGame::Substitution>& changes)
    {
        m_game.substitute(changes);
        check(QStringLiteral("substitution"));
    }

    qint32 v(const char* jersey) const
    {
        return m_game.visitor(QLatin1String(jersey));
    }

    qint32 h(const char* jersey) const
    {
        return m_game.home(QLatin1String(jersey));
    }

    ScriptedGame& game()
    {
        return m_game;
    }

private:
    void check(const QString& command)
    {
        ++m_step;
        EXPECT_EQ(m_boxes.pending(), 0) << "step " << m_step << " (" << command.toStdString() << ")";
        const BoardState live = captureBoard(m_game.engine());
        const QStringList differences = boardDifferences(live, reloadedBoard(m_game.gameId()));
        EXPECT_EQ(differences, QStringList()) << "after step " << m_step << " (" << command.toStdString() << ")";
    }

    ScriptedGame& m_game;
    testsupport::MsgBoxScript& m_boxes;
    int m_step = 0;
};

struct Scenario
{
    const char* name;
    std::function<void(Script&)> script;
};

void PrintTo(const Scenario& c, std::ostream* os)
{
    *os << c.name;
}

class ReloadedBoard : public ::testing::TestWithParam<Scenario>
{
protected:
    void SetUp() override
    {
        boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << "unexpected box: " << m.toStdString();
        };
        game.makeCurrent();
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game {ScriptedGame::Storage::Memory};
};

// Catches any part of the board that a reload rebuilds differently from live scoring: runners and
// their tags (pitchers, sequences, pending moves and whether they were forced), count, outs, the
// half-inning, batting slots and the due-up batter, scoreboard and left on base, line-ups,
// pitcher grids and the play log, after every pitch, play, substitution, skip, switch, tie break
// and undo.
TEST_P(ReloadedBoard, EqualsTheLiveBoardAfterEveryCommand)
{
    Script s(game, *boxes);
    GetParam().script(s);
}

const PanelChoice SINGLE {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")};
const PanelChoice ADVANCE {.play = QStringLiteral("Advance")};
const PanelChoice RUN {.play = QStringLiteral("Run")};

void loadTheBases(Script& s)
{
    s.start();
    s.up();
    s.walk();
    s.up();
    s.walk();
    s.up();
    s.walk();
    s.up();
}

void retireTheSide(Script& s)
{
    s.flyOut();
    for (int i = 0; i < 2; ++i) {
        s.up();
        s.flyOut();
    }
}

const Scenario SCENARIOS[] = {
    {"BatterPlays",
        [](Script& s) {
            s.start();
            s.up();
            s.pitches("B");
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.pitchesThen("O", {.play = QStringLiteral("Ground out"), .defense = QStringLiteral("6-3")});
            s.up();
            s.pitches("SFf");
            s.pitchesThen("S", {.play = QStringLiteral("Strike Out-S")});
            s.up();
            s.play(SPOT_AT_BAT,
                SPOT_FIRST,
                {.play = QStringLiteral("Base on Error"),
                    .defense = QStringLiteral("6"),
                    .errors = QStringLiteral("6"),
                    .error = true});
            s.up();
            s.pitches("BS");
            s.pitchesThen("O", {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
        }},
    {"WalksWithAComment",
        [](Script& s) {
            s.start();
            s.up();
            s.walk();
            s.up();
            s.pitchesThen("BBBB", {.play = QStringLiteral("Walk"), .comment = QStringLiteral("full count")});
            s.up();
            s.pitchesThen("BSBBB", {.play = QStringLiteral("Intentional Walk")});
        }},
    {"WalkMovesOnlyForcedRunners",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_THIRD, {.play = QStringLiteral("Triple")});
            s.up();
            s.walk();
            s.up();
            s.walk();
        }},
    {"BasesLoadedWalkForcesTheRunnerHome",
        [](Script& s) {
            loadTheBases(s);
            s.walk(); // the runner from third is pending toward home, forced
            s.up(); // the next batter comes up while he is still pending
            s.pitches("B");
            s.play(9, SPOT_SCORED, RUN);
        }},
    {"GrandSlam",
        [](Script& s) {
            loadTheBases(s);
            s.play(SPOT_AT_BAT, SPOT_SCORED, {.play = QStringLiteral("Home Run")});
            s.play(9, SPOT_SCORED, RUN);
            s.play(8, SPOT_SCORED, RUN);
            s.play(7, SPOT_SCORED, RUN);
            s.up();
        }},
    {"PushedRunner",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
            s.play(7, SPOT_THIRD, ADVANCE);
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, {.play = QStringLiteral("Fielders choice")});
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.play(7, 0, {.play = QStringLiteral("Force out"), .defense = QStringLiteral("6-4")});
            s.play(SPOT_THIRD, SPOT_SCORED, RUN);
        }},
    {"IllegalPitch",
        [](Script& s) {
            loadTheBases(s);
            s.pitches("B");
            s.play(SPOT_FIRST, SPOT_SECOND, {.play = QStringLiteral("Illegal Pitch")});
            s.play(9, SPOT_SCORED, RUN);
            s.play(SPOT_THIRD, SPOT_SCORED, {.play = QStringLiteral("Run on Illegal Pitch")});
        }},
    {"StealsAndPitchesAroundThem",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.pitches("BS");
            s.play(SPOT_FIRST, SPOT_SECOND, {.play = QStringLiteral("Stolen base")});
            s.pitches("BF");
            s.play(SPOT_SECOND, SPOT_THIRD, {.play = QStringLiteral("Wild pitch")});
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
        }},
    {"ThirdOutByARunnerWhileABatterIsUp",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.flyOut();
            s.up();
            s.flyOut();
            s.up();
            s.pitches("B");
            s.play(SPOT_FIRST, 0, {.play = QStringLiteral("Pick Off"), .defense = QStringLiteral("1-3")});
            s.up();
            retireTheSide(s);
            s.up();
        }},
    {"HalfInningsAndAHomeHomeRun",
        [](Script& s) {
            s.start();
            s.up();
            retireTheSide(s);
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SCORED, {.play = QStringLiteral("Home Run")});
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            retireTheSide(s); // the runner on first is left on base
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
        }},
    {"SkipAndSwitchInnings",
        [](Script& s) {
            s.start();
            s.skip();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.switchInnings(); // three outs at once
            s.up();
            s.flyOut();
            s.up();
            s.flyOut();
            s.switchInnings(); // one out left
            s.up();
        }},
    {"SwitchInningsWithABatterAtThePlate",
        [](Script& s) {
            s.start();
            s.up();
            s.flyOut();
            s.up();
            s.pitches("BB");
            s.switchInnings(); // he leads off next time
            s.up();
            retireTheSide(s);
        }},
    {"TieBreak",
        [](Script& s) {
            s.start();
            s.up();
            retireTheSide(s);
            s.tieBreak(); // the home team's last batter on second
            s.up();
            // The lead-off's sequence is the tie-break runner's: he is pushed all the same.
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
            s.play(8, SPOT_THIRD, ADVANCE);
            s.up();
        }},
    {"Substitutions",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            // A pinch runner for "07" on first, and a pinch hitter for "0" (slot 3, two batters on).
            s.substitute({{s.v("07"), 0, 0}, {s.v("88"), 1, 8}});
            s.up();
            s.walk();
            s.substitute({{s.v("0"), 0, 0}, {s.v("99"), 3, 4}}); // for the due-up batter
            s.up();
            s.pitches("B");
            // A new home pitcher in the middle of the at-bat, the old one to first base.
            s.substitute({{s.h("0"), 9, 3}, {s.h("12"), 0, 0}, {s.h("3"), 1, 1}});
            s.pitches("S");
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.play(7, SPOT_SECOND, ADVANCE);
            s.play(8, SPOT_THIRD, ADVANCE);
            s.up();
            s.flyOut();
        }},
    {"VisitorsBringInTheirPitcherWhileBatting",
        [](Script& s) {
            s.start();
            s.up();
            s.flyOut();
            s.substitute({{s.v("17"), 9, 0}, {s.v("44"), 8, 1}});
            s.up();
            retireTheSide(s);
            s.up();
            s.walk();
        }},
    {"UndoPlays",
        [](Script& s) {
            s.start();
            s.up();
            s.pitches("BS");
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.undo(); // at the plate again with one ball and one strike
            s.pitchesThen("BBB", {.play = QStringLiteral("Walk")});
            s.up();
            s.walk();
            s.undo(); // the walk and the forced runner's row
            s.pitchesThen("SSS", {.play = QStringLiteral("Strike Out-S")});
            s.undo();
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Other")});
            s.undo();
            s.pitchesThen("O", {.play = QStringLiteral("Out-Other")});
            s.undo();
            s.undo(); // his at-bat record: he is due up again
            s.up();
            s.flyOut();
        }},
    {"UndoAcrossHalfInnings",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.flyOut();
            s.up();
            s.flyOut();
            s.up();
            s.pitches("BS");
            s.play(SPOT_FIRST, 0, {.play = QStringLiteral("Pick Off"), .defense = QStringLiteral("1-3")});
            s.undo(); // the top half reopens with its runner and its batter
            s.flyOut();
            s.undo();
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
            s.play(7, SPOT_THIRD, ADVANCE);
            s.up();
            s.flyOut();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SCORED, {.play = QStringLiteral("Home Run")});
            s.undo();
            s.flyOut();
            s.up();
            retireTheSide(s);
            s.undo();
            s.flyOut();
        }},
    {"UndoPendingRunners",
        [](Script& s) {
            loadTheBases(s);
            s.walk();
            s.up();
            s.play(9, SPOT_SCORED, RUN);
            s.undo(); // the next batter's at-bat record and the run: the runner is pending again
            s.undo(); // the walk
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
            s.undo();
        }},
    {"UndoSkipSwitchTieBreakAndSubstitutions",
        [](Script& s) {
            s.start();
            s.skip();
            s.undo();
            s.up();
            s.flyOut();
            s.switchInnings();
            s.undo();
            s.switchInnings();
            s.tieBreak();
            s.undo();
            // The visitors change pitchers, the home team switches two fielders.
            s.substitute({{s.v("17"), 9, 0}, {s.v("44"), 8, 1}, {s.h("3"), 1, 7}, {s.h("33"), 5, 8}});
            s.undo(); // the substitutions alone: the start rows stay
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.substitute({{s.h("24"), 4, 7}, {s.h("33"), 5, 5}});
            s.undo(); // the substitutions alone: the single and his at-bat stay
            s.up();
        }},
    // The runner on third of an illegal pitch with first and third taken is pending home, forced, on
    // reload as live.
    {"IllegalPitchWithRunnersOnFirstAndThird",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_THIRD, {.play = QStringLiteral("Triple")});
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.pitches("B");
            s.play(SPOT_FIRST, SPOT_SECOND, {.play = QStringLiteral("Illegal Pitch")});
            s.play(9, SPOT_SCORED, RUN);
            s.undo();
            s.undo(); // the illegal pitch
        }},
    // Undoing the lead-off's double after a tie break must not take the tie-break runner, who shares
    // the lead-off's sequence, off the base the double pushed him to.
    {"UndoTellsTheTieBreakRunnerFromTheLeadOff",
        [](Script& s) {
            s.start();
            s.up();
            retireTheSide(s);
            s.tieBreak();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
            s.play(8, SPOT_THIRD, ADVANCE);
            s.undo();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
        }},
    // An undo returns only the runners its rows moved: "07", pushed home by the home run, stays
    // pending and forced when the skip after it is undone.
    {"UndoKeepsAnEarlierPushedRunnerPending",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SCORED, {.play = QStringLiteral("Home Run")});
            s.skip();
            s.undo();
            s.play(7, SPOT_SCORED, RUN);
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.pitches("BSS");
            s.play(SPOT_AT_BAT, SPOT_FIRST, {.play = QStringLiteral("Strike Out/PB")}); // pushes the runner on
            s.skip();
            s.undo();
            s.play(7, SPOT_SECOND, ADVANCE);
        }},
    // The strikeout undone after a pitching change comes off the pitcher who threw it.
    {"UndoOfAStrikeOutBeforeAPitchingChange",
        [](Script& s) {
            s.start();
            s.up();
            s.pitches("B");
            s.pitchesThen("SSS", {.play = QStringLiteral("Strike Out-S")});
            s.substitute({{s.h("3"), 1, 1}, {s.h("0"), 9, 8}});
            s.undo();
            s.up();
            s.pitches("S");
        }},
    // A defensive swap after a pinch hitter and a pitch is taken back alone, the pinch hitter stays.
    {"UndoOfASwapAfterAPinchHitterAndAPitch",
        [](Script& s) {
            s.start();
            s.up();
            s.substitute({{s.v("07"), 0, 0}, {s.v("88"), 1, 8}});
            s.pitches("B");
            s.substitute({{s.h("33"), 5, 8}, {s.h("3"), 1, 7}});
            s.undo(" Def Sub 3(1->1,8->7)"); // written after the pitch row, into a new blank row
            s.pitches("S");
        }},
    // A swap after a run is taken back without the at-bat of the batter at the plate.
    {"UndoOfASwapAfterARun",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_THIRD, {.play = QStringLiteral("Triple")});
            s.up();
            s.pitches("B");
            s.play(SPOT_THIRD, SPOT_SCORED, {.play = QStringLiteral("Run on wild pitch")});
            s.substitute({{s.h("33"), 5, 8}, {s.h("3"), 1, 7}});
            s.undo("Def Sub 3(1->1,8->7)");
            s.pitches("S");
        }},
    // A pinch hitter for the due-up batter while he also stands on first (the order came round by
    // skips): live and reloaded boards put the substitute on the same labels.
    {"SubstitutionForTheDueUpBatterWhileARunnerHoldsHisSlot",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            for (int i = 0; i < 8; ++i) {
                s.skip();
            }
            s.substitute({{s.v("07"), 0, 0}, {s.v("88"), 1, 8}});
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
        }},
    // The fielding side leaves right field empty in the middle of a half-inning, then fills it again.
    {"PositionLeftEmptyWithinAHalfInning",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.substitute({{s.h("9"), 7, 0}});
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double"), .defense = QStringLiteral("9")});
            s.play(7, SPOT_THIRD, ADVANCE);
            s.up();
            s.substitute({{s.h("9"), 7, 9}});
            s.flyOut();
            s.undo();
            s.undo();
        }},
    // A pitcher change in the middle of an at-bat: the pitches before it stay the old pitcher's,
    // those after it are the new one's, also when the at-bat is undone step by step.
    {"PitcherChangeInTheMiddleOfAnAtBat",
        [](Script& s) {
            s.start();
            s.up();
            s.pitches("BS");
            s.substitute({{s.h("3"), 1, 1}, {s.h("0"), 9, 8}});
            s.pitches("BF");
            s.pitchesThen("S", {.play = QStringLiteral("Strike Out-L")});
            s.undo();
            s.undo();
            s.undo();
            s.undo();
            s.up();
            s.pitches("B");
        }},
    // A runner pushed home by another runner's own move after an illegal pitch is not forced: the
    // force of the illegal pitch ends with its own rows, and after a reload he can still be put out.
    {"PushAfterAnIllegalPitchIsNotForced",
        [](Script& s) {
            s.start();
            s.up();
            s.play(SPOT_AT_BAT, SPOT_SECOND, {.play = QStringLiteral("Double")});
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.up();
            s.play(SPOT_AT_BAT, SPOT_FIRST, SINGLE);
            s.play(SPOT_FIRST, 0, {.play = QStringLiteral("Stolen base attempt"), .defense = QStringLiteral("2-6")});
            s.play(SPOT_SECOND, SPOT_THIRD, {.play = QStringLiteral("Illegal Pitch")});
            s.play(7, SPOT_THIRD, {.play = QStringLiteral("Other")});
            s.reload();
            s.play(9, 0, {.play = QStringLiteral("Tag out"), .defense = QStringLiteral("2")});
        }},
    // A substitute who entered right field and left it again is not brought back by an undo of a
    // later batter: the field shows what a load shows.
    {"UndoAfterASubstituteLeftTheField",
        [](Script& s) {
            s.start();
            s.up();
            s.flyOut();
            s.substitute({{s.h("9"), 7, 0}, {s.h("15"), 8, 9}});
            s.substitute({{s.h("15"), 8, 0}});
            s.up();
            s.pitches("B");
            s.undo();
            s.undo();
            s.up();
        }},
    // The batting team's pitcher moving in the order only is no new pitcher, live or reloaded.
    {"BattingPitcherChangesOnlyHisSlot",
        [](Script& s) {
            s.start();
            s.up();
            s.flyOut();
            s.substitute({{s.v("17"), 8, 1}, {s.v("44"), 9, 2}});
            s.up();
            retireTheSide(s);
            s.up();
            s.pitches("B");
        }},
    {"LongGame",
        [](Script& s) {
            s.start();
            s.up();
            for (int half = 0; half < 5; ++half) {
                retireTheSide(s);
                s.up();
            }
            s.walk();
            s.up();
        }},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, ReloadedBoard, ::testing::ValuesIn(SCENARIOS), [](const auto& row) {
    return std::string(row.param.name);
});

} // namespace
} // namespace scoringtest
