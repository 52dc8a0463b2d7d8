/*
 * Runs the Event Manager, where events are created, renamed, deleted and given games, and where
 * their statistics are viewed, calculated and printed. The events come from games::events() into
 * m_events, listed in lstEvents in the same order. Choosing a row copies its record into the boxes
 * and its key into the hidden lblID, then loads its games into the grid and m_gameIds. An empty
 * lblID means an event not yet saved. fmSaveEvent writes the name, the comments and, when the grid
 * loaded fully, the game list, then shows the returned key. fmSetButtons and the text-change
 * handlers keep the buttons in step with what is shown, and closing the window saves a named
 * event.
 */
#include "games/ui/frmEvents.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "games/ui/EventGrid.h"
#include "games/ui/EventWindows.h"
#include "games/ui/frmEventGm.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/FocusChoosesNothing.h"
#include "platform/ui/Grid.h"
#include "roster/ui/RosterUi.h"
#include "statistics/ui/frmNewStat.h"

namespace {

using roster::ui::makeButton;
using roster::ui::makeItem;

// Window height in twips, turned into pixels in the constructor; the width stays as laid out.
constexpr int HEIGHT_TWIPS = 5745;
constexpr int COMMENT_LINES = 4;
// Shared by Add Games and Remove Game when no event is on display.
const QString NO_EVENT = QStringLiteral("You must select an event before trying to add or remove games from it!");

bool blank(const QString& text)
{
    // Only spaces count as blank: an empty text is blank, while a tab or line break is not.
    for (qsizetype i = text.size(); i > 0; --i) {
        if (text.at(i - 1) != u' ') {
            return false;
        }
    }
    return true;
}

} // namespace

frmEvents::frmEvents(std::shared_ptr<const games::EventWindows> windows, QWidget* parent)
    : QDialog(parent)
    , m_windows(std::move(windows))
{
    setObjectName(QStringLiteral("frmEvents"));
    setWindowTitle(QStringLiteral("Event Manager"));
    buildControls();
    buildMenus();
    resize(width(), platform::twipsToPixels(HEIGHT_TWIPS));
    games::ui::clearGameGrid(grdEvents);
    // Loads the list before fmSetButtons, which, with no event shown yet, disables Delete and
    // Remove Game.
    reloadEvents();
    fmSetButtons();
}

void frmEvents::buildControls()
{
    lstEvents = new QListWidget(this);
    lstEvents->setObjectName(QStringLiteral("lstEvents"));
    txtName = roster::ui::makeBox(this, "txtName", 255);
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    // Tab leaves the comments instead of typing a tab.
    txtComments->setTabChangesFocus(true);
    // The filter below moves the default button while the comments have the focus.
    txtComments->installEventFilter(this);
    // A few lines of comments; the height left goes to the games grid, which lists the event.
    txtComments->setMaximumHeight(txtComments->fontMetrics().lineSpacing() * COMMENT_LINES
        + 2 * (txtComments->frameWidth() + int(txtComments->document()->documentMargin())));
    grdEvents = new platform::Grid(this);
    grdEvents->setObjectName(QStringLiteral("grdEvents"));
    grdEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdNewEvent = makeButton(this, "cmdNewEvent", QStringLiteral("New Event"));
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("Save Changes"));
    cmdOK->setDefault(true);
    cmdDelete = makeButton(this, "cmdDelete", QStringLiteral("Delete"));
    cmdAddGames = makeButton(this, "cmdAddGames", QStringLiteral("Add Games..."));
    cmdRemGame = makeButton(this, "cmdRemGame", QStringLiteral("Remove Game"));
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"));
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    // Hidden; holds the shown event's key, empty for an event not yet saved.
    lblID->hide();

    auto* fields = new QGridLayout;
    const auto caption = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    fields->addWidget(caption(QStringLiteral("Event Name:"), txtName), 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(caption(QStringLiteral("Comments:"), txtComments), 1, 0, Qt::AlignTop);
    fields->addWidget(txtComments, 1, 1);
    fields->addWidget(caption(QStringLiteral("Games:"), grdEvents), 2, 0, Qt::AlignTop);
    fields->addWidget(grdEvents, 2, 1);
    // The grid row takes the spare height.
    fields->setRowStretch(2, 1);
    auto* gameButtons = new QHBoxLayout;
    gameButtons->addStretch(1);
    gameButtons->addWidget(cmdAddGames);
    gameButtons->addWidget(cmdRemGame);
    fields->addLayout(gameButtons, 3, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNewEvent, cmdOK, cmdDelete}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);

    auto* right = new QVBoxLayout;
    right->addLayout(fields, 1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(lstEvents, 1);
    // The list takes a quarter of the width, the fields three quarters.
    top->addLayout(right, 3);

    // The name comes first and the event list closes the round.
    roster::ui::setTabChain(
        {txtName, txtComments, grdEvents, cmdAddGames, cmdRemGame, cmdNewEvent, cmdOK, cmdDelete, cmdClose, lstEvents});

    platform::focusChoosesNothing(*lstEvents);
    // A click on another entry changes the row and then reports the click: the event is chosen once.
    // A click on the entry already current chooses it again.
    connect(lstEvents, &QListWidget::currentRowChanged, this, [this](int row) {
        m_rowChangedByPress = true;
        // Row -1, as after New Event, loads nothing.
        if (row >= 0) {
            lstEvents_Click();
        }
    });
    connect(lstEvents, &QListWidget::itemClicked, this, [this] {
        if (!m_rowChangedByPress) {
            lstEvents_Click();
        }
        m_rowChangedByPress = false;
    });
    // A name makes the event savable and lets games be added, which saves it first.
    connect(txtName, &QLineEdit::textChanged, this, [this] {
        cmdOK->setEnabled(true);
        cmdAddGames->setEnabled(true);
    });
    // Changed comments only enable saving.
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(grdEvents, &QTableWidget::currentCellChanged, this, [this] { grdEvents_RowColChange(); });
    connect(cmdNewEvent, &QPushButton::clicked, this, &frmEvents::cmdNewEvent_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEvents::cmdOK_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEvents::cmdDelete_Click);
    connect(cmdAddGames, &QPushButton::clicked, this, &frmEvents::cmdAddGames_Click);
    connect(cmdRemGame, &QPushButton::clicked, this, &frmEvents::cmdRemGame_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEvents::cmdClose_Click);
}

