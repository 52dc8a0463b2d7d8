#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QPoint>
#include <QPointF>
#include <QString>

#include "board/BoardRulesState.h"
#include "board/DragRules.h"
#include "board/FieldGeometry.h"
#include "board/KeyTable.h"
#include "board/Windows.h"
#include "board/ui/DrawnBases.h"
#include "scoring/BoardObserver.h"

class QAction;
class QCloseEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QTimer;
class BoardSurface;
class LineControl;

namespace board {
class GameMenuCommands;
}

namespace platform {
class Grid;
}

namespace scoring {
class BoardGrid;
class PlayStep;
class ScoringEngine;
} // namespace scoring

// The scoring board, the program's main window: the field with the batter, runners and fielders, the
// count, both line-ups, the pitchers' counts, the scoreboard and the play log. It draws the engine's
// board model (it observes it and redraws the part that changed) and hands the scorekeeper's commands
// to the engine. Start-up sizes and shows it; closing it is the program's shutdown.
//
// The windows of later parts of the program (the play panel, the end-of-game dialog, backup, the
// guide, ...) are not known here: the program wires them in through the play step, the Game menu
// commands and the board's windows (board::Windows) below.
//
// Measures are pixels of the client area (the central BoardSurface, origin top left); grid column
// widths are twips. Controls carry the old control names as members and objectNames; the elements of
// a control array are named with their index in parentheses: "lblOff(2)", "lblDef(10)".
class frmMain : public QMainWindow, public scoring::BoardObserver
{
    Q_OBJECT

public:
    // A board with an engine of its own; the program hands it the play step (setPlayStep).
    explicit frmMain(QWidget* parent = nullptr);
    // A board on an engine someone else owns (it must outlive the window).
    explicit frmMain(scoring::ScoringEngine& engine, QWidget* parent = nullptr);
    ~frmMain() override;

    scoring::ScoringEngine& engine();

    // Minimum window size in twips.
    static constexpr int MIN_WIDTH_TWIPS = 9660;
    static constexpr int MIN_HEIGHT_TWIPS = 7245;

    // ---- Start-up and shutdown -------------------------------------------------------------------

    // The start-up size: 9600 by 7200 twips asked, raised to the board's minimum of 9660 by 7245
    // twips, then centred on the screen.
    void fmStartupLayout();
    // Makes a stored game current (0: none) through the engine's game loader, arranges the board
    // for it and keeps lblgameid naming it.
    void fmLoadGame(qint32 gameId);
    // Makes a game current through the game loader below (0: none), then lblgameid names it: what
    // the board's own commands and the Game menu's reload a game with.
    void loadGame(qint32 gameId);
    // Takes the current game off the board (an empty game-id label, whose change handler clears
    // the board). Called while the database is being closed, before it goes.
    void fmClearGame();
    // Whether a runner move is pending (a runner between bases whose play is not finished); while
    // it answers true the board refuses to close. By default the board's pending labels 7 to 9.
    void setPendingMoveTest(std::function<bool()> test);
    // Who makes a game current for the board (start-up, after Backup, Restore and Repair, a new
    // game id in lblgameid): by default fmLoadGame. Tests stand in for the loader here.
    void setGameLoader(std::function<void(qint32 gameId)> loader);
    // The Setup row's panel flags as start-up read them (BattingOrderVisible, DefenseVisible,
    // PlayLogWinVisible, PitchingWinVisible, ScoreboardWinVisible): each flag that was read sets
    // its Window item's check mark and shows or hides its panel; a flag not read leaves the design.
    void fmApplyPanelFlags(const std::array<std::optional<bool>, 5>& flags);

    // ---- Windows of the other parts of the program ------------------------------------------------

    // The engine's play step (the play panel), kept by the board: set on its engine now and taken
    // off again when the board goes, before an engine of its own does.
    void setPlayStep(std::unique_ptr<scoring::PlayStep> step);
    // The Game menu's Start, Finalize and Unfinalize; without them the three items stay disabled.
    void setGameMenuCommands(std::unique_ptr<board::GameMenuCommands> commands);

