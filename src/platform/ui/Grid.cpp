/*
 * Emulates an older grid control on top of QTableWidget, with sizes in twips, fixed heading rows
 * and columns, a remembered selection rectangle and tab-separated clip text. GridDelegate asks the
 * grid which cells are fixed and how columns align, so cells are styled while they are painted.
 * The grid keeps fixed cells in view by painting them over the scrolled cells, and it excludes
 * them from hit tests, keyboard moves and selection. The four sel fields are pushed to the view by
 * applySelection and pulled back by takeSelectionFromView, with m_applyingSelection keeping the
 * two from feeding each other. Column fractions are reapplied when the grid is shown and whenever
 * the viewport width changes.
 */
#include "platform/ui/Grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/Twips.h"

namespace platform {

namespace {

// Alignment for columns that have no entry in the alignment maps.
constexpr Qt::Alignment DEFAULT_ALIGNMENT = Qt::AlignLeft | Qt::AlignVCenter;
// Content width of a new column in pixels; the grid line is added on top.
constexpr int DEFAULT_COL_WIDTH_PX = 64;

// Paints fixed cells like headings (button colours, no selection or focus mark) and applies the
// grid's column alignments to cells that carry none of their own.
class GridDelegate : public QStyledItemDelegate
{
public:
    // The delegate is a child of the grid, so it is destroyed with it, and it reads the grid's
    // fixed counts and alignments on every paint.
    explicit GridDelegate(Grid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool fixed = m_grid->isFixedCell(index.row(), index.column());
        // An item's own TextAlignmentRole wins. Only cells without one take fixedAlignment or
        // colAlignment.
        if (!index.data(Qt::TextAlignmentRole).isValid()) {
            option->displayAlignment
                = fixed ? m_grid->fixedAlignment(index.column()) : m_grid->colAlignment(index.column());
        }
        if (fixed) {
            // Fixed cells look like headings: no selection or focus mark shows, even if the
            // selection model includes them.
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            if (!index.data(Qt::BackgroundRole).isValid()) {
                // The button brush and button text colour apply only where the cell carries no
                // colour of its own.
                option->backgroundBrush = option->palette.button();
            }
            if (!index.data(Qt::ForegroundRole).isValid()) {
                option->palette.setColor(QPalette::Text, option->palette.color(QPalette::ButtonText));
            }
        }
    }

private:
    Grid* m_grid;
};

} // namespace

Grid::Grid(QWidget* parent)
    : QTableWidget(parent)
{
    setItemDelegate(new GridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // Section sizes include the grid line: with lines shown at a width of 1, a new column is 64 +
    // 1 = 65 pixels.
    horizontalHeader()->setDefaultSectionSize(DEFAULT_COL_WIDTH_PX + lineExtra());
    // Font height plus two pixels of padding plus the grid line.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2 + lineExtra());
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    // Tab and Shift+Tab go on to the next and previous control; the arrow keys move among the cells.
    setTabKeyNavigation(false);
    setSelectionMode(ContiguousSelection);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    setWordWrap(false);
    // Keeps the four sel fields in step with selections made by mouse or keyboard.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { takeSelectionFromView(); });
    // The old control's new grid: two rows and two columns, the first of each fixed.
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
    setRow(1);
    setCol(1);
}

Grid::~Grid() = default;

int Grid::rows() const
{
    return rowCount();
}

void Grid::setRows(int count)
{
    // Negative counts become zero.
    setRowCount(std::max(0, count));
    // Fixed rows stay below the row count, so at least one row can scroll. Shrinking to one row
    // drops the fixed rows to 0.
    m_fixedRows = std::min(m_fixedRows, std::max(0, rowCount() - 1));
    // Gives a fresh, non-empty grid a current cell.
    ensureCurrentCell();
    viewport()->update();
}

int Grid::cols() const
{
    return columnCount();
}

void Grid::setCols(int count)
{
    setColumnCount(std::max(0, count));
    m_fixedCols = std::min(m_fixedCols, std::max(0, columnCount() - 1));
    ensureCurrentCell();
    viewport()->update();
}

int Grid::fixedRows() const
{
    return m_fixedRows;
}

void Grid::setFixedRows(int count)
{
    // With 5 rows, setFixedRows(9) gives 4; with 0 rows it gives 0.
    m_fixedRows = std::clamp(count, 0, std::max(0, rowCount() - 1));
    viewport()->update();
}

int Grid::fixedCols() const
{
    return m_fixedCols;
}

void Grid::setFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, std::max(0, columnCount() - 1));
    viewport()->update();
}

