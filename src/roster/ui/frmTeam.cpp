/*
 * Keeps one team record on screen at a time for editing. The constructor builds the widgets and
 * menus, clears the form, fills the league list and loads the teams into m_teams, whose entry i is
 * list row i. Choosing a row copies that record into the fields. Save Changes and closing build a
 * TeamRecord back from the fields and hand it to roster::saveTeam. The hidden lblID holds the
 * shown team's id as text: it is empty after a clear, and shownId, teamSelected and deletion read
 * it. m_uniform and m_number follow the swatches through setSwatch. The menu items open their
 * windows modally on shownId and fold the player-saved flags of those windows into m_playersSaved.
 */
#include "roster/ui/frmTeam.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/CurrentGameId.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "roster/LineUp.h"
#include "roster/ui/RosterUi.h"
#include "roster/ui/TeamWindows.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmRoster.h"
#include "statistics/ui/frmGauge.h"
#include "statistics/ui/frmNewStat.h"

namespace {

using roster::ui::makeBox;
using roster::ui::makeButton;
using roster::ui::makeItem;

// A cleared form and a team stored without colours both show these, roster's new-team uniform and
// number colours.
constexpr qint32 WHITE = roster::NEW_TEAM_UNIFORM;
constexpr qint32 BLACK = roster::NEW_TEAM_NUMBER;
const QString SAVE_TITLE = QStringLiteral("Save Team");

// The swatch shows its colour through the Window palette role, which only paints because
// autoFillBackground is on. Clicks reach pickColor through the event filter that buildControls
// installs.
QLabel* makeSwatch(QWidget* parent, const char* name)
{
    auto* swatch = new QLabel(parent);
    swatch->setObjectName(QLatin1String(name));
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(40, 20);
    swatch->setAutoFillBackground(true);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

} // namespace

// buildMenus reads m_windows, so it must be set in the initializer list before the body runs.
frmTeam::frmTeam(const QString& teamName, QWidget* parent, roster::ui::TeamWindows* windows)
    : QDialog(parent)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("frmTeam"));
    setWindowTitle(QStringLiteral("Team Information"));
    buildControls();
    buildMenus();
    // Clearing first sets the swatches, so m_uniform and m_number start at the defaults, and sets
    // the record boxes to "0".
    fmClearTeam();
    try {
        for (const auto& league : roster::leagues()) {
            cboLeague->addItem(league.name, league.id);
        }
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error filling list of leagues"), e, QStringLiteral("Load Team List"));
    }
    // Adding the first item to a QComboBox makes it current, so the choice is reset to none and
    // the user has to pick a league.
    cboLeague->setCurrentIndex(-1);
    // This must be set before reloadTeams, because fmFillTeamList reads it to decide whether to
    // select the first row.
    bNamedTeam = !teamName.isEmpty();
    reloadTeams(bNamedTeam ? std::optional<QString>(teamName) : std::nullopt);
}

