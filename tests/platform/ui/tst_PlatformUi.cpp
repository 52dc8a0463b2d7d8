#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/Twips.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtMsgBoxHandler.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/WheelNeedsFocus.h"
#include "support/DialogScript.h"
#include "support/UiTest.h"

class tst_PlatformUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void coloursRoundTripThroughQColor();
    void shellOpenHandsOnlyAcceptedTargetsToTheDesktop();
    void shellOpenReportsWhenNothingOpened();
    void oldFiltersBecomeNameFilters();
    void dialogScriptAnswersAndCatchesSurprises();
    void realFileDialogReturnsTheChosenPath();
    void realColorDialogReturnsOleColour();
    void realColorDialogCancelled();
    void destructiveQuestionDefaultsToNo();
    void beepGoesThroughHandler();
    void realMessageBoxShowsTextAsItStands();
    void wheelOverAControlNotTakenScrollsWhatIsBeneath_data();
    void wheelOverAControlNotTakenScrollsWhatIsBeneath();

private:
    QTemporaryDir m_scratch;
};

void tst_PlatformUi::initTestCase()
{
    testsupport::prepareUiTest(m_scratch.path());
}

void tst_PlatformUi::cleanup()
{
    platform::setUrlOpener({});
    platform::setBeepHandler({});
}

// Stored 0x00BBGGRR values paint as the same colour and come back unchanged.
void tst_PlatformUi::coloursRoundTripThroughQColor()
{
    QCOMPARE(platform::colorFromOle(platform::oleRgb(0, 192, 0)), QColor(0, 192, 0));
    QCOMPARE(platform::colorFromOle(0x0080FF), QColor(255, 128, 0));
    QCOMPARE(platform::oleFromColor(QColor(255, 128, 0)), 0x0080FF);
    for (const qint32 ole : {0, 0xFFFFFF, 0xC0C0C0, 0x123456, 0x00C000}) {
        QCOMPARE(platform::oleFromColor(platform::colorFromOle(ole)), ole);
    }
    QCOMPARE(platform::oleFromColor(QColor::fromHsv(120, 255, 192)), platform::oleRgb(0, 192, 0));
}

// The opener sees web and mail addresses and existing documents only; a target that a shell would
// have run as a command never reaches it.
void tst_PlatformUi::shellOpenHandsOnlyAcceptedTargetsToTheDesktop()
{
    QList<QUrl> opened;
    platform::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString help = QDir(m_scratch.path()).filePath(QStringLiteral("Tally.chm"));
    QFile file(help);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(platform::shellOpen(QStringLiteral("https://example.com/upload")).ok);
    QVERIFY(platform::shellOpen(QStringLiteral("mailto:help@example.com")).ok);
    QVERIFY(platform::shellOpen(help).ok);
    const platform::ShellTarget refused = platform::shellOpen(QStringLiteral("Tally.chm & calc"));
    QVERIFY(!refused.ok);
    QVERIFY(!refused.reason.isEmpty());
    QVERIFY(!platform::shellOpen(QStringLiteral("javascript:alert(1)")).ok);
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.at(0), QUrl(QStringLiteral("https://example.com/upload")));
    QCOMPARE(opened.at(2), QUrl::fromLocalFile(QFileInfo(help).canonicalFilePath()));
}

// When the desktop cannot open an accepted target, the caller is told so instead of success.
void tst_PlatformUi::shellOpenReportsWhenNothingOpened()
{
    platform::setUrlOpener([](const QUrl&) { return false; });
    const platform::ShellTarget result = platform::shellOpen(QStringLiteral("https://example.com"));
    QVERIFY(!result.ok);
    QVERIFY(result.reason.contains(QStringLiteral("https://example.com")));
}

