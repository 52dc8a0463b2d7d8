/*
 * Edits one team's line-up in a grid with a header row, one row per player and blank rows, typed
 * through a single box that floats over the current cell. mvRowPlayerIDs runs parallel to the grid
 * rows, holding each row's player id or 0. miEditRow and miEditCol name the cell the box belongs
 * to. fmMoveInput is where typed text reaches a cell and mbLineUpChanged is raised, so commands
 * call commitEdit first. mbBusy stops the grid's cell-change callback while code moves cells
 * itself, and sorting, player editing and printing offer to save before reloading.
 */
#include "roster/ui/frmRoster.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridEditBox.h"
#include "roster/ui/RosterUi.h"
#include "roster/ui/RosterWindows.h"
#include "roster/ui/frmPlayer.h"
#include "statistics/ui/frmNewStat.h"

namespace {

using roster::ui::makeItem;

// The client area as designed: 7575 x 3765 twips.
constexpr int CLIENT_WIDTH = 505;
// Both are the twip sizes over 15: 7575 / 15 = 505 and 3765 / 15 = 251.
constexpr int CLIENT_HEIGHT = 251;
constexpr int START_ROWS = 26; // the header and 25 empty data rows
constexpr int EMPTY_ROWS_AFTER_FILL = 15;
constexpr int LAST_COL = roster::LINEUP_COLUMNS - 1;
// One limit per column in CAPTIONS order, passed with its cell to showEditCell.
constexpr int BOX_LIMITS[roster::LINEUP_COLUMNS] = {2, 2, 2, 30, 20, 30};
// Relative column widths, in the same column order, given to the grid in buildControls.
const QList<double> COL_FRACTIONS = {0.08, 0.08, 0.08, 0.30, 0.15, 0.30};
const char* const CAPTIONS[roster::LINEUP_COLUMNS] = {"#", "Pos", "Ord", "Last Name", "First Name", "Description"};
// A single space is what blank rows and Reset write into a cell.
const QString BLANK = QStringLiteral(" ");
const QString ROSTER_TITLE = QStringLiteral("Roster");
const QString SAVE_TITLE = QStringLiteral("Save Roster");
const QString NOT_COMPLETE = QStringLiteral("Roster not complete...\r\nContinue anyway?");

// Shows a line-up fault's own message and title with no icon.
void showFault(const roster::LineUpFault& fault)
{
    platform::msgBox(fault.message, platform::MsgButtons::Ok, platform::MsgIcon::None, fault.title);
}

} // namespace

frmRoster::frmRoster(qint32 teamId, QWidget* parent, const roster::ui::RosterWindows* windows)
    : QDialog(parent)
    , m_teamId(teamId)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("frmRoster"));
    setWindowTitle(QStringLiteral("Player Line Up"));
    buildControls();
    buildMenus();
    // The menu bar's height is added so the area below it keeps the designed client height. This
    // is why buildMenus must run before this line.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT + layout()->menuBar()->sizeHint().height());
    APPGLOB::gmCenterForm(this);

    // Set while the grid is built so any cell change reported meanwhile does not run fmMoveInput
    // against a half-built grid.
    mbBusy = true;
    {
        APPGLOB::BusyPointer busy;
        grdRoster->setRows(2);
        grdRoster->setRows(START_ROWS);
        grdRoster->setFixedRows(1);
        for (int c = 0; c < roster::LINEUP_COLUMNS; ++c) {
            grdRoster->setTextMatrix(0, c, QLatin1String(CAPTIONS[c]));
            grdRoster->setFixedAlignment(c, Qt::AlignCenter);
            grdRoster->setColAlignment(c, c <= roster::ColOrd ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
        // One id per row, index 0 being the header, all 0 until a fill puts in the loaded players.
        mvRowPlayerIDs.assign(size_t(START_ROWS), 0);
        lblTeamID->setText(QString::number(teamId));
        try {
            const roster::LineUp rows = roster::loadLineUp(teamId, m_sort);
            // An empty line-up keeps the 25 blank rows made above.
            if (!rows.empty()) {
                fmFillGrid(rows);
            }
            const auto name
                = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {teamId});
            if (!name.isEmpty()) {
                // mnuStatsView_Click later cuts the team name out of this title after the first
                // hyphen.
                setWindowTitle(QStringLiteral("Line Up - ") + name.first().at(0).toString());
            }
        } catch (const dao::Error& e) {
            roster::ui::showDbError(QStringLiteral("Error filling the line up"), e, QStringLiteral("Fill Grid"));
        }
    }
    mbBusy = false;
    // Neither the load nor the box placement counts as an edit.
    mbLineUpChanged = false;
}

