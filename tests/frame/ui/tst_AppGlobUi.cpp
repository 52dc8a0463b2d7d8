#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/UtilUi.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ShellOpen.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using platform::Grid;

class tst_AppGlobUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clearGridGrowsAndBlanksBelowHeader();
    void setGridCellTestsRowAndColumnSeparately();
    void cellFromPointWithOneFixedRowAndColumn();
    void cellFromPointBeforeFirstCellIsNoCell();
    void cellFromPointFollowsTheDrawnGrid_data();
    void cellFromPointFollowsTheDrawnGrid();
    void cellFromPointSelectsOnlyRealCells();
    void centerFormCentresANormalWindow();
    void centerFormLeavesAMaximisedWindow();
    void setOnTopKeepsGeometry();
    void selectActiveTextSelectsFocusedBox();
    void digitsOnlyKeyTable_data();
    void digitsOnlyKeyTable();
    void digitsOnlyBoxFiltersTypedKeys();
    void digitsOnlyBoxFiltersPaste();
    void shellOpenAnswersTaskIdAndShowsRefusal();

private:
    QTemporaryDir m_scratch;
    int m_beeps = 0;
};

void tst_AppGlobUi::initTestCase()
{
    testsupport::prepareUiTest(m_scratch.path());
}

void tst_AppGlobUi::init()
{
    m_beeps = 0;
    platform::setBeepHandler([this] { ++m_beeps; });
}

void tst_AppGlobUi::cleanup()
{
    platform::setBeepHandler({});
    platform::setUrlOpener({});
}

namespace {

// A grid laid out in round twips: columns 600 twips (40 px), rows 300 twips (20 px), 1-pixel lines.
void layOut(Grid& grid, int rows, int cols)
{
    grid.setRows(rows);
    grid.setCols(cols);
    for (int c = 0; c < cols; ++c) {
        grid.setColWidth(c, 600);
    }
    for (int r = 0; r < rows; ++r) {
        grid.setRowHeight(r, 300);
    }
}

} // namespace

// Clearing a small grid leaves 10 x 10 with every cell below the header blanked and the header kept.
void tst_AppGlobUi::clearGridGrowsAndBlanksBelowHeader()
{
    Grid grid;
    grid.setRows(5);
    grid.setCols(3);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
    APPGLOB::gmClearGrid(&grid);
    QCOMPARE(grid.rows(), 10);
    QCOMPARE(grid.cols(), 10);
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(grid.textMatrix(0, c), QStringLiteral("0,%1").arg(c));
    }
    for (int r = 1; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            QCOMPARE(grid.textMatrix(r, c).trimmed(), QString());
        }
    }
    QVERIFY(grid.selectedRanges().isEmpty());
    QCOMPARE(grid.clip(), QString());

    Grid big;
    big.setRows(30);
    big.setCols(12);
    APPGLOB::gmClearGrid(&big);
    QCOMPARE(big.rows(), 30);
    QCOMPARE(big.cols(), 12);
}

// A row past the end is ignored while the column still moves, and the other way round.
void tst_AppGlobUi::setGridCellTestsRowAndColumnSeparately()
{
    Grid grid;
    grid.setRows(5);
    grid.setCols(4);
    APPGLOB::gmSetGridCell(&grid, 3, 2);
    QCOMPARE(grid.row(), 3);
    QCOMPARE(grid.col(), 2);
    APPGLOB::gmSetGridCell(&grid, 5, 1);
    QCOMPARE(grid.row(), 3);
    QCOMPARE(grid.col(), 1);
    APPGLOB::gmSetGridCell(&grid, 2, 4);
    QCOMPARE(grid.row(), 2);
    QCOMPARE(grid.col(), 1);
}

// With one fixed row and column the answer is the index of the cell under the point.
void tst_AppGlobUi::cellFromPointWithOneFixedRowAndColumn()
{
    Grid grid;
    layOut(grid, 25, 8);
    // Cell (row 2, column 3) spans x 3*615 .. 4*615 and y 2*315 .. 3*315 twips (width plus line).
    const APPGLOB::GridCell cell = APPGLOB::gmGridCellFromPoint(&grid, 3 * 615 + 100, 2 * 315 + 100);
    QCOMPARE(cell.col, 3);
    QCOMPARE(cell.row, 2);
    const APPGLOB::GridCell heading = APPGLOB::gmGridCellFromPoint(&grid, 100, 100);
    QCOMPARE(heading.col, 0);
    QCOMPARE(heading.row, 0);
    const APPGLOB::GridCell past = APPGLOB::gmGridCellFromPoint(&grid, 30000, 30000);
    QCOMPARE(past.col, 8 - 1);
    QCOMPARE(past.row, 25 - 1);
}

