#include <cmath>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Twips.h"
#include "platform/ui/Grid.h"
#include "support/UiTest.h"

using platform::Grid;

class tst_Grid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newGridIsTheOldDefault();
    void fixedCountsStayBelowSize();
    void textMatrixAndCurrentCell();
    void widthsAreTwipsWithoutTheGridLine();
    void columnFractionsFollowTheVisibleWidth();
    void clipFillsAndReadsSelection();
    void setRowCollapsesSelection();
    void userSelectionIsReported();
    void fixedCellsNeverBecomeCurrent();
    void keyboardStaysOutOfFixedCells();
    void fixedRowStaysWhileScrolling();
    void scrollingToACellKeepsItClearOfFixedRows();
    void colours();

private:
    QTemporaryDir m_scratch;
};

void tst_Grid::initTestCase()
{
    testsupport::prepareUiTest(m_scratch.path());
}

// A grid starts as the old control did: 2 x 2, one fixed row and column, current cell (1, 1).
void tst_Grid::newGridIsTheOldDefault()
{
    Grid grid;
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.fixedCols(), 1);
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.col(), 1);
    QVERIFY(grid.gridLines());
    QVERIFY(grid.horizontalHeader()->isHidden());
    QVERIFY(grid.verticalHeader()->isHidden());
}

// Fixed rows never swallow the whole grid: a grid cut to its header row has no fixed row.
void tst_Grid::fixedCountsStayBelowSize()
{
    Grid grid;
    grid.setRows(26);
    grid.setFixedRows(1);
    grid.setRows(1);
    QCOMPARE(grid.fixedRows(), 0);
    grid.setFixedRows(3);
    QCOMPARE(grid.fixedRows(), 0);
    grid.setRows(5);
    grid.setFixedRows(1);
    QCOMPARE(grid.fixedRows(), 1);
    grid.setCols(1);
    QCOMPARE(grid.fixedCols(), 0);
}

// Cells are read and written by row and column and through the current cell; cells outside the
// grid read empty and ignore writes instead of crashing.
void tst_Grid::textMatrixAndCurrentCell()
{
    Grid grid;
    grid.setRows(4);
    grid.setCols(3);
    grid.setTextMatrix(2, 1, QStringLiteral("Smith"));
    QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("Smith"));
    QCOMPARE(grid.textMatrix(1, 1), QString());
    grid.setRow(2);
    grid.setCol(1);
    QCOMPARE(grid.text(), QStringLiteral("Smith"));
    grid.setCol(2);
    grid.setText(QStringLiteral("7"));
    QCOMPARE(grid.textMatrix(2, 2), QStringLiteral("7"));
    grid.setTextMatrix(4, 0, QStringLiteral("x"));
    grid.setTextMatrix(-1, 0, QStringLiteral("x"));
    QCOMPARE(grid.textMatrix(4, 0), QString());
    grid.setRow(9);
    QCOMPARE(grid.row(), 2);
}

// Widths and heights are twips of the cell alone: the grid line comes on top, as on the old control,
// and switching the lines off keeps the cells' widths.
void tst_Grid::widthsAreTwipsWithoutTheGridLine()
{
    Grid grid;
    grid.setCols(3);
    const double dpi = grid.logicalDpiX();
    grid.setColWidth(1, 1500);
    QCOMPARE(grid.colWidth(1), platform::pixelsToTwips(platform::twipsToPixels(1500, dpi), dpi));
    QCOMPARE(grid.columnWidth(1), platform::twipsToPixels(1500, dpi) + 1);
    grid.setColWidth(2, 1); // hides the column's text: no pixel left
    QCOMPARE(grid.colWidth(2), 0);
    grid.setRowHeight(1, 300);
    QCOMPARE(grid.rowHeight(1),
        platform::pixelsToTwips(platform::twipsToPixels(300, grid.logicalDpiY()), grid.logicalDpiY()));
    grid.setGridLines(false);
    QCOMPARE(grid.colWidth(1), platform::pixelsToTwips(platform::twipsToPixels(1500, dpi), dpi));
    QCOMPARE(grid.columnWidth(1), platform::twipsToPixels(1500, dpi));
    grid.setGridLines(true);
    grid.setGridLineWidth(3);
    QCOMPARE(grid.columnWidth(1), platform::twipsToPixels(1500, dpi) + 3);
    QCOMPARE(grid.colWidth(1), platform::pixelsToTwips(platform::twipsToPixels(1500, dpi), dpi));
}

