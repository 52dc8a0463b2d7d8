#include "frame/AppGlob.h"

namespace APPGLOB {

namespace {

// Start values other than 0, the empty text, false and nothing.
const QString DATABASE_FILE = QStringLiteral("tally.mdb");
const QString REPORT_FONT = QStringLiteral("Times New Roman");
const QString NO_RUVATA_ID = QStringLiteral("0");
const QString NO_GAME_HOME_SIDE = QStringLiteral("L");
constexpr qint32 NO_GAME_BACK_COLOR = 0xFFFFFF; // white; the fore colours start black (0)

} // namespace

// gDatabase is defined before the recordsets so that they are destroyed first at exit.
dao::Database gDatabase;
QString gsDatabasePath = DATABASE_FILE;
std::unique_ptr<dao::Recordset> grsGame;
std::unique_ptr<dao::Recordset> grsVisitorTeam;
std::unique_ptr<dao::Recordset> grsHomeTeam;
std::unique_ptr<dao::Recordset> grsPlays;
qint16 giSetupBatters = 0;
qint16 giSetupFielders = 0;
qint16 giSetupInnings = 0;
qint16 giDisplayStats = 0;
qint16 giInningRecap = 0;
qint16 giSportType = 0;
QString gsWebAddr;
QString gsWebAddrGet;
QString gsOwnTeamRuvataID = NO_RUVATA_ID;
QString gsReportFont = REPORT_FONT;
qint32 glCurrentGameID = 0;
QString gsGameStatus;
qint16 giHalf = 0;
qint16 giInning = 0;
qint32 glVisitorTeamID = 0;
qint32 glHomeTeamID = 0;
QString gsVisitorName;
QString gsHomeName;
qint16 giGameInnings = 0;
QString gsHomeSide = NO_GAME_HOME_SIDE;
qint32 glVisitorBackColor = NO_GAME_BACK_COLOR;
qint32 glVisitorForeColor = 0;
qint32 glHomeBackColor = NO_GAME_BACK_COLOR;
qint32 glHomeForeColor = 0;
qint16 giBatterSeq = 0;
qint16 giVisitorBatterSlot = 0;
qint16 giHomeBatterSlot = 0;
qint16 giVisitorBatters = 0;
qint16 giHomeBatters = 0;
qint16 giVisitorPitcherNum = 0;
qint16 giVisitorPitcherPitches = 0;
qint16 giVisitorPitcherBalls = 0;
qint16 giVisitorPitcherStrikes = 0;
qint16 giHomePitcherNum = 0;
qint16 giHomePitcherPitches = 0;
qint16 giHomePitcherBalls = 0;
qint16 giHomePitcherStrikes = 0;
std::array<PlayCode, PLAY_CODE_CAPACITY + 1> gPlayCodes {};
qint16 giPlayCodeCount = 0;
std::array<PlayMove, PLAY_MOVE_CAPACITY + 1> gPlayMoves {};
qint16 giPlayMoveCount = 0;
qint16 giHomeRunPlay = 0;
qint16 giWalkPlay = 0;
qint16 giIntentionalWalkPlay = 0;
qint16 giHitByPitchPlay = 0;
qint16 giStrikeOutSwingingPlay = 0;
qint16 giStrikeOutLookingPlay = 0;
qint16 giAdvanceToSecondPlay = 0;
qint16 giAdvanceToThirdPlay = 0;
qint16 giIllegalPitchPlay = 0;
qint16 giRunOnIllegalPitchPlay = 0;
qint16 giSkipBatterPlay = 0;
qint16 giTieBreakPlay = 0;
qint16 giSwitchOutFirstPlay = 0;
qint16 giSwitchOutNextPlay = 0;
bool gbInningRecapPending = false;
bool gbStatViewOpen = false;
bool gbTeamColorsChanged = false;
qint16 giPrtFile = 0;
QString gsPrtFileName;
qint16 giPrtPage = 0;
qint16 giPrtLine = 0;
qint16 giPrtLPP = 0;
QString gsPrtFont;
qint16 giPrtFontSize = 0;
QString gsPrtOrientation;
QString gsPrtFooterTop;

void resetState()
{
    grsGame.reset();
    grsVisitorTeam.reset();
    grsHomeTeam.reset();
    grsPlays.reset();
    gDatabase.close();

    gsDatabasePath = DATABASE_FILE;
    giSetupBatters = 0;
    giSetupFielders = 0;
    giSetupInnings = 0;
    giDisplayStats = 0;
    giInningRecap = 0;
    giSportType = 0;
    gsWebAddr = QString();
    gsWebAddrGet = QString();
    gsOwnTeamRuvataID = NO_RUVATA_ID;
    gsReportFont = REPORT_FONT;
    glCurrentGameID = 0;
    gsGameStatus = QString();
    giHalf = 0;
    giInning = 0;
    glVisitorTeamID = 0;
    glHomeTeamID = 0;
    gsVisitorName = QString();
    gsHomeName = QString();
    giGameInnings = 0;
    gsHomeSide = NO_GAME_HOME_SIDE;
    glVisitorBackColor = NO_GAME_BACK_COLOR;
    glVisitorForeColor = 0;
    glHomeBackColor = NO_GAME_BACK_COLOR;
    glHomeForeColor = 0;
    giBatterSeq = 0;
    giVisitorBatterSlot = 0;
    giHomeBatterSlot = 0;
    giVisitorBatters = 0;
    giHomeBatters = 0;
    giVisitorPitcherNum = 0;
    giVisitorPitcherPitches = 0;
    giVisitorPitcherBalls = 0;
    giVisitorPitcherStrikes = 0;
    giHomePitcherNum = 0;
    giHomePitcherPitches = 0;
    giHomePitcherBalls = 0;
    giHomePitcherStrikes = 0;
    gPlayCodes.fill({});
    giPlayCodeCount = 0;
    gPlayMoves.fill({});
    giPlayMoveCount = 0;
    giHomeRunPlay = 0;
    giWalkPlay = 0;
    giIntentionalWalkPlay = 0;
    giHitByPitchPlay = 0;
    giStrikeOutSwingingPlay = 0;
    giStrikeOutLookingPlay = 0;
    giAdvanceToSecondPlay = 0;
    giAdvanceToThirdPlay = 0;
    giIllegalPitchPlay = 0;
    giRunOnIllegalPitchPlay = 0;
    giSkipBatterPlay = 0;
    giTieBreakPlay = 0;
    giSwitchOutFirstPlay = 0;
    giSwitchOutNextPlay = 0;
    gbInningRecapPending = false;
    gbStatViewOpen = false;
    gbTeamColorsChanged = false;
    giPrtFile = 0;
    gsPrtFileName = QString();
    giPrtPage = 0;
    giPrtLine = 0;
    giPrtLPP = 0;
    gsPrtFont = QString();
    giPrtFontSize = 0;
    gsPrtOrientation = QString();
    gsPrtFooterTop = QString();
}

} // namespace APPGLOB
