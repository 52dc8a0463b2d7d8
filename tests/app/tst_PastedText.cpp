#include <algorithm>
#include <memory>
#include <string_view>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/AppStartup.h"
#include "app/GameWindowsForBoard.h"
#include "board/ui/frmMain.h"
#include "exchange/GameImport.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/Startup.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/ui/Grid.h"
#include "reports/ReportFixture.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmTeam.h"
#include "scoring/ScoringEngine.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

using reportstest::ReportFixture;

namespace {

using testsupport::openAsWorking;

void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Selects the box's whole text, as the next key or paste replaces it.
void selectAllOf(QWidget* box)
{
    box->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_A, Qt::ControlModifier);
}

// Puts text on the clipboard and pastes it into the box that has the keyboard, at its cursor (over its
// selection), by the keys a user presses.
void paste(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_V, Qt::ControlModifier);
}

// Pastes text over what the box holds.
void pasteOver(QWidget* box, const QString& text)
{
    selectAllOf(box);
    paste(text);
}

const QString EMOJI = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
constexpr qint64 ABBOTT = 1; // a Cubs player

// A window of the program holding the box a row is about, with its save button and where the save
// puts the box's text.
struct Opened
{
    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
    QPushButton* save = nullptr;
    QString stored; // SQL answering the stored value
};

// One character reaching the box that has the keyboard as the row's way says, at its cursor: typed,
// pasted, or typed with Alt held.
void enter(QLineEdit* box, const QString& way, const QString& text)
{
    if (way == u"paste") {
        paste(text);
        return;
    }
    const Qt::KeyboardModifiers alt = way == u"alt" ? Qt::AltModifier : Qt::NoModifier;
    const QChar c = text.at(0);
    const Qt::Key key = c == u' ' ? Qt::Key_Space
        : c.isLetter()            ? Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'))
                                  : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, box, key, text, alt);
}

} // namespace

// Texts pasted, dropped and typed into the windows, wired as the program wires them, and stored: what
// a window stores must pass the program's own game import in another installation, keep the rule of
// a one-letter box and never hold half a character cut at a box's maximum length.
class tst_PastedText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastedTextsGoOutAndComeInWhole();
    void oneLetterBoxesKeepTheirRule_data();
    void oneLetterBoxesKeepTheirRule();
    void droppedLetterKeepsTheRule_data();
    void droppedLetterKeepsTheRule();
    void oneLetterBoxesJudgeTheWholeText_data();
    void oneLetterBoxesJudgeTheWholeText();
    void dropABoxDoesNotKeepWholeLeavesItsSource_data();
    void dropABoxDoesNotKeepWholeLeavesItsSource();
    void pastedLettersReachTheBoardAndTheUploadInCapitals();
    void lettersStoredInLowerCaseReadAsCapitals();
    void maximumLengthKeepsWholeCharacters_data();
    void maximumLengthKeepsWholeCharacters();

private:
    // The window that holds the named box, opened on Game 1, the Cubs or Al Abbott.
    Opened open(const QString& boxName);
    QString storedBy(const Opened& opened) const;

    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    std::unique_ptr<frmMain> m_board;
    std::unique_ptr<app::GameWindowsForBoard> m_gameWindows;
};

void tst_PastedText::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    testsupport::prepareUiTest(m_fixture->tempDir());
    m_boxes = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_boxes)->onFailure = [](const QString& text) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + text));
    };
    m_board = std::make_unique<frmMain>();
    app::wireBoard(*m_board);
    m_gameWindows = std::make_unique<app::GameWindowsForBoard>(*m_board);
    // The values the one-letter boxes start from: each differs from what any row enters.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET HomeSide = 'R' WHERE ID = 1"));
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Player SET Num = '7', Bats = 'S', Throws = 'R', Sex = 'F' WHERE ID = ?"), {ABBOTT});
}

void tst_PastedText::cleanup()
{
    m_gameWindows.reset();
    m_board.reset();
    APPGLOB::gDatabase.close();
    // Torn down before the check, so that a failed one leaves nothing behind for the next row.
    const int pending = (*m_boxes)->pending();
    m_boxes.reset();
    m_fixture.reset();
    QCOMPARE(pending, 0);
}

