#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace scoring {

// The cells of one of the board's grids, with the old grid's vocabulary: rows and columns from 0,
// fixed header rows, a current cell, a text matrix. Holds no widget; the board window draws it.
class BoardGrid
{
public:
    BoardGrid(int rowCount, int colCount, int fixedRowCount = 1);

    int rows() const;
    void setRows(int count); // keeps the cells of the rows that stay; new rows are empty
    int cols() const;
    int fixedRows() const;
    void setFixedRows(int count);

    // "" outside the grid. Writing outside the grid is a programmer error and writes nothing.
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    // Blanks rows firstRow..lastRow, every column.
    void clearRows(int firstRow, int lastRow);

    // The current cell (the old grid read and wrote through it). The board window makes the batting
    // grid's current row its own and scrolls it into view.
    int row = 0;
    int col = 0;
    qint32 foreColor = 0;
    qint32 backColor = 0xFFFFFF;

private:
    int m_cols;
    int m_fixedRows;
    QList<QStringList> m_cells;
};

} // namespace scoring
