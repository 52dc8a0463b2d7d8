#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "WorkingDbFixture.h"
#include "exchange/RosterImport.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/CurrentGameId.h"
#include "frame/Startup.h"
#include "games/GameEdit.h"
#include "games/HandStats.h"
#include "maintenance/ui/frmTechSupp.h"
#include "roster/GameDeletion.h"
#include "roster/LeagueRecords.h"
#include "statistics/StatCalc.h"
#include "support/FileRuleLayer.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

#include <sys/stat.h>

class tst_frmTechSupp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goToFindsByGameOrById();
    void nextAndPrevStopAtBothEnds();
    void saveWritesTheShownRow();
    void queriesReportHowTheyRan();
    void printGameHeadsThePagesAndRunsOn();
    void unfinalizeTakesAFinalGameOutOfTheSeason();
    void standingsFollowTheFinalGamesAfterATakeOut_data();
    void standingsFollowTheFinalGamesAfterATakeOut();

private:
    frmTechSupp* open(qint32 gameId);
    void click(QPushButton* button);
    void type(QLineEdit* box, const QString& text);
    QVariant value(const QString& sql);
    // Each team's "Name Wins-Losses-Ties": stored, or as its Final games make it.
    QStringList standings(bool stored);

    testsupport::WorkingDbFixture m_db;
    QPointer<frmTechSupp> m_editor;
    QList<qint32> m_loaded;
};

void tst_frmTechSupp::init()
{
    m_loaded.clear();
    QVERIFY(m_db.start());
    dao::Database& d = APPGLOB::gDatabase;
    d.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 7)"));
    d.execute(QStringLiteral("INSERT INTO Team (ID, Name, LeagueID) VALUES (1, 'Hawks', 1), (2, 'Owls', 1)"));
    d.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name) VALUES (11, 1, 'Ann'), (21, 2, 'Bea')"));
    d.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, HTeamID, AR, AH, HR, HH, Status) VALUES "
                             "(1, 1, 2, 3, 5, 1, 2, 'Complete'), (2, 2, 1, 0, 0, 0, 0, 'Sched')"));
    // Play 6 belongs to game 1: by game the order is 1 2 3 6 4 5.
    d.execute(QStringLiteral("INSERT INTO Play (ID, GameID, Codes, \"Desc\", PlayerID) VALUES "
                             "(1, 1, 'S', 'Single', '11'), (2, 1, 'B', 'Ball', '21'), (3, 1, 'K', 'Strike', '21'), "
                             "(4, 2, 'B', 'Ball', '11'), (5, 2, 'S', 'Single', '11'), (6, 1, 'H', 'Homer', '11')"));
    d.execute(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatHits, StatAtBats) "
                             "VALUES (1, 1, 11, 'Player', 'Game', 2, 4)"));
}

