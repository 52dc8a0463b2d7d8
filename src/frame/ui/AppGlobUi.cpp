/*
 * Window and grid procedures shared by forms: a database error shown in a message box, windows
 * centred and pinned on top, the focused text selected, keys filtered to digits, and a
 * platform::Grid driven. The grid procedures work through the grid's current row and column and
 * its selected range. gmGridCellFromPoint turns a point in twips into a cell by walking the shown
 * column widths and row heights through one shared helper.
 */
#include "frame/ui/AppGlobUi.h"

#include <algorithm>
#include <vector>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include "frame/ui/DigitsOnlyValidator.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Grid.h"

namespace APPGLOB {

void showDatabaseFailure(
    const QString& lead, const dao::Error& e, const QString& title, const QString& sep, platform::MsgIcon icon)
{
    platform::msgBox(lead + QStringLiteral("\r\n") + QString::number(e.number()) + sep + e.description(),
        platform::MsgButtons::Ok,
        icon,
        title);
}

void gmCenterForm(QWidget* form)
{
    if (!form) {
        return;
    }
    // Centring acts on the top-level window, so any child widget passed in moves its whole form.
    QWidget* window = form->window();
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    // A window not yet placed on a screen falls back to the primary screen; with no screen at all,
    // nothing moves.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    // Half the spare space on each side, rounded half to even. For example, an area 1000 wide and
    // a frame 301 wide give 349.5, which rounds to 350.
    window->move(area.x() + int(platform::roundHalfEven((area.width() - size.width()) / 2.0)),
        area.y() + int(platform::roundHalfEven((area.height() - size.height()) / 2.0)));
}

void gmSetOnTop(QWidget* form, bool onTop)
{
    if (!form) {
        return;
    }
    QWidget* window = form->window();
    Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (QWindow* handle = window->windowHandle()) {
        // QWidget::setWindowFlags would hide the window and may move it; tell the window system
        // directly and keep the widget's record of its flags in step.
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        // With no native window yet, setWindowFlags is used instead, and the saved geometry is put
        // back because resetting the flags may move the window.
        const QRect geometry = window->geometry();
        window->setWindowFlags(flags);
        window->setGeometry(geometry);
    }
}

void gmSelectActiveText()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* lineEdit = qobject_cast<QLineEdit*>(focus)) {
        lineEdit->selectAll();
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(focus)) {
        textEdit->selectAll();
    } else if (auto* plainEdit = qobject_cast<QPlainTextEdit*>(focus)) {
        plainEdit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
        spin->selectAll();
    }
}

void gmDigitsOnlyKey(qint16& keyAscii)
{
    if (keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9')) {
        return;
    }
    // A code of 0 tells the caller to drop the key.
    keyAscii = 0;
    platform::beep();
}

void gmDigitsOnly(QLineEdit* box)
{
    if (box) {
        box->setValidator(new DigitsOnlyValidator(box));
    }
}

void gmSetGridCell(platform::Grid* grid, qint32 row, qint32 col)
{
    if (row < grid->rows()) {
        grid->setRow(row);
    }
    if (col < grid->cols()) {
        grid->setCol(col);
    }
}

void gmClearGrid(platform::Grid* grid)
{
    grid->setRows(std::max(grid->rows(), 10));
    grid->setCols(std::max(grid->cols(), 10));
    grid->selectRange(1, 0, grid->rows() - 1, grid->cols() - 1);
    grid->setClip(QStringLiteral(" "));
    // Row 1, from column 1 to column 0, is an inverted range, so no cell range is left selected.
    grid->selectRange(1, 1, 1, 0);
}

namespace {

// Walks sections in the order they are shown (the fixed ones, then the first scrolled-in one on)
// from edge 0 until passing target; answers the index past the last section passed, 0 when none.
template <typename Size> int walk(int fixed, int first, int count, double target, double lineTwips, Size size)
{
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
        if (i < fixed || i >= first) {
            shown.push_back(i);
        }
    }
    double edge = 0;
    int passed = 0;
    for (const int i : shown) {
        // The test comes before a section is added, so a section counts once its leading edge lies
        // before target. With widths of 100, no lines and a target of 150, sections 0 and 1 are
        // passed and the answer is 2.
        if (edge >= target) {
            break;
        }
        edge += size(i) + lineTwips;
        // passed is an index plus one, not a count, so it jumps past the hidden sections that were
        // skipped.
        passed = i + 1;
    }
    return passed;
}

} // namespace

GridCell gmGridCellFromPoint(platform::Grid* grid, int x, int y, bool select)
{
    // Grid lines count only when shown; their width in pixels is converted to twips to match x and
    // y.
    const double lineX = grid->gridLines() ? grid->gridLineWidth() * grid->twipsPerPixelX() : 0;
    const double lineY = grid->gridLines() ? grid->gridLineWidth() * grid->twipsPerPixelY() : 0;
    GridCell cell;
    cell.col = walk(grid->fixedCols(), grid->leftCol(), grid->cols(), x, lineX, [grid](int c) {
        return grid->colWidth(c);
    }) - grid->fixedCols();
    cell.row = walk(grid->fixedRows(), grid->topRow(), grid->rows(), y, lineY, [grid](int r) {
        return grid->rowHeight(r);
    }) - grid->fixedRows();
    if (select) {
        // Only an index inside the grid is applied; a negative one leaves the current cell as it
        // was.
        if (cell.col >= 0 && cell.col < grid->cols()) {
            grid->setCol(cell.col);
        }
        if (cell.row >= 0 && cell.row < grid->rows()) {
            grid->setRow(cell.row);
        }
    }
    return cell;
}

} // namespace APPGLOB
