/*
 * Runs the game dialog. A grid lists games by the chosen sort and filter, above an editor for one
 * game on two pages, with buttons and menus to save, make current, delete, report, sort and
 * filter. Picking a row runs loadRow and then showGame, which fills the controls and keeps the
 * record as read in m_loaded for fmSaveGame to pass along. lblID holds the shown game's id as
 * text, empty for a new game, and the actions that need a game test it. vGameIDs maps grid rows to
 * ids, and bFilling keeps the row-change handler quiet while the grid refills or a row loads.
 * Report and tool windows come as optional functions from the windows object.
 */
#include "games/ui/frmGame.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "frame/ui/LetterBoxValidator.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "games/JulDate.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGameIncl.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Grid.h"
#include "roster/GameDeletion.h"
#include "roster/LineUp.h"
#include "roster/ui/RosterUi.h"
#include "roster/ui/frmRoster.h"
#include "statistics/ui/frmNewStat.h"

namespace {

using roster::ui::makeBox;
using roster::ui::makeButton;
using roster::ui::makeItem;

// The base window title: showGame appends " -- Game #" and the id, and fmClearFields restores this
// plain form.
const QString TITLE = QStringLiteral("Game Information");
const QString NO_GAME = QStringLiteral("No Game Selected");
const QString SELECT_FOR_REPORT = QStringLiteral("Select a game before trying to produce a report.");
// FINAL and SCHED are compared as exact strings against lblStatus and the stored status by
// lockTeams, mnuStats_Click and mnuExport_Click.
const QString FINAL = frame::gameStatusText(frame::GameStatus::Final);
const QString SCHED = frame::gameStatusText(frame::GameStatus::Sched);
// The keys eventFilter accepts in the date and time boxes. Any other printable key beeps and is
// dropped, and the time set allows a space and the letters of "am" and "pm" in either case, as in
// "7:30 pm".
const QString DATE_KEYS = QStringLiteral("0123456789/");
const QString TIME_KEYS = QStringLiteral("0123456789 :ampAMP");
constexpr int SCORE_BOX_WIDTH = 36; // pixels: the run, hit and error boxes and their captions

// Makes a label owned by parent; the object name is set only when one is given, so plain captions
// stay unnamed.
QLabel* caption(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name) {
        label->setObjectName(QLatin1String(name));
    }
    return label;
}

} // namespace

// m_windows is held by reference, so the windows object must outlive the dialog. buildMenus must
// follow buildControls because it puts the menu bar into the layout that buildControls creates.
// The list is read with the current filter before the editor is cleared to a new game.
frmGame::frmGame(games::GameWindows& windows, QWidget* parent)
    : QDialog(parent)
    , m_windows(windows)
{
    // The busy pointer covers the whole construction, including the team and game queries, and is
    // restored when busy leaves scope.
    APPGLOB::BusyPointer busy;
    setObjectName(QStringLiteral("frmGame"));
    setWindowTitle(TITLE);
    buildControls();
    buildMenus();
    fmLoadTeams();
    rebuildList(m_filter, QStringLiteral("Error filling game grid"), QStringLiteral("Game New/Edit"));
    fmClearFields();
    // A freshly opened dialog shows no game, so the current-game mark and the menu check both
    // start off.
    showCurrentMark(false);
    fmShowDetailsPage();
    cmdSave->setDefault(true);
    txtDate->setFocus();
}

frmGame::~frmGame() = default;

// Entry i is the id of the game in grid row i. The header row, and the blank row of an empty list,
// hold 0.
const std::vector<qint32>& frmGame::gameIds() const
{
    return vGameIDs;
}

