#pragma once

#include <vector>

#include <QHash>
#include <QString>

#include "scoring/BoardModel.h"
#include "scoring/CurrentGame.h"
#include "scoring/GameStatus.h"
#include "scoring/PlayStep.h"
#include "scoring/RunnerTag.h"

namespace dao {
class Recordset;
}

namespace scoring {

class InningRecapPort;
struct StoredPlay;

// The live scoring engine: the procedures of the old scoring board, under their old names, working
// on the board model and the current game it owns (CurrentGame: the id, status, half-inning, slots,
// pitcher counters and the game's open rows) and on the database (APPGLOB::gDatabase).
//
// Database work: every procedure that writes several rows runs them as one unit (dao::Transaction);
// when a caller already holds a transaction the unit joins it. A database failure throws dao::Error
// to the caller (the window's handler shows it); when the failing unit was the outermost one the
// engine rolls it back and re-reads grsPlays and the play log, so that the board never shows rows
// the file does not hold. The count, runners and other board state are not rolled back.
//
// A play with everything it moves (its rows, the runners' forced rows, the out, the side change and
// the new half-inning's start rows) is one unit: when it fails, the file keeps none of it and the
// board (runners, count, outs, scoreboard, innings, batting slots, pitcher counts) is put back as it
// was before the play.
//
// The engine asks the user only through message boxes (platform::msgBox), the play step it is
// handed (PlayStep) and the half-inning summary (InningRecapPort); it never shows a window itself.
class ScoringEngine
{
public:
    // Passed as the pitcher to fmUpdatePitcher: the fielding side's current pitcher.
    static constexpr qint32 CURRENT_PITCHER = -1;

    ScoringEngine();
    ~ScoringEngine();
    ScoringEngine(const ScoringEngine&) = delete;
    ScoringEngine& operator=(const ScoringEngine&) = delete;

    BoardModel& board();
    const BoardModel& board() const;

    // The game on the board (glCurrentGameID, gsGameStatus, giHalf ...), for windows to read.
    const CurrentGame& game() const;
    // The same, writable: for the engine's own layer and for tests that set up a position. A window
    // changes the game only through the engine's procedures.
    CurrentGame& editGame();

    // The play step through which fmDoPlay asks for the play of a move; not owned. Without one
    // every move is answered as a cancelled panel: nothing is recorded.
    void setPlayStep(PlayStep* step);
    // The half-inning summary; not owned. Without one (the default) no summary is prepared or shown.
    void setInningRecap(InningRecapPort* recap);

    // ---- Runner tags -----------------------------------------------------------------------------

    // Writes the runner tag of lblOff(base). A batting slot or id of 0, or a base outside 1..9, is
    // reported ("fmSetTagInfo error.  Base=..."); the tag is written all the same when the base exists.
    void fmSetTagInfo(qint16 base, qint16 sequence, qint32 id, qint16 batord, qint32 pitchid);
    // The tag of lblOff(base) read through APPGLOB::gmGetTagInfo (warnings included).
    RunnerTag tagInfo(qint16 base, qint32 pitcherIfMissing = 0) const;

    // ---- Play rows ---------------------------------------------------------------------------------

    // The one writer of new Play rows. codes are merged into the last row's codes (no letter twice,
    // "?" for a row left without letters); a code "B" marks a pitch, whose letter in desc collects in
    // the batter's at-bat row. newRecord writes into an open row (appending one when the last row is
    // not open); closeRecord appends an open row afterwards. num is the jersey as typed (written into
    // Desc by the callers, into Num as jerseyPlayNum()); zeros and a playerId of "" or "0" are not
    // written; baseFrom 7..9 is stored as 3..5. Mirrors the row in lstPlayLog and feeds the pitcher
    // grid ("P" registers the pitcher named by playerId; a one-letter pitch counts for the current one).
    void fmAddPlay(const QString& codes,
        const QString& desc,
        bool newRecord,
        bool closeRecord,
        const QString& num = QString(),
        qint16 baseFrom = 0,
        qint16 baseTo = 0,
        qint16 pos = 0,
        const QString& playerId = QString(),
        qint16 battingOrder = 0);

    // ---- Pitches and the count -----------------------------------------------------------------------

