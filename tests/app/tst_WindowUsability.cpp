#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QCursor>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "app/BoardLeagueWindows.h"
#include "app/GameWindowsForBoard.h"
#include "board/ui/frmMain.h"
#include "exchange/ui/frmGmSelect.h"
#include "frame/AppGlob.h"
#include "games/ui/frmEventGm.h"
#include "games/ui/frmEvents.h"
#include "games/ui/frmGame.h"
#include "ingame/ui/frmSubsNew.h"
#include "maintenance/ui/frmBrowser.h"
#include "maintenance/ui/frmQueryRun.h"
#include "platform/ui/Grid.h"
#include "roster/ui/frmLeague.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmRoster.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

namespace {

// The text a label or button shows: mnemonic ampersands drawn as an underline, "&&" as one "&".
QString shownText(const QString& text, bool mnemonics)
{
    if (!mnemonics) {
        return text;
    }
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text.at(i);
    }
    return shown;
}

QString where(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Whether the widget lies wholly outside its window: placed out of sight on purpose.
bool outOfSight(const QWidget* w)
{
    return !QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()).intersects(w->window()->rect());
}

// Whether rect (in w's coordinates) lies inside w's window and inside every widget w stands in.
bool insideAncestors(const QWidget* w, const QRect& rect)
{
    QRect r = rect;
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        if (!p->rect().contains(r)) {
            return false;
        }
        if (p->isWindow()) {
            break;
        }
        r.translate(p->pos());
    }
    return true;
}

// How a grid that shares its visible width out among its columns fails to: its columns must
// together take their shares of what is beside the grid lines, give or take a pixel a column.
QString unshared(const platform::Grid& grid)
{
    const QList<double> shares = grid.columnFractions();
    const int count = int(std::min<qsizetype>(shares.size(), grid.columnCount()));
    const int lines = grid.gridLines() ? grid.gridLineWidth() * count : 0;
    const int visible = grid.viewport()->width();
    double share = 0;
    int taken = 0;
    for (int c = 0; c < count; ++c) {
        share += shares.at(c);
        taken += grid.columnWidth(c);
    }
    const int expected = int(std::lround(share * std::max(0, visible - lines))) + lines;
    if (std::abs(taken - expected) <= count) {
        return {};
    }
    return QStringLiteral("columns take %1 px of %2 px visible, their shares %3 px")
        .arg(taken)
        .arg(visible)
        .arg(expected);
}

// What a user could not read in the window as it stands: columns narrower than their caption or not
// spread over their grid's width, labels and buttons whose text does not fit them or is cut off by
// what they stand in.
QStringList unreadable(const QWidget& window)
{
    QStringList faults;
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        if (!table->isVisibleTo(&window)) {
            continue;
        }
        const auto* grid = qobject_cast<const platform::Grid*>(table);
        const QFontMetrics fm(table->font());
        const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            QString caption;
            int width = table->columnWidth(c);
            if (grid) {
                caption = grid->fixedRows() > 0 ? grid->textMatrix(0, c).trimmed() : QString();
                width = grid->gridLines() ? width - grid->gridLineWidth() : width;
            } else if (!table->horizontalHeader()->isHidden()) {
                caption = table->model()->headerData(c, Qt::Horizontal).toString();
            }
            if (caption.isEmpty() || table->isColumnHidden(c) || width <= 0) {
                continue;
            }
            const int needed = fm.horizontalAdvance(caption) + margin;
            if (width < needed) {
                faults << QStringLiteral("%1 column %2 \"%3\": %4 px, needs %5")
                              .arg(where(table))
                              .arg(c)
                              .arg(caption)
                              .arg(width)
                              .arg(needed);
            }
        }
        if (grid && !grid->columnFractions().isEmpty()) {
            const QString fault = unshared(*grid);
            if (!fault.isEmpty()) {
                faults << QStringLiteral("%1 %2").arg(where(table), fault);
            }
        }
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || outOfSight(label) || label->text().trimmed().isEmpty()) {
            continue;
        }
        QString text = label->text();
        if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        text = shownText(text, label->buddy() != nullptr);
        const QFontMetrics fm(label->font());
        const QRect contents = label->contentsRect();
        QSize needed;
        if (label->wordWrap()) {
            needed = QSize(contents.width(), label->heightForWidth(label->width()));
            needed.setHeight(needed.height() - (label->height() - contents.height()));
        } else {
            needed = fm.size(0, text);
        }
        const QRect textRect = QStyle::alignedRect(label->layoutDirection(), label->alignment(), needed, contents);
        if (needed.width() > contents.width() || needed.height() > contents.height()) {
            faults << QStringLiteral("%1 \"%2\": %3 x %4 px, needs %5 x %6")
                          .arg(where(label), text)
                          .arg(contents.width())
                          .arg(contents.height())
                          .arg(needed.width())
                          .arg(needed.height());
        } else if (!insideAncestors(label, textRect)) {
            faults << QStringLiteral("%1 \"%2\": cut off by what it stands in").arg(where(label), text);
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || outOfSight(button) || button->text().trimmed().isEmpty()) {
            continue;
        }
        const QString text = shownText(button->text(), true);
        const QFontMetrics fm(button->font());
        int neededWidth = 0;
        if (qobject_cast<const QPushButton*>(button)) {
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button)
                + button->style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, button);
            neededWidth = fm.horizontalAdvance(text) + 2 * frame + 2;
        } else {
            neededWidth = button->sizeHint().width();
        }
        if (button->width() < neededWidth || button->height() < fm.height()) {
            faults << QStringLiteral("%1 \"%2\": %3 x %4 px, needs %5 x %6")
                          .arg(where(button), text)
                          .arg(button->width())
                          .arg(button->height())
                          .arg(neededWidth)
                          .arg(fm.height());
        } else if (!insideAncestors(button, button->rect())) {
            faults << QStringLiteral("%1 \"%2\": cut off by what it stands in").arg(where(button), text);
        }
    }
    return faults;
}

} // namespace

