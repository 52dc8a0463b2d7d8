/*
 * Builds the Game Select dialog: a grid of Final games with a mark column, buttons that toggle,
 * mark or clear rows, a Sort menu that switches between every game and a filtered list, and Send,
 * Cancel and a hidden OK. The filter, an earliest day and a status, is read from the profile in
 * the constructor, drives fmFillGameGrid and is written back in done. m_gameIds runs parallel to
 * the grid rows, so marks turn into an id list by row index. The Include handlers save the marks
 * as that list before a refill and restore them by id afterwards, and m_filling keeps the
 * current-cell handler out of the grid's own moves.
 */
#include "exchange/ui/frmGmSelect.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/GameStatus.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "games/GameList.h"
#include "games/JulDate.h"
#include "games/ui/frmGameIncl.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/Twips.h"
#include "platform/dao/Error.h"
#include "platform/ui/Grid.h"

namespace {

// Profile section holding the filter's Date and Status keys, read at construction and written at
// every close.
const QString SECTION = QStringLiteral("Game_Search");
// A marked row holds exactly this text in column 0; any other text, including the blank of an
// empty row, counts as unmarked.
const QString MARK = QStringLiteral("X");
const QString NO_MARK = QStringLiteral(" ");
// The profile's values are read with room for 39 characters.
constexpr qsizetype PROFILE_VALUE_LENGTH = 39;
const QString INCLUDE_FAILED = QStringLiteral("Error including all games");
const QString INCLUDE_TITLE = QStringLiteral("Include All Games");
// The window height is fixed in twips and converted by twipsToPixels; BELOW_BOARD_TWIPS is the gap
// between the board window's top and this window's top.
constexpr int WINDOW_HEIGHT_TWIPS = 4755;
constexpr int BELOW_BOARD_TWIPS = 500;
constexpr int GRID_WIDTH_PIXELS = 520;

} // namespace

frmGmSelect::frmGmSelect(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGmSelect"));
    setWindowTitle(QStringLiteral("Game Select"));

    const platform::Profile profile;
    const QString date = profile.readString(SECTION, QStringLiteral("Date"), QStringLiteral("0"));
    const double day = platform::val(QStringView(date).left(PROFILE_VALUE_LENGTH));
    // Only a value from 1 up to below 3,000,000 is used, rounded half to even (2.5 gives 2); any
    // other value, such as the default "0", means no date limit.
    m_fromJulDate = (day >= 1 && day < 3e6) ? qint32(platform::roundHalfEven(day)) : 0;
    // "All" is the status that filterInForce treats as no status limit.
    m_status = profile.readString(SECTION, QStringLiteral("Status"), QStringLiteral("All")).left(PROFILE_VALUE_LENGTH);

    buildControls();
    buildMenus();
    (filterInForce() ? mnuIncludeSome : mnuIncludeAll)->setChecked(true);
    // The saved filter is applied at once, so the grid first shows the games of the last session's
    // filter; a read failure is reported but the dialog still opens, with an empty grid.
    fmFillGameGrid(QStringLiteral("Error filling search grid"), QStringLiteral(":  "), QStringLiteral("Game Search"));
}

exchange::GameSelection frmGmSelect::answer() const
{
    return m_answer;
}

const std::vector<qint32>& frmGmSelect::gameIds() const
{
    return m_gameIds;
}