// Catches shares applied to the width a grid has before its window's layout sizes it (the columns
// squeezed into a corner until the window is resized), not applied again when the visible width
// changes, or taken of a width that leaves no room for the lines between the columns.
void tst_Grid::columnFractionsFollowTheVisibleWidth()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new Grid;
    layout->addWidget(grid);
    grid->setCols(4);
    grid->setRows(3);
    const QList<double> shares = {0.1, 0.2, 0.3, 0.39};
    grid->setColumnFractions(shares);
    QCOMPARE(grid->columnFractions(), shares);
    const auto checkShares = [grid, &shares](const char* when) {
        const int visible = grid->viewport()->width() - int(shares.size()); // less the lines between columns
        for (int c = 0; c < shares.size(); ++c) {
            const int expected = platform::twipsToPixels(
                int(std::lround(visible * grid->twipsPerPixelX() * shares.at(c))), grid->logicalDpiX());
            QVERIFY2(std::abs(grid->columnWidth(c) - 1 - expected) <= 1,
                qPrintable(QStringLiteral("%1: column %2 is %3 px of %4")
                               .arg(when)
                               .arg(c)
                               .arg(grid->columnWidth(c))
                               .arg(visible)));
        }
    };
    window.resize(500, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    checkShares("shown");
    window.resize(700, 200);
    QTRY_COMPARE(grid->width() > 600, true);
    checkShares("widened");
    grid->setRows(200); // a vertical scroll bar takes part of the width
    QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
    checkShares("with a scroll bar");
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    grid->setColumnFractions({});
    window.resize(400, 200);
    QTRY_COMPARE(grid->width() < 450, true);
    QVERIFY(grid->columnWidth(3) > grid->viewport()->width() / 3); // kept as they were
}

// The clip text fills the selection from its top-left cell (tabs between columns, CR between rows),
// a single value fills every selected cell, and an inverted selection changes nothing.
void tst_Grid::clipFillsAndReadsSelection()
{
    Grid grid;
    grid.setRows(4);
    grid.setCols(5);
    grid.selectRange(0, 0, 0, 3);
    grid.setClip(QStringLiteral("Name\tP\tB\tS\tExtra"));
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("Name"));
    QCOMPARE(grid.textMatrix(0, 3), QStringLiteral("S"));
    QCOMPARE(grid.textMatrix(0, 4), QString()); // beyond the selection

    grid.selectRange(1, 1, 2, 2);
    grid.setClip(QStringLiteral("a\tb\rc"));
    QCOMPARE(grid.clip(), QStringLiteral("a\tb\rc\t"));

    grid.selectRange(1, 0, 3, 4);
    grid.setClip(QStringLiteral(" "));
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(grid.textMatrix(r, c), QStringLiteral(" "));
        }
    }
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("Name"));

    grid.selectRange(1, 1, 1, 0);
    QVERIFY(grid.selectedRanges().isEmpty());
    grid.setClip(QStringLiteral("x"));
    QCOMPARE(grid.textMatrix(1, 0), QStringLiteral(" "));
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral(" "));
    QCOMPARE(grid.clip(), QString());
}

// Moving the current cell leaves only that cell selected, so a later clip cannot hit an old block.
void tst_Grid::setRowCollapsesSelection()
{
    Grid grid;
    grid.setRows(5);
    grid.setCols(5);
    grid.selectRange(1, 1, 4, 4);
    grid.setRow(2);
    QCOMPARE(grid.selStartRow(), 2);
    QCOMPARE(grid.selEndRow(), 2);
    QCOMPARE(grid.selStartCol(), grid.col());
    QCOMPARE(grid.selEndCol(), grid.col());
}