    // The pitch buttons; with nobody at the plate they record nothing.
    void cmdBall_Click();
    void cmdStrike_Click();
    void cmdFoul_Click();
    void cmdOut_Click();
    // The play of a move of the player at fromBase to toBase: asks the play step (the play panel)
    // for it and applies the answer (fmApplyPlay), the panel's comment included. Returns true when a
    // play was applied. allowedPlays limits the plays offered to those dictionary rows (ball four,
    // strike three); empty offers every play of the move. A forced pending runner (spots 7-9) cannot
    // be put out, and an empty spot has nobody to move: those moves return false without asking. A
    // spot outside 1..9, or a target other than 0 or 2..9, is reported ("invalid base ") and refused.
    // After the play, a prepared half-inning summary is shown.
    bool fmDoPlay(qint16 fromBase, qint16 toBase, const QList<qint16>& allowedPlays = {});
    // True while fmDoPlay waits for the play step's answer.
    bool playPanelOpen() const;
    // Applies a play: the at-bat row's last pitch letter, the play row (codes with "G", "F" and "."
    // added and the flags merged; the play-log text with its suffixes; the player text with the
    // fielders' and error fielders' ids and pitcherTag), the comment row when comment is not empty,
    // runs, hits and errors into the scoreboard and the Game row, the pitcher's walk or strikeout,
    // then the move with its automatic advances (fmMoveRunner) or the out (fmRecordOut), the count
    // reset for a batter and the play-entry state. Only the panel's own play carries a comment; the
    // automatic advances, skip batter, switch innings and tie break pass none.
    // Returns false, having written nothing, for a dictionary row or spot that does not exist.
    bool fmApplyPlay(const PlayAnswer& play);
    // The runner label at spot blinks while his play is chosen: each call swaps its back and fore
    // colours; fmRestoreRunnerColors gives it the due-up label's colours again. Spots outside 1..9
    // are ignored.
    void fmBlinkRunner(qint16 spot);
    void fmRestoreRunnerColors(qint16 spot);
    // lblBalls, lblStrikes, lblOuts show the count with a leading blank; lblStatus the game status.
    void fmShowCount();
    // Counts the pitch letters after the first ":" of pitches (all of them without one) into balls,
    // strikes and total: "B" a ball; "S", "F", "P" a strike; "f" a strike only with countFoulTip;
    // each of them one pitch. subtract 0 resets the counters first, -1 subtracts, anything else adds.
    static void fmCountPitches(
        bool countFoulTip, const QString& pitches, qint16 subtract, qint16& balls, qint16& strikes, qint16& total);

    // ---- Game status, half-inning rows, left on base ---------------------------------------------

    GameStatus gameStatus() const; // the current game's status (None without a game)
    // Shows and stores a new status; "Final" empties the runner labels and closes play entry. A text
    // that names no status stands for None.
    void fmSetStatus(const QString& status);
    void fmSetStatus(GameStatus status);
    // Puts the status back as the file has it after a rolled-back unit, without writing it; the
    // status label and the controls follow.
    void restoreStatus(GameStatus status);
    // The status label's change handler: play buttons and the Play menu follow "In Prog".
    void lblStatus_Change();
    // Writes the "T" row (batting team and inning) and the "P" row (pitcher) of a new half-inning.
    void fmStartHalfInning();
    // Empties the inning cells and zeroes R, H, E of both sides; resetGame also zeroes the Game row's.
    void fmClearScoreboard(bool resetGame);
    // Marks with "*" the rows that put the runners (and the batter) still on spots 2..5 there, except
    // the given spot, and counts the runners into the batting side's left-on-base cell.
    void fmMarkLeftOnBase(qint16 spot);
    // Takes the "*" marks of the last half-inning away again and recounts both sides' left on base
    // from the marks that remain.
    void fmClearLeftOnBase();

    // ---- Scoreboard cells (side 1 visitor, any other home) ----------------------------------------

    void fmAddRuns(qint16 inning, qint16 side, qint16 runs);
    void fmAddHits(qint16 side, qint16 count);
    void fmAddErrors(qint16 side, qint16 count);
    void fmSetLeftOnBase(qint16 side, qint16 count);
    qint16 fmGetLeftOnBase(qint16 side);

    // ---- Play-entry control states -----------------------------------------------------------------

    // 0 no batter at the plate, 1 a batter at the plate, 2 a play being entered, 3 closed.
    void fmEnableControls(qint16 state);
    void fmEnablePitchButtons(bool& enable);

    // ---- Half-innings, batters and pitchers ---------------------------------------------------------