void frmTeam::buildControls()
{
    txtName = makeBox(this, "txtName", 30);
    cboLeague = new QComboBox(this);
    cboLeague->setObjectName(QStringLiteral("cboLeague"));
    txtCoach = makeBox(this, "txtCoach", 30);
    txtCity = makeBox(this, "txtCity", 30);
    txtScoreKeeper = makeBox(this, "txtScoreKeeper", 30);
    txtWin = makeBox(this, "txtWin", 3);
    txtLoss = makeBox(this, "txtLoss", 3);
    txtTie = makeBox(this, "txtTie", 3);
    for (QLineEdit* box : {txtWin, txtLoss, txtTie}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(40);
        APPGLOB::gmDigitsOnly(box);
    }
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setTabChangesFocus(true);
    lstTeams = new QListWidget(this);
    lstTeams->setObjectName(QStringLiteral("lstTeams"));
    cmdSave = makeButton(this, "cmdSave", QStringLiteral("Save Changes"));
    // As the default button, Save Changes is what Enter in a line edit triggers.
    cmdSave->setDefault(true);
    cmdNewTeam = makeButton(this, "cmdNewTeam", QStringLiteral("New"));
    cmdDelTeam = makeButton(this, "cmdDelTeam", QStringLiteral("Delete"));
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"));
    lblColorUniform = makeSwatch(this, "lblColorUniform");
    lblColorNumber = makeSwatch(this, "lblColorNumber");
    for (QLabel* swatch : {lblColorUniform, lblColorNumber}) {
        swatch->installEventFilter(this);
    }
    // The id is kept as text in a hidden label. Empty means no stored team is shown.
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();
    lblRuvataID = new QLabel(this);
    lblRuvataID->setObjectName(QStringLiteral("lblRuvataID"));
    lblRuvataID->hide();

    // Two-column grid: captions in column 0, editors or sub-layouts in column 1. The record and
    // colour rows use nested horizontal layouts.
    auto* fields = new QGridLayout;
    const auto addRow = [this, fields](int row, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("Team Name:"), txtName);
    addRow(1, QStringLiteral("League Name:"), cboLeague);
    addRow(2, QStringLiteral("Coach:"), txtCoach);
    addRow(3, QStringLiteral("City:"), txtCity);
    addRow(4, QStringLiteral("Scorekeeper:"), txtScoreKeeper);
    auto* record = new QHBoxLayout;
    for (QLineEdit* box : {txtWin, txtLoss, txtTie}) {
        record->addWidget(box);
    }
    record->addStretch(1);
    fields->addWidget(new QLabel(QStringLiteral("Record (W/L/T):"), this), 5, 0);
    fields->addLayout(record, 5, 1);
    auto* colors = new QHBoxLayout;
    colors->addWidget(lblColorUniform);
    colors->addWidget(new QLabel(QStringLiteral("Uniform"), this));
    colors->addWidget(lblColorNumber);
    colors->addWidget(new QLabel(QStringLiteral("Number"), this));
    colors->addStretch(1);
    fields->addWidget(new QLabel(QStringLiteral("Team Colors:"), this), 6, 0);
    fields->addLayout(colors, 6, 1);
    addRow(7, QStringLiteral("Comments:"), txtComments);
    fields->addWidget(lblRuvataID, 8, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdSave, cmdNewTeam, cmdDelTeam, cmdClose}) {
        buttons->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(lstTeams, 1);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addLayout(fields, 3);
    top->addLayout(right, 2);

    roster::ui::setTabChain({txtName,
        cboLeague,
        txtCoach,
        txtCity,
        txtScoreKeeper,
        txtWin,
        txtLoss,
        txtTie,
        txtComments,
        lstTeams,
        cmdSave,
        cmdNewTeam,
        cmdDelTeam,
        cmdClose});

    // Choosing a team in the list fills the form through lstTeams_Click.
    roster::ui::onChoice(lstTeams, [this] { lstTeams_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmTeam::cmdSave_Click);
    connect(cmdNewTeam, &QPushButton::clicked, this, &frmTeam::cmdNewTeam_Click);
    connect(cmdDelTeam, &QPushButton::clicked, this, &frmTeam::cmdDelTeam_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTeam::cmdClose_Click);
}

void frmTeam::buildMenus()
{
    QMenuBar* bar = roster::ui::makeMenuBar(this);
    mnuEdit = roster::ui::makeMenu(bar, "mnuEdit", QStringLiteral("&Edit"));
    mnuLineUp = makeItem(mnuEdit, "mnuLineUp", QStringLiteral("&Line Up"));
    mnuPlayers = makeItem(mnuEdit, "mnuPlayers", QStringLiteral("&Player Roster"));
    mnuStats = roster::ui::makeMenu(bar, "mnuStats", QStringLiteral("&Stats"));
    mnuDisplay = makeItem(mnuStats, "mnuDisplay", QStringLiteral("&View Player Stats"));
    mnuCalc = makeItem(mnuStats, "mnuCalc", QStringLiteral("Re&Calculate"));
    mnuDelete = makeItem(mnuStats, "mnuDelete", QStringLiteral("&Delete Stats"));
    mnuReports = roster::ui::makeMenu(bar, "mnuReports", QStringLiteral("&Reports"));
    // The reports belong to the report writers; an item whose report is not offered stays disabled.
    mnuTeam = makeItem(mnuReports, "mnuTeam", QStringLiteral("&Team "));
    mnuGame = makeItem(mnuReports, "mnuGame", QStringLiteral("&Schedule"));
    mnuStatPrint = makeItem(mnuReports, "mnuStatPrint", QStringLiteral("&Statistics"));
    // Each report item is enabled only when windows were given and the matching print callable is
    // non-empty. The click handlers check this again.
    mnuTeam->setEnabled(m_windows != nullptr && bool(m_windows->printTeam()));
    mnuGame->setEnabled(m_windows != nullptr && bool(m_windows->printSchedule()));
    mnuStatPrint->setEnabled(m_windows != nullptr && bool(m_windows->printStatistics()));
    connect(mnuLineUp, &QAction::triggered, this, &frmTeam::mnuLineUp_Click);
    connect(mnuPlayers, &QAction::triggered, this, &frmTeam::mnuPlayers_Click);
    connect(mnuDisplay, &QAction::triggered, this, &frmTeam::mnuDisplay_Click);
    connect(mnuCalc, &QAction::triggered, this, &frmTeam::mnuCalc_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmTeam::mnuDelete_Click);
    connect(mnuTeam, &QAction::triggered, this, &frmTeam::mnuTeam_Click);
    connect(mnuGame, &QAction::triggered, this, &frmTeam::mnuGame_Click);
    connect(mnuStatPrint, &QAction::triggered, this, &frmTeam::mnuStatPrint_Click);
}

bool frmTeam::colorsChanged() const
{
    return m_colorsChanged;
}

bool frmTeam::playersSaved() const
{
    return m_playersSaved;
}

void frmTeam::setRosterWindows(const roster::ui::RosterWindows* windows)
{
    m_rosterWindows = windows;
}

qint32 frmTeam::uniformColor() const
{
    return m_uniform;
}

qint32 frmTeam::numberColor() const
{
    return m_number;
}

// QString::toInt gives 0 for empty or non-numeric text. After fmClearTeam, for example, this is 0.
qint32 frmTeam::shownId() const
{
    return lblID->text().toInt();
}

// The member to update is chosen by pointer identity: any label other than the uniform swatch
// updates m_number. The stored value is converted with colorFromOle before painting.
void frmTeam::setSwatch(QLabel* swatch, qint32 color)
{
    (swatch == lblColorUniform ? m_uniform : m_number) = color;
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, platform::colorFromOle(color));
    swatch->setPalette(pal);
}