// Catches a text box that keeps a pasted tab, line break or other control character in a name or
// other one-line text (a team's name, the game's location), or a control character other than line
// breaks and tabs in a text of several lines (comments, umpires): the export takes it without a word
// and the import of every other installation refuses the whole file.
void tst_PastedText::pastedTextsGoOutAndComeInWhole()
{
    {
        frmTeam team;
        showActive(team);
        const QList<QListWidgetItem*> cubs = team.lstTeams->findItems(QStringLiteral("Cubs"), Qt::MatchExactly);
        QCOMPARE(cubs.size(), 1);
        QTest::mouseClick(
            team.lstTeams->viewport(), Qt::LeftButton, {}, team.lstTeams->visualItemRect(cubs.first()).center());
        QCOMPARE(team.txtName->text(), QStringLiteral("Cubs"));
        // A cell and its neighbour copied from a spreadsheet, a line with a stray control character.
        pasteOver(team.txtName, QStringLiteral("\tCubs\x01North \r\n"));
        pasteOver(team.txtComments,
            QStringLiteral("Pitching:\r\n\tAl\x0B"
                           "Abbott\x1B\x7F\r\nBo \x0C Baker"));
        QTest::mouseClick(team.cmdSave, Qt::LeftButton);
    }
    {
        games::NoGameWindows windows;
        frmGame games(windows);
        showActive(games);
        const platform::Grid* list = games.grdGames;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 2)).center());
        QCOMPARE(games.lblID->text(), QString::number(ReportFixture::GAME));
        pasteOver(games.txtLocation, QStringLiteral("Wrigley\tField\r\n"));
        QTest::mouseClick(games.cmdFrame2, Qt::LeftButton);
        pasteOver(games.txtUmpires,
            QStringLiteral("Ann Lee\r\nBob\x01"
                           "Cruz"));
        pasteOver(games.txtComment, QStringLiteral("Rain\x0C delay\r\n\tone hour\x7F"));
        QTest::mouseClick(games.cmdSave, Qt::LeftButton);
    }

    const QString file = QDir(m_fixture->tempDir()).filePath(QStringLiteral("pasted.mdb"));
    QVERIFY(maintenance::exportGame(ReportFixture::GAME, file));
    testsupport::TestDb elsewhere;
    openAsWorking(elsewhere.path());
    qint32 game = 0;
    try {
        game = exchange::importGameExport(exchange::readGameExport(file), exchange::ImportTargets {}).gameId;
    } catch (const dao::Error& e) {
        QFAIL(qPrintable(e.description()));
    }
    const QList<QVariantList> imported = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT t.Name, t.Comments, g.Location, g.umpfirst, g.Comments FROM Game g JOIN Team t ON "
                       "t.ID = g.ATeamID WHERE g.ID = ?"),
        {game});
    QCOMPARE(imported.size(), 1);
    const QStringList expected = {QStringLiteral("Cubs North"),
        QStringLiteral("Pitching:\n\tAl Abbott\nBo Baker"),
        QStringLiteral("Wrigley Field"),
        QStringLiteral("Ann Lee\nBob Cruz"),
        QStringLiteral("Rain delay\n\tone hour")};
    QStringList texts;
    for (const QVariant& v : imported.first()) {
        texts << v.toString();
    }
    QCOMPARE(texts, expected);
}

