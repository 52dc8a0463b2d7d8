#include "ingame/LoggedPlayEdit.h"

#include <functional>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "scoring/BoardModel.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

namespace {

using testsupport::PanelChoice;
using testsupport::ScriptedGame;

testsupport::FixtureTeam homeWithBench()
{
    testsupport::FixtureTeam home = ScriptedGame::defaultHome();
    home.players << testsupport::FixturePlayer {QStringLiteral("44"), QStringLiteral("Bench")};
    return home;
}

// The fixture game in the first half-inning: the visitors' "07" has singled to first off the
// shortstop ("8" Lowe; "15" Reed plays second base).
class LoggedPlayEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_msg->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        game.makeCurrent();
        game.startFirstHalfInning();
        game.batterUp();
        ASSERT_TRUE(game.move(2, 3, single(QStringLiteral("6"))));
        single1 = lastPlay(u"Single");
    }

    static PanelChoice single(const QString& defense)
    {
        return PanelChoice {.play = QStringLiteral("Single"), .defense = defense};
    }

    void flyOut()
    {
        game.batterUp();
        ASSERT_TRUE(game.move(2, 0, PanelChoice {.play = QStringLiteral("Fly out"), .defense = QStringLiteral("8")}));
    }

    qint64 lastPlay(QStringView containing) const
    {
        const auto rows = game.playRows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (it->desc.contains(containing)) {
                return it->id;
            }
        }
        return 0;
    }

    ScriptedGame::PlayRow row(qint64 id) const
    {
        for (const auto& r : game.playRows()) {
            if (r.id == id) {
                return r;
            }
        }
        return {};
    }

    bool edit(qint64 id, const std::function<void(ingame::PlayEditor&)>& choose)
    {
        const ingame::EditedGame g {game.gameId(),
            game.visitorTeamId(),
            game.homeTeamId(),
            game.current().grsPlays.get(),
            game.current().grsGame.get()};
        return ingame::editLoggedPlay(game.engine(), g, id, [&choose](const ingame::LoggedPlay& r) {
            ingame::PlayEditor e;
            e.load(r);
            choose(e);
            EXPECT_TRUE(e.cmdOK_Click());
            return std::optional<ingame::PlayEdit>(e.result());
        });
    }

    static void error(ingame::PlayEditor& e, const char* positions)
    {
        e.chkError_Click(true);
        e.txtError_Change(QLatin1String(positions));
    }

    QString rhe(int r, int c) const
    {
        return const_cast<ScriptedGame&>(game).board().GrdRHE.textMatrix(r, c);
    }

    qint64 gameField(const char* column) const
    {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT %1 FROM Game WHERE ID = ?").arg(QLatin1String(column)), {game.gameId()})
            .toLongLong();
    }

    QString id(qint32 playerId) const
    {
        return QString::number(playerId);
    }

    testsupport::ScopedMsgBoxScript m_msg;
    ScriptedGame game {ScriptedGame::defaultVisitors(), homeWithBench(), ScriptedGame::Storage::Memory};
    qint64 single1 = 0;
};

// Catches a wrong Play row after an edit (codes, the five-blank line, the player text) or the hit
// taken from the wrong side of the scoreboard or left in the Game row.
TEST_F(LoggedPlayEdit, SingleTurnedIntoAReachOnErrorLowersTheHits)
{
    const QString idsBefore = row(single1).playerId;
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), "1");
    ASSERT_TRUE(edit(single1, [](ingame::PlayEditor& e) { e.optHit_Click(0); }));

    const auto r = row(single1);
    EXPECT_EQ(r.codes, ".^");
    EXPECT_EQ(r.desc, "     07 Base on error->1 [6] ");
    EXPECT_EQ(r.playerId, idsBefore);
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), "0");
    EXPECT_EQ(gameField("AH"), 0);
    bool logged = false;
    for (const auto& item : game.board().lstPlayLog.items()) {
        logged = logged || (item.itemData == single1 && item.text == r.desc);
    }
    EXPECT_TRUE(logged);
}

