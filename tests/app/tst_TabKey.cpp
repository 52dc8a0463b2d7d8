#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include "app/BoardLeagueWindows.h"
#include "board/ui/frmMain.h"
#include "exchange/ui/frmGmSelect.h"
#include "frame/AppGlob.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmEventGm.h"
#include "games/ui/frmEvents.h"
#include "games/ui/frmGame.h"
#include "ingame/ui/frmComments.h"
#include "ingame/ui/frmGameOver.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmSetup.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WheelNeedsFocus.h"
#include "reports/ReportRequest.h"
#include "reports/ui/frmNewRpt.h"
#include "reports/ui/frmPrtRep.h"
#include "reports/ui/frmReports.h"
#include "roster/ui/frmLeague.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmTeam.h"
#include "roster/ui/frmTrade.h"
#include "statistics/FormulaRows.h"
#include "statistics/ui/frmFormula.h"
#include "statistics/ui/frmSelForm.h"
#include "support/MsgBoxScript.h"
#include "support/PrintCapture.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

namespace {

QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The text of a multi-line box; empty for any other control.
QString boxText(const QWidget* w)
{
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return plain->toPlainText();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
        return rich->toPlainText();
    }
    return {};
}

// A key as the window system delivers it: to the window that has the keyboard.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, key, modifiers);
}

// One notch of the mouse wheel over the middle of the control, down (the next entry) or up.
void turnWheel(QWidget* control, bool down)
{
    const QPointF at = QRectF(control->rect()).center();
    QWheelEvent notch(at,
        QPointF(control->mapToGlobal(at.toPoint())),
        QPoint(),
        QPoint(0, down ? -120 : 120),
        Qt::NoButton,
        Qt::NoModifier,
        Qt::NoScrollPhase,
        false);
    QApplication::sendEvent(control, &notch);
}

// Readies a control as a user would: a button clicked, a list's first entry clicked, a label
// double-clicked (the setup dialog's hidden sport choice).
void prepare(QWidget* window, const QString& name)
{
    QWidget* w = window->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        QVERIFY(list->count() > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    } else {
        QTest::mouseDClick(w, Qt::LeftButton);
    }
}

// Counts the wheel turns that reach a control (or a part of it), before any other filter of the
// application can take them.
class WheelCount : public QObject
{
public:
    explicit WheelCount(QWidget* control)
        : m_control(control)
    {
        qApp->installEventFilter(this);
    }

    int turns() const
    {
        return m_turns;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && watched->isWidgetType()
            && (watched == m_control || m_control->isAncestorOf(static_cast<QWidget*>(watched)))) {
            ++m_turns;
        }
        return false;
    }

private:
    QWidget* m_control;
    int m_turns = 0;
};

// Runs xdotool on the test's X server; false when it failed.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool onX()
{
    return QGuiApplication::platformName() == u"xcb";
}

// The pointer moved over the middle of the control through the X server, then the button pressed
// and released there (4 and 5 are the wheel's notches up and down).
void clickThroughTheServer(const QWidget* control, const char* button)
{
    const QPoint at = control->mapToGlobal(control->rect().center());
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    QTRY_COMPARE(QCursor::pos(), at);
    QVERIFY(xdotool({QStringLiteral("click"), QLatin1String(button)}));
}

// One notch of the wheel over the middle of the control, down (the next entry) or up: on an X server
// as the user's mouse sends it, through the server to the window beneath the pointer; elsewhere
// straight to the control. Waits until it has arrived.
void notchThroughTheWindowSystem(QWidget* control, bool down)
{
    WheelCount arrived(control);
    if (onX()) {
        clickThroughTheServer(control, down ? "5" : "4");
    } else {
        turnWheel(control, down);
    }
    QTRY_VERIFY(arrived.turns() > 0);
}

