/*
 * Runs a grid edited through a line edit laid over its current cell. buildGridEdit makes the grid,
 * the box, a hidden default button and label, and a timer that calls the window's place callback
 * every 100 ms. The window turns keys into box moves with gridEditKey, clamps target cells with
 * editTarget, then calls showEditCell and focusEditBox. EditBoxActivation, fed each activation
 * change and cell press, decides whether an activation sends the box back to the first cell.
 */
#include "platform/ui/GridEditBox.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/Grid.h"

namespace platform {

namespace {

constexpr int SCREEN_ROWS = 12; // the keys treat 12 data rows as one screen
constexpr int SCROLL_AFTER = 10; // Tab and Down scroll once the row lies this far below the top row
// The activation a click asks for arrives within this time (ms); a later one is the user's coming back.
constexpr qint64 CLICK_ACTIVATION_MS = 2000;

} // namespace

bool gridEditKey(Grid& grid, int key, int row, int col, int lastCol, const std::function<void(int col, int row)>& move)
{
    const int top = grid.topRow();
    const int lastRow = grid.rows() - 1;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (col < lastCol) {
            move(col + 1, row);
        } else if (row < lastRow) {
            // With top row 5 and the box on row 16, 16 - 5 = 11 > 10, so the grid scrolls to top
            // row 6 before the box goes to row 17.
            if (row - top > SCROLL_AFTER) {
                grid.setTopRow(top + 1);
            }
            move(0, row + 1);
        } else {
            // Tab past the last column of the last row wraps to the first data row and scrolls
            // back to it.
            grid.setTopRow(1);
            move(0, 1);
        }
        return true;
    case Qt::Key_PageUp:
        // With top row 20, 20 >= 13, so the top and the box both go 12 rows up to row 8; with top
        // row 10 they go to row 1.
        if (top < SCREEN_ROWS + 1) {
            grid.setTopRow(1);
            move(col, 1);
        } else {
            grid.setTopRow(top - SCREEN_ROWS);
            move(col, top - SCREEN_ROWS);
        }
        return true;
    case Qt::Key_PageDown:
        // With 30 rows and top row 10, 22 >= 18, so the top becomes max(1, 18) = 18. The box then
        // goes to the top row the grid reports after scrolling.
        if (top + SCREEN_ROWS >= grid.rows() - SCREEN_ROWS) {
            grid.setTopRow(std::max(1, grid.rows() - SCREEN_ROWS));
        } else {
            grid.setTopRow(top + SCREEN_ROWS);
        }
        move(col, grid.topRow());
        return true;
    case Qt::Key_End:
        move(lastCol, row);
        return true;
    case Qt::Key_Home:
        move(0, row);
        return true;
    case Qt::Key_Left:
        if (col < 1) {
            return false;
        }
        move(col - 1, row);
        return true;
    case Qt::Key_Right:
        if (col >= lastCol) {
            return false;
        }
        move(col + 1, row);
        return true;
    case Qt::Key_Up:
        // Row 1 is the first data row, so Up there returns false and the key goes on to the box.
        if (row < 2) {
            return false;
        }
        // On the top row, Up scrolls one row first so the target row stays in view.
        if (row == top) {
            grid.setTopRow(top - 1);
        }
        move(col, row - 1);
        return true;
    case Qt::Key_Down:
        if (row >= lastRow) {
            return false;
        }
        if (row - top > SCROLL_AFTER) {
            grid.setTopRow(top + 1);
        }
        move(col, row + 1);
        return true;
    default:
        return false;
    }
}

int visibleEditRow(const Grid& grid, int row)
{
    if (grid.rowIsVisible(row)) {
        return row;
    }
    if (row < grid.topRow()) {
        return grid.topRow();
    }
    // Walks up from a row below the view. With rows 5 to 15 fully shown, a target of 20 gives 15;
    // it never goes above the top row.
    while (row > grid.topRow() && !grid.rowIsVisible(row)) {
        --row;
    }
    return row;
}

void placeEditBox(const Grid& grid, QWidget& box, const QWidget& form)
{
    const int row = grid.row();
    const int col = grid.col();
    // Row 0 holds no box, and a negative column means no current cell.
    if (row < 1 || col < 0) {
        return;
    }
    const QRect cell = grid.visualRect(grid.model()->index(row, col));
    const QPoint at = grid.viewport()->mapTo(&form, cell.topLeft());
    if (!grid.rowIsVisible(row)) {
        // A scrolled-away row still gets a box of the cell's size, placed at a negative y so it
        // sits above the form.
        box.setGeometry(at.x(), -10 - cell.height(), cell.width(), cell.height());
        return;
    }
    box.setGeometry(QRect(at, cell.size()));
}

