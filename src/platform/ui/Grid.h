#pragma once

#include <QColor>
#include <QHash>
#include <QTableWidget>

namespace platform {

// A table with the old grid control's vocabulary. The cell matrix has rows() x cols() cells,
// numbered from 0; its first fixedRows() rows and fixedCols() columns are fixed cells: drawn like
// headings, never selected by the user, and kept in place while the other cells scroll under them
// (Qt's own header views stay hidden). Widths and heights are in twips; the grid line between
// cells is not part of a cell's width, as on the old control. One current cell (row(), col()) and
// one rectangular selection (selStart/selEnd), which clip() reads and setClip() fills. Tab and
// Shift+Tab leave the grid for the next and previous control; a grid entered cell by cell turns
// tabKeyNavigation on.
//
// Out-of-range cells are ignored: reading gives an empty text or 0, writing changes nothing.
class Grid : public QTableWidget
{
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int rows() const;
    void setRows(int rows); // lowers fixedRows() when it would leave no other row
    int cols() const;
    void setCols(int cols); // lowers fixedCols() likewise
    int fixedRows() const;
    void setFixedRows(int count); // at most rows() - 1
    int fixedCols() const;
    void setFixedCols(int count); // at most cols() - 1
    bool isFixedCell(int row, int col) const;

    // The current cell. Setting either collapses the selection onto the new current cell.
    using QTableWidget::row;
    int row() const;
    void setRow(int row);
    int col() const;
    void setCol(int col);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString text() const; // of the current cell
    void setText(const QString& text);

    // Twips. These hide QTableView's pixel-based rowHeight()/setRowHeight().
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Column widths as shares of the cell area's visible width, one share for each column from 0 on.
    // The grid keeps them: they are applied at once, when the grid is shown and whenever its visible
    // width changes (a window resized, a scroll bar come or gone). Columns past the list keep their
    // widths; an empty list stops it.
    void setColumnFractions(const QList<double>& fractions);
    QList<double> columnFractions() const;

    bool gridLines() const;
    void setGridLines(bool on);
    int gridLineWidth() const; // pixels; reserved between cells (drawn one pixel wide)
    void setGridLineWidth(int pixels);

    // Text alignment of a column's normal cells and of its fixed cells (left, centred vertically,
    // unless set).
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment fixedAlignment(int col) const;
    void setFixedAlignment(int col, Qt::Alignment alignment);

    // The selection's corners as set, or as the user last selected (then start <= end). A start
    // after its end in either direction selects nothing.
    int selStartRow() const;
    int selStartCol() const;
    int selEndRow() const;
    int selEndCol() const;
    void setSelStartRow(int row);
    void setSelStartCol(int col);
    void setSelEndRow(int row);
    void setSelEndCol(int col);
    void selectRange(int startRow, int startCol, int endRow, int endCol);

    // The selection's text: columns separated by tabs, rows by CR. Setting it fills the selection
    // from its top-left cell with the tab/CR-separated values (values beyond the selection are
    // dropped, cells beyond the values keep theirs); a single value fills every selected cell.
    QString clip() const;
    void setClip(const QString& text);

    // Colours of one cell (an invalid colour: the grid's own) and of the grid's normal cells.
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    QColor foreColor() const;
    void setForeColor(const QColor& color);
    QColor backColor() const;
    void setBackColor(const QColor& color);

    // The first scrollable row and column shown just after the fixed ones.
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);
    // Whether the whole row is in view (fixed rows always are).
    bool rowIsVisible(int row) const;

    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A mouse button went down over the cells; x and y in twips from the top-left corner of the
    // cell area, as the old control's mouse events reported them. Sent after the grid has handled
    // the press.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    bool isCell(int row, int col) const;
    int lineExtra() const; // pixels reserved for the grid line in every section
    void resizeSections(int delta);
    void applyColumnFractions();
    void applySelection();
    void takeSelectionFromView();
    void ensureCurrentCell();
    int fixedRowsHeight() const; // pixels
    int fixedColsWidth() const;
    void paintFixedCell(QPainter& painter, int row, int col, const QRect& rect);
    QTableWidgetItem* cellItem(int row, int col);

    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_gridLineWidth = 1;
    int m_selStartRow = 0;
    int m_selStartCol = 0;
    int m_selEndRow = 0;
    int m_selEndCol = 0;
    bool m_applyingSelection = false;
    QList<double> m_columnFractions;
    QHash<int, Qt::Alignment> m_colAlignment;
    QHash<int, Qt::Alignment> m_fixedAlignment;
};

} // namespace platform
