/*
 * Tests line-up checks, roster building and pitcher lists against a test database. The fixture
 * opens the database with the full schema, seeds the Tigers (visitor) and Bears (home) and one
 * scheduled game, and fails the test if any message box appears that was not scripted. TearDown
 * then checks that no scripted reply was left unused and resets the global state. The
 * parameterised LineupCheck suite gives the Tigers each case's line-up and the Bears a valid
 * nine-and-nine, so every expected message names the Tigers. The other tests call the roster
 * builders twice, or on a game with no Game row, to check that they are repeatable and that
 * failures roll back.
 */
#include "roster/GameRoster.h"

#include <vector>

#include <gtest/gtest.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Error.h"
#include "roster/GamePitchers.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"

namespace {

// One Player row: `pos` is the field position and `ord` the batting slot, with 0 meaning none in
// either; `addLineup` stores `active` and `deleted` as -1 or 0.
struct LineupPlayer
{
    int pos;
    int ord;
    bool active = true;
    bool deleted = false;
};

// Positions and slots 1..n, everyone active.
std::vector<LineupPlayer> lineup(int fielders, int batters)
{
    std::vector<LineupPlayer> out;
    // Builds max(fielders, batters) players: lineup(5, 9) gives nine players batting 1..9, the
    // first five at positions 1..5 and the other four at position 0.
    for (int i = 1; i <= std::max(fielders, batters); ++i) {
        out.push_back({i <= fielders ? i : 0, i <= batters ? i : 0});
    }
    return out;
}

class GameRosterTest : public ::testing::Test
{
protected:
    // These match the Team IDs inserted in SetUp, and the game row makes the Tigers ATeamID and
    // the Bears HTeamID.
    static constexpr qint32 TIGERS = 1;
    static constexpr qint32 BEARS = 2;

    void SetUp() override
    {
        APPGLOB::gDatabase.open(m_db.path());
        APPGLOB::gDatabase.setSchema(frame::catalogue());
        // Any box without a scripted reply reaches this handler, so code that shows a message
        // itself fails the test.
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        exec(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (1, 'Tigers'), (2, 'Bears')"));
        exec(QStringLiteral("INSERT INTO Game (ATeamID, HTeamID, Status) VALUES (1, 2, 'Sched')"));
        // Later tests use m_game + 1 as a game with no Game row.
        m_game = qint32(APPGLOB::gDatabase.lastInsertId());
    }

    void TearDown() override
    {
        EXPECT_EQ(m_boxes->pending(), 0);
        APPGLOB::resetState();
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        APPGLOB::gDatabase.execute(sql, params);
    }

    void addLineup(qint32 team, const std::vector<LineupPlayer>& players)
    {
        // `n` counts from 1 within each call and becomes both Num and the name "P<team>-<n>", so
        // the third Bears player is "P2-3"; the roster tests expect these names.
        int n = 0;
        for (const auto& p : players) {
            ++n;
            exec(QStringLiteral("INSERT INTO Player (TeamID, Num, Name, Pos, Ord, Active, DeleteCode) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {team,
                    QString::number(n),
                    QStringLiteral("P%1-%2").arg(team).arg(n),
                    p.pos,
                    p.ord,
                    p.active ? -1 : 0,
                    p.deleted ? -1 : 0});
        }
    }

    qint32 m_game = 0;
    testsupport::TestDb m_db {true};
    testsupport::ScopedMsgBoxScript m_boxes;
};

struct LineupCase
{
    const char* name;
    std::vector<LineupPlayer> players;
    qint16 setupFielders;
    qint16 setupBatters;
    // The expected question text; an empty string means the check must pass.
    const char* message; // empty: the line-up passes
};

class LineupCheck : public GameRosterTest, public ::testing::WithParamInterface<LineupCase>
{
};

// Catches a wrong or missing line-up message, a fault let through, or a valid line-up refused.
TEST_P(LineupCheck, ShowsTheFirstFault)
{
    const LineupCase& c = GetParam();
    addLineup(TIGERS, c.players);
    // A valid home side makes sure any fault reported comes from the visitor, which is checked
    // first.
    addLineup(BEARS, lineup(9, 9));
    // The cases show how these work: 0 allows 6 to 10 fielders and at least 6 batters, a positive
    // value demands exactly that count, and a negative fielder count skips the fielder-count
    // check.
    APPGLOB::giSetupFielders = c.setupFielders;
    APPGLOB::giSetupBatters = c.setupBatters;
    const QString message = QLatin1String(c.message);
    const APPGLOB::LineupCheckResult result = APPGLOB::gmCheckGameLineups(m_game);
    EXPECT_EQ(result.ok, message.isEmpty());
    if (!message.isEmpty()) {
        // `question()` is the message followed by "  Correct it now?"; VisitorFirstThenHome
        // compares the bare message.
        EXPECT_EQ(result.question(), message);
    }
}

// Nine batters in slots 1..9 with the given positions laid over them in order; any positions
// beyond nine add players with no slot.
std::vector<LineupPlayer> withPositions(std::vector<int> positions)
{
    std::vector<LineupPlayer> out = lineup(0, 9);
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i < out.size()) {
            out[i].pos = positions[i];
        } else {
            out.push_back({positions[i], 0});
        }
    }
    return out;
}

