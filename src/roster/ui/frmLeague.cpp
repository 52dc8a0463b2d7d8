/*
 * The league editor: a list of leagues, the fields of the one on display and its standings grid.
 * m_leagues holds the rows of lstLeagues, index for index. Picking a row copies that league into
 * the fields and into the hidden lblID, whose text is the key that saving, recalculating, reports
 * and deletion use; it is empty when no league is on display. After a save or a delete, the fields
 * are cleared and the list is read again from the database. Closing goes through done(), which
 * saves typed fields at most once, guarded by m_closed.
 */
#include "roster/ui/frmLeague.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Grid.h"
#include "roster/LineUp.h"
#include "roster/ui/LeagueWindows.h"
#include "roster/ui/RosterUi.h"

namespace {

using roster::ui::makeBox;
using roster::ui::makeButton;
using roster::ui::makeItem;

// The window size is in twips; the constructor converts it to pixels with platform::twipsToPixels.
constexpr int WINDOW_HEIGHT = 4785; // twips
constexpr int WINDOW_WIDTH = 10500;
constexpr int STANDINGS_ROWS = 6; // the header and five teams
constexpr int STANDINGS_COLS = 5;
// The columns' shares of the grid width, Team first; the team name takes most of the row.
const QList<double> COL_FRACTIONS = {0.56, 0.08, 0.08, 0.08, 0.177};
const char* const CAPTIONS[STANDINGS_COLS] = {"Team", "W", "L", "T", "Win%"};
const QString NO_LEAGUE = QStringLiteral("No League Selected");
const QString DELETE_TITLE = QStringLiteral("Delete League");

} // namespace

frmLeague::frmLeague(roster::ui::LeagueWindows& windows, qint32 currentGameId, QWidget* parent)
    : QDialog(parent)
    , m_windows(windows)
    , m_currentGameId(currentGameId)
{
    setObjectName(QStringLiteral("frmLeague"));
    setWindowTitle(QStringLiteral("League Information"));
    buildControls();
    buildMenus();
    resize(platform::twipsToPixels(WINDOW_WIDTH), platform::twipsToPixels(WINDOW_HEIGHT));
    APPGLOB::gmCenterForm(this);

    // Only row 0 is fixed, so rows 1 to 5 hold teams. fmFillStandings adds rows when a league has
    // more teams.
    grdTeams->setRows(STANDINGS_ROWS);
    grdTeams->setCols(STANDINGS_COLS);
    grdTeams->setFixedRows(1);
    grdTeams->setFixedCols(0);
    grdTeams->setColumnFractions(COL_FRACTIONS);
    for (int c = 0; c < STANDINGS_COLS; ++c) {
        grdTeams->setTextMatrix(0, c, QLatin1String(CAPTIONS[c]));
        // Columns 1 to 3 (W, L, T) are centred in the header and in the body. Team and Win% keep
        // the grid's default alignment.
        if (c >= 1 && c <= 3) {
            grdTeams->setColAlignment(c, Qt::AlignCenter);
            grdTeams->setFixedAlignment(c, Qt::AlignCenter);
        }
    }
    // The fields start empty and Save disabled. refill makes no row current, so no league is on
    // display until the user picks one.
    fmClearLeague();
    reloadLeagues();
}

