/*
 * Implements the shared fixtures for the scoring tests. The fixture registers with the board as an
 * observer for its whole lifetime and records each runner animation the board asks for. SetUp
 * turns any unscripted message box into a test failure and brings the lead-off batter to the
 * plate. The helpers wrap ScriptedGame calls in the order the engine needs: a play answer is
 * queued before the pitch that opens the play panel.
 */
#include "PlayFixture.h"

#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "frame/QueryValue.h"
#include "scoring/GameStatus.h"

namespace scoringtest {

void expectRow(const ScriptedGame::PlayRow& actual, const Row& expected)
{
    // Labels every failing column with the row's id and description, so a mismatch can be traced
    // to its row.
    SCOPED_TRACE(QString(QStringLiteral("row ") + QString::number(actual.id) + QStringLiteral(": ") + actual.desc)
                     .toStdString());
    EXPECT_EQ(actual.codes, expected.codes);
    EXPECT_EQ(actual.desc, expected.desc);
    EXPECT_EQ(actual.num, expected.num);
    EXPECT_EQ(actual.baseFrom, expected.baseFrom);
    EXPECT_EQ(actual.baseTo, expected.baseTo);
    EXPECT_EQ(actual.pos, expected.pos);
    EXPECT_EQ(actual.playerId, expected.playerId);
    EXPECT_EQ(actual.battingOrder, expected.battingOrder);
}

void PrintTo(const Animation& a, std::ostream* os)
{
    *os << a.fromSpot << "->" << a.toSpot << " half " << a.halfLeg;
}

PlayTest::PlayTest(ScriptedGame::Storage storage)
    : game(storage)
{
    // Registered in the constructor, before SetUp, and removed in the destructor, so the board
    // never calls a fixture that has been destroyed.
    game.board().addObserver(this);
}

PlayTest::~PlayTest()
{
    game.board().removeObserver(this);
}

void PlayTest::SetUp()
{
    boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << m.toStdString();
    };
    game.makeCurrent();
    game.startFirstHalfInning();
    game.batterUp();
}

void StartedGameTest::SetUp()
{
    boxes->onFailure = [](const QString& m) {
        ADD_FAILURE() << "unexpected box: " << m.toStdString();
    };
    game.makeCurrent();
    // startFirstHalfInning is not called here because the reload starts the half-inning itself.
    engine().fmSetStatus(scoring::GameStatus::InProg);
    game.makeCurrent();
    game.batterUp();
}

scoring::ScoringEngine& PlayTest::engine()
{
    return game.engine();
}

scoring::BoardModel& PlayTest::board()
{
    return game.board();
}

QString PlayTest::v(const char* jersey) const
{
    return QString::number(game.visitor(QString::fromLatin1(jersey)));
}

QString PlayTest::h(const char* jersey) const
{
    return QString::number(game.home(QString::fromLatin1(jersey)));
}

QList<ScriptedGame::PlayRow> PlayTest::rowsFrom(int n) const
{
    return game.playRows().mid(n);
}

void PlayTest::walkAndNextBatter()
{
    game.answer({.play = QStringLiteral("Walk")});
    // Stops as soon as the batter leaves the plate: with three balls already counted, one pitch
    // walks him and the loop ends.
    for (int ball = 0; ball < 4 && game.board().lblOff[scoring::SPOT_AT_BAT].visible; ++ball) {
        game.pitches(u"B");
    }
    ASSERT_FALSE(game.board().lblOff[scoring::SPOT_AT_BAT].visible) << "ball four did not walk the batter";
    game.batterUp();
}

void PlayTest::flyOut()
{
    // The answer must be queued first: the "O" pitch opens the play panel, which takes it.
    game.answer({.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
    game.pitches(u"O");
}

QString PlayTest::rhe(int row, int col)
{
    return game.board().GrdRHE.textMatrix(row, col);
}

qint64 PlayTest::gameField(const char* column) const
{
    // The column name is spliced into the SQL text; only the game id is bound as a parameter.
    return APPGLOB::gDatabase
        .queryValue(QStringLiteral("SELECT %1 FROM Game WHERE ID = ?").arg(QLatin1String(column)), {game.gameId()})
        .toLongLong();
}

void PlayTest::boardChanged(scoring::BoardPart)
{
}

void PlayTest::fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg)
{
    // Kept in call order so tests can compare the whole sequence at once.
    animations.push_back({fromSpot, toSpot, halfLeg});
}

} // namespace scoringtest
