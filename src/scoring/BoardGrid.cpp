/*
 * Keeps a grid's text as a list of rows, each a QStringList exactly cols() wide, because setRows
 * builds every new row at that width; reads and writes therefore need only a bounds check against
 * rows() and m_cols.
 */
#include "scoring/BoardGrid.h"

#include <algorithm>

namespace scoring {

BoardGrid::BoardGrid(int rowCount, int colCount, int fixedRowCount)
    : m_cols(colCount)
    , m_fixedRows(fixedRowCount)
{
    setRows(rowCount);
}

int BoardGrid::rows() const
{
    return int(m_cells.size());
}

void BoardGrid::setRows(int count)
{
    // Without the clamp, a negative count would let the first loop call removeLast on an empty
    // list, since size 0 is still greater than -1.
    count = std::max(count, 0);
    while (m_cells.size() > count) {
        m_cells.removeLast();
    }
    while (m_cells.size() < count) {
        QStringList cells;
        cells.reserve(m_cols);
        for (int c = 0; c < m_cols; ++c) {
            cells.append(QString());
        }
        m_cells.append(cells);
    }
}

int BoardGrid::cols() const
{
    return m_cols;
}

int BoardGrid::fixedRows() const
{
    return m_fixedRows;
}

void BoardGrid::setFixedRows(int count)
{
    m_fixedRows = count;
}

QString BoardGrid::textMatrix(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols) {
        return QString();
    }
    return m_cells.at(r).at(c);
}

void BoardGrid::setTextMatrix(int r, int c, const QString& text)
{
    Q_ASSERT_X(r >= 0 && r < rows() && c >= 0 && c < m_cols, "BoardGrid", "cell outside the grid");
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols) {
        return;
    }
    m_cells[r][c] = text;
}

void BoardGrid::clearRows(int firstRow, int lastRow)
{
    // Both ends are clamped to the grid: on 25 rows, clearRows(1, 99) blanks rows 1..24, and a
    // firstRow above lastRow blanks nothing.
    for (int r = std::max(firstRow, 0); r <= std::min(lastRow, rows() - 1); ++r) {
        for (int c = 0; c < m_cols; ++c) {
            m_cells[r][c].clear();
        }
    }
}

} // namespace scoring