// A click of the left button in the middle of a control: through the X server on one, else straight
// to the control.
void clickThroughTheWindowSystem(QWidget* control)
{
    if (onX()) {
        clickThroughTheServer(control, "1");
    } else {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
}

// A click on a drop-down, which opens its list, and Escape, which closes it again.
void clickDropDown(QComboBox* choice)
{
    if (onX()) {
        clickThroughTheServer(choice, "1");
    } else {
        QTest::mouseClick(choice, Qt::LeftButton, {}, choice->rect().center());
    }
    QTRY_VERIFY(choice->view()->isVisible());
    if (onX()) {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    } else {
        QTest::keyClick(choice->view(), Qt::Key_Escape);
    }
    QTRY_VERIFY(!choice->view()->isVisible());
    if (!onX()) {
        // The offscreen platform activates the list's window late, once it has closed, and leaves the
        // keyboard there; a window system gives it back to the window the list belongs to.
        QCoreApplication::processEvents();
        choice->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(choice->window()));
    }
    QTRY_VERIFY(choice->hasFocus());
}

} // namespace

// The Tab key in every box of several lines a user types into, and in the lists of games and teams
// drawn as grids: it must take the keyboard on to the next control (Shift+Tab to the previous one),
// never type a tab character into the box or walk the list's cells for ever.
class tst_TabKey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabLeavesTheControl_data();
    void tabLeavesTheControl();
    void listTakingTheFocusLoadsNothing_data();
    void listTakingTheFocusLoadsNothing();
    void wheelTurnsOnlyTheFocusedControl_data();
    void wheelTurnsOnlyTheFocusedControl();
    void notchOverTheDropDownAWindowOpensOn_data();
    void notchOverTheDropDownAWindowOpensOn();
    void closeAfterAStrayNotchStoresNothing_data();
    void closeAfterAStrayNotchStoresNothing();
    void listKeysFromNoEntry_data();
    void listKeysFromNoEntry();
    void notchAfterTheAccessKey_data();
    void notchAfterTheAccessKey();
    void notchTurnsTheEditedListFromItsText_data();
    void notchTurnsTheEditedListFromItsText();

private:
    using Opener = std::function<QWidget*(tst_TabKey&)>;
    static const std::map<QString, Opener>& openers();

    QWidget* keep(QWidget* window);

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    std::unique_ptr<frmMain> m_board;
    std::unique_ptr<app::BoardLeagueWindows> m_leagueWindows;
    games::NoGameWindows m_gameWindows;
    std::unique_ptr<QWidget> m_window;
};

void tst_TabKey::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + m));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>(testsupport::ScriptedGame::Storage::Memory);
    m_game->makeCurrent();
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Event (Name, Comments) VALUES ('Spring Cup', '')"));
    m_board = std::make_unique<frmMain>(m_game->engine());
    platform::wheelTurnsOnlyFocusedControls();
    m_leagueWindows = std::make_unique<app::BoardLeagueWindows>(*m_board);
}

void tst_TabKey::cleanup()
{
    (*m_msg)->onFailure = {}; // closing may ask about edits left behind
    if (m_window) {
        m_window->close();
    }
    m_window.reset();
    m_leagueWindows.reset();
    m_board.reset();
    m_game.reset();
    m_msg.reset();
    m_work.reset();
}

QWidget* tst_TabKey::keep(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window.reset(window);
    return window;
}

