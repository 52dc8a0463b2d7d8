#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "exchange/GameImport.h"
#include "frame/AppGlob.h"
#include "games/ui/GameWindows.h"
#include "games/ui/frmGame.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/ui/Grid.h"
#include "reports/ReportFixture.h"
#include "roster/ui/frmTeam.h"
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

// Puts text on the clipboard and pastes it over what the box holds, by the keys a user presses.
void pasteOver(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    box->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// Texts pasted into the windows, wired as the program wires them, and stored: what a window stores
// must pass the program's own game import in another installation.
class tst_PastedText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastedTextsGoOutAndComeInWhole();

private:
    std::unique_ptr<ReportFixture> m_fixture;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_boxes;
    std::unique_ptr<frmMain> m_board;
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
}

void tst_PastedText::cleanup()
{
    m_board.reset();
    APPGLOB::gDatabase.close();
    QCOMPARE((*m_boxes)->pending(), 0);
    m_boxes.reset();
    m_fixture.reset();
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

QTEST_MAIN(tst_PastedText)
#include "tst_PastedText.moc"
