#include <gtest/gtest.h>

#include "QtPrint.h"
#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "scoring/BoardObserver.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::ScriptedGame;

// The fixture game made current: its only row is the loader's open blank row.
class PlayWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.makeCurrent();
    }

    scoring::ScoringEngine& engine()
    {
        return game.engine();
    }

    ScriptedGame::PlayRow row(int i) const
    {
        return game.playRows().at(i);
    }

    testsupport::ScopedMsgBoxScript boxes;
    ScriptedGame game;
};

// Catches the blank of the loader's open row lost (or doubled), or an open row not appended after a
// closed one.
TEST_F(PlayWriter, OpenRowsKeepOrDropTheirLeadingBlank)
{
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("first"), true, true);
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("second"), true, true);
    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).desc, " first"); // written into the loader's blank open row
    EXPECT_EQ(rows.at(1).desc, "second"); // into the open row the writer appended (no text)
    EXPECT_EQ(rows.at(2).desc, "");
    EXPECT_EQ(rows.at(2).codes, "");

    // newRecord on a row that is not open appends a blank open row first.
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("x"), false, false);
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("third"), true, false);
    const auto after = game.playRows();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after.at(2).desc, "x");
    EXPECT_EQ(after.at(3).desc, " third");
    EXPECT_EQ(after.at(3).playerId, " ");
}

// Catches letters duplicated on a merge, a row written without letters left empty, or "?" added to
// a row that has letters.
TEST_F(PlayWriter, CodesMergeWithoutDuplicatesAndEmptyBecomesQuestionMark)
{
    engine().fmAddPlay(QStringLiteral("KO."), QStringLiteral("a"), true, false);
    engine().fmAddPlay(QStringLiteral("OK~"), QStringLiteral("b"), false, false);
    EXPECT_EQ(row(0).codes, "KO.~");
    EXPECT_EQ(row(0).desc, " ab");

    engine().fmAddPlay(QString(), QStringLiteral("    no letters"), true, true);
    EXPECT_EQ(row(1).codes, "?");
    EXPECT_EQ(row(1).desc, "     no letters"); // the appended open row's blank stays in front

    // A blank desc writes nothing and adds no log item.
    const int items = game.board().lstPlayLog.count();
    engine().fmAddPlay(QStringLiteral("Z"), QStringLiteral("  "), true, false);
    EXPECT_EQ(game.board().lstPlayLog.count(), items);
    EXPECT_EQ(game.playRows().size(), 3);
    EXPECT_EQ(row(2).codes, "");
}

// Catches a pitch merged into a closed row that is not an at-bat row.
TEST_F(PlayWriter, PitchIntoAClosedRowStartsAContinuation)
{
    engine().fmAddPlay(QStringLiteral("T"), QStringLiteral("Visitors 1"), true, false);
    engine().fmAddPlay(QStringLiteral("B"), QStringLiteral("B"), false, false);
    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).codes, "T");
    EXPECT_EQ(rows.at(1).codes, "B");
    EXPECT_EQ(rows.at(1).desc, "B");

    // A second pitch into a row whose codes hold "B" only lengthens Desc.
    engine().fmAddPlay(QStringLiteral("B"), QStringLiteral("S"), false, false);
    EXPECT_EQ(row(1).codes, "B");
    EXPECT_EQ(row(1).desc, "BS");
}

// Catches zeros written over the values a row already has, a pending spot stored as such, or a
// jersey that is not a number written into the 16-bit Num column.
TEST_F(PlayWriter, ZerosAreNeverWritten)
{
    engine().fmAddPlay(QStringLiteral("AB"),
        QStringLiteral("07 at bat: "),
        true,
        false,
        QStringLiteral("07"),
        1,
        2,
        3,
        QStringLiteral("42"),
        5);
    engine().fmAddPlay(
        QStringLiteral("B"), QStringLiteral("B"), false, false, QStringLiteral("0"), 0, 0, 0, QStringLiteral("0"), 0);
    auto ab = row(0);
    EXPECT_EQ(ab.desc, " 07 at bat: B");
    EXPECT_EQ(ab.num, 7);
    EXPECT_EQ(ab.baseFrom, 1);
    EXPECT_EQ(ab.baseTo, 2);
    EXPECT_EQ(ab.pos, 3);
    EXPECT_EQ(ab.playerId, "42");
    EXPECT_EQ(ab.battingOrder, 5);

    engine().fmAddPlay(QStringLiteral("O"),
        QStringLiteral("    A1 Tag out "),
        true,
        true,
        QStringLiteral("A1"),
        8,
        0,
        2,
        QStringLiteral("77"),
        0);
    const auto out = row(1);
    EXPECT_EQ(out.baseFrom, 4); // spot 8 (pending between second and third) stored as 4
    EXPECT_EQ(out.baseTo, 0);
    EXPECT_EQ(out.num, 0); // "A1" is not a number
    EXPECT_EQ(out.battingOrder, 0);
    const auto nulls = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Num, BaseTo, BattingOrder FROM Play WHERE ID = ?"), {out.id});
    EXPECT_EQ(nulls.first(), (QVariantList {0, 0, 0})); // the columns' defaults, never written
}