const std::map<QString, tst_TabKey::Opener>& tst_TabKey::openers()
{
    static const std::map<QString, Opener> all = {
        {QStringLiteral("games"),
            [](tst_TabKey& t) {
                return t.keep(new frmGame(t.m_gameWindows));
            }},
        {QStringLiteral("end of game"),
            [](tst_TabKey& t) {
                auto* dialog = new frmGameOver;
                dialog->txtGameID->setText(QString::number(t.m_game->gameId()));
                return t.keep(dialog);
            }},
        {QStringLiteral("game comments"),
            [](tst_TabKey& t) {
                return t.keep(new frmComments(t.m_game->gameId()));
            }},
        {QStringLiteral("league"),
            [](tst_TabKey& t) {
                return t.keep(new frmLeague(*t.m_leagueWindows, t.m_game->gameId()));
            }},
        {QStringLiteral("team"),
            [](tst_TabKey& t) {
                return t.keep(new frmTeam);
            }},
        {QStringLiteral("player"),
            [](tst_TabKey& t) {
                return t.keep(new frmPlayer(t.m_game->homeTeamId()));
            }},
        {QStringLiteral("event manager"),
            [](tst_TabKey& t) {
                return t.keep(new frmEvents);
            }},
        {QStringLiteral("event games"),
            [](tst_TabKey& t) {
                return t.keep(new frmEventGm(1));
            }},
        {QStringLiteral("game selection"),
            [](tst_TabKey& t) {
                return t.keep(new frmGmSelect);
            }},
        {QStringLiteral("formula"),
            [](tst_TabKey& t) {
                return t.keep(new frmFormula(std::nullopt, QString()));
            }},
        {QStringLiteral("support editor"),
            [](tst_TabKey& t) {
                return t.keep(new frmTechSupp(t.m_game->gameId()));
            }},
        {QStringLiteral("formula picker"),
            [](tst_TabKey& t) {
                for (const char* name : {"Zeta One", "Zeta Two", "Zeta Three"}) {
                    statistics::saveFormula(
                        std::nullopt, {QString::fromLatin1(name), QStringLiteral("[4] / [1]"), 3, {}});
                }
                return t.keep(new frmSelForm(QPoint()));
            }},
        {QStringLiteral("setup"),
            [](tst_TabKey& t) {
                return t.keep(new frmSetup);
            }},
        {QStringLiteral("trade"),
            [](tst_TabKey& t) {
                return t.keep(new frmTrade(QStringLiteral("Hom51"), t.m_game->homeTeamId()));
            }},
        {QStringLiteral("database browser"),
            [](tst_TabKey& t) {
                return t.keep(new frmBrowser);
            }},
    };
    return all;
}

void tst_TabKey::tabLeavesTheControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("opens"); // a button clicked first to show the control's page, or none
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("game window: umpires") << "games"
                                          << "cmdFrame2"
                                          << "txtUmpires"
                                          << "txtComment"
                                          << "txtSide";
    QTest::newRow("game window: comment") << "games"
                                          << "cmdFrame2"
                                          << "txtComment"
                                          << "cmdSave"
                                          << "txtUmpires";
    QTest::newRow("game window: game list") << "games"
                                            << ""
                                            << "grdGames"
                                            << "cmdFrame1"
                                            << "cmdCancel";
    QTest::newRow("end-of-game dialog: comments") << "end of game"
                                                  << ""
                                                  << "txtComments"
                                                  << "cmdSave"
                                                  << "chkCompleteLoss";
    QTest::newRow("game comments") << "game comments"
                                   << ""
                                   << "txtComments"
                                   << "cmdOK"
                                   << "cmdCancel";
    QTest::newRow("league: comments") << "league"
                                      << ""
                                      << "txtComments"
                                      << "cmdOK"
                                      << "txtInnings";
    QTest::newRow("team: comments") << "team"
                                    << ""
                                    << "txtComments"
                                    << "lstTeams"
                                    << "txtTie";
    QTest::newRow("player: comments") << "player"
                                      << ""
                                      << "txtComments"
                                      << "lstPlayers"
                                      << "txtGender";
    QTest::newRow("event manager: comments") << "event manager"
                                             << ""
                                             << "txtComments"
                                             << "grdEvents"
                                             << "txtName";
    QTest::newRow("league: standings grid") << "league"
                                            << ""
                                            << "grdTeams"
                                            << "lstLeagues"
                                            << "txtComments"; // Save Changes is off until a change
    QTest::newRow("event manager: games grid") << "event manager"
                                               << ""
                                               << "grdEvents"
                                               << "cmdNewEvent" // the game buttons are off without an event
                                               << "txtComments";
    QTest::newRow("event games picker: games grid") << "event games"
                                                    << ""
                                                    << "grdGames"
                                                    << "cmdSelect"
                                                    << "cmdFind";
    QTest::newRow("game selection: games grid") << "game selection"
                                                << ""
                                                << "grdGames"
                                                << "cmdToggle"
                                                << "cmdCancel";
    QTest::newRow("formula") << "formula"
                             << ""
                             << "txtFormula"
                             << "List1"
                             << "txtCaption";
    QTest::newRow("support editor: query") << "support editor"
                                           << ""
                                           << "txtQuery"
                                           << "cmdQuery"
                                           << "Command1";
    QTest::newRow("database browser: query") << "database browser"
                                             << ""
                                             << "txtQuery"
                                             << "cmdQuery"
                                             << "DBGrid1";
}