// A point on or before the first column's (row's) edge gives -FixedCols (-FixedRows): no cell.
void tst_AppGlobUi::cellFromPointBeforeFirstCellIsNoCell()
{
    Grid grid;
    layOut(grid, 5, 5);
    grid.setFixedCols(2);
    QCOMPARE(APPGLOB::gmGridCellFromPoint(&grid, 0, 400).col, -2);
    QCOMPARE(APPGLOB::gmGridCellFromPoint(&grid, -50, 400).col, -2);
    QCOMPARE(APPGLOB::gmGridCellFromPoint(&grid, 700, 0).row, -1);
}

void tst_AppGlobUi::cellFromPointFollowsTheDrawnGrid_data()
{
    QTest::addColumn<bool>("gridLines");
    QTest::addColumn<int>("topRow");
    QTest::newRow("lines") << true << 1;
    QTest::newRow("no lines") << false << 1;
    QTest::newRow("scrolled") << true << 9;
}

// For every pixel of the shown grid, the cell the twips walk finds is the cell drawn there, also
// after scrolling: clicks on a scrolled line-up pick the row the user sees.
void tst_AppGlobUi::cellFromPointFollowsTheDrawnGrid()
{
    QFETCH(bool, gridLines);
    QFETCH(int, topRow);
    Grid grid;
    grid.setGridLines(gridLines);
    layOut(grid, 25, 8);
    grid.setColWidth(2, 1000);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setTopRow(topRow);
    QCOMPARE(grid.topRow(), topRow);
    const double tppX = grid.twipsPerPixelX();
    const double tppY = grid.twipsPerPixelY();
    for (int y = 0; y < grid.viewport()->height(); y += 3) {
        for (int x = 0; x < grid.viewport()->width(); x += 3) {
            const QModelIndex drawn = grid.indexAt(QPoint(x, y));
            if (!drawn.isValid()) {
                continue;
            }
            // The middle of the pixel, as the old mouse events reported it in twips.
            const APPGLOB::GridCell cell
                = APPGLOB::gmGridCellFromPoint(&grid, int((x + 0.5) * tppX), int((y + 0.5) * tppY));
            QCOMPARE(cell.col, drawn.column());
            QCOMPARE(cell.row, drawn.row());
        }
    }
}

// With select, the cell found becomes current; an answer that is no cell leaves the current cell.
void tst_AppGlobUi::cellFromPointSelectsOnlyRealCells()
{
    Grid grid;
    layOut(grid, 10, 8);
    grid.setRow(1);
    grid.setCol(1);
    APPGLOB::gmGridCellFromPoint(&grid, 4 * 615 + 10, 5 * 315 + 10, true);
    QCOMPARE(grid.col(), 4);
    QCOMPARE(grid.row(), 5);
    APPGLOB::gmGridCellFromPoint(&grid, 0, 0, true);
    QCOMPARE(grid.col(), 4);
    QCOMPARE(grid.row(), 5);
}

// A normal window is centred on its screen and keeps its size.
void tst_AppGlobUi::centerFormCentresANormalWindow()
{
    QWidget form;
    form.resize(320, 200);
    form.move(0, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    APPGLOB::gmCenterForm(&form);
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
    QCOMPARE(form.size(), QSize(320, 200));
}

// A maximised window is not moved (moving it would un-maximise it on some window managers).
void tst_AppGlobUi::centerFormLeavesAMaximisedWindow()
{
    QWidget form;
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect before = form.geometry();
    APPGLOB::gmCenterForm(&form);
    QCOMPARE(form.geometry(), before);
    QVERIFY(form.isMaximized());
}

// Putting a window on top (and back) keeps it shown where it was, with its size.
void tst_AppGlobUi::setOnTopKeepsGeometry()
{
    QWidget form;
    form.setGeometry(100, 120, 300, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect before = form.geometry();
    APPGLOB::gmSetOnTop(&form, true);
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form.isVisible());
    QCOMPARE(form.geometry(), before);
    APPGLOB::gmSetOnTop(&form, false);
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form.isVisible());
    QCOMPARE(form.geometry(), before);
}