// Catches a log item duplicated for a row written twice, or the list not scrolled to its end.
TEST_F(PlayWriter, PlayLogMirrorsRowsAndScrolls)
{
    scoring::PlayLogList& log = game.board().lstPlayLog;
    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.item(0).hasItemData); // the loader's open row, which the first row fills
    engine().fmAddPlay(QStringLiteral("AB"), QStringLiteral("9 at bat: "), true, false);
    engine().fmAddPlay(QStringLiteral("B"), QStringLiteral("B"), false, false);
    ASSERT_EQ(log.count(), 1); // no blank line left in front, as a reload lists the rows
    EXPECT_EQ(log.item(0).text, " 9 at bat: B");
    EXPECT_EQ(log.item(0).itemData, row(0).id);
    for (int i = 0; i < 28; ++i) {
        engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("     note %1").arg(i), true, true);
    }
    ASSERT_EQ(log.count(), 29);
    EXPECT_EQ(log.item(28).text, "     note 27 ");
    EXPECT_EQ(log.topIndex, 18);
}

// Catches a pitcher row that counts as a pitch, or a pitcher not registered from the row's player id.
TEST_F(PlayWriter, PitcherRowRegistersWithoutAPitch)
{
    const qint32 stone = game.home("0");
    engine().fmAddPlay(QStringLiteral("P"),
        QStringLiteral("0 Pitching"),
        true,
        true,
        QStringLiteral("0"),
        0,
        0,
        0,
        QString::number(stone),
        0);
    engine().fmAddPlay(
        QStringLiteral("P"), QStringLiteral("X"), true, true, QStringLiteral("0"), 0, 0, 0, QString::number(stone), 0);
    const auto& b = game.board();
    EXPECT_EQ(b.homePitcherId, stone);
    EXPECT_EQ(b.iHomePitcherRows, 1); // the same pitcher again: no second row
    EXPECT_EQ(b.grdHomePitch.textMatrix(1, 1), "0");
    EXPECT_EQ(row(0).num, 0); // jersey "0" stays out of Num
    EXPECT_EQ(row(0).playerId, QString::number(stone));
}

class Recorder : public scoring::BoardObserver
{
public:
    void boardChanged(scoring::BoardPart part) override
    {
        parts.append(part);
    }

    QList<scoring::BoardPart> parts;
};

// Catches a model changed behind the window's back.
TEST_F(PlayWriter, ObserversHearOfChanges)
{
    Recorder recorder;
    game.board().addObserver(&recorder);
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("x"), true, true);
    engine().fmShowCount();
    game.board().removeObserver(&recorder);
    EXPECT_TRUE(recorder.parts.contains(scoring::BoardPart::PlayLog));
    EXPECT_TRUE(recorder.parts.contains(scoring::BoardPart::Count));
}

// Catches rows left in grsPlays or the play log that a failed unit rolled back out of the file.
TEST_F(PlayWriter, FailedWriteLeavesBoardAndFileAlike)
{
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("kept"), true, false);
    APPGLOB::gDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Play WHEN NEW.Codes = 'X' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // newRecord appends an open row behind "kept", then the edit is refused: both go.
    EXPECT_THROW(engine().fmAddPlay(QStringLiteral("X"), QStringLiteral("lost"), true, true), dao::Error);
    EXPECT_FALSE(game.board().bPlayWriterBusy);
    const auto rows = game.playRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).desc, " kept");
    EXPECT_EQ(game.current().grsPlays->recordCount(), 1);
    const auto& log = game.board().lstPlayLog;
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.item(0).itemData, rows.at(0).id);

    // The writer goes on from what the file holds.
    APPGLOB::gDatabase.execute(QStringLiteral("DROP TRIGGER refuse"));
    engine().fmAddPlay(QStringLiteral("+"), QStringLiteral("next"), true, true);
    EXPECT_EQ(game.playRows().at(1).desc, " next");
}

} // namespace