// The old "Description|pattern" filters keep every entry and match names in either case.
void tst_PlatformUi::oldFiltersBecomeNameFilters()
{
    QCOMPARE(platform::nameFiltersFromOld(QStringLiteral("Tallyvane Backups|*.bak|MS Access Files (*.mdb)|*.mdb")),
        QStringList({QStringLiteral("Tallyvane Backups (*.bak *.BAK)"),
            QStringLiteral("MS Access Files (*.mdb) (*.mdb *.MDB)")}));
    QCOMPARE(platform::nameFiltersFromOld(
                 QStringLiteral("Ruvata Rosters and Schedules|ROSTER.RUV|All RUV Files (*.RUV)|*.RUV")),
        QStringList({QStringLiteral("Ruvata Rosters and Schedules (ROSTER.RUV roster.ruv)"),
            QStringLiteral("All RUV Files (*.RUV) (*.RUV *.ruv)")}));
    QCOMPARE(platform::nameFiltersFromOld(QStringLiteral("Text|*.txt;*.log")),
        QStringList({QStringLiteral("Text (*.txt *.TXT *.log *.LOG)")}));
    QVERIFY(platform::nameFiltersFromOld(QString()).isEmpty());
}

// Scripted dialogs answer in order; a dialog nobody expected is a failure answered as cancelled.
void tst_PlatformUi::dialogScriptAnswersAndCatchesSurprises()
{
    testsupport::ScopedDialogScript script;
    script->expectFile(QStringLiteral("/tmp/x/Tally.Bak"), QStringLiteral("Backup Tallyvane Database"));
    script->expectColor(platform::oleRgb(1, 2, 3));
    script->expectColor(std::nullopt);

    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Save;
    request.title = QStringLiteral("Backup Tallyvane Database");
    request.defaultName = QStringLiteral("Tally.Bak");
    QCOMPARE(platform::fileDialog(request), QStringLiteral("/tmp/x/Tally.Bak"));
    QCOMPARE(platform::colorDialog(0xFF, QStringLiteral("Select Uniform Color")), platform::oleRgb(1, 2, 3));
    QCOMPARE(platform::colorDialog(0), std::nullopt);
    QCOMPARE(script->pending(), 0);
    QCOMPARE(script->fileRequests().at(0).defaultName, QStringLiteral("Tally.Bak"));
    QCOMPARE(script->colorRequests(), QList<qint32>({0xFF, 0}));
    QVERIFY(script->failures().isEmpty());

    QCOMPARE(platform::fileDialog(platform::FileDialogMode::Open, QStringLiteral("Surprise"), QString()), QString());
    QCOMPARE(script->failures().size(), 1);
}

namespace {

// Runs action on the next modal dialog of type T once it is shown.
template <typename T, typename Action> void onModal(Action action)
{
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY(qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr);
        action(qobject_cast<T*>(QApplication::activeModalWidget()));
    });
}

} // namespace

// The real file dialog gets the request's title, folder and name, and its answer comes back.
void tst_PlatformUi::realFileDialogReturnsTheChosenPath()
{
    QString title;
    onModal<QFileDialog>([&title](QFileDialog* dialog) {
        title = dialog->windowTitle();
        QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog, a slot of QDialog
    });
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Save;
    request.title = QStringLiteral("Export Tallyvane Game");
    request.filter = QStringLiteral("Tallyvane Exports|*.mdb");
    request.startFolder = m_scratch.path();
    request.defaultName = QStringLiteral("Game12");
    request.defaultSuffix = QStringLiteral("mdb");
    const QString path = platform::fileDialog(request);
    QCOMPARE(title, request.title);
    QCOMPARE(QFileInfo(path).absoluteFilePath(), QDir(m_scratch.path()).filePath(QStringLiteral("Game12.mdb")));
}