bool Grid::isFixedCell(int row, int col) const
{
    // A cell is fixed if either its row or its column is, so the corner block counts as fixed.
    return row < m_fixedRows || col < m_fixedCols;
}

bool Grid::isCell(int row, int col) const
{
    return row >= 0 && row < rowCount() && col >= 0 && col < columnCount();
}

int Grid::row() const
{
    return currentRow();
}

void Grid::setRow(int row)
{
    // An out-of-range row is ignored, and a row cannot become current while there are no columns.
    if (row < 0 || row >= rowCount() || columnCount() == 0) {
        return;
    }
    // Keeps the current column, or uses column 0 when none is current (currentColumn() is -1).
    const int col = std::max(currentColumn(), 0);
    setCurrentCell(row, col);
    // The selection collapses to the new current cell through selectRange, so the sel fields
    // follow.
    selectRange(row, col, row, col);
}

int Grid::col() const
{
    return currentColumn();
}

void Grid::setCol(int col)
{
    if (col < 0 || col >= columnCount() || rowCount() == 0) {
        return;
    }
    const int row = std::max(currentRow(), 0);
    setCurrentCell(row, col);
    selectRange(row, col, row, col);
}

void Grid::ensureCurrentCell()
{
    if (rowCount() > 0 && columnCount() > 0 && !currentIndex().isValid()) {
        // The first cell past the fixed rows and columns; the min only guards the range.
        const int row = std::min(m_fixedRows, rowCount() - 1);
        const int col = std::min(m_fixedCols, columnCount() - 1);
        setCurrentCell(row, col);
        selectRange(row, col, row, col);
    }
}

// Creates the item on first write and hands it to the table with setItem. Returns null outside the
// grid.
QTableWidgetItem* Grid::cellItem(int row, int col)
{
    if (!isCell(row, col)) {
        return nullptr;
    }
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    return it;
}

QString Grid::textMatrix(int row, int col) const
{
    // Reading never creates an item; a missing or out-of-range cell reads as empty.
    const QTableWidgetItem* it = isCell(row, col) ? item(row, col) : nullptr;
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = cellItem(row, col)) {
        it->setText(text);
    }
}

QString Grid::text() const
{
    return textMatrix(row(), col());
}

void Grid::setText(const QString& text)
{
    setTextMatrix(row(), col(), text);
}

double Grid::twipsPerPixelX() const
{
    return platform::twipsPerPixel(logicalDpiX());
}

double Grid::twipsPerPixelY() const
{
    return platform::twipsPerPixel(logicalDpiY());
}

int Grid::lineExtra() const
{
    // Pixels taken by the line drawn after each cell, or 0 while lines are hidden.
    return showGrid() ? m_gridLineWidth : 0;
}

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= columnCount()) {
        return 0;
    }
    // Reported widths exclude the grid line: a 65-pixel section with a 1-pixel line converts 64
    // pixels to twips.
    return pixelsToTwips(std::max(0, columnWidth(col) - lineExtra()), logicalDpiX());
}

void Grid::setColWidth(int col, int twips)
{
    if (col >= 0 && col < columnCount()) {
        // The inverse of colWidth: twips become pixels, then the line is added back so reading the
        // width returns the content size.
        setColumnWidth(col, std::max(0, twipsToPixels(twips, logicalDpiX())) + lineExtra());
    }
}

int Grid::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return 0;
    }
    return pixelsToTwips(std::max(0, QTableWidget::rowHeight(row) - lineExtra()), logicalDpiY());
}

void Grid::setRowHeight(int row, int twips)
{
    if (row >= 0 && row < rowCount()) {
        QTableWidget::setRowHeight(row, std::max(0, twipsToPixels(twips, logicalDpiY())) + lineExtra());
    }
}

