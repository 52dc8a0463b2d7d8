// Substitutions on a game being scored: the roster save, the jersey rewrite of the play log and the
// apply step, each checked against the rows stored and the board a reload rebuilds.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "ingame/SubsApply.h"
#include "ingame/SubsRoster.h"
#include "platform/Numbers.h"
#include "platform/dao/Database.h"
#include "platform/dao/TestHooks.h"
#include "roster/LineUp.h"
#include "scoring/GameStatus.h"
#include "scoring/ReplayFixture.h"
#include "scoring/RunnerSpots.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ingame::SubsRow;
using testsupport::PanelChoice;
using testsupport::ScriptedGame;

// The lines of a confirmed save of the visitors that touches every step, typed while "07" stands on
// first and "00" is at the plate: "07" changes his jersey to "70", and "00" leaves for Smith, "55",
// new to the team, who bats second and plays short.
QList<SubsRow> confirmedLines(qint32 gameId, qint32 visitorTeamId)
{
    QList<SubsRow> rows = ingame::fmLoadRoster(gameId, visitorTeamId, ingame::SubsSort::Pos);
    for (SubsRow& r : rows) {
        if (r.num == QLatin1String("07")) {
            r.num = QStringLiteral("70");
        } else if (r.num == QLatin1String("00")) {
            r.ord = QStringLiteral("0");
            r.pos = QStringLiteral("0");
        }
    }
    SubsRow smith;
    smith.num = QStringLiteral("55");
    smith.lastName = QStringLiteral("Smith");
    smith.pos = QStringLiteral("6");
    smith.ord = QStringLiteral("2");
    rows.append(smith);
    return rows;
}

// Every row of the tables a confirmed save writes, as text.
QStringList storedRows(dao::Database& db)
{
    QStringList out;
    for (const char* table : {"Player", "Roster", "StatsYTD", "Play", "Game"}) {
        for (const QVariantList& r :
            db.queryRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
            QStringList cells;
            for (const QVariant& v : r) {
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << QLatin1String(table) + u':' + cells.join(u'|');
        }
    }
    return out;
}

class SubsGame : public ::testing::Test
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
    }

    ingame::SubsGame current() const
    {
        return {game.gameId(), game.current().giHalf, game.visitorTeamId(), game.homeTeamId(), {}, {}};
    }

    // The window's load: one team's rows, each wanted value equal to the current one.
    QList<SubsRow> open(qint32 teamId)
    {
        ingame::fmStartEdits(game.gameId());
        return ingame::fmLoadRoster(game.gameId(), teamId, ingame::SubsSort::Pos);
    }

    static SubsRow& line(QList<SubsRow>& rows, const char* jersey)
    {
        for (SubsRow& r : rows) {
            if (r.num == QLatin1String(jersey)) {
                return r;
            }
        }
        ADD_FAILURE() << "no line with jersey " << jersey;
        return rows.first();
    }

    static SubsRow newLine(const char* num, const char* last, const char* first, int pos, int ord)
    {
        SubsRow r;
        r.num = QLatin1String(num);
        r.lastName = QLatin1String(last);
        r.firstName = QLatin1String(first);
        r.pos = QString::number(pos);
        r.ord = QString::number(ord);
        return r;
    }

    // Saves the lines and applies them as the board does after the window answered "Update".
    void saveAndApply(QList<SubsRow>& rows, qint32 teamId)
    {
        QList<ingame::JerseyChange> changes;
        const auto saveFailure = ingame::fmSaveRoster(rows, game.gameId(), teamId, changes);
        ASSERT_FALSE(saveFailure) << saveFailure->text.toStdString();
        const auto failure = ingame::applySubstitutions(game.engine(), current());
        ASSERT_FALSE(failure) << failure->text.toStdString();
    }

    QList<ScriptedGame::PlayRow> subRows() const
    {
        QList<ScriptedGame::PlayRow> out;
        for (const auto& r : game.playRows()) {
            if (r.desc.contains(QStringLiteral(" Sub "))) {
                out.append(r);
            }
        }
        return out;
    }

    double boxOrd(qint32 playerId)
    {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT BoxOrd FROM Roster WHERE GameID = ? AND PlayerID = ?"),
                {game.gameId(), playerId})
            .toDouble();
    }

    void expectReloadGivesTheSameBoard()
    {
        const auto live = scoringtest::captureBoard(game.engine());
        EXPECT_EQ(scoringtest::boardDifferences(live, scoringtest::reloadedBoard(game.gameId())), QStringList());
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game {ScriptedGame::Storage::Memory};
};