// Catches a multi-line box that takes Tab as a character (saving "Ann", Tab, "Bob" stored a tab
// between them) so that the keyboard never reaches the buttons after it, and a list whose cells
// take Tab and Shift+Tab for themselves so that the keyboard never leaves it.
void tst_TabKey::tabLeavesTheControl()
{
    QFETCH(QString, window);
    QFETCH(QString, opens);
    QFETCH(QString, control);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    QWidget* w = openers().at(window)(*this);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* target = w->findChild<QWidget*>(control);
    QVERIFY(target);
    if (!opens.isEmpty()) {
        QTest::mouseClick(w->findChild<QAbstractButton*>(opens), Qt::LeftButton);
    }
    target->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(focusName(), control);
    const bool box = qobject_cast<QPlainTextEdit*>(target) || qobject_cast<QTextEdit*>(target);
    if (box) {
        const QString before = boxText(target);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_End, Qt::ControlModifier);
        for (const char c : {'A', 'n', 'n'}) {
            QTest::keyClick(QGuiApplication::focusWindow(), c);
        }
        QCOMPARE(boxText(target), before + QStringLiteral("Ann"));
    }

    press(Qt::Key_Tab);
    QCOMPARE(focusName(), next);
    QVERIFY(!boxText(target).contains(u'\t'));
    target->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(focusName(), control);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), previous);
    QVERIFY(!boxText(target).contains(u'\t'));
}

void tst_TabKey::listTakingTheFocusLoadsNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("typed"); // box names and their texts (a choice's first letters), in pairs
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("save");
    QTest::newRow("player, Tab from the comments")
        << "player" << QStringList {"txtLName", "Zed", "txtNo", "55", "txtComments", "note"} << "txtComments" << false
        << "lstPlayers"
        << "cmdOK";
    QTest::newRow("team, Tab from the comments")
        << "team" << QStringList {"txtName", "Zephyrs", "cboLeague", "Test", "txtComments", "note"} << "txtComments"
        << false << "lstTeams"
        << "cmdSave";
    QTest::newRow("league, Shift+Tab from New")
        << "league" << QStringList {"txtName", "Zed League", "txtInnings", "7", "txtComments", "note"} << "cmdNew"
        << true << "lstLeagues"
        << "cmdOK";
    QTest::newRow("event manager, Shift+Tab from the name")
        << "event manager" << QStringList {"txtName", "Autumn Cup", "txtComments", "note"} << "txtName" << true
        << "lstEvents"
        << "cmdOK";
}

// Catches a list that chooses its first entry when the keyboard enters it and loads that record over
// the one being typed: the typed fields lost without a question and Save disabled. The typed record
// must then save whole and appear in the list, and an arrow key still chooses.
void tst_TabKey::listTakingTheFocusLoadsNothing()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, window);
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, list);
    QFETCH(QString, save);
    QWidget* w = openers().at(window)(*this);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* entries = w->findChild<QListWidget*>(list);
    QVERIFY(entries);
    QVERIFY(entries->count() > 0);
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
        auto* box = w->findChild<QWidget*>(typed.at(i));
        QVERIFY(box);
        box->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(focusName(), typed.at(i));
        QTest::keyClicks(QApplication::focusWidget(), typed.at(i + 1));
    }
    const auto textOf = [w](const QString& name) {
        const QWidget* box = w->findChild<QWidget*>(name);
        if (const auto* choice = qobject_cast<const QComboBox*>(box)) {
            return choice->currentText();
        }
        const auto* line = qobject_cast<const QLineEdit*>(box);
        return line ? line->text() : boxText(box);
    };
    w->findChild<QWidget*>(from)->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(focusName(), from);

    press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(focusName(), list);
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
        // A league is chosen by its first letters.
        QVERIFY2(textOf(typed.at(i)).startsWith(typed.at(i + 1)),
            qPrintable(typed.at(i) + QStringLiteral(" reads ") + textOf(typed.at(i))));
    }
    auto* saveButton = w->findChild<QAbstractButton*>(save);
    QVERIFY(saveButton->isEnabled());

    QTest::mouseClick(saveButton, Qt::LeftButton);
    QVERIFY(!entries->findItems(typed.at(1), Qt::MatchContains).isEmpty());
    // The keys still choose: Down from no entry loads the first.
    entries->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(focusName(), list);
    press(Qt::Key_Down);
    QCOMPARE(entries->currentRow(), 0);
    QVERIFY(!textOf(typed.at(0)).isEmpty());
    QVERIFY(entries->item(0)->text().contains(textOf(typed.at(0))));
}