// Nine fielders at positions 1..9 with the given batting slots laid over them; any slots beyond
// nine add players with no position.
std::vector<LineupPlayer> withSlots(std::vector<int> ords)
{
    std::vector<LineupPlayer> out = lineup(9, 0);
    for (size_t i = 0; i < ords.size(); ++i) {
        if (i < out.size()) {
            out[i].ord = ords[i];
        } else {
            out.push_back({0, ords[i]});
        }
    }
    return out;
}

// Some cases show the order of the checks. LoneFielderAtSecond has a single fielder, yet it
// reports position 1 missing rather than too few fielders, so gaps are found before counts. In
// NegativePositionSortsFirst, the -1 fills no position, so position 1 is still reported missing.
INSTANTIATE_TEST_SUITE_P(Cases,
    LineupCheck,
    ::testing::Values(LineupCase {"NineAndNine", lineup(9, 9), 0, 0, ""},
        LineupCase {"MissingPosition",
            withPositions({1, 2, 3, 5, 6, 7, 8, 9, 10}),
            0,
            0,
            "No Tigers fielder assigned to position 4.  Correct it now?"},
        LineupCase {"TwoAtOnePosition",
            withPositions({1, 2, 2, 3, 4, 5, 6, 7, 8}),
            0,
            0,
            "Duplicate fielders at Tigers position 2.  Correct it now?"},
        LineupCase {"LoneFielderAtSecond",
            withPositions({2}),
            0,
            0,
            "No Tigers fielder assigned to position 1.  Correct it now?"},
        LineupCase {"NegativePositionSortsFirst",
            withPositions({-1, 1, 2, 3, 4, 5, 6, 7, 8}),
            0,
            0,
            "No Tigers fielder assigned to position 1.  Correct it now?"},
        LineupCase {"NoFielders", lineup(0, 9), 0, 0, "No defensive positions specified for Tigers.  Correct it now?"},
        LineupCase {"TooFewFielders",
            lineup(5, 9),
            0,
            0,
            "5 defensive positions assigned for Tigers.  6 to 10 positions required.  Correct it now?"},
        LineupCase {"TooManyFielders",
            lineup(11, 9),
            0,
            0,
            "11 defensive positions assigned for Tigers.  6 to 10 positions required.  Correct it now?"},
        LineupCase {"TenFieldersPassAnyNumber", lineup(10, 10), 0, 0, ""},
        LineupCase {"SetupWantsNineFielders",
            lineup(10, 10),
            9,
            0,
            "10 defensive positions assigned for Tigers.  9 positions required.  Correct it now?"},
        LineupCase {"NegativeSetupSetsNoFielderCount", lineup(3, 9), -1, 0, ""},
        LineupCase {"BattingSlotGap",
            withSlots({1, 2, 4, 5, 6, 7, 8, 9}),
            0,
            0,
            "No Tigers batter assigned to position 3.  Correct it now?"},
        LineupCase {"TwoAtOneSlot",
            withSlots({1, 2, 2, 3, 4, 5, 6, 7}),
            0,
            0,
            "Duplicate players at Tigers batting order position 2.  Correct it now?"},
        LineupCase {"NoBatters", lineup(9, 0), 0, 0, "No batting positions specified for Tigers.  Correct it now?"},
        LineupCase {"TooFewBatters",
            lineup(9, 5),
            0,
            0,
            "Only 5 batting order positions assigned for Tigers.  At least 6 positions required.  Correct it now?"},
        LineupCase {"FifteenBattersPassAnyNumber", lineup(9, 15), 0, 0, ""},
        LineupCase {"SetupWantsTenBatters",
            lineup(9, 9),
            0,
            10,
            "9 batting order positions assigned for Tigers.  10 positions required.  Correct it now?"},
        LineupCase {"InactiveAndDeletedPlayersIgnored",
            [] {
                auto p = lineup(9, 9);
                // If this inactive player were counted, they would make a duplicate at position 2
                // and at slot 3.
                p.push_back({2, 3, false, false});
                // This deleted player is active, and sits at position 4 and slot 10, so the case
                // passes only if DeleteCode excludes them.
                p.push_back({4, 10, true, true});
                return p;
            }(),
            0,
            0,
            ""}),
    [](const auto& p) { return p.param.name; });