    void fmNewHalfInning(bool nextBatter);
    // Brings the batting team's next batter (back -1: the one before) into the due-up label.
    void fmNextOnDeck(qint16 back);
    // Pitcher grids. pitcherId names the pitcher by player id: CURRENT_PITCHER for the fielding
    // side's current pitcher, 0 for no change; another id registers a new pitcher (a new grid row,
    // counts of this call not added), whose jersey is shown as typed in his Roster row. Counts are
    // added (negative counts take them back). reset blanks both grids and forgets both pitchers.
    void fmUpdatePitcher(qint32 pitcherId,
        const QString& jersey,
        qint16 balls,
        qint16 strikes,
        qint16 pitches,
        qint16 strikeouts,
        qint16 walks,
        bool reset = false);
    // Moves a player's label once his play is written. The due-up batter coming to the plate (1 to
    // 2) gets his at-bat row, the next batter comes on deck and a "Sched" game turns "In Prog".
    // Any other move first pushes the runners in the way (batted earlier, standing on a base up to
    // toBase) into the pending spots, or, with autoAdvance, carries out the play's automatic
    // advances, lead runner first: a home run sends every runner pending toward home, forced; a
    // walk, intentional walk or hit batter moves the forced runners with their own "F" rows (a
    // runner forced from third goes pending toward home); an illegal pitch moves every other runner
    // on by one base ("Z" and "F" rows, third pending toward home) and the mover without advances.
    // A spot outside 1..9 or a target outside 2..9 is reported ("invalid base ") and refused,
    // nothing moved: returns false.
    bool fmMoveRunner(qint16 playType, qint16 fromBase, qint16 toBase, bool autoAdvance);
    // Records the out of the player at spot (1..9). The third out marks the runners left on base,
    // steps the batting slot back when a runner made it while a batter was at bat (that batter
    // leads off next time), writes "0" into a scoreless inning cell, switches sides, prepares the
    // half-inning summary and starts the new half-inning with its "T" and "P" rows.
    void fmRecordOut(qint16 spot);
    // Moves the runner on base spot (3..5) into the pending spot spot + 4; he must then reach at
    // least toSpot + 1 (home when toSpot is 6). forced: he was pushed by a forced advance and cannot
    // be put out. Nothing happens when that base is empty.
    void fmSetPendingRunner(qint16 spot, qint16 toSpot, bool forced);
    // Shows a runner running from fromSpot to toSpot (see BoardObserver::fmAnimateRunner).
    void fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg);
    // The fielding team's player at a position (1..10) by the defence grid's position column, 0 when
    // nobody plays there.
    qint32 fielderPlayerId(qint16 position) const;

    // ---- Line-ups of the current game --------------------------------------------------------------

    // Opens both line-up queries for the side at bat and the side in the field and refills the grids.
    void fmFillRosterGrids();
    // CurrentGame::giVisitorBatters / giHomeBatters := the game's Roster rows of each team with a batting slot
    // above 0 (the rows the batting grid lists first).
    void fmCountBatters(qint32 visitorTeamId, qint32 homeTeamId);
    // Refills ssBattingOrder and ssDefense from rsBattingOrder and rsDefense; a query that is not
    // open leaves its grid as it is.
    void fmRefreshRosters();
    // The batting side's edge (bBattingOnRight) and the fielder labels, each showing the player who
    // holds that position in the defence grid. The window places its controls itself.
    void fmArrangeGrids();
    // Puts a substituted player on the board: on the batter or first runner holding his batting slot
    // and on the due-up label when it holds that slot (offense), or on the fielder label of his
    // position; a new player at position 1 becomes the
    // pitcher. updateRoster also writes his slot and position into the game's Roster row (a negative
    // value leaves that column) and requeries the line-up. Throws dao::Error when he has no Roster row.
    void fmSwapPlayers(qint32 playerId, qint16 newOrd, qint16 newPos, qint16 oldPos, bool isOffense, bool updateRoster);

    // ---- Loading and replaying a game ---------------------------------------------------------------

    // The current game's team colours and names onto the board (APPGLOB::gmSetGameColors).
    void gmSetGameColors();
    // Makes gameId the current game (0: none) and shows it: the Game, team and Play rows opened into
    // the current game, the caption, the scoreboard totals and the play log; a game "In Prog" is rebuilt from
    // its Play rows (fmPlayback) and gets its first half-inning when it has none; a game without
    // rows gets its open blank row. Loading the current game again reloads it. lblgameid names the
    // loaded game afterwards ("" for none). Its writes (the blank row, missing roster rows, the Game
    // row's totals counted again) are one unit. Never throws: a database failure is reported
    // ("Load Game") and leaves no game current. It ends as the board's load ends, with the grids
    // arranged (fmArrangeGrids): the fielder labels show who holds each position, nobody where no
    // one does. The one load of a game, for the board and for every check of it.
    void fmLoadGame(qint32 gameId);
    // Takes the current game off without loading another: its rows released, its id 0. For closing
    // the database, whatever the game-id label shows.
    void releaseGame();
    // Writes the hidden game-id label as another window does to make a game current; a text that
    // differs from the label runs its change handler.
    void setGameIdLabel(const QString& text);
    // The label's change handler: loads the game the label names when it is not the current one;
    // "" or "0" clears the board.
    void lblgameid_Change();
    // Rebuilds the board from grsPlays for a game "In Prog" or "Sched": a first pass over every row
    // for the scoreboard, innings, batting side and slots, left on base and pitcher grids, a second
    // pass over the current half-inning for the batter, the runners (pending moves included), the
    // count and the outs. A runner carries the pitcher his row names. Called by fmLoadGame.
    void fmPlayback();