// Shifts every row and column, and both header defaults, by delta pixels. Cell content keeps its
// size when the line width changes.
void Grid::resizeSections(int delta)
{
    if (delta == 0) {
        return;
    }
    // Setting a header's default size resizes every section, so take the sizes first.
    QList<int> widths;
    for (int c = 0; c < columnCount(); ++c) {
        widths << columnWidth(c);
    }
    QList<int> heights;
    for (int r = 0; r < rowCount(); ++r) {
        heights << QTableWidget::rowHeight(r);
    }
    // Defaults are shifted too, so rows and columns added later match the existing ones.
    horizontalHeader()->setDefaultSectionSize(std::max(0, horizontalHeader()->defaultSectionSize() + delta));
    verticalHeader()->setDefaultSectionSize(std::max(0, verticalHeader()->defaultSectionSize() + delta));
    for (int c = 0; c < columnCount(); ++c) {
        setColumnWidth(c, std::max(0, widths.at(c) + delta));
    }
    for (int r = 0; r < rowCount(); ++r) {
        QTableWidget::setRowHeight(r, std::max(0, heights.at(r) + delta));
    }
}

void Grid::setColumnFractions(const QList<double>& fractions)
{
    m_columnFractions = fractions;
    applyColumnFractions();
}

QList<double> Grid::columnFractions() const
{
    return m_columnFractions;
}

// The old control took widths in twips: the visible width in twips times the share, to the
// nearest whole twip. The width shared out is what is left beside the lines between the columns, so
// that columns whose shares add up to 1 fill the view without a horizontal scroll bar.
void Grid::applyColumnFractions()
{
    // One line per column that has a fraction and exists.
    const int lines = lineExtra() * int(std::min<qsizetype>(m_columnFractions.size(), columnCount()));
    // With a 400-pixel viewport, 1-pixel lines and fractions 0.5 and 0.5, 398 pixels are shared.
    // Each column gets 199 pixels' worth of twips, and setColWidth adds its line back, so the two
    // fill 400 pixels.
    const double width = std::max(0, viewport()->width() - lines) * twipsPerPixelX();
    // Extra fractions are ignored, and columns without a fraction keep their width.
    for (int c = 0; c < m_columnFractions.size() && c < columnCount(); ++c) {
        setColWidth(c, int(std::lround(width * m_columnFractions.at(c))));
    }
}

void Grid::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
    // The viewport width is only final once the grid is shown.
    applyColumnFractions();
}

bool Grid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only width changes matter; a height change alone leaves the column widths as they are.
        if (resize->size().width() != resize->oldSize().width()) {
            applyColumnFractions();
        }
    }
    return QTableWidget::viewportEvent(event);
}

bool Grid::gridLines() const
{
    return showGrid();
}

void Grid::setGridLines(bool on)
{
    // Returning early avoids shifting the sections twice for the same state.
    if (on == showGrid()) {
        return;
    }
    // Cells keep their widths; the line between them comes or goes.
    setShowGrid(on);
    // Turning lines on widens each section by the line width, and turning them off narrows it by
    // the same.
    resizeSections(on ? m_gridLineWidth : -m_gridLineWidth);
}

int Grid::gridLineWidth() const
{
    return m_gridLineWidth;
}

void Grid::setGridLineWidth(int pixels)
{
    // At least one pixel. With lines shown, going from 1 to 3 widens every section by 2; while
    // they are hidden, nothing is resized.
    pixels = std::max(1, pixels);
    const int delta = showGrid() ? pixels - m_gridLineWidth : 0;
    m_gridLineWidth = pixels;
    resizeSections(delta);
}

Qt::Alignment Grid::colAlignment(int col) const
{
    return m_colAlignment.value(col, DEFAULT_ALIGNMENT);
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    m_colAlignment.insert(col, alignment);
    viewport()->update();
}

Qt::Alignment Grid::fixedAlignment(int col) const
{
    return m_fixedAlignment.value(col, DEFAULT_ALIGNMENT);
}

void Grid::setFixedAlignment(int col, Qt::Alignment alignment)
{
    m_fixedAlignment.insert(col, alignment);
    viewport()->update();
}

int Grid::selStartRow() const
{
    return m_selStartRow;
}

int Grid::selStartCol() const
{
    return m_selStartCol;
}

int Grid::selEndRow() const
{
    return m_selEndRow;
}

int Grid::selEndCol() const
{
    return m_selEndCol;
}

void Grid::setSelStartRow(int row)
{
    // Each setter changes one corner and reapplies the whole rectangle.
    selectRange(row, m_selStartCol, m_selEndRow, m_selEndCol);
}

void Grid::setSelStartCol(int col)
{
    selectRange(m_selStartRow, col, m_selEndRow, m_selEndCol);
}