void frmGmSelect::buildControls()
{
    grdGames = new platform::Grid(this);
    grdGames->setObjectName(QStringLiteral("grdGames"));
    grdGames->setCols(5);
    // Row 0 is the fixed heading and row 1 always exists, so a current body row is available even
    // when no game is listed.
    grdGames->setRows(2);
    grdGames->setFixedRows(1);
    grdGames->setMinimumSize(GRID_WIDTH_PIXELS, 200);
    grdGames->setColumnFractions({0.08, 0.14, 0.11, 0.32, 0.31});
    grdGames->setColAlignment(0, Qt::AlignCenter);
    grdGames->setFixedAlignment(0, Qt::AlignCenter);
    const char* headings[] = {"Mark", "Date", "Time", "Visitor", "Home"};
    for (int c = 0; c < 5; ++c) {
        grdGames->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdToggle = button("cmdToggle", QStringLiteral("Toggle"));
    cmdSelectAll = button("cmdSelectAll", QStringLiteral("Select All"));
    cmdClearAll = button("cmdClearAll", QStringLiteral("Clear All"));
    cmdExport = button("cmdExport", QStringLiteral("&Send"));
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));
    // The default button lies outside the window: Enter presses it while no other button has the focus.
    cmdOK = button("cmdOK", QStringLiteral("OK"));
    cmdOK->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(cmdToggle);
    side->addWidget(cmdSelectAll);
    side->addWidget(cmdClearAll);
    side->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdExport);
    bottom->addWidget(cmdCancel);
    bottom->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(grdGames, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->addLayout(bottom, 1, 0, 1, 2);
    setFixedHeight(platform::twipsToPixels(WINDOW_HEIGHT_TWIPS));
    setTabOrder(grdGames, cmdToggle);
    setTabOrder(cmdToggle, cmdSelectAll);
    setTabOrder(cmdSelectAll, cmdClearAll);
    setTabOrder(cmdClearAll, cmdExport);
    setTabOrder(cmdExport, cmdCancel);

    connect(cmdToggle, &QPushButton::clicked, this, &frmGmSelect::cmdToggle_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmGmSelect::cmdSelectAll_Click);
    connect(cmdClearAll, &QPushButton::clicked, this, &frmGmSelect::cmdClearAll_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmGmSelect::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGmSelect::cmdCancel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmGmSelect::cmdOK_Click);
    // Double-clicking a row toggles its mark, just as the Toggle button does.
    connect(grdGames, &QTableWidget::cellDoubleClicked, this, &frmGmSelect::cmdToggle_Click);
    // Whatever cell is clicked, the current cell is the row's mark cell.
    connect(grdGames, &QTableWidget::currentCellChanged, this, [this](int, int col) {
        // m_filling is set during a refill and around setCol below, so the column move that setCol
        // causes does not re-enter this handler.
        if (m_filling || col == 0) {
            return;
        }
        m_filling = true;
        grdGames->setCol(0);
        m_filling = false;
    });
    connect(grdGames, &platform::Grid::mouseDown, this, [this](Qt::MouseButton pressed) {
        if (pressed != Qt::RightButton) {
            return;
        }
        // Right-click pops up the Sort menu with its separator and Cancel shown; they are hidden
        // again after exec returns, so the menu bar's Sort shows only the two Include entries.
        // Cancel has no handler and only closes the popup.
        mnuDash->setVisible(true);
        mnuCancel->setVisible(true);
        mnuSort->exec(QCursor::pos());
        mnuDash->setVisible(false);
        mnuCancel->setVisible(false);
    });
}

void frmGmSelect::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // layout() is the QGridLayout created in buildControls, so buildControls must run before this.
    layout()->setMenuBar(bar);
    mnuExit = bar->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuSort = bar->addMenu(QStringLiteral("So&rt"));
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    mnuIncludeAll = mnuSort->addAction(QStringLiteral("Include &All"));
    mnuIncludeAll->setObjectName(QStringLiteral("mnuIncludeAll"));
    mnuIncludeSome = mnuSort->addAction(QStringLiteral("Include &Some"));
    mnuIncludeSome->setObjectName(QStringLiteral("mnuIncludeSome"));
    mnuDash = mnuSort->addSeparator();
    mnuDash->setObjectName(QStringLiteral("mnuDash"));
    mnuCancel = mnuSort->addAction(QStringLiteral("Cancel"));
    mnuCancel->setObjectName(QStringLiteral("mnuCancel"));
    mnuDash->setVisible(false);
    mnuCancel->setVisible(false);
    // The two Include entries act as a pair of radio marks; the click handlers keep them in step,
    // since no action group does.
    mnuIncludeAll->setCheckable(true);
    mnuIncludeSome->setCheckable(true);

    connect(mnuExit, &QAction::triggered, this, &frmGmSelect::cmdCancel_Click);
    connect(mnuIncludeAll, &QAction::triggered, this, &frmGmSelect::mnuIncludeAll_Click);
    connect(mnuIncludeSome, &QAction::triggered, this, &frmGmSelect::mnuIncludeSome_Click);
}

void frmGmSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program repositions the window; a spontaneous show from the
    // window system leaves it where it is.
    if (event->spontaneous()) {
        return;
    }
    // Centred across the screen, its top a little below the board's.
    APPGLOB::gmCenterForm(this);
    if (QWidget* board = parentWidget()) {
        // The x from gmCenterForm is kept, and the top is set 500 twips below the top of the
        // parent's window.
        move(x(), board->window()->geometry().top() + platform::twipsToPixels(BELOW_BOARD_TWIPS));
    }
}

bool frmGmSelect::filterInForce() const
{
    // True when a day limit is set or the status is anything but "All"; this decides which Include
    // entry starts checked.
    return m_fromJulDate > 0 || m_status != QLatin1String("All");
}

bool frmGmSelect::fmFillGameGrid(const QString& lead, const QString& separator, const QString& title)
{
    std::vector<games::GameListRow> rows;
    bool ok = true;
    try {
        // Only Final games go to the service: a filter naming another status lists none.
        for (games::GameListRow& g : games::listGames({m_fromJulDate, m_status, games::GameSort::Opening})) {
            if (frame::isGameStatus(g.status, frame::GameStatus::Final)) {
                rows.push_back(std::move(g));
            }
        }
    } catch (const dao::Error& e) {
        // The user sees the failure, and the cleared rows leave the grid showing only its empty
        // row 1.
        APPGLOB::showDatabaseFailure(lead, e, title, separator);
        rows.clear();
        ok = false;
    }

    // m_filling silences the current-cell handler while rows change, and the grid is repainted
    // once, after the refill.
    m_filling = true;
    grdGames->setUpdatesEnabled(false);
    // Shrinking to two rows and blanking row 1 removes every old text, so an empty result cannot
    // show the previous first game.
    grdGames->setRows(2);
    for (int c = 0; c < 5; ++c) {
        grdGames->setTextMatrix(1, c, QString());
    }
    // One row per game after the heading, never fewer than two: 0 games gives 2 rows, 3 games
    // gives 4.
    grdGames->setRows(std::max(2, int(rows.size()) + 1));
    // Every row's id is reset to 0, so the heading row and an unused row 1 have id 0.
    m_gameIds.assign(size_t(grdGames->rows()), 0);
    QString lastDate;
    for (size_t i = 0; i < rows.size(); ++i) {
        const games::GameListRow& g = rows[i];
        const int row = int(i) + 1;
        grdGames->setTextMatrix(row, 0, NO_MARK);
        // The date appears only on the first row of each run of equal dates in listing order, so a
        // blank date cell means the same date as the row above.
        if (g.date != lastDate) {
            grdGames->setTextMatrix(row, 1, g.date);
            lastDate = g.date;
        }
        grdGames->setTextMatrix(row, 2, g.time);
        grdGames->setTextMatrix(row, 3, g.visitor);
        grdGames->setTextMatrix(row, 4, g.home);
        m_gameIds[size_t(row)] = g.id;
    }
    // The first body row's mark cell becomes current, so Enter or Toggle acts on the first game.
    grdGames->setRow(1);
    grdGames->setCol(0);
    grdGames->setUpdatesEnabled(true);
    m_filling = false;
    return ok;
}

QString frmGmSelect::fmBuildExportList() const
{
    QString list;
    // Each marked row adds a comma and its id, and a non-empty list ends with ", ": marked ids 12
    // and 15 give ",12,15, ". A marked row with id 0 adds a bare comma, and no marks give "".
    for (int row = 1; row < grdGames->rows(); ++row) {
        if (grdGames->textMatrix(row, 0) == MARK) {
            const qint32 id = m_gameIds.at(size_t(row));
            list += u',' + (id > 0 ? QString::number(id) : QString());
        }
    }
    return list.isEmpty() ? list : list + QStringLiteral(", ");
}

void frmGmSelect::fmRestoreMarks(const QString& list)
{
    for (int row = 1; row < grdGames->rows(); ++row) {
        const qint32 id = m_gameIds.at(size_t(row));
        // Ids are matched with a comma on both sides, so 12 does not match ",112,"; the list's
        // closing ", " supplies the comma after its last id. A row whose id is not in the list
        // ends up unmarked.
        const QString enclosed = u',' + (id > 0 ? QString::number(id) : QString()) + u',';
        const bool marked = list.contains(enclosed);
        grdGames->setTextMatrix(row, 0, marked ? MARK : NO_MARK);
    }
}

