#include <csignal>
#include <memory>

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "PdfPages.h"
#include "pagerun/PageModel.h"
#include "pagerun/PreviewWindow.h"
#include "support/DialogScript.h"
#include "support/FileRuleLayer.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

#include <sys/resource.h>

namespace {

pagerun::Document threePages()
{
    return pagerun::layoutMarkup(QStringLiteral(
        "{INIT  TOP=0.7in BOTTOM=0.7in LEFT=0.5in RIGHT=0.5in FONTNAME=\"Arial\" FONTSIZE=\"12\" LPP=65}{Portrait}"
        "one{PAGE}two{PAGE}three"));
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_PreviewWindow : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        testsupport::useTestScreens();
    }

private slots:

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        testsupport::prepareUiTest(m_dir->path());
    }

    void cleanup()
    {
        m_dir.reset();
    }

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

    // Catches a preview larger than the screen it opens on (its foot and scroll bars out of reach),
    // or one not centred on it: on a 1366x768 and a 1024x768 screen, and on 2560x1440 at a scale
    // factor of 2.
    void opensWithinItsScreen()
    {
        const QHash<QString, QSize> expected = {
            {QStringLiteral("laptop-1366x768"), QSize(900, 691)},
            {QStringLiteral("small-1024x768"), QSize(900, 691)},
            {QStringLiteral("x2-2560x1440"), QSize(900, 648)},
        };
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect area = screen->availableGeometry();
            pagerun::PreviewWindow window(threePages(), QStringLiteral("TVN10000.TMP"));
            // Where a window manager would put it on that screen: at its top left corner.
            window.setScreen(screen);
            window.move(area.topLeft());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QString where = screen->name() + QStringLiteral(": ") + QDebug::toString(window.frameGeometry())
                + QStringLiteral(" on ") + QDebug::toString(area);
            QVERIFY2(area.contains(window.frameGeometry()), qPrintable(where));
            QCOMPARE(window.screen(), screen);
            // Centred on the area; the window manager's frame may add a title bar above.
            const QRect frame = window.frameGeometry();
            const int titleBar = window.geometry().top() - frame.top();
            QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 2, qPrintable(where));
            QVERIFY2(qAbs(frame.center().y() - area.center().y()) <= 2 + titleBar, qPrintable(where));
            if (expected.contains(screen->name())) {
                QCOMPARE(window.size(), expected.value(screen->name()));
            }
        }
    }

    // Catches a Save as PDF with no key of its own, a tooltip that does not name the key, and a
    // preview that Escape does not close.
    void savesByCtrlSAndClosesByEscape()
    {
        pagerun::PreviewWindow window(threePages(), QStringLiteral("TVN10000.TMP"));
        window.show();
        window.activateWindow();
        testsupport::waitForKeyboardIn(&window);
        QCOMPARE(window.actSavePdf->toolTip(), QStringLiteral("Save as PDF (Ctrl+S)"));

        testsupport::ScopedDialogScript dialogs;
        const QString saved = m_dir->filePath(QStringLiteral("saved.pdf"));
        dialogs->expectFile(saved, QStringLiteral("Save as PDF"));
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(testsupport::pdfPageCount(saved), 3);
        QVERIFY(dialogs->failures().isEmpty());

        QVERIFY(window.isVisible());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isVisible());
    }

    // Catches a Save as PDF that writes over the working database the settings name or over a file
    // that is no PDF, or whose failed render leaves the old PDF cut short, without a word to the user.
    void saveRefusesOrFailsWithAMessage()
    {
        const QDir dir(m_dir->path());
        QVERIFY(dir.mkpath(QStringLiteral("config/tallyvane")) && dir.mkpath(QStringLiteral("work")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("config/tallyvane/tally.ini")),
            "[Directory]\nCurrent=" + QFile::encodeName(dir.filePath(QStringLiteral("work"))) + "\n"));
        const QString database = dir.filePath(QStringLiteral("work/tally.mdb"));
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        const QString oldPdf = dir.filePath(QStringLiteral("old.pdf"));
        QVERIFY(writeFile(database, QByteArray("SQLite format 3") + QByteArray(4096, '\0')));
        QVERIFY(writeFile(notes, "notes\n"));

        pagerun::PreviewWindow window(threePages(), QStringLiteral("TVN10000.TMP"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("tbReport"));
        QVERIFY(bar);
        const auto save = [&](const QString& path, const QString& message) {
            testsupport::ScopedDialogScript dialogs;
            testsupport::ScopedMsgBoxScript boxes;
            dialogs->expectFile(path, QStringLiteral("Save as PDF"));
            boxes->expect(message);
            QTest::mouseClick(bar->widgetForAction(window.actSavePdf), Qt::LeftButton);
            QCOMPARE(boxes->pending(), 0);
            QCOMPARE(boxes->failures(), QStringList());
        };
        const QByteArray databaseBytes = bytesOf(database);
        save(database,
            QStringLiteral("The PDF was not saved.\n%1 is the Tallyvane database, its journal or a link to one of "
                           "them; it is not written.")
                .arg(database));
        QCOMPARE(bytesOf(database), databaseBytes);
        save(notes, QStringLiteral("The PDF was not saved.\n%1 is not a PDF; it is not written over.").arg(notes));
        QCOMPARE(bytesOf(notes), QByteArray("notes\n"));

        // A render that fails on the way (the process may write no more than 4 KB into a file, as a
        // full disk would stop it) leaves the old PDF whole.
        QVERIFY(writeFile(oldPdf, "%PDF-1.4\nthe old report\n"));
        rlimit before {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small {4096, before.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        testsupport::ScopedDialogScript dialogs;
        testsupport::ScopedMsgBoxScript boxes;
        dialogs->expectFile(oldPdf, QStringLiteral("Save as PDF"));
        boxes->expectPrefix(QStringLiteral("The PDF was not saved.\n%1 cannot be written: ").arg(oldPdf));
        QTest::mouseClick(bar->widgetForAction(window.actSavePdf), Qt::LeftButton);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldSignal);
        QCOMPARE(boxes->pending(), 0);
        QCOMPARE(boxes->failures(), QStringList());
        QCOMPARE(bytesOf(oldPdf), QByteArray("%PDF-1.4\nthe old report\n"));
        QCOMPARE(dir.entryList({QStringLiteral(".*.tv-new*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    void saveOntoAFullDiskNamesItAndChangesNothing_data()
    {
        QTest::addColumn<bool>("oldPdf");
        QTest::newRow("over an old PDF") << true;
        QTest::newRow("a new file") << false;
    }

    // Catches a Save as PDF onto a disk that fills up told as "Unknown error" (a write cut short
    // carries no error of its own) or in words that do not say which disk is full or that the old
    // PDF is as it was: the disk that holds the PDF's folder is named, and the folder holds what it
    // held before.
    void saveOntoAFullDiskNamesItAndChangesNothing()
    {
        QFETCH(bool, oldPdf);
        const QDir dir(m_dir->path());
        QVERIFY(dir.mkpath(QStringLiteral("reports")));
        const QString folder = dir.filePath(QStringLiteral("reports"));
        const QString path = dir.filePath(QStringLiteral("reports/stats.pdf"));
        if (oldPdf) {
            QVERIFY(writeFile(path, "%PDF-1.4\nthe old report\n"));
        }
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        pagerun::PreviewWindow window(threePages(), QStringLiteral("TVN10000.TMP"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("tbReport"));
        QVERIFY(bar);
        testsupport::ScopedDialogScript dialogs;
        testsupport::ScopedMsgBoxScript boxes;
        dialogs->expectFile(path, QStringLiteral("Save as PDF"));
        boxes->expect(QStringLiteral("The PDF was not saved.\n%1 was not written: the disk that holds %2 is full.\n"
                                     "Nothing has been changed; make room on that disk, then save it again.")
                          .arg(path, folder));
        {
            const testsupport::FileRuleLayer full({.copyError = ENOSPC});
            QTest::mouseClick(bar->widgetForAction(window.actSavePdf), Qt::LeftButton);
        }
        QCOMPARE(boxes->pending(), 0);
        QCOMPARE(boxes->failures(), QStringList());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        if (oldPdf) {
            QCOMPARE(bytesOf(path), QByteArray("%PDF-1.4\nthe old report\n"));
        }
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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(tst_PreviewWindow)
#include "tst_PreviewWindow.moc"