void frmGame::buildControls()
{
    // The two page tabs are checkable buttons. fmShowDetailsPage and fmShowCommentsPage keep
    // exactly one of them pressed.
    cmdFrame1 = makeButton(this, "cmdFrame1", QStringLiteral("Game Details"));
    cmdFrame2 = makeButton(this, "cmdFrame2", QStringLiteral("Comments && Umpires"));
    for (QPushButton* tab : {cmdFrame1, cmdFrame2}) {
        QFont bold = tab->font();
        bold.setBold(true);
        tab->setFont(bold);
        tab->setCheckable(true);
    }
    // The stacked widget shows one page at a time, and the hidden page's controls take no focus.
    // That is why eventFilter switches pages at the tab-order crossings.
    pages = new QStackedWidget(this);
    Frame1 = new QWidget(pages);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QWidget(pages);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    pages->addWidget(Frame1);
    pages->addWidget(Frame2);

    txtDate = makeBox(Frame1, "txtDate", 10);
    txtTime = makeBox(Frame1, "txtTime", 10);
    cboVisitor = new QComboBox(Frame1);
    cboVisitor->setObjectName(QStringLiteral("cboVisitor"));
    cboHome = new QComboBox(Frame1);
    cboHome->setObjectName(QStringLiteral("cboHome"));
    txtAR = makeBox(Frame1, "txtAR", 2);
    txtAH = makeBox(Frame1, "txtAH", 2);
    txtAE = makeBox(Frame1, "txtAE", 2);
    txtHR = makeBox(Frame1, "txtHR", 2);
    txtHH = makeBox(Frame1, "txtHH", 2);
    txtHE = makeBox(Frame1, "txtHE", 2);
    // The six score boxes take digits only; fmSaveGame turns an empty box into 0 through toInt.
    for (QLineEdit* box : {txtAR, txtAH, txtAE, txtHR, txtHH, txtHE}) {
        box->setMaximumWidth(SCORE_BOX_WIDTH);
        box->setAlignment(Qt::AlignRight);
        APPGLOB::gmDigitsOnly(box);
    }
    txtLocation = makeBox(Frame1, "txtLocation", 30);
    txtSide = makeBox(Frame1, "txtSide", 1);
    txtSide->setMaximumWidth(36);
    // The home side box accepts only L or R, and fmValidateGame sets a blank side to R before
    // saving.
    new APPGLOB::LetterBoxValidator(*txtSide, QStringLiteral("LR"), QStringLiteral("Must enter L or R"));
    // The team captions look like links but take no text interaction. eventFilter catches their
    // mouse release and opens a roster: Label29 for the visitor, Label28 for the home team.
    Label29 = caption(QStringLiteral("<a href=\"#\">Visitor:</a>"), Frame1, "Label29");
    Label28 = caption(QStringLiteral("<a href=\"#\">Home:</a>"), Frame1, "Label28");
    for (QLabel* link : {Label28, Label29}) {
        link->setTextInteractionFlags(Qt::NoTextInteraction);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    lblStatus = caption(QString(), Frame1, "lblStatus");
    lblCurrent = caption(QStringLiteral("Current Game"), Frame1, "lblCurrent");
    lblRuvataID = caption(QString(), Frame1, "lblRuvataID");
    lblRuvataID->hide();

    auto* details = new QGridLayout(Frame1);
    // Grid rows are: 0 date and time, 1 the R/H/E captions, 2 visitor, 3 home, 4 location and
    // side, 5 status, the current mark and the hidden label. The time box spans columns 3 and 4.
    details->addWidget(caption(QStringLiteral("Date:"), Frame1), 0, 0);
    details->addWidget(txtDate, 0, 1);
    details->addWidget(caption(QStringLiteral("Time:"), Frame1), 0, 2);
    details->addWidget(txtTime, 0, 3, 1, 2);
    // Each of "R", "H" and "E" stands centred over its column's boxes, which keep to the column's left.
    const std::pair<const char*, const char*> scoreCaptions[] = {{"R", "Label1"}, {"H", "Label2"}, {"E", "Label3"}};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = caption(QLatin1String(scoreCaptions[i].first), Frame1, scoreCaptions[i].second);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(SCORE_BOX_WIDTH);
        details->addWidget(label, 1, 2 + i, Qt::AlignLeft);
    }
    details->addWidget(Label29, 2, 0);
    details->addWidget(cboVisitor, 2, 1);
    details->addWidget(txtAR, 2, 2);
    details->addWidget(txtAH, 2, 3);
    details->addWidget(txtAE, 2, 4);
    details->addWidget(Label28, 3, 0);
    details->addWidget(cboHome, 3, 1);
    details->addWidget(txtHR, 3, 2);
    details->addWidget(txtHH, 3, 3);
    details->addWidget(txtHE, 3, 4);
    details->addWidget(caption(QStringLiteral("Location:"), Frame1), 4, 0);
    details->addWidget(txtLocation, 4, 1);
    details->addWidget(caption(QStringLiteral("Home Side:"), Frame1, "Label4"), 4, 2, 1, 2);
    details->addWidget(txtSide, 4, 4);
    details->addWidget(lblStatus, 5, 0);
    details->addWidget(lblCurrent, 5, 1);
    details->addWidget(lblRuvataID, 5, 2, 1, 3);
    // The width to spare goes to the date and team boxes and to the time box, which reaches over the
    // last score column: the run, hit and error columns stay side by side.
    details->setColumnStretch(1, 1);
    details->setColumnStretch(4, 1);

    txtUmpires = new QPlainTextEdit(Frame2);
    txtUmpires->setObjectName(QStringLiteral("txtUmpires"));
    txtComment = new QPlainTextEdit(Frame2);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    // Tab goes on to the next control, as in every box of the window; Enter starts a new line.
    for (QPlainTextEdit* box : {txtUmpires, txtComment}) {
        box->setTabChangesFocus(true);
    }
    auto* comments = new QGridLayout(Frame2);
    comments->addWidget(caption(QStringLiteral("Umpires:"), Frame2), 0, 0, Qt::AlignTop);
    comments->addWidget(txtUmpires, 0, 1);
    comments->addWidget(caption(QStringLiteral("Comment:"), Frame2), 1, 0, Qt::AlignTop);
    comments->addWidget(txtComment, 1, 1);

    cmdSave = makeButton(this, "cmdSave", QStringLiteral("&Save"));
    cmdSelect = makeButton(this, "cmdSelect", QStringLiteral("Make Current"));
    QFont bold = cmdSelect->font();
    bold.setBold(true);
    cmdSelect->setFont(bold);
    cmdNew = makeButton(this, "cmdNew", QStringLiteral("New"));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("Close"));
    cmdDelete = makeButton(this, "cmdDelete", QStringLiteral("Delete"));
    // lblID is the editor's record of which stored game is on screen. shownId, gameShown and
    // fmToggleCurrent all read it, and an empty text means a new game.
    lblID = caption(QString(), this, "lblID");
    lblID->hide();

    // Row 0 is the fixed header, and at least one data row is kept so an empty list still shows a
    // blank row.
    grdGames = new platform::Grid(this);
    grdGames->setObjectName(QStringLiteral("grdGames"));
    grdGames->setCols(6);
    grdGames->setRows(2);
    grdGames->setFixedRows(1);
    grdGames->setMinimumSize(600, 240);
    // Column 0 is hidden.
    grdGames->setColumnFractions({0, 0.13, 0.13, 0.29, 0.29, 0.11});
    // The selection covers the header's six cells, matching the six tab-separated titles given to
    // setClip; the blank first title belongs to the hidden id column.
    grdGames->selectRange(0, 0, 0, 5);
    grdGames->setClip(QStringLiteral(" \tDate\tTime\tVisitor\tHome\tStatus"));
    // eventFilter has no case of its own for the grid, so the grid's events pass on to
    // QDialog::eventFilter.
    grdGames->installEventFilter(this);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(cmdFrame1);
    tabs->addWidget(cmdFrame2);
    tabs->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(tabs);
    left->addWidget(pages);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdSave, cmdSelect, cmdNew, cmdDelete, cmdCancel}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(grdGames, 1);

    // The chain ends at the tab buttons. eventFilter wraps Tab from cmdFrame2 round to txtDate and
    // handles the steps between the two pages.
    roster::ui::setTabChain({txtDate,
        txtTime,
        cboVisitor,
        txtAR,
        txtAH,
        txtAE,
        cboHome,
        txtHR,
        txtHH,
        txtHE,
        txtLocation,
        txtSide,
        txtUmpires,
        txtComment,
        cmdSave,
        cmdSelect,
        cmdNew,
        cmdDelete,
        cmdCancel,
        grdGames,
        cmdFrame1,
        cmdFrame2});

    // These controls, with the two team captions, are the ones eventFilter acts on: the page
    // switches on focus and the tab crossings.
    for (QWidget* w :
        std::initializer_list<QWidget*> {txtDate, txtTime, txtSide, txtUmpires, txtComment, cmdSave, cmdFrame2}) {
        w->installEventFilter(this);
    }
    // Any edit by the user makes Save the default button again, undoing showGame's choice of Make
    // Current. textEdited and activated are not sent for changes made in code, so showing a game
    // does not trigger them.
    for (QLineEdit* box : {txtDate, txtTime, txtLocation, txtSide, txtAR, txtAH, txtAE, txtHR, txtHH, txtHE}) {
        connect(box, &QLineEdit::textEdited, this, &frmGame::saveIsDefault);
    }
    for (QComboBox* list : {cboVisitor, cboHome}) {
        connect(list, QOverload<int>::of(&QComboBox::activated), this, &frmGame::saveIsDefault);
    }
    connect(cmdFrame1, &QPushButton::clicked, this, [this] {
        fmShowDetailsPage();
        txtDate->setFocus();
    });
    connect(cmdFrame2, &QPushButton::clicked, this, [this] {
        fmShowCommentsPage();
        txtUmpires->setFocus();
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmGame::cmdSave_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmGame::cmdNew_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmGame::cmdSelect_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmGame::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdGames, &QTableWidget::cellClicked, this, [this] { grdGames_Click(); });
    // bFilling keeps this handler out while fmFillGameGrid moves the current row and while loadRow
    // runs, so a row change caused by loading starts no second load. A move to another column of
    // the same row does not reload, while keyboard moves load a game just as clicks do.
    connect(grdGames, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        if (bFilling || row == previousRow) {
            return;
        }
        bFilling = true;
        loadRow(row);
        bFilling = false;
    });
    connect(grdGames, &QTableWidget::cellDoubleClicked, this, [this] { grdGames_DblClick(); });
    // A right press pops the Sort menu at the pointer, with a separator and Cancel shown only for
    // this popup. exec blocks until the menu closes, and then both are hidden again so the menu
    // bar's Sort menu lacks them. Cancel has no slot, so choosing it only closes the menu.
    connect(grdGames, &platform::Grid::mouseDown, this, [this](Qt::MouseButton button) {
        if (button != Qt::RightButton) {
            return;
        }
        mnudsh->setVisible(true);
        mnuCancel->setVisible(true);
        mnuSort->exec(QCursor::pos());
        mnudsh->setVisible(false);
        mnuCancel->setVisible(false);
    });
}