Opened tst_PastedText::open(const QString& boxName)
{
    Opened o;
    if (boxName == u"txtSide" || boxName == u"txtLocation" || boxName == u"txtTime" || boxName == u"txtAR") {
        auto game = std::make_unique<frmGame>(*m_gameWindows);
        showActive(*game);
        const platform::Grid* list = game->grdGames;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 2)).center());
        o.save = game->cmdSave;
        const QString column = boxName == u"txtSide" ? QStringLiteral("HomeSide")
            : boxName == u"txtLocation"              ? QStringLiteral("Location")
                                                     : QStringLiteral("WhenPlayedTime");
        o.stored = QStringLiteral("SELECT %1 FROM Game WHERE ID = %2").arg(column).arg(ReportFixture::GAME);
        o.window = std::move(game);
    } else if (boxName == u"txtCity" || boxName == u"txtWin") {
        auto team = std::make_unique<frmTeam>();
        showActive(*team);
        const QList<QListWidgetItem*> cubs = team->lstTeams->findItems(QStringLiteral("Cubs"), Qt::MatchExactly);
        QTest::mouseClick(
            team->lstTeams->viewport(), Qt::LeftButton, {}, team->lstTeams->visualItemRect(cubs.value(0)).center());
        o.save = team->cmdSave;
        o.stored = QStringLiteral("SELECT City FROM Team WHERE ID = %1").arg(ReportFixture::CUBS);
        o.window = std::move(team);
    } else {
        auto player = std::make_unique<frmPlayer>(ReportFixture::CUBS);
        showActive(*player);
        const QList<QListWidgetItem*> abbott
            = player->lstPlayers->findItems(QStringLiteral("Al Abbott"), Qt::MatchExactly);
        QTest::mouseClick(player->lstPlayers->viewport(),
            Qt::LeftButton,
            {},
            player->lstPlayers->visualItemRect(abbott.value(0)).center());
        o.save = player->cmdOK;
        const QString column = boxName == u"txtBats" ? QStringLiteral("Bats")
            : boxName == u"txtThrows"                ? QStringLiteral("Throws")
            : boxName == u"txtGender"                ? QStringLiteral("Sex")
                                                     : QStringLiteral("FirstName");
        o.stored = QStringLiteral("SELECT %1 FROM Player WHERE ID = %2").arg(column).arg(ABBOTT);
        o.window = std::move(player);
    }
    o.box = o.window->findChild<QLineEdit*>(boxName);
    return o;
}

QString tst_PastedText::storedBy(const Opened& opened) const
{
    QTest::mouseClick(opened.save, Qt::LeftButton);
    return APPGLOB::gDatabase.queryValue(opened.stored).toString();
}

void tst_PastedText::oneLetterBoxesKeepTheirRule_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown"); // the box's text afterwards
    QTest::addColumn<QString>("refusal"); // the message, empty when the character is taken
    QTest::addColumn<QString>("stored");

    const QString side = QStringLiteral("Must enter L or R");
    const QString bats = QStringLiteral("Must enter L, R, S, or blank");
    const QString throws = QStringLiteral("Must enter L, R, or blank");
    const QString gender = QStringLiteral("Must enter M, F, or blank");

    // Home Side starts "R", Bats "S", Throws "R", Gender "F"; a blank left in Bats or Throws is
    // stored as "R", in Gender as "M".
    const struct
    {
        const char* box;
        const char* entered;
        const char* shown;
        QString refusal;
        const char* stored;
    } rows[] = {
        {"txtSide", "l", "L", {}, "L"},
        {"txtSide", "x", "R", side, "R"},
        {"txtSide", "L", "L", {}, "L"},
        {"txtSide", " ", "R", side, "R"},
        {"txtBats", "l", "L", {}, "L"},
        {"txtBats", "x", "S", bats, "S"},
        {"txtBats", "L", "L", {}, "L"},
        {"txtBats", " ", " ", {}, "R"},
        {"txtThrows", "l", "L", {}, "L"},
        {"txtThrows", "x", "R", throws, "R"},
        {"txtThrows", "L", "L", {}, "L"},
        {"txtThrows", " ", " ", {}, "R"},
        {"txtGender", "l", "F", gender, "F"},
        {"txtGender", "x", "F", gender, "F"},
        {"txtGender", "L", "F", gender, "F"},
        {"txtGender", " ", " ", {}, "M"},
    };

    for (const char* way : {"key", "paste", "alt"}) {
        for (const auto& r : rows) {
            QTest::addRow("%s %s '%s'", r.box, way, r.entered)
                << QString::fromLatin1(r.box) << QString::fromLatin1(way) << QString::fromLatin1(r.entered)
                << QString::fromLatin1(r.shown) << r.refusal << QString::fromLatin1(r.stored);
        }
    }
}