// Catches a new player stored without his season or game rows, or with his wanted slot made current
// before the board applies it.
TEST_F(SubsGame, SaveAddsANewPlayerWithHisRows)
{
    QList<SubsRow> rows = open(game.visitorTeamId());
    rows.append(newLine("23", "Smith", "Ann", 0, 10));
    QList<ingame::JerseyChange> changes;
    ASSERT_FALSE(ingame::fmSaveRoster(rows, game.gameId(), game.visitorTeamId(), changes));
    const qint32 id = rows.last().playerId;
    ASSERT_GT(id, 0);
    dao::Database& db = APPGLOB::gDatabase;
    const auto player = db.queryRows(
        QStringLiteral("SELECT WholeName, Bats, Throws, Num, TeamID, Active, Ord, Pos FROM Player WHERE ID = ?"), {id});
    ASSERT_EQ(player.size(), 1);
    EXPECT_EQ(player[0],
        (QVariantList {QStringLiteral("Smith, Ann"),
            QStringLiteral("R"),
            QStringLiteral("R"),
            QStringLiteral("23"),
            game.visitorTeamId(),
            -1,
            10,
            0}));
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM StatsYTD WHERE PlayerID = ? AND GameID = 0 AND "
                                           "Period = 'YTD' AND \"Type\" = 'Player'"),
                    {id})
                  .toInt(),
        1);
    const auto roster = db.queryRows(QStringLiteral("SELECT EditOrd, EditPos, StartOrd, StartPos, CurOrd, CurPos, "
                                                    "Num, RosterID FROM Roster WHERE GameID = ? AND PlayerID = ?"),
        {game.gameId(), id});
    ASSERT_EQ(roster.size(), 1);
    EXPECT_EQ(roster[0].mid(0, 7), (QVariantList {10, 0, 0, 0, 0, 0, QStringLiteral("23")}));
    EXPECT_EQ(rows.last().rosterId, roster[0].value(7).toInt());
    EXPECT_TRUE(changes.isEmpty());

    // Saved again (a second save of the same opening): his rows are edited, not added twice.
    rows.last().firstName = QStringLiteral("Anne");
    ASSERT_FALSE(ingame::fmSaveRoster(rows, game.gameId(), game.visitorTeamId(), changes));
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM Player WHERE Name = 'Smith'")).toInt(), 1);
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT WholeName FROM Player WHERE ID = ?"), {id}).toString(),
        QStringLiteral("Smith, Anne"));
}

// Catches a jersey change stored in one table only, a name change taken for a jersey change, and
// "07" turned into a number.
TEST_F(SubsGame, SaveRecordsJerseyChangesAsText)
{
    const qint32 kent = game.home(QStringLiteral("3"));
    QList<SubsRow> rows = open(game.homeTeamId());
    line(rows, "3").num = QStringLiteral("07");
    line(rows, "8").lastName = QStringLiteral("Lowell");
    QList<ingame::JerseyChange> changes;
    ASSERT_FALSE(ingame::fmSaveRoster(rows, game.gameId(), game.homeTeamId(), changes));
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(
                      QStringLiteral("SELECT Num FROM Roster WHERE GameID = ? AND PlayerID = ?"), {game.gameId(), kent})
                  .toString(),
        QStringLiteral("07"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].playerId, kent);
    EXPECT_EQ(changes[0].oldNum, QStringLiteral("3"));
    EXPECT_EQ(changes[0].newNum, QStringLiteral("07"));
}

// Catches rows stored before a failure staying stored: a line whose Roster row is gone rolls back
// the new player saved before it, and the lines keep no key of the rolled-back insert.
TEST_F(SubsGame, FailedSaveStoresNothing)
{
    QList<SubsRow> rows;
    rows.append(newLine("23", "Smith", "Ann", 0, 10));
    QList<SubsRow> loaded = open(game.homeTeamId());
    SubsRow gone = line(loaded, "8");
    gone.num = QStringLiteral("18");
    gone.rosterId = 999999;
    rows.append(gone);
    const auto before = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM Player ORDER BY ID"));
    QList<ingame::JerseyChange> changes;
    const auto failure = ingame::fmSaveRoster(rows, game.gameId(), game.homeTeamId(), changes);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title, QStringLiteral("Save Roster"));
    EXPECT_TRUE(failure->text.startsWith(QStringLiteral("Error saving roster\n"))) << failure->text.toStdString();
    EXPECT_EQ(APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT * FROM Player ORDER BY ID")), before);
    EXPECT_EQ(rows.first().playerId, 0);
    EXPECT_TRUE(changes.isEmpty());
}