// The windows as a newcomer first meets them: every window of the program that holds a grid or a
// table, opened at the size it opens with, must read whole; after a message the keyboard must be
// where the message sends the user.
class tst_WindowUsability : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowReadsWhole_data();
    void windowReadsWhole();
    void gameWindowCaptionsStandOverTheirBoxes();
    void typingAfterAMessageLandsInItsField_data();
    void typingAfterAMessageLandsInItsField();
    void clickAndTypeLandsInTheClickedCell_data();
    void clickAndTypeLandsInTheClickedCell();

private:
    using Opener = std::function<QWidget*(tst_WindowUsability&)>;
    static const std::map<QString, Opener>& openers();

    // Shows the window at the size it gives itself and waits until it is on screen.
    QWidget* show(QWidget* window);

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<testsupport::ScriptedGame> m_game;
    std::unique_ptr<frmMain> m_board;
    std::unique_ptr<app::BoardLeagueWindows> m_leagueWindows;
    std::unique_ptr<app::GameWindowsForBoard> m_gameWindows;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

void tst_WindowUsability::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + m));
    };
    m_game = std::make_unique<testsupport::ScriptedGame>(testsupport::ScriptedGame::Storage::Memory);
    m_game->makeCurrent();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Event (Name, Comments) VALUES ('Spring Cup', '')"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (?, ?)"),
        {APPGLOB::gDatabase.lastInsertId(), m_game->gameId()});
    m_board = std::make_unique<frmMain>(m_game->engine());
    m_leagueWindows = std::make_unique<app::BoardLeagueWindows>(*m_board);
    m_gameWindows = std::make_unique<app::GameWindowsForBoard>(*m_board);
}

void tst_WindowUsability::cleanup()
{
    (*m_msg)->onFailure = {}; // closing may ask about edits left behind
    for (auto& w : m_windows) {
        w->close();
    }
    m_windows.clear();
    m_gameWindows.reset();
    m_leagueWindows.reset();
    m_board.reset();
    m_game.reset();
    m_msg.reset();
    m_work.reset();
}

QWidget* tst_WindowUsability::show(QWidget* window)
{
    if (window != m_board.get()) {
        m_windows.emplace_back(window);
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        qWarning("the window was not shown");
    }
    QCoreApplication::processEvents();
    return window;
}