EditCell editTarget(const Grid& grid, int col, int row, int lastCol)
{
    // max(1, ...) keeps the clamp range valid when the grid has fewer than two rows. lastCol must
    // be at least 0 for the column clamp.
    row = std::clamp(row, 1, std::max(1, grid.rows() - 1));
    return EditCell {std::clamp(col, 0, lastCol), visibleEditRow(grid, row)};
}

void showEditCell(Grid& grid, QLineEdit& box, int row, int col, int maxLength)
{
    grid.setRow(row);
    grid.setCol(col);
    // The limit goes in before the text, so QLineEdit cuts a longer cell text to it.
    box.setMaxLength(maxLength);
    box.setText(grid.textMatrix(row, col));
}

void focusEditBox(const Grid& grid, QLineEdit& box, const QWidget& form)
{
    placeEditBox(grid, box, form);
    box.setFocus();
    box.selectAll();
}

GridEditControls buildGridEdit(QWidget& form,
    int cols,
    const std::function<void(Grid&)>& shape,
    std::function<void()> place,
    std::function<void(int col, int row)> moveTo)
{
    GridEditControls c;
    auto* top = new QVBoxLayout(&form);
    top->setContentsMargins(0, 2, 0, 0);
    c.grid = new Grid(&form);
    c.grid->setObjectName(QStringLiteral("grdRoster"));
    c.grid->setCols(cols);
    // No fixed columns, so column 0 is an editable data column.
    c.grid->setFixedCols(0);
    if (shape) {
        shape(*c.grid);
    }
    c.grid->setFocusPolicy(Qt::ClickFocus);
    c.grid->setTabKeyNavigation(true); // entered cell by cell: Tab goes on to the next cell
    top->addWidget(c.grid);

    c.box = new QLineEdit(&form);
    c.box->setObjectName(QStringLiteral("txtInput"));
    c.box->setFrame(false);
    c.box->installEventFilter(&form);
    // The grid was created first; raising puts the box above it.
    c.box->raise();

    c.ok = new QPushButton(&form);
    c.ok->setObjectName(QStringLiteral("cmdOK"));
    c.ok->setDefault(true);
    c.ok->setFocusPolicy(Qt::NoFocus);
    c.ok->setGeometry(-100, -100, 20, 20);
    c.key = new QLabel(&form);
    c.key->setObjectName(QStringLiteral("lblTeamID"));
    c.key->setGeometry(-100, -140, 40, 20);

    c.placeTimer = new QTimer(&form);
    c.placeTimer->setObjectName(QStringLiteral("tmrHideInput"));
    c.placeTimer->setInterval(100);
    // Started at once, the timer calls place for as long as the form lives.
    QObject::connect(c.placeTimer, &QTimer::timeout, &form, std::move(place));
    c.placeTimer->start();

    c.grid->viewport()->installEventFilter(&form);
    c.grid->installEventFilter(&form);
    QObject::connect(c.grid, &QTableWidget::currentCellChanged, &form, [moveTo = std::move(moveTo)](int row, int col) {
        // currentCellChanged reports -1 when there is no current cell; such moves and moves onto
        // row 0 are not passed on.
        if (row >= 1 && col >= 0) {
            moveTo(col, row);
        }
    });
    return c;
}

bool EditBoxActivation::movesBox(const QWidget& window)
{
    // On deactivation it only records whether a message box took the keyboard; that never moves
    // the box.
    if (!window.isActiveWindow()) {
        // The box taking the keyboard is already the modal window when the window loses it.
        m_awayForMessage = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        return false;
    }
    // A cell pressed while inactive counts only within 2000 ms. It is cleared on every activation,
    // so an old press cannot hold back a later one.
    const bool clicked = m_pressedAway.isValid() && !m_pressedAway.hasExpired(CLICK_ACTIVATION_MS);
    m_pressedAway.invalidate();
    // std::exchange clears the message-box mark, so it spares just this one activation.
    return !std::exchange(m_awayForMessage, false) && !clicked;
}

void EditBoxActivation::cellPressed(const QWidget& window)
{
    // Only a press while the window lacks the keyboard starts the clock.
    if (!window.isActiveWindow()) {
        m_pressedAway.start();
    }
}

} // namespace platform