// The focused text box gets its whole text selected; a focused button is left alone.
void tst_AppGlobUi::selectActiveTextSelectsFocusedBox()
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* box = new QLineEdit(QStringLiteral("Tallyvane"), &form);
    auto* button = new QPushButton(QStringLiteral("OK"), &form);
    layout->addWidget(box);
    layout->addWidget(button);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    box->deselect();
    APPGLOB::gmSelectActiveText();
    QCOMPARE(box->selectedText(), QStringLiteral("Tallyvane"));
    button->setFocus();
    APPGLOB::gmSelectActiveText(); // nothing to select: no failure
    QCOMPARE(QApplication::focusWidget(), button);
}

void tst_AppGlobUi::digitsOnlyKeyTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("passes");
    QTest::newRow("Backspace") << 8 << true;
    QTest::newRow("0") << int('0') << true;
    QTest::newRow("7") << int('7') << true;
    QTest::newRow("9") << int('9') << true;
    QTest::newRow("letter") << int('a') << false;
    QTest::newRow("minus") << int('-') << false;
    QTest::newRow("point") << int('.') << false;
    QTest::newRow("Enter") << 13 << false;
    QTest::newRow("blank") << int(' ') << false;
}

// Backspace and digits pass unchanged; every other key becomes 0 and beeps once.
void tst_AppGlobUi::digitsOnlyKeyTable()
{
    QFETCH(int, code);
    QFETCH(bool, passes);
    qint16 key = qint16(code);
    APPGLOB::gmDigitsOnlyKey(key);
    QCOMPARE(int(key), passes ? code : 0);
    QCOMPARE(m_beeps, passes ? 0 : 1);
}

// Typed keys other than digits never reach a digit-only box; editing keys and Enter still work.
void tst_AppGlobUi::digitsOnlyBoxFiltersTypedKeys()
{
    QLineEdit box;
    APPGLOB::gmDigitsOnly(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QSignalSpy returned(&box, &QLineEdit::returnPressed);
    QTest::keyClicks(&box, QStringLiteral("1a2-3."));
    QCOMPARE(box.text(), QStringLiteral("123"));
    QCOMPARE(m_beeps, 3);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("12"));
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_X);
    QTest::keyClick(&box, Qt::Key_5);
    QCOMPARE(box.text(), QStringLiteral("512"));
    QCOMPARE(box.cursorPosition(), 1);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(returned.count(), 1);
}

// Pasted text keeps only its digits, inserted where the cursor stands.
void tst_AppGlobUi::digitsOnlyBoxFiltersPaste()
{
    QLineEdit box;
    APPGLOB::gmDigitsOnly(&box);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClicks(&box, QStringLiteral("19"));
    box.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("4x5 6;DROP"));
    QTest::keySequence(&box, QKeySequence::Paste);
    QCOMPARE(box.text(), QStringLiteral("14569"));
    QCOMPARE(box.cursorPosition(), 4);
    QVERIFY(m_beeps >= 1);
}

// An accepted target is handed to the desktop and answers 1; a refused one shows why and answers 0.
void tst_AppGlobUi::shellOpenAnswersTaskIdAndShowsRefusal()
{
    QList<QUrl> opened;
    platform::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    testsupport::ScopedMsgBoxScript boxes;
    boxes->expectPrefix(QStringLiteral("Cannot open \"cmd & calc\""));
    QCOMPARE(UTIL::utShellOpen(QStringLiteral("https://example.com/baseball/upload/login.cfm")), 1);
    QCOMPARE(UTIL::utShellOpen(QStringLiteral("cmd & calc")), 0);
    QCOMPARE(boxes->pending(), 0);
    QVERIFY(boxes->failures().isEmpty());
    QCOMPARE(opened, QList<QUrl>({QUrl(QStringLiteral("https://example.com/baseball/upload/login.cfm"))}));
}

QTEST_MAIN(tst_AppGlobUi)
#include "tst_AppGlobUi.moc"