void tst_TabKey::wheelTurnsOnlyTheFocusedControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("prepare"); // clicked (or double-clicked) first; none when empty
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("focused");

    const struct
    {
        const char* window;
        const char* prepare;
        const char* control;
    } choices[] = {
        {"team", "lstTeams", "cboLeague"},
        {"games", "cmdNew", "cboVisitor"},
        {"games", "cmdNew", "cboHome"},
        {"end of game", "", "cboWinner"},
        {"end of game", "", "cboSave"},
        {"setup", "lblShowSport", "cboSport"},
        {"trade", "", "cboTeam"},
    };

    for (const auto& c : choices) {
        for (const bool focused : {false, true}) {
            QTest::addRow("%s: %s, %s", c.window, c.control, focused ? "focused" : "not focused")
                << c.window << c.prepare << c.control << focused;
        }
    }
}

// Catches a drop-down that a wheel notch over it changes without the user having taken it (a team
// moved to another league, a win given in a 0-0 game), or that the wheel gives the keyboard to; one
// the user has taken must still turn with the wheel.
void tst_TabKey::wheelTurnsOnlyTheFocusedControl()
{
    QFETCH(QString, window);
    QFETCH(QString, prepare);
    QFETCH(QString, control);
    QFETCH(bool, focused);
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Other League', 9)"));
    if (window == QStringLiteral("end of game")) {
        m_game->startFirstHalfInning();
        m_game->answer({.play = QStringLiteral("Strike Out-S")});
        m_game->batterUp();
        m_game->pitches(u"SSS");
    }
    QWidget* w = openers().at(window)(*this);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (!prepare.isEmpty()) {
        ::prepare(w, prepare);
    }
    auto* choice = w->findChild<QComboBox*>(control);
    QVERIFY(choice);
    QTRY_VERIFY(choice->isVisible());
    QVERIFY(choice->isEnabled());
    QVERIFY2(choice->count() >= 2, qPrintable(QString::number(choice->count())));
    // Away from the control, which the window may have given the keyboard as it opened; then into it
    // by the Tab key when it is to be taken.
    w->findChild<QWidget*>(prepare.isEmpty() ? QStringLiteral("cmdCancel") : prepare)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focusName() != control);
    if (focused) {
        choice->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focusName(), control);
    }
    const int before = choice->currentIndex();
    turnWheel(choice, before < choice->count() - 1);
    if (focused) {
        QVERIFY(choice->currentIndex() != before);
    } else {
        QCOMPARE(choice->currentIndex(), before);
        QVERIFY(focusName() != control);
        // Qt hands the focus to a control of the wheel focus policy as the wheel turns over it.
        QVERIFY((choice->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
    }
}

void tst_TabKey::notchOverTheDropDownAWindowOpensOn_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("clicked"); // the user clicked the drop-down before the notch
    for (const char* window : {"trade", "print reports"}) {
        QTest::addRow("%s, at opening", window) << QString::fromLatin1(window) << false;
        QTest::addRow("%s, after a click", window) << QString::fromLatin1(window) << true;
    }
}