void frmLeague::buildControls()
{
    txtName = makeBox(this, "txtName", 30);
    txtInnings = makeBox(this, "txtInnings", 2);
    txtInnings->setMaximumWidth(40);
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    // Tab leaves the comments box instead of typing a tab, so the tab chain set below reaches
    // cmdOK.
    txtComments->setTabChangesFocus(true);
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdTeams = new platform::Grid(this);
    grdTeams->setObjectName(QStringLiteral("grdTeams"));
    lstLeagues = new QListWidget(this);
    lstLeagues->setObjectName(QStringLiteral("lstLeagues"));
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("&Save Changes "));
    // makeButton turned autoDefault off for every button, so Enter goes to Save even when another
    // button has the focus.
    cmdOK->setDefault(true);
    cmdNew = makeButton(this, "cmdNew", QStringLiteral("&New"));
    cmdDel = makeButton(this, "cmdDel", QStringLiteral("&Delete"));
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"));
    // "&Save Changes " and the "&Stats" menu share Alt+S: Save takes it while it can be pressed.
    new platform::AccessKeys(*this);
    // lblID is never shown. Its text is the key of the league on display, or empty for none or for
    // a new league.
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();
    lblRuvataID = new QLabel(this);
    lblRuvataID->setObjectName(QStringLiteral("lblRuvataID"));
    lblRuvataID->hide();

    auto* fields = new QGridLayout;
    const auto addRow = [this, fields](int row, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0, Qt::AlignTop);
        fields->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("League Name:"), txtName);
    addRow(1, QStringLiteral("Innings/Game:"), txtInnings);
    addRow(2, QStringLiteral("Comments:"), txtComments);
    fields->addWidget(lblRuvataID, 3, 1);
    fields->addWidget(cmdOK, 4, 1, Qt::AlignRight);
    // The comments row takes any extra height.
    fields->setRowStretch(2, 1);

    auto* teams = new QVBoxLayout;
    auto* teamsCaption = new QLabel(QStringLiteral("Teams:"), this);
    teamsCaption->setBuddy(grdTeams);
    teams->addWidget(teamsCaption);
    teams->addWidget(grdTeams, 1);

    auto* leagues = new QVBoxLayout;
    leagues->addWidget(lstLeagues, 1);
    for (QPushButton* b : {cmdNew, cmdDel, cmdClose}) {
        leagues->addWidget(b);
    }

    auto* top = new QHBoxLayout(this);
    // The stretch factors 4:4:2 give the fields and the standings two fifths of the width each,
    // and the league list one fifth.
    top->addLayout(fields, 4);
    top->addLayout(teams, 4);
    top->addLayout(leagues, 2);

    roster::ui::setTabChain({txtName, txtInnings, txtComments, cmdOK, grdTeams, lstLeagues, cmdNew, cmdDel, cmdClose});

    roster::ui::onChoice(lstLeagues, [this] { lstLeagues_Click(); });
    // Any change of the fields can be saved; showing a league disables the button again.
    for (QLineEdit* box : {txtName, txtInnings}) {
        connect(box, &QLineEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    }
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(cmdOK, &QPushButton::clicked, this, &frmLeague::cmdOK_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmLeague::cmdNew_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmLeague::cmdDel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLeague::cmdClose_Click);
    connect(grdTeams, &QAbstractItemView::doubleClicked, this, &frmLeague::grdTeams_DblClick);
}

void frmLeague::buildMenus()
{
    QMenuBar* bar = roster::ui::makeMenuBar(this);
    mnuStats = roster::ui::makeMenu(bar, "mnuStats", QStringLiteral("&Stats"));
    mnuStatView = makeItem(mnuStats, "mnuStatView", QStringLiteral("&View"));
    mnuStatPrint = makeItem(mnuStats, "mnuStatPrint", QStringLiteral("&Print"));
    mnuCalc = makeItem(mnuStats, "mnuCalc", QStringLiteral("&Calc"));
    mnuReportMenu = roster::ui::makeMenu(bar, "mnuReportMenu", QStringLiteral("&Report"));
    mnuReport = makeItem(mnuReportMenu, "mnuReport", QStringLiteral("&Standings"));
    // Items whose windows are not built yet stay disabled.
    mnuStatView->setEnabled(bool(m_windows.viewStats()));
    mnuStatPrint->setEnabled(bool(m_windows.printStats()));
    mnuReport->setEnabled(bool(m_windows.printStandings()));
    connect(mnuStatView, &QAction::triggered, this, &frmLeague::mnuStatView_Click);
    connect(mnuStatPrint, &QAction::triggered, this, &frmLeague::mnuStatPrint_Click);
    connect(mnuCalc, &QAction::triggered, this, &frmLeague::mnuCalc_Click);
    connect(mnuReport, &QAction::triggered, this, &frmLeague::mnuReport_Click);
}

// The board shows the wait pointer while this window loads; once it is up the pointer is normal.
void frmLeague::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The wait pointer is restored only on the first show, and only when the top override is
        // the wait cursor; any other override is left in place.
        if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
}

qint32 frmLeague::shownId() const
{
    // An empty lblID converts to 0, and fmSaveLeague passes that as the id of the league to write.
    return lblID->text().toInt();
}

// ---- The list and the fields --------------------------------------------------------------------------

void frmLeague::reloadLeagues()
{
    try {
        // A failed read empties m_leagues rather than keeping the old rows, so the list and
        // m_leagues stay index for index.
        m_leagues = roster::leagueRecords();
    } catch (const dao::Error& e) {
        m_leagues.clear();
        roster::ui::showDbError(QStringLiteral("Error filling list of leagues"), e, QStringLiteral("Load League List"));
    }
    fmLoadLeagueList();
}

void frmLeague::fmLoadLeagueList()
{
    QStringList names;
    for (const auto& league : m_leagues) {
        names << league.name;
    }
    roster::ui::refill(lstLeagues, names);
}