// Catches a pinch hitter's rows in the wrong order or shape, a box-score order given twice, the
// board not showing him, or a board that a reload would not rebuild.
TEST_F(SubsGame, PinchHitterGetsTwoRowsAndTheNextFreeBoxOrder)
{
    // Slot 3 ("0", Cole, position 4) leaves for Smith; 3.1 is already held by another visitor.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Roster SET BoxOrd = 3.1 WHERE GameID = ? AND PlayerID = ?"),
        {game.gameId(), game.visitor(QStringLiteral("12"))});
    QList<SubsRow> rows = open(game.visitorTeamId());
    line(rows, "0").ord = QStringLiteral("0");
    line(rows, "0").pos = QStringLiteral("0");
    rows.append(newLine("55", "Smith", "Ann", 4, 3));
    saveAndApply(rows, game.visitorTeamId());
    const qint32 smith = rows.last().playerId;

    const auto subs = subRows();
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0].codes, QStringLiteral("V"));
    EXPECT_EQ(subs[0].desc.trimmed(), QStringLiteral("Off Sub 0(3->0,4->0)"));
    EXPECT_EQ(subs[1].codes, QStringLiteral("V"));
    EXPECT_EQ(subs[1].desc.trimmed(), QStringLiteral("Off Sub 55(0->3,0->4)"));
    EXPECT_EQ(subs[1].playerId, QString::number(smith));
    EXPECT_EQ(subs[1].battingOrder, 3);
    EXPECT_EQ(subs[1].num, 55);
    EXPECT_FLOAT_EQ(float(boxOrd(smith)), 3.2f);
    expectReloadGivesTheSameBoard();

    // Smith, due up after "00", now bats for slot 3.
    game.answer({.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
    game.pitches(u"O");
    game.batterUp();
    game.answer({.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")});
    game.pitches(u"O");
    game.batterUp();
    EXPECT_EQ(game.board().lblOff[scoring::SPOT_AT_BAT].caption, QStringLiteral("55"));
    expectReloadGivesTheSameBoard();
}

// Catches a new pitcher written without "P", not shown at position 1, or not added to his team's
// pitching grid; and a position switch that keeps its slot but skips its box-score order.
TEST_F(SubsGame, NewPitcherAndPositionSwitch)
{
    QList<SubsRow> rows = open(game.homeTeamId());
    line(rows, "0").pos = QStringLiteral("0"); // Stone leaves the mound, stays in slot 9...
    line(rows, "0").ord = QStringLiteral("0");
    rows.append(newLine("41", "Jones", "", 1, 9)); // ...for Jones
    line(rows, "3").pos = QStringLiteral("6"); // Kent (slot 1) and Lowe (slot 2) swap positions
    line(rows, "8").pos = QStringLiteral("8");
    saveAndApply(rows, game.homeTeamId());
    const qint32 jones = rows.last().playerId;

    const auto subs = subRows();
    ASSERT_EQ(subs.size(), 4);
    QStringList descs;
    for (const auto& r : subs) {
        descs << r.codes + u' ' + r.desc.trimmed();
    }
    EXPECT_EQ(descs,
        (QStringList {QStringLiteral("D Def Sub 0(9->0,1->0)"),
            QStringLiteral("D Def Sub 3(1->1,8->6)"),
            QStringLiteral("D Def Sub 8(2->2,6->8)"),
            QStringLiteral("PD Def Sub 41(0->9,0->1)")}));
    const scoring::BoardModel& b = game.board();
    EXPECT_EQ(b.lblDef[1].caption, QStringLiteral("41"));
    EXPECT_EQ(b.lblDef[1].tag, QString::number(jones));
    EXPECT_EQ(b.lblDef[6].caption, QStringLiteral("3"));
    bool inGrid = false;
    for (int r = 1; r < b.grdHomePitch.rows(); ++r) {
        for (int c = 0; c < b.grdHomePitch.cols(); ++c) {
            inGrid = inGrid || b.grdHomePitch.textMatrix(r, c) == QStringLiteral("41");
        }
    }
    EXPECT_TRUE(inGrid);
    EXPECT_FLOAT_EQ(float(boxOrd(game.home(QStringLiteral("3")))), 1.1f);
    EXPECT_FLOAT_EQ(float(boxOrd(jones)), 9.1f);
    expectReloadGivesTheSameBoard();
}

// Catches saves whose rows Undo cannot tell apart: one Undo after two saves takes back the second
// save only, the next one the first.
TEST_F(SubsGame, EachSaveIsUndoneByItself)
{
    QList<SubsRow> first = open(game.homeTeamId());
    line(first, "9").pos = QStringLiteral("0"); // Quinn leaves right field
    line(first, "9").ord = QStringLiteral("0");
    saveAndApply(first, game.homeTeamId());
    QList<SubsRow> second = open(game.homeTeamId());
    line(second, "3").pos = QStringLiteral("6"); // Kent and Lowe swap positions
    line(second, "8").pos = QStringLiteral("8");
    saveAndApply(second, game.homeTeamId());
    ASSERT_EQ(subRows().size(), 3);

    boxes->expect(QStringLiteral("Undo 'Def Sub 3(1->1,8->6)'?"), platform::MsgAnswer::Yes);
    game.engine().mnuUndo_Click();
    ASSERT_EQ(subRows().size(), 1);
    EXPECT_EQ(game.board().lblDef[6].caption, QStringLiteral("8"));
    EXPECT_FALSE(game.board().lblDef[9].visible);
    expectReloadGivesTheSameBoard();

    boxes->expect(QStringLiteral("Undo ' Def Sub 9(7->0,9->0)'?"), platform::MsgAnswer::Yes);
    game.engine().mnuUndo_Click();
    EXPECT_EQ(subRows().size(), 0);
    EXPECT_EQ(game.board().lblDef[9].caption, QStringLiteral("9"));
    EXPECT_EQ(boxes->pending(), 0);
}

// Catches substitutions half applied: a failing Play write in the middle leaves Roster and Play as
// they were, and names the step.
TEST_F(SubsGame, FailureInTheApplyStepChangesNothing)
{
    QList<SubsRow> rows = open(game.visitorTeamId());
    line(rows, "0").ord = QStringLiteral("0");
    line(rows, "0").pos = QStringLiteral("0");
    rows.append(newLine("55", "Smith", "Ann", 4, 3));
    QList<ingame::JerseyChange> changes;
    ASSERT_FALSE(ingame::fmSaveRoster(rows, game.gameId(), game.visitorTeamId(), changes));
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("CREATE TEMP TRIGGER failSub BEFORE INSERT ON Play WHEN NEW.\"Desc\" LIKE 'Off Sub 55%' "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    db.execute(QStringLiteral("CREATE TEMP TRIGGER failSubEdit BEFORE UPDATE ON Play WHEN NEW.\"Desc\" LIKE "
                              "'Off Sub 55%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const auto roster = db.queryRows(QStringLiteral("SELECT * FROM Roster ORDER BY RosterID"));
    const auto plays = db.queryRows(QStringLiteral("SELECT * FROM Play ORDER BY ID"));
    const auto failure = ingame::applySubstitutions(game.engine(), current());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title, QStringLiteral("Process Substitutions"));
    EXPECT_TRUE(failure->text.contains(QStringLiteral("\nSection: Play Log\n"))) << failure->text.toStdString();
    EXPECT_EQ(db.queryRows(QStringLiteral("SELECT * FROM Roster ORDER BY RosterID")), roster);
    EXPECT_EQ(db.queryRows(QStringLiteral("SELECT * FROM Play ORDER BY ID")), plays);
}

// Catches a jersey rewritten in another player's rows, in a comment or start row, inside a longer
// jersey, or "07" read as 7.
TEST_F(SubsGame, JerseyRewriteTouchesOnlyThePlayersOwnLines)
{
    // "07" (Abel) is at bat; he singles with a comment, then "00" comes up.
    game.pitches(u"B");
    ASSERT_TRUE(game.move(scoring::SPOT_AT_BAT,
        scoring::SPOT_FIRST,
        {.play = QStringLiteral("Single"), .comment = QStringLiteral("07 hit it hard")}));
    QList<SubsRow> rows = open(game.visitorTeamId());
    line(rows, "07").pos = QStringLiteral("7");
    line(rows, "23").pos = QStringLiteral("8");
    saveAndApply(rows, game.visitorTeamId());
    const qint32 abel = game.visitor(QStringLiteral("07"));
    const auto before = game.playRows();

    QList<SubsRow> again = open(game.visitorTeamId());
    line(again, "07").num = QStringLiteral("17x");
    QList<ingame::JerseyChange> changes;
    ASSERT_FALSE(ingame::fmSaveRoster(again, game.gameId(), game.visitorTeamId(), changes));
    line(again, "17x").num = QStringLiteral("70");
    ASSERT_FALSE(ingame::fmSaveRoster(again, game.gameId(), game.visitorTeamId(), changes));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].oldNum, QStringLiteral("07"));
    // The home pitcher "0" becomes "20": his "P" row follows.
    QList<SubsRow> home = open(game.homeTeamId());
    line(home, "0").num = QStringLiteral("20");
    ASSERT_FALSE(ingame::fmSaveRoster(home, game.gameId(), game.homeTeamId(), changes));
    ASSERT_FALSE(ingame::fmUpdateJerseyNumberChanges(game.gameId(), changes));
    const QHash<qint32, qint64> newNum {{abel, 70}, {game.home(QStringLiteral("0")), 20}};

    const auto after = game.playRows();
    ASSERT_EQ(after.size(), before.size());
    QStringList rewritten;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const qint32 owner = qint32(platform::val(after[i].playerId));
        const bool his
            = newNum.contains(owner) && !after[i].codes.contains(u'+') && after[i].codes != QStringLiteral("T");
        if (after[i].desc != before[i].desc) {
            rewritten << after[i].desc;
        }
        if (his) {
            EXPECT_EQ(after[i].num, newNum.value(owner)) << after[i].desc.toStdString();
        } else {
            EXPECT_EQ(after[i].num, before[i].num) << after[i].desc.toStdString();
            EXPECT_EQ(after[i].desc, before[i].desc);
        }
    }
    EXPECT_EQ(rewritten,
        (QStringList {QStringLiteral("20 Pitching"),
            QStringLiteral("70 at bat: BP"),
            QStringLiteral("     70 Single->1 "),
            QStringLiteral("Off Sub 70(1->1,8->7)")}))
        << "rows: " << after.size();
}

// Catches a confirmed save stored in part: a failure at any statement of the roster save, the jersey
// rewrite or the apply leaves every table, the board and the typed lines as they were, with the
// step's message; once no statement fails, all of it is stored together.
TEST_F(SubsGame, ConfirmedSaveIsStoredWholeOrNotAtAll)
{
    ASSERT_TRUE(game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")}));
    game.batterUp();
    dao::Database& db = APPGLOB::gDatabase;
    const QStringList before = storedRows(db);
    const auto board = scoringtest::captureBoard(game.engine());
    int failing = 1;
    for (;; ++failing) {
        QList<SubsRow> rows = confirmedLines(game.gameId(), game.visitorTeamId());
        bool jerseysChanged = false;
        dao::failNthStatementForTest(failing);
        const auto failure
            = ingame::confirmSubstitutions(game.engine(), current(), game.visitorTeamId(), rows, jerseysChanged);
        dao::failNthStatementForTest(0);
        if (!failure) {
            break;
        }
        EXPECT_TRUE(failure->text.contains(QStringLiteral("database is locked"))) << failure->text.toStdString();
        EXPECT_EQ(storedRows(db), before) << "statement " << failing;
        EXPECT_EQ(scoringtest::boardDifferences(scoringtest::captureBoard(game.engine()), board), QStringList())
            << "statement " << failing;
        EXPECT_EQ(rows.last().playerId, 0) << "statement " << failing;
        EXPECT_FALSE(jerseysChanged);
    }
    EXPECT_GT(failing, 30); // every statement of the path was failed once

    const qint32 smith = qint32(
        db.queryValue(QStringLiteral("SELECT ID FROM Player WHERE Name = 'Smith' AND Num = '55'")).toLongLong());
    EXPECT_GT(smith, 0);
    QStringList subs;
    for (const auto& r : subRows()) {
        subs << r.desc.trimmed();
    }
    EXPECT_EQ(subs, (QStringList {QStringLiteral("Off Sub 00(2->0,6->0)"), QStringLiteral("Off Sub 55(0->2,0->6)")}));
    EXPECT_EQ(game.board().lblOff[scoring::SPOT_FIRST].caption, QStringLiteral("70"));
    EXPECT_EQ(game.board().lblOff[scoring::SPOT_AT_BAT].caption, QStringLiteral("55"));
    EXPECT_EQ(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM Play WHERE GameID = ? AND \"Desc\" LIKE '%07%'"),
                    {game.gameId()})
                  .toInt(),
        0);
    game.makeCurrent(); // as the board does after jersey changes
    expectReloadGivesTheSameBoard();
}

// Catches a jersey two players of a team would wear: the message of the player window naming the
// jersey and its wearers, judged on the numbers the lines end with (two players may swap theirs) and
// on the team's players not in the grid.
TEST_F(SubsGame, JerseyInUseIsJudgedOnTheFinalNumbers)
{
    const struct
    {
        const char* name;
        std::function<void(QList<SubsRow>&)> edit;
        const char* refused; // the message, or nothing
    } cases[] = {
        {"unchanged", [](QList<SubsRow>&) {}, nullptr},
        {"two lines, one jersey",
            [](QList<SubsRow>& rows) { line(rows, "12").num = QStringLiteral("07"); },
            "Number already in use!\n#07 would be worn by:\nDunn, Pat\nAbel, Pat"},
        {"two players swap",
            [](QList<SubsRow>& rows) {
                line(rows, "12").num = QStringLiteral("07");
                line(rows, "07").num = QStringLiteral("12");
            },
            nullptr},
        {"a new line with a jersey in use",
            [](QList<SubsRow>& rows) { rows.append(newLine("23", "Smith", "Ann", 0, 0)); },
            "Number already in use!\n#23 would be worn by:\nSmith, Ann\nFord, Pat"},
        {"the jersey of a player not in the game", // "88" is inactive, not on the game's roster
            [](QList<SubsRow>& rows) { line(rows, "12").num = QStringLiteral("88"); },
            "Number already in use!\n#88 would be worn by:\nDunn, Pat\nBench, Pat"},
        {"a blanked line keeps his jersey",
            [](QList<SubsRow>& rows) {
                line(rows, "12").lastName.clear();
                rows.append(newLine("12", "Smith", "", 0, 0));
            },
            "Number already in use!\n#12 would be worn by:\nSmith\nDunn, Pat"},
        {"trailing blanks do not tell jerseys apart",
            [](QList<SubsRow>& rows) { line(rows, "12").num = QStringLiteral("07 "); },
            "Number already in use!\n#07 would be worn by:\nDunn, Pat\nAbel, Pat"},
        {"nor does case",
            [](QList<SubsRow>& rows) { line(rows, "12").num = QStringLiteral("a1"); },
            "Number already in use!\n#a1 would be worn by:\nDunn, Pat\nAmes, Pat"},
    };

    for (const auto& c : cases) {
        QList<SubsRow> rows = open(game.visitorTeamId());
        c.edit(rows);
        const auto refused = ingame::jerseyInUse(rows, game.visitorTeamId());
        EXPECT_EQ(bool(refused), c.refused != nullptr) << c.name;
        if (refused && c.refused) {
            EXPECT_EQ(refused->text.toStdString(), c.refused) << c.name;
        }
    }
}

// Catches a jersey typed with a blank before it (or around it) that passes the check of the line-up
// editor or of the substitutions because the check compared it untrimmed while the save stores it
// trimmed: two players of one team then wear one number. Also an older file's " 12" beside "12".
TEST_F(SubsGame, AJerseyIsCheckedAsItIsStored)
{
    const qint32 team = game.visitorTeamId();
    const auto wearersOf12 = [team] {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT count(*) FROM Player WHERE TeamID = ? AND DeleteCode = 0 AND "
                                       "trim(Num) = '12'"),
                {team})
            .toLongLong();
    };
    const auto expectRefused = [](const std::optional<QString>& message, const char* other, const std::string& why) {
        ASSERT_TRUE(message.has_value()) << why;
        EXPECT_TRUE(message->startsWith(QStringLiteral("Number already in use!\n#12 would be worn by:\n"))) << why;
        EXPECT_TRUE(message->contains(QStringLiteral("Dunn, Pat"))) << why << ": " << message->toStdString();
        EXPECT_TRUE(message->contains(QLatin1String(other))) << why << ": " << message->toStdString();
    };
    const auto lineUpSave = [team](roster::LineUp rows) -> std::optional<QString> {
        const roster::LineUpSave saved
            = roster::saveLineUp(team, rows, APPGLOB::giSetupFielders, APPGLOB::giSetupBatters);
        return saved.refused ? std::optional(saved.refused->message) : std::nullopt;
    };
    const auto subsSave = [this, team](QList<SubsRow> rows) -> std::optional<QString> {
        if (const auto refused = ingame::jerseyInUse(rows, team)) {
            return refused->text;
        }
        QList<ingame::JerseyChange> changes;
        EXPECT_FALSE(ingame::fmSaveRoster(rows, game.gameId(), team, changes));
        return std::nullopt;
    };
    const QStringList before = storedRows(APPGLOB::gDatabase);
    for (const char* typed : {" 12", "12 ", " 12 "}) {
        const std::string t = std::string("'") + typed + "'";
        // The line-up editor: a new line, and Ford's number changed.
        roster::LineUp added = roster::loadLineUp(team, roster::LineUpSort::Name);
        roster::LineUpRow smith;
        smith.cells = {QLatin1String(typed),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("Smith"),
            QStringLiteral("Ann"),
            QString()};
        added.push_back(smith);
        expectRefused(lineUpSave(added), "Smith, Ann", "line-up, new line " + t);
        roster::LineUp changed = roster::loadLineUp(team, roster::LineUpSort::Name);
        for (roster::LineUpRow& r : changed) {
            if (r.cell(roster::ColNum) == QLatin1String("23")) {
                r.cell(roster::ColNum) = QLatin1String(typed);
            }
        }
        expectRefused(lineUpSave(changed), "Ford, Pat", "line-up, changed number " + t);
        // The substitutions: a new line, and Ford's number changed.
        QList<SubsRow> lines = open(team);
        lines.append(newLine(typed, "Smith", "Ann", 0, 0));
        expectRefused(subsSave(lines), "Smith, Ann", "substitutions, new line " + t);
        lines = open(team);
        line(lines, "23").num = QLatin1String(typed);
        expectRefused(subsSave(lines), "Ford, Pat", "substitutions, changed number " + t);
        EXPECT_EQ(wearersOf12(), 1) << t;
    }
    EXPECT_EQ(storedRows(APPGLOB::gDatabase), before);

    // A file an earlier version wrote, holding " 12" beside "12": the line-up editor refuses it as
    // it stands, naming the number and both players.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Player SET Num = ' 12' WHERE TeamID = ? AND Num = '23'"), {team});
    expectRefused(lineUpSave(roster::loadLineUp(team, roster::LineUpSort::Name)), "Ford, Pat", "older file");
}