// Catches a notch of the wheel over the drop-down a window gives the keyboard as it opens turning it
// though the user never took it: the trade then moving the player to the team the notch chose (the
// question does not name it), Print Reports printing another layout. After a click it turns, and
// what is done is what it shows. On an X server the notch and the click go through the server.
void tst_TabKey::notchOverTheDropDownAWindowOpensOn()
{
    QFETCH(QString, window);
    QFETCH(bool, clicked);
    if (onX() && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("xdotool is not installed: no notch can go through the X server");
    }
    dao::Database& db = APPGLOB::gDatabase;
    // Turns the window's first drop-down, which must hold the keyboard from the opening; answers the
    // index it ended on.
    const auto turn = [clicked](QWidget* w, const QString& control) {
        auto* choice = w->findChild<QComboBox*>(control);
        [&] {
            QVERIFY(choice);
            QTRY_COMPARE(focusName(), control);
            QVERIFY(choice->count() >= 2);
            if (clicked) {
                clickDropDown(choice);
            }
        }();
        const int before = choice->currentIndex();
        [&] {
            notchThroughTheWindowSystem(choice, before < choice->count() - 1);
            if (clicked) {
                QVERIFY(choice->currentIndex() != before);
            } else {
                QCOMPARE(choice->currentIndex(), before);
            }
        }();
        return choice->currentIndex();
    };

    if (window == u"trade") {
        auto* player = static_cast<frmPlayer*>(openers().at(QStringLiteral("player"))(*this));
        player->show();
        player->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(player));
        ::prepare(player, QStringLiteral("lstPlayers"));
        const qint64 playerId = player->lblID->text().toLongLong();
        QVERIFY(playerId > 0);
        qint64 shown = 0;
        bool ran = false;
        auto* watch = new QTimer(this);
        watch->setInterval(10);
        connect(watch, &QTimer::timeout, this, [&] {
            auto* trade = qobject_cast<frmTrade*>(QApplication::activeModalWidget());
            if (!trade || !trade->isActiveWindow()) {
                return;
            }
            watch->stop();
            ran = true;
            const int chosen = turn(trade, QStringLiteral("cboTeam"));
            shown = trade->cboTeam->itemData(chosen).toLongLong();
            QTest::mouseClick(trade->cmdOK, Qt::LeftButton);
        });
        watch->start();
        (*m_msg)->expect(QStringLiteral("This player is about to be traded?\r\nContinue?"), platform::MsgAnswer::Yes);
        QTest::mouseClick(player->cmdTrade, Qt::LeftButton);
        delete watch;
        QVERIFY(ran);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE((*m_msg)->pending(), 0);
        QCOMPARE(
            db.queryValue(QStringLiteral("SELECT TeamID FROM Player WHERE ID = ?"), {playerId}).toLongLong(), shown);
    } else {
        testsupport::PrintCapture print;
        // The layouts the program ships.
        db.execute(QStringLiteral("ATTACH ? AS shipped"), {testsupport::shippedDbPath()});
        for (const char* table : {"CustomReports", "Columns"}) {
            db.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM shipped.%1").arg(QLatin1String(table)));
        }
        db.execute(QStringLiteral("DETACH shipped"));
        auto* dialog = new frmPrtRep(db, reports::teamStatsRequest(m_game->homeTeamId(), QStringLiteral("Home")));
        keep(dialog);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        const int chosen = turn(dialog, QStringLiteral("cboReports"));
        QVERIFY(!QTest::currentTestFailed());
        const QString layout = dialog->cboReports->itemText(chosen);
        QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
        QCOMPARE(print.launches().size(), 1);
        QFile printed(APPGLOB::gsPrtFileName);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QString orientation
            = db.queryValue(
                    QStringLiteral("SELECT Orientation FROM CustomReports WHERE Name = ? AND Type = 'Statistics'"),
                    {layout})
                  .toString();
        QVERIFY(QString::fromUtf8(printed.readAll())
                    .contains(orientation == u"1" ? QStringLiteral("{Portrait}") : QStringLiteral("{Landscape}")));
    }
}

void tst_TabKey::closeAfterAStrayNotchStoresNothing_data()
{
    QTest::addColumn<bool>("shown"); // a team shown from the list; else a new one typed
    QTest::newRow("team shown from the list") << true;
    QTest::newRow("new team typed, no league chosen") << false;
}