// Catches the home team's fault reported while the visitor's is pending, the home team not checked,
// or the check showing a message itself (the fixture fails on any box).
TEST_F(GameRosterTest, VisitorFirstThenHome)
{
    // Both sides are faulty: the Tigers have five fielders and the Bears five batters, so the
    // first call must report only the Tigers.
    addLineup(TIGERS, lineup(5, 9));
    addLineup(BEARS, lineup(9, 5));
    const APPGLOB::LineupCheckResult visitor = APPGLOB::gmCheckGameLineups(m_game);
    EXPECT_FALSE(visitor.ok);
    EXPECT_TRUE(visitor.message.startsWith(QStringLiteral("5 defensive positions assigned for Tigers.")));
    EXPECT_EQ(visitor.title, platform::DEFAULT_MSGBOX_TITLE);
    // Players 6..9 of lineup(5, 9) have position 0, so giving the slot-6 player position 6 makes
    // six fielders; the Tigers now pass and the second call reaches the Bears.
    exec(QStringLiteral("UPDATE Player SET Pos = 6 WHERE TeamID = 1 AND Ord = 6"));
    const APPGLOB::LineupCheckResult home = APPGLOB::gmCheckGameLineups(m_game);
    EXPECT_FALSE(home.ok);
    EXPECT_EQ(home.message,
        QStringLiteral("Only 5 batting order positions assigned for Bears.  At least 6 positions required."));
    // The check only returns its result; no box may have been shown.
    EXPECT_TRUE(m_boxes->shown().isEmpty());
}

// Catches a missing game passing as a valid line-up.
TEST_F(GameRosterTest, MissingGameIsAnError)
{
    EXPECT_THROW(APPGLOB::gmCheckGameLineups(m_game + 1), dao::Error);
}

// Catches a rebuilt roster that doubles rows, keeps inactive or deleted players, or copies the wrong
// slot or position.
TEST_F(GameRosterTest, RosterHoldsEachCountedPlayerOnce)
{
    // The Tigers have a fielder who bats, a fielder only, a batter only, an inactive player and a
    // deleted one; only the first three may reach the roster.
    addLineup(TIGERS, {{1, 1}, {2, 0}, {0, 2}, {3, 3, false, false}, {4, 4, true, true}});
    addLineup(BEARS, {{1, 1}});
    // Both sides are now the Tigers, so a build that adds each side's players would list them
    // twice; the Bears player is in no side.
    exec(QStringLiteral("UPDATE Game SET HTeamID = 1 WHERE ID = ?"), {m_game}); // the Tigers against themselves
    APPGLOB::gmBuildGameRoster(m_game);
    // The second build must replace the rows, not add to them, so three rows remain.
    APPGLOB::gmBuildGameRoster(m_game);
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT TeamID, Name, StartOrd, StartPos, CurOrd, CurPos, EditOrd, EditPos, BoxOrd FROM Roster "
                       "WHERE GameID = ? ORDER BY RosterID"),
        {m_game});
    ASSERT_EQ(rows.size(), 3);
    // Start, Cur and Edit slot and position all copy the player's Ord and Pos, and BoxOrd holds
    // the slot as a real number.
    EXPECT_EQ(rows[0], (QVariantList {1, QStringLiteral("P1-1"), 1, 1, 1, 1, 1, 1, 1.0}));
    EXPECT_EQ(rows[1], (QVariantList {1, QStringLiteral("P1-2"), 0, 2, 0, 2, 0, 2, 0.0}));
    EXPECT_EQ(rows[2], (QVariantList {1, QStringLiteral("P1-3"), 2, 0, 2, 0, 2, 0, 2.0}));
}

