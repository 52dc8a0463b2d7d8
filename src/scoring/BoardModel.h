#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QString>

#include "scoring/BoardControls.h"
#include "scoring/BoardGrid.h"
#include "scoring/BoardLabel.h"
#include "scoring/BoardObserver.h"
#include "scoring/PlayLogList.h"
#include "scoring/RunnerSpots.h"

namespace dao {
class Recordset;
}

namespace scoring {

inline constexpr int FIELDER_COUNT = 10; // positions 1..10, 10 the extra fielder

// Scoreboard columns of GrdRHE.
inline constexpr int RHE_LAST_INNING = 20;
inline constexpr int RHE_RUNS = 21;
inline constexpr int RHE_HITS = 22;
inline constexpr int RHE_ERRORS = 23;
inline constexpr int RHE_LOB = 24;

// Line-up grid columns of ssBattingOrder / ssDefense.
inline constexpr int LINEUP_ORD = 0;
inline constexpr int LINEUP_POS = 1;
inline constexpr int LINEUP_NUM = 2;
inline constexpr int LINEUP_NAME = 3;
inline constexpr int LINEUP_DESC = 4;
inline constexpr int LINEUP_BATS = 5;
inline constexpr int LINEUP_ID = 6;

// Pitcher grid columns of grdAwayPitch / grdHomePitch.
inline constexpr int PITCH_NAME = 0;
inline constexpr int PITCH_PITCHES = 1;
inline constexpr int PITCH_BALLS = 2;
inline constexpr int PITCH_STRIKES = 3;
inline constexpr int PITCH_NUM = 4;

// What the old scoring board kept in its controls and form variables, headless. Fields carry the
// old control names so that the engine reads like the board it replaces; arrays of labels are
// indexed by spot or position (element 0 unused). The engine writes the fields and then calls
// changed(); the board window observes the model and draws it.
class BoardModel
{
public:
    BoardModel();
    ~BoardModel();
    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;

    void addObserver(BoardObserver* observer);
    void removeObserver(BoardObserver* observer);
    void changed(BoardPart part);
    // Tells the observers that a runner is about to move (BoardObserver::fmAnimateRunner).
    void animateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg);

    // Runner labels by spot 1..9: caption = jersey as typed, tag = runner tag text.
    std::array<BoardLabel, SPOT_LAST + 1> lblOff;
    // Fielder labels by position 1..10: caption = jersey as typed, tag = player id.
    std::array<BoardLabel, FIELDER_COUNT + 1> lblDef;

    QString lblBalls;
    QString lblStrikes;
    QString lblOuts;
    QString lblStatus;
    QString lblgameid; // the current game's id as text ("" without a game)
    QString Caption; // the window caption: the sport, then the loaded game's date, time and place
    QString lblAwayPitch = QStringLiteral("Visitor");
    QString lblHomePitch = QStringLiteral("Home");

    BoardGrid GrdRHE; // 3 x 25: header, visitor, home; team, innings 1..20, R, H, E, lob
    BoardGrid ssBattingOrder; // the batting team: Bat, Pos, #, Name, Desc, Bats, ID
    BoardGrid ssDefense; // the fielding team, same columns, in position order
    BoardGrid grdAwayPitch; // visiting pitchers: Name, P, B, S, jersey
    BoardGrid grdHomePitch;
    PlayLogList lstPlayLog;
    qint32 shpBattingColor = 0xFFFFFF; // frame behind the batting grid
    qint32 shpDefenseColor = 0xFFFFFF;
    BoardControls controls;

    // Line-up queries behind ssBattingOrder and ssDefense (Ord, Pos, Num, Name, Desc, Bats, ID).
    std::unique_ptr<dao::Recordset> rsBattingOrder;
    std::unique_ptr<dao::Recordset> rsDefense;

    // Form state of the old board.
    qint16 iBalls = 0;
    qint16 iStrikes = 0;
    qint16 iOuts = 0;
    qint16 iBattersUp = 0; // batters brought up to the due-up label this half-inning
    qint16 iPlayEntryState = 0; // 0 no batter, 1 batter up, 2 play being entered, 3 closed
    bool bPlayWriterBusy = false;
    std::array<qint16, SPOT_LAST + 1> iPendingTarget {}; // elements 7..9
    std::array<bool, SPOT_LAST + 1> bPendingForced {}; // elements 7..9
    qint16 iHitLocation = 0; // fielder position picked by the hit-location drag, 0 none
    bool lneBallHitToVisible = false; // the hit line drawn by that drag is shown
    // Walks and strikeouts per pitcher-grid row: [0][row] home walks, [1][row] home strikeouts,
    // [2][row] visitor walks, [3][row] visitor strikeouts; [4] unused. Rows grow by 10.
    std::array<std::vector<qint16>, 5> iPitcherTotals;
    qint16 iVisitorPitcherRows = 0; // rows used in grdAwayPitch; also the current pitcher's row
    qint16 iHomePitcherRows = 0;
    bool bBattingOnRight = false;
    QString sBatterBats;

    // The current pitcher of each side by player id (0 none). Pitchers are told apart by id, not by
    // jersey: two players may wear the same number, and "0" or "00" are jerseys like any other.
    qint32 visitorPitcherId = 0;
    qint32 homePitcherId = 0;

    // Who each pitcher-grid row is (element r - 1 for row r) and the Play row whose writing made him a
    // pitcher of the grid ("P", "PD", "PV"), so that undoing that row takes the grid row back.
    struct PitcherEntry
    {
        qint32 playerId = 0;
        qint64 playRowId = 0;

        friend bool operator==(const PitcherEntry&, const PitcherEntry&) = default;
    };

    std::vector<PitcherEntry> visitorPitchers;
    std::vector<PitcherEntry> homePitchers;

    // Re-creates the walks-and-strikeouts table with rows 0..10, all 0.
    void resetPitcherTotals();

private:
    std::vector<BoardObserver*> m_observers;
};

} // namespace scoring
