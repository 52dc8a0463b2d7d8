#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QMainWindow>
#include <QString>

#include "board/FieldGeometry.h"
#include "scoring/BoardObserver.h"

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class BoardSurface;

namespace platform {
class Grid;
}

namespace scoring {
class BoardGrid;
class ScoringEngine;
} // namespace scoring

// The scoring board, the program's main window: the field with the batter, runners and fielders, the
// count, both line-ups, the pitchers' counts, the scoreboard and the play log. It draws the engine's
// board model (it observes it and redraws the part that changed) and hands the scorekeeper's commands
// to the engine. Start-up sizes and shows it; closing it is the program's shutdown.
//
// Measures are pixels of the client area (the central BoardSurface, origin top left); grid column
// widths are twips. Controls carry the old control names as members and objectNames; the elements of
// a control array are named with their index in parentheses: "lblOff(2)", "lblDef(10)".
class frmMain : public QMainWindow, public scoring::BoardObserver
{
    Q_OBJECT

public:
    // A board with an engine of its own.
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
    // Resumes a stored game at start-up. The game loader comes with the scoring engine; until then
    // there is no game to load and the board stays empty.
    void fmLoadGame(qint32 gameId);
    // Takes the current game off the board (an empty game-id label). Called while the database
    // is being closed, before it goes.
    void fmClearGame();
    // Whether a runner move is pending (a runner between bases whose play is not finished). The
    // scoring engine installs the test; while it answers true the board refuses to close.
    void setPendingMoveTest(std::function<bool()> test);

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
    QLabel* lblgameid = nullptr; // hidden: the current game's id
    QLineEdit* txtSomewhereToGetFocus = nullptr; // outside the client area; parks the keyboard focus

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
    void drawGame();
    void cmdBall_Click();
    void cmdStrike_Click();
    void cmdFoul_Click();
    void cmdOut_Click();
    // Runs one engine command from a button; a database error is shown, never thrown on.
    void runCommand(const QString& title, const std::function<void()>& command);
    static void copyGrid(const scoring::BoardGrid& from, platform::Grid* to);

    std::unique_ptr<scoring::ScoringEngine> m_ownEngine;
    scoring::ScoringEngine* m_engine = nullptr;
    BoardSurface* m_surface = nullptr;
    board::FieldGeometry m_field;
    bool m_arranged = false;
    bool m_activated = false; // the first activation has completed the board
    bool m_hintShown = false;
    qint64 m_hintShownAt = 0;
    QString m_hintKey;
    std::function<qint64()> m_clock;
    std::function<bool()> m_pendingMoveTest;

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
