/*
 * Tests two functions: whenPlayedWithTime, which joins a stored date with a typed time of day, and
 * saveGameOver, which writes a game's final decisions and line score into its Game row. The first
 * test runs a table of cases and compares the optional result. The second inserts one Game row
 * into an empty database, saves decisions for it and reads every written column back. It then
 * saves to an id with no row.
 */
#include "ingame/GameOverSave.h"

#include <gtest/gtest.h>

#include "EmptyDatabase.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Error.h"
#include "support/TestDb.h"

namespace {

// The stored value is WhenPlayed as it stands in the row. The time is the typed text. nullopt in
// expected means no date can be kept.
struct WhenCase
{
    const char* name;
    QVariant stored;
    const char* time;
    std::optional<QString> expected;
};

class WhenPlayed : public ::testing::TestWithParam<WhenCase>
{
};

// Catches a date lost or rewritten through a locale, or a time stored that is no time of day.
TEST_P(WhenPlayed, KeepsTheDateAndAddsOnlyARealTime)
{
    const auto& c = GetParam();
    EXPECT_EQ(ingame::whenPlayedWithTime(c.stored, QLatin1String(c.time)), c.expected);
}

// A 12-hour time, with or without the blank or minutes, or a 24-hour time, becomes "yyyy-MM-dd
// HH:mm:ss". An empty or unreadable time, or hour 25, leaves the bare date, and this drops any
// stored time, as in StoredTimeReplaced.
INSTANTIATE_TEST_SUITE_P(Cases,
    WhenPlayed,
    ::testing::Values(
        WhenCase {"EveningTime", QStringLiteral("2024-05-04"), "7:05 PM", QStringLiteral("2024-05-04 19:05:00")},
        WhenCase {"LowerCaseNoBlank", QStringLiteral("2024-05-04"), "7:05pm", QStringLiteral("2024-05-04 19:05:00")},
        WhenCase {"HourOnly", QStringLiteral("2024-05-04"), "11 am", QStringLiteral("2024-05-04 11:00:00")},
        WhenCase {"TwentyFourHours", QStringLiteral("2024-05-04"), "19:05", QStringLiteral("2024-05-04 19:05:00")},
        WhenCase {"NoTime", QStringLiteral("2024-05-04"), "", QStringLiteral("2024-05-04")},
        WhenCase {"TimeThatIsNoTime", QStringLiteral("2024-05-04"), "after lunch", QStringLiteral("2024-05-04")},
        WhenCase {"HourOutOfRange", QStringLiteral("2024-05-04"), "25:00", QStringLiteral("2024-05-04")},
        WhenCase {"StoredTimeReplaced", QStringLiteral("2024-05-04 10:00:00"), "", QStringLiteral("2024-05-04")},
        WhenCase {"NoStoredDate", QVariant(), "7 PM", std::nullopt},
        WhenCase {"StoredTextNoDate", QStringLiteral("someday"), "7 PM", std::nullopt}),
    [](const auto& p) { return p.param.name; });

using SaveGameOver = ingametest::EmptyDatabase<>;

// Catches a decision or line-score value written to the wrong column, or a missing game passing
// silently.
TEST_F(SaveGameOver, WritesEveryDecision)
{
    auto& db = APPGLOB::gDatabase;
    // The time sits apart in WhenPlayedTime as '6:30 PM', yet WhenPlayed is expected back as
    // '2024-05-04 18:30:00', so saving folds the time into the date.
    db.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, ATeamID, HTeamID, Comments) "
                              "VALUES ('2024-05-04', '6:30 PM', 1, 2, 'old')"));
    const qint32 id = qint32(db.lastInsertId());
    statistics::GameOverDecisions d;
    d.AR = 5;
    d.AH = 7;
    d.AE = 1;
    d.HR = 3;
    d.HH = 6;
    d.HE = 2;
    d.WinningTeamID = 1;
    d.WinningPitcherID = 31;
    d.LosingPitcherID = 21;
    d.SavePitcherID = 33;
    d.WinCompleteGame = -1;
    d.LossCompleteGame = 0;
    // The apostrophes must come back unchanged in Comments.
    d.Comments = QStringLiteral("Rain delay in the 4th; O'Brien's catch");
    ingame::saveGameOver(id, d);
    const auto row = db.queryRows(QStringLiteral("SELECT AR, AH, AE, HR, HH, HE, WhenPlayed, WinningTeamID, "
                                                 "WinningPitcherID, LosingPitcherID, SavePitcherID, WinCompleteGame, "
                                                 "LossCompleteGame, Comments FROM Game WHERE ID = ?"),
                           {id})
                         .first();
    EXPECT_EQ(row,
        (QVariantList {5, 7, 1, 3, 6, 2, QStringLiteral("2024-05-04 18:30:00"), 1, 31, 21, 33, -1, 0, d.Comments}));
    // The table holds only the one inserted row, so id + 1 matches nothing and saving to it must
    // throw rather than pass silently.
    EXPECT_THROW(ingame::saveGameOver(id + 1, d), dao::Error);
}

} // namespace
