#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace scoringtest {

using testsupport::PanelChoice;
using testsupport::ScriptedGame;

// A Play row as a test expects it (numbers 0 where the column is empty).
struct Row
{
    QString codes;
    QString desc;
    qint64 num = 0;
    qint64 baseFrom = 0;
    qint64 baseTo = 0;
    qint64 pos = 0;
    QString playerId;
    qint64 battingOrder = 0;
};

// Every column of a stored row against the expected one.
void expectRow(const ScriptedGame::PlayRow& actual, const Row& expected);

// Runner moves the board asked to animate, in order.
struct Animation
{
    qint16 fromSpot = 0;
    qint16 toSpot = 0;
    qint16 halfLeg = 0;

    friend bool operator==(const Animation&, const Animation&) = default;
};

void PrintTo(const Animation& a, std::ostream* os);

// The fixture game made current with the visitors' lead-off batter "07" at the plate and "00" due
// up. The home team fields: "0" pitches, "5" catches, "12" first, "15" second, "24" third, "8"
// short, "33" left, "3" centre, "9" right. Message boxes are scripted (none expected).
class PlayTest : public ::testing::Test, public scoring::BoardObserver
{
protected:
    explicit PlayTest(ScriptedGame::Storage storage = ScriptedGame::Storage::TempFile);
    ~PlayTest() override;

    void SetUp() override;

    scoring::ScoringEngine& engine();
    scoring::BoardModel& board();
    // Player ids of the visitors and the home team by jersey, as text.
    QString v(const char* jersey) const;
    QString h(const char* jersey) const;
    // The rows after the first n (the start rows "T" and "P" are 0 and 1).
    QList<ScriptedGame::PlayRow> rowsFrom(int n) const;

    // Ball four with the choice answered "Walk", then the next batter comes to the plate.
    void walkAndNextBatter();
    // The batter at the plate is out on a fly to centre.
    void flyOut();
    // The scoreboard cell of a side (1 visitor, 2 home) and column.
    QString rhe(int row, int col);
    // A column of the current Game row.
    qint64 gameField(const char* column) const;

    void boardChanged(scoring::BoardPart part) override;
    void fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg) override;

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game;
    std::vector<Animation> animations;
};

// The same game started as the Game menu starts it: status "In Prog", then loaded again (the loader
// starts the first half-inning), with "07" at the plate and "00" due up. Message boxes not expected
// fail the test.
class StartedGameTest : public PlayTest
{
protected:
    using PlayTest::PlayTest;

    void SetUp() override;
};

} // namespace scoringtest