void tst_frmTechSupp::cleanup()
{
    delete m_editor;
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

frmTechSupp* tst_frmTechSupp::open(qint32 gameId)
{
    m_editor = new frmTechSupp(gameId, [this](qint32 id) { m_loaded << id; });
    m_editor->show();
    m_editor->activateWindow();
    if (!QTest::qWaitForWindowActive(m_editor)) {
        return nullptr;
    }
    return m_editor;
}

void tst_frmTechSupp::click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_frmTechSupp::type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

QVariant tst_frmTechSupp::value(const QString& sql)
{
    return APPGLOB::gDatabase.queryValue(sql);
}

QStringList tst_frmTechSupp::standings(bool stored)
{
    // Seen from each team: a game it visited compares AR with HR, one at home HR with AR.
    const QString sql = stored
        ? QStringLiteral("SELECT Name || ' ' || Wins || '-' || Losses || '-' || Ties FROM Team ORDER BY ID")
        : QStringLiteral("SELECT t.Name || ' ' || coalesce(sum(CASE WHEN g.ATeamID = t.ID THEN g.AR > g.HR ELSE "
                         "g.HR > g.AR END), 0) || '-' || coalesce(sum(CASE WHEN g.ATeamID = t.ID THEN g.AR < g.HR "
                         "ELSE g.HR < g.AR END), 0) || '-' || coalesce(sum(g.AR = g.HR), 0) FROM Team t LEFT JOIN "
                         "Game g ON g.Status = 'Final' AND t.ID IN (g.ATeamID, g.HTeamID) GROUP BY t.ID ORDER BY t.ID");
    QStringList rows;
    for (const auto& r : APPGLOB::gDatabase.queryRows(sql)) {
        rows << r.at(0).toString();
    }
    return rows;
}

// Catches Go To reading the wrong box first, a miss that changes the shown row, or Next going on
// after a miss.
void tst_frmTechSupp::goToFindsByGameOrById()
{
    QVERIFY(open(2));
    QCOMPARE(m_editor->txtTopGameID->text(), QStringLiteral("2"));
    QCOMPARE(m_editor->txtID->text(), QString());
    click(m_editor->cmdGoTo);
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("4"));
    type(m_editor->txtTopID, QStringLiteral("6")); // an id wins over the game
    click(m_editor->cmdGoTo);
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("6"));
    QCOMPARE(m_editor->txtDescription->text(), QStringLiteral("Homer"));
    type(m_editor->txtTopID, QStringLiteral("99"));
    m_db.msg().expect(QStringLiteral("No matching records found"));
    click(m_editor->cmdGoTo);
    QCOMPARE(m_db.msg().titles().last(), QStringLiteral("Tech Support GoTo"));
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("6"));
    click(m_editor->cmdNext);
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("6"));
}

// Catches Next or Prev leaving the order they were given, or running off either end.
void tst_frmTechSupp::nextAndPrevStopAtBothEnds()
{
    QVERIFY(open(1));
    click(m_editor->cmdNext); // before any Go To the first row is current: Next shows the second
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("2"));
    click(m_editor->cmdGoTo);
    QStringList seen {m_editor->txtID->text()};
    for (int i = 0; i < 6; ++i) {
        click(m_editor->cmdNext);
        seen << m_editor->txtID->text();
    }
    QCOMPARE(seen.join(u' '), QStringLiteral("1 2 3 6 4 5 5"));
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        click(m_editor->cmdPrev);
        seen << m_editor->txtID->text();
    }
    QCOMPARE(seen.join(u' '), QStringLiteral("4 6 3 2 1 1"));
    type(m_editor->txtTopID, QStringLiteral("5"));
    click(m_editor->cmdGoTo);
    click(m_editor->cmdPrev); // by id now
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("4"));
}

// Catches Save writing another row, changing the id, storing letters in a number column, or leaving
// the board on stale rows.
void tst_frmTechSupp::saveWritesTheShownRow()
{
    frame::setCurrentGameSource([] { return frame::CurrentGameView {1, QString()}; });
    QVERIFY(open(1));
    type(m_editor->txtTopID, QStringLiteral("2"));
    click(m_editor->cmdGoTo);
    type(m_editor->txtGameID, QStringLiteral("2"));
    type(m_editor->txtCodes, QStringLiteral("F"));
    type(m_editor->txtNumber, QStringLiteral("7"));
    click(m_editor->cmdSave);
    QCOMPARE(
        APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID, GameID, Codes, Num, \"Desc\" FROM Play WHERE ID = 2"))
            .value(0),
        (QVariantList {2, 2, QStringLiteral("F"), 7, QStringLiteral("Ball")}));
    QCOMPARE(m_loaded, QList<qint32> {1});

    type(m_editor->txtNumber, QStringLiteral("seven"));
    type(m_editor->txtCodes, QStringLiteral("X"));
    m_db.msg().expectPrefix(QStringLiteral("Error during Save\r\n"));
    click(m_editor->cmdSave);
    QCOMPARE(value(QStringLiteral("SELECT Codes FROM Play WHERE ID = 2")).toString(), QStringLiteral("F"));
    QCOMPARE(m_editor->txtNumber->text(), QStringLiteral("seven"));
}

