#pragma once

#include <functional>

#include <QElapsedTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace platform {

class Grid;

// A grid edited through a text box laid over its current cell, as the line-up windows do: the data
// rows start at row 1, the columns at 0.

// The cell keys shared by those windows (Tab, Page Up, Page Down, End, Home and the arrows), for the
// box at (row, col): moves the box with move(col, row), scrolling the grid first where a key does.
// Returns true when the key was used, false when it goes on to the box (Left in column 0, Up in
// row 1, Right in the last column, Down in the last row, any other key).
bool gridEditKey(Grid& grid, int key, int row, int col, int lastCol, const std::function<void(int col, int row)>& move);

// The row the box can go to for a target row: a row scrolled above the view becomes the top row, one
// below it the lowest visible row above it.
int visibleEditRow(const Grid& grid, int row);

// Lays the box exactly over the grid's current cell (in form's coordinates), and out of sight above
// the form while that row is scrolled away.
void placeEditBox(const Grid& grid, QWidget& box, const QWidget& form);

// The cell the box can go to for a target (col, row): inside the data rows and the columns up to
// lastCol, and on a visible row (visibleEditRow).
struct EditCell
{
    int col = 0;
    int row = 1;
};

EditCell editTarget(const Grid& grid, int col, int row, int lastCol);

// Makes (row, col) the grid's current cell and gives the box its text and the column's length limit.
void showEditCell(Grid& grid, QLineEdit& box, int row, int col, int maxLength);

// Places the box over the current cell (placeEditBox), focuses it and selects its text.
void focusEditBox(const Grid& grid, QLineEdit& box, const QWidget& form);

// The controls of such a window, made by buildGridEdit.
struct GridEditControls
{
    Grid* grid = nullptr; // "grdRoster"
    QLineEdit* box = nullptr; // "txtInput", laid over the current cell
    QPushButton* ok = nullptr; // "cmdOK": out of sight, the default button, so that Enter clicks it
    QLabel* key = nullptr; // "lblTeamID": out of sight, holds the shown team's key
    QTimer* placeTimer = nullptr; // "tmrHideInput": calls place every 100 ms
};

// Builds the controls into form under a new top layout: the grid of cols columns (shaped by shape
// before anything is hooked up), the box, the hidden button and label, and the running timer. Form
// filters the events of the box, the grid and its viewport; the grid's current cell moving into a
// data row calls moveTo(col, row).
// Follows such a window's activations. The box goes back to the first cell when the user comes back
// to the window from another one (of the program or not) or from one of its own dialogs, but not
// when one of its own message boxes closes: the user goes on in the cell he was in. Nor when the
// activation comes with a click on a cell: a click into a window that has not the keyboard asks
// for it, and under a window manager whose focus follows the pointer it comes as the pointer
// arrives; the box stays on the clicked cell. Told every activation change of the window and every
// mouse press on its grid.
class EditBoxActivation
{
public:
    // True for an activation that puts the box on the first cell.
    bool movesBox(const QWidget& window);
    // A mouse button went down on a cell of the window's grid.
    void cellPressed(const QWidget& window);

private:
    bool m_awayForMessage = false;
    QElapsedTimer m_pressedAway; // since a cell was pressed while the window had not the keyboard
};

GridEditControls buildGridEdit(QWidget& form,
    int cols,
    const std::function<void(Grid&)>& shape,
    std::function<void()> place,
    std::function<void(int col, int row)> moveTo);

} // namespace platform
