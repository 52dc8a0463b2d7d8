#pragma once

#include <array>

#include <QString>
#include <QVariant>

#include "platform/dao/Database.h"

// The state that several windows and the engine share, with the program's lifetime. The program has
// one thread, so nothing here is locked; each variable has a fixed set of writers (see the comments).
// Start values are those resetState() restores: 0, the empty text, false, an empty variant or no
// recordset, unless the definition says otherwise.
namespace APPGLOB {

// ---- Database ----------------------------------------------------------------------------------------

// The one working database. Start-up opens it (and hands it the catalogue as its schema); backup,
// restore and repair close and reopen it. Closed until then.
extern dao::Database gDatabase;
// The database file name relative to the working folder: "tally.mdb".
extern QString gsDatabasePath;

// ---- Settings copies (from the Setup row at start-up and by the setup dialog) and fixed names -------

extern qint16 giSetupBatters; // Setup.Batters, 0 = any number
extern qint16 giSetupFielders; // Setup.Fielders, 0 = any number
extern qint16 giSetupInnings; // Setup.InningsPerGame
extern qint16 giDisplayStats; // Setup.DisplayStats: 1 = a click on a player opens his season statistics
extern qint16 giInningRecap; // Setup.InningRecap: not 0 = show the half-inning summary
extern qint16 giSportType; // Setup.Type: 1 baseball, 0 softball
extern QString gsWebAddr; // Setup.WebAddr: the service's upload page
extern QString gsWebAddrGet; // Setup.WebAddrGet: kept and edited, opened nowhere
extern QString gsOwnTeamRuvataID; // Setup.TeamID as text; "0" until start-up has read the Setup row
extern QString gsReportFont; // "Times New Roman": league report and support editor printout

// ---- The current game ----------------------------------------------------------------------------------

// The game on the scoring board (glCurrentGameID, gsGameStatus, giHalf, giInning, the teams, the
// batting slots, the pitcher counters and the grsGame, grsVisitorTeam, grsHomeTeam and grsPlays rows)
// is owned by the scoring engine: scoring::CurrentGame, read through ScoringEngine::game(). Code
// below the engine reads the id through frame::currentGameId() (frame/CurrentGameId.h).

// ---- Play-code dictionary and runner-move table -----------------------------

// Capacities. The tables are 1-based: element 0 is never used, so a row number indexes directly.
inline constexpr int PLAY_CODE_CAPACITY = 60;
inline constexpr int PLAY_MOVE_CAPACITY = 120;

// One dictionary row: the code letters written into Play.Codes (may be empty), the play's name and
// the category letters that steer the engine ("P"/"B"/"S" pitch letter, "A" automatic advance,
// "C" catcher id).
struct PlayCode
{
    QString Code;
    QString Description;
    QString Category;
};

// One runner-move row: a drag from FromSpot to ToSpot offers dictionary row PlayCodeIndex.
// Spots: 0 out, 1 due up, 2 at bat, 3-5 first to third, 6 scored, 7-9 between bases (pending).
struct PlayMove
{
    qint16 FromSpot = 0;
    qint16 ToSpot = 0;
    qint16 PlayCodeIndex = 0;
};

// Built once at the board's first activation, unchanged afterwards.
extern std::array<PlayCode, PLAY_CODE_CAPACITY + 1> gPlayCodes; // rows 1..giPlayCodeCount
extern qint16 giPlayCodeCount;
extern std::array<PlayMove, PLAY_MOVE_CAPACITY + 1> gPlayMoves; // rows 1..giPlayMoveCount
extern qint16 giPlayMoveCount;

// Dictionary rows the engine finds by name (set while the dictionary is built).
extern qint16 giHomeRunPlay;
extern qint16 giWalkPlay;
extern qint16 giIntentionalWalkPlay;
extern qint16 giHitByPitchPlay;
extern qint16 giStrikeOutSwingingPlay;
extern qint16 giStrikeOutLookingPlay;
extern qint16 giAdvanceToSecondPlay;
extern qint16 giAdvanceToThirdPlay;
extern qint16 giIllegalPitchPlay;
extern qint16 giRunOnIllegalPitchPlay;
extern qint16 giSkipBatterPlay;
extern qint16 giTieBreakPlay;
extern qint16 giSwitchOutFirstPlay;
extern qint16 giSwitchOutNextPlay;

// ---- Window coordination flags ----------------------------------------------------------------------

extern bool gbInningRecapPending; // the half-inning summary is loaded and waits to be shown
extern bool gbStatViewOpen; // the statistics viewer is loaded
extern bool gbTeamColorsChanged; // the board must repaint the team colours

// ---- The open report markup file (one at a time) -----------------------------------------------------

extern qint16 giPrtFile; // file number
extern QString gsPrtFileName; // full name
extern qint16 giPrtPage;
extern qint16 giPrtLine; // line counter of the current page
extern qint16 giPrtLPP; // lines per page
extern QString gsPrtFont;
extern qint16 giPrtFontSize;
extern QString gsPrtOrientation; // "Portrait" or "Landscape"
extern QString gsPrtFooterTop; // e.g. "10.25in"

// ---- Window parameters --------------------------------------------------------------------------------

// A window takes its parameters in its constructor and answers with a typed result; nothing here
// stands for the old shared gvParm1 to gvParm4 and gvResult.

// ---- Tests ---------------------------------------------------------------------------------------------

// Puts every variable above back to its start value and removes the current-game source: gDatabase
// is closed (its schema is kept, so reopening a file needs no new setSchema call).
// For test fixtures; the program itself never calls it.
void resetState();

} // namespace APPGLOB