    // The windows the board opens, one typed entry each (board::Windows). The board sets nothing
    // aside for them: each entry takes its parameters and answers; the board does its own part
    // after. A menu item whose entry answers no opener stays disabled; so do all without windows.
    void setWindows(std::unique_ptr<board::Windows> windows);

    // ---- Runner animation --------------------------------------------------------------------------

    // The running figure along the base paths when the engine moves a runner; on by default. While
    // it runs no window of the program takes input (mouse, keys, drops, menus, closing).
    void setRunnerAnimation(bool on);
    bool isAnimating() const;
    // A play is being recorded: its panel is open, its rows are being written or a runner of it runs.
    // Until it is stored the windows that change data by hand take no input, and what would load the
    // board's game again waits.
    bool playUnderWay() const;
    // Runs the figure for a move from fromSpot to toSpot (halfLeg: 0 the whole way, 1 stopping in
    // the middle of the last path, 2 starting from the middle of the first; a runner between bases
    // always starts from the middle). The engine calls it through the board model's observers.
    void fmAnimateRunner(qint16 fromSpot, qint16 toSpot, qint16 halfLeg) override;
    // Runs the figure along base path `base` (2 home to first .. 5 third to home), whole (part 0)
    // or its first (1) or second (2) half, 70 milliseconds a step.
    void fmMoveRunnerImage(qint16 base, qint16 part = 0);

    // ---- Layout, field and hint line -------------------------------------------------------------

    // One-time set-up of the grids' headings, column widths (from the window's width) and alignment.
    void fmSetupGrids();
    // Refills both line-up grids from the open line-up queries (nothing when none is open).
    void fmRefreshRosters();
    // The batting side's edge and the fielder labels (engine), then the grids, play log, pitcher
    // panel, hint line and play buttons placed for the window's size.
    void fmArrangeGrids();
    // Computes the field between the play log and the play buttons, paints it into the board's image
    // and places the base, fielder, runner, due-up and dugout labels.
    void fmArrangeField();
    // Repaints the two dugouts in the teams' back colours and places their drop targets.
    void fmDrawDugouts();
    // Outlines every field label (fielder label 10 excepted) until the next arrangement.
    void fmShowFieldLabels();
    // Shows text on the hint line in style "SUBTLE" (12 pt, no border, transparent), "BOLD" (8 pt,
    // single border, opaque) or "CLEAR" (as SUBTLE, only once a second or more has passed since the
    // last SUBTLE or BOLD hint; it also forgets the hovered label). Styles are compared in upper case;
    // any other style only re-centres the line.
    void fmExplain(const QString& text, const QString& style);
    // Enables or disables Ball, Strike, Foul and Out (a "Final" or "Complete" game turns enable off),
    // then gives the focus to the hidden focus box.
    void fmEnablePitchButtons(bool& enable);
    // Shows or hides the scoreboard; the count and status labels move up when it is hidden.
    void fmShowScoreboard(bool show);

    // The field of the last arrangement: spot and fielder points, scale, dugouts.
    const board::FieldGeometry& field() const;
    // The key of the field label whose hover hint the hint line shows; "" after a CLEAR.
    QString sHintKey() const;
    void setHintKey(const QString& key);
    // The clock of the hint line's CLEAR rule, in milliseconds of a steady clock; for tests.
    void setHintClock(std::function<qint64()> clock);

    // The stored field colours (0x00BBGGRR): grass RGB(0, 192, 0), dirt RGB(255, 128, 0), lines white.
    qint32 lGrassColor() const;
    qint32 lDirtColor() const;
    qint32 lLineColor() const;

    // The board's persistent image as last painted (the field without the controls).
    const QImage& fieldImage() const;