// Catches a statement whose outcome is not reported, a SELECT that passes, or an empty box that
// says anything.
void tst_frmTechSupp::queriesReportHowTheyRan()
{
    QVERIFY(open(1));
    QTest::keyClicks(m_editor->txtQuery, QStringLiteral("UPDATE Play SET Codes = 'W' WHERE GameID = 2"));
    m_db.msg().expect(QStringLiteral("Query executed normally"));
    click(m_editor->cmdQuery);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Play WHERE Codes = 'W'")).toInt(), 2);
    m_editor->txtQuery->clear();
    QTest::keyClicks(m_editor->txtQuery, QStringLiteral("select * from Play"));
    m_db.msg().expect(
        QStringLiteral("Error executing query\r\n3065:  Cannot execute a select query. \"select * from "
                       "Play\" returns rows, which this box does not show. Nothing of the text was run."));
    click(m_editor->cmdQuery);
    m_editor->txtQuery->clear();
    QTest::keyClicks(m_editor->txtQuery, QStringLiteral("   "));
    click(m_editor->cmdQuery); // nothing, no message
    QCOMPARE(m_db.msg().titles(), (QStringList {QStringLiteral("Tech Support"), QStringLiteral("Tech Support")}));
}

// Catches a printout without its heading line, rows of another game, or a long game cut at one page.
void tst_frmTechSupp::printGameHeadsThePagesAndRunsOn()
{
    const QStringList lines = frmTechSupp::fmPlayLines(1);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(),
        QStringLiteral(" id | gameid | codes | desc | num | basefrom | baseto | pos | playerid | battingorder |"));
    QCOMPARE(lines.at(1), QStringLiteral("1 | 1 | S | Single | 0 | 0 | 0 | 0 | 11 | 0 | "));
    QCOMPARE(frmTechSupp::fmPlayLines(3).size(), 1); // no rows: the heading alone

    for (int i = 0; i < 150; ++i) {
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\") VALUES (3, 'B', 'Ball')"));
    }
    QVERIFY(open(3));
    QString pdf = m_db.filePath(QStringLiteral("plays.pdf"));
    m_editor->choosePrinter = [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    click(m_editor->cmdPrintGame);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const int pages
        = int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

    // Printed to a file that is a link to the database, the database would be overwritten.
    QFile::remove(pdf);
    const QString db = m_db.filePath(QStringLiteral("tally.mdb"));
    QVERIFY(QFile::link(db, pdf));
    QFile dbFile(db);
    QVERIFY(dbFile.open(QIODevice::ReadOnly));
    const QByteArray before = dbFile.readAll();
    dbFile.close();
    m_db.msg().expect(QStringLiteral("Error printing tech support play log\r\n3:  ") + pdf
        + QStringLiteral(" is the Tallyvane database, its journal or a link to one of them; it is not written."));
    click(m_editor->cmdPrintGame);
    QVERIFY(dbFile.open(QIODevice::ReadOnly));
    QCOMPARE(dbFile.readAll(), before);
    QVERIFY(QFileInfo(pdf).isSymLink());

    // Printed into a folder the user cannot write (the file calls stand in for its mode where the
    // tests run as root), the message names that folder, not the printer.
    const QString folder = m_db.filePath(QStringLiteral("read-only"));
    QVERIFY(QDir().mkpath(folder));
    pdf = QDir(folder).filePath(QStringLiteral("plays.pdf"));
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    m_db.msg().expect(QStringLiteral("Error printing tech support play log\r\n3:  The folder %1 cannot be written: "
                                     "Permission denied.")
                          .arg(folder));
    {
        const testsupport::FileRuleLayer readOnly({.createError = EACCES});
        click(m_editor->cmdPrintGame);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    type(m_editor->txtTopGameID, QString());
    QFile::remove(pdf);
    click(m_editor->cmdPrintGame); // no game: nothing printed
    QVERIFY(!QFile::exists(pdf));
}

// Catches a take-out that leaves the season or the standings counting the game, a game not set back
// to "In Prog" with no runs, or one taken out that was never added.
void tst_frmTechSupp::unfinalizeTakesAFinalGameOutOfTheSeason()
{
    QVERIFY(STATCALC::fmAccumulateStats(1, true, false));
    QCOMPARE(value(QStringLiteral("SELECT Status FROM Game WHERE ID = 1")).toString(), QStringLiteral("Final"));
    QCOMPARE(value(QStringLiteral("SELECT StatHits FROM StatsYTD WHERE PlayerID = 11")).toInt(), 2);
    QCOMPARE(value(QStringLiteral("SELECT Wins FROM Team WHERE ID = 1")).toInt(), 1);

    QVERIFY(open(1));
    m_db.msg().expect(QStringLiteral("Stats updated successfully"));
    m_db.msg().expect(QStringLiteral("Game updated successfully"));
    click(m_editor->cmdUnfinalize);
    QCOMPARE(
        APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Status, AR, AH, AE, HR, HH, HE FROM Game WHERE ID = 1"))
            .value(0),
        (QVariantList {QStringLiteral("In Prog"), 0, 0, 0, 0, 0, 0}));
    QCOMPARE(value(QStringLiteral("SELECT coalesce(sum(StatHits), 0) FROM StatsYTD WHERE PlayerID = 11")).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT Wins FROM Team WHERE ID = 1")).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT Losses FROM Team WHERE ID = 2")).toInt(), 0);

    // Once more, or for a game that is not final: refused, nothing subtracted.
    m_db.msg().expectPrefix(QStringLiteral("Only a finalized game can be unfinalized."));
    click(m_editor->cmdUnfinalize);
    type(m_editor->txtTopGameID, QStringLiteral("2"));
    m_db.msg().expectPrefix(QStringLiteral("Only a finalized game can be unfinalized."));
    click(m_editor->cmdUnfinalize);
    QCOMPARE(value(QStringLiteral("SELECT Status FROM Game WHERE ID = 2")).toString(), QStringLiteral("Sched"));
    type(m_editor->txtTopID, QStringLiteral("4")); // the Play table is still there
    click(m_editor->cmdGoTo);
    QCOMPARE(m_editor->txtID->text(), QStringLiteral("4"));
}