void frmGame::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // setMenuBar needs the layout made in buildControls; if called before it, layout() would
    // return null.
    layout()->setMenuBar(bar);
    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // The check on mnuCurrent mirrors the visibility of lblCurrent, and showCurrentMark sets both.
    mnuCurrent = makeItem(mnuEdit, "mnuCurrent", QStringLiteral("Make &Current"));
    mnuCurrent->setCheckable(true);
    mnuDelete = makeItem(mnuEdit, "mnuDelete", QStringLiteral("&Delete"));
    mnuEdit->addSeparator();
    mnuStats = makeItem(mnuEdit, "mnuStats", QStringLiteral("View/Edit Player &Stats"));
    mnuEdit->addSeparator();
    mnuImport = makeItem(mnuEdit, "mnuImport", QStringLiteral("&Import a Game"));
    mnuExport = makeItem(mnuEdit, "mnuExport", QStringLiteral("&Export a Game"));
    mnuEdit->addSeparator();
    mnuTech = makeItem(mnuEdit, "mnuTech", QStringLiteral("&Tech Support"));
    mnuReports = bar->addMenu(QStringLiteral("&Reports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    mnuBoxscore = makeItem(mnuReports, "mnuBoxscore", QStringLiteral("&Boxscore"));
    mnuPlaylog = makeItem(mnuReports, "mnuPlaylog", QStringLiteral("&Playlog"));
    mnuGame = makeItem(mnuReports, "mnuGame", QStringLiteral("&Game "));
    mnuStatsRep = makeItem(mnuReports, "mnuStatsRep", QStringLiteral("&Stats"));
    mnuSort = bar->addMenu(QStringLiteral("So&rt"));
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    mnuDate = makeItem(mnuSort, "mnuDate", QStringLiteral("Sort by &Date"));
    // mnuLocation sorts by status, as its caption says; chooseSort pairs it with mnuDate.
    mnuLocation = makeItem(mnuSort, "mnuLocation", QStringLiteral("Sort by &Status"));
    mnuSort->addSeparator();
    mnuIncludeAll = makeItem(mnuSort, "mnuIncludeAll", QStringLiteral("Include &All"));
    mnuIncludeSome = makeItem(mnuSort, "mnuIncludeSome", QStringLiteral("Include So&me"));
    mnudsh = mnuSort->addSeparator();
    mnudsh->setObjectName(QStringLiteral("mnudsh"));
    mnuCancel = makeItem(mnuSort, "mnuCancel", QStringLiteral("Cancel"));
    mnudsh->setVisible(false);
    mnuCancel->setVisible(false);
    // The two sort items and the two include items each form a pair with one item checked. The
    // slots keep each pair exclusive by hand.
    for (QAction* mark : {mnuDate, mnuLocation, mnuIncludeAll, mnuIncludeSome}) {
        mark->setCheckable(true);
    }
    mnuDate->setChecked(true);
    mnuIncludeAll->setChecked(true);

    // Items whose window the program does not have yet stay disabled.
    const std::pair<QAction*, bool> built[] = {
        {mnuBoxscore, bool(m_windows.openBoxscore())},
        {mnuStatsRep, bool(m_windows.openStatsReport())},
        {mnuGame, bool(m_windows.openGameSheet())},
        {mnuPlaylog, bool(m_windows.openPlaylog())},
        {mnuExport, bool(m_windows.exportGame())},
        {mnuImport, bool(m_windows.importGame())},
        {mnuTech, bool(m_windows.openTechSupport())},
    };
    // An empty function from the windows object converts to false, which disables its item. The
    // slots test the function again before calling it.
    for (const auto& [item, isBuilt] : built) {
        item->setEnabled(isBuilt);
    }

    connect(mnuCurrent, &QAction::triggered, this, &frmGame::mnuCurrent_Click);
    // The Delete menu item shares the Delete button's slot.
    connect(mnuDelete, &QAction::triggered, this, &frmGame::cmdDelete_Click);
    connect(mnuStats, &QAction::triggered, this, &frmGame::mnuStats_Click);
    connect(mnuImport, &QAction::triggered, this, &frmGame::mnuImport_Click);
    connect(mnuExport, &QAction::triggered, this, &frmGame::mnuExport_Click);
    connect(mnuTech, &QAction::triggered, this, &frmGame::mnuTech_Click);
    connect(mnuBoxscore, &QAction::triggered, this, &frmGame::mnuBoxscore_Click);
    connect(mnuPlaylog, &QAction::triggered, this, &frmGame::mnuPlaylog_Click);
    connect(mnuGame, &QAction::triggered, this, &frmGame::mnuGame_Click);
    connect(mnuStatsRep, &QAction::triggered, this, &frmGame::mnuStatsRep_Click);
    connect(mnuDate, &QAction::triggered, this, &frmGame::mnuDate_Click);
    connect(mnuLocation, &QAction::triggered, this, &frmGame::mnuLocation_Click);
    connect(mnuIncludeAll, &QAction::triggered, this, &frmGame::mnuIncludeAll_Click);
    connect(mnuIncludeSome, &QAction::triggered, this, &frmGame::mnuIncludeSome_Click);
}

// ---- The list ------------------------------------------------------------------------------------------

// Also run again after an import, which may have added teams: the teams chosen in the editor stay
// chosen, found by their ids, since new names may have moved them in the lists.
void frmGame::fmLoadTeams()
{
    // The current choices are read before clear, because clearing resets the indexes. The ids are
    // stored as qlonglong item data, so the lookups below search with qint64.
    const qint32 visitor = teamOf(cboVisitor);
    const qint32 home = teamOf(cboHome);
    cboVisitor->clear();
    cboHome->clear();
    try {
        // Teams are ordered by name with ID breaking ties, so two teams of the same name keep one
        // fixed order in both combos.
        const auto rows = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID, Name FROM Team ORDER BY Name, ID"));
        for (const auto& r : rows) {
            cboVisitor->addItem(r.at(1).toString(), r.at(0).toLongLong());
            cboHome->addItem(r.at(1).toString(), r.at(0).toLongLong());
        }
    } catch (const dao::Error& e) {
        APPGLOB::showDatabaseFailure(
            QStringLiteral("Error filling team combo boxes"), e, QStringLiteral("Fill Team Combos"));
    }
    // A 0 means no team was chosen, and a team that is gone makes findData return -1; both leave
    // the box blank. Example: visitor 7 sits at index 2; an imported team that sorts before it
    // moves it to index 3, and findData(7) finds 3.
    cboVisitor->setCurrentIndex(visitor == 0 ? -1 : cboVisitor->findData(qint64(visitor)));
    cboHome->setCurrentIndex(home == 0 ? -1 : cboHome->findData(qint64(home)));
}

// lead and title name the failed step in the message. If listGames throws, fmFillGameGrid is not
// reached, so the grid and vGameIDs keep their previous contents.
void frmGame::rebuildList(const games::GameFilter& filter, const QString& lead, const QString& title)
{
    APPGLOB::BusyPointer busy;
    try {
        fmFillGameGrid(games::listGames(filter));
    } catch (const dao::Error& e) {
        APPGLOB::showDatabaseFailure(lead, e, title, QStringLiteral(": "));
    }
}

// Example: three games give four rows and vGameIDs {0, id1, id2, id3}. No games give two rows, {0,
// 0}, with row 1 blank.
void frmGame::fmFillGameGrid(const std::vector<games::GameListRow>& rows)
{
    bFilling = true;
    grdGames->setUpdatesEnabled(false);
    const int count = int(rows.size());
    grdGames->setRows(std::max(2, count + 1));
    vGameIDs.assign(size_t(grdGames->rows()), 0);
    for (int c = 0; c < 6; ++c) {
        // Row 1 is blanked first for the empty case; when there are games, the loop below
        // overwrites it.
        grdGames->setTextMatrix(1, c, QStringLiteral(" "));
    }
    for (int i = 0; i < count; ++i) {
        const games::GameListRow& g = rows[size_t(i)];
        const int row = i + 1;
        grdGames->setTextMatrix(row, 1, g.date);
        grdGames->setTextMatrix(row, 2, g.time);
        grdGames->setTextMatrix(row, 3, g.visitor);
        grdGames->setTextMatrix(row, 4, g.home);
        grdGames->setTextMatrix(row, 5, g.status);
        vGameIDs[size_t(row)] = g.id;
    }
    // The current row goes back to the header, whose id is 0, so no game row is chosen after a
    // refill. The editor keeps whatever it showed.
    grdGames->setRow(0);
    grdGames->setUpdatesEnabled(true);
    bFilling = false;
}

void frmGame::grdGames_Click()
{
    loadRow(grdGames->row());
}

// Rows outside the list, the header and the blank row of an empty list map to no game and are
// ignored. The row is selected before loading, so the grid shows the choice even if the load
// fails.
void frmGame::loadRow(int row)
{
    if (row < 0 || size_t(row) >= vGameIDs.size() || vGameIDs[size_t(row)] == 0) {
        return;
    }
    grdGames->selectRange(row, 0, row, grdGames->cols() - 1);
    APPGLOB::BusyPointer busy;
    std::optional<games::GameEdit> g;
    try {
        g = games::loadGame(vGameIDs[size_t(row)]);
        // A game missing from the database comes back as an empty optional. It is turned into a
        // NoCurrentRecord error so that it takes the same message path as a read failure.
        if (!g) {
            throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("The game is no longer in the database."));
        }
    } catch (const dao::Error& e) {
        APPGLOB::showDatabaseFailure(QStringLiteral("Error loading selected game"),
            e,
            QStringLiteral("Select Game"),
            QStringLiteral(": "),
            platform::MsgIcon::Information);
        // After a failure the editor keeps what it showed before.
        return;
    }
    showGame(*g);
}

