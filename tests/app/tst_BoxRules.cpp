#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include "app/AppStartup.h"
#include "app/GameWindowsForBoard.h"
#include "board/ui/frmMain.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "games/ui/frmGame.h"
#include "platform/dao/Database.h"
#include "platform/ui/Grid.h"
#include "reports/ReportFixture.h"
#include "roster/ui/frmPlayer.h"
#include "roster/ui/frmTeam.h"
#include "scoring/ScoringEngine.h"
#include "support/MsgBoxScript.h"
#include "support/UiTest.h"

using reportstest::ReportFixture;

namespace {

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

void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Selects the box's whole text, as the next key or paste replaces it.
void selectAllOf(QLineEdit* box)
{
    box->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
}

void paste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// One character reaching the box as the row's way says: typed, pasted, or typed with Alt held.
void enter(QLineEdit* box, const QString& way, const QString& text)
{
    if (way == u"paste") {
        paste(box, text);
        return;
    }
    const Qt::KeyboardModifiers alt = way == u"alt" ? Qt::AltModifier : Qt::NoModifier;
    const QChar c = text.at(0);
    const Qt::Key key = c == u' ' ? Qt::Key_Space
        : c.isLetter()            ? Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'))
                                  : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, box, key, text, alt);
}

// Drops text on the box as a drag from another program ends there.
void drop(QLineEdit* box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
}

} // namespace

// What reaches the one-letter boxes and the boxes with a maximum length, in the windows wired as the
// program wires them, and what the windows store of it.
class tst_BoxRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneLetterBoxesKeepTheirRule_data();
    void oneLetterBoxesKeepTheirRule();
    void droppedLetterKeepsTheRule_data();
    void droppedLetterKeepsTheRule();
    void pastedLettersReachTheBoardAndTheUploadInCapitals();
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

void tst_BoxRules::init()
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
    // The values the boxes start from: each differs from what any row enters.
    APPGLOB::gDatabase.execute(QStringLiteral("UPDATE Game SET HomeSide = 'R' WHERE ID = 1"));
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Player SET Num = '7', Bats = 'S', Throws = 'R', Sex = 'F' WHERE ID = ?"), {ABBOTT});
}

void tst_BoxRules::cleanup()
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

Opened tst_BoxRules::open(const QString& boxName)
{
    Opened o;
    if (boxName == u"txtSide" || boxName == u"txtLocation" || boxName == u"txtTime") {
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
    } else if (boxName == u"txtCity") {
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

QString tst_BoxRules::storedBy(const Opened& opened) const
{
    QTest::mouseClick(opened.save, Qt::LeftButton);
    return APPGLOB::gDatabase.queryValue(opened.stored).toString();
}

void tst_BoxRules::oneLetterBoxesKeepTheirRule_data()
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
void tst_BoxRules::oneLetterBoxesKeepTheirRule()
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

void tst_BoxRules::droppedLetterKeepsTheRule_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("l on Home Side") << "txtSide"
                                    << "l"
                                    << "L" << QString();
    QTest::newRow("x on Home Side") << "txtSide"
                                    << "x"
                                    << "" << QStringLiteral("Must enter L or R");
    QTest::newRow("f on Gender") << "txtGender"
                                 << "f"
                                 << "F" << QString();
    QTest::newRow("q on Bats") << "txtBats"
                               << "q"
                               << "" << QStringLiteral("Must enter L, R, S, or blank");
}

// Catches a letter dropped on an emptied one-letter box that escapes the key rule (kept in lower case,
// or a letter the box does not take kept without its message).
void tst_BoxRules::droppedLetterKeepsTheRule()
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
    drop(o.box, dropped);
    QTRY_COMPARE((*m_boxes)->pending(), 0);
    QCOMPARE(o.box->text(), shown);
}

// Catches a pasted "l" that reaches the board and the upload as typed: the board compares Home Side
// with "L" exactly and drew the home team on the right, and the upload sends Bats, Throws and Sex as
// stored.
void tst_BoxRules::pastedLettersReachTheBoardAndTheUploadInCapitals()
{
    m_board->loadGame(ReportFixture::GAME);
    const bool battingOnRightWithHomeRight = m_board->engine().board().bBattingOnRight;
    m_board->loadGame(0);
    {
        const Opened o = open(QStringLiteral("txtSide"));
        selectAllOf(o.box);
        paste(o.box, QStringLiteral("l"));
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
            selectAllOf(box);
            paste(box, QString::fromLatin1(text));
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

void tst_BoxRules::maximumLengthKeepsWholeCharacters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way"); // how the emoji comes after the letters
    QTest::addColumn<int>("letters");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");

    const QString none;
    QTest::newRow("Location, the pair fits at 30") << "txtLocation"
                                                   << "paste" << 28 << none << QString(28, u'x') + EMOJI;
    QTest::newRow("Location, the pair across 30") << "txtLocation"
                                                  << "paste" << 29 << none << QString(29, u'x');
    QTest::newRow("Location, full at 30") << "txtLocation"
                                          << "paste" << 30 << none << QString(30, u'x');
    QTest::newRow("Location, typed across 30") << "txtLocation"
                                               << "key" << 29 << none << QString(29, u'x');
    QTest::newRow("City, the pair across 30") << "txtCity"
                                              << "paste" << 29 << none << QString(29, u'x');
    QTest::newRow("First Name, the pair across 20") << "txtFName"
                                                    << "paste" << 19 << none << QString(19, u'x');
    QTest::newRow("Time, the pair fits at 10") << "txtTime"
                                               << "paste" << 8 << none << QString(8, u'x') + EMOJI;
    QTest::newRow("Time, the pair across 10") << "txtTime"
                                              << "paste" << 9 << none << QString(9, u'x');
    QTest::newRow("Home Side, the pair across 1")
        << "txtSide"
        << "paste" << 0 << QStringLiteral("Must enter L or R") << QStringLiteral("R");
    QTest::newRow("Home Side, typed across 1")
        << "txtSide"
        << "key" << 0 << QStringLiteral("Must enter L or R") << QStringLiteral("R");
}

// Catches a box whose maximum length cuts a character in two: the half left over is stored as "?"
// (or U+FFFD), in place of the text before the character.
void tst_BoxRules::maximumLengthKeepsWholeCharacters()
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
        paste(o.box, QString(letters, u'x'));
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

QTEST_MAIN(tst_BoxRules)
#include "tst_BoxRules.moc"