// Catches the team window's Close saving what a stray notch over the closed league drop-down chose:
// the team shown moved to another league, or a typed team added to the first league, unasked.
void tst_TabKey::closeAfterAStrayNotchStoresNothing()
{
    QFETCH(bool, shown);
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Other League', 9)"));
    const auto teams = [&db] {
        return db.queryRows(QStringLiteral("SELECT ID, Name, LeagueID FROM Team ORDER BY ID"));
    };
    const auto before = teams();
    QWidget* w = openers().at(QStringLiteral("team"))(*this);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* league = w->findChild<QComboBox*>(QStringLiteral("cboLeague"));
    if (shown) {
        ::prepare(w, QStringLiteral("lstTeams"));
        QTRY_VERIFY(league->currentIndex() >= 0);
    } else {
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("txtName"));
        name->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(focusName(), QStringLiteral("txtName"));
        QTest::keyClicks(name, QStringLiteral("Zephyrs"));
    }
    const int chosen = league->currentIndex();
    turnWheel(league, chosen < league->count() - 1);
    QCOMPARE(league->currentIndex(), chosen);
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(teams(), before);
}

void tst_TabKey::listKeysFromNoEntry_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("field"); // shows the chosen entry's record
    QTest::addColumn<int>("key");

    const struct
    {
        const char* window;
        const char* list;
        const char* field;
    } lists[] = {
        {"player", "lstPlayers", "txtLName"},
        {"team", "lstTeams", "txtName"},
        {"league", "lstLeagues", "txtName"},
        {"event manager", "lstEvents", "txtName"},
        {"formula picker", "lstFormulas", "txtFormula"},
    };

    const struct
    {
        const char* name;
        Qt::Key key;
    } keys[]
        = {{"End", Qt::Key_End}, {"PageDown", Qt::Key_PageDown}, {"Home", Qt::Key_Home}, {"PageUp", Qt::Key_PageUp}};

    for (const auto& l : lists) {
        for (const auto& k : keys) {
            QTest::addRow("%s, %s", l.window, k.name) << l.window << l.list << l.field << int(k.key);
        }
    }
}

// Catches a list with no entry current that answers End and Page Down with its first entry (Edit >
// Player Roster then adding players to the first team where the last was asked for).
void tst_TabKey::listKeysFromNoEntry()
{
    QFETCH(QString, window);
    QFETCH(QString, list);
    QFETCH(QString, field);
    QFETCH(int, key);
    dao::Database& db = APPGLOB::gDatabase;
    for (const char* name : {"Autumn Cup", "Winter Cup", "Summer Cup"}) {
        db.execute(QStringLiteral("INSERT INTO Event (Name, Comments) VALUES (?, '')"), {QString::fromLatin1(name)});
    }
    for (const char* name : {"Zed League", "Ace League"}) {
        db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES (?, 9)"), {QString::fromLatin1(name)});
    }
    QWidget* w = openers().at(window)(*this);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* entries = w->findChild<QListWidget*>(list);
    QVERIFY(entries);
    QVERIFY(entries->count() >= 2);
    QCOMPARE(entries->currentRow(), -1);
    entries->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focusName(), list);
    QCOMPARE(entries->currentRow(), -1);

    press(Qt::Key(key));
    const int row = entries->currentRow();
    switch (key) {
    case Qt::Key_End:
        QCOMPARE(row, entries->count() - 1);
        break;
    case Qt::Key_PageDown:
        QVERIFY2(row > 0, qPrintable(QString::number(row)));
        break;
    default:
        QCOMPARE(row, 0);
    }
    const QString shown = w->findChild<QLineEdit*>(field)->text();
    QVERIFY(!shown.isEmpty());
    QVERIFY2(entries->item(row)->text().contains(shown), qPrintable(entries->item(row)->text() + u'/' + shown));
}

void tst_TabKey::notchAfterTheAccessKey_data()
{
    QTest::addColumn<bool>("heldBefore"); // the pitcher list held the keyboard before the access key
    QTest::newRow("the list held the keyboard") << true;
    QTest::newRow("the keyboard elsewhere") << false;
}