// Catches a player of the team added twice or with a slot, a row of the game changed, or a player of
// the other team added.
TEST_F(GameRosterTest, MissingPlayersJoinTheRosterWithoutASlot)
{
    addLineup(TIGERS, {{1, 1}, {2, 2}});
    addLineup(BEARS, {{1, 1}});
    APPGLOB::gmBuildGameRoster(m_game);
    // P1-2 and every Bears row are removed, and a new Tigers player with position and slot 3 is
    // added.
    exec(QStringLiteral("DELETE FROM Roster WHERE GameID = ? AND Name = 'P1-2'"), {m_game});
    exec(QStringLiteral("DELETE FROM Roster WHERE GameID = ? AND TeamID = ?"), {m_game, BEARS});
    exec(QStringLiteral("INSERT INTO Player (TeamID, Num, Name, Pos, Ord) VALUES (?, '9', 'New', 3, 3)"), {TIGERS});

    // The missing Tigers players must come back with slot and position 0, P1-1 must stay as built,
    // and the Bears must not be added.
    APPGLOB::gmAddMissingRosterPlayers(m_game, TIGERS);
    // A second call must find nothing missing.
    APPGLOB::gmAddMissingRosterPlayers(m_game, TIGERS);

    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT TeamID, Name, StartOrd, StartPos, CurOrd, CurPos FROM Roster WHERE GameID = ? "
                       "ORDER BY RosterID"),
        {m_game});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QVariantList {TIGERS, QStringLiteral("P1-1"), 1, 1, 1, 1}));
    EXPECT_EQ(rows[1], (QVariantList {TIGERS, QStringLiteral("P1-2"), 0, 0, 0, 0}));
    EXPECT_EQ(rows[2], (QVariantList {TIGERS, QStringLiteral("New"), 0, 0, 0, 0}));
}

// Catches a failed build that leaves the game without its Roster rows.
TEST_F(GameRosterTest, FailedBuildKeepsTheOldRows)
{
    // Game 99 has no Game row, so the build throws; the existing Roster row must still be there
    // afterwards.
    exec(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID) VALUES (99, 1, 5)"));
    EXPECT_THROW(APPGLOB::gmBuildGameRoster(99), dao::Error);
    EXPECT_EQ(
        APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Roster WHERE GameID = 99")).toInt(), 1);
}

// Catches a pitcher listed twice, in the wrong order, from the other team, or "None" misplaced.
TEST_F(GameRosterTest, PitcherListsLatestFirstOnce)
{
    // Players 21 to 23 belong to the Bears and player 31 to the Tigers.
    exec(QStringLiteral("INSERT INTO Player (ID, TeamID, Name) VALUES (21, 2, 'Starter'), (22, 2, 'Reliever'), "
                        "(23, 2, 'Closer'), (31, 1, 'Visitor')"));
    const QVariantList g {m_game};
    // Read from the last row back, the Bears' rows name 23, then 21 (its later row) and then 22,
    // which gives the expected order: each pitcher once, ranked by their latest row.
    for (const auto& [codes, player] : std::vector<std::pair<const char*, const char*>> {{"T", "1"},
             {"P", "21"},
             {"P", "31"},
             {"PD", "22"},
             {"P", "21"},
             {"PV", "23"},
             {"1.", "22(21)"},
             {"D", "23"}}) {
        exec(QStringLiteral("INSERT INTO Play (GameID, Codes, PlayerID) VALUES (?, ?, ?)"),
            {m_game, QLatin1String(codes), QLatin1String(player)});
    }
    auto names = [](const QList<APPGLOB::GamePitcher>& list) {
        QStringList out;
        for (const auto& p : list) {
            out << QStringLiteral("%1=%2").arg(p.name).arg(p.id);
        }
        return out.join(u',');
    };
    EXPECT_EQ(
        names(APPGLOB::gmLoadGamePitchers(BEARS, false, m_game)), QStringLiteral("Closer=23,Starter=21,Reliever=22"));
    // Passing true puts a "None" entry with id 0 at the head of the list.
    EXPECT_EQ(names(APPGLOB::gmLoadGamePitchers(BEARS, true, m_game)),
        QStringLiteral("None=0,Closer=23,Starter=21,Reliever=22"));
    EXPECT_EQ(names(APPGLOB::gmLoadGamePitchers(TIGERS, false, m_game)), QStringLiteral("Visitor=31"));
    // For a game with no Play rows, only the "None" entry is left.
    EXPECT_EQ(names(APPGLOB::gmLoadGamePitchers(TIGERS, true, m_game + 1)), QStringLiteral("None=0"));
}

} // namespace