// Catches an error charged to whoever plays the position at the time of the edit instead of when
// the play was made, or a second error position dropped from the player text.
TEST_F(LoggedPlayEdit, ErrorsGoToTheFieldersOfTheirTime)
{
    game.substitute({{game.home(QStringLiteral("8")), 0, 0}, {game.home(QStringLiteral("44")), 2, 6}});
    flyOut();
    const qint64 out = lastPlay(u"Fly out");

    ASSERT_TRUE(edit(single1, [](ingame::PlayEditor& e) { error(e, "6-4"); }));
    auto r = row(single1);
    EXPECT_EQ(r.codes, ".1E");
    EXPECT_EQ(r.desc, "     07 Single->1 [6] <6-4> ");
    EXPECT_TRUE(r.playerId.endsWith(
        u'<' + id(game.home(QStringLiteral("8"))) + u'-' + id(game.home(QStringLiteral("15"))) + u'>'))
        << r.playerId.toStdString();
    EXPECT_EQ(rhe(2, scoring::RHE_ERRORS), "1");
    EXPECT_EQ(gameField("HE"), 1);

    ASSERT_TRUE(edit(out, [](ingame::PlayEditor& e) { error(e, "6"); }));
    EXPECT_TRUE(row(out).playerId.endsWith(u'<' + id(game.home(QStringLiteral("44"))) + u'>'));
    EXPECT_EQ(gameField("HE"), 2);

    // Taking the error away again removes its part and its count.
    ASSERT_TRUE(edit(single1, [](ingame::PlayEditor& e) { e.chkError_Click(false); }));
    EXPECT_FALSE(row(single1).playerId.contains(u'<'));
    EXPECT_EQ(gameField("HE"), 1);
}

// Catches an edit charged to the side batting now rather than the side of the play's half-inning,
// and a pinch hitter who took a position missed when his team is in the field.
TEST_F(LoggedPlayEdit, EarlierHalfAndPinchHitterInTheField)
{
    game.substitute({{game.visitor(QStringLiteral("00")), 0, 0}, {game.visitor(QStringLiteral("88")), 2, 6}});
    flyOut();
    flyOut();
    flyOut();
    ASSERT_EQ(game.current().giHalf, 2);
    game.batterUp();
    ASSERT_TRUE(game.move(2, 3, single(QString())));
    const qint64 homeSingle = lastPlay(u"Single");

    ASSERT_TRUE(edit(homeSingle, [](ingame::PlayEditor& e) { error(e, "6"); }));
    EXPECT_TRUE(row(homeSingle).playerId.endsWith(u'<' + id(game.visitor(QStringLiteral("88"))) + u'>'));
    EXPECT_EQ(rhe(1, scoring::RHE_ERRORS), "1");
    EXPECT_EQ(gameField("AE"), 1);

    ASSERT_TRUE(edit(single1, [](ingame::PlayEditor& e) { e.optHit_Click(0); }));
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), "0");
    EXPECT_EQ(rhe(2, scoring::RHE_HITS), "1");
    EXPECT_EQ(gameField("AH"), 0);
    EXPECT_EQ(gameField("HH"), 1);
}

// Catches a half-written edit: the Game row refusing the new hit count must leave the Play row,
// the scoreboard and the play log as they were.
TEST_F(LoggedPlayEdit, RefusedGameRowKeepsEverythingAsItWas)
{
    const auto before = row(single1);
    APPGLOB::gDatabase.execute(QStringLiteral(
        "CREATE TEMP TRIGGER no_hits BEFORE UPDATE OF AH ON Game BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // The Game row's refusal fails the edit's unit whole; the caller reports it once.
    EXPECT_THROW(edit(single1, [](ingame::PlayEditor& e) { e.optHit_Click(0); }), dao::Error);
    const auto after = row(single1);
    EXPECT_EQ(after.codes, before.codes);
    EXPECT_EQ(after.desc, before.desc);
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), "1");
    EXPECT_EQ(gameField("AH"), 1);
    ASSERT_TRUE(ingame::findLoggedPlay(*game.current().grsPlays, single1));
    EXPECT_EQ(ingame::findLoggedPlay(*game.current().grsPlays, single1)->codes, before.codes);

    APPGLOB::gDatabase.execute(QStringLiteral("DROP TRIGGER no_hits"));
    APPGLOB::gDatabase.execute(
        QStringLiteral("CREATE TEMP TRIGGER no_plays BEFORE UPDATE ON Play BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_THROW(edit(single1, [](ingame::PlayEditor& e) { e.optHit_Click(0); }), dao::Error);
    EXPECT_EQ(ingame::findLoggedPlay(*game.current().grsPlays, single1)->codes, before.codes);
    EXPECT_EQ(rhe(1, scoring::RHE_HITS), "1");
}

// Catches rows that must stay as scored reaching the editor from the play log.
TEST_F(LoggedPlayEdit, RowsThatCannotBeEditedNeverAsk)
{
    bool asked = false;
    const ingame::EditedGame g {game.gameId(),
        game.visitorTeamId(),
        game.homeTeamId(),
        game.current().grsPlays.get(),
        game.current().grsGame.get()};
    for (const auto& r : game.playRows()) {
        if (r.id == single1) {
            continue;
        }
        ingame::editLoggedPlay(game.engine(), g, r.id, [&asked](const ingame::LoggedPlay&) {
            asked = true;
            return std::nullopt;
        });
        EXPECT_FALSE(asked) << r.codes.toStdString();
    }
}

} // namespace
