#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "PdfPages.h"
#include "pagerun/PageModel.h"
#include "pagerun/PreviewWindow.h"
#include "support/DialogScript.h"

class tst_PreviewWindow : public QObject
{
    Q_OBJECT
private slots:

    // Catches page buttons that step past either end or leave the label behind, and a printout
    // with pages lost.
    void pagesAndPrint()
    {
        pagerun::Document doc = pagerun::layoutMarkup(QStringLiteral(
            "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Landscape}"
            "one{PAGE}two{PAGE}three"));
        pagerun::PreviewWindow window(std::move(doc), QStringLiteral("TVN10000.TMP"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("tbReport"));
        QVERIFY(bar);
        auto* next = qobject_cast<QToolButton*>(bar->widgetForAction(window.actNext));
        auto* previous = qobject_cast<QToolButton*>(bar->widgetForAction(window.actPrevious));
        QVERIFY(next && previous);
        QCOMPARE(window.lblPage->text().trimmed(), QStringLiteral("Page 1 of 3"));
        QVERIFY(!previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(window.currentPage(), 2);
        QVERIFY(!next->isEnabled());
        QCOMPARE(window.lblPage->text().trimmed(), QStringLiteral("Page 3 of 3"));
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(window.currentPage(), 1);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QVERIFY(window.printTo(printer));
        QCOMPARE(testsupport::pdfPageCount(path), 3);

        // Save as PDF: the name offered is the report's, the file written holds every page.
        testsupport::ScopedDialogScript dialogs;
        const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
        dialogs->expectFile(saved, QStringLiteral("Save as PDF"));
        QTest::mouseClick(bar->widgetForAction(window.actSavePdf), Qt::LeftButton);
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(dialogs->fileRequests().size(), 1);
        QCOMPARE(dialogs->fileRequests()[0].defaultName, QStringLiteral("TVN10000.pdf"));
        QCOMPARE(testsupport::pdfPageCount(saved), 3);
        QVERIFY(dialogs->failures().isEmpty());
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("lblLimit")));
    }

    // Catches a report cut at the page limit without a word to the reader.
    void pageLimitIsTold()
    {
        pagerun::Document doc = pagerun::layoutMarkup(QStringLiteral("one{PAGE}two"));
        doc.truncated = true;
        pagerun::PreviewWindow window(std::move(doc), QStringLiteral("TVN10000.TMP"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* limit = window.findChild<QLabel*>(QStringLiteral("lblLimit"));
        QVERIFY(limit && limit->isVisible());
        QCOMPARE(limit->text().trimmed(),
            QStringLiteral("The report has more than 10000 pages; only the first 10000 are shown."));
    }
};

QTEST_MAIN(tst_PreviewWindow)
#include "tst_PreviewWindow.moc"