void frmLeague::lstLeagues_Click()
{
    const int row = lstLeagues->currentRow();
    // This check guards the index into m_leagues; currentRow is -1 when no row is current.
    if (row < 0 || row >= int(m_leagues.size())) {
        return;
    }
    const roster::LeagueRecord& league = m_leagues[size_t(row)];
    txtName->setText(league.name);
    // A league with no stored innings count shows an empty box.
    txtInnings->setText(league.innings ? QString::number(*league.innings) : QString());
    txtComments->setPlainText(league.comments);
    lblID->setText(QString::number(league.id));
    roster::ui::showRuvataId(lblRuvataID, league.ruvataId);
    // fmFillStandings reads shownId(), so lblID must be set before this call.
    fmFillStandings();
    // Save is disabled last because setting the fields above fired textChanged, and that enabled
    // it.
    cmdOK->setEnabled(false);
}

void frmLeague::fmClearLeague()
{
    lblID->clear();
    txtName->clear();
    txtInnings->clear();
    txtComments->clear();
    clearStandings();
    // As in lstLeagues_Click, Save is disabled after the clears, whose textChanged signals had
    // enabled it.
    cmdOK->setEnabled(false);
}

void frmLeague::cmdNew_Click()
{
    fmClearLeague();
}

// ---- Standings ------------------------------------------------------------------------------------------

void frmLeague::clearStandings()
{
    // The grid goes back to the header and five team rows, dropping rows a larger league added.
    // The clip is then applied over the range of team rows, and the selection ends on cell (1,0).
    grdTeams->setRows(STANDINGS_ROWS);
    grdTeams->selectRange(1, 0, grdTeams->rows() - 1, grdTeams->cols() - 1);
    grdTeams->setClip(QStringLiteral(" "));
    grdTeams->selectRange(1, 0, 1, 0);
}

void frmLeague::fmFillStandings()
{
    // The grid is cleared first, so a failed read leaves an empty board instead of the previous
    // league's teams.
    clearStandings();
    std::vector<roster::Standing> teams;
    try {
        teams = roster::standings(shownId());
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error filling standings"), e, QStringLiteral("Fill Grid"));
        return;
    }
    int row = 1;
    for (const roster::Standing& t : teams) {
        grdTeams->setTextMatrix(row, 0, t.name);
        grdTeams->setTextMatrix(row, 1, QString::number(t.wins));
        grdTeams->setTextMatrix(row, 2, QString::number(t.losses));
        grdTeams->setTextMatrix(row, 3, QString::number(t.ties));
        // The winning percentage is shown with three decimals; for example, 0.5 shows as 0.500.
        grdTeams->setTextMatrix(row, 4, QString::number(t.winPct, 'f', 3));
        ++row;
        // One empty row always follows the last team.
        if (row > grdTeams->rows() - 1) {
            grdTeams->setRows(row + 1);
        }
    }
}

void frmLeague::grdTeams_DblClick()
{
    // Double clicks on the header row are ignored.
    if (grdTeams->row() < grdTeams->fixedRows()) {
        return;
    }
    // The team name sits in column 0 whatever cell was clicked, so text() now reads the name of
    // the clicked row.
    grdTeams->setCol(0);
    const QString team = roster::trimmedRight(grdTeams->text());
    const auto openTeam = m_windows.openTeam();
    if (team.isEmpty() || !openTeam) {
        return;
    }
    // The cell text is passed as it stands. The trimmed copy only decides whether the row holds a
    // team at all.
    openTeam(grdTeams->text());
}

// ---- Saving and closing ---------------------------------------------------------------------------------

bool frmLeague::fieldsToSave() const
{
    // Used when closing. It needs a right-trimmed name and an innings count that parses; whether
    // the count is in range is left to inningsAccepted.
    return !roster::trimmedRight(txtName->text()).isEmpty() && roster::inningsFromText(txtInnings->text());
}

bool frmLeague::inningsAccepted()
{
    const auto innings = roster::inningsFromText(txtInnings->text());
    // The count must parse, and it must lie between roster::MIN_LEAGUE_INNINGS and
    // roster::MAX_LEAGUE_INNINGS.
    if (innings && roster::inningsAllowed(*innings)) {
        return true;
    }
    platform::msgBox(QStringLiteral("Innings/Game must be a number from %1 to %2!")
                         .arg(roster::MIN_LEAGUE_INNINGS)
                         .arg(roster::MAX_LEAGUE_INNINGS),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation);
    txtInnings->setFocus();
    return false;
}

