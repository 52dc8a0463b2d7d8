#include "frame/AppGlob.h"

#include <gtest/gtest.h>

#include "frame/Catalogue.h"
#include "frame/CurrentGameId.h"
#include "platform/dao/Recordset.h"
#include "support/TestDb.h"

namespace {

class AppGlobReset : public ::testing::Test
{
protected:
    void TearDown() override
    {
        APPGLOB::resetState();
    }
};

// Catches start values that differ from what windows expect before start-up or after a test.
TEST_F(AppGlobReset, StartValues)
{
    APPGLOB::resetState();
    EXPECT_EQ(APPGLOB::gsDatabasePath, QStringLiteral("tally.mdb"));
    EXPECT_EQ(APPGLOB::gsReportFont, QStringLiteral("Times New Roman"));
    EXPECT_EQ(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("0"));
    EXPECT_EQ(frame::currentGameId(), 0);
    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
}

// Catches a reset that forgets variables, so one test's game or play tables leak into the next.
TEST_F(AppGlobReset, ResetRestoresEveryKindOfVariable)
{
    testsupport::TestDb t;
    APPGLOB::gDatabase.open(t.path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    frame::setCurrentGameSource([] { return frame::CurrentGameView {12, QStringLiteral("In Prog")}; });
    APPGLOB::gsOwnTeamRuvataID = QStringLiteral("4711");
    APPGLOB::gPlayCodes[1] = {QStringLiteral("4RI"), QStringLiteral("Home Run"), QStringLiteral("AP")};
    APPGLOB::giPlayCodeCount = 1;
    APPGLOB::gPlayMoves[1] = {2, 6, 1};
    APPGLOB::giPlayMoveCount = 1;
    APPGLOB::giWalkPlay = 7;
    APPGLOB::gbStatViewOpen = true;
    APPGLOB::giPrtLPP = 55;

    APPGLOB::resetState();

    EXPECT_FALSE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(frame::currentGameId(), 0);
    EXPECT_TRUE(frame::currentGame().status.isEmpty());
    EXPECT_EQ(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("0"));
    EXPECT_TRUE(APPGLOB::gPlayCodes[1].Code.isEmpty());
    EXPECT_EQ(APPGLOB::giPlayCodeCount, 0);
    EXPECT_EQ(APPGLOB::gPlayMoves[1].ToSpot, 0);
    EXPECT_EQ(APPGLOB::giPlayMoveCount, 0);
    EXPECT_EQ(APPGLOB::giWalkPlay, 0);
    EXPECT_FALSE(APPGLOB::gbStatViewOpen);
    EXPECT_EQ(APPGLOB::giPrtLPP, 0);

    // The kept schema lets a reopened database hand out updatable recordsets at once.
    APPGLOB::gDatabase.open(t.path());
    EXPECT_TRUE(dao::Recordset(APPGLOB::gDatabase, QStringLiteral("SELECT * FROM Game")).updatable());
}

} // namespace