// A block the user selects with the mouse is what the selection corners report.
void tst_Grid::userSelectionIsReported()
{
    Grid grid;
    grid.setRows(6);
    grid.setCols(6);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const auto centre = [&grid](int r, int c) {
        return grid.visualRect(grid.model()->index(r, c)).center();
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(4, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(2, 1));
    QCOMPARE(grid.selStartRow(), 2);
    QCOMPARE(grid.selStartCol(), 1);
    QCOMPARE(grid.selEndRow(), 4);
    QCOMPARE(grid.selEndCol(), 3);
    grid.setTextMatrix(3, 2, QStringLiteral("mid"));
    QCOMPARE(grid.clip().split(u'\r').size(), 3);
}

// Clicking a heading cell leaves the current cell alone, and the click is still reported in twips.
void tst_Grid::fixedCellsNeverBecomeCurrent()
{
    Grid grid;
    grid.setRows(5);
    grid.setCols(4);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setRow(2);
    grid.setCol(2);
    QSignalSpy mouseDown(&grid, &Grid::mouseDown);
    const QPoint heading = grid.visualRect(grid.model()->index(0, 2)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, heading);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.col(), 2);
    QCOMPARE(mouseDown.count(), 1);
    QCOMPARE(mouseDown.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(mouseDown.at(0).at(2).toInt(), platform::pixelsToTwips(heading.x(), grid.logicalDpiX()));
    QCOMPARE(mouseDown.at(0).at(3).toInt(), platform::pixelsToTwips(heading.y(), grid.logicalDpiY()));

    const QPoint body = grid.visualRect(grid.model()->index(3, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, body);
    QCOMPARE(grid.row(), 3);
    QCOMPARE(grid.col(), 1);
}

// The arrow keys move among the other cells and stop at the fixed ones.
void tst_Grid::keyboardStaysOutOfFixedCells()
{
    Grid grid;
    grid.setRows(4);
    grid.setCols(4);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setRow(1);
    grid.setCol(1);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(grid.row(), 1);
    QCOMPARE(grid.col(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.row(), 2);
}

// While the rows scroll, the fixed row stays on top: it is drawn there, points there hit it, and the
// rows under it count as scrolled away.
void tst_Grid::fixedRowStaysWhileScrolling()
{
    Grid grid;
    grid.setRows(25);
    grid.setCols(3);
    grid.setFixedCols(0);
    grid.setTextMatrix(0, 2, QStringLiteral("Name"));
    grid.resize(300, 10 * grid.QTableWidget::rowHeight(1) + 2 * grid.frameWidth());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    grid.setTopRow(11);
    QCOMPARE(grid.topRow(), 11);
    QVERIFY(grid.rowIsVisible(0));
    QVERIFY(grid.rowIsVisible(11));
    QVERIFY(!grid.rowIsVisible(10));
    QVERIFY(!grid.rowIsVisible(24));

    const int rowHeight = grid.QTableWidget::rowHeight(0);
    const QModelIndex top = grid.indexAt(QPoint(5, rowHeight / 2));
    QCOMPARE(top.row(), 0);
    QCOMPARE(grid.indexAt(QPoint(5, rowHeight + rowHeight / 2)).row(), 11);

    // Row 10 scrolled under the heading must not show through it.
    grid.setCellBackColor(10, 1, Qt::red);
    grid.setCellBackColor(11, 1, Qt::green);
    const QImage image = grid.viewport()->grab().toImage();
    const int x = grid.columnViewportPosition(1) + grid.columnWidth(1) / 2;
    QCOMPARE(QColor(image.pixel(x, rowHeight / 2)), grid.palette().color(QPalette::Button));
    QCOMPARE(QColor(image.pixel(x, rowHeight + 2)), QColor(Qt::green));
}

// Making a scrolled-away row current brings it into view below the fixed row, not under it.
void tst_Grid::scrollingToACellKeepsItClearOfFixedRows()
{
    Grid grid;
    grid.setRows(25);
    grid.setCols(3);
    grid.resize(300, 8 * grid.QTableWidget::rowHeight(1) + 2 * grid.frameWidth());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setTopRow(15);
    grid.setRow(5);
    QVERIFY(grid.rowIsVisible(5));
    QCOMPARE(grid.topRow(), 5);
    grid.setRow(24);
    QVERIFY(grid.rowIsVisible(24));
    grid.setRow(1);
    QCOMPARE(grid.topRow(), 1);
}

// Cell colours are kept per cell; the grid's own colours are its palette.
void tst_Grid::colours()
{
    Grid grid;
    grid.setRows(3);
    grid.setCols(3);
    QVERIFY(!grid.cellForeColor(1, 1).isValid());
    grid.setCellForeColor(1, 1, Qt::white);
    grid.setCellBackColor(1, 1, QColor(0, 0, 128));
    QCOMPARE(grid.cellForeColor(1, 1), QColor(Qt::white));
    QCOMPARE(grid.cellBackColor(1, 1), QColor(0, 0, 128));
    grid.setCellBackColor(1, 1, QColor());
    QVERIFY(!grid.cellBackColor(1, 1).isValid());
    grid.setForeColor(Qt::white);
    grid.setBackColor(QColor(192, 192, 192));
    QCOMPARE(grid.foreColor(), QColor(Qt::white));
    QCOMPARE(grid.backColor(), QColor(192, 192, 192));
}

QTEST_MAIN(tst_Grid)
#include "tst_Grid.moc"