    // Controls start-up and shutdown reach directly.
    QLabel* lblExplain = nullptr; // the hint line
    QLabel* lblgameid = nullptr; // hidden: the current game's id; a new id written here loads that game
    QLineEdit* txtSomewhereToGetFocus = nullptr; // outside the client area; parks the keyboard focus
    QTimer* tmrClick = nullptr; // opens the window a line-up grid click asked for, after the click

signals:
    // The board has closed for good (its database closed); the program ends.
    void closed();

protected:
    void boardChanged(scoring::BoardPart part) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    int twips(int twips) const; // a design length in twips as pixels of this screen
    void buildControls();
    void buildMenus();
    void Form_Resize();
    void Form_Activate();
    void placeHiddenControls();
    void placeGrids();
    void placeFieldLabels();
    // The grids and panels the field keeps its labels clear of: the scoreboard, the play log, the
    // pitcher panel and the line-up grids with their frames.
    QList<QWidget*> fieldObstacles() const;
    void drawAll();
    void drawRunners();
    void drawFielders();
    void drawCount();
    void drawLineups();
    void drawScoreboard();
    void drawPlayLog();
    void drawPitchers();
    void drawControls();
    void drawColors();
    void cmdBall_Click();
    void cmdStrike_Click();
    void cmdFoul_Click();
    void cmdOut_Click();
    void cmdSubstitute_Click();
    // Runs one command of a button, a menu item or a window opener; a database error is shown
    // under title, never thrown on.
    void runCommand(const QString& title, const std::function<void()>& command);
    static void copyGrid(const scoring::BoardGrid& from, platform::Grid* to);
    // The engine's current row of the batting grid (the batter's) made current and scrolled wholly
    // into view; the grid keeps its size.
    void showBattersRow();
    void showGameId();

    // ---- Input (frmMainInput.cpp) --------------------------------------------------------------------
    void installInputHandlers();
    bool boardInputFilter(QObject* watched, QEvent* event);
    bool blocksInput(QObject* watched, QEvent* event) const;
    bool runnerLabelEvent(qint16 index, QEvent* event);
    bool baseLabelEvent(qint16 index, QEvent* event);
    bool fielderLabelEvent(qint16 index, QEvent* event);
    bool lineupGridEvent(platform::Grid* grid, QEvent* event);
    void endRunnerDrag(const QPointF& surfacePos);
    // Ends the runner drag under way, if any: nothing is dropped and its outline goes.
    void cancelRunnerDrag();
    board::BoardRulesState rulesState() const;
    board::PlateLabels plateLabels() const;
    void carryOut(const board::DropDecision& decision);
    void Form_DragDrop(qint16 source, float x, float y);
    void lblBase_DragDrop(qint16 index, qint16 source, float x, float y);
    void lblOff_DragDrop(qint16 index, qint16 source, float x, float y);
    void outDrop(qint16 source); // lblDugout, ssBattingOrder, ssDefense, lblOutLeft/Right _DragDrop
    void lblOff_MouseMove(qint16 index);
    void lblDef_MouseMove(qint16 index);
    void lblDugout_MouseMove();
    void Form_MouseMove();
    void lblDef_Click(qint16 index);
    void openPlayer(qint32 playerId);
    void openSeasonStats(qint32 playerId, const QString& caption);
    void pitcherGrid_Click(platform::Grid* grid, int row, int col);
    void lineupGrid_MouseUp(platform::Grid* grid, Qt::MouseButton button);
    void tmrClick_Timer();
    void lstPlayLog_DblClick();
    void hitDragMove(const QPoint& globalPos);
    void hideHitLine();
    bool keyEvent(QKeyEvent* event, bool shortcutOverride);
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool pressAccessKey(int key);
    void runBoardCommand(board::BoardCommand command);

    // ---- Menus and panels (frmMainMenus.cpp) ----------------------------------------------------------
    void connectMenus();
    void mnuGame_Click();
    void applyAvailability();