// Catches a drop-down the user reached by its access key that the wheel then does not turn because
// it held the keyboard already (end-of-game dialog: a click on Winning Pitcher, Escape, a click on the
// Date/Time caption, Alt+W): the access key takes it whether or not the keyboard moved. On an X
// server the clicks, the keys and the notch go through the server.
void tst_TabKey::notchAfterTheAccessKey()
{
    QFETCH(bool, heldBefore);
    if (onX() && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("xdotool is not installed: no key or notch can go through the X server");
    }
    m_game->startFirstHalfInning();
    m_game->answer({.play = QStringLiteral("Strike Out-S")});
    m_game->batterUp();
    m_game->pitches(u"SSS");
    QWidget* w = openers().at(QStringLiteral("end of game"))(*this);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* winner = w->findChild<QComboBox*>(QStringLiteral("cboWinner"));
    auto* comments = w->findChild<QPlainTextEdit*>(QStringLiteral("txtComments"));
    QLabel* caption = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        caption = l->text() == u"Date/Time" ? l : caption;
    }
    QVERIFY(winner && comments && caption);
    QVERIFY2(winner->count() >= 2, qPrintable(QString::number(winner->count())));
    if (heldBefore) {
        clickDropDown(winner);
    } else {
        clickThroughTheWindowSystem(comments->viewport());
        QTRY_COMPARE(focusName(), QStringLiteral("txtComments"));
    }
    clickThroughTheWindowSystem(caption);
    if (onX()) {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+w")}));
    } else {
        press(Qt::Key_W, Qt::AltModifier);
    }
    QTRY_COMPARE(focusName(), QStringLiteral("cboWinner"));
    const int before = winner->currentIndex();
    notchThroughTheWindowSystem(winner, before < winner->count() - 1);
    QTRY_VERIFY(winner->currentIndex() != before);
    QCOMPARE(std::abs(winner->currentIndex() - before), 1);
}

void tst_TabKey::notchTurnsTheEditedListFromItsText_data()
{
    QTest::addColumn<QString>("typed"); // typed into the Font Size box after the click; none when empty
    QTest::addColumn<QString>("turned"); // what one notch down leaves there
    QTest::newRow("the new layout's 12") << QString() << QStringLiteral("13");
    QTest::newRow("20 typed") << QStringLiteral("20") << QStringLiteral("21");
}

// Catches an editable drop-down whose text names an entry the list has not chosen, which one notch
// of the wheel turns from the list's own place instead of from what it shows (the report designer's
// Font Size "12" of a new layout jumping to 5, the list's first entry, after a click into it).
void tst_TabKey::notchTurnsTheEditedListFromItsText()
{
    QFETCH(QString, typed);
    QFETCH(QString, turned);
    if (onX() && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("xdotool is not installed: no click or notch can go through the X server");
    }
    auto* designer = new frmReports(APPGLOB::gDatabase);
    keep(designer);
    designer->show();
    designer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(designer));
    const bool chosen = testsupport::answerModal<frmNewRpt>(
        [designer] {
            testsupport::chooseMenuItem(designer->findChild<QMenuBar*>(), designer->mnuReports, designer->mnuNew);
        },
        [](frmNewRpt* chooser) {
            QListWidget* list = chooser->List1;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QTest::mouseClick(chooser->cmdSelect, Qt::LeftButton);
        });
    QVERIFY(chosen);
    designer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(designer));
    QComboBox* size = designer->cboFontSize;
    QCOMPARE(size->currentText(), QStringLiteral("12"));
    clickThroughTheWindowSystem(size->lineEdit());
    QTRY_VERIFY(size->hasFocus());
    if (!typed.isEmpty() && onX()) {
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
        QVERIFY(xdotool({QStringLiteral("type"), typed}));
    } else if (!typed.isEmpty()) {
        QTest::keyClick(size->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size->lineEdit(), typed);
    }
    QTRY_COMPARE(size->currentText(), typed.isEmpty() ? QStringLiteral("12") : typed);
    notchThroughTheWindowSystem(size, true);
    QTRY_COMPARE(size->currentText(), turned);
}

QTEST_MAIN(tst_TabKey)
#include "tst_TabKey.moc"