frmRoster::~frmRoster() = default;

void frmRoster::buildControls()
{
    const platform::GridEditControls c = platform::buildGridEdit(
        *this,
        roster::LINEUP_COLUMNS,
        [](platform::Grid& grid) { grid.setColumnFractions(COL_FRACTIONS); },
        [this] { fmPlaceInput(); },
        [this](int col, int row) {
            // Cell changes are ignored while busy, so the fill and the save cannot recurse into
            // fmMoveInput.
            if (!mbBusy) {
                fmMoveInput(col, row);
            }
        });
    grdRoster = c.grid;
    txtInput = c.box;
    cmdOK = c.ok;
    lblTeamID = c.key;
    tmrHideInput = c.placeTimer;
    connect(cmdOK, &QPushButton::clicked, this, &frmRoster::fmSaveAndClose);
}

void frmRoster::buildMenus()
{
    QMenuBar* bar = roster::ui::makeMenuBar(this);
    mnuLineUp = roster::ui::makeMenu(bar, "mnuLineUp", QStringLiteral("&Line Up"));
    mnuSort = roster::ui::makeMenu(mnuLineUp, "mnuSort", QStringLiteral("S&ort"));
    mnuName = makeItem(mnuSort, "mnuName", QStringLiteral("&Name"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuPos = makeItem(mnuSort, "mnuPos", QStringLiteral("&Pos"), QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuOrd = makeItem(mnuSort, "mnuOrd", QStringLiteral("&Ord"), QKeySequence(Qt::CTRL | Qt::Key_O));
    for (QAction* a : {mnuName, mnuPos, mnuOrd}) {
        a->setCheckable(true);
    }
    mnuName->setChecked(true);
    mnuReset = makeItem(mnuLineUp, "mnuReset", QStringLiteral("&Reset"));
    mnuDefault = makeItem(mnuLineUp, "mnuDefault", QStringLiteral("&Create Default"));
    mnuSave = makeItem(mnuLineUp, "mnuSave", QStringLiteral("&Save && Close"));
    mnuStats = roster::ui::makeMenu(bar, "mnuStats", QStringLiteral("&Stats"));
    mnuStatsView = makeItem(mnuStats, "mnuStatsView", QStringLiteral("&View"));
    mnuPly = roster::ui::makeMenu(bar, "mnuPly", QStringLiteral("&Players"));
    mnuPlayers = makeItem(mnuPly, "mnuPlayers", QStringLiteral("Edit Team &Players"));
    mnuReport = roster::ui::makeMenu(bar, "mnuReport", QStringLiteral("&Reports"));
    mnuPrintRoster = makeItem(mnuReport, "mnuPrintRoster", QStringLiteral("&Line Up Report"));
    // Enabled only when a print function was supplied. mnuPrintRoster_Click checks again before
    // using it.
    mnuPrintRoster->setEnabled(m_windows != nullptr && bool(m_windows->printLineUp()));

    connect(mnuName, &QAction::triggered, this, &frmRoster::mnuName_Click);
    connect(mnuPos, &QAction::triggered, this, &frmRoster::mnuPos_Click);
    connect(mnuOrd, &QAction::triggered, this, &frmRoster::mnuOrd_Click);
    connect(mnuReset, &QAction::triggered, this, &frmRoster::mnuReset_Click);
    connect(mnuDefault, &QAction::triggered, this, &frmRoster::mnuDefault_Click);
    connect(mnuSave, &QAction::triggered, this, &frmRoster::fmSaveAndClose);
    connect(mnuStatsView, &QAction::triggered, this, &frmRoster::mnuStatsView_Click);
    connect(mnuPlayers, &QAction::triggered, this, &frmRoster::mnuPlayers_Click);
    connect(mnuPrintRoster, &QAction::triggered, this, &frmRoster::mnuPrintRoster_Click);
}

bool frmRoster::lineUpChanged() const
{
    return mbLineUpChanged;
}

bool frmRoster::playersSaved() const
{
    return m_playersSaved;
}

qint64 frmRoster::rowPlayerId(int row) const
{
    // Rows outside the id vector give 0, the same as a row with no player.
    return row >= 0 && row < int(mvRowPlayerIDs.size()) ? mvRowPlayerIDs[size_t(row)] : 0;
}

int frmRoster::editRow() const
{
    return miEditRow;
}

int frmRoster::editCol() const
{
    return miEditCol;
}

int frmRoster::lastRow() const
{
    // Index of the last data row, since row 0 is the header.
    return grdRoster->rows() - 1;
}

void frmRoster::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A resize moves the cell, so the box is placed again.
    fmPlaceInput();
}

// ---- Filling ----------------------------------------------------------------------------------------------

void frmRoster::fmFillGrid(const roster::LineUp& rows)
{
    mbBusy = true;
    // Header plus loaded rows plus blanks: 10 players make 1 + 10 + 15 = 26 rows.
    const int count = int(rows.size()) + 1 + EMPTY_ROWS_AFTER_FILL;
    grdRoster->setRows(count);
    // Reassigning zeroes every id, so rows past the loaded ones hold no player.
    mvRowPlayerIDs.assign(size_t(count), 0);
    for (int r = 1; r < count; ++r) {
        const roster::LineUpRow* row = r <= int(rows.size()) ? &rows[size_t(r - 1)] : nullptr;
        for (int c = 0; c < roster::LINEUP_COLUMNS; ++c) {
            grdRoster->setTextMatrix(r, c, row ? row->cell(c) : BLANK);
        }
        if (row) {
            mvRowPlayerIDs[size_t(r)] = row->playerId;
        }
    }
    // The box is shown at row 1 without committing its old text, so callers commit before a fill.
    startAtFirstCell();
    mbBusy = false;
}

// The first cell becomes current and the box takes its text; the box is placed by its timer.
void frmRoster::startAtFirstCell()
{
    miEditRow = 1;
    miEditCol = 0;
    platform::showEditCell(*grdRoster, *txtInput, 1, 0, BOX_LIMITS[0]);
}

bool frmRoster::reload(roster::LineUpSort sort)
{
    try {
        APPGLOB::BusyPointer busy;
        fmFillGrid(roster::loadLineUp(m_teamId, sort));
    } catch (const dao::Error& e) {
        // A false return tells callers the grid still shows the old rows, so fmResort keeps the
        // changed flag.
        mbBusy = false;
        roster::ui::showDbError(QStringLiteral("Error filling the line up"), e, QStringLiteral("Fill Grid"));
        return false;
    }
    return true;
}

roster::LineUp frmRoster::gridRows() const
{
    roster::LineUp rows;
    // Includes blank rows. List index i is grid row i + 1, the same mapping fmSaveRoster uses for
    // added rows.
    for (int r = 1; r <= lastRow(); ++r) {
        roster::LineUpRow row;
        for (int c = 0; c < roster::LINEUP_COLUMNS; ++c) {
            row.cell(c) = grdRoster->textMatrix(r, c);
        }
        row.playerId = rowPlayerId(r);
        rows.push_back(std::move(row));
    }
    return rows;
}

void frmRoster::writeRows(const roster::LineUp& rows)
{
    // Stops at whichever runs out first, rows or grid. Ids are not touched, so rows must keep the
    // grid's order.
    for (int r = 1; r <= int(rows.size()) && r <= lastRow(); ++r) {
        for (int c = 0; c < roster::LINEUP_COLUMNS; ++c) {
            grdRoster->setTextMatrix(r, c, rows[size_t(r - 1)].cell(c));
        }
    }
}

// ---- The box over the current cell --------------------------------------------------------------------

// Commits the box to its cell and moves it to (col, row); a row scrolled out of view is brought
// back to the nearest visible one.
void frmRoster::fmMoveInput(int col, int row)
{
    mbBusy = true;
    // The target may be adjusted, and the adjusted cell is used from here on.
    const platform::EditCell target = platform::editTarget(*grdRoster, col, row, LAST_COL);
    row = target.row;
    col = target.col;
    // Compared after trailing spaces are removed, and only a real difference marks the line-up
    // changed.
    const QString typed = roster::trimmedRight(txtInput->text());
    if (typed != grdRoster->textMatrix(miEditRow, miEditCol)) {
        grdRoster->setTextMatrix(miEditRow, miEditCol, typed);
        mbLineUpChanged = true;
    }
    // The old cell was written above using miEditRow and miEditCol, so they are updated only after
    // that write.
    platform::showEditCell(*grdRoster, *txtInput, row, col, BOX_LIMITS[col]);
    miEditRow = row;
    miEditCol = col;
    // Cleared before focusing, so a cell change reported by the focus move is handled normally.
    mbBusy = false;
    platform::focusEditBox(*grdRoster, *txtInput, *this);
}

void frmRoster::commitEdit()
{
    // Moving to the cell the box already holds commits the typed text without moving.
    fmMoveInput(miEditCol, miEditRow);
}

// Keeps the box exactly over the grid's current cell, and out of sight while that row is scrolled away.
void frmRoster::fmPlaceInput()
{
    platform::placeEditBox(*grdRoster, *txtInput, *this);
}

void frmRoster::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // When activation changes and m_activation says so, the box commits and returns to the first
    // cell. This is skipped once closing has begun, so nothing moves after the close is decided.
    if (event->type() == QEvent::ActivationChange && m_activation.movesBox(*this) && !m_closing) {
        fmMoveInput(0, 1);
    }
}

bool frmRoster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtInput || watched == grdRoster)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Esc is swallowed in the box and grid, so it cannot close the dialog from there.
            return true;
        }
        // Ctrl and Alt combinations skip the cell keys, so menu shortcuts such as Ctrl+N still
        // reach the menus.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && Form_KeyDown(key->key())) {
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == grdRoster->viewport()) {
        // The press is recorded for the activation handling in changeEvent.
        m_activation.cellPressed(*this);
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == grdRoster->viewport()) {
        // After a click on the grid, typing goes back to the box.
        txtInput->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// The cell keys; true when the key was used here, otherwise it goes on to the box.
bool frmRoster::Form_KeyDown(int key)
{
    return platform::gridEditKey(
        *grdRoster, key, miEditRow, miEditCol, LAST_COL, [this](int col, int row) { fmMoveInput(col, row); });
}

// ---- Commands -----------------------------------------------------------------------------------------------

void frmRoster::sortBy(roster::LineUpSort sort, QAction* item)
{
    // Pending typing is committed before the save offer, so it is included if the user saves.
    commitEdit();
    // Only the chosen sort item stays checked, making the three act as one choice.
    for (QAction* a : {mnuName, mnuPos, mnuOrd}) {
        a->setChecked(a == item);
    }
    // m_sort and the checks change first. The grid is reloaded with them only if fmResort's save
    // offer allows.
    m_sort = sort;
    fmResort();
}

void frmRoster::mnuName_Click()
{
    sortBy(roster::LineUpSort::Name, mnuName);
}

void frmRoster::mnuPos_Click()
{
    sortBy(roster::LineUpSort::Pos, mnuPos);
}

void frmRoster::mnuOrd_Click()
{
    sortBy(roster::LineUpSort::Ord, mnuOrd);
}

void frmRoster::fmResort()
{
    if (!offerSave()) {
        return;
    }
    // The flag is cleared only after a successful reload. After a failed one the grid still holds
    // the old rows.
    if (reload(m_sort)) {
        mbLineUpChanged = false;
    }
}

// True when nothing changed, when the user says No (the caller's reload drops the edits), or when
// the save succeeds. False only when a save was wanted and failed.
bool frmRoster::offerSave()
{
    if (!mbLineUpChanged) {
        return true;
    }
    if (!roster::ui::askYes(QStringLiteral("Save Changes?"), ROSTER_TITLE)) {
        return true;
    }
    return fmSaveRoster();
}

void frmRoster::mnuReset_Click()
{
    // Committing and moving to column 0 first keeps the box off the Pos and Ord cells, so a later
    // commit cannot write stale text over the blanks.
    fmMoveInput(0, 1);
    for (int r = 1; r <= lastRow(); ++r) {
        grdRoster->setTextMatrix(r, roster::ColPos, BLANK);
        grdRoster->setTextMatrix(r, roster::ColOrd, BLANK);
    }
    mbLineUpChanged = true;
}

void frmRoster::mnuDefault_Click()
{
    commitEdit();
    // Saves first so new rows get ids, then reloads so the grid matches what is stored before
    // building the default.
    if (!fmSaveRoster() || !reload(m_sort)) {
        return;
    }
    mbBusy = true;
    roster::LineUp rows = gridRows();
    // Fills Pos and Ord from the grid rows using the setup's fielder count, and the result is
    // written back unsaved.
    roster::createDefaultLineUp(rows, APPGLOB::giSetupFielders);
    writeRows(rows);
    startAtFirstCell();
    mbBusy = false;
    mbLineUpChanged = true;
}

void frmRoster::mnuPlayers_Click()
{
    commitEdit();
    if (!offerSave()) {
        return;
    }
    {
        // The player dialog is destroyed at the block's end. playersSaved stays true once any
        // visit saved a player.
        frmPlayer players(m_teamId, 0, this);
        players.exec();
        m_playersSaved = m_playersSaved || players.playerSaved();
    }
    // Edits were saved or declined above, so the reloaded grid counts as unchanged.
    reload(m_sort);
    mbLineUpChanged = false;
}

void frmRoster::mnuStatsView_Click()
{
    commitEdit();
    if (!offerSave() || m_teamId == 0) {
        return;
    }
    // The team id is put into the statement as a number.
    const QString statement = QStringLiteral("Select statsytd.*, player.WholeName")
        + QStringLiteral(" from Player inner join StatsYTD on Player.ID = StatsYTD.PlayerID")
        + QStringLiteral(" where StatsYTD.TeamID = ") + QString::number(m_teamId)
        + QStringLiteral(" and \"Type\" = 'Player' and Period = 'YTD' order by Player.WholeName");
    const QString caption = windowTitle();
    // Takes the text after the first hyphen and its following space, so "Line Up - Hawks" gives
    // "Hawks". A title with no hyphen, as when the name lookup found nothing, gives an empty team
    // name.
    const qsizetype hyphen = caption.indexOf(u'-');
    const QString team = hyphen >= 0 ? caption.mid(hyphen + 2) : QString();
    frmNewStat view(statement, QStringLiteral(" Team/Season Stats - ") + team, QStringLiteral("No:StatsYTD"), this);
    view.exec();
}

// Prints the line-up as stored: unsaved edits are saved first on Yes (without validation) and left
// out on No. A save that fails prints nothing.
void frmRoster::mnuPrintRoster_Click()
{
    const auto print = m_windows ? m_windows->printLineUp() : nullptr;
    if (!print) {
        return;
    }
    commitEdit();
    // Printing needs a team, and it does not run if a wanted save failed.
    if (!offerSave() || m_teamId == 0) {
        return;
    }
    print(m_teamId);
}

// ---- Validation, saving and closing --------------------------------------------------------------------

// Stores the grid as it stands, without judging it; positions and slots outside the limits are
// refused with the validation's message. False when nothing was stored: the grid stays as typed.
bool frmRoster::fmSaveRoster()
{
    mbBusy = true;
    roster::LineUpSave saved;
    try {
        APPGLOB::BusyPointer busy;
        // Stored with the setup's fielder and batter counts, which also set the limits the save
        // checks.
        saved = roster::saveLineUp(m_teamId, gridRows(), APPGLOB::giSetupFielders, APPGLOB::giSetupBatters);
    } catch (const dao::Error& e) {
        mbBusy = false;
        roster::ui::showDbError(QStringLiteral("Error saving roster"), e, SAVE_TITLE, platform::MsgIcon::None);
        return false;
    }
    mbBusy = false;
    // A refused save stores nothing, so ids and the changed flag are left as they were.
    if (saved.refused) {
        showFault(*saved.refused);
        return false;
    }
    // Each added player's row is an index into gridRows, so grid row index + 1. For example, index
    // 2 is grid row 3. This keeps mvRowPlayerIDs in step with what was stored.
    for (const auto& added : saved.added) {
        mvRowPlayerIDs[size_t(added.row + 1)] = added.playerId;
    }
    mbLineUpChanged = false;
    return true;
}

bool frmRoster::fmValidateRoster()
{
    // Reports only the first fault, and the caller decides whether to go on.
    const auto fault = roster::validateLineUp(gridRows(), APPGLOB::giSetupFielders, APPGLOB::giSetupBatters);
    if (fault) {
        showFault(*fault);
    }
    return !fault;
}

void frmRoster::fmSaveAndClose()
{
    // Typing in the box must reach the grid before gridRows reads it.
    commitEdit();
    const roster::LineUp rows = gridRows();
    if (const auto outside = roster::checkLineUpRange(rows, APPGLOB::giSetupFielders, APPGLOB::giSetupBatters)) {
        // Nothing outside the limits can be stored, so there is nothing to continue with.
        showFault(*outside);
        return;
    }
    // Enter pressed again after a fault's box must not store the line-up: No is the default here,
    // unlike the closing question.
    if (!fmValidateRoster() && !roster::ui::askYes(NOT_COMPLETE, SAVE_TITLE, platform::MsgButtons::YesNoDefaultNo)) {
        return;
    }
    if (!fmSaveRoster()) {
        return;
    }
    // After the save the grid is reloaded and the changed flag cleared before closing.
    reload(m_sort);
    mbLineUpChanged = false;
    // Set before accept so done() closes without asking again.
    m_closing = true;
    accept();
}

void frmRoster::done(int result)
{
    // Every close passes through here, including Close and the title bar. Only fmSaveAndClose sets
    // m_closing first to skip the questions.
    if (!m_closing) {
        commitEdit();
        // Yes runs the same range check, validation and save as Save & Close. This incomplete
        // question uses the default buttons rather than defaulting to No.
        if (mbLineUpChanged && roster::ui::askYes(QStringLiteral("Save Changes?"), ROSTER_TITLE)) {
            if (const auto outside
                = roster::checkLineUpRange(gridRows(), APPGLOB::giSetupFielders, APPGLOB::giSetupBatters)) {
                showFault(*outside);
                // A range fault keeps the dialog open with the edits in place.
                return;
            }
            if (!fmValidateRoster() && !roster::ui::askYes(NOT_COMPLETE, SAVE_TITLE)) {
                // A second close leaves without asking.
                mbLineUpChanged = false;
                return;
            }
            // A failed save keeps the dialog open so nothing is lost.
            if (!fmSaveRoster()) {
                return;
            }
        }
        // Reached after a save, or when nothing changed or the user said No, and in those last
        // cases the edits are discarded.
        m_closing = true;
    }
    QDialog::done(result);
}