// The real colour dialog starts on the stored colour and answers the chosen one as 0x00BBGGRR.
void tst_PlatformUi::realColorDialogReturnsOleColour()
{
    QColor initial;
    onModal<QColorDialog>([&initial](QColorDialog* dialog) {
        initial = dialog->currentColor();
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    QCOMPARE(platform::colorDialog(platform::oleRgb(255, 128, 0), QStringLiteral("Select Number Color")),
        platform::oleRgb(10, 20, 30));
    QCOMPARE(initial, QColor(255, 128, 0));
}

// Cancelling the colour dialog answers nothing, so the caller changes nothing.
void tst_PlatformUi::realColorDialogCancelled()
{
    onModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    QCOMPARE(platform::colorDialog(0), std::nullopt);
}

// Catches a destroying question whose Enter key or absent handler answers Yes, and a box whose
// Enter key answers otherwise than defaultAnswer (which the tests' scripts take for Enter).
void tst_PlatformUi::destructiveQuestionDefaultsToNo()
{
    const std::pair<platform::MsgButtons, platform::MsgAnswer> cases[] = {
        {platform::MsgButtons::Ok, platform::MsgAnswer::Ok},
        {platform::MsgButtons::OkCancel, platform::MsgAnswer::Ok},
        {platform::MsgButtons::YesNo, platform::MsgAnswer::Yes},
        {platform::MsgButtons::YesNoDefaultNo, platform::MsgAnswer::No},
        {platform::MsgButtons::YesNoCancel, platform::MsgAnswer::Yes},
        {platform::MsgButtons::RetryCancel, platform::MsgAnswer::Retry},
    };
    for (const auto& [buttons, enter] : cases) {
        onModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        platform::QtMsgBoxHandler real;
        QCOMPARE(real.show(QStringLiteral("Delete?"), buttons, platform::MsgIcon::Question, QStringLiteral("Delete")),
            enter);
        QCOMPARE(platform::defaultAnswer(buttons), enter);
    }
    const auto previous = platform::setMsgBoxHandler({});
    QCOMPARE(
        platform::msgBox(QStringLiteral("Delete?"), platform::MsgButtons::YesNoDefaultNo), platform::MsgAnswer::No);
    platform::setMsgBoxHandler(previous);
}

// Beeps reach the installed handler (tests count them) instead of the speaker.
void tst_PlatformUi::beepGoesThroughHandler()
{
    int beeps = 0;
    platform::setBeepHandler([&beeps] { ++beeps; });
    platform::beep();
    platform::beep();
    QCOMPARE(beeps, 2);
}

// A name or file name that looks like markup must reach the user as typed, not rendered.
void tst_PlatformUi::realMessageBoxShowsTextAsItStands()
{
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QString title;
    onModal<QMessageBox>([&](QMessageBox* box) {
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shown = label->text();
        format = label->textFormat();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    platform::QtMsgBoxHandler handler;
    const platform::MsgAnswer answer = handler.show(QStringLiteral("<b>x</b> was saved to <h1>a.bak"),
        platform::MsgButtons::Ok,
        platform::MsgIcon::None,
        QStringLiteral("<i>t</i>"));
    QCOMPARE(answer, platform::MsgAnswer::Ok);
    QCOMPARE(shown, QStringLiteral("<b>x</b> was saved to <h1>a.bak"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(title, QStringLiteral("<i>t</i>"));
}

void tst_PlatformUi::wheelOverAControlNotTakenScrollsWhatIsBeneath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("focus"); // how the control came to hold the keyboard, if it does
    QTest::addColumn<bool>("taken"); // the user took it: the wheel turns it

    const struct
    {
        const char* focus;
        bool taken;
    } ways[] = {
        {"elsewhere", false},
        {"window opening", false},
        {"program", false},
        {"Tab", true},
        {"Shift+Tab", true},
        {"access key", true},
        {"click", true},
        {"window opening, then a click", true},
        {"window opening, then a key", true},
    };

    for (const char* kind : {"drop-down", "spin box", "date box", "slider"}) {
        for (const auto& way : ways) {
            QTest::addRow("%s, %s", kind, way.focus)
                << QString::fromLatin1(kind) << QString::fromLatin1(way.focus) << way.taken;
        }
    }
}

// Catches a wheel notch over a control the user has not taken changing its value, or stopping there
// instead of scrolling the form it stands in: a control the window gave the keyboard as it opened, or
// the program moved it to, has not been taken. One the user clicked, tabbed into, reached by its
// access key or typed in must still turn.
void tst_PlatformUi::wheelOverAControlNotTakenScrollsWhatIsBeneath()
{
    QFETCH(QString, kind);
    QFETCH(QString, focus);
    QFETCH(bool, taken);
    platform::wheelTurnsOnlyFocusedControls();
    QScrollArea area;
    area.resize(300, 200);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* first = new QPushButton(QStringLiteral("First"), form);
    layout->addWidget(first);
    auto* label = new QLabel(QStringLiteral("&Value"), form);
    layout->addWidget(label);
    QWidget* control = nullptr;
    std::function<QString()> value;
    if (kind == u"drop-down") {
        auto* box = new QComboBox(form);
        box->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        control = box;
        value = [box] {
            return box->currentText();
        };
    } else if (kind == u"spin box") {
        auto* box = new QSpinBox(form);
        box->setValue(5);
        control = box;
        value = [box] {
            return box->text();
        };
    } else if (kind == u"date box") {
        auto* box = new QDateEdit(QDate(2026, 5, 17), form);
        control = box;
        value = [box] {
            return box->text();
        };
    } else {
        auto* slider = new QSlider(Qt::Horizontal, form);
        slider->setRange(0, 10);
        slider->setValue(5);
        control = slider;
        value = [slider] {
            return QString::number(slider->value());
        };
    }
    label->setBuddy(control);
    layout->addWidget(control);
    auto* last = new QPushButton(QStringLiteral("Last"), form);
    layout->addWidget(last);
    layout->addSpacing(1000);
    area.setWidget(form);
    // The window gives the keyboard to its focus widget as it becomes active.
    (focus.startsWith(u"window opening") ? control : static_cast<QWidget*>(first))->setFocus();
    area.show();
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    const auto click = [&control] {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            QTRY_VERIFY(box->view()->isVisible());
            QTest::keyClick(box->view(), Qt::Key_Escape);
            QTRY_VERIFY(!box->view()->isVisible());
        }
    };
    if (focus == u"program") {
        control->setFocus();
    } else if (focus == u"Tab") {
        QTest::keyClick(first, Qt::Key_Tab);
    } else if (focus == u"Shift+Tab") {
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (focus == u"access key") {
        QTest::keyClick(first, Qt::Key_V, Qt::AltModifier);
    } else if (focus.endsWith(u"click")) {
        click();
    } else if (focus.endsWith(u"a key")) {
        QVERIFY(control->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    }
    QTRY_VERIFY(control->hasFocus() == (focus != u"elsewhere"));
    const QString before = value();
    QScrollBar* scroll = area.verticalScrollBar();
    QCOMPARE(scroll->value(), 0);

    // Down, but up from a drop-down's last entry (where End takes it).
    const auto* box = qobject_cast<QComboBox*>(control);
    const bool up = box && box->currentIndex() == box->count() - 1;
    const QPointF at = QRectF(control->rect()).center();
    QWheelEvent notch(at,
        QPointF(control->mapToGlobal(at.toPoint())),
        QPoint(),
        QPoint(0, up ? 120 : -120),
        Qt::NoButton,
        Qt::NoModifier,
        Qt::NoScrollPhase,
        false);
    QApplication::sendEvent(control, &notch);
    if (taken) {
        QVERIFY2(value() != before, qPrintable(before));
        QCOMPARE(scroll->value(), 0);
    } else {
        QCOMPARE(value(), before);
        QVERIFY(scroll->value() > 0);
        // The wheel gives no control the keyboard.
        QCOMPARE(control->hasFocus(), focus != u"elsewhere");
    }
}

QTEST_MAIN(tst_PlatformUi)
#include "tst_PlatformUi.moc"
