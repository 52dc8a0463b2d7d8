#include "board/ui/frmMain.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

#include "board/GameMenuCommands.h"
#include "board/ui/BoardSurface.h"
#include "board/ui/FieldPicture.h"
#include "board/ui/FldDraw.h"
#include "board/ui/LineControl.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/CurrentGameId.h"
#include "frame/DiskFull.h"
#include "frame/Startup.h"
#include "frame/StartupCheck.h"
#include "frame/ui/AppGlobUi.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Grid.h"
#include "scoring/BoardModel.h"
#include "scoring/GameRecord.h"
#include "scoring/PlayCodes.h"
#include "scoring/PlayStep.h"
#include "scoring/ScoringEngine.h"

namespace {

// Design sizes and places in twips (15 to a pixel at 96 dpi).
constexpr int START_WIDTH_TWIPS = 9600;
constexpr int START_HEIGHT_TWIPS = 7200;
constexpr int PLAY_LOG_TOP_TWIPS = 1080;
constexpr int PLAY_LOG_WIDTH_TWIPS = 2880;
constexpr int PITCHER_PANEL_WIDTH_TWIPS = 2970;
constexpr int PITCHER_PANEL_HEIGHT_TWIPS = 2655;
constexpr int PITCHER_GRID_WIDTH_TWIPS = 2895;
constexpr int PITCHER_GRID_HEIGHT_TWIPS = 975;
constexpr int LINEUP_GRID_WIDTH_TWIPS = 2895;
constexpr int LINEUP_GRID_HEIGHT_TWIPS = 2535;
constexpr int BUTTON_WIDTH_TWIPS = 675;
constexpr int BUTTON_HEIGHT_TWIPS = 600;
constexpr int HINT_WIDTH_TWIPS = 3450;
constexpr int HINT_HEIGHT_TWIPS = 405;
constexpr int BASE_LABEL_TWIPS = 255;
constexpr int PLAYER_LABEL_TWIPS = 315;
constexpr int OUT_LABEL_WIDTH_TWIPS = 1155;
constexpr int OUT_LABEL_HEIGHT_TWIPS = 615;
constexpr int OUT_LEFT_LEFT_TWIPS = 1740;
constexpr int OUT_RIGHT_LEFT_TWIPS = 6660;
constexpr int OUT_LABEL_TOP_TWIPS = 5400;

// The count and status labels stand in one row under the scoreboard, right of the play log.
constexpr int COUNT_ROW_LEFT = 196;
constexpr int COUNT_LABEL_GAP = 2;

// The room a label of the field keeps to the grids and panels around it, in pixels.
constexpr int FIELD_CLEARANCE = 2;

// Colours as the old 0x00BBGGRR longs.
constexpr qint32 GRASS_COLOR = platform::oleRgb(0, 192, 0);
constexpr qint32 DIRT_COLOR = platform::oleRgb(255, 128, 0);
constexpr qint32 LINE_COLOR = platform::oleRgb(255, 255, 255);
constexpr qint32 HINT_BACK_COLOR = 0xC0C0;
constexpr qint32 RUNNER_BACK_COLOR = platform::oleRgb(0, 0, 255);
constexpr qint32 FIELDER_FORE_COLOR = platform::oleRgb(255, 0, 0);

constexpr int BOARD_POINTS = 8;
constexpr int HINT_SUBTLE_POINTS = 12;
constexpr int HINT_BOLD_POINTS = 8;
constexpr int PLAYER_LABEL_POINTS = 12;
constexpr int OUT_LABEL_POINTS = 24;
// A CLEAR takes the hint away only once it has stood this long.
constexpr qint64 HINT_MIN_SHOWN_MS = 1000;

const QString STYLE_SUBTLE = QStringLiteral("SUBTLE");
const QString STYLE_BOLD = QStringLiteral("BOLD");
const QString STYLE_CLEAR = QStringLiteral("CLEAR");

int roundInt(double v)
{
    return int(platform::roundHalfEven(v));
}

QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}

void setBackColor(QWidget* w, qint32 ole)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::colorFromOle(ole));
    w->setPalette(pal);
}

void setForeColor(QWidget* w, qint32 ole)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromOle(ole));
    w->setPalette(pal);
}

void setOpaque(QWidget* w, bool opaque)
{
    w->setAutoFillBackground(opaque);
}

void setBorder(QLabel* label, bool single)
{
    label->setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    label->setLineWidth(1);
}

void setPointSize(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_ownEngine(std::make_unique<scoring::ScoringEngine>())
    , m_engine(m_ownEngine.get())
{
    init();
}

frmMain::frmMain(scoring::ScoringEngine& engine, QWidget* parent)
    : QMainWindow(parent)
    , m_engine(&engine)
{
    init();
}

frmMain::~frmMain()
{
    if (m_playStep) {
        m_engine->setPlayStep(nullptr);
    }
    APPGLOB::setCloseDatabaseHook(nullptr);
    frame::setCurrentGameSource(nullptr);
    m_engine->board().removeObserver(this);
    qApp->removeEventFilter(this);
}

void frmMain::init()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tallyvane"));
    QElapsedTimer steady;
    steady.start();
    m_clock = [steady] {
        return steady.elapsed();
    };
    m_surface = new BoardSurface(this);
    setCentralWidget(m_surface);
    buildControls();
    buildMenus();
    connect(m_surface, &BoardSurface::resized, this, [this] { Form_Resize(); });
    connect(cmdBall, &QPushButton::clicked, this, [this] { cmdBall_Click(); });
    connect(cmdStrike, &QPushButton::clicked, this, [this] { cmdStrike_Click(); });
    connect(cmdFoul, &QPushButton::clicked, this, [this] { cmdFoul_Click(); });
    connect(cmdOut, &QPushButton::clicked, this, [this] { cmdOut_Click(); });
    connect(cmdSubstitute, &QPushButton::clicked, this, [this] { cmdSubstitute_Click(); });
    m_gameLoader = [this](qint32 gameId) {
        fmLoadGame(gameId);
    };
    // A runner between bases (pending labels 7 to 9) keeps the board from closing.
    m_pendingMoveTest = [this] {
        const scoring::BoardModel& b = m_engine->board();
        return b.lblOff[7].visible || b.lblOff[8].visible || b.lblOff[9].visible;
    };
    installInputHandlers();
    connectMenus();
    buildRunnerImages();
    setMinimumSize(twips(MIN_WIDTH_TWIPS), twips(MIN_HEIGHT_TWIPS));
    resize(minimumSize());
    placeHiddenControls();
    fmSetupGrids();
    m_engine->board().addObserver(this);
    drawAll();
    APPGLOB::setCloseDatabaseHook([this] { fmClearGame(); });
    // The program's current game is this board's: code below the engine reads its id through frame.
    frame::setCurrentGameSource([this] {
        const scoring::CurrentGame& game = m_engine->game();
        return frame::CurrentGameView {game.glCurrentGameID, game.gsGameStatus()};
    });
}

