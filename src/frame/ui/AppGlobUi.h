#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/MsgBox.h"

class QLineEdit;
class QWidget;

namespace dao {
class Error;
}

namespace platform {
class Grid;
}

// The shared window and grid procedures of the APPGLOB module.
namespace APPGLOB {

// A database failure told in a box: the sentence, a line break, the error's number, sep and its
// description, with an OK button.
void showDatabaseFailure(const QString& lead,
    const dao::Error& e,
    const QString& title,
    const QString& sep = QStringLiteral(":  "),
    platform::MsgIcon icon = platform::MsgIcon::Exclamation);

// A cell of a grid as gmGridCellFromPoint answers it.
struct GridCell
{
    qint32 col = 0;
    qint32 row = 0;
};

// Centres a window on its screen's available area, keeping its size; a minimised, maximised or
// full-screen window is left where it is.
void gmCenterForm(QWidget* form);

// Keeps a top-level window above the others (onTop) or releases it; its place, size and visibility
// stay as they were.
void gmSetOnTop(QWidget* form, bool onTop);

// Selects the whole text of the focused text box (line edit, text edit, editable combo or spin box);
// any other focused widget, or none, is left alone.
void gmSelectActiveText();

// Key filter for digit-only boxes: Backspace (8) and "0" to "9" pass; any other key code becomes 0
// (the key is swallowed) and the platform beeps.
void gmDigitsOnlyKey(qint16& keyAscii);

// Makes a line edit take digits only: typed keys that are not digits are swallowed with a beep,
// and only the digits of pasted or dropped text are kept. Editing keys, Enter, Tab and shortcuts
// work as usual.
void gmDigitsOnly(QLineEdit* box);

// Sets the grid's current row to row only when row < Rows, and its column to col only when
// col < Cols; the two tests are separate.
void gmSetGridCell(platform::Grid* grid, qint32 row, qint32 col);

// Grows the grid to at least 10 rows and 10 columns, blanks (a single blank) every cell below the
// first row, and leaves no cell range selected.
void gmClearGrid(platform::Grid* grid);

// The cell under a point, x and y in twips from the top-left corner of the grid's cell area: the
// walk adds each column's width (and the grid line) from column 0 until it passes x, likewise for
// rows, and answers the count of columns (rows) passed less the fixed columns (rows). With one fixed
// row and column that is the index of the cell under the point; a point on or before the first
// column's left edge gives -FixedCols (rows likewise). Columns and rows scrolled out of view are
// skipped, so the answer follows what is shown. With select, a column and row that exist become
// the current cell.
GridCell gmGridCellFromPoint(platform::Grid* grid, int x, int y, bool select = false);

} // namespace APPGLOB
