#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/TextBoxes.h"
#include "support/UiTest.h"

namespace {

QString textOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        return line->text();
    }
    return static_cast<const QPlainTextEdit*>(box)->toPlainText();
}

void setText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
    } else {
        static_cast<QPlainTextEdit*>(box)->setPlainText(text);
    }
}

// Drops text on the box as a drag from another program ends there.
void drop(QWidget* box, const QString& text)
{
    auto* several = qobject_cast<QPlainTextEdit*>(box);
    testsupport::dropText(several ? several->viewport() : box, text);
}

// Keeps the percent sign out of a box, as the report caption boxes do.
class NoPercent : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        pos -= int(input.left(pos).count(u'%'));
        input.remove(u'%');
        return Acceptable;
    }
};

} // namespace

// What reaches a text box once the application keeps control characters out of them.
class tst_TextBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void everyWayInIsCleaned_data();
    void everyWayInIsCleaned();
    void maximumLengthLeavesNoHalfCharacter_data();
    void maximumLengthLeavesNoHalfCharacter();
    void undoTakesBackAPasteWithItsCleaning();
    void tableCellEditorsAreLeftAlone();

private:
    // A window holding the box, shown and active; the box has the keyboard.
    void show(QWidget* box);

    QTemporaryDir m_scratch;
    std::unique_ptr<QWidget> m_window;
};

void tst_TextBoxes::initTestCase()
{
    testsupport::prepareUiTest(m_scratch.path());
    platform::keepControlCharactersOutOfTextBoxes();
}

void tst_TextBoxes::cleanup()
{
    m_window.reset();
}

void tst_TextBoxes::show(QWidget* box)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(box);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
}

void tst_TextBoxes::everyWayInIsCleaned_data()
{
    QTest::addColumn<bool>("severalLines");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString line = QStringLiteral("Ann\tLee\x01 Cruz\r\n");
    const QString lines = QStringLiteral("Ann\x0B"
                                         "Lee\r\n\tBob\x1B\x7F");
    for (const char* way : {"paste key", "drop", "set before shown", "set when shown"}) {
        QTest::addRow("one line, %s", way) << false << way << line << QStringLiteral("Ann Lee Cruz");
        QTest::addRow("several lines, %s", way) << true << way << lines << QStringLiteral("Ann Lee\n\tBob");
    }
    // The caption boxes keep only their percent sign out by a validator of their own.
    QTest::addRow("one line with a validator of its own, paste key")
        << false << "own validator" << line << QStringLiteral("Ann Lee Cruz");
}

// Catches a way into a box that the cleaning misses: a paste by key, a drop, a text the window puts
// there before or after the box is shown, a box whose own validator took the place of the cleaning.
void tst_TextBoxes::everyWayInIsCleaned()
{
    QFETCH(bool, severalLines);
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QWidget* box = severalLines ? static_cast<QWidget*>(new QPlainTextEdit) : new QLineEdit;
    if (way == u"own validator") {
        auto* own = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^%]*")), box);
        static_cast<QLineEdit*>(box)->setValidator(own);
    }
    if (way == u"set before shown") {
        setText(box, text);
    }
    show(box);
    if (way == u"set when shown") {
        setText(box, text);
    } else if (way == u"drop") {
        drop(box, text);
    } else if (way != u"set before shown") {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(textOf(box), shown);
}

void tst_TextBoxes::maximumLengthLeavesNoHalfCharacter_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"paste key", "drop", "set before shown", "set when shown", "own validator"}) {
        QTest::newRow(way) << way;
    }
}

// Catches a box whose maximum length cuts a character of two UTF-16 units in two, by any way in: the
// half left over cannot be stored (it is written as "?").
void tst_TextBoxes::maximumLengthLeavesNoHalfCharacter()
{
    QFETCH(QString, way);
    const QString text = QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80");
    auto* box = new QLineEdit;
    box->setMaxLength(3);
    if (way == u"own validator") {
        box->setValidator(new NoPercent(box));
    }
    if (way == u"set before shown") {
        box->setText(text);
    }
    show(box);
    if (way == u"set when shown") {
        box->setText(text);
    } else if (way == u"drop") {
        drop(box, text);
    } else if (way != u"set before shown") {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box->text(), QStringLiteral("ab"));
}

// Catches the cleaning of a paste left as an undo step of its own: undo would bring back the control
// characters and the cleaning would take them out again, so that the paste could never be taken back.
void tst_TextBoxes::undoTakesBackAPasteWithItsCleaning()
{
    auto* box = new QPlainTextEdit(QStringLiteral("Umpires:"));
    show(box);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral(" Ann\x01Lee"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), QStringLiteral("Umpires: Ann Lee"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), QStringLiteral("Umpires:"));
}

// Catches the database browser's cell editor flattening a stored comment's lines when the user
// edits the cell: it edits the stored value of any column as it stands.
void tst_TextBoxes::tableCellEditorsAreLeftAlone()
{
    auto* view = new QTableView;
    auto* model = new QStandardItemModel(1, 1, view);
    model->setData(model->index(0, 0), QStringLiteral("first line\nsecond line"));
    view->setModel(model);
    show(view);
    view->setCurrentIndex(model->index(0, 0));
    view->edit(model->index(0, 0));
    auto* editor = view->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_End);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_S);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("first line\nsecond lines"));
}

QTEST_MAIN(tst_TextBoxes)
#include "tst_TextBoxes.moc"
