/*
 * Checks maintenance::quickStartTicks against the data it reads. Each TickCase seeds a fresh test
 * database with its own SQL and passes a current game id and status. The keys it reports as ticked
 * must match an expected blank-separated string. One fixed list of the guide's keys does two jobs:
 * it demands that every key is present in the answer, and it fixes the order in which ticked keys
 * are collected. So each expected string must follow that order.
 */
#include "maintenance/QuickStartStatus.h"

#include <gtest/gtest.h>

#include "platform/dao/Database.h"
#include "support/TestDb.h"

namespace {

struct TickCase
{
    const char* name;
    const char* rows; // SQL run on an empty database first
    // Passed straight to quickStartTicks together with status; the cases without a current game
    // pass 0 and an empty status.
    qint32 currentGame;
    const char* status;
    const char* ticked; // the keys ticked, in the guide's order, blank-separated
};

class QuickStartTicks : public ::testing::TestWithParam<TickCase>
{
};

// Each step is ticked exactly when the data show it done, and untick when they do not.
TEST_P(QuickStartTicks, FollowTheData)
{
    const TickCase& c = GetParam();
    testsupport::TestDb t(true);
    // Only the first character is tested, so a case with an empty string, such as "Empty", runs no
    // SQL at all.
    if (*c.rows) {
        t.db().execute(QString::fromUtf8(c.rows));
    }
    const auto ticks = maintenance::quickStartTicks(t.db(), c.currentGame, QString::fromUtf8(c.status));

    QStringList got;
    for (const char* key : {"LG",
             "LG-HowTo",
             "TM",
             "TM-HowTo",
             "TM-Rost",
             "TM-Opp",
             "GM",
             "GM-HowTo",
             "CG",
             "CG-HowTo",
             "SG",
             "SG-HowTo",
             "SG-Start",
             "SG-Plays",
             "EG",
             "EG-Stats"}) {
        // ASSERT ends the case at the first missing key and names it, rather than treating the
        // missing key as unticked.
        ASSERT_TRUE(ticks.contains(QString::fromLatin1(key))) << key;
        if (ticks.value(QString::fromLatin1(key))) {
            got << QString::fromLatin1(key);
        }
    }
    // In OneTeamNoPlayers, for example, LG, LG-HowTo and TM-HowTo come out in list order and join
    // to "LG LG-HowTo TM-HowTo". Any other order or any extra tick fails the comparison.
    EXPECT_EQ(got.join(u' '), QString::fromUtf8(c.ticked));
}

INSTANTIATE_TEST_SUITE_P(Data,
    QuickStartTicks,
    ::testing::Values(TickCase {"Empty", "", 0, "", ""},
        TickCase {"OneTeamNoPlayers",
            "INSERT INTO League (Name) VALUES ('L'); INSERT INTO Team (Name) VALUES ('A')",
            0,
            "",
            "LG LG-HowTo TM-HowTo"},
        TickCase {"TwoTeamsAPlayer",
            "INSERT INTO Team (Name) VALUES ('A'), ('B'); INSERT INTO Player (Name, DeleteCode) VALUES ('P', -1)",
            0,
            "",
            "TM TM-HowTo TM-Rost TM-Opp"},
        TickCase {"CurrentScheduled",
            "INSERT INTO Game (Status) VALUES ('Sched')",
            1,
            "Sched",
            "GM GM-HowTo CG CG-HowTo SG-HowTo"},
        TickCase {"InProgressPlaysOfAnotherGame",
            "INSERT INTO Game (Status) VALUES ('In Prog'), ('Final'); INSERT INTO Play (GameID) VALUES (2)",
            1,
            "In Prog",
            "GM GM-HowTo CG CG-HowTo SG SG-HowTo SG-Start SG-Plays"},
        TickCase {"Complete", "", 1, "Complete", "CG CG-HowTo SG-HowTo SG-Start EG EG-Stats"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
