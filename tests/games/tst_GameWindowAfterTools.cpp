#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "exchange/ui/frmImport2.h"
#include "frame/AppGlob.h"
#include "games/ui/frmGame.h"
#include "ingame/GameCommands.h"
#include "maintenance/ui/frmTechSupp.h"
#include "platform/ui/Grid.h"
#include "support/FirstPitchersDecide.h"
#include "support/GameToolWindows.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"
#include "support/UiTest.h"

using testsupport::ScriptedGame;

namespace {

QVariant value(const QString& sql, const QVariantList& params = {})
{
    return APPGLOB::gDatabase.queryValue(sql, params);
}

// Each team's standing as stored, "wins-losses", beside the same counted from the Final games.
QString standings()
{
    return value(QStringLiteral("SELECT group_concat(Name || ' ' || Wins || '-' || Losses, ', ') FROM (SELECT * FROM "
                                "Team ORDER BY ID)"))
        .toString();
}

QString standingsOfFinalGames()
{
    return value(QStringLiteral(
                     "SELECT group_concat(Name || ' ' || w || '-' || l, ', ') FROM (SELECT t.Name, (SELECT count(*) "
                     "FROM Game g WHERE g.Status = 'Final' AND g.WinningTeamID = t.ID) AS w, (SELECT count(*) FROM "
                     "Game g WHERE g.Status = 'Final' AND t.ID IN (g.ATeamID, g.HTeamID) AND g.WinningTeamID <> t.ID) "
                     "AS l FROM Team t ORDER BY t.ID)"))
        .toString();
}

} // namespace

class tst_GameWindowAfterTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveWritesNothingBackOverAnotherWindowsChange_data();
    void saveWritesNothingBackOverAnotherWindowsChange();

private:
    // The fixture game scored (a single) and finalized by the board's commands, 1-2-0 at 0-1-0.
    void scoreAndFinalize();
    frmGame& openGames();
    void choose(const char* item);

    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<ScriptedGame> m_game;
    testsupport::GameToolWindows m_windows;
    std::unique_ptr<frmGame> m_games;
};

void tst_GameWindowAfterTools::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_scratch->path());
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    m_game = std::make_unique<ScriptedGame>();
}

void tst_GameWindowAfterTools::cleanup()
{
    m_games.reset();
    m_game.reset();
    const int boxes = (*m_msg)->pending();
    m_msg.reset();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

void tst_GameWindowAfterTools::scoreAndFinalize()
{
    testsupport::FirstPitchersDecide port;
    ingame::GameCommands commands(m_game->engine(), port);
    commands.setGameLoader([this](qint32) { m_game->makeCurrent(); });
    m_game->makeCurrent();
    commands.mnuGameStart_Click();
    m_game->startFirstHalfInning();
    m_game->batterUp();
    m_game->pitches(u"B");
    QVERIFY(m_game->move(
        scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single"), .defense = QStringLiteral("7")}));
    port.lineScore.AR = 1;
    port.lineScore.AH = 2;
    port.lineScore.HH = 1;
    (*m_msg)->expect(QStringLiteral("Game finalized"));
    commands.mnuFinalize_Click();
    QCOMPARE(m_game->current().gsGameStatus(), QStringLiteral("Final"));
}

frmGame& tst_GameWindowAfterTools::openGames()
{
    m_games = std::make_unique<frmGame>(m_windows);
    m_games->show();
    platform::Grid* g = m_games->grdGames;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 2)).center());
    return *m_games;
}

void tst_GameWindowAfterTools::choose(const char* item)
{
    testsupport::chooseMenuItem(
        m_games->findChild<QMenuBar*>(), m_games->mnuEdit, m_games->findChild<QAction*>(QString::fromLatin1(item)));
}

void tst_GameWindowAfterTools::saveWritesNothingBackOverAnotherWindowsChange_data()
{
    QTest::addColumn<QString>("underneath"); // what changes the stored game while the window shows it
    QTest::addColumn<QString>("comments"); // typed into the editor's comments before the Save ("" none)
    QTest::addColumn<bool>("byImport"); // Save run by Edit > Import a Game with nothing imported
    QTest::addColumn<QString>("stored"); // Status, runs and hits, Location, Comments afterwards

    const QString unfinalized = QStringLiteral("In Prog 0-0-0-0|Field 1|");
    const QString moved = QStringLiteral("Final 1-2-0-1|North Field|");
    for (const bool byImport : {false, true}) {
        const QString way = byImport ? QStringLiteral(", Import a Game") : QStringLiteral(", Save");
        QTest::newRow(qPrintable(u"Tech Support Unfinalize" + way)) << "unfinalize"
                                                                    << "" << byImport << unfinalized;
        QTest::newRow(qPrintable(u"Tech Support typed Location" + way)) << "query"
                                                                        << "" << byImport << moved;
    }
    // The editor showing the game as it was read, when no window of it closed: nothing written.
    QTest::newRow("a typed Location while shown, Save") << "elsewhere"
                                                        << "" << false << moved;
    QTest::newRow("a typed Location while shown, comments typed, Save") << "elsewhere"
                                                                        << "rain" << false << moved;
    // Guards: a Final game whose comments the user edits keeps Final and its standing.
    QTest::newRow("nothing, comments typed, Save") << ""
                                                   << "rain" << false << QStringLiteral("Final 1-2-0-1|Field 1|rain");
    QTest::newRow("nothing, comments typed, Import a Game")
        << ""
        << "rain" << true << QStringLiteral("Final 1-2-0-1|Field 1|rain");
}