// Catches a character that reaches Home Side, Bats, Throws or Gender past the key rule: a pasted or
// Alt-typed "l" stored in lower case (the board compares "L" exactly), any other letter stored, or
// a refusal without its message or shown more than once.
void tst_PastedText::oneLetterBoxesKeepTheirRule()
{
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);

    const Opened o = open(box);
    QVERIFY(o.box);
    selectAllOf(o.box);
    if (!refusal.isEmpty()) {
        (*m_boxes)->expect(refusal);
    }
    const qsizetype before = (*m_boxes)->shown().size();
    enter(o.box, way, entered);
    QTRY_COMPARE((*m_boxes)->pending(), 0);
    QCoreApplication::processEvents();
    QCOMPARE((*m_boxes)->shown().size(), before + (refusal.isEmpty() ? 0 : 1));
    QCOMPARE(o.box->text(), shown);
    QCOMPARE(storedBy(o), stored);
}

void tst_PastedText::droppedLetterKeepsTheRule_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal");

    const struct
    {
        const char* box;
        const char* dropped;
        const char* shown;
        const char* refusal;
    } rows[] = {
        {"txtSide", "l", "L", ""},
        {"txtSide", "x", "", "Must enter L or R"},
        {"txtGender", "f", "F", ""},
        {"txtBats", "q", "", "Must enter L, R, S, or blank"},
    };

    for (const auto& r : rows) {
        QTest::addRow("%s on %s", r.dropped, r.box) << QString::fromLatin1(r.box) << QString::fromLatin1(r.dropped)
                                                    << QString::fromLatin1(r.shown) << QString::fromLatin1(r.refusal);
    }
}

// Catches a letter dropped on an emptied one-letter box that escapes the key rule (kept in lower case,
// or a letter the box does not take kept without its message).
void tst_PastedText::droppedLetterKeepsTheRule()
{
    QFETCH(QString, box);
    QFETCH(QString, dropped);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);

    const Opened o = open(box);
    QVERIFY(o.box);
    selectAllOf(o.box);
    QTest::keyClick(o.box, Qt::Key_Delete);
    if (!refusal.isEmpty()) {
        (*m_boxes)->expect(refusal);
    }
    testsupport::dropText(o.box, dropped);
    QTRY_COMPARE((*m_boxes)->pending(), 0);
    QCOMPARE(o.box->text(), shown);
}

void tst_PastedText::oneLetterBoxesJudgeTheWholeText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown"); // the box's text afterwards
    QTest::addColumn<QString>("refusal"); // the message, empty when the text is taken
    QTest::addColumn<QString>("stored");

    const struct
    {
        const char* box;
        const char* held; // what the box shows at first
        const char* blank; // what Save stores for a blank box
        QString message;
    } boxes[] = {
        {"txtSide", "R", "R", QStringLiteral("Must enter L or R")},
        {"txtBats", "S", "R", QStringLiteral("Must enter L, R, S, or blank")},
        {"txtThrows", "R", "R", QStringLiteral("Must enter L, R, or blank")},
        {"txtGender", "F", "M", QStringLiteral("Must enter M, F, or blank")},
    };

    // What the box takes of the text; nullptr where it refuses it.
    const struct
    {
        const char* box;
        const char* entered;
        const char* taken;
    } rows[] = {
        {"txtSide", " l", "L"},
        {"txtSide", "l ", "L"},
        {"txtSide", "rl", nullptr},
        {"txtSide", "LR", nullptr},
        {"txtSide", "x", nullptr},
        {"txtSide", " ", nullptr},
        {"txtBats", " l", "L"},
        {"txtBats", "l ", "L"},
        {"txtBats", "rl", nullptr},
        {"txtBats", "LR", nullptr},
        {"txtBats", "x", nullptr},
        {"txtBats", " ", " "},
        {"txtThrows", " l", "L"},
        {"txtThrows", "LR", nullptr},
        {"txtGender", " m ", "M"},
        {"txtGender", " l", nullptr},
    };

    // A paste (by its keys or the box's menu) replaces the whole text; a middle click and a drop go
    // to a place in the box, which takes a character only when it is empty.
    for (const char* way : {"paste", "menu", "middle", "drop"}) {
        const bool over = way == std::string_view("paste") || way == std::string_view("menu");
        for (const auto& r : rows) {
            const auto box = std::find_if(
                std::begin(boxes), std::end(boxes), [&r](const auto& b) { return std::string_view(b.box) == r.box; });
            const QString held = over ? QString::fromLatin1(box->held) : QString();
            const QString shown = r.taken ? QString::fromLatin1(r.taken) : held;
            const QString stored = shown.trimmed().isEmpty() ? QString::fromLatin1(box->blank) : shown;
            QTest::addRow("%s %s '%s'", r.box, way, r.entered)
                << QString::fromLatin1(r.box) << QString::fromLatin1(way) << QString::fromLatin1(r.entered) << shown
                << (r.taken ? QString() : box->message) << stored;
        }
    }
}