bool frmLeague::fmSaveLeague()
{
    roster::LeagueRecord league;
    league.id = shownId();
    league.name = txtName->text();
    league.innings = roster::inningsFromText(txtInnings->text());
    league.comments = txtComments->toPlainText();
    try {
        // An answer of 0 means the league on display is no longer in the database, and nothing was
        // written.
        if (roster::saveLeague(league) == 0) {
            platform::msgBox(QStringLiteral("This league is no longer in the database; its changes were not saved."),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                QStringLiteral("Save League"));
            return false;
        }
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error saving league"), e, QStringLiteral("Save League"));
        return false;
    }
    return true;
}

void frmLeague::cmdOK_Click()
{
    // With no name typed, Save does nothing and shows no message.
    if (roster::trimmedRight(txtName->text()).isEmpty()) {
        return;
    }
    // A count that does not parse gets this message. A count that parses but is out of range is
    // caught next by inningsAccepted.
    if (!roster::inningsFromText(txtInnings->text())) {
        platform::msgBox(QStringLiteral("Need valid number of innings!"));
        txtInnings->setFocus();
        return;
    }
    if (!inningsAccepted() || !fmSaveLeague()) {
        return;
    }
    // The list is read again after a successful save, so a new league appears in it and a renamed
    // one shows its new name.
    fmClearLeague();
    reloadLeagues();
    txtName->setFocus();
}

void frmLeague::cmdClose_Click()
{
    close();
}

void frmLeague::done(int result)
{
    // m_closed makes this save happen once, even when done runs again after a close.
    if (!m_closed && fieldsToSave()) {
        // A count the League table refuses keeps the window open, so that what was typed can be
        // mended; a failed write has been reported and the window closes.
        if (!inningsAccepted()) {
            return;
        }
        fmSaveLeague();
    }
    m_closed = true;
    QDialog::done(result);
}

// ---- Menus and deletion ---------------------------------------------------------------------------------

bool frmLeague::leagueSelected(const QString& message)
{
    // Any text in lblID counts as a league on display.
    if (!lblID->text().isEmpty()) {
        return true;
    }
    platform::msgBox(message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, NO_LEAGUE);
    return false;
}

void frmLeague::mnuCalc_Click()
{
    if (!leagueSelected(QStringLiteral("Select a league before trying to recalculate."))) {
        return;
    }
    try {
        APPGLOB::BusyPointer busy;
        roster::recalcStandings(shownId());
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error trying to calculate team win/loss records\n\r")
                + QString::number(e.number()) + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::None,
            QStringLiteral("Calculate League Records"));
    }
    // The standings are refilled even after a failed count, showing whatever the database now
    // returns for the league.
    fmFillStandings();
}

void frmLeague::mnuStatView_Click()
{
    const auto view = m_windows.viewStats();
    // The opener is checked before the league, so a window that is not built shows no message; its
    // menu item is disabled anyway.
    if (view && leagueSelected(QStringLiteral("Select a league before trying to view statistics."))) {
        // The name passed is the one in txtName, whether it is saved or not.
        view(shownId(), txtName->text());
    }
}

void frmLeague::mnuStatPrint_Click()
{
    const auto print = m_windows.printStats();
    if (print && leagueSelected(QStringLiteral("Select a league before trying to produce a report."))) {
        print(shownId(), txtName->text());
    }
}

void frmLeague::mnuReport_Click()
{
    const auto print = m_windows.printStandings();
    if (print && leagueSelected(QStringLiteral("Select a league before trying to produce a report."))) {
        print(shownId());
    }
}

void frmLeague::cmdDel_Click()
{
    // With no league on display, Delete does nothing.
    if (roster::trimmedRight(lblID->text()).isEmpty()) {
        return;
    }
    if (!roster::ui::askYes(QStringLiteral("Delete This League?"), DELETE_TITLE)) {
        return;
    }
    roster::LeagueDeletion outcome = roster::LeagueDeletion::Deleted;
    try {
        APPGLOB::BusyPointer busy;
        outcome = roster::deleteLeague(shownId(), m_currentGameId);
    } catch (const dao::Error& e) {
        roster::ui::showDbError(
            QStringLiteral("Error while deleting league!\r\nContact Technical Support if error persists"),
            e,
            DELETE_TITLE);
        return;
    }
    // RefusedCurrentGame returns before the refresh, so the league stays on display. KeptTeams
    // shows its message and then refreshes the same way as Deleted.
    switch (outcome) {
    case roster::LeagueDeletion::RefusedCurrentGame:
        platform::msgBox(QStringLiteral("The Current Game Can Not Be Deleted!"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            DELETE_TITLE);
        return;
    case roster::LeagueDeletion::KeptTeams:
        platform::msgBox(
            QStringLiteral("Unable to delete all teams in this league due to games with teams in other leagues"));
        break;
    case roster::LeagueDeletion::Deleted:
        break;
    }
    fmClearLeague();
    reloadLeagues();
    txtName->setFocus();
}