void frmGmSelect::setMarks(const QString& mark)
{
    for (int row = 1; row < grdGames->rows(); ++row) {
        grdGames->setTextMatrix(row, 0, mark);
    }
}

void frmGmSelect::cmdToggle_Click()
{
    const int row = grdGames->row();
    // The heading row, or no current row (-1), is ignored.
    if (row < 1) {
        return;
    }
    grdGames->setTextMatrix(row, 0, grdGames->textMatrix(row, 0) == MARK ? NO_MARK : MARK);
}

void frmGmSelect::cmdSelectAll_Click()
{
    setMarks(MARK);
}

void frmGmSelect::cmdClearAll_Click()
{
    setMarks(NO_MARK);
}

void frmGmSelect::cmdExport_Click()
{
    // With nothing marked the answer is empty, the same as after Cancel.
    m_answer.list = fmBuildExportList();
    accept();
}

// The current row's game in the list form, as Send answers; nothing when the row holds no game.
void frmGmSelect::cmdOK_Click()
{
    const int row = grdGames->row();
    // Rows outside m_gameIds, and rows with id 0, give an empty answer, yet the dialog is still
    // accepted.
    const qint32 id = (row >= 0 && size_t(row) < m_gameIds.size()) ? m_gameIds[size_t(row)] : 0;
    m_answer.list = id > 0 ? QString(u',' + QString::number(id) + QStringLiteral(", ")) : QString();
    accept();
}

void frmGmSelect::cmdCancel_Click()
{
    // Both Cancel and the Exit menu come here and answer empty.
    m_answer.list.clear();
    reject();
}

void frmGmSelect::mnuIncludeAll_Click()
{
    // Marks are saved as ids before any refill, because a refill renumbers the rows.
    const QString marks = fmBuildExportList();
    // A refill happens only when a filter was in force; choosing Include All when it is already in
    // force just keeps it checked.
    if (mnuIncludeSome->isChecked()) {
        mnuIncludeSome->setChecked(false);
        APPGLOB::BusyPointer busy;
        // A cleared filter (no day, "All") is also what done saves.
        m_fromJulDate = 0;
        m_status = QStringLiteral("All");
        fmFillGameGrid(INCLUDE_FAILED, QStringLiteral(": "), INCLUDE_TITLE);
    }
    mnuIncludeAll->setChecked(true); // the trigger's own toggle taken back
    fmRestoreMarks(marks);
}

void frmGmSelect::mnuIncludeSome_Click()
{
    mnuIncludeSome->setChecked(!mnuIncludeAll->isChecked()); // the trigger's own toggle taken back
    const QString marks = fmBuildExportList();
    QString date;
    QString status;
    {
        // The filter window opens with the current filter; an empty date and empty status together
        // mean nothing was chosen, which leaves the filter, grid and checks as they were.
        frmGameIncl filter(games::julDateText(m_fromJulDate), m_status, true, this);
        filter.exec();
        date = filter.date();
        status = filter.status();
    }
    if (!date.isEmpty() || !status.isEmpty()) {
        APPGLOB::BusyPointer busy;
        mnuIncludeSome->setChecked(true);
        mnuIncludeAll->setChecked(false);
        // The chosen date text becomes the new day limit, which done saves as a number.
        m_fromJulDate = games::julDateOfText(date);
        m_status = status;
        fmFillGameGrid(INCLUDE_FAILED, QStringLiteral(": "), INCLUDE_TITLE);
    }
    // Marks are restored whether or not the grid was refilled.
    fmRestoreMarks(marks);
}

void frmGmSelect::keyPressEvent(QKeyEvent* event)
{
    // Enter without modifiers acts as OK unless a push button has the focus; in that case QDialog
    // handles it, pressing that button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier
        && !qobject_cast<QPushButton*>(focusWidget())) {
        cmdOK_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The filter last used is kept for the next opening, whichever way the window closes.
void frmGmSelect::done(int result)
{
    platform::Profile profile;
    // The day limit is saved as a number, 0 for none, which the constructor reads back as no
    // limit.
    profile.writeString(SECTION, QStringLiteral("Date"), QString::number(m_fromJulDate));
    profile.writeString(SECTION, QStringLiteral("Status"), m_status);
    QDialog::done(result);
}