void frmEvents::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // The layout made in buildControls takes the bar, so buildControls must run first.
    layout()->setMenuBar(bar);
    mnuStats = bar->addMenu(QStringLiteral("&Stats"));
    mnuStats->setObjectName(QStringLiteral("mnuStats"));
    mnuStatView = makeItem(mnuStats, "mnuStatView", QStringLiteral("&View"));
    mnuStatPrint = makeItem(mnuStats, "mnuStatPrint", QStringLiteral("&Print"));
    mnuCalc = makeItem(mnuStats, "mnuCalc", QStringLiteral("&Calc"));
    // The statistics report comes with the report writers; until then its item stays disabled.
    mnuStatPrint->setEnabled(m_windows && m_windows->printStats());
    connect(mnuStatView, &QAction::triggered, this, &frmEvents::mnuStatView_Click);
    connect(mnuStatPrint, &QAction::triggered, this, &frmEvents::mnuStatPrint_Click);
    connect(mnuCalc, &QAction::triggered, this, &frmEvents::mnuCalc_Click);
}

void frmEvents::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_laidOut) {
        m_laidOut = true;
        games::ui::setUpGameGrid(grdEvents);
        APPGLOB::gmCenterForm(this);
        txtName->setFocus();
    }
}

// While the comments have the focus, Enter starts a new line there and does not save.
bool frmEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtComments) {
        if (event->type() == QEvent::FocusIn) {
            cmdOK->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            cmdOK->setDefault(true);
        }
    }
    // The event is passed on, never consumed here.
    return QDialog::eventFilter(watched, event);
}

qint32 frmEvents::eventId() const
{
    // An empty label reads as 0, which fmSaveEvent passes for an event not yet saved.
    return lblID->text().toInt();
}

bool frmEvents::nameBlank() const
{
    return blank(txtName->text());
}

qint32 frmEvents::gameInRow(int row) const
{
    return row >= 1 && row <= int(m_gameIds.size()) ? m_gameIds[size_t(row - 1)] : 0;
}

void frmEvents::fmSetButtons()
{
    // Only disables Save; the name and comment handlers enable it again.
    if (nameBlank()) {
        cmdOK->setEnabled(false);
    }
    // Add Games needs a name or comments that are not all spaces.
    cmdAddGames->setEnabled(!blank(txtName->text() + txtComments->toPlainText()));
    if (blank(lblID->text())) {
        cmdDelete->setEnabled(false);
        cmdRemGame->setEnabled(false);
    } else {
        cmdDelete->setEnabled(true);
        // Remove Game needs the grid's current row to hold a game.
        cmdRemGame->setEnabled(gameInRow(grdEvents->row()) != 0);
    }
}

