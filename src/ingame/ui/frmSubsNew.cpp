/*
 * Edits one team's substitutions for the game in a grid, through a single box laid over the
 * current cell. Construction starts the game's edits and loads the side in the field. The Team and
 * Sort menus reload the grid, and closing goes through done(). fmMoveInput is the one place typed
 * text is committed: each cell move writes the box back, sets mbEdited and keeps Pos and Ord
 * values unique. When there are edits, a team switch, a sort change or done() offers to save
 * through saveValidated(). m_keys runs parallel to the grid rows. mbBusy blocks the grid's
 * cell-move callback while the code itself is refilling or moving.
 */
#include "ingame/ui/frmSubsNew.h"

#include <algorithm>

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
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridEditBox.h"

namespace {

// COLUMNS sizes BOX_LIMITS, COL_FRACTIONS and CAPTIONS. COL_POS and COL_ORD are the columns that
// fmMoveInput keeps free of duplicate values.
constexpr int COLUMNS = 6;
constexpr int COL_POS = 1;
constexpr int COL_ORD = 2;
constexpr int LAST_COL = COLUMNS - 1;
// The client area as designed: 7575 x 3765 twips.
constexpr int CLIENT_WIDTH = 505;
constexpr int CLIENT_HEIGHT = 251;
constexpr int START_ROWS = 26; // the header and 25 empty data rows
// Blank rows left below the players after a load, for typing new ones in. For example, 9 players
// give 1 + 9 + 15 = 25 grid rows.
constexpr int EMPTY_ROWS_AFTER_FILL = 15;
// The longest text the box accepts in each column. It is passed to showEditCell whenever the box
// moves to that column.
constexpr int BOX_LIMITS[COLUMNS] = {2, 2, 2, 30, 20, 30};
const QList<double> COL_FRACTIONS = {0.08, 0.08, 0.08, 0.30, 0.15, 0.30};
const char* const CAPTIONS[COLUMNS] = {"#", "Pos", "Ord", "Last Name", "First Name", "Description"};
const QString CAPTION = QStringLiteral("Substitutions - ");
const QString SUBS_TITLE = QStringLiteral("Substitutions");
const QString SAVE_TITLE = QStringLiteral("Save Substitutions");
const QString SAVE_CHANGES = QStringLiteral("Save Changes?");

// Only trailing whitespace is dropped. fmMoveInput uses this to ignore trailing blanks when it
// checks whether the box differs from its cell.
QString trimmedRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) {
        --n;
    }
    return text.left(n);
}

// True only when the user answers Yes; any other answer counts as No.
bool askYes(const QString& text, const QString& title)
{
    return platform::msgBox(text, platform::MsgButtons::YesNo, platform::MsgIcon::Question, title)
        == platform::MsgAnswer::Yes;
}

void showMessage(const ingame::SubsMessage& message, platform::MsgIcon icon = platform::MsgIcon::None)
{
    platform::msgBox(message.text, platform::MsgButtons::Ok, icon, message.title);
}

// The items are checkable so that the menus show the current side and sort; switchTeam and sortBy
// set the checks again after every click.
QAction* makeItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    a->setCheckable(true);
    return a;
}

} // namespace