    // The opener of one entry of the board's windows; empty without windows or when that window is
    // not built yet.
    template <typename Signature>
    board::Opener<Signature> opener(board::Opener<Signature> (board::Windows::*entry)()) const
    {
        return m_windows ? (m_windows.get()->*entry)() : board::Opener<Signature> {};
    }

    // Runs a window's opener (nothing when it is empty); a database error is shown under title.
    void runWindow(const QString& title, const std::function<void()>& open);
    void openSlowWindow(const QString& title, const std::function<void()>& open);
    void databaseWork(board::BackupMode mode);
    void mnuFetch_Click();
    void mnuSendGames_Click();
    void mnuReports_Click();
    void mnuMaint_Click();
    void mnuBackup_Click();
    void mnuRestore_Click();
    void mnuRepair_Click();
    void mnuMaintSeason_Click();
    void mnuFileExit_Click();
    void mnuLeagueInfo_Click();
    void mnuTeamNew_Click();
    void mnuEvents_Click();
    void mnuGameNew_Click();
    void mnuComments_Click();
    void openLineUp(qint32 teamId);
    void mnuTeamHomeRoster_Click();
    void mnuTeamAwayRoster_Click();
    void mnuPlaySkip_Click();
    void mnuUndo_Click();
    void mnuTieBreak_Click();
    void mnuSwitchInnings_Click();
    void mnuBattingOrder_Click();
    void mnuDefense_Click();
    void mnuPlaylog_Click();
    void mnuWinPitcher_Click();
    void mnuScoreBoard_Click();
    void mnuQuick_Click();
    void mnuQuickStart_Click();
    void mnuHelpContents_Click();
    void mnuGotoWebsite_Click();
    void mnuHelpAbout_Click();
    void storePanelFlag(const char* column, bool visible);
    void showPanel(QAction* item, bool visible);

    // ---- Runner animation (frmMainAnimation.cpp) --------------------------------------------------------
    void buildRunnerImages();
    void animationPause(int milliseconds);

    // Declared first, so that it goes last: the play step and the Game menu commands use it.
    std::unique_ptr<scoring::ScoringEngine> m_ownEngine;
    std::unique_ptr<scoring::PlayStep> m_playStep;
    std::unique_ptr<board::GameMenuCommands> m_gameMenu;
    std::unique_ptr<board::Windows> m_windows;
    scoring::ScoringEngine* m_engine = nullptr;
    BoardSurface* m_surface = nullptr;
    board::FieldGeometry m_field;
    board::DrawnBases m_drawnBases; // the bases of the field picture, which take drops wherever drawn
    bool m_arranged = false;
    bool m_activated = false; // the first activation has completed the board
    bool m_hintShown = false;
    qint64 m_hintShownAt = 0;
    QString m_hintKey;
    std::function<qint64()> m_clock;
    std::function<bool()> m_pendingMoveTest;
    std::function<void(qint32)> m_gameLoader;

    // Manual drag of a runner label: the source label, the pointer's offset inside it.
    qint16 m_dragSource = 0;
    QPoint m_dragGrab;
    QFrame* m_dragOutline = nullptr;
    // Hit-location drag from home plate (bHitDrag) and a click on a base label.
    bool m_bHitDrag = false;
    QPoint m_hitDragStart; // global pointer position of the press
    qint16 m_pressedBase = 0;
    qint16 m_pressedFielder = 0;
    // The play-entry state the board last drew, to see a play panel being answered.
    qint16 m_drawnEntryState = 0;

    // What the deferred line-up click opens: the timer's tag ("R_OFFENSE", "L_DEFENSE_FRMPLAYER",
    // ...) and the window's parameters, kept from the click until the timer fires.
    struct DeferredClick
    {
        QString tag;
        qint32 playerId = 0;
        QString caption; // the statistics viewer's
        qint32 row = 0; // the at-bat recap's grid row
    };