    // ---- Undo ----------------------------------------------------------------------------------------

    // Takes back the last play group after asking "Undo '<Desc>'?": the play, the rows written after
    // it (forced runners, runs, comments, the next half-inning's start rows, which reopens the
    // half-inning before); or the last substitutions, written together, alone (the play and the
    // at-bat before them stay). One unit: when it fails the file and the board stay as they were.
    // A game with fewer than 3 Play rows, or nothing but start rows, has nothing to undo.
    void mnuUndo_Click();
    // Reverses and deletes one Play row (by its ID): runs, hits, errors, outs, the batting slot and
    // sequence, a substitution, the pitcher's counts and registration, the count, the runner labels,
    // and for the batter's own play the last pitch letter it wrote. Runs inside mnuUndo_Click's unit.
    void fmPlayUndo(qint64 rowId);
    // Puts the batter and runners of the current half-inning back on their labels from the remaining
    // rows, with the count and the outs, and ends as the load does, with the grids arranged: the
    // board is then what a reload shows.
    void fmRestoreRunners();

    // ---- Skip batter, switch innings, tie break ----------------------------------------------------

    void mnuPlaySkip_Click();
    // The due-up batter loses his turn ("Skip Batter") and the next one comes up; refused while a
    // batter is at bat; asks first.
    void fmSkipBatter();
    // Ends the half-inning with the missing outs ("Out-Switch Innings"), after asking.
    void mnuSwitchInnings_Click();
    // The tie-break rule at the start of a half-inning: the batter before the lead-off is put on
    // second, charged to the pitcher on the mound, and the lead-off comes up again. Refused once
    // the batter after the lead-off has come up, and a second time in one half-inning.
    void mnuTieBreak_Click();

    // Re-reads grsPlays and rebuilds the play log from it; for a caller whose own transaction was
    // rolled back around engine calls.
    void resyncPlays();

private:
    struct PlaySnapshot;
    template <typename Work> void inUnit(Work&& work);
    template <typename Work> void inPlayUnit(Work&& work);
    PlaySnapshot captureState() const;
    void restoreState(const PlaySnapshot& before);
    bool refuseSpots(qint16 fromBase, qint16 toBase, bool outAllowed);
    bool tieBreakInThisHalfInning();
    void applyPlay(PlayAnswer play);
    void moveRunner(qint16 playType, qint16 fromBase, qint16 toBase, bool autoAdvance);
    void applyForcedAdvance(qint16 playIndex, qint16 fromBase, qint16 toBase);
    QString fielderIds(const QString& typed, QChar open, QChar close) const;
    dao::Recordset& plays();
    void appendPlayRow(bool blankTexts);
    void mirrorInPlayLog();
    void batterToPlate();
    qint16 battingTeamBatters() const;
    void setScoreboardTotal(int row, int col, qint16 value, const QString& gameField);
    void addToScoreboardTotal(int row, int col, qint16 delta, const QString& gameField);
    qint16 scoreboardValue(int row, int col) const;
    void recountLeftOnBase();
    void loadGame(qint32 gameId);
    void clearGame();
    void fillPlayLog();
    bool replayHalfInning(const std::vector<StoredPlay>& rows);
    QString rosterJersey(qint32 playerId) const;
    void unregisterPitcher(qint64 playRowId);
    void takeOffPitcher(qint64 rowId, qint16 balls, qint16 strikes, qint16 pitches, qint16 strikeouts, qint16 walks);
    void undoAfter(qint64 startRowId, bool crossedStart);
    void reopenHalfInning();
    void removeLastPitchLetter(QChar letter);
    void removePlayLogItem(qint64 rowId);

    BoardModel m_board;
    CurrentGame m_game;
    PlayStep* m_playStep = nullptr;
    InningRecapPort* m_inningRecap = nullptr;
    bool m_ballInProgress = false;
    bool m_strikeInProgress = false;
    bool m_undoInProgress = false;
    bool m_playPanelOpen = false;
    bool m_replaying = false; // the replay counts the Game row's totals on the board, written once at its end
    qint64 m_lastPlayRowId = 0; // the Play row written last (the one a new pitcher is registered by)
    QHash<qint32, QString> m_replayJerseys; // player id -> jersey as typed, while a replay runs
};

} // namespace scoring