int frmMain::twips(int twips) const
{
    return platform::twipsToPixels(twips, logicalDpiX());
}

scoring::ScoringEngine& frmMain::engine()
{
    return *m_engine;
}

// ---- Start-up and shutdown ------------------------------------------------------------------------------

void frmMain::fmStartupLayout()
{
    // Each size passes through the minimum, as the board's resize handling raises it.
    resize(twips(START_WIDTH_TWIPS), height());
    resize(width(), twips(START_HEIGHT_TWIPS));
    APPGLOB::gmCenterForm(this);
}

void frmMain::fmLoadGame(qint32 gameId)
{
    // The engine's loader reports its own failures and never throws; it arranges the grids.
    m_engine->fmLoadGame(gameId);
    placeGrids();
    showGameId();
}

void frmMain::loadGame(qint32 gameId)
{
    m_gameLoader(gameId);
    showGameId();
}

void frmMain::showGameId()
{
    lblgameid->setText(
        m_engine->game().glCurrentGameID > 0 ? QString::number(m_engine->game().glCurrentGameID) : QString());
}

void frmMain::setGameLoader(std::function<void(qint32)> loader)
{
    m_gameLoader = loader ? std::move(loader) : [this](qint32 gameId) {
        fmLoadGame(gameId);
    };
}

void frmMain::fmClearGame()
{
    // An empty game-id label takes the game off the board (the engine's change handler).
    m_engine->setGameIdLabel(QString());
    // A game the label did not name goes too: its rows must not outlive the database.
    m_engine->releaseGame();
    lblgameid->clear();
}

void frmMain::setPendingMoveTest(std::function<bool()> test)
{
    m_pendingMoveTest = std::move(test);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_animating) {
        event->ignore(); // a runner is running: the move is not finished yet
        return;
    }
    if (m_pendingMoveTest && m_pendingMoveTest()) {
        platform::msgBox(QStringLiteral("You must complete the play before exiting"));
        event->ignore();
        return;
    }
    if (APPGLOB::gDatabase.isOpen() && !frame::storeCurrentGame(m_engine->game().glCurrentGameID)) {
        platform::msgBox(QStringLiteral("The current game could not be stored in the settings; the next start "
                                        "will not resume it."),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation);
    }
    const QString closing = APPGLOB::gDatabase.isOpen() ? APPGLOB::gDatabase.path() : QString();
    APPGLOB::gmCloseDatabase();
    if (!closing.isEmpty()) {
        // The next start skips the wait for the whole-file check of a file left as it is now.
        frame::recordCleanClose(closing);
    }
    event->accept();
    emit closed();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeHiddenControls();
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_activated) {
        Form_Activate();
    }
}