// Called after a save refused as changed elsewhere and after the support tool. It shows the game
// as it is stored now, or clears the editor when the game can no longer be read, so that no stale
// copy stays in m_loaded.
void frmGame::showStoredGame(qint32 id)
{
    if (id == 0) {
        return; // a new game being typed stays as typed
    }
    std::optional<games::GameEdit> g;
    try {
        g = games::loadGame(id);
    } catch (const dao::Error&) {
        // Not readable now: nothing of it is kept to be written back.
    }
    if (!g) {
        fmClearFields();
        return;
    }
    // The game's row is selected only when the current filter still lists it.
    const auto at = std::find(vGameIDs.begin(), vGameIDs.end(), id);
    if (at != vGameIDs.end()) {
        const int row = int(at - vGameIDs.begin());
        grdGames->selectRange(row, 0, row, grdGames->cols() - 1);
    }
    showGame(*g);
}

// m_loaded keeps the record exactly as read; fmSaveGame hands it to saveGame beside the edited
// record when the ids match.
void frmGame::showGame(const games::GameEdit& g)
{
    m_loaded = g;
    txtDate->setText(g.date);
    txtTime->setText(g.time);
    txtComment->setPlainText(g.comments);
    lblID->setText(QString::number(g.id));
    lblStatus->setText(g.status);
    txtLocation->setText(g.location);
    txtUmpires->setPlainText(g.umpires);
    txtSide->setText(g.homeSide);
    const std::pair<QLineEdit*, qint32> counts[]
        = {{txtAR, g.ar}, {txtAH, g.ah}, {txtAE, g.ae}, {txtHR, g.hr}, {txtHH, g.hh}, {txtHE, g.he}};
    for (const auto& [box, n] : counts) {
        box->setText(QString::number(n));
    }
    // A team missing from the combos gives index -1 and a blank box.
    cboVisitor->setCurrentIndex(cboVisitor->findData(qint64(g.visitorId)));
    cboHome->setCurrentIndex(cboHome->findData(qint64(g.homeId)));
    lockTeams(g.status);
    showCurrentMark(g.id == m_windows.currentGameId());
    setWindowTitle(TITLE + QStringLiteral(" -- Game #") + QString::number(g.id));
    roster::ui::showRuvataId(lblRuvataID, g.ruvataId);
    // With a game just shown, Enter makes it current; the first edit hands the default back to
    // Save through saveIsDefault.
    cmdSave->setDefault(false);
    cmdSelect->setDefault(true);
}