void Grid::setSelEndRow(int row)
{
    selectRange(m_selStartRow, m_selStartCol, row, m_selEndCol);
}

void Grid::setSelEndCol(int col)
{
    selectRange(m_selStartRow, m_selStartCol, m_selEndRow, col);
}

void Grid::selectRange(int startRow, int startCol, int endRow, int endCol)
{
    m_selStartRow = startRow;
    m_selStartCol = startCol;
    m_selEndRow = endRow;
    m_selEndCol = endCol;
    applySelection();
}

void Grid::applySelection()
{
    // The flag keeps takeSelectionFromView from overwriting the stored values with clamped ones.
    // For example, selEndRow 99 on a 10-row grid stays 99.
    m_applyingSelection = true;
    // Only a copy clamped to existing cells reaches the view. An empty or inverted rectangle
    // clears the selection.
    const int top = std::max(m_selStartRow, 0);
    const int left = std::max(m_selStartCol, 0);
    const int bottom = std::min(m_selEndRow, rowCount() - 1);
    const int right = std::min(m_selEndCol, columnCount() - 1);
    if (top > bottom || left > right) {
        selectionModel()->clearSelection();
    } else {
        const QItemSelection block(model()->index(top, left), model()->index(bottom, right));
        selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    }
    m_applyingSelection = false;
}

void Grid::takeSelectionFromView()
{
    if (m_applyingSelection) {
        return;
    }
    // The stored rectangle is the bounding box of all selected ranges.
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        // With nothing selected, the rectangle collapses to the current cell, or to -1 when none
        // is current.
        m_selStartRow = m_selEndRow = currentRow();
        m_selStartCol = m_selEndCol = currentColumn();
        return;
    }
    m_selStartRow = m_selStartCol = std::numeric_limits<int>::max();
    m_selEndRow = m_selEndCol = -1;
    for (const QTableWidgetSelectionRange& range : ranges) {
        m_selStartRow = std::min(m_selStartRow, range.topRow());
        m_selStartCol = std::min(m_selStartCol, range.leftColumn());
        m_selEndRow = std::max(m_selEndRow, range.bottomRow());
        m_selEndCol = std::max(m_selEndCol, range.rightColumn());
    }
}

// Cells are joined by tabs and rows by carriage returns: a 2 x 2 block reads "a\tb\rc\td". If
// there is no valid rectangle, the result is empty.
QString Grid::clip() const
{
    const int top = std::max(m_selStartRow, 0);
    const int left = std::max(m_selStartCol, 0);
    const int bottom = std::min(m_selEndRow, rowCount() - 1);
    const int right = std::min(m_selEndCol, columnCount() - 1);
    QStringList lines;
    for (int r = top; r <= bottom && left <= right; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c) {
            cells << textMatrix(r, c);
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\r');
}

void Grid::setClip(const QString& text)
{
    const int top = std::max(m_selStartRow, 0);
    const int left = std::max(m_selStartCol, 0);
    const int bottom = std::min(m_selEndRow, rowCount() - 1);
    const int right = std::min(m_selEndCol, columnCount() - 1);
    if (top > bottom || left > right) {
        return;
    }
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Accepts CRLF, CR or LF as the row break.
    QStringList lines = text.split(lineBreak);
    if (lines.size() > 1 && lines.constLast().isEmpty()) {
        lines.removeLast(); // a break after the last row ends it
    }
    // A single value without tabs fills every cell of the selection.
    if (lines.size() == 1 && !lines.constFirst().contains(u'\t')) {
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                setTextMatrix(r, c, lines.constFirst());
            }
        }
        return;
    }
    // Otherwise rows and cells are laid from the top-left corner. Text past the selection is
    // dropped, and selected cells without text are left unchanged.
    for (int i = 0; i < lines.size() && top + i <= bottom; ++i) {
        const QStringList cells = lines.at(i).split(u'\t');
        for (int j = 0; j < cells.size() && left + j <= right; ++j) {
            setTextMatrix(top + i, left + j, cells.at(j));
        }
    }
}

QColor Grid::cellForeColor(int row, int col) const
{
    const QTableWidgetItem* it = isCell(row, col) ? item(row, col) : nullptr;
    const QVariant value = it ? it->data(Qt::ForegroundRole) : QVariant();
    // An invalid QColor means the cell has no colour of its own.
    return value.isValid() ? value.value<QBrush>().color() : QColor();
}

