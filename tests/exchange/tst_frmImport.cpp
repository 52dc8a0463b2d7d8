/*
 * Tests the event-import window against a working database that init seeds with a small local
 * season before each test. Each test writes an event file named "tallyexp.mdb" into a folder of
 * the fixture, opens the window on that folder through a scripted folder dialog, and may then
 * click Import while the fixture's message queue supplies each expected prompt with its answer.
 * Results are checked by querying the working database, by comparing table dumps taken before and
 * after, and by the labels the window hands to its callback. cleanup deletes the window and
 * requires that no expected message is left unshown.
 */
#include <chrono>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

#include "EventFile.h"
#include "TableDump.h"
#include "exchange/ui/frmImport.h"
#include "frame/AppGlob.h"
#include "maintenance/WorkingDbFixture.h"
#include "platform/dao/Database.h"
#include "statistics/StatCalc.h"
#include "support/DialogScript.h"
#include "support/FileRuleLayer.h"
#include "support/SpecialFiles.h"
#include "support/TimeBound.h"

namespace {

// Message texts shared by several tests; ASK_REPLACE is only the opening of the replace prompt, so
// it is matched as a prefix or extended with the rest of the prompt.
const QString ASK_IMPORT = QStringLiteral("Import event 'Spring Cup'?");
const QString ASK_REPLACE = QStringLiteral("1 game(s) in your database have the date and the teams");
const QString COMPLETED = QStringLiteral("Import process completed");

} // namespace

// Qt Test runs init before and cleanup after every test slot, and it feeds each row of a slot
// ending in "_data" to the slot of the same name.
class tst_frmImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFolderWithoutTheFileOffersNoImport();
    void aFileThatIsNoEventFileOffersNoImport_data();
    void aFileThatIsNoEventFileOffersNoImport();
    void importsTheEventReplacingALocalGame();
    void anEventFileInLogModeImportsWithNothingBesideIt();
    void anotherSportIsRefused();
    void aFailedOrDeclinedImportChangesNothing_data();
    void aFailedOrDeclinedImportChangesNothing();

private:
    // The local season: North, Hawks and Owls, Smith of the Hawks, and a game of the Hawks at the
    // Owls on the event's first day, won 6 to 2 and counted in the season.
    void seedLocalSeason();
    void openOn(const QString& folder);
    QVariant value(const QString& sql, const QVariantList& params = {});
    qint64 id(const QString& sql, const QVariantList& params = {});
    QStringList snapshot();

    testsupport::WorkingDbFixture m_db;
    // A QPointer turns null if the window is destroyed by other means, so the later delete then
    // does nothing instead of deleting it a second time.
    QPointer<frmImport> m_window;
    QStringList m_labels; // what the window set the board's game-id label to
    // Id of the seeded local game; it is passed to each window, and a replacing import must remove
    // it.
    qint32 m_localGame = 0;
};

void tst_frmImport::init()
{
    // A failure here fails the test before its body runs, so no test works on a database that did
    // not start.
    QVERIFY(m_db.start());
    // Cleared so that each test sees only the labels its own window set.
    m_labels.clear();
    seedLocalSeason();
}

void tst_frmImport::cleanup()
{
    // The window goes first, so it never outlives the test; with no window opened the pointer is
    // null and nothing is deleted.
    delete m_window;
    QCOMPARE(m_db.finish(), 0); // every expected message was shown
}

// The import test later looks teams up as 'Hawks', a spelling that differs in case from the
// 'HAWKS' seeded here, and the local game is put on the event's first day so that an import has a
// game to replace.
void tst_frmImport::seedLocalSeason()
{
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('north', 7)"));
    const qint64 league = db.lastInsertId();
    db.execute(QStringLiteral("INSERT INTO Team (LeagueID, Name) VALUES (?, 'HAWKS'), (?, 'Owls')"), {league, league});
    const qint64 hawks = id(QStringLiteral("SELECT ID FROM Team WHERE Name = 'HAWKS'"));
    const qint64 owls = id(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Owls'"));
    db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name, FirstName) VALUES (?, 'Smith', 'Al')"), {hawks});
    const qint64 smith = db.lastInsertId();
    // Inserted as 'In Prog'; the import test expects the replace prompt to call this game Final
    // and the season to lose its 4 at-bats and its win, so the accumulation below has to run.
    db.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, ATeamID, ALeagueID, HTeamID, HLeagueID, AR, HR, Status) "
                              "VALUES ('2026-05-17', ?, ?, ?, ?, 6, 2, 'In Prog')"),
        {hawks, league, owls, league});
    m_localGame = qint32(db.lastInsertId());
    db.execute(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, \"Type\", Period, StatAtBats, StatHits) "
                              "VALUES (?, ?, ?, 'Player', 'Game', 4, 1)"),
        {m_localGame, hawks, smith});
    QVERIFY(STATCALC::fmAccumulateStats(m_localGame, true, false));
}