// Catches a one-letter box that cuts a paste, a middle click or a drop to its one character before the
// letter rule sees it: " l" pasted into Bats left a blank without a word and was stored as "R", "rl"
// in Home Side became "R" and "LR" became "L".
void tst_PastedText::oneLetterBoxesJudgeTheWholeText()
{
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);

    if (way == u"middle" && !QGuiApplication::clipboard()->supportsSelection()) {
        QSKIP("this platform has no selection to paste by a middle click; the run under X has");
    }
    const Opened o = open(box);
    QVERIFY(o.box);
    selectAllOf(o.box);
    if (way == u"middle" || way == u"drop") {
        QTest::keyClick(o.box, Qt::Key_Delete);
    }
    if (!refusal.isEmpty()) {
        (*m_boxes)->expect(refusal);
    }
    const qsizetype before = (*m_boxes)->shown().size();
    if (way == u"paste") {
        paste(entered);
    } else if (way == u"menu") {
        QGuiApplication::clipboard()->setText(entered);
        const QPoint at = o.box->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, o.box->mapToGlobal(at));
        QApplication::sendEvent(o.box, &menuEvent);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        const QList<QAction*> items = menu->actions();
        const auto pasteItem = std::find_if(items.begin(), items.end(), [](const QAction* a) {
            return a->text().startsWith(QStringLiteral("&Paste"));
        });
        QVERIFY(pasteItem != items.end());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*pasteItem).center());
    } else if (way == u"middle") {
        QGuiApplication::clipboard()->setText(entered, QClipboard::Selection);
        QTest::mouseClick(o.box, Qt::MiddleButton, {}, o.box->rect().center());
    } else {
        testsupport::dropText(o.box, entered);
    }
    QTRY_COMPARE((*m_boxes)->pending(), 0);
    QCoreApplication::processEvents();
    QCOMPARE((*m_boxes)->shown().size(), before + (refusal.isEmpty() ? 0 : 1));
    QCOMPARE(o.box->text(), shown);
    QCOMPARE(storedBy(o), stored);
}

void tst_PastedText::dropABoxDoesNotKeepWholeLeavesItsSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("moves"); // the box keeps the text whole, so it leaves its source
    QTest::addColumn<QString>("stored"); // SQL answering the source's stored text

    const QString player = QStringLiteral("SELECT Comments FROM Player WHERE ID = %1").arg(ABBOTT);
    const QString team = QStringLiteral("SELECT Comments FROM Team WHERE ID = %1").arg(ReportFixture::CUBS);
    const QString elsewhere; // a text of another window: nothing stores it

    const struct
    {
        const char* name;
        const char* source;
        const char* target;
        const char* text;
        const char* refusal;
        bool moves;
        const QString& stored;
    } rows[] = {
        {"xyz on Throws", "txtComments", "txtThrows", "xyz", "Must enter L, R, or blank", false, player},
        {"12ab on Number", "txtComments", "txtNo", "12ab", "", false, player},
        {"xyz on Age", "txtComments", "txtAge", "xyz", "", false, player},
        {"12ab on Wins", "txtComments", "txtWin", "12ab", "", false, team},
        {"12ab on visitors' runs", "elsewhere", "txtAR", "12ab", "", false, elsewhere},
        {"xyz on Home Side", "elsewhere", "txtSide", "xyz", "Must enter L or R", false, elsewhere},
        {"5 on Age, kept whole", "txtComments", "txtAge", "5", "", true, player},
    };

    for (const auto& r : rows) {
        QTest::newRow(r.name) << QString::fromLatin1(r.source) << QString::fromLatin1(r.target)
                              << QString::fromLatin1(r.text) << QString::fromLatin1(r.refusal) << r.moves << r.stored;
    }
}

