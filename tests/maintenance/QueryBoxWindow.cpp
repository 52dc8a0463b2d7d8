/*
 * Drives one of the two support windows the way a user would. open builds either a frmBrowser or a
 * frmTechSupp around the loadGame callback, shows it and waits until it is active; for the browser
 * it can also pick a table from the list with the keyboard. The box chosen in open decides which
 * window issue types into, so open must come first. issue fills that window's query box and clicks
 * its query button. close, also run by the destructor, deletes whichever window exists.
 */
#include "QueryBoxWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace testsupport {

QueryBoxWindow::~QueryBoxWindow()
{
    close();
}

bool QueryBoxWindow::open(Box which, const std::function<void(qint32)>& loadGame, qint32 gameId, const QString& table)
{
    box = which;
    QWidget* window = nullptr;
    if (box == Box::Browser) {
        browser = new frmBrowser(loadGame);
        window = browser;
    } else {
        support = new frmTechSupp(gameId, loadGame);
        window = support;
    }
    window->show();
    window->activateWindow();
    // If the window never becomes active, the test gets false here instead of sending keys to a
    // window that is not active.
    if (!QTest::qWaitForWindowActive(window)) {
        return false;
    }
    if (box == Box::Browser && !table.isEmpty()) {
        // Down from the top of the list to the table, as the keyboard would choose it.
        QComboBox* list = browser->cboTables;
        list->setFocus();
        // findText gives -1 when the table is not listed; then no Down key is sent and the caption
        // check decides the result.
        const int index = list->findText(table);
        QTest::keyClick(list, Qt::Key_Home);
        // After Home the count starts from the top. For a table at index 3, three Down presses
        // land on it, as a user's arrow keys would.
        for (int i = list->currentIndex(); i < index; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        // The browser's caption begins with the table's name and " : " once it shows that table,
        // for example "Team : ".
        return browser->lblCaption->text().startsWith(table + QStringLiteral(" : "));
    }
    return true;
}

void QueryBoxWindow::issue(const QString& text, bool pasted)
{
    QTextEdit* edit = box == Box::Browser ? browser->txtQuery : support->txtQuery;
    edit->setFocus();
    edit->clear();
    if (pasted) {
        // Inserting puts the whole text in at once, including characters that typed keys would not
        // produce.
        edit->insertPlainText(text);
        QCOMPARE(edit->toPlainText(), text); // a NUL character stays in the box
    } else {
        QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(box == Box::Browser ? browser->cmdQuery : support->cmdQuery, Qt::LeftButton);
}

void QueryBoxWindow::close()
{
    // Deleting a null QPointer does nothing, and a deleted window clears its QPointer, so close
    // can run again from the destructor.
    delete browser;
    delete support;
}

} // namespace testsupport
