// A full disk under the game being scored: showing a game, showing it again and a substitution the
// disk refuses, each checked for the message, the rows stored and the board.

#include "support/FullDisk.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "ingame/SubsApply.h"
#include "ingame/SubsRoster.h"
#include "platform/dao/Database.h"
#include "platform/dao/TestHooks.h"
#include "scoring/GameStatus.h"
#include "scoring/ReplayFixture.h"
#include "scoring/RunnerSpots.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

enum class Action
{
    Reload, // the game on the board shown again
    Open, // the game opened from an empty board, as the game list does
    Substitute, // a substitution saved, which the disk refuses, and the game shown again
};

struct FullDiskCase
{
    const char* name;
    Action action;
    const char* status; // the game's status as stored
    bool rows; // whether the game keeps its Play rows (without, showing it must write its open row)
    const char* message; // what the user is told ("" nothing); {folder} the working folder, {game} its id
};

// Every row of the game's tables, as text.
QStringList storedRows()
{
    QStringList out;
    for (const char* table : {"Game", "Play", "Roster", "Player", "Inning", "sqlite_sequence"}) {
        for (const QVariantList& r :
            APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
            QStringList cells;
            for (const QVariant& v : r) {
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << QLatin1String(table) + u':' + cells.join(u'|');
        }
    }
    return out;
}

// The disk layer goes under SQLite before the game's database is opened.
struct DiskLayer
{
    DiskLayer()
    {
        testsupport::installDiskLayer();
    }
};

// A game in progress with a runner on first and a count, on a file under the disk layer.
class GameOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << "unexpected box: " << m.toStdString();
        };
        game.makeCurrent();
        game.engine().fmSetStatus(scoring::GameStatus::InProg);
        game.makeCurrent();
        game.batterUp();
        ASSERT_TRUE(game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")}));
        game.batterUp();
        game.pitches(u"BS");
    }

    DiskLayer layer;
    ScriptedGame game;
    testsupport::ScopedMsgBoxScript boxes;
};

// Catches a board left with no game when showing its game again fails: whichever statement of the
// load fails, the user is told and the board goes on showing the game as it did.
TEST_F(GameOnDisk, FailedReloadKeepsTheGameShown)
{
    const scoringtest::BoardState board = scoringtest::captureBoard(game.engine());
    int failing = 1;
    for (;; ++failing) {
        boxes->expectPrefix(QStringLiteral("Error loading game %1\n").arg(game.gameId()));
        dao::failNthStatementForTest(failing);
        game.engine().fmLoadGame(game.gameId());
        dao::failNthStatementForTest(0);
        if (boxes->pending() > 0) {
            boxes->clearPending(); // no statement failed: the load is whole
            break;
        }
        EXPECT_EQ(game.engine().game().glCurrentGameID, game.gameId()) << "statement " << failing;
        EXPECT_EQ(scoringtest::boardDifferences(scoringtest::captureBoard(game.engine()), board), QStringList())
            << "statement " << failing;
    }
    EXPECT_GT(failing, 5); // every statement of the load was failed once
    EXPECT_EQ(scoringtest::boardDifferences(scoringtest::captureBoard(game.engine()), board), QStringList());
}

class FullDiskGame : public GameOnDisk, public ::testing::WithParamInterface<FullDiskCase>
{
};

// Catches a game that cannot be shown, or a board left with no game, when the disk is full: showing a
// game writes nothing unless something changes, and a refused substitution names the full disk,
// stores nothing and leaves the board on the game it showed.
TEST_P(FullDiskGame, NamesTheDiskAndChangesNothing)
{
    const FullDiskCase& c = GetParam();
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Game SET Status = ? WHERE ID = ?"), {QString::fromLatin1(c.status), game.gameId()});
    // The board as showing the game from an empty board gives it.
    game.engine().fmLoadGame(0);
    game.makeCurrent();
    if (!c.rows) {
        game.engine().fmLoadGame(0);
        APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM Play WHERE GameID = ?"), {game.gameId()});
    }
    const scoringtest::BoardState board = scoringtest::captureBoard(game.engine());
    const QStringList before = storedRows();
    const QString folder = QFileInfo(APPGLOB::gDatabase.path()).absolutePath();
    if (c.action == Action::Open) {
        game.engine().fmLoadGame(0);
    }
    const QString expected = QString::fromUtf8(c.message)
                                 .replace(QStringLiteral("{folder}"), folder)
                                 .replace(QStringLiteral("{game}"), QString::number(game.gameId()));
    if (c.action != Action::Substitute && !expected.isEmpty()) {
        boxes->expect(expected);
    }
    QString told;
    {
        const testsupport::FullDisk full;
        switch (c.action) {
        case Action::Reload:
        case Action::Open:
            game.engine().fmLoadGame(game.gameId());
            told = boxes->shown().join(u'\n');
            break;
        case Action::Substitute: {
            QList<ingame::SubsRow> rows
                = ingame::fmLoadRoster(game.gameId(), game.visitorTeamId(), ingame::SubsSort::Pos);
            for (ingame::SubsRow& r : rows) {
                if (r.num == QLatin1String("07")) {
                    r.num = QStringLiteral("70");
                }
            }
            bool jerseysChanged = false;
            const auto failure = ingame::confirmSubstitutions(game.engine(),
                {game.gameId(), game.current().giHalf, game.visitorTeamId(), game.homeTeamId(), {}, {}},
                game.visitorTeamId(),
                rows,
                jerseysChanged);
            told = failure ? failure->text : QString();
            break;
        }
        }
    }

    EXPECT_EQ(told.toStdString(), expected.toStdString());
    EXPECT_EQ(storedRows(), before);
    if (c.rows) {
        EXPECT_EQ(game.engine().game().glCurrentGameID, game.gameId());
        EXPECT_EQ(scoringtest::boardDifferences(scoringtest::captureBoard(game.engine()), board), QStringList());
    } else {
        EXPECT_EQ(game.engine().game().glCurrentGameID, 0); // it could not be shown: the board stays empty
    }
}

INSTANTIATE_TEST_SUITE_P(Cases,
    FullDiskGame,
    ::testing::Values(FullDiskCase {"ReloadInProgress", Action::Reload, "In Prog", true, ""},
        FullDiskCase {"OpenInProgress", Action::Open, "In Prog", true, ""},
        FullDiskCase {"OpenFinal", Action::Open, "Final", true, ""},
        FullDiskCase {"OpenScheduled", Action::Open, "Sched", true, ""},
        FullDiskCase {"OpenScheduledNeverShown",
            Action::Open,
            "Sched",
            false,
            "Game {game} could not be shown: showing it writes to the database file, and the disk that holds "
            "{folder} is full.\nNothing has been changed; make room on that disk, then open the game again."},
        FullDiskCase {"SubstitutionRefused",
            Action::Substitute,
            "In Prog",
            true,
            "The substitutions could not be saved: the disk that holds {folder} is full.\nNothing has been "
            "changed; make room on that disk, then save them again."}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