// Catches a drop that a box refuses, or keeps only part of, carried out as a move at its source: "xyz"
// dragged from Comments onto Throws showed the refusal and was gone from Comments, which was then saved
// empty; "12ab" dropped on a digits box kept "12" and took "12ab" away.
void tst_PastedText::dropABoxDoesNotKeepWholeLeavesItsSource()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(bool, moves);
    QFETCH(QString, stored);

    const Opened o = open(target);
    QVERIFY(o.box);
    // The game's runs and Home Side stand on a page of their own; their text comes from another window.
    QPlainTextEdit elsewhere;
    QWidget* from = o.window->findChild<QWidget*>(source);
    if (source == u"elsewhere") {
        elsewhere.move(o.window->frameGeometry().topRight() + QPoint(20, 0));
        showActive(elsewhere);
        from = &elsewhere;
    }
    QVERIFY(from);
    selectAllOf(from);
    QTest::keyClicks(from, text);
    selectAllOf(from);
    if (!refusal.isEmpty()) {
        (*m_boxes)->expect(refusal);
    }
    QCOMPARE(testsupport::dragSelectedText(from, o.box), moves);
    QTRY_COMPARE((*m_boxes)->pending(), 0);
    if (stored.isEmpty()) {
        QCOMPARE(elsewhere.toPlainText(), text);
        return;
    }
    QTest::mouseClick(o.save, Qt::LeftButton);
    QCOMPARE(APPGLOB::gDatabase.queryValue(stored).toString(), moves ? QString() : text);
}

// Catches a pasted "l" that reaches the board and the upload as typed: the board compares Home Side
// with "L" exactly and drew the home team on the right, and the upload sends Bats, Throws and Sex as
// stored.
void tst_PastedText::pastedLettersReachTheBoardAndTheUploadInCapitals()
{
    m_board->loadGame(ReportFixture::GAME);
    const bool battingOnRightWithHomeRight = m_board->engine().board().bBattingOnRight;
    m_board->loadGame(0);
    {
        const Opened o = open(QStringLiteral("txtSide"));
        pasteOver(o.box, QStringLiteral("l"));
        QCOMPARE(storedBy(o), QStringLiteral("L"));
    }
    m_board->loadGame(ReportFixture::GAME);
    QCOMPARE(m_board->engine().board().bBattingOnRight, !battingOnRightWithHomeRight);

    {
        const Opened o = open(QStringLiteral("txtBats"));
        auto* player = static_cast<frmPlayer*>(o.window.get());
        const std::pair<QLineEdit*, const char*> pasted[]
            = {{player->txtBats, "l"}, {player->txtThrows, "l"}, {player->txtGender, "f"}};
        for (const auto& [box, text] : pasted) {
            pasteOver(box, QString::fromLatin1(text));
        }
        QTest::mouseClick(o.save, Qt::LeftButton);
    }
    const QString file = QDir(m_fixture->tempDir()).filePath(QStringLiteral("upload.txt"));
    QVERIFY(exchange::writeUpload(APPGLOB::gDatabase, {ReportFixture::GAME}, file).failure.isEmpty());
    QString abbott;
    for (const QString& line : ReportFixture::fileLines(file)) {
        if (line.startsWith(QStringLiteral("3,")) && line.contains(QStringLiteral("Abbott"))) {
            abbott = line;
        }
    }
    const QStringList fields = abbott.split(u',');
    QVERIFY2(fields.size() > 10, qPrintable(abbott));
    QCOMPARE(fields.mid(8, 3).join(u','), QStringLiteral("\"L\",\"L\",\"F\""));
}

