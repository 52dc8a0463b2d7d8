/*
 * Defines the shared state declared in the header, with its start values, together with
 * resetState, which restores them. The three constants hold the start values that are not 0, empty
 * or false, so each definition and the reset share one text. resetState first removes the
 * current-game source and closes the database, then sets every variable back in the order it is
 * defined.
 */
#include "frame/AppGlob.h"

#include "frame/CurrentGameId.h"

namespace APPGLOB {

namespace {

// Start values other than 0, the empty text, false and nothing.
const QString DATABASE_FILE = QStringLiteral("tally.mdb");
const QString REPORT_FONT = QStringLiteral("Times New Roman");
const QString NO_RUVATA_ID = QStringLiteral("0");

} // namespace

// Default-constructed and closed here; resetState only closes it and never replaces it, so a
// schema already set is kept.
dao::Database gDatabase;
QString gsDatabasePath = DATABASE_FILE;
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
// The extra element is row 0, which is never used; {} zero-initialises every row.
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
    // The current-game source is removed before the database is closed.
    frame::setCurrentGameSource(nullptr);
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
    // fill resets every row, including the unused row 0, to empty texts or zeros. With the counts
    // set to 0, the tables read as not yet built.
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