void tst_frmTechSupp::standingsFollowTheFinalGamesAfterATakeOut_data()
{
    // The game taken out: entered by hand ("hand"), entered by hand for the Jays of Valley at the
    // Hawks ("cross"), or a download's played game ("download").
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("takeOut"); // "delete", "unfinalize", "download again" (another score)
    QTest::addColumn<bool>("calcBoth"); // Calc of both leagues, else of Metro alone
    const QString hand = QStringLiteral("hand");
    const QString cross = QStringLiteral("cross");
    const QString download = QStringLiteral("download");
    const QString del = QStringLiteral("delete");
    const QString unfinalize = QStringLiteral("unfinalize");
    QTest::newRow("hand-entered game deleted") << hand << del << true;
    QTest::newRow("hand-entered game unfinalized") << hand << unfinalize << true;
    QTest::newRow("downloaded game deleted") << download << del << true;
    QTest::newRow("downloaded game unfinalized") << download << unfinalize << true;
    QTest::newRow("downloaded game downloaded again") << download << QStringLiteral("download again") << true;
    QTest::newRow("game of two leagues deleted") << cross << del << true;
    QTest::newRow("game of two leagues deleted, one league calculated") << cross << del << false;
}

// Catches stored standings that no longer say what the Final games say after Calc and a deletion or
// an unfinalize of a game made Final without a standings outcome (statistics entered by hand, a
// download's played game), after a second download rewrote such a game, or after Calc of one league
// counted a game against a team of another; and an upload that names no winner for a counted game.
void tst_frmTechSupp::standingsFollowTheFinalGamesAfterATakeOut()
{
    QFETCH(QString, game);
    QFETCH(QString, takeOut);
    QFETCH(bool, calcBoth);
    dao::Database& d = APPGLOB::gDatabase;
    d.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Valley', 7)"));
    d.execute(QStringLiteral("INSERT INTO Team (ID, Name, LeagueID) VALUES (3, 'Jays', 2)"));
    d.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name) VALUES (31, 3, 'Cy')"));
    // Game 1 (Hawks 3, Owls 1) finalized; then games entered by hand in the game window (New, the
    // runs, Save, View/Edit Player Stats) and a played game of a download (Owls at Hawks).
    QVERIFY(STATCALC::fmAccumulateStats(1, true, false));
    const auto byHand = [](const QString& date, qint32 visitor, qint32 home, qint32 ar, qint32 hr) {
        games::GameEdit e;
        e.date = date;
        e.visitorId = visitor;
        e.homeId = home;
        e.homeSide = QStringLiteral("L");
        e.ar = ar;
        e.hr = hr;
        const qint32 id = games::saveGame(e);
        games::prepareHandStats(id);
        return id;
    };
    const qint32 hand = byHand(QStringLiteral("5/10/2024"), 1, 2, 5, 3);
    const qint32 cross = byHand(QStringLiteral("5/14/2024"), 3, 1, 6, 2);
    const auto downloadGame = [&d](const char* ar, const char* hr, const char* winner) {
        const QByteArray file = QByteArray("1,\"1001\",\"Metro\",\"7\",\"\"\r\n"
                                           "2,\"501\",\"1001\",\"Hawks\",\"\",\"\",\"\",\"\"\r\n"
                                           "2,\"502\",\"1001\",\"Owls\",\"\",\"\",\"\",\"\"\r\n")
            + QStringLiteral("4,\"9001\",\"%1\",\"%2\",\"5/12/2024\",\"7:00 PM\",\"1001\",\"502\",\"1001\",\"501\","
                             "\"%3\",\"Park\"\r\n")
                  .arg(QLatin1String(ar), QLatin1String(hr), QLatin1String(winner))
                  .toLatin1();
        return exchange::importRosterFile(d, file, {9, 0}).ok;
    };
    QVERIFY(downloadGame("2", "4", "501"));
    const qint32 download = qint32(value(QStringLiteral("SELECT ID FROM Game WHERE RuvataID = '9001'")).toLongLong());
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Game WHERE Status = 'Final'")).toInt(), 4);

    roster::recalcStandings(1);
    if (calcBoth) {
        roster::recalcStandings(2);
    }
    QCOMPARE(standings(true), standings(false));
    // The results upload names the winner the standings count for the game entered by hand: the
    // Hawks (service id 501).
    const QString upload = m_db.filePath(QStringLiteral("Ruvata.txt"));
    QCOMPARE(exchange::writeUpload(d, {hand}, upload).failure, QString());
    QFile sent(upload);
    QVERIFY(sent.open(QIODevice::ReadOnly));
    QString winner;
    for (const QByteArray& line : sent.readAll().split('\n')) {
        if (line.startsWith("4,")) {
            winner = QString::fromLatin1(line.trimmed()).section(u',', -1).remove(u'"');
        }
    }
    QCOMPARE(winner, QStringLiteral("501"));

    const qint32 target = game == QStringLiteral("hand") ? hand : game == QStringLiteral("cross") ? cross : download;
    if (takeOut == QStringLiteral("delete")) {
        QVERIFY(roster::deleteGame(target));
    } else if (takeOut == QStringLiteral("unfinalize")) {
        QVERIFY(open(target));
        m_db.msg().expect(QStringLiteral("Stats updated successfully"));
        m_db.msg().expect(QStringLiteral("Game updated successfully"));
        click(m_editor->cmdUnfinalize);
        QCOMPARE(value(QStringLiteral("SELECT Status FROM Game WHERE ID = %1").arg(target)).toString(),
            QStringLiteral("In Prog"));
    } else {
        QVERIFY(downloadGame("7", "2", "502"));
    }
    QCOMPARE(standings(true), standings(false));
}

QTEST_MAIN(tst_frmTechSupp)
#include "tst_frmTechSupp.moc"