// The teams of a started or finished game stay as they are: its rosters and statistics belong to them.
void frmGame::lockTeams(const QString& status)
{
    // Only the exact scheduled text enables the team boxes. For a new game, whose status label is
    // empty, fmClearFields enables them separately.
    const bool scheduled = status == SCHED;
    cboVisitor->setEnabled(scheduled);
    cboHome->setEnabled(scheduled);
}

// ---- Sorting and filtering -----------------------------------------------------------------------------

void frmGame::chooseSort(QAction* item, games::GameSort sort, const QString& lead, const QString& title)
{
    // QAction flips its own check before triggered is sent. If the other item is unchecked, this
    // item was already the chosen sort and the trigger just unchecked it, so the mark is restored
    // and nothing is reread. Otherwise the marks swap and the list is read with the new sort.
    QAction* other = item == mnuDate ? mnuLocation : mnuDate;
    if (!other->isChecked()) {
        item->setChecked(true); // the mark stays; the list is not read again
        return;
    }
    item->setChecked(true);
    other->setChecked(false);
    m_filter.sort = sort;
    rebuildList(m_filter, lead, title);
}

void frmGame::mnuDate_Click()
{
    chooseSort(
        mnuDate, games::GameSort::Date, QStringLiteral("Error sorting games by date"), QStringLiteral("Sort by Date"));
}

void frmGame::mnuLocation_Click()
{
    chooseSort(mnuLocation,
        games::GameSort::Status,
        QStringLiteral("Error sorting games by status"),
        QStringLiteral("Sort by status"));
}

// This follows the same pattern as chooseSort: clicking the item that is already checked only
// restores its mark.
void frmGame::mnuIncludeAll_Click()
{
    if (!mnuIncludeSome->isChecked()) {
        mnuIncludeAll->setChecked(true);
        return;
    }
    mnuIncludeAll->setChecked(true);
    mnuIncludeSome->setChecked(false);
    // The filter is reset to a from-date of 0 and the status "All" before the list is read again.
    m_filter.fromJulDate = 0;
    m_filter.status = QStringLiteral("All");
    rebuildList(m_filter, QStringLiteral("Error including all games"), QStringLiteral("Include All Games"));
}

void frmGame::mnuIncludeSome_Click()
{
    // Example: with Some checked, the trigger unchecks it, and since All is unchecked it is
    // checked again. With Some unchecked, the trigger checks it, and since All is checked it is
    // unchecked until the dialog returns a choice.
    mnuIncludeSome->setChecked(!mnuIncludeAll->isChecked()); // the trigger's own toggle taken back
    // The dialog opens with the current from-date as text and the current status.
    frmGameIncl dialog(games::julDateText(m_filter.fromJulDate), m_filter.status, false, this);
    dialog.exec();
    // An empty date and an empty status together count as a cancelled dialog, so the filter and
    // the marks stay as they were.
    if (dialog.date().isEmpty() && dialog.status().isEmpty()) {
        return;
    }
    mnuIncludeSome->setChecked(true);
    mnuIncludeAll->setChecked(false);
    // julDateOfText turns the typed date back into the filter's date number.
    m_filter.fromJulDate = games::julDateOfText(dialog.date());
    m_filter.status = dialog.status();
    rebuildList(m_filter, QStringLiteral("Error including all games"), QStringLiteral("Include All Games"));
}

// ---- The editor ----------------------------------------------------------------------------------------

void frmGame::fmShowDetailsPage()
{
    // Both tab buttons are set each time, because clicking a button that is already checked would
    // uncheck it.
    pages->setCurrentWidget(Frame1);
    cmdFrame1->setChecked(true);
    cmdFrame2->setChecked(false);
}

void frmGame::fmShowCommentsPage()
{
    pages->setCurrentWidget(Frame2);
    cmdFrame2->setChecked(true);
    cmdFrame1->setChecked(false);
}

// Save becomes the Enter button, and Select loses that role, so only one button is default.
void frmGame::saveIsDefault()
{
    cmdSelect->setDefault(false);
    cmdSave->setDefault(true);
}