void frmEvents::grdEvents_RowColChange()
{
    // Add Games also works for a named event not yet saved, since it saves before opening the
    // picker.
    cmdAddGames->setEnabled(!blank(lblID->text()) || !nameBlank());
    cmdRemGame->setEnabled(gameInRow(grdEvents->row()) != 0);
}

void frmEvents::fmClearEvent()
{
    lblID->clear();
    txtName->clear();
    txtComments->clear();
    games::ui::clearGameGrid(grdEvents);
    m_gameIds.clear();
    // An empty list is the whole game list of a new event, so a save may write it.
    m_gamesComplete = true;
    cmdOK->setEnabled(true);
}

void frmEvents::reloadEvents()
{
    try {
        m_events = games::events();
    } catch (const dao::Error& e) {
        // After a failure the list is shown empty rather than stale.
        m_events.clear();
        roster::ui::showDbError(QStringLiteral("Error filling the list of events"), e, QStringLiteral("Fill List"));
    }
    fmFillEventList();
}

void frmEvents::fmFillEventList()
{
    QStringList names;
    for (const auto& e : m_events) {
        names << e.name;
    }
    roster::ui::refill(lstEvents, names);
}

void frmEvents::fmFillEventGames()
{
    m_gameIds.clear();
    try {
        const auto lines = games::eventGames(eventId());
        games::ui::fillGameGrid(grdEvents, lines);
        for (const auto& g : lines) {
            m_gameIds.push_back(g.gameId);
        }
        // Only a fully loaded grid lets the next save pass m_gameIds as the event's games.
        m_gamesComplete = true;
    } catch (const dao::Error& e) {
        games::ui::clearGameGrid(grdEvents);
        // After a failure fmSaveEvent passes std::nullopt instead of the emptied list.
        m_gamesComplete = false;
        roster::ui::showDbError(QStringLiteral("Error Filling Games Grid"), e, QStringLiteral("Fill Grid"));
    }
}

void frmEvents::lstEvents_Click()
{
    const int row = lstEvents->currentRow();
    // Guards a row that m_events does not cover, such as -1.
    if (row < 0 || row >= int(m_events.size())) {
        return;
    }
    const games::EventRecord& e = m_events[size_t(row)];
    txtName->setText(e.name);
    txtComments->setPlainText(e.comments);
    lblID->setText(QString::number(e.id));
    fmFillEventGames();
    fmSetButtons();
    // Setting the texts fired the change handlers, which enabled Save; the loaded event has
    // nothing to save yet.
    cmdOK->setEnabled(false);
}

bool frmEvents::fmSaveEvent()
{
    std::optional<std::vector<qint32>> gameIds;
    if (m_gamesComplete) {
        gameIds = m_gameIds;
    }
    try {
        const qint32 id = games::saveEvent(eventId(), txtName->text(), txtComments->toPlainText(), gameIds);
        // The returned key is shown, so a new event's later saves and picks use it.
        lblID->setText(QString::number(id));
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error saving event record"), e, QStringLiteral("Save Event Record"));
        return false;
    }
    return true;
}

void frmEvents::cmdOK_Click()
{
    if (nameBlank()) {
        return;
    }
    // A failed save keeps what was typed on display.
    if (!fmSaveEvent()) {
        return;
    }
    // After a save the form empties and the list reloads to take in a new or renamed event.
    fmClearEvent();
    reloadEvents();
    txtName->setFocus();
    fmSetButtons();
}

void frmEvents::cmdNewEvent_Click()
{
    // Row -1 clears the list's selection; the row-changed handler loads nothing for it.
    lstEvents->setCurrentRow(-1);
    fmClearEvent();
    txtName->setFocus();
    fmSetButtons();
}

void frmEvents::cmdDelete_Click()
{
    fmDeleteEvent();
    fmSetButtons();
}

void frmEvents::fmDeleteEvent()
{
    if (blank(lblID->text())) {
        return;
    }
    if (!roster::ui::askYes(QStringLiteral("Delete This Event?"), QStringLiteral("Delete Event"))) {
        return;
    }
    // tryChange answers false when the delete failed, and the form then keeps the event.
    if (!roster::ui::tryChange([this] { games::deleteEvent(eventId()); },
            QStringLiteral("Error while deleting event!\r\nContact Technical Support if error persists"),
            QStringLiteral("Delete Event"))) {
        return;
    }
    fmClearEvent();
    reloadEvents();
    txtName->setFocus();
}