// Completes the board the first time it is shown, before start-up loads the current game: the
// play-code dictionary, the line-ups, the grid arrangement, the team colours and the dugouts.
void frmMain::Form_Activate()
{
    m_activated = true;
    if (APPGLOB::giPlayCodeCount == 0) {
        APPGLOB::gmInitPlayCodes();
    }
    m_engine->fmFillRosterGrids();
    fmArrangeGrids();
    m_engine->gmSetGameColors();
    fmDrawDugouts();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (boardInputFilter(watched, event)) {
        return true;
    }
    // A double click on the " Balls:" caption outlines the field labels (lblBallsLabel_DblClick).
    if (watched == lblBallsLabel && event->type() == QEvent::MouseButtonDblClick) {
        fmShowFieldLabels();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::placeHiddenControls()
{
    // Entirely outside the client area, so it can hold the focus without being seen.
    txtSomewhereToGetFocus->move(-10 - txtSomewhereToGetFocus->width(), -10 - txtSomewhereToGetFocus->height());
}

// ---- Controls ---------------------------------------------------------------------------------------

void frmMain::buildControls()
{
    QWidget* s = m_surface;
    // The board's own text is small, as on the old forms; the hint line and the player labels set
    // their sizes themselves. Set before the grids exist: they size their rows from it.
    setPointSize(s, BOARD_POINTS);
    const auto label = [s](const QString& name, const QString& caption = QString()) {
        auto* l = new QLabel(caption, s);
        l->setObjectName(name);
        return l;
    };
    const auto grid = [](QWidget* parent, const QString& name, int rows, int cols) {
        auto* g = new platform::Grid(parent);
        g->setObjectName(name);
        // The columns have the old widths in twips; a condensed face keeps jerseys and headings whole.
        QFont f = g->font();
        f.setStretch(QFont::Condensed);
        g->setFont(f);
        g->setCols(cols);
        g->setRows(rows);
        g->setFixedCols(0);
        g->setFixedRows(1);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return g;
    };

    // Scoreboard across the top: three rows, no scroll bars.
    GrdRHE = grid(s, QStringLiteral("GrdRHE"), 3, 25);
    GrdRHE->setFixedCols(1);
    GrdRHE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GrdRHE->move(0, 0);

    // Count and status.
    lblBallsLabel = label(QStringLiteral("lblBallsLabel"), QStringLiteral(" Balls:"));
    lblBalls = label(QStringLiteral("lblBalls"));
    lblStrikesLabel = label(QStringLiteral("lblStrikesLabel"), QStringLiteral(" Strikes:"));
    lblStrikes = label(QStringLiteral("lblStrikes"));
    lblOutsLabel = label(QStringLiteral("lblOutsLabel"), QStringLiteral(" Outs:"));
    lblOuts = label(QStringLiteral("lblOuts"));
    lblStatusLabel = label(QStringLiteral("lblStatusLabel"), QStringLiteral(" Status:"));
    lblStatus = label(QStringLiteral("lblStatus"));
    lblBallsLabel->installEventFilter(this);
    int x = COUNT_ROW_LEFT;
    for (QLabel* l :
        {lblBallsLabel, lblBalls, lblStrikesLabel, lblStrikes, lblOutsLabel, lblOuts, lblStatusLabel, lblStatus}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        const bool value = l == lblBalls || l == lblStrikes || l == lblOuts || l == lblStatus;
        const int width = value ? (l == lblStatus ? 64 : 18) : l->fontMetrics().horizontalAdvance(l->text()) + 2;
        l->setGeometry(x, 0, width, l->fontMetrics().height() + 2);
        x += width + COUNT_LABEL_GAP;
    }

    // Play log down the left side.
    lstPlayLog = new QListWidget(s);
    lstPlayLog->setObjectName(QStringLiteral("lstPlayLog"));
    lstPlayLog->setGeometry(0, twips(PLAY_LOG_TOP_TWIPS), twips(PLAY_LOG_WIDTH_TWIPS), twips(2535));

    // Pitcher panel at the right: a caption and a grid for each side.
    picPitcher = new QFrame(s);
    picPitcher->setObjectName(QStringLiteral("picPitcher"));
    picPitcher->setFrameShape(QFrame::Panel);
    picPitcher->setFrameShadow(QFrame::Sunken);
    picPitcher->setAutoFillBackground(true);
    picPitcher->setGeometry(
        0, twips(PLAY_LOG_TOP_TWIPS), twips(PITCHER_PANEL_WIDTH_TWIPS), twips(PITCHER_PANEL_HEIGHT_TWIPS));
    const QSize pitcherGrid(twips(PITCHER_GRID_WIDTH_TWIPS), twips(PITCHER_GRID_HEIGHT_TWIPS));
    const int inset = (picPitcher->width() - pitcherGrid.width()) / 2;
    lblAwayPitch = new QLabel(picPitcher);
    lblAwayPitch->setObjectName(QStringLiteral("lblAwayPitch"));
    grdAwayPitch = grid(picPitcher, QStringLiteral("grdAwayPitch"), 10, 5);
    lblHomePitch = new QLabel(picPitcher);
    lblHomePitch->setObjectName(QStringLiteral("lblHomePitch"));
    grdHomePitch = grid(picPitcher, QStringLiteral("grdHomePitch"), 10, 5);
    const int captionHeight = lblAwayPitch->fontMetrics().height() + 4;
    lblAwayPitch->setGeometry(inset + 2, 3, pitcherGrid.width() - 4, captionHeight);
    grdAwayPitch->setGeometry(QRect(QPoint(inset, 3 + captionHeight), pitcherGrid));
    const int second = grdAwayPitch->geometry().bottom() + 4;
    lblHomePitch->setGeometry(inset + 2, second, pitcherGrid.width() - 4, captionHeight);
    grdHomePitch->setGeometry(QRect(QPoint(inset, second + captionHeight), pitcherGrid));

    // Line-up grids in the bottom corners, each with its team-coloured frame behind it.
    const QSize lineup(twips(LINEUP_GRID_WIDTH_TWIPS), twips(LINEUP_GRID_HEIGHT_TWIPS));
    shpBattingColor = new QFrame(s);
    shpBattingColor->setObjectName(QStringLiteral("shpBattingColor"));
    shpDefenseColor = new QFrame(s);
    shpDefenseColor->setObjectName(QStringLiteral("shpDefenseColor"));
    for (QFrame* f : {shpBattingColor, shpDefenseColor}) {
        // Reaches past the window edge on the outer side; only its rim around the grid shows.
        f->resize(lineup.width() + 55, lineup.height() + 30);
        f->setAutoFillBackground(true);
        setBackColor(f, 0xFFFFFF);
    }
    ssBattingOrder = grid(s, QStringLiteral("ssBattingOrder"), 25, 8);
    ssDefense = grid(s, QStringLiteral("ssDefense"), 25, 8);
    ssBattingOrder->resize(lineup);
    ssDefense->resize(lineup);

    // Play buttons and the hint line.
    const QSize button(twips(BUTTON_WIDTH_TWIPS), twips(BUTTON_HEIGHT_TWIPS));
    const auto makeButton = [s, button](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, s);
        b->setObjectName(name);
        b->resize(button);
        return b;
    };
    cmdBall = makeButton(QStringLiteral("cmdBall"), QStringLiteral("&Ball"));
    cmdStrike = makeButton(QStringLiteral("cmdStrike"), QStringLiteral("&Strike"));
    cmdFoul = makeButton(QStringLiteral("cmdFoul"), QStringLiteral("&Foul"));
    cmdSubstitute = makeButton(QStringLiteral("cmdSubstitute"), QStringLiteral("S&ubst"));
    cmdOut = makeButton(QStringLiteral("cmdOut"), QStringLiteral("&Out"));

    lblExplain = label(QStringLiteral("lblExplain"));
    QFont hintFont(QStringLiteral("Arial"));
    hintFont.setBold(true);
    hintFont.setPointSize(HINT_SUBTLE_POINTS);
    lblExplain->setFont(hintFont);
    lblExplain->setAlignment(Qt::AlignCenter);
    setBackColor(lblExplain, HINT_BACK_COLOR);
    setOpaque(lblExplain, false);
    lblExplain->resize(twips(HINT_WIDTH_TWIPS), twips(HINT_HEIGHT_TWIPS));

    // Field labels: drop targets on the spots, the players, the dugouts.
    const QSize baseSize(twips(BASE_LABEL_TWIPS), twips(BASE_LABEL_TWIPS));
    const QSize playerSize(twips(PLAYER_LABEL_TWIPS), twips(PLAYER_LABEL_TWIPS));
    for (int i = 2; i <= 9; ++i) {
        QLabel* l = label(indexed("lblBase", i));
        l->resize(baseSize);
        l->setAlignment(Qt::AlignCenter);
        setBackColor(l, 0xFFFFFF);
        setForeColor(l, 0);
        setBorder(l, true);
        setOpaque(l, true);
        l->hide();
        lblBase[size_t(i)] = l;
    }
    for (int i = 1; i <= 10; ++i) {
        QLabel* l = label(indexed("lblDef", i), QString::number(i));
        l->resize(playerSize);
        l->setAlignment(Qt::AlignCenter);
        setPointSize(l, PLAYER_LABEL_POINTS);
        setForeColor(l, FIELDER_FORE_COLOR);
        setOpaque(l, false);
        l->hide();
        lblDef[size_t(i)] = l;
    }
    for (int i = 1; i <= 9; ++i) {
        QLabel* l = label(indexed("lblOff", i), QString::number(i));
        l->setAlignment(Qt::AlignCenter);
        setPointSize(l, PLAYER_LABEL_POINTS);
        setBackColor(l, RUNNER_BACK_COLOR);
        setForeColor(l, 0xFFFFFF);
        setBorder(l, true);
        // A two-digit jersey reads whole inside the border, however wide this font draws it.
        const int jersey = l->fontMetrics().size(0, QStringLiteral("00")).width() + 2 * l->frameWidth();
        l->resize(std::max(playerSize.width(), jersey), playerSize.height());
        setOpaque(l, true);
        l->hide();
        lblOff[size_t(i)] = l;
    }
    for (int i : {1, 3}) {
        QLabel* l = label(indexed("lblDugout", i));
        setOpaque(l, false);
        lblDugout[size_t(i)] = l;
    }
    const QSize outSize(twips(OUT_LABEL_WIDTH_TWIPS), twips(OUT_LABEL_HEIGHT_TWIPS));
    lblOutLeft = label(QStringLiteral("lblOutLeft"), QStringLiteral("OUT"));
    lblOutRight = label(QStringLiteral("lblOutRight"), QStringLiteral("OUT"));
    lblOutLeft->setGeometry(QRect(QPoint(twips(OUT_LEFT_LEFT_TWIPS), twips(OUT_LABEL_TOP_TWIPS)), outSize));
    lblOutRight->setGeometry(QRect(QPoint(twips(OUT_RIGHT_LEFT_TWIPS), twips(OUT_LABEL_TOP_TWIPS)), outSize));
    for (QLabel* l : {lblOutLeft, lblOutRight}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(OUT_LABEL_POINTS);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        setBorder(l, true);
        l->hide();
    }

    // A text box that takes the focus so that no button keeps it; out of sight, but shown, since a
    // hidden widget cannot hold the focus.
    txtSomewhereToGetFocus = new QLineEdit(s);
    txtSomewhereToGetFocus->setObjectName(QStringLiteral("txtSomewhereToGetFocus"));

    lblgameid = label(QStringLiteral("lblgameid"));
    lblgameid->hide();
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    // A menu and the action that opens it carry the same name, so the enabled state of a top-level
    // menu and of an item is read the same way.
    const auto named = [](QMenu* m, const QString& name) {
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    const auto menu = [bar, named](const QString& name, const QString& caption) {
        return named(bar->addMenu(caption), name);
    };
    const auto submenu = [named](QMenu* parentMenu, const QString& name, const QString& caption) {
        return named(parentMenu->addMenu(caption), name);
    };
    const auto item = [](QMenu* m, const QString& name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    const auto separator = [](QMenu* m, const QString& name) {
        m->addSeparator()->setObjectName(name);
    };

    mnuFile = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuContact = submenu(mnuFile, QStringLiteral("mnuContact"), QStringLiteral("&Contact Ruvata"));
    mnuFetch = item(mnuContact, QStringLiteral("mnuFetch"), QStringLiteral("&Fetch Rosters / Schedules"));
    mnuSendGames = item(mnuContact, QStringLiteral("mnuSendGames"), QStringLiteral("&Send Game Results"));
    separator(mnuFile, QStringLiteral("mnuFileLine3"));
    mnuReports = item(mnuFile, QStringLiteral("mnuReports"), QStringLiteral("Design &Reports..."));
    mnuMaint = item(mnuFile, QStringLiteral("mnuMaint"), QStringLiteral("&Setup System..."));
    mnuUtil = submenu(mnuFile, QStringLiteral("mnuUtil"), QStringLiteral("&Utilities"));
    mnuBackup = item(mnuUtil, QStringLiteral("mnuBackup"), QStringLiteral("&Backup"));
    mnuRestore = item(mnuUtil, QStringLiteral("mnuRestore"), QStringLiteral("&Restore"));
    mnuRepair = item(mnuUtil, QStringLiteral("mnuRepair"), QStringLiteral("Re&pair"));
    separator(mnuFile, QStringLiteral("mnuFileLine1"));
    mnuMaintSeason = item(mnuFile, QStringLiteral("mnuMaintSeason"), QStringLiteral("&New Season..."));
    separator(mnuFile, QStringLiteral("mnuFileLine2"));
    mnuFileExit = item(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"));

    mnuLeague = menu(QStringLiteral("mnuLeague"), QStringLiteral("&League"));
    mnuLeagueInfo = item(mnuLeague, QStringLiteral("mnuLeagueInfo"), QStringLiteral("&League Information"));
    mnuTeamNew = item(mnuLeague, QStringLiteral("mnuTeamNew"), QStringLiteral("Create/Edit &Teams"));
    mnuEvents = item(mnuLeague, QStringLiteral("mnuEvents"), QStringLiteral("View &Events"));

    mnuGame = menu(QStringLiteral("mnuGame"), QStringLiteral("&Game"));
    mnuGameNew = item(mnuGame, QStringLiteral("mnuGameNew"), QStringLiteral("C&reate / Edit / Select Games ..."));
    mnuGameStart = item(mnuGame, QStringLiteral("mnuGameStart"), QStringLiteral("&Start"));
    mnuFinalize = item(mnuGame, QStringLiteral("mnuFinalize"), QStringLiteral("&Finalize..."));
    mnuUnfinalize = item(mnuGame, QStringLiteral("mnuUnfinalize"), QStringLiteral("&Unfinalize..."));
    mnuUnfinalize->setEnabled(false);
    mnuComments = item(mnuGame, QStringLiteral("mnuComments"), QStringLiteral("&Comments..."));
    mnuTeam = submenu(mnuGame, QStringLiteral("mnuTeam"), QStringLiteral("&Team Line Ups"));
    mnuTeamHomeRoster = item(mnuTeam, QStringLiteral("mnuTeamHomeRoster"), QStringLiteral("&Home"));
    mnuTeamAwayRoster = item(mnuTeam, QStringLiteral("mnuTeamAwayRoster"), QStringLiteral("&Away"));

    mnuPlay = menu(QStringLiteral("mnuPlay"), QStringLiteral("&Play"));
    mnuPlaySkip = item(mnuPlay, QStringLiteral("mnuPlaySkip"), QStringLiteral("&Skip Batter..."));
    mnuUndo = item(mnuPlay, QStringLiteral("mnuUndo"), QStringLiteral("&Undo Play..."));
    mnuTieBreak = item(mnuPlay, QStringLiteral("mnuTieBreak"), QStringLiteral("&Tie Break..."));
    mnuSwitchInnings = item(mnuPlay, QStringLiteral("mnuSwitchInnings"), QStringLiteral("S&witch Innings..."));

    mnuWindow = menu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    mnuBattingOrder = item(mnuWindow, QStringLiteral("mnuBattingOrder"), QStringLiteral("&Offense"));
    mnuDefense = item(mnuWindow, QStringLiteral("mnuDefense"), QStringLiteral("&Defense"));
    mnuPlaylog = item(mnuWindow, QStringLiteral("mnuPlaylog"), QStringLiteral("Play &Log"));
    mnuWinPitcher = item(mnuWindow, QStringLiteral("mnuWinPitcher"), QStringLiteral("&Pitcher Stats"));
    mnuScoreBoard = item(mnuWindow, QStringLiteral("mnuScoreBoard"), QStringLiteral("&ScoreBoard"));
    for (QAction* a : {mnuBattingOrder, mnuDefense, mnuPlaylog, mnuWinPitcher, mnuScoreBoard}) {
        a->setCheckable(true);
    }
    mnuScoreBoard->setChecked(true);

    mnuHelp = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuQuick = item(mnuHelp, QStringLiteral("mnuQuick"), QStringLiteral("&Quick Reference Card"));
    mnuQuickStart = item(mnuHelp, QStringLiteral("mnuQuickStart"), QStringLiteral("Quick &Start Guide"));
    mnuHelpRuleCont = item(mnuHelp, QStringLiteral("mnuHelpRuleCont"), QStringLiteral("&Rules Contents"));
    mnuHelpRuleSearch = item(mnuHelp, QStringLiteral("mnuHelpRuleSearch"), QStringLiteral("R&ules Search..."));
    for (QAction* a : {mnuHelpRuleCont, mnuHelpRuleSearch}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    mnuHelpContents = item(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"));
    mnuGotoWebsite = item(mnuHelp, QStringLiteral("mnuGotoWebsite"), QStringLiteral("Go To Tallyvane &Website"));
    separator(mnuHelp, QStringLiteral("mnuHelpLine"));
    mnuHelpAbout = item(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About"));
}

// ---- Grids and layout ---------------------------------------------------------------------------------

void frmMain::fmSetupGrids()
{
    const double twipsPerPixel = platform::twipsPerPixel(logicalDpiX());
    const auto toTwips = [this](int pixels) {
        return platform::pixelsToTwips(pixels, logicalDpiX());
    };

    // Scoreboard as wide as the window; the inning and total columns share what the team column
    // leaves, less a pixel each for the grid line, and "lob" is a little wider.
    GrdRHE->resize(width(), GrdRHE->height());
    const int w = toTwips(GrdRHE->width());
    const int teamWidth = roundInt(w * 0.31);
    GrdRHE->setColWidth(0, teamWidth);
    GrdRHE->setColAlignment(0, Qt::AlignCenter);
    GrdRHE->setFixedAlignment(0, Qt::AlignCenter);
    const int cols = GrdRHE->cols();
    const int inning = roundInt(double(w - teamWidth) / cols - twipsPerPixel);
    for (int c = 1; c < cols; ++c) {
        GrdRHE->setColWidth(c, inning);
        GrdRHE->setColAlignment(c, Qt::AlignCenter);
        GrdRHE->setFixedAlignment(c, Qt::AlignCenter);
    }
    GrdRHE->setColWidth(cols - 1, roundInt(inning * 1.3));
    int height = 2 * GrdRHE->frameWidth();
    for (int r = 0; r < GrdRHE->rows(); ++r) {
        height += GrdRHE->QTableWidget::rowHeight(r);
    }
    GrdRHE->resize(GrdRHE->width(), height);

    for (platform::Grid* g : {grdAwayPitch, grdHomePitch}) {
        const int gw = toTwips(g->width());
        g->setColWidth(0, roundInt(gw * 0.49));
        for (int c = 1; c <= 3; ++c) {
            g->setColWidth(c, roundInt(gw * 0.13));
            g->setColAlignment(c, Qt::AlignCenter);
            g->setFixedAlignment(c, Qt::AlignCenter);
        }
        g->setColumnHidden(scoring::PITCH_NUM, true);
    }
    for (platform::Grid* g : {ssBattingOrder, ssDefense}) {
        const int gw = toTwips(g->width());
        const double share[] = {0.13, 0.13, 0.10, 0.50};
        for (int c = 0; c < 4; ++c) {
            g->setColWidth(c, roundInt(gw * share[c]));
        }
        // Desc, Bats and the player id are kept for the board's rules, not shown.
        for (int c = scoring::LINEUP_DESC; c < g->cols(); ++c) {
            g->setColumnHidden(c, true);
        }
    }
    fmShowScoreboard(!GrdRHE->isHidden());
}

void frmMain::fmShowScoreboard(bool show)
{
    GrdRHE->setVisible(show);
    const int y = show ? GrdRHE->height() + 3 : 3;
    for (QLabel* l :
        {lblBallsLabel, lblBalls, lblStrikesLabel, lblStrikes, lblOutsLabel, lblOuts, lblStatusLabel, lblStatus}) {
        l->move(l->x(), y);
    }
}

void frmMain::fmRefreshRosters()
{
    m_engine->fmRefreshRosters();
}

void frmMain::fmArrangeGrids()
{
    m_engine->fmArrangeGrids();
    placeGrids();
}

void frmMain::placeGrids()
{
    const QSize s = m_surface->size();
    const scoring::BoardModel& board = m_engine->board();
    const auto placeGrid = [&s](platform::Grid* grid, QFrame* frame, bool onRight) {
        const int top = s.height() - grid->height() - 3;
        if (onRight) {
            grid->move(s.width() - grid->width() - 3, top);
            frame->move(grid->x() - 10, top - 15);
        } else {
            grid->move(3, top);
            frame->move(-45, top - 15);
        }
    };
    if (m_arranged) {
        const int offset = board.bBattingOnRight ? m_field.iDueUpOffset : -m_field.iDueUpOffset;
        lblOff[1]->move(lblOff[6]->x() + offset, lblOff[1]->y());
    }
    placeGrid(ssDefense, shpDefenseColor, !board.bBattingOnRight);
    placeGrid(ssBattingOrder, shpBattingColor, board.bBattingOnRight);
    shpBattingColor->lower();
    shpDefenseColor->lower();
    lstPlayLog->resize(lstPlayLog->width(), std::max(0, shpDefenseColor->y() - lstPlayLog->y() - 5));
    picPitcher->move(s.width() - picPitcher->width(), picPitcher->y());
    // The hint may have been shown before the board took its size (the welcome hint at start-up):
    // keep it centred as fmExplain placed it.
    lblExplain->move(roundInt((s.width() - lblExplain->width()) / 2.0), s.height() - lblExplain->height() - 3);
    cmdFoul->move(roundInt((s.width() - cmdFoul->width()) / 2.0), cmdFoul->y());
    cmdStrike->move(cmdFoul->x() - cmdStrike->width() - 2, cmdStrike->y());
    cmdBall->move(cmdStrike->x() - cmdBall->width() - 2, cmdBall->y());
    cmdSubstitute->move(cmdFoul->x() + cmdFoul->width() + 2, cmdSubstitute->y());
    cmdOut->move(cmdSubstitute->x() + cmdSubstitute->width() + 2, cmdOut->y());
    for (QPushButton* b : {cmdBall, cmdStrike, cmdFoul, cmdSubstitute, cmdOut}) {
        b->move(b->x(), lblExplain->y() - b->height() - 2);
    }
}

void frmMain::Form_Resize()
{
    if (isMinimized()) {
        return;
    }
    // The minimum size is only a hint: a tiling window manager gives the board the tile it has,
    // smaller or not, and asking it for more only starts a tug of war. The board arranges itself in
    // whatever size it is given; the field fits itself between the grids (fmArrangeField).
    m_surface->resizeImage();
    lneBallHitTo->setGeometry(m_surface->rect());
    {
        QPainter p(&m_surface->image());
        FLDDRAW::fdDrawBar(
            p, {0, m_surface->height()}, qint16(m_surface->width()), qint16(m_surface->height()), 0, GRASS_COLOR);
    }
    fmArrangeGrids();
    fmArrangeField();
}

// ---- The field ----------------------------------------------------------------------------------------

void frmMain::fmArrangeField()
{
    board::FieldFrame frame;
    frame.playLogTop = lstPlayLog->y();
    frame.ballButtonBottom = cmdBall->y() + cmdBall->height();
    frame.innerWidth = m_surface->width();
    frame.defenseWidth = ssDefense->width();
    frame.battingWidth = ssBattingOrder->width();
    // On a narrow or short board the field is drawn smaller, so that no label of it stands on a grid
    // or panel; what even the smallest field cannot keep clear is covered by them (placeFieldLabels).
    QList<QRect> obstacles;
    for (const QWidget* w : fieldObstacles()) {
        if (!w->isHidden()) {
            obstacles << w->geometry();
        }
    }
    m_field = board::FieldGeometry::fitted(
        frame, {lblBase[2]->size(), lblOff[2]->size(), lblDef[1]->size()}, obstacles, FIELD_CLEARANCE);
    {
        QPainter p(&m_surface->image());
        board::paintFieldPicture(p, m_field, APPGLOB::giSportType, {GRASS_COLOR, DIRT_COLOR, LINE_COLOR});
    }
    m_drawnBases = board::DrawnBases(m_field);
    m_arranged = true;
    placeFieldLabels();
    m_engine->gmSetGameColors();
    fmDrawDugouts();
}

void frmMain::placeFieldLabels()
{
    const scoring::BoardModel& board = m_engine->board();
    for (int i = 2; i <= 9; ++i) {
        QLabel* l = lblBase[size_t(i)];
        l->setGeometry(m_field.baseLabel(i, l->size()));
        setOpaque(l, false);
        if (i >= 3 && i <= 6) {
            l->show();
        } else if (i >= 7) {
            l->hide();
        }
        if (i != 2) {
            setBorder(l, false);
        }
    }
    // Label i is the fielder at position i (the engine fills them by position).
    for (int i = 1; i <= scoring::FIELDER_COUNT; ++i) {
        QLabel* l = lblDef[size_t(i)];
        l->setGeometry(m_field.fielderLabel(i, l->size()));
    }
    lblOff[2]->setGeometry(
        board::FieldGeometry::batterLabel(lblBase[2]->geometry(), lblOff[2]->size(), board.sBatterBats == u"L"));
    for (int i = 3; i <= 9; ++i) {
        lblOff[size_t(i)]->move(lblBase[size_t(i)]->pos());
    }
    for (int i = 2; i <= 9; ++i) {
        lblOff[size_t(i)]->raise();
    }
    lblOff[1]->setGeometry(m_field.dueUpLabel(lblOff[6]->geometry(), lblOff[1]->size(), board.bBattingOnRight));
    // The grids stand over the field: a label the field could not keep clear of them is cut off,
    // never drawn over their text. The team-coloured frames stay behind their grids; the hint line
    // stays in front of all.
    for (QWidget* w : fieldObstacles()) {
        if (w != shpBattingColor && w != shpDefenseColor) {
            w->raise();
        }
    }
    lblExplain->raise();
}

QList<QWidget*> frmMain::fieldObstacles() const
{
    return {GrdRHE, lstPlayLog, picPitcher, shpBattingColor, shpDefenseColor, ssBattingOrder, ssDefense};
}

void frmMain::fmDrawDugouts()
{
    if (!m_arranged) {
        return;
    }
    {
        QPainter p(&m_surface->image());
        board::paintDugouts(p,
            m_field,
            m_engine->game().gsHomeSide,
            m_engine->game().glHomeBackColor,
            m_engine->game().glVisitorBackColor);
    }
    lblDugout[1]->setGeometry(m_field.dugoutLabel(1));
    lblDugout[3]->setGeometry(m_field.dugoutLabel(3));
    m_surface->update();
}

void frmMain::fmShowFieldLabels()
{
    for (int i : {1, 3}) {
        lblDugout[size_t(i)]->setFrameShape(QFrame::Box);
    }
    for (int i = 2; i <= 9; ++i) {
        setBorder(lblBase[size_t(i)], true);
    }
    for (int i = 1; i <= 9; ++i) {
        setBorder(lblOff[size_t(i)], true);
        setBorder(lblDef[size_t(i)], true);
    }
}

const board::FieldGeometry& frmMain::field() const
{
    return m_field;
}

const QImage& frmMain::fieldImage() const
{
    return m_surface->image();
}

qint32 frmMain::lGrassColor() const
{
    return GRASS_COLOR;
}

qint32 frmMain::lDirtColor() const
{
    return DIRT_COLOR;
}

qint32 frmMain::lLineColor() const
{
    return LINE_COLOR;
}

// ---- Hint line ----------------------------------------------------------------------------------------

void frmMain::fmExplain(const QString& text, const QString& style)
{
    lblExplain->raise();
    const QString s = style.toUpper();
    const auto subtle = [this, &text] {
        lblExplain->setText(text);
        setBorder(lblExplain, false);
        setPointSize(lblExplain, HINT_SUBTLE_POINTS);
        setOpaque(lblExplain, false);
    };
    if (s == STYLE_SUBTLE) {
        subtle();
        m_hintShown = true;
        m_hintShownAt = m_clock();
    } else if (s == STYLE_BOLD) {
        lblExplain->setText(text);
        setBorder(lblExplain, true);
        setPointSize(lblExplain, HINT_BOLD_POINTS);
        setOpaque(lblExplain, true);
        m_hintShown = true;
        m_hintShownAt = m_clock();
    } else if (s == STYLE_CLEAR) {
        // Measured as elapsed time: a hint stands for at least a second, whatever the clock shows.
        if (!m_hintShown || m_clock() - m_hintShownAt >= HINT_MIN_SHOWN_MS) {
            subtle();
            m_hintShown = false;
            m_hintKey.clear();
        }
    }
    lblExplain->adjustSize();
    lblExplain->move(roundInt((m_surface->width() - lblExplain->width()) / 2.0), lblExplain->y());
}

QString frmMain::sHintKey() const
{
    return m_hintKey;
}

void frmMain::setHintKey(const QString& key)
{
    m_hintKey = key;
}

void frmMain::setHintClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

// ---- Commands -----------------------------------------------------------------------------------------

void frmMain::fmEnablePitchButtons(bool& enable)
{
    m_engine->fmEnablePitchButtons(enable);
    txtSomewhereToGetFocus->setFocus();
}

void frmMain::runCommand(const QString& title, const std::function<void()>& command)
{
    try {
        command();
    } catch (const dao::Error& e) {
        // A full disk is told as such, naming it: the engine's write is undone whole, so the game is
        // as it was and the same entry can be made again once there is room.
        QString text;
        if (frame::isDiskFull(e)) {
            const frame::FullDiskWords full = frame::fullDiskWords();
            text = QStringLiteral("The %1 could not be recorded: %2.\nNothing has been changed; %3, then enter it "
                                  "again.")
                       .arg(title.toLower(), full.cause, full.remedy);
        } else {
            text = QStringLiteral("The database refused the change.\n") + e.text();
        }
        platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, title);
    }
}

void frmMain::cmdBall_Click()
{
    runCommand(QStringLiteral("Ball"), [this] { m_engine->cmdBall_Click(); });
}

void frmMain::cmdStrike_Click()
{
    runCommand(QStringLiteral("Strike"), [this] { m_engine->cmdStrike_Click(); });
}

void frmMain::cmdFoul_Click()
{
    runCommand(QStringLiteral("Foul"), [this] { m_engine->cmdFoul_Click(); });
}

void frmMain::cmdOut_Click()
{
    runCommand(QStringLiteral("Out"), [this] { m_engine->cmdOut_Click(); });
}

// Substitutions need every runner on a base: a move left between bases would be written after the
// substitution rows and replayed against the wrong line-up.
void frmMain::cmdSubstitute_Click()
{
    const auto open = opener(&board::Windows::substitute);
    const scoring::BoardModel& board = m_engine->board();
    const scoring::GameStatus status = m_engine->gameStatus();
    if (!open || board.bPlayWriterBusy || status == scoring::GameStatus::None || status == scoring::GameStatus::Sched) {
        return;
    }
    for (int spot = scoring::SPOT_PENDING_FIRST; spot <= scoring::SPOT_LAST; ++spot) {
        if (board.lblOff[size_t(spot)].visible) {
            platform::msgBox(QStringLiteral("No substitutions allowed with players between bases"));
            return;
        }
    }
    runWindow(QStringLiteral("Substitutions"), open);
}

// ---- Drawing the model --------------------------------------------------------------------------------

void frmMain::boardChanged(scoring::BoardPart part)
{
    using scoring::BoardPart;
    switch (part) {
    case BoardPart::Runners:
        drawRunners();
        break;
    case BoardPart::Fielders:
        drawFielders();
        break;
    case BoardPart::Count:
        drawCount();
        break;
    case BoardPart::Lineups:
        drawLineups();
        break;
    case BoardPart::Scoreboard:
        drawScoreboard();
        break;
    case BoardPart::PlayLog:
        drawPlayLog();
        break;
    case BoardPart::Pitchers:
        drawPitchers();
        break;
    case BoardPart::Controls:
        drawControls();
        break;
    case BoardPart::Colors:
        drawColors();
        break;
    case BoardPart::Game:
        drawAll();
        break;
    }
}

void frmMain::drawAll()
{
    drawLineups();
    drawRunners();
    drawFielders();
    drawCount();
    drawScoreboard();
    drawPlayLog();
    drawPitchers();
    drawControls();
    drawColors();
    // The label names the current game whether the loader wrote the model's copy or not.
    if (!m_engine->board().Caption.isEmpty()) {
        setWindowTitle(m_engine->board().Caption);
    }
    const QString& modelId = m_engine->board().lblgameid;
    lblgameid->setText(modelId.isEmpty() && m_engine->game().glCurrentGameID > 0
            ? QString::number(m_engine->game().glCurrentGameID)
            : modelId);
}

void frmMain::drawRunners()
{
    const scoring::BoardModel& board = m_engine->board();
    for (int i = 1; i <= scoring::SPOT_LAST; ++i) {
        const scoring::BoardLabel& m = board.lblOff[size_t(i)];
        QLabel* l = lblOff[size_t(i)];
        l->setText(m.caption);
        l->setVisible(m.visible);
    }
    if (!board.lneBallHitToVisible) {
        hideHitLine(); // a play was accepted
    }
    if (m_arranged) {
        // The batter stands on the side his Bats value names.
        lblOff[2]->setGeometry(
            board::FieldGeometry::batterLabel(lblBase[2]->geometry(), lblOff[2]->size(), board.sBatterBats == u"L"));
    }
}

void frmMain::drawFielders()
{
    const scoring::BoardModel& board = m_engine->board();
    for (int i = 1; i <= scoring::FIELDER_COUNT; ++i) {
        const scoring::BoardLabel& m = board.lblDef[size_t(i)];
        QLabel* l = lblDef[size_t(i)];
        l->setText(m.caption);
        l->setVisible(m.visible);
    }
}

void frmMain::drawCount()
{
    const scoring::BoardModel& board = m_engine->board();
    lblBalls->setText(board.lblBalls);
    lblStrikes->setText(board.lblStrikes);
    lblOuts->setText(board.lblOuts);
    lblStatus->setText(board.lblStatus);
}

void frmMain::copyGrid(const scoring::BoardGrid& from, platform::Grid* to)
{
    if (to->cols() != from.cols()) {
        to->setCols(from.cols());
    }
    if (to->rows() != from.rows()) {
        to->setRows(from.rows());
    }
    to->setFixedRows(from.fixedRows());
    for (int r = 0; r < from.rows(); ++r) {
        for (int c = 0; c < from.cols(); ++c) {
            const QString text = from.textMatrix(r, c);
            if (to->textMatrix(r, c) != text) {
                to->setTextMatrix(r, c, text);
            }
        }
    }
    // The board shows no cell as selected: the engine's current cell is where it reads and writes.
    to->selectRange(1, 1, 0, 0);
}

void frmMain::drawLineups()
{
    const scoring::BoardModel& board = m_engine->board();
    copyGrid(board.ssBattingOrder, ssBattingOrder);
    copyGrid(board.ssDefense, ssDefense);
    placeGrids();
    showBattersRow();
}

void frmMain::showBattersRow()
{
    const scoring::BoardModel& board = m_engine->board();
    int row = board.ssBattingOrder.row;
    // A refill of the line-ups (a substitution) leaves the engine's current cell on the first row:
    // the grid shows the row of the slot that is due up.
    const qint16 slot = board.lblOff[scoring::SPOT_DUE_UP].visible ? m_engine->tagInfo(scoring::SPOT_DUE_UP).slot : 0;
    for (int r = ssBattingOrder->fixedRows(); slot > 0 && r < ssBattingOrder->rows(); ++r) {
        if (ssBattingOrder->textMatrix(r, scoring::LINEUP_ORD).toInt() == slot) {
            row = r;
            break;
        }
    }
    if (row < ssBattingOrder->fixedRows() || row >= ssBattingOrder->rows()) {
        return;
    }
    const QModelIndex cell = ssBattingOrder->model()->index(row, scoring::LINEUP_ORD);
    ssBattingOrder->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    ssBattingOrder->scrollTo(cell);
}

void frmMain::drawScoreboard()
{
    copyGrid(m_engine->board().GrdRHE, GrdRHE);
}

void frmMain::drawPlayLog()
{
    const scoring::PlayLogList& log = m_engine->board().lstPlayLog;
    const int n = log.count();
    while (lstPlayLog->count() > n) {
        delete lstPlayLog->takeItem(lstPlayLog->count() - 1);
    }
    for (int i = 0; i < n; ++i) {
        const QString& text = log.item(i).text;
        if (i < lstPlayLog->count()) {
            if (lstPlayLog->item(i)->text() != text) {
                lstPlayLog->item(i)->setText(text);
            }
        } else {
            lstPlayLog->addItem(text);
        }
    }
    if (log.listIndex >= 0 && log.listIndex < n) {
        lstPlayLog->setCurrentRow(log.listIndex);
    }
    if (log.topIndex >= 0 && log.topIndex < n) {
        lstPlayLog->scrollToItem(lstPlayLog->item(log.topIndex), QAbstractItemView::PositionAtTop);
    }
}

void frmMain::drawPitchers()
{
    const scoring::BoardModel& board = m_engine->board();
    copyGrid(board.grdAwayPitch, grdAwayPitch);
    copyGrid(board.grdHomePitch, grdHomePitch);
    lblAwayPitch->setText(board.lblAwayPitch);
    lblHomePitch->setText(board.lblHomePitch);
}

void frmMain::drawControls()
{
    scoring::BoardModel& board = m_engine->board();
    // A play panel has been answered (accepted or cancelled): its hit location is used up, so that
    // it neither pre-fills a later panel nor takes a later strikeout from the catcher.
    if (m_drawnEntryState == 2 && board.iPlayEntryState != 2) {
        board.iHitLocation = 0;
        hideHitLine();
    }
    m_drawnEntryState = board.iPlayEntryState;
    const scoring::BoardControls& c = board.controls;
    // Without a game nothing can be scored: the engine's states apply to a loaded game only.
    const bool game = m_engine->game().glCurrentGameID > 0;
    cmdBall->setEnabled(game && c.cmdBall);
    cmdStrike->setEnabled(game && c.cmdStrike);
    cmdFoul->setEnabled(game && c.cmdFoul);
    cmdOut->setEnabled(game && c.cmdOut);
    cmdSubstitute->setEnabled(game && c.cmdSubstitute && bool(opener(&board::Windows::substitute)));
    mnuFile->menuAction()->setEnabled(c.mnuFile);
    mnuReports->setEnabled(c.mnuReports);
    mnuMaint->setEnabled(c.mnuMaint);
    mnuLeague->menuAction()->setEnabled(c.mnuLeague);
    mnuEvents->setEnabled(c.mnuEvents);
    mnuGame->menuAction()->setEnabled(c.mnuGame);
    mnuTeam->menuAction()->setEnabled(c.mnuTeam);
    mnuPlay->menuAction()->setEnabled(game && c.mnuPlay);
    mnuUndo->setEnabled(game && c.mnuUndo);
    mnuWindow->menuAction()->setEnabled(c.mnuWindow);
    mnuFinalize->setEnabled(game && c.mnuFinalize);
    mnuUnfinalize->setEnabled(game && c.mnuUnfinalize);
    applyAvailability();
}

void frmMain::drawColors()
{
    const scoring::BoardModel& board = m_engine->board();
    // On the opaque runner labels a number colour too close to the uniform's is drawn in black or
    // white; the stored pair, which the engine compares to tell its labels apart, stays as it is.
    const auto paintLabel = [](QLabel* label, const scoring::BoardLabel& model) {
        setBackColor(label, model.backColor);
        setForeColor(label, platform::readableInk(model.backColor, model.foreColor));
    };
    for (int i = 1; i <= scoring::SPOT_LAST; ++i) {
        paintLabel(lblOff[size_t(i)], board.lblOff[size_t(i)]);
    }
    // A fielder's label is transparent: its number stands on the field, on grass or dirt, and never
    // on the uniform, so it is on those that it must read.
    for (int i = 1; i <= scoring::FIELDER_COUNT; ++i) {
        const scoring::BoardLabel& model = board.lblDef[size_t(i)];
        setBackColor(lblDef[size_t(i)], model.backColor);
        setForeColor(lblDef[size_t(i)], platform::readableInk({GRASS_COLOR, DIRT_COLOR}, model.foreColor));
    }
    setBackColor(shpBattingColor, board.shpBattingColor);
    setBackColor(shpDefenseColor, board.shpDefenseColor);
    // The line-up grids write the team's number colour on their own white (or, for white numbers,
    // grey) background, by the same rule: a near-white or yellow number would leave the grid blank.
    const auto paintGrid = [](platform::Grid* grid, const scoring::BoardGrid& model) {
        grid->setForeColor(platform::colorFromOle(platform::readableInk(model.backColor, model.foreColor)));
        grid->setBackColor(platform::colorFromOle(model.backColor));
    };
    paintGrid(ssBattingOrder, board.ssBattingOrder);
    paintGrid(ssDefense, board.ssDefense);
    fmDrawDugouts();
}