const std::map<QString, tst_WindowUsability::Opener>& tst_WindowUsability::openers()
{
    static const std::map<QString, Opener> all = {
        {QStringLiteral("scoring board"),
            [](tst_WindowUsability& t) {
                return t.show(t.m_board.get());
            }},
        {QStringLiteral("league"),
            [](tst_WindowUsability& t) {
                return t.show(new frmLeague(*t.m_leagueWindows, t.m_game->gameId()));
            }},
        {QStringLiteral("line-up editor"),
            [](tst_WindowUsability& t) {
                return t.show(new frmRoster(t.m_game->homeTeamId()));
            }},
        {QStringLiteral("substitutions"),
            [](tst_WindowUsability& t) {
                const ingame::SubsGame game {t.m_game->gameId(),
                    t.m_game->current().giHalf,
                    t.m_game->visitorTeamId(),
                    t.m_game->homeTeamId(),
                    QStringLiteral("Visitors"),
                    QStringLiteral("Home Team")};
                return t.show(new frmSubsNew(t.m_game->engine(), game));
            }},
        {QStringLiteral("games"),
            [](tst_WindowUsability& t) {
                return t.show(new frmGame(*t.m_gameWindows));
            }},
        {QStringLiteral("event manager"),
            [](tst_WindowUsability& t) {
                return t.show(new frmEvents);
            }},
        {QStringLiteral("event games picker"),
            [](tst_WindowUsability& t) {
                const auto eventId
                    = qint32(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(EventID) FROM Event")).toInt());
                return t.show(new frmEventGm(eventId));
            }},
        {QStringLiteral("player"),
            [](tst_WindowUsability& t) {
                return t.show(new frmPlayer(t.m_game->homeTeamId()));
            }},
        {QStringLiteral("game selection"),
            [](tst_WindowUsability& t) {
                return t.show(new frmGmSelect);
            }},
        {QStringLiteral("database browser"),
            [](tst_WindowUsability& t) {
                auto* browser = new frmBrowser;
                browser->setAttribute(Qt::WA_DeleteOnClose, false);
                return t.show(browser);
            }},
        {QStringLiteral("query running"),
            [](tst_WindowUsability& t) {
                return t.show(new frmQueryRun(nullptr));
            }},
    };
    return all;
}

void tst_WindowUsability::windowReadsWhole_data()
{
    QTest::addColumn<QString>("window");
    for (const auto& [name, open] : openers()) {
        if (name != QStringLiteral("player")) { // no grid: it is here for its messages
            QTest::newRow(qPrintable(name)) << name;
        }
    }
}

// Catches a column narrower than its caption or grid columns squeezed into part of the grid's width
// (shared out before the window's layout gave the grid its size, put right only when the window is
// resized), a label or button too small for its text, or one cut off by the window or the frame it
// stands in.
void tst_WindowUsability::windowReadsWhole()
{
    QFETCH(QString, window);
    QWidget* w = openers().at(window)(*this);
    const QString shots = qEnvironmentVariable("TV_WINDOW_SHOTS");
    if (!shots.isEmpty()) {
        w->grab().save(QDir(shots).filePath(window + QStringLiteral(".png")));
    }
    const QStringList faults = unreadable(*w);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Catches the run, hit and error captions standing over another column than their boxes.
void tst_WindowUsability::gameWindowCaptionsStandOverTheirBoxes()
{
    auto* w = static_cast<frmGame*>(openers().at(QStringLiteral("games"))(*this));
    const std::pair<const char*, QLineEdit*> pairs[]
        = {{"Label1", w->txtAR}, {"Label2", w->txtAH}, {"Label3", w->txtAE}};
    for (const auto& [name, box] : pairs) {
        const auto* caption = w->findChild<QLabel*>(QLatin1String(name));
        QVERIFY(caption);
        const QFontMetrics fm(caption->font());
        const QRect text = QStyle::alignedRect(
            caption->layoutDirection(), caption->alignment(), fm.size(0, caption->text()), caption->contentsRect());
        const QPoint centre = caption->mapTo(w, text.center());
        const QRect boxRect(box->mapTo(w, QPoint(0, 0)), box->size());
        QVERIFY2(centre.x() >= boxRect.left() && centre.x() <= boxRect.right(),
            qPrintable(QStringLiteral("\"%1\" at x %2, its box from %3 to %4")
                           .arg(caption->text())
                           .arg(centre.x())
                           .arg(boxRect.left())
                           .arg(boxRect.right())));
        QVERIFY(centre.y() < boxRect.top());
    }
}

void tst_WindowUsability::typingAfterAMessageLandsInItsField_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("typed"); // box, text typed into it (replacing its text), box, ...
    QTest::addColumn<QString>("button"); // clicked with the mouse
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field"); // where the focus goes after the message
    QTest::newRow("league without innings")
        << "league" << QStringList {"txtName", "North", "txtInnings", "0"} << "cmdOK"
        << "Need valid number of innings!"
        << "txtInnings";
    QTest::newRow("league innings out of range")
        << "league" << QStringList {"txtName", "North", "txtInnings", "1"} << "cmdOK"
        << "Innings/Game must be a number from 3 to 12!"
        << "txtInnings";
    QTest::newRow("player without number") << "player" << QStringList {"txtLName", "Smith"} << "cmdOK"
                                           << "Player Number Required!"
                                           << "txtNo";
    QTest::newRow("player number in use") << "player" << QStringList {"txtLName", "Smith", "txtNo", "5"} << "cmdOK"
                                          << "Number already in use!"
                                          << "txtNo";
}

// Catches a message after which the window does not get the keyboard back (no window manager hands
// it back), so that the key typed next goes nowhere instead of into the field the message names.
// Real message boxes, answered and typed into through the window that has the keyboard.
void tst_WindowUsability::typingAfterAMessageLandsInItsField()
{
    QFETCH(QString, window);
    QFETCH(QStringList, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QWidget* w = openers().at(window)(*this);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
        auto* box = w->findChild<QLineEdit*>(typed.at(i));
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed.at(i + 1));
    }
    auto* target = w->findChild<QLineEdit*>(field);
    QVERIFY(target);
    const QString before = target->text();

    const QString shown = testsupport::answerRealMessageBox(
        [w, &button] { QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton); });
    QCOMPARE(shown, message);

    QTRY_VERIFY(QGuiApplication::focusWindow() != nullptr);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_9);
    QVERIFY2(target->hasFocus(), qPrintable(QApplication::focusWidget() ? where(QApplication::focusWidget()) : "none"));
    QCOMPARE(target->text(), before + QStringLiteral("9"));
}