// The child of the kill test: with TV_SUBS_KILL_DB set it loads that file's game, tells the parent
// through the pipe TV_SUBS_KILL_FD that it starts ("s"), confirms the save and tells it is done ("d").
TEST(SubsKillChild, ConfirmsTheSave)
{
    const char* path = std::getenv("TV_SUBS_KILL_DB");
    if (!path) {
        GTEST_SKIP() << "run by SubsKill only";
    }
    const int fd = std::atoi(std::getenv("TV_SUBS_KILL_FD"));
    const qint32 gameId = std::atoi(std::getenv("TV_SUBS_KILL_GAME"));
    APPGLOB::gDatabase.open(QString::fromLocal8Bit(path));
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    APPGLOB::giSetupInnings = 9;
    APPGLOB::giSportType = 1;
    APPGLOB::gmInitPlayCodes();
    scoring::ScoringEngine engine;
    engine.fmLoadGame(gameId);
    const scoring::CurrentGame& g = engine.game();
    QList<SubsRow> rows = confirmedLines(gameId, g.glVisitorTeamID);
    bool jerseysChanged = false;
    ASSERT_EQ(write(fd, "s", 1), 1);
    const auto failure = ingame::confirmSubstitutions(
        engine, {gameId, g.giHalf, g.glVisitorTeamID, g.glHomeTeamID, {}, {}}, g.glVisitorTeamID, rows, jerseysChanged);
    ASSERT_FALSE(failure) << failure->text.toStdString();
    ASSERT_EQ(write(fd, "d", 1), 1);
    engine.board().rsBattingOrder.reset();
    engine.board().rsDefense.reset();
    APPGLOB::resetState();
}