bool frmGame::eventFilter(QObject* watched, QEvent* event)
{
    // Every mouse release on the captions is consumed, but only a left release opens a roster.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label28 || watched == Label29)) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            watched == Label28 ? Label28_Click() : Label29_Click();
        }
        return true;
    }
    // When focus reaches the first or last box of a page, that page is shown, whatever moved the
    // focus there.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtDate || watched == txtSide) {
            fmShowDetailsPage();
        } else if (watched == txtUmpires || watched == txtComment) {
            fmShowCommentsPage();
            // Enter starts a new line in these boxes.
            cmdSave->setDefault(false);
            cmdSelect->setDefault(false);
        }
    } else if (event->type() == QEvent::FocusOut && (watched == txtUmpires || watched == txtComment)) {
        // Leaving the text boxes gives Enter back to Save, even when an untouched game had Make
        // Current as default.
        saveIsDefault();
    }
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);

    // The steps of the tab order that enter a page show it first: the hidden page's controls take no
    // focus by themselves. From the last control the order comes round to Date.
    const struct
    {
        QObject* from;
        int key;
        QWidget* to;
    } crossings[] = {
        {txtSide, Qt::Key_Tab, txtUmpires},
        {txtUmpires, Qt::Key_Backtab, txtSide},
        {cmdSave, Qt::Key_Backtab, txtComment},
        {cmdFrame2, Qt::Key_Tab, txtDate},
        {txtDate, Qt::Key_Backtab, cmdFrame2},
    };

    // Example: Tab in txtSide shows the comments page and focuses txtUmpires. Returning true stops
    // Qt's own tab move, and the focus reason given is the one that Tab or Backtab would give.
    for (const auto& c : crossings) {
        if (watched == c.from && key->key() == c.key) {
            if (Frame1->isAncestorOf(c.to)) {
                fmShowDetailsPage();
            } else if (Frame2->isAncestorOf(c.to)) {
                fmShowCommentsPage();
            }
            c.to->setFocus(c.key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // The date and time boxes take their keys; an Alt+letter that reaches them (no access key took
    // it) is refused as any other key, even a letter of "am" or "pm". Their pastes are not filtered:
    // the date is checked at Save, the time is free text.
    const QString text = key->text();
    // Ctrl combinations pass, so copy, paste and other shortcuts work. Keys with no single
    // printable character, such as arrows and Backspace, pass as well.
    if ((watched == txtDate || watched == txtTime) && text.size() == 1 && text.at(0).isPrint()
        && !(key->modifiers() & Qt::ControlModifier)) {
        const QChar c = text.at(0);
        const bool alt = key->modifiers() & Qt::AltModifier;
        // Example: "/" passes in the date box and "a" beeps. In the time box "p" passes and Alt+P
        // beeps.
        if (!(watched == txtDate ? DATE_KEYS : TIME_KEYS).contains(c) || (alt && c.isLetter())) {
            platform::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Clears the editor to a new, unsaved game; a later Save then has id 0 to work with.
void frmGame::cmdNew_Click()
{
    fmClearFields();
    txtDate->setFocus();
}

// lblID is emptied so shownId gives 0, and m_loaded is dropped so nothing read earlier goes with a
// later save. Both team boxes are unlocked for the new game.
void frmGame::fmClearFields()
{
    setWindowTitle(TITLE);
    m_loaded.reset();
    lblID->clear();
    for (QLineEdit* box : {txtDate, txtTime, txtLocation, txtSide, txtAR, txtAH, txtAE, txtHR, txtHH, txtHE}) {
        box->clear();
    }
    txtComment->clear();
    txtUmpires->clear();
    lblStatus->clear();
    for (QComboBox* list : {cboVisitor, cboHome}) {
        list->setCurrentIndex(-1);
        list->setEnabled(true);
    }
}

// The checks run in order and stop at the first failure, putting focus on the box to correct.
bool frmGame::fmValidateGame()
{
    // With no id and no visitor chosen, the form is taken as untouched and refused without a
    // message. This keeps Save quiet on an empty editor, including the save run after an import.
    if (lblID->text().isEmpty() && cboVisitor->currentIndex() < 0) {
        return false; // an untouched new record is not saved
    }
    if (txtDate->text().isEmpty()) {
        platform::msgBox(QStringLiteral("Date required"));
        txtDate->setFocus();
        return false;
    }
    // The trimmed date must pass gmFixDateYear; the text in the box is not changed here.
    if (!APPGLOB::gmFixDateYear(txtDate->text().trimmed())) {
        platform::msgBox(QStringLiteral("Invalid Date"));
        txtDate->setFocus();
        return false;
    }
    if (cboVisitor->currentIndex() < 0 || cboHome->currentIndex() < 0) {
        platform::msgBox(QStringLiteral("Home and Visiting Team Required!"));
        cboVisitor->setFocus();
        return false;
    }
    // Both combos hold the same teams in the same order, so equal indexes mean the same team.
    if (cboVisitor->currentIndex() == cboHome->currentIndex()) {
        platform::msgBox(QStringLiteral("You Can't Play Yourself!"));
        cboVisitor->setFocus();
        return false;
    }
    // A blank or all-space side is saved as R.
    if (roster::trimmedRight(txtSide->text()).isEmpty()) {
        txtSide->setText(QStringLiteral("R"));
    }
    return true;
}

// Builds the record from the controls as they stand: id 0 marks a new game, and empty score boxes
// become 0.
frmGame::SaveOutcome frmGame::fmSaveGame()
{
    games::GameEdit g;
    g.id = shownId();
    g.date = txtDate->text();
    g.time = txtTime->text();
    g.status = lblStatus->text();
    g.location = txtLocation->text();
    g.umpires = txtUmpires->toPlainText();
    g.comments = txtComment->toPlainText();
    g.visitorId = teamOf(cboVisitor);
    g.homeId = teamOf(cboHome);
    g.homeSide = txtSide->text();
    g.ar = txtAR->text().toInt();
    g.ah = txtAH->text().toInt();
    g.ae = txtAE->text().toInt();
    g.hr = txtHR->text().toInt();
    g.hh = txtHH->text().toInt();
    g.he = txtHE->text().toInt();
    // The record as read goes with the save only when it belongs to this same stored game. A new
    // game, or one read under another id, is saved without it.
    const bool asRead = m_loaded && m_loaded->id == g.id && g.id != 0;
    try {
        games::saveGame(g, asRead ? &*m_loaded : nullptr);
    } catch (const dao::Error& e) {
        // A game changed elsewhere gets its own outcome so cmdSave_Click can show the stored
        // version. Any other database error is reported and counted as a failure.
        if (e.number() == games::ERR_CHANGED_ELSEWHERE) {
            platform::msgBox(
                e.description(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Save Game"));
            return SaveOutcome::ChangedElsewhere;
        }
        APPGLOB::showDatabaseFailure(QStringLiteral("Error saving this game"), e, QStringLiteral("Save Game"));
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

// The window is disabled through the write and the reread so no second click lands mid-save. The
// id is taken before the save so the stored game can be shown again afterwards.
void frmGame::cmdSave_Click()
{
    if (!fmValidateGame()) {
        return;
    }
    setEnabled(false);
    const qint32 id = shownId();
    SaveOutcome outcome = SaveOutcome::Failed;
    {
        APPGLOB::BusyPointer busy;
        outcome = fmSaveGame();
        // The list is read again whatever the outcome.
        rebuildList(m_filter, QStringLiteral("Error filling game grid"), QStringLiteral("Game New/Edit"));
    }
    // A failed write keeps what was typed, to be saved again or copied; a game changed elsewhere is
    // shown as stored, for the user to make his change again over it.
    if (outcome == SaveOutcome::Saved) {
        fmClearFields();
    } else if (outcome == SaveOutcome::ChangedElsewhere) {
        showStoredGame(id);
    }
    setEnabled(true);
    txtDate->setFocus();
}

// An empty lblID gives 0 from toInt, which is the id of a new game.
qint32 frmGame::shownId() const
{
    return lblID->text().toInt();
}

// No choice (index -1) gives 0; otherwise the result is the team id stored as item data.
qint32 frmGame::teamOf(const QComboBox* list) const
{
    return list->currentIndex() < 0 ? 0 : qint32(list->currentData().toLongLong());
}

// ---- Current game and deletion -------------------------------------------------------------------------

void frmGame::showCurrentMark(bool current)
{
    // The visibility of lblCurrent also serves as the state that mnuCurrent_Click reads back.
    mnuCurrent->setChecked(current);
    lblCurrent->setVisible(current);
}

void frmGame::cmdSelect_Click()
{
    fmMakeCurrent();
}

void frmGame::fmMakeCurrent()
{
    // Making a game current needs a shown game. The mark is set on screen first, then the id text
    // goes to the windows object's writer when one exists.
    if (!gameShown(QStringLiteral("Select a game before trying to select it as the current game."), NO_GAME)) {
        return;
    }
    showCurrentMark(true);
    APPGLOB::BusyPointer busy;
    if (const auto write = m_windows.setGameIdLabel()) {
        write(lblID->text());
    }
}

void frmGame::mnuCurrent_Click()
{
    // The trigger has just flipped the check, so it is set back to the visibility of lblCurrent;
    // fmToggleCurrent then decides the real state.
    mnuCurrent->setChecked(!lblCurrent->isHidden()); // the trigger's own toggle taken back
    fmToggleCurrent();
}

void frmGame::fmToggleCurrent()
{
    // Example: current 12 and shown 15 differ as texts, so 15 becomes current. With 12 shown they
    // match, and the current game is cleared by writing an empty text. No current game (0 gives
    // "") and an empty editor also match, which clears again.
    const qint32 current = m_windows.currentGameId();
    const QString onBoard = current > 0 ? QString::number(current) : QString();
    if (onBoard != lblID->text()) {
        fmMakeCurrent();
        return;
    }
    showCurrentMark(false);
    if (const auto write = m_windows.setGameIdLabel()) {
        write(QString());
    }
}

// Loads the double-clicked row, makes it current, and closes the dialog as accepted.
void frmGame::grdGames_DblClick()
{
    loadRow(grdGames->row());
    fmMakeCurrent();
    accept();
}

void frmGame::cmdDelete_Click()
{
    fmDeleteGame();
}

// The current game cannot be deleted, and the confirming question defaults to No.
void frmGame::fmDeleteGame()
{
    if (!gameShown(QStringLiteral("You must select a game before trying to delete it."), NO_GAME)) {
        return;
    }
    const qint32 id = shownId();
    if (id == m_windows.currentGameId()) {
        platform::msgBox(QStringLiteral("The Current Game Can Not Be Deleted!"));
        return;
    }
    if (platform::msgBox(QStringLiteral("Delete This Game?"),
            platform::MsgButtons::YesNoDefaultNo,
            platform::MsgIcon::Question,
            QStringLiteral("Game Delete"))
        != platform::MsgAnswer::Yes) {
        return;
    }
    // The window stays disabled until each path below enables it again.
    setEnabled(false);
    try {
        bool deleted = false;
        {
            APPGLOB::BusyPointer busy;
            deleted = roster::deleteGame(id);
        }
        if (!deleted) {
            // The statistics engine has told why; the game and its season rows are untouched.
            platform::msgBox(QStringLiteral("Delete Game Failed!"));
            setEnabled(true);
            return;
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" Deleting Game!\r\n")
            + e.description());
        setEnabled(true);
        return;
    }
    // The list is read from a copy of the filter sorted oldest first. m_filter and the sort marks
    // are unchanged, so the next reread goes back to their sort.
    games::GameFilter everyGame = m_filter;
    everyGame.sort = games::GameSort::OldestFirst;
    rebuildList(everyGame, QStringLiteral("Error filling game grid"), QStringLiteral("Game New/Edit"));
    setEnabled(true);
    // The editor is cleared last, since it still showed the deleted game.
    fmClearFields();
}

// ---- Statistics entered by hand ------------------------------------------------------------------------

void frmGame::mnuStats_Click()
{
    if (!gameShown(QStringLiteral("Selet a game before trying to view player statistics."), NO_GAME)) {
        return;
    }
    const qint32 id = shownId();
    // The current game is released once the user agrees, by writing "0" to the current-game label
    // and hiding the mark. It stays released even if the next question is answered No.
    if (id == m_windows.currentGameId()) {
        const QString question
            = QStringLiteral("A game's stats cannot be updated while it is selected as the \"Current "
                             "Game\"!Do you still want to edit game #")
            + QString::number(id) + QStringLiteral("'s stats?");
        if (platform::msgBox(question, platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes) {
            return;
        }
        if (const auto write = m_windows.setGameIdLabel()) {
            write(QStringLiteral("0"));
        }
        showCurrentMark(false);
    }
    bool changed = false;
    try {
        // The status is read from the database, not from lblStatus. Scheduled or in-progress games
        // need a confirmation, Final games pass straight through, and any other status is refused
        // with its name shown.
        const QString status = games::storedStatus(id);
        if (status == SCHED || status == frame::gameStatusText(frame::GameStatus::InProg)) {
            if (platform::msgBox(QStringLiteral("Change game status to 'Final' and manually enter all player stats for "
                                                "this game?"),
                    platform::MsgButtons::YesNo)
                != platform::MsgAnswer::Yes) {
                return;
            }
        } else if (status != FINAL) {
            platform::msgBox(QStringLiteral("You cannot edit game stats for a game of status '") + status + u'\'');
            return;
        }
        APPGLOB::BusyPointer busy;
        // prepareHandStats reports whether it changed the game. When it did, the editor shows
        // Final and locks the teams, and the list is read again after the viewer closes so the new
        // status appears.
        changed = games::prepareHandStats(id);
    } catch (const dao::Error& e) {
        APPGLOB::showDatabaseFailure(
            QStringLiteral("Error preparing the game's player stats"), e, QStringLiteral("Edit Player Stats"));
        return;
    }
    if (changed) {
        lblStatus->setText(FINAL);
        lockTeams(FINAL);
    }
    {
        // The viewer runs modally on the game's hand-entered statistics and is destroyed at the
        // closing brace, before the list is reread.
        frmNewStat viewer(
            games::handStatsQuery(id), QStringLiteral(" Player/Game Stats"), QStringLiteral("Yes:Stats"), this);
        viewer.exec();
    }
    if (changed) {
        rebuildList(m_filter, QStringLiteral("Error filling game grid"), QStringLiteral("Game New/Edit"));
    }
}

// ---- Reports and tools ---------------------------------------------------------------------------------

bool frmGame::gameShown(const QString& message, const QString& title)
{
    // A non-empty lblID means a stored game is shown. Otherwise the message appears and the caller
    // stops.
    if (!lblID->text().isEmpty()) {
        return true;
    }
    platform::msgBox(message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, title);
    return false;
}

// An empty function does nothing. A set one gets the shown id (0 for none) and this dialog as
// parent.
void frmGame::openForGame(const std::function<void(qint32, QWidget*)>& open)
{
    if (open) {
        open(shownId(), this);
    }
}

void frmGame::mnuBoxscore_Click()
{
    // The report copies the game's batting order for the box score and refuses a game not yet Final.
    if (gameShown(SELECT_FOR_REPORT, NO_GAME)) {
        openForGame(m_windows.openBoxscore());
    }
}

void frmGame::mnuStatsRep_Click()
{
    if (gameShown(SELECT_FOR_REPORT, NO_GAME)) {
        openForGame(m_windows.openStatsReport());
    }
}

void frmGame::mnuGame_Click()
{
    if (gameShown(SELECT_FOR_REPORT, NO_GAME)) {
        openForGame(m_windows.openGameSheet());
    }
}

// A snapshot of the controls as they stand, unsaved edits included; the scores stay as typed text.
games::ShownGame frmGame::shownGame() const
{
    games::ShownGame game;
    game.id = shownId();
    game.visitorId = teamOf(cboVisitor);
    game.homeId = teamOf(cboHome);
    game.visitorName = cboVisitor->currentText();
    game.homeName = cboHome->currentText();
    game.visitorRuns = txtAR->text();
    game.visitorHits = txtAH->text();
    game.visitorErrors = txtAE->text();
    game.homeRuns = txtHR->text();
    game.homeHits = txtHH->text();
    game.homeErrors = txtHE->text();
    game.date = txtDate->text();
    game.location = txtLocation->text();
    return game;
}

// The report prints the game as the window shows it, and refuses itself when none is shown.
void frmGame::mnuPlaylog_Click()
{
    if (const auto open = m_windows.openPlaylog()) {
        open(shownGame(), this);
    }
}

void frmGame::mnuExport_Click()
{
    if (!gameShown(QStringLiteral("Selet a game before trying to export."), NO_GAME)) {
        return;
    }
    // The status label is checked here, not the stored status.
    if (lblStatus->text() != FINAL) {
        platform::msgBox(QStringLiteral("Only finalized games can be exported!"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Critical,
            QStringLiteral("Export Game"));
        return;
    }
    openForGame(m_windows.exportGame());
}

void frmGame::mnuImport_Click()
{
    if (const auto open = m_windows.importGame()) {
        open(this);
    }
    // The game in the editor is written again. Save leaves the list as it was when the editor is
    // empty or its game is refused, so the list and the team lists are read again in every case: the
    // import may have added a game and teams.
    cmdSave_Click();
    rebuildList(m_filter, QStringLiteral("Error filling game grid"), QStringLiteral("Game New/Edit"));
    // The teams reload after the list, and the editor's chosen teams are kept by their ids.
    fmLoadTeams();
}

void frmGame::mnuTech_Click()
{
    // The id is taken before the tool runs, so the same game can be read again afterwards.
    const qint32 shown = shownId();
    openForGame(m_windows.openTechSupport());
    // The support editor may have unfinalized the game, changed its columns by a typed statement or
    // deleted it: the list and the shown game are read again, so that Save writes none of it back.
    rebuildList(m_filter, QStringLiteral("Error filling game grid"), QStringLiteral("Game New/Edit"));
    fmLoadTeams();
    // This comes after fmLoadTeams, so the team boxes already hold any team the tool added. A new
    // unsaved game (id 0) stays as typed.
    showStoredGame(shown);
}

void frmGame::openLineUp(const QComboBox* list)
{
    // With no team chosen, no roster opens.
    if (list->currentIndex() < 0) {
        return;
    }
    // The roster opens modally on the chosen team's id, with the roster windows from the windows
    // object.
    frmRoster lineUp(teamOf(list), this, m_windows.rosterWindows());
    lineUp.exec();
}

// Label28 is the Home caption and opens the home team's roster; Label29 opens the visitor's.
void frmGame::Label28_Click()
{
    openLineUp(cboHome);
}

void frmGame::Label29_Click()
{
    openLineUp(cboVisitor);
}