void Grid::setCellForeColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = cellItem(row, col)) {
        // An invalid colour clears the role, so the palette or the delegate's heading colours
        // apply again.
        it->setData(Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
    }
}

QColor Grid::cellBackColor(int row, int col) const
{
    const QTableWidgetItem* it = isCell(row, col) ? item(row, col) : nullptr;
    const QVariant value = it ? it->data(Qt::BackgroundRole) : QVariant();
    return value.isValid() ? value.value<QBrush>().color() : QColor();
}

void Grid::setCellBackColor(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = cellItem(row, col)) {
        it->setData(Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
    }
}

QColor Grid::foreColor() const
{
    // Grid-wide colours live in the palette's Text and Base roles; per-cell colours override them.
    return palette().color(QPalette::Text);
}

void Grid::setForeColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor Grid::backColor() const
{
    return palette().color(QPalette::Base);
}

void Grid::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

// Scrolling is by whole rows and columns: the scroll value is the first row (column) at the top
// (left) of the cell area, which the fixed rows (columns) cover.
int Grid::topRow() const
{
    // With 1 fixed row and a scroll value of 3, topRow is 4, clamped to the last row.
    return std::min(verticalScrollBar()->value() + m_fixedRows, std::max(0, rowCount() - 1));
}

void Grid::setTopRow(int row)
{
    // The inverse of topRow; a row inside the fixed block scrolls to the start.
    verticalScrollBar()->setValue(std::max(0, row - m_fixedRows));
}

int Grid::leftCol() const
{
    return std::min(horizontalScrollBar()->value() + m_fixedCols, std::max(0, columnCount() - 1));
}

void Grid::setLeftCol(int col)
{
    horizontalScrollBar()->setValue(std::max(0, col - m_fixedCols));
}

bool Grid::rowIsVisible(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    // Fixed rows are always painted, whatever the scroll position.
    if (row < m_fixedRows) {
        return true;
    }
    const int top = rowViewportPosition(row);
    // Only a row lying wholly between the fixed block and the viewport's bottom counts as visible.
    return row >= topRow() && top >= fixedRowsHeight() && top + QTableWidget::rowHeight(row) <= viewport()->height();
}

int Grid::fixedRowsHeight() const
{
    int height = 0;
    for (int r = 0; r < m_fixedRows; ++r) {
        height += QTableWidget::rowHeight(r);
    }
    return height;
}

int Grid::fixedColsWidth() const
{
    int width = 0;
    for (int c = 0; c < m_fixedCols; ++c) {
        width += columnWidth(c);
    }
    return width;
}

QModelIndex Grid::indexAt(const QPoint& point) const
{
    // Fixed cells are painted over the scrolled cells at the top and left, so hits there must
    // resolve to the fixed cell.
    const bool inFixedRows = point.y() >= 0 && point.y() < fixedRowsHeight();
    const bool inFixedCols = point.x() >= 0 && point.x() < fixedColsWidth();
    if (!inFixedRows && !inFixedCols) {
        return QTableWidget::indexAt(point);
    }
    int row = -1;
    if (inFixedRows) {
        // Walks the cumulative heights: with fixed rows 20 pixels high, y = 25 gives row 1.
        for (int r = 0, edge = 0; r < m_fixedRows && row < 0; ++r) {
            edge += QTableWidget::rowHeight(r);
            row = point.y() < edge ? r : -1;
        }
    } else {
        row = rowAt(point.y());
    }
    int col = -1;
    if (inFixedCols) {
        for (int c = 0, edge = 0; c < m_fixedCols && col < 0; ++c) {
            edge += columnWidth(c);
            col = point.x() < edge ? c : -1;
        }
    } else {
        col = columnAt(point.x());
    }
    return isCell(row, col) ? model()->index(row, col) : QModelIndex();
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid()) {
        return;
    }
    // Saved so that showing a fixed cell, which is always in view, does not scroll the grid.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    // Fixed cells are always in view; other cells must not end up under them.
    if (index.row() < m_fixedRows) {
        verticalScrollBar()->setValue(vertical);
    } else if (index.row() < topRow()) {
        // Qt only brings the cell into the viewport, where it may lie under the fixed rows.
        // setTopRow puts it just below them.
        setTopRow(index.row());
    }
    if (index.column() < m_fixedCols) {
        horizontalScrollBar()->setValue(horizontal);
    } else if (index.column() < leftCol()) {
        setLeftCol(index.column());
    }
}