// An event on display or a named one (saved here first); false, having said why, for neither.
bool frmEvents::eventChosen()
{
    if (blank(lblID->text()) && nameBlank()) {
        platform::msgBox(
            NO_EVENT, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("No League Selected"));
        return false;
    }
    return true;
}

void frmEvents::cmdAddGames_Click()
{
    if (!eventChosen()) {
        return;
    }
    // A new event is saved first so that it has its key; a failed save has said so, and no game is
    // added without one.
    if (blank(lblID->text()) && !fmSaveEvent()) {
        return;
    }
    // The picker gets the key lblID now holds.
    frmEventGm picker(eventId(), this);
    picker.exec();
    // Games are reloaded only when the picker stored something.
    if (picker.changesMade()) {
        fmFillEventGames();
        fmSetButtons();
    }
}

void frmEvents::cmdRemGame_Click()
{
    if (blank(lblID->text())) {
        platform::msgBox(
            NO_EVENT, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("No League Selected"));
        return;
    }
    const qint32 gameId = gameInRow(grdEvents->row());
    if (gameId == 0) {
        return;
    }
    bool removed = false;
    // Nothing reloads when the call failed or removeEventGame answered false.
    if (roster::ui::tryChange([&] { removed = games::removeEventGame(eventId(), gameId); },
            QStringLiteral("Error removing the game from the event"),
            QStringLiteral("Remove Game"))
        && removed) {
        fmFillEventGames();
        fmSetButtons();
    }
}

void frmEvents::cmdClose_Click()
{
    close();
}

void frmEvents::done(int result)
{
    // m_closed makes the closing save run once, even if done is reached again; accept, reject and
    // closing the window all come here.
    if (!m_closed) {
        m_closed = true;
        // An event whose name is blank is closed without saving.
        if (!nameBlank()) {
            fmSaveEvent();
        }
    }
    QDialog::done(result);
}

void frmEvents::mnuCalc_Click()
{
    // Calculating needs a named event, since it saves first.
    if (nameBlank()) {
        return;
    }
    {
        APPGLOB::BusyPointer busy;
        // An event that could not be saved has no key yet, and the rows of key 0 are the season's:
        // the save has said why, and nothing is calculated.
        if (!fmSaveEvent() && blank(lblID->text())) {
            return;
        }
        try {
            // Runs with the shown key; a save that failed for an event already keyed still
            // calculates with that key.
            games::calcEventStats(eventId());
        } catch (const dao::Error& e) {
            roster::ui::showDbError(QStringLiteral("Error calculating event stats in fmAddGameStats"),
                e,
                QStringLiteral("Add Game Stats to Events"));
        }
        // The form empties and the list reloads after the calculation, also after an error.
        fmClearEvent();
        reloadEvents();
    }
    // Focus and buttons are set once the busy pointer is gone.
    txtName->setFocus();
    fmSetButtons();
}

void frmEvents::mnuStatView_Click()
{
    if (blank(lblID->text())) {
        return;
    }
    // Saves what is shown before the viewer opens; a failed save does not stop the viewer.
    fmSaveEvent();
    // The event's StatsYTD rows, by team and then player name; the key is written into the text as
    // a number.
    const QString statement
        = QStringLiteral("Select statsytd.*, player.WholeName from Player inner join StatsYTD on Player.ID = "
                         "StatsYTD.PlayerID where statsytd.eventID = ")
        % QString::number(eventId()) % QStringLiteral(" order by statsytd.teamid, player.WholeName");
    frmNewStat viewer(
        statement, QStringLiteral(" Event Stats - ") + txtName->text(), QStringLiteral("No:StatsYTD"), this);
    viewer.exec();
}

void frmEvents::mnuStatPrint_Click()
{
    // With no windows or an empty entry the item does nothing, as its disabled state shows.
    const auto print = m_windows ? m_windows->printStats() : nullptr;
    if (!print || blank(lblID->text())) {
        return;
    }
    fmSaveEvent();
    games::EventStatsReport report;
    report.eventId = eventId();
    report.title = QStringLiteral("Event Statistics - ") + txtName->text();
    try {
        // The clubs are read after the save; a failure stops the print.
        report.teams = games::eventClubs(report.eventId);
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error reading the event's teams"), e, QStringLiteral("Print"));
        return;
    }
    print(report);
}