// Catches a one-letter value that a paste stored in lower case before the letter rules and that stays
// so: the board drew the home team of a Home Side "l" on the right (it compared with "L" exactly), and
// the game and player windows showed such a letter and saved it again as it was. The file is of
// today's version, as the program before wrote it; the next start of the program finds the letters.
void tst_PastedText::lettersStoredInLowerCaseReadAsCapitals()
{
    const auto battingOnRightFor = [this](const QString& homeSide) {
        APPGLOB::gDatabase.execute(
            QStringLiteral("UPDATE Game SET HomeSide = ? WHERE ID = ?"), {homeSide, qint64(ReportFixture::GAME)});
        m_board->loadGame(ReportFixture::GAME);
        const bool onRight = m_board->engine().board().bBattingOnRight;
        m_board->loadGame(0);
        return onRight;
    };
    const bool homeLeft = battingOnRightFor(QStringLiteral("L"));
    QVERIFY(battingOnRightFor(QStringLiteral("R")) != homeLeft);
    QCOMPARE(battingOnRightFor(QStringLiteral("l")), homeLeft);

    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Player SET Bats = 'l', Throws = 'r', Sex = 'f' WHERE ID = ?"), {ABBOTT});
    const QString path = APPGLOB::gDatabase.path();
    APPGLOB::gDatabase.close();
    const frame::OpenResult opened = frame::openWorkingDatabase(APPGLOB::gDatabase, path);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    const QVariantList stored = APPGLOB::gDatabase
                                    .queryRows(QStringLiteral("SELECT g.HomeSide, p.Bats, p.Throws, p.Sex FROM Game g, "
                                                              "Player p WHERE g.ID = ? AND p.ID = ?"),
                                        {qint64(ReportFixture::GAME), ABBOTT})
                                    .value(0);
    QStringList letters;
    for (const QVariant& v : stored) {
        letters << v.toString();
    }
    QCOMPARE(letters.join(u','), QStringLiteral("L,L,R,F"));
    const Opened game = open(QStringLiteral("txtSide"));
    QCOMPARE(game.box->text(), QStringLiteral("L"));
}

void tst_PastedText::maximumLengthKeepsWholeCharacters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way"); // how the emoji comes after the letters
    QTest::addColumn<int>("letters");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");

    const QString side = QStringLiteral("Must enter L or R");

    const struct
    {
        const char* name;
        const char* box;
        const char* way;
        int letters;
        QString refusal;
        QString stored;
    } rows[] = {
        {"Location, the pair fits at 30", "txtLocation", "paste", 28, {}, QString(28, u'x') + EMOJI},
        {"Location, the pair across 30", "txtLocation", "paste", 29, {}, QString(29, u'x')},
        {"Location, full at 30", "txtLocation", "paste", 30, {}, QString(30, u'x')},
        {"Location, typed across 30", "txtLocation", "key", 29, {}, QString(29, u'x')},
        {"City, the pair across 30", "txtCity", "paste", 29, {}, QString(29, u'x')},
        {"First Name, the pair across 20", "txtFName", "paste", 19, {}, QString(19, u'x')},
        {"Time, the pair fits at 10", "txtTime", "paste", 8, {}, QString(8, u'x') + EMOJI},
        {"Time, the pair across 10", "txtTime", "paste", 9, {}, QString(9, u'x')},
        {"Home Side, the pair across 1", "txtSide", "paste", 0, side, QStringLiteral("R")},
        {"Home Side, typed across 1", "txtSide", "key", 0, side, QStringLiteral("R")},
    };

    for (const auto& r : rows) {
        QTest::newRow(r.name) << QString::fromLatin1(r.box) << QString::fromLatin1(r.way) << r.letters << r.refusal
                              << r.stored;
    }
}

// Catches a box whose maximum length cuts a character in two: the half left over is stored as "?"
// (or U+FFFD), in place of the text before the character.
void tst_PastedText::maximumLengthKeepsWholeCharacters()
{
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(int, letters);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);

    const Opened o = open(box);
    QVERIFY(o.box);
    selectAllOf(o.box);
    if (letters > 0) {
        paste(QString(letters, u'x'));
    }
    if (!refusal.isEmpty()) {
        (*m_boxes)->expect(refusal);
    }
    enter(o.box, way, EMOJI);
    QTRY_COMPARE((*m_boxes)->pending(), 0);
    const QString kept = storedBy(o);
    QVERIFY2(!kept.contains(u'?') && !kept.contains(QChar::ReplacementCharacter), qPrintable(kept));
    QCOMPARE(kept, stored);
}

QTEST_MAIN(tst_PastedText)
#include "tst_PastedText.moc"