void tst_frmImport::openOn(const QString& folder)
{
    delete m_window;
    // Each label the window sets on the board is recorded, so a test can check that the board was
    // cleared once or never touched.
    m_window = new frmImport(m_localGame, [this](const QString& label) { m_labels << label; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The script answers the folder dialog with the file path, and any mismatch with the script is
    // reported as a test failure through onFailure.
    testsupport::ScopedDialogScript dialogs;
    dialogs->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    dialogs->expectFile(QDir(folder).filePath(QStringLiteral("tallyexp.mdb")), QStringLiteral("Import from directory"));
    QTest::mouseClick(m_window->cmdFolder, Qt::LeftButton);
}

QVariant tst_frmImport::value(const QString& sql, const QVariantList& params)
{
    // Returns the first column of the first row; with no row, QList::value gives an invalid
    // QVariant, so id() then yields 0.
    return APPGLOB::gDatabase.queryRows(sql, params).value(0).value(0);
}

qint64 tst_frmImport::id(const QString& sql, const QVariantList& params)
{
    return value(sql, params).toLongLong();
}

QStringList tst_frmImport::snapshot()
{
    // Two dumps compare equal only if none of these tables gained, lost or changed a row.
    return testsupport::dumpTables(APPGLOB::gDatabase,
        {"League", "Team", "Player", "Game", "Roster", "Play", "Stats", "StatsYTD", "EventGame", "Inning"});
}

// Catches the Import button offered without an event file to import.
void tst_frmImport::aFolderWithoutTheFileOffersNoImport()
{
    // An empty folder holds no event file: Import must stay disabled and the name and number
    // fields empty.
    const QString empty = m_db.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    openOn(empty);
    QVERIFY(!m_window->cmdImport->isEnabled());
    QVERIFY(m_window->lblName->text().isEmpty());
    QVERIFY(m_window->txtNo->text().isEmpty());
}

void tst_frmImport::aFileThatIsNoEventFileOffersNoImport_data()
{
    // SQL run on the event file; empty: the file is plain text; "<folder>", "<pipe>": one of the name
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not a database") << QString()
                                    << QStringLiteral("The file @file is not an event file: it is not a database.");
    QTest::newRow("a view") << QStringLiteral("CREATE VIEW Sneaky AS SELECT * FROM Game")
                            << QStringLiteral("The event file @file cannot be imported: it holds views or triggers "
                                              "(view Sneaky)");
    QTest::newRow("a missing table") << QStringLiteral("DROP TABLE Roster")
                                     << QStringLiteral("The event file @file cannot be imported: it has no table "
                                                       "Roster.");
    QTest::newRow("a missing column") << QStringLiteral("ALTER TABLE Play DROP COLUMN Codes")
                                      << QStringLiteral("The event file @file cannot be imported: its table Play has "
                                                        "no column Codes.");
    QTest::newRow("a number declared as text")
        << QStringLiteral("ALTER TABLE Game RENAME COLUMN HTeamID TO Old; ALTER TABLE Game ADD COLUMN HTeamID TEXT")
        << QStringLiteral("The event file @file cannot be imported: its table Game declares column HTeamID as TEXT, "
                          "where it holds a whole number.");
    // Values the working tables would refuse or store broken, refused at once naming the row.
    QTest::newRow("a name on two lines")
        << QStringLiteral("UPDATE Team SET Name = 'Hawks' || char(13, 10) || 'Two' WHERE ID = 10")
        << QStringLiteral("The event file @file cannot be imported. The Team table's row with ID 10 holds a control "
                          "character in its Name column");
    QTest::newRow("a tab in a jersey")
        << QStringLiteral("UPDATE Roster SET Num = '7' || char(9) WHERE RosterID = 61")
        << QStringLiteral("The event file @file cannot be imported. The Roster table's row with RosterID 61 holds a "
                          "control character in its Num column");
    QTest::newRow("a date that is no date")
        << QStringLiteral("UPDATE Game SET WhenPlayed = 'abc' WHERE ID = 41")
        << QStringLiteral("The event file @file cannot be imported. The Game table's row with ID 41 holds a value in "
                          "its WhenPlayed column that is not a date of the calendar.");
    // SQLite's ignore_check_constraints lets the event file store a value that its own CHECK
    // constraints would refuse, so only the import's checks can catch it.
    QTest::newRow("a count beyond its column")
        << QStringLiteral(
               "PRAGMA ignore_check_constraints = ON; UPDATE Stats SET StatAtBats = 70000 WHERE StatsID = 71")
        << QStringLiteral("The event file @file cannot be imported. The Stats table's row with StatsID 71 holds a "
                          "value its StatAtBats column cannot take.");
    QTest::newRow("innings beyond the league's rule")
        << QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE League SET Innings = 40 WHERE ID = 6")
        << QStringLiteral("The event file @file cannot be imported. The League table's row with ID 6 holds a value "
                          "its Innings column cannot take.");
    // Play.PlayerID holds ids inside text such as "(99){30}"; player 99 is not in the file, so the
    // row must be refused.
    QTest::newRow("a play naming a player the file does not hold")
        << QStringLiteral("INSERT INTO Play (ID, GameID, Codes, PlayerID) VALUES (53, 40, 'S1', '(99){30}')")
        << QStringLiteral("The event file @file cannot be imported. The Play table's row with ID 53 names Player ID "
                          "99, which the file does not hold.");
    QTest::newRow("statistics of a team the file does not hold")
        << QStringLiteral("UPDATE Stats SET TeamID = 77 WHERE PlayerID = 21")
        << QStringLiteral("The event file @file cannot be imported. The Stats table's row with StatsID 71 names Team "
                          "ID 77 in its TeamID column, which the file does not hold.");
    // A valid event file is written first, and then its "-journal" name is taken by a folder.
    QTest::newRow("a journal that is a folder")
        << QStringLiteral("<journal folder>")
        << QStringLiteral("The file @file is not an event file: its journal (@file-journal) is not a file");
    QTest::newRow("a folder") << QStringLiteral("<folder>") << QStringLiteral("@file is a folder, not a file.");
    QTest::newRow("a pipe") << QStringLiteral("<pipe>") << QStringLiteral("@file is not a regular file.");
}

// Catches a damaged or hostile event file offered for import, or refused without saying why.
void tst_frmImport::aFileThatIsNoEventFileOffersNoImport()
{
    QFETCH(QString, extra);
    QFETCH(QString, problem);
    const QString folder = m_db.filePath(QStringLiteral("odd"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("tallyexp.mdb"));
    // Markers in angle brackets build special files instead of running SQL; an empty value writes
    // plain text instead of a database.
    if (extra == QStringLiteral("<journal folder>")) {
        QVERIFY(testsupport::writeEventFile(path, 1, {}));
        QVERIFY(QDir().mkpath(path + QStringLiteral("-journal")));
    } else if (extra.startsWith(u'<')) {
        const auto kind
            = extra == QStringLiteral("<pipe>") ? testsupport::SpecialFile::Pipe : testsupport::SpecialFile::Folder;
        // An empty string means the special file was made; any other text is the error, and it
        // shows in the failure.
        QCOMPARE(testsupport::makeSpecialFile(path, kind), std::string());
    } else if (extra.isEmpty()) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // One comma-separated line repeated 200 times makes a text file that is not a database.
        text.write(QByteArray("1,\"12\",\"North\"\r\n").repeated(200));
    } else {
        QVERIFY(testsupport::writeEventFile(path, 1, extra));
    }
    // "@file" is replaced in place by the real path, and the shown message only has to begin with
    // this text.
    m_db.msg().expectPrefix(problem.replace(QStringLiteral("@file"), path));
    const testsupport::TimeBound bound(std::chrono::seconds(20), "the event file shown");
    openOn(folder);
    QCOMPARE(m_db.msg().pending(), 0);
    QVERIFY(!m_window->cmdImport->isEnabled());
    QVERIFY(m_window->lblName->text().isEmpty());
}

// Catches leagues, teams or players added again although their names exist, ids of the file left
// untranslated in games, rosters, plays and statistics, a replacement asked without naming the game,
// a replaced game's season totals and standings left in place, an imported Final game counted twice
// or not at all, a game made without an identity of its own, and the board kept on a game that is gone.
void tst_frmImport::importsTheEventReplacingALocalGame()
{
    const QString folder = m_db.filePath(QStringLiteral("event"));
    QVERIFY(QDir().mkpath(folder));
    // The second argument is the database type; 1 is the one the software accepts, as the type
    // refusal test shows with 0.
    QVERIFY(testsupport::writeEventFile(QDir(folder).filePath(QStringLiteral("tallyexp.mdb")), 1, {}));
    openOn(folder);
    QCOMPARE(m_window->lblName->text(), QStringLiteral("Spring Cup"));
    QCOMPARE(m_window->txtStartDate->text(), QStringLiteral("2026-05-16"));
    QCOMPARE(m_window->txtNo->text(), QStringLiteral("3"));
    QVERIFY(m_window->cmdImport->isEnabled());

    // The prompts are expected in this order: the import question, then the replace question
    // naming the local game by id, then the completion notice.
    m_db.msg().expect(ASK_IMPORT, platform::MsgAnswer::Yes);
    m_db.msg().expect(ASK_REPLACE
            + QStringLiteral(" of a game of this event.  They will be replaced by the event's games, with their "
                             "rosters, plays and statistics, and a finalized one is first taken out of the season "
                             "totals and standings:\r\ngame ID %1, HAWKS at Owls on 5/17/2026, Final\r\nReplace them?")
                  .arg(m_localGame),
        platform::MsgAnswer::Yes);
    m_db.msg().expect(COMPLETED);
    QTest::mouseClick(m_window->cmdImport, Qt::LeftButton);
    QCOMPARE(m_db.msg().pending(), 0);
    QVERIFY(m_window->lblProgress->text().isEmpty());
    // Exactly one empty label: the board was cleared once after the game it showed was replaced.
    QCOMPARE(m_labels, QStringList {QString()});

    // Seeded were 1 league, 2 teams and 1 player; these totals leave room for only 1, 1 and 3 new
    // rows, so names already present must have been matched instead of added again.
    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM League")), 2);
    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Team")), 3);
    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Player")), 4);
    const qint64 hawks = id(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Hawks'"));
    const qint64 owls = id(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Owls'"));
    const qint64 smith = id(QStringLiteral("SELECT ID FROM Player WHERE Name = 'Smith'"));
    const qint64 brown = id(QStringLiteral("SELECT ID FROM Player WHERE Name = 'Brown'"));
    QCOMPARE(id(QStringLiteral("SELECT TeamID FROM Player WHERE Name = 'Brown'")), owls);

    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Game WHERE ID = ?"), {m_localGame}), 0);
    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Game")), 2);
    const auto game = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID, Status, ATeamID, HTeamID, WinningTeamID, WinningPitcherID, LosingPitcherID, "
                       "HandEntered FROM Game WHERE WhenPlayed = '2026-05-17'"));
    QCOMPARE(game.size(), 1);
    const qint64 gameId = game.first().at(0).toLongLong();
    // mid(1) drops the id; the rest is the status, visitor Hawks, home Owls, winner Owls, winning
    // pitcher Brown, losing pitcher Smith and a HandEntered of 0.
    QCOMPARE(game.first().mid(1), (QVariantList {"Final", hawks, owls, owls, brown, smith, 0}));
    QCOMPARE(value(QStringLiteral("SELECT Status FROM Game WHERE WhenPlayed = '2026-05-18'")).toString(),
        QStringLiteral("Sched"));
    // Each game made here has an identity of its own, which a game export carries along.
    QCOMPARE(id(QStringLiteral("SELECT count(DISTINCT ImportedFrom) FROM Game WHERE ImportedFrom <> ''")), 2);

    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Roster WHERE GameID = ? AND ((TeamID = ? AND PlayerID = ?) OR "
                               "(TeamID = ? AND PlayerID = ?))"),
                 {gameId, hawks, smith, owls, brown}),
        2);
    const auto plays = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Codes, PlayerID FROM Play WHERE GameID = ? ORDER BY ID"), {gameId});
    QCOMPARE(plays.size(), 3);
    // The first play names the Hawks by their local id, and the second names Smith in parentheses
    // and Brown in braces, so ids inside the text were translated from the file's ones to local
    // ones.
    QCOMPARE(plays.at(0).at(1).toString(), QString::number(hawks));
    QCOMPARE(plays.at(1).at(1).toString(), QStringLiteral("(%1){%2}").arg(smith).arg(brown));
    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {gameId}), 3);

    // The replaced game's 4 at-bats and win left the season; the imported game's 3 and loss came in once.
    QCOMPARE(id(QStringLiteral("SELECT StatAtBats FROM StatsYTD WHERE PlayerID = ? AND Period = 'YTD'"), {smith}), 3);
    // The seeded 6 to 2 game had been a Hawks win; 0-1 shows that win removed and the imported
    // loss added.
    QCOMPARE(value(QStringLiteral("SELECT Wins || '-' || Losses FROM Team WHERE ID = ?"), {hawks}).toString(),
        QStringLiteral("0-1"));
    QCOMPARE(value(QStringLiteral("SELECT Wins || '-' || Losses FROM Team WHERE ID = ?"), {owls}).toString(),
        QStringLiteral("1-0"));
}