void tst_WindowUsability::clickAndTypeLandsInTheClickedCell_data()
{
    QTest::addColumn<QString>("window");
    // "away": the user goes to another window; "back": he comes back without a click; "click r c":
    // he clicks the cell of grid row r, column c; "type t": he types t.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("landed"); // "r c text": the cell's text afterwards
    for (const QString& window : {QStringLiteral("substitutions"), QStringLiteral("line-up editor")}) {
        const auto row = [&window](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(window + QStringLiteral(": ") + QLatin1String(name))) << window;
        };
        row("clicks") << QStringList {"click 10 1", "type 1", "click 10 2", "type 9"}
                      << QStringList {"10 1 1", "10 2 9"};
        row("each click from another window")
            << QStringList {"away", "click 10 1", "type 1", "away", "click 10 2", "type 9"}
            << QStringList {"10 1 1", "10 2 9"};
        row("name from another window") << QStringList {"click 10 0", "type 77", "away", "click 10 3", "type Smith"}
                                        << QStringList {"10 0 77", "10 3 Smith"};
        row("back without a click") << QStringList {"click 10 1", "type 1", "away", "back", "type 7"}
                                    << QStringList {"10 1 1", "1 0 7"};
    }
}

// Catches the box sent to the first "#" cell by the activation that comes with a click (a click
// into a window that has not the keyboard asks for it, and under a window manager whose focus
// follows the pointer it comes as the pointer arrives): the digit typed next overwrote the first
// player's jersey. Only coming back without a click puts the box on the first "#" cell.
void tst_WindowUsability::clickAndTypeLandsInTheClickedCell()
{
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, landed);
    QWidget* w = openers().at(window)(*this);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* grid = w->findChild<platform::Grid*>(QStringLiteral("grdRoster"));
    QVERIFY(grid);
    QStringList jerseys;
    for (int r = 1; r < grid->rows(); ++r) {
        jerseys << grid->textMatrix(r, 0);
    }

    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
    auto* elsewhereBox = new QLineEdit(&elsewhere);
    elsewhere.setGeometry(QRect(w->screen()->availableGeometry().bottomRight() - QPoint(240, 120), QSize(200, 80)));
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        if (words.at(0) == u"away") {
            elsewhere.show();
            QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
            QCursor::setPos(elsewhere.mapToGlobal(elsewhere.rect().center()));
            elsewhere.activateWindow();
            elsewhereBox->setFocus();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            QTRY_VERIFY(!w->isActiveWindow());
        } else if (words.at(0) == u"back") {
            QCursor::setPos(w->mapToGlobal(QPoint(w->width() / 2, 4)));
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        } else if (words.at(0) == u"click") {
            const QPoint at = grid->visualRect(grid->model()->index(words.at(1).toInt(), words.at(2).toInt())).center();
            QCursor::setPos(grid->viewport()->mapToGlobal(at));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            if (!w->isActiveWindow()) {
                // What the window system does for a click into a window that has not the keyboard.
                w->windowHandle()->requestActivate();
            }
            QVERIFY(QTest::qWaitForWindowActive(w));
        } else {
            QCOMPARE(QGuiApplication::focusWindow(), w->windowHandle());
            for (const QChar c : words.at(1)) {
                QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
            }
        }
    }
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab); // takes the last text into its cell
    QCOMPARE(elsewhereBox->text(), QString());
    for (const QString& cell : landed) {
        const QStringList parts = cell.split(u' ');
        const int r = parts.at(0).toInt();
        const int c = parts.at(1).toInt();
        QCOMPARE(grid->textMatrix(r, c), parts.at(2));
        if (c == 0) {
            jerseys[r - 1] = parts.at(2);
        }
    }
    for (int r = 1; r < grid->rows(); ++r) {
        QVERIFY2(grid->textMatrix(r, 0) == jerseys.at(r - 1), qPrintable(QStringLiteral("\"#\" of row %1").arg(r)));
    }
}

QTEST_MAIN(tst_WindowUsability)
#include "tst_WindowUsability.moc"