frmSubsNew::frmSubsNew(scoring::ScoringEngine& engine, const ingame::SubsGame& game, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_game(game)
{
    setObjectName(QStringLiteral("frmSubsNew"));
    setWindowTitle(SUBS_TITLE);
    buildControls();
    buildMenus();
    // The menu bar's height is added so that the client area below it keeps its designed size.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT + layout()->menuBar()->sizeHint().height());
    APPGLOB::gmCenterForm(this);

    // The side in the field comes first.
    const bool home = m_game.half == 1;
    mnuHome->setChecked(home);
    mnuVisitor->setChecked(!home);
    setWindowTitle(CAPTION + (home ? m_game.homeName : m_game.visitorName));
    lblTeamID->setText(QString::number(home ? m_game.homeTeamId : m_game.visitorTeamId));
    mnuPos->setChecked(true);

    // Names the step that is running, so the error message says where the load failed. It is
    // changed just before the roster is read.
    QString section = QStringLiteral("Section: Save Restore Info");
    try {
        APPGLOB::BusyPointer busy;
        ingame::fmStartEdits(m_game.gameId);
        section = QStringLiteral("Section: Get Players & Positions");
        fmFillGrid(ingame::fmLoadRoster(m_game.gameId, shownTeam(), m_sort));
        // Set only when both the edit start and the roster load succeed. Without it, showEvent
        // closes the window and done() skips the save prompt.
        mbLoaded = true;
    } catch (const dao::Error& e) {
        // Cleared so that a throw during the load cannot leave cell moves blocked.
        mbBusy = false;
        platform::msgBox(QStringLiteral("An error occurred while processing substitutions form!\n") + section
                + QStringLiteral("\nIt is recommended that you close out of TALLYVANE then open it up again.\n"
                                 "This will allow the game to be reset.\n")
                + QString::number(e.number()) + QStringLiteral(":  ") + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Critical,
            QStringLiteral("Process Substitutions"));
    }
}

frmSubsNew::~frmSubsNew() = default;

void frmSubsNew::buildControls()
{
    // The three callbacks set up the grid, place the box and move to a clicked cell. Moves that
    // arrive while mbBusy is set are ignored, so grid changes made by fmFillGrid or fmMoveInput do
    // not re-enter fmMoveInput.
    const platform::GridEditControls c = platform::buildGridEdit(
        *this,
        COLUMNS,
        [](platform::Grid& grid) {
            grid.setRows(START_ROWS);
            grid.setFixedRows(1);
            grid.setColumnFractions(COL_FRACTIONS);
            for (int col = 0; col < COLUMNS; ++col) {
                grid.setTextMatrix(0, col, QLatin1String(CAPTIONS[col]));
                grid.setFixedAlignment(col, Qt::AlignCenter);
                // Only "#", "Pos" and "Ord" get centred data cells.
                if (col <= COL_ORD) {
                    grid.setColAlignment(col, Qt::AlignCenter);
                }
            }
        },
        [this] { fmPlaceInput(); },
        [this](int col, int row) {
            if (!mbBusy) {
                fmMoveInput(col, row);
            }
        });
    grdRoster = c.grid;
    txtInput = c.box;
    cmdOK = c.ok;
    lblTeamID = c.key;
    tmrHideInput = c.placeTimer;
    // OK ends through accept(), and so through done() and its save prompt.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmSubsNew::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    layout()->setMenuBar(bar);
    mnuTeam = bar->addMenu(QStringLiteral("&Team"));
    mnuTeam->setObjectName(QStringLiteral("mnuTeam"));
    mnuVisitor = makeItem(mnuTeam, "mnuVisitor", m_game.visitorName, QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuHome = makeItem(mnuTeam, "mnuHome", m_game.homeName, QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuRoster = bar->addMenu(QStringLiteral("R&oster"));
    mnuRoster->setObjectName(QStringLiteral("mnuRoster"));
    mnuSort = mnuRoster->addMenu(QStringLiteral("S&ort"));
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    mnuName = makeItem(mnuSort, "mnuName", QStringLiteral("&Name"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuPos = makeItem(mnuSort, "mnuPos", QStringLiteral("&Pos"), QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuOrd = makeItem(mnuSort, "mnuOrd", QStringLiteral("&Ord"), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuVisitor, &QAction::triggered, this, &frmSubsNew::mnuVisitor_Click);
    connect(mnuHome, &QAction::triggered, this, &frmSubsNew::mnuHome_Click);
    connect(mnuName, &QAction::triggered, this, &frmSubsNew::mnuName_Click);
    connect(mnuPos, &QAction::triggered, this, &frmSubsNew::mnuPos_Click);
    connect(mnuOrd, &QAction::triggered, this, &frmSubsNew::mnuOrd_Click);
}

frmSubsNew::Result frmSubsNew::result() const
{
    return m_result;
}

int frmSubsNew::editRow() const
{
    return miEditRow;
}

int frmSubsNew::editCol() const
{
    return miEditCol;
}

int frmSubsNew::lastRow() const
{
    // Row 0 is the header, so the data rows run from 1 to rows() - 1.
    return grdRoster->rows() - 1;
}

qint32 frmSubsNew::shownTeam() const
{
    // The hidden label is the only record of the side shown. switchTeam changes it only after a
    // successful reload.
    return qint32(platform::val(lblTeamID->text()));
}

void frmSubsNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fmPlaceInput();
}

void frmSubsNew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The deferred reject lets the show finish first. Because mbLoaded is false, done() closes
    // without asking to save.
    if (!mbLoaded) {
        // The load failed and said so: the window closes itself.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

// ---- The grid ------------------------------------------------------------------------------------------

// Fills the grid with the rows and 15 empty ones after them (25 for a side without players); the box
// goes to the first "#" cell.
void frmSubsNew::fmFillGrid(const QList<ingame::SubsRow>& rows)
{
    mbBusy = true;
    // A side without players gets the default 26 rows. Otherwise the count is the header, one row
    // per player and 15 blanks, for example 12 players: 1 + 12 + 15 = 28.
    const int count = rows.isEmpty() ? START_ROWS : int(rows.size()) + 1 + EMPTY_ROWS_AFTER_FILL;
    grdRoster->setRows(count);
    // Every entry is reset to {0, 0}, so blank rows carry zero ids. The index matches the grid
    // row, and entry 0 (the header) is unused.
    m_keys.assign(size_t(count), {0, 0});
    for (int r = 1; r < count; ++r) {
        // rows[r - 1], because grid row 1 holds the first player.
        const ingame::SubsRow* row = r <= rows.size() ? &rows[r - 1] : nullptr;
        const QString cells[COLUMNS] = {row ? row->num : QString(),
            row ? row->pos : QString(),
            row ? row->ord : QString(),
            row ? row->lastName : QString(),
            row ? row->firstName : QString(),
            row ? row->desc : QString()};
        for (int c = 0; c < COLUMNS; ++c) {
            grdRoster->setTextMatrix(r, c, cells[c]);
        }
        if (row) {
            m_keys[size_t(r)] = {row->playerId, row->rosterId};
        }
    }
    // After a fill, the box always starts at row 1, column "#".
    miEditRow = 1;
    miEditCol = 0;
    platform::showEditCell(*grdRoster, *txtInput, 1, 0, BOX_LIMITS[0]);
    mbBusy = false;
}

QList<ingame::SubsRow> frmSubsNew::gridRows() const
{
    QList<ingame::SubsRow> rows;
    for (int r = 1; r <= lastRow(); ++r) {
        rows.append(ingame::SubsRow {grdRoster->textMatrix(r, 0),
            grdRoster->textMatrix(r, 1),
            grdRoster->textMatrix(r, 2),
            grdRoster->textMatrix(r, 3),
            grdRoster->textMatrix(r, 4),
            grdRoster->textMatrix(r, 5),
            m_keys[size_t(r)].first,
            m_keys[size_t(r)].second});
    }
    return rows;
}

// Commits the box to its cell and moves it to (col, row). A position or slot typed in is taken from
// the first other row that holds it. A row scrolled out of view is brought back to the nearest
// visible one.
void frmSubsNew::fmMoveInput(int col, int row)
{
    mbBusy = true;
    const platform::EditCell target = platform::editTarget(*grdRoster, col, row, LAST_COL);
    row = target.row;
    col = target.col;
    // The box text, trimmed on the right, is compared with the cell. Only when they differ is the
    // cell rewritten, with the text trimmed on both sides, and the grid marked edited.
    if (trimmedRight(txtInput->text()) != grdRoster->textMatrix(miEditRow, miEditCol)) {
        mbEdited = true;
        const QString typed = txtInput->text().trimmed();
        grdRoster->setTextMatrix(miEditRow, miEditCol, typed);
        // For example, typing "6" into Pos on row 3 while row 7 holds "6" sets row 7 to "0". Only
        // the first other row with exactly the same text is changed, and a value that val() reads
        // as 0 is left duplicated.
        if ((miEditCol == COL_POS || miEditCol == COL_ORD) && platform::val(typed) != 0) {
            for (int r = 1; r <= lastRow(); ++r) {
                if (r != miEditRow && grdRoster->textMatrix(r, miEditCol) == typed) {
                    grdRoster->setTextMatrix(r, miEditCol, QStringLiteral("0"));
                    break;
                }
            }
        }
    }
    // The box moves only after the commit, and it takes the new column's length limit.
    platform::showEditCell(*grdRoster, *txtInput, row, col, BOX_LIMITS[col]);
    miEditRow = row;
    miEditCol = col;
    // mbBusy is cleared before the focus moves, so that later cell callbacks are handled again.
    mbBusy = false;
    platform::focusEditBox(*grdRoster, *txtInput, *this);
}

void frmSubsNew::commitEdit()
{
    // A move to the current cell commits the box without moving it.
    fmMoveInput(miEditCol, miEditRow);
}

// Keeps the box exactly over the grid's current cell, and out of sight while that row is scrolled away.
void frmSubsNew::fmPlaceInput()
{
    platform::placeEditBox(*grdRoster, *txtInput, *this);
}

void frmSubsNew::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // When m_activation asks for it on an activation change, the box goes back to row 1, column 0,
    // committing what was typed. This does not happen before a successful load or once closing has
    // begun.
    if (event->type() == QEvent::ActivationChange && m_activation.movesBox(*this) && mbLoaded && !m_closing) {
        fmMoveInput(0, 1);
    }
}

bool frmSubsNew::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && watched == txtInput) {
        // The menus' Ctrl keys (Ctrl+V, Ctrl+H among them) choose their commands; the box must not
        // take them as paste or backspace.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Ctrl combinations are checked. Ignoring the override for a key that matches a
        // menu item's shortcut leaves it to the shortcut, so the item is chosen.
        if (key->modifiers() == Qt::ControlModifier) {
            for (QAction* a : {mnuVisitor, mnuHome, mnuName, mnuPos, mnuOrd}) {
                if (a->shortcut() == QKeySequence(key->modifiers() | Qt::Key(key->key()))) {
                    event->ignore();
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == txtInput || watched == grdRoster)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys held with Ctrl or Alt skip the cell keys, so they still reach the menus and their
        // shortcuts.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && Form_KeyDown(key->key())) {
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == grdRoster->viewport()) {
        // A press on the grid's cells is reported to m_activation, and the release gives the focus
        // back to the box.
        m_activation.cellPressed(*this);
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == grdRoster->viewport()) {
        txtInput->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// The cell keys; true when the key was used here, otherwise it goes on to the box.
bool frmSubsNew::Form_KeyDown(int key)
{
    // gridEditKey works from the current cell and moves by calling fmMoveInput.
    return platform::gridEditKey(
        *grdRoster, key, miEditRow, miEditCol, LAST_COL, [this](int col, int row) { fmMoveInput(col, row); });
}

// ---- Saving ---------------------------------------------------------------------------------------------

// Every save is validated first: rows that become substitutions are never stored unchecked. The save
// is then one unit with its jersey rewrite and its apply to the game; a failure leaves the grid as
// the user left it, to try again.
frmSubsNew::Saved frmSubsNew::saveValidated()
{
    // Row i of this list is grid row i + 1; the m_keys copy below relies on that.
    QList<ingame::SubsRow> rows = gridRows();
    // The line-up is checked against the setup's fielder and batter counts. The jersey check runs
    // only if that passes, and only the jersey check can raise a database error.
    std::optional<ingame::SubsMessage> failure
        = ingame::fmValidateRoster(rows, APPGLOB::giSetupFielders, APPGLOB::giSetupBatters);
    try {
        if (!failure) {
            failure = ingame::jerseyInUse(rows, shownTeam());
        }
    } catch (const dao::Error& e) {
        showMessage({QStringLiteral("Error Validating Roster\n") + QString::number(e.number()) + QStringLiteral(": ")
                            + e.description(),
                        QStringLiteral("Validate Roster")},
            platform::MsgIcon::Exclamation);
        return Saved::Invalid;
    }
    if (failure) {
        showMessage(*failure);
        return Saved::Invalid;
    }
    bool jerseysChanged = false;
    {
        APPGLOB::BusyPointer busy;
        failure = ingame::confirmSubstitutions(m_engine, m_game, shownTeam(), rows, jerseysChanged);
    }
    if (failure) {
        // The title tells a failure while applying to the game from other failures; only that one
        // is shown as critical.
        const bool applying = failure->title == QStringLiteral("Process Substitutions");
        showMessage(*failure, applying ? platform::MsgIcon::Critical : platform::MsgIcon::Exclamation);
        return Saved::Failed;
    }
    // Once any save has rewritten jerseys, reload stays true for the rest of the window's life.
    m_result.reload = m_result.reload || jerseysChanged;
    // m_keys takes the ids held in rows after the save, so a later save of the same grid uses
    // them.
    for (int r = 1; r <= lastRow(); ++r) {
        m_keys[size_t(r)] = {rows[r - 1].playerId, rows[r - 1].rosterId};
    }
    mbEdited = false;
    m_result.update = true;
    return Saved::Yes;
}

bool frmSubsNew::askTryAgain()
{
    // Yes means going back to the grid with the edits kept.
    return askYes(QStringLiteral("Roster not complete...\nTry Again?"), SAVE_TITLE);
}

// Offers to save the edits (title "Roster"), then shows teamId's players in the current order.
// False when the user went back to the grid or the roster could not be read: nothing changed.
bool frmSubsNew::fmReload(qint32 teamId)
{
    // If the user declines, the reload below drops the edits.
    if (mbEdited && askYes(SAVE_CHANGES, QStringLiteral("Roster"))) {
        const Saved saved = saveValidated();
        // A database failure always returns to the grid. A refused grid returns only when the user
        // asks to try again; otherwise the reload goes on.
        if (saved == Saved::Failed || (saved == Saved::Invalid && askTryAgain())) {
            return false;
        }
    }
    try {
        APPGLOB::BusyPointer busy;
        fmFillGrid(ingame::fmLoadRoster(m_game.gameId, teamId, m_sort));
    } catch (const dao::Error& e) {
        // Cleared as in the constructor, so that a failed load cannot leave cell moves blocked.
        mbBusy = false;
        platform::msgBox(QStringLiteral("Error changing sort selection\n") + QString::number(e.number())
                + QStringLiteral(":  ") + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Change Sort Selection"));
        return false;
    }
    // The reload replaced whatever was edited, so the grid counts as unedited.
    mbEdited = false;
    fmMoveInput(0, 1);
    return true;
}

// ---- Commands --------------------------------------------------------------------------------------------

void frmSubsNew::switchTeam(bool home)
{
    // Committing first means text still in the box counts towards mbEdited.
    fmMoveInput(0, 1);
    const qint32 teamId = home ? m_game.homeTeamId : m_game.visitorTeamId;
    // Declining the save clears mbEdited, so fmReload does not ask again. A refused grid that the
    // user wants to fix ends the switch before any reload.
    const bool go = [&] {
        if (mbEdited) {
            if (!askYes(SAVE_CHANGES, SUBS_TITLE)) {
                mbEdited = false;
            } else if (saveValidated() == Saved::Invalid && askTryAgain()) {
                return false;
            }
        }
        return fmReload(teamId);
    }();
    // Title and team id change only when the reload succeeded; otherwise the old side stays shown.
    if (go) {
        setWindowTitle(CAPTION + (home ? m_game.homeName : m_game.visitorName));
        lblTeamID->setText(QString::number(teamId));
    }
    // The items follow the side shown (a click on a checkable item has toggled it).
    const bool homeShown = shownTeam() == m_game.homeTeamId;
    mnuHome->setChecked(homeShown);
    mnuVisitor->setChecked(!homeShown);
}

void frmSubsNew::mnuVisitor_Click()
{
    switchTeam(false);
}

void frmSubsNew::mnuHome_Click()
{
    switchTeam(true);
}

void frmSubsNew::sortBy(ingame::SubsSort sort, QAction* item)
{
    commitEdit();
    // The previous sort is restored when the reload is refused, because fmReload reads m_sort.
    const ingame::SubsSort before = m_sort;
    m_sort = sort;
    const bool sorted = fmReload(shownTeam());
    if (!sorted) {
        m_sort = before;
    }
    // The item checked is the one clicked when the sort succeeded, otherwise the item of the sort
    // still in effect.
    const QAction* checked = sorted ? item
                                    : (before == ingame::SubsSort::Name       ? mnuName
                                            : before == ingame::SubsSort::Pos ? mnuPos
                                                                              : mnuOrd);
    for (QAction* a : {mnuName, mnuPos, mnuOrd}) {
        a->setChecked(a == checked);
    }
}

void frmSubsNew::mnuName_Click()
{
    sortBy(ingame::SubsSort::Name, mnuName);
}

void frmSubsNew::mnuPos_Click()
{
    sortBy(ingame::SubsSort::Pos, mnuPos);
}

void frmSubsNew::mnuOrd_Click()
{
    sortBy(ingame::SubsSort::Ord, mnuOrd);
}

// ---- Closing ---------------------------------------------------------------------------------------------

void frmSubsNew::done(int result)
{
    // The save prompt runs only after a successful load and only once. m_closing lets a later call
    // close at once and stops changeEvent from moving the box while closing.
    if (mbLoaded && !m_closing) {
        commitEdit();
        if (mbEdited && askYes(SAVE_CHANGES, SUBS_TITLE)) {
            const Saved saved = saveValidated();
            if (saved == Saved::Failed || (saved == Saved::Invalid && askTryAgain())) {
                return; // back to the grid, the edits kept
            }
        }
        m_closing = true;
    }
    // OK and closing get the same prompt; the result code passes through unchanged.
    QDialog::done(result);
}