void Grid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    if (m_fixedRows > 0 || m_fixedCols > 0) {
        // Fixed cells were drawn at fixed positions, so they must be repainted over the shifted
        // content.
        viewport()->update(); // the fixed cells do not move with the rest
    }
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (index.isValid() && isFixedCell(index.row(), index.column())) {
        // The press is swallowed, but mouseDown is still emitted, with viewport coordinates in
        // twips.
        event->accept(); // fixed cells never become current
    } else {
        QTableWidget::mousePressEvent(event);
    }
    emit mouseDown(event->button(),
        event->modifiers(),
        pixelsToTwips(point.x(), logicalDpiX()),
        pixelsToTwips(point.y(), logicalDpiY()));
}

QModelIndex Grid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex index = QTableWidget::moveCursor(cursorAction, modifiers);
    if (!index.isValid()) {
        return index;
    }
    // The keyboard moves among the other cells only.
    const int row = rowCount() > m_fixedRows ? std::max(index.row(), m_fixedRows) : index.row();
    const int col = columnCount() > m_fixedCols ? std::max(index.column(), m_fixedCols) : index.column();
    return model()->index(row, col);
}

QItemSelectionModel::SelectionFlags Grid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (index.isValid() && isFixedCell(index.row(), index.column())) {
        // Drags and clicks over headings leave the selection unchanged.
        return QItemSelectionModel::NoUpdate;
    }
    return QTableWidget::selectionCommand(index, event);
}

void Grid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (m_fixedRows == 0 && m_fixedCols == 0) {
        return;
    }
    // Paint the fixed cells over whatever scrolled under them: first the fixed rows, then the
    // fixed columns, last the corner where both meet.
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    // Fixed rows stack from the top of the viewport, ignoring the vertical scroll.
    const auto fixedTop = [this](int row) {
        int y = 0;
        for (int r = 0; r < row; ++r) {
            y += QTableWidget::rowHeight(r);
        }
        return y;
    };
    const auto fixedLeft = [this](int col) {
        int x = 0;
        for (int c = 0; c < col; ++c) {
            x += columnWidth(c);
        }
        return x;
    };
    // Fixed rows still follow the horizontal scroll; cells outside the viewport are skipped.
    for (int r = 0; r < m_fixedRows; ++r) {
        for (int c = m_fixedCols; c < columnCount(); ++c) {
            const QRect rect(columnViewportPosition(c), fixedTop(r), columnWidth(c), QTableWidget::rowHeight(r));
            if (rect.right() >= 0 && rect.left() < width) {
                paintFixedCell(painter, r, c, rect);
            }
        }
    }
    for (int c = 0; c < m_fixedCols; ++c) {
        for (int r = m_fixedRows; r < rowCount(); ++r) {
            const QRect rect(fixedLeft(c), rowViewportPosition(r), columnWidth(c), QTableWidget::rowHeight(r));
            if (rect.bottom() >= 0 && rect.top() < height) {
                paintFixedCell(painter, r, c, rect);
            }
        }
    }
    // The corner is painted last because it overlaps both the fixed rows and the fixed columns.
    for (int r = 0; r < m_fixedRows; ++r) {
        for (int c = 0; c < m_fixedCols; ++c) {
            paintFixedCell(painter, r, c, QRect(fixedLeft(c), fixedTop(r), columnWidth(c), QTableWidget::rowHeight(r)));
        }
    }
}

void Grid::paintFixedCell(QPainter& painter, int row, int col, const QRect& rect)
{
    if (rect.isEmpty()) {
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Leaves room for the grid line at the right and bottom edges.
    const int line = showGrid() ? 1 : 0;
    option.rect = rect.adjusted(0, 0, -line, -line);
    // An opaque fill, so scrolled cells beneath do not show through.
    painter.fillRect(rect, option.palette.button());
    const QModelIndex index = model()->index(row, col);
    // The delegate applies the heading look, since isFixedCell holds for this cell.
    itemDelegateForIndex(index)->paint(&painter, option, index);
    if (showGrid()) {
        const int hint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
        painter.save();
        // The style hint carries the grid line colour as a QRgb.
        painter.setPen(QColor::fromRgba(static_cast<QRgb>(hint)));
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.restore();
    }
}

} // namespace platform