// On a database error the vector is emptied instead of keeping old rows, so the list and m_teams
// stay the same length and row i still matches entry i. Save and delete call this with no name.
void frmTeam::reloadTeams(const std::optional<QString>& name)
{
    try {
        m_teams = roster::teams(name);
    } catch (const dao::Error& e) {
        m_teams.clear();
        roster::ui::showDbError(QStringLiteral("Error filling list of teams"), e, QStringLiteral("Load Team List"));
    }
    fmFillTeamList();
}

// The names are added in m_teams order, which is the row-to-record match that lstTeams_Click
// depends on.
void frmTeam::fmFillTeamList()
{
    QStringList names;
    for (const auto& t : m_teams) {
        names << t.name;
    }
    roster::ui::refill(lstTeams, names);
    // bNamedTeam is never reset. In a window opened with a name, the reload after every save or
    // delete selects row 0 again.
    if (bNamedTeam && lstTeams->count() > 0) {
        lstTeams->setCurrentRow(0);
    }
}

// Empties lblID, so afterwards shownId is 0, teamSelected refuses, and delete returns at once. The
// list selection and m_teams are left as they are.
void frmTeam::fmClearTeam()
{
    lblID->clear();
    for (QLineEdit* box : {txtName, txtCoach, txtScoreKeeper, txtCity}) {
        box->clear();
    }
    txtComments->clear();
    cboLeague->setCurrentIndex(-1);
    for (QLineEdit* box : {txtWin, txtLoss, txtTie}) {
        box->setText(QStringLiteral("0"));
    }
    setSwatch(lblColorUniform, WHITE);
    setSwatch(lblColorNumber, BLACK);
    lblRuvataID->hide();
}