// Catches an event file opened in place: one kept in write-ahead-log mode (closed cleanly by another
// program) left files beside it, which read-only media refuse. It is read through a private copy,
// made once for the folder chosen (not again at Import), imported whole, and nothing beside it
// changes.
void tst_frmImport::anEventFileInLogModeImportsWithNothingBesideIt()
{
    const QString folder = m_db.filePath(QStringLiteral("logged"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("tallyexp.mdb"));
    QVERIFY(testsupport::writeEventFile(path, 1, {}));
    sqlite3* db = nullptr;
    // The file is reopened directly to switch it to write-ahead-log mode, which SQLite records in
    // the file itself, so any later opening in place would make files beside it.
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // System entries are listed too, so no new file of any kind may appear in the folder.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // The layer records file steps, which lets the test count how many private copies were made.
    const testsupport::FileRuleLayer layer;
    openOn(folder);
    QVERIFY(m_window->cmdImport->isEnabled());
    m_db.msg().expect(ASK_IMPORT, platform::MsgAnswer::Yes);
    m_db.msg().expectPrefix(ASK_REPLACE, platform::MsgAnswer::Yes);
    m_db.msg().expect(COMPLETED);
    QTest::mouseClick(m_window->cmdImport, Qt::LeftButton);
    QCOMPARE(m_db.msg().pending(), 0);
    QCOMPARE(id(QStringLiteral("SELECT count(*) FROM Game WHERE WhenPlayed = '2026-05-18'")), 1);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    int copies = 0;
    for (const auto& step : layer.steps()) {
        // Only the creation of files named "copy.db" counts; one copy must serve both the opening
        // and the Import.
        copies += step.step == platform::FileStep::NewFile && QFileInfo(step.path).fileName() == u"copy.db" ? 1 : 0;
    }
    QCOMPARE(copies, 1);
}

// Catches an event file of the other sport imported.
void tst_frmImport::anotherSportIsRefused()
{
    const QString folder = m_db.filePath(QStringLiteral("softball"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::writeEventFile(QDir(folder).filePath(QStringLiteral("tallyexp.mdb")), 0, {}));
    // The snapshot is taken before the window opens, so nothing that opening or Import does may
    // change a table.
    const QStringList before = snapshot();
    openOn(folder);
    // The type refusal is the only message expected, so no import question may come before it.
    m_db.msg().expect(QStringLiteral("Import database type 0 incompatible with your software.  Type 1 required."));
    QTest::mouseClick(m_window->cmdImport, Qt::LeftButton);
    QCOMPARE(snapshot(), before);
}

void tst_frmImport::aFailedOrDeclinedImportChangesNothing_data()
{
    QTest::addColumn<QString>("extra"); // SQL run on the event file after it is built
    QTest::addColumn<bool>("replace"); // the answer to the replacement question
    QTest::addColumn<QString>("message"); // the failure shown, empty when none
    // The only row declines the replacement and expects no failure message; the extra and message
    // columns let rows run SQL on the file and expect a failure.
    QTest::newRow("replacement declined") << QString() << false << QString();
}

// Catches an import left half done: the replaced game deleted or taken out of the season, rows of
// the file kept, after a failure or after the user declined the replacement.
void tst_frmImport::aFailedOrDeclinedImportChangesNothing()
{
    QFETCH(QString, extra);
    QFETCH(bool, replace);
    QFETCH(QString, message);
    const QString folder = m_db.filePath(QStringLiteral("damaged"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testsupport::writeEventFile(QDir(folder).filePath(QStringLiteral("tallyexp.mdb")), 1, extra));
    const QStringList before = snapshot();
    openOn(folder);
    m_db.msg().expect(ASK_IMPORT, platform::MsgAnswer::Yes);
    // The replace column picks the answer given to the replace prompt.
    m_db.msg().expectPrefix(ASK_REPLACE, replace ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
    if (!message.isEmpty()) {
        m_db.msg().expectPrefix(message);
    }
    QTest::mouseClick(m_window->cmdImport, Qt::LeftButton);
    QCOMPARE(m_db.msg().pending(), 0);
    // Nothing may change: the tables match the dump, no label was set, and the window stays open.
    QCOMPARE(snapshot(), before);
    QVERIFY(m_labels.isEmpty());
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(tst_frmImport)
#include "tst_frmImport.moc"