// One run of the child on the file; killed after delay when one is given. Returns the time from its
// start of the save to its end (or to the kill).
std::chrono::microseconds runChild(const QString& file, qint32 gameId, std::optional<std::chrono::microseconds> delay)
{
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const QByteArray pathText = file.toLocal8Bit();
    const QByteArray fdText = QByteArray::number(pipeFds[1]);
    const QByteArray gameText = QByteArray::number(gameId);
    setenv("TV_SUBS_KILL_DB", pathText.constData(), 1);
    setenv("TV_SUBS_KILL_FD", fdText.constData(), 1);
    setenv("TV_SUBS_KILL_GAME", gameText.constData(), 1);
    char exe[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=SubsKillChild.ConfirmsTheSave";
    char* argv[] = {exe, filter, nullptr};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(exe, argv);
        _exit(127);
    }
    unsetenv("TV_SUBS_KILL_DB");
    unsetenv("TV_SUBS_KILL_FD");
    unsetenv("TV_SUBS_KILL_GAME");
    close(pipeFds[1]);
    char mark = 0;
    EXPECT_EQ(read(pipeFds[0], &mark, 1), 1);
    const auto started = std::chrono::steady_clock::now();
    if (delay) {
        std::this_thread::sleep_for(*delay);
        kill(child, SIGKILL);
    } else {
        EXPECT_EQ(read(pipeFds[0], &mark, 1), 1);
        EXPECT_EQ(mark, 'd');
    }
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    if (!delay) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return took;
}