// The bounds check covers row -1 (no selection) and any row outside m_teams.
void frmTeam::lstTeams_Click()
{
    const int row = lstTeams->currentRow();
    if (row < 0 || row >= int(m_teams.size())) {
        return;
    }
    const roster::TeamRecord& t = m_teams[size_t(row)];
    txtName->setText(t.name);
    txtCoach->setText(t.coach);
    txtComments->setPlainText(t.comments);
    lblID->setText(QString::number(t.id));
    txtCity->setText(t.city);
    // The win, loss and tie counts are held as text in the record and copied as they are.
    txtWin->setText(t.wins);
    txtLoss->setText(t.losses);
    txtTie->setText(t.ties);
    txtScoreKeeper->setText(t.scoreKeeper);
    // A team stored without colours shows a white uniform with black numbers.
    setSwatch(lblColorUniform, t.backColor.value_or(WHITE));
    setSwatch(lblColorNumber, t.foreColor.value_or(BLACK));
    // A league that is gone leaves no league chosen, so that closing does not give this team another's.
    cboLeague->setCurrentIndex(cboLeague->findData(t.leagueId));
    roster::ui::showRuvataId(lblRuvataID, t.ruvataId);
}

void frmTeam::cmdNewTeam_Click()
{
    fmClearTeam();
}