// Catches the game window writing back what it read before the support editor or a typed statement
// changed the game: a game unfinalized there stored as Final again with its runs (no standing counts
// it; Make Current and Unfinalize would then take it out of the season twice), a Location typed
// there written over with the old one.
void tst_GameWindowAfterTools::saveWritesNothingBackOverAnotherWindowsChange()
{
    QFETCH(QString, underneath);
    QFETCH(QString, comments);
    QFETCH(bool, byImport);
    QFETCH(QString, stored);

    scoreAndFinalize();
    const qint32 id = m_game->gameId();
    QCOMPARE(standings(), standingsOfFinalGames());
    QVERIFY(standings() != value(QStringLiteral("SELECT group_concat(Name || ' 0-0', ', ') FROM Team")).toString());

    frmGame& w = openGames();
    QCOMPARE(w.lblID->text(), QString::number(id));
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Final"));
    const QString location = QStringLiteral("UPDATE Game SET Location = 'North Field' WHERE ID = %1").arg(id);
    if (underneath == u"unfinalize" || underneath == u"query") {
        const bool opened = testsupport::answerModal<frmTechSupp>([this] { choose("mnuTech"); },
            [&](frmTechSupp* tech) {
                QCOMPARE(tech->txtTopGameID->text(), QString::number(id));
                if (underneath == u"unfinalize") {
                    (*m_msg)->expect(QStringLiteral("Stats updated successfully"));
                    (*m_msg)->expect(QStringLiteral("Game updated successfully"));
                    QTest::mouseClick(tech->cmdUnfinalize, Qt::LeftButton);
                } else {
                    tech->txtQuery->setFocus();
                    QTest::keyClicks(tech->txtQuery, location);
                    (*m_msg)->expectPrefix(QStringLiteral("Query executed"));
                    QTest::mouseClick(tech->cmdQuery, Qt::LeftButton);
                }
                QCOMPARE((*m_msg)->pending(), 0);
                QTest::mouseClick(tech->Command1, Qt::LeftButton);
            });
        QVERIFY(opened);
        // The window shows the game as the support editor left it.
        QCOMPARE(
            w.lblStatus->text(), underneath == u"unfinalize" ? QStringLiteral("In Prog") : QStringLiteral("Final"));
        QCOMPARE(w.txtAR->text(), underneath == u"unfinalize" ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(w.txtLocation->text(), stored.section(u'|', 1, 1));
    } else if (underneath == u"elsewhere") {
        APPGLOB::gDatabase.execute(location);
        (*m_msg)->expectPrefix(QStringLiteral("This game was changed in another window after it was shown here "
                                              "(location)."));
    }
    if (!comments.isEmpty()) {
        w.txtComment->setFocus();
        QTest::keyClicks(w.txtComment, comments);
    }

    if (byImport) {
        const bool opened = testsupport::answerModal<frmImport2>([this] { choose("mnuImport"); },
            [](frmImport2* import) { QTest::mouseClick(import->cmdCancel, Qt::LeftButton); });
        QVERIFY(opened);
    } else {
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    }
    QCOMPARE((*m_msg)->pending(), 0);
    QCOMPARE(value(QStringLiteral("SELECT Status || ' ' || AR || '-' || AH || '-' || HR || '-' || HH || '|' || "
                                  "ifnull(Location, '') || '|' || ifnull(Comments, '') FROM Game WHERE ID = ?"),
                 {id})
                 .toString(),
        stored);
    QCOMPARE(standings(), standingsOfFinalGames());
    if (underneath == u"elsewhere") {
        // Refused in words and shown as stored, for the change to be made again over it.
        QCOMPARE(w.lblID->text(), QString::number(id));
        QCOMPARE(w.txtLocation->text(), QStringLiteral("North Field"));
        QCOMPARE(w.txtComment->toPlainText(), QString());
        QCOMPARE((*m_msg)->titles().last(), QStringLiteral("Save Game"));
    } else {
        QVERIFY(w.lblID->text().isEmpty());
    }
}

QTEST_MAIN(tst_GameWindowAfterTools)
#include "tst_GameWindowAfterTools.moc"