// Catches a confirmed save that a crash leaves half done (the runner's jersey changed while the log
// keeps the old one, a new player on the roster without his slot): a child process killed at random
// points of the save, the file then opened as the program opens it, holds the state before the save
// or the state after it, nothing else.
TEST(SubsKill, EveryKillLeavesTheFileBeforeOrAfterTheSave)
{
    QTemporaryDir work;
    const QString beforeFile = work.filePath(QStringLiteral("before.db"));
    qint32 gameId = 0;
    {
        ScriptedGame game;
        game.makeCurrent();
        game.engine().fmSetStatus(scoring::GameStatus::InProg);
        game.makeCurrent();
        game.batterUp();
        ASSERT_TRUE(game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")}));
        game.batterUp();
        gameId = game.gameId();
        APPGLOB::gDatabase.copyTo(beforeFile);
    }
    const auto stateOf = [](const QString& file) {
        dao::Database db;
        db.open(file);
        QString problems;
        EXPECT_TRUE(db.integrityCheck(&problems)) << problems.toStdString();
        return storedRows(db);
    };
    const auto fresh = [&](const QString& name) {
        const QString file = work.filePath(name);
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        EXPECT_TRUE(QFile::copy(beforeFile, file));
        return file;
    };
    const QStringList before = stateOf(beforeFile);
    const QString doneFile = fresh(QStringLiteral("done.db"));
    const std::chrono::microseconds took = runChild(doneFile, gameId, std::nullopt);
    const QStringList after = stateOf(doneFile);
    ASSERT_NE(after, before);

    std::mt19937 rng(20261215);
    std::uniform_int_distribution<qint64> at(0, took.count() + took.count() / 4);
    int befores = 0;
    int afters = 0;
    constexpr int KILLS = 40;
    for (int i = 0; i < KILLS; ++i) {
        const QString file = fresh(QStringLiteral("killed.db"));
        runChild(file, gameId, std::chrono::microseconds(at(rng)));
        const QStringList state = stateOf(file);
        befores += state == before ? 1 : 0;
        afters += state == after ? 1 : 0;
        EXPECT_TRUE(state == before || state == after) << "kill " << i;
    }
    RecordProperty("before", befores);
    RecordProperty("after", afters);
    std::cout << "kills: " << befores << " before, " << afters << " after (save took " << took.count() << " us)\n";
}

} // namespace