// A blank or spaces-only name is ignored without a message. "   " trims to empty, for example, and
// the method returns.
void frmTeam::cmdSave_Click()
{
    if (roster::trimmedRight(txtName->text()).isEmpty()) {
        return;
    }
    if (cboLeague->currentIndex() < 0) {
        platform::msgBox(QStringLiteral("A League must be chosen!"));
        cboLeague->setFocus();
        return;
    }
    // Only a warning; the save goes on afterwards. "RED SOX" equals its upper case and triggers
    // the warning, while "Red Sox" does not.
    if (txtName->text() == txtName->text().toUpper()) {
        platform::beep();
        platform::msgBox(QStringLiteral("It is recommended that the team name NOT be all capital letters"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Information,
            QStringLiteral("Add Team"));
    }
    // On failure the form keeps what was typed, so the user can retry. On success the form is
    // cleared, all teams are reloaded and focus returns to the name.
    if (!fmSaveTeam()) {
        return;
    }
    fmClearTeam();
    reloadTeams();
    txtName->setFocus();
}

// The id comes from shownId, so a cleared form saves with id 0. The colours are always written, so
// a team loaded without colours is stored with the shown defaults.
bool frmTeam::fmSaveTeam()
{
    roster::TeamRecord t;
    t.id = shownId();
    t.name = txtName->text();
    // The league id is the item data that the constructor stored with each league name. The
    // callers make sure an item is chosen.
    t.leagueId = qint32(cboLeague->currentData().toLongLong());
    t.comments = txtComments->toPlainText();
    t.coach = txtCoach->text();
    t.city = txtCity->text();
    t.scoreKeeper = txtScoreKeeper->text();
    t.backColor = m_uniform;
    t.foreColor = m_number;
    t.wins = txtWin->text();
    t.losses = txtLoss->text();
    t.ties = txtTie->text();
    try {
        // A result of 0 is treated as the record being gone. Both that case and a database error
        // return false, so callers keep the form unchanged.
        if (roster::saveTeam(t) == 0) {
            platform::msgBox(QStringLiteral("This team is no longer in the database; its changes were not saved."),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                SAVE_TITLE);
            return false;
        }
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error saving team"), e, SAVE_TITLE);
        return false;
    }
    return true;
}

void frmTeam::cmdDelTeam_Click()
{
    // With no stored team shown (empty lblID) there is nothing to delete.
    if (roster::trimmedRight(lblID->text()).isEmpty()) {
        return;
    }
    if (!roster::ui::askYes(QStringLiteral("Delete This Team?"), QStringLiteral("Delete Team"))) {
        return;
    }
    try {
        APPGLOB::BusyPointer busy;
        // The current game's id is passed so the deletion can refuse the team that game uses.
        switch (roster::deleteTeam(shownId(), frame::currentGameId())) {
        case roster::TeamDeletion::RefusedCurrentGame:
            platform::msgBox(QStringLiteral("The Current Game Can Not Be Deleted!"),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                QStringLiteral("Delete Team"));
            // A refusal returns without clearing, so the team stays on display.
            return;
        case roster::TeamDeletion::KeptForFinalGames:
            platform::msgBox(QStringLiteral("Unable to delete this team due to games with teams in other leagues"),
                platform::MsgButtons::Ok,
                platform::MsgIcon::None,
                QStringLiteral("Delete Teams"));
            // This case only adds a message; it then clears and reloads exactly like Deleted.
            break;
        case roster::TeamDeletion::Deleted:
            break;
        }
    } catch (const dao::Error& e) {
        roster::ui::showDbError(QStringLiteral("Error deleting team"), e, QStringLiteral("Delete Team"));
        return;
    }
    fmClearTeam();
    reloadTeams();
    txtName->setFocus();
}

void frmTeam::cmdClose_Click()
{
    // For a QDialog, close() goes through closeEvent to reject() and then done(). That means this
    // button, the close box and Esc all reach the save in done.
    close();
}

void frmTeam::done(int result)
{
    // m_closed lets done save at most once, even if done runs again. The save happens whatever the
    // result code is. If it fails, its message shows and the window still closes.
    if (!m_closed) {
        m_closed = true;
        // Same conditions as cmdSave_Click (a non-blank name and a chosen league), but without the
        // capital-letters warning.
        if (!roster::trimmedRight(txtName->text()).isEmpty() && cboLeague->currentIndex() >= 0) {
            fmSaveTeam();
        }
    }
    QDialog::done(result);
}

void frmTeam::pickColor(bool uniform)
{
    // m_dialogColor starts at 0 and is shared by both swatches, so the dialog opens on the colour
    // last picked for either one.
    const auto chosen = platform::colorDialog(
        m_dialogColor, uniform ? QStringLiteral("Select Uniform Color") : QStringLiteral("Select Number Color"));
    // A cancelled dialog returns no value and changes nothing.
    if (!chosen) {
        return;
    }
    m_dialogColor = *chosen;
    setSwatch(uniform ? lblColorUniform : lblColorNumber, *chosen);
    // Both flags are only ever set and are never cleared, even if the team is not saved
    // afterwards.
    m_colorsChanged = true;
    APPGLOB::gbTeamColorsChanged = true;
}

bool frmTeam::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on one of the two swatches counts. Returning true consumes it;
    // every other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && (watched == lblColorUniform || watched == lblColorNumber)) {
        pickColor(watched == lblColorUniform);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Every item works on the team on display; with none it says so and opens nothing.
bool frmTeam::teamSelected(const QString& message)
{
    // Any non-empty id text counts as a shown team. Clearing the form empties it.
    if (!lblID->text().isEmpty()) {
        return true;
    }
    platform::msgBox(
        message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("No Team Selected"));
    return false;
}

void frmTeam::mnuLineUp_Click()
{
    if (!teamSelected(QStringLiteral("Select a team before trying to edit its line up."))) {
        return;
    }
    // The line-up window is modal and lives on the stack. It gets the windows set through
    // setRosterWindows, which may be none.
    frmRoster lineUp(shownId(), this, m_rosterWindows);
    lineUp.exec();
    // The flags are ORed so that one save in any child window keeps m_playersSaved true for the
    // rest of this window's life.
    m_playersSaved = m_playersSaved || lineUp.playersSaved();
}

void frmTeam::mnuPlayers_Click()
{
    if (!teamSelected(QStringLiteral("Selet a team before trying to edit its players."))) {
        return;
    }
    frmPlayer players(shownId(), 0, this);
    players.exec();
    m_playersSaved = m_playersSaved || players.playerSaved();
}

void frmTeam::mnuDisplay_Click()
{
    if (!teamSelected(QStringLiteral("Selet a team before trying to view player stats."))) {
        return;
    }
    // The id is inserted into the SQL text as a number from shownId. The query lists the team's
    // players who have a season-to-date player row, skipping deleted players, ordered by name.
    const QString statement = QStringLiteral("Select statsytd.*, player.WholeName")
        + QStringLiteral(" from Player inner join StatsYTD on Player.ID = StatsYTD.PlayerID")
        + QStringLiteral(" where statsytd.TeamID = ") + QString::number(shownId())
        + QStringLiteral(" and \"Type\" = 'Player' and Period = 'YTD' and Player.deletecode = 0")
        + QStringLiteral(" order by player.WholeName");
    frmNewStat view(
        statement, QStringLiteral(" Team/Season Stats - ") + txtName->text(), QStringLiteral("No:StatsYTD"), this);
    view.exec();
}

void frmTeam::mnuCalc_Click()
{
    if (!teamSelected(QStringLiteral("Selet a team before trying to recalculate its statistics."))) {
        return;
    }
    // The window stays disabled while the gauge runs. The gauge sits in an inner scope so it is
    // destroyed before the window is re-enabled, while the busy pointer lasts to the end of the
    // method.
    APPGLOB::BusyPointer busy;
    setEnabled(false);
    {
        frmGauge gauge(shownId(), this);
        gauge.exec();
    }
    setEnabled(true);
}

void frmTeam::mnuDelete_Click()
{
    if (!teamSelected(QStringLiteral("Selet a team before trying to delete its statistics."))) {
        return;
    }
    const QString question
        = QStringLiteral("Caution: ALL stats will be \r              deleted for this team!\r\rContinue?");
    // The default button is No, so pressing Enter keeps the statistics.
    if (platform::msgBox(question,
            platform::MsgButtons::YesNoDefaultNo,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Delete Team Stats"))
        != platform::MsgAnswer::Yes) {
        return;
    }
    // The deletion runs inside roster::ui::tryChange, with the caption and title given for its
    // error message.
    roster::ui::tryChange([this] { roster::deleteTeamStats(shownId()); },
        QStringLiteral("Error deleting team stats"),
        QStringLiteral("Delete Team Stats"));
}

// The reports take the name as the window shows it, typed but not yet saved included.
void frmTeam::mnuTeam_Click()
{
    // The callable is checked again because these public slots can be called while the menu item
    // is disabled. An empty or missing callable does nothing.
    const auto print = m_windows ? m_windows->printTeam() : nullptr;
    if (!print || !teamSelected(QStringLiteral("Selet a team before trying to generate a report."))) {
        return;
    }
    print(shownId(), txtName->text());
}

void frmTeam::mnuGame_Click()
{
    const auto print = m_windows ? m_windows->printSchedule() : nullptr;
    if (!print || !teamSelected(QStringLiteral("Selet a team before trying to generate a report."))) {
        return;
    }
    // The schedule report takes only the id; the team and statistics reports also take the shown
    // name.
    print(shownId());
}

void frmTeam::mnuStatPrint_Click()
{
    const auto print = m_windows ? m_windows->printStatistics() : nullptr;
    if (!print || !teamSelected(QStringLiteral("Selet a team before trying to generate a report."))) {
        return;
    }
    print(shownId(), txtName->text());
}