    DeferredClick m_tmrClick;
    // Keyboard: the key whose key-down was handled at its shortcut override.
    int m_keyHandledAtOverride = 0;
    // Runner animation.
    bool m_animationOn = true;
    bool m_animating = false;

    // ---- Controls, under their old names -----------------------------------------------------------
    platform::Grid* GrdRHE = nullptr;
    QLabel* lblBallsLabel = nullptr;
    QLabel* lblBalls = nullptr;
    QLabel* lblStrikesLabel = nullptr;
    QLabel* lblStrikes = nullptr;
    QLabel* lblOutsLabel = nullptr;
    QLabel* lblOuts = nullptr;
    QLabel* lblStatusLabel = nullptr;
    QLabel* lblStatus = nullptr;
    QListWidget* lstPlayLog = nullptr;
    QFrame* picPitcher = nullptr;
    QLabel* lblAwayPitch = nullptr;
    platform::Grid* grdAwayPitch = nullptr;
    QLabel* lblHomePitch = nullptr;
    platform::Grid* grdHomePitch = nullptr;
    QFrame* shpBattingColor = nullptr;
    QFrame* shpDefenseColor = nullptr;
    platform::Grid* ssBattingOrder = nullptr;
    platform::Grid* ssDefense = nullptr;
    QPushButton* cmdBall = nullptr;
    QPushButton* cmdStrike = nullptr;
    QPushButton* cmdFoul = nullptr;
    QPushButton* cmdSubstitute = nullptr;
    QPushButton* cmdOut = nullptr;
    std::array<QLabel*, 10> lblBase {}; // 2..9
    std::array<QLabel*, 10> lblOff {}; // 1..9
    std::array<QLabel*, 11> lblDef {}; // 1..10
    std::array<QLabel*, 4> lblDugout {}; // 1 and 3
    QLabel* lblOutLeft = nullptr;
    QLabel* lblOutRight = nullptr;
    LineControl* lneBallHitTo = nullptr;
    QLabel* imgRunLeft = nullptr;
    QLabel* imgRunRight = nullptr;

    // ---- Menus -------------------------------------------------------------------------------------
    QMenu* mnuFile = nullptr;
    QMenu* mnuContact = nullptr;
    QAction* mnuFetch = nullptr;
    QAction* mnuSendGames = nullptr;
    QAction* mnuReports = nullptr;
    QAction* mnuMaint = nullptr;
    QMenu* mnuUtil = nullptr;
    QAction* mnuBackup = nullptr;
    QAction* mnuRestore = nullptr;
    QAction* mnuRepair = nullptr;
    QAction* mnuMaintSeason = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuLeague = nullptr;
    QAction* mnuLeagueInfo = nullptr;
    QAction* mnuTeamNew = nullptr;
    QAction* mnuEvents = nullptr;
    QMenu* mnuGame = nullptr;
    QAction* mnuGameNew = nullptr;
    QAction* mnuGameStart = nullptr;
    QAction* mnuFinalize = nullptr;
    QAction* mnuUnfinalize = nullptr;
    QAction* mnuComments = nullptr;
    QMenu* mnuTeam = nullptr;
    QAction* mnuTeamHomeRoster = nullptr;
    QAction* mnuTeamAwayRoster = nullptr;
    QMenu* mnuPlay = nullptr;
    QAction* mnuPlaySkip = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuTieBreak = nullptr;
    QAction* mnuSwitchInnings = nullptr;
    QMenu* mnuWindow = nullptr;
    QAction* mnuBattingOrder = nullptr;
    QAction* mnuDefense = nullptr;
    QAction* mnuPlaylog = nullptr;
    QAction* mnuWinPitcher = nullptr;
    QAction* mnuScoreBoard = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuQuick = nullptr;
    QAction* mnuQuickStart = nullptr;
    QAction* mnuHelpRuleCont = nullptr;
    QAction* mnuHelpRuleSearch = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuGotoWebsite = nullptr;
    QAction* mnuHelpAbout = nullptr;
};
