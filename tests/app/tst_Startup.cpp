#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "app/AppStartup.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/StartupCheck.h"
#include "frame/UpgradeFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmQuickStart.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/dao/Database.h"
#include "scoring/ScoringEngine.h"
#include "support/DialogScript.h"
#include "support/MsgBoxScript.h"
#include "support/OtherProgram.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs action on the backup window once it is shown modally (start-up's exec() blocks the test).
void whenBackupWindowShows(std::function<void(frmBackup*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<frmBackup*>(w);
            if (dlg && dlg->isVisible()) {
                poll->stop();
                poll->deleteLater();
                action(dlg);
                return;
            }
        }
    });
    poll->start();
}

frmQuickStart* openGuide()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* g = qobject_cast<frmQuickStart*>(w); g && g->isVisible()) {
            return g;
        }
    }
    return nullptr;
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void normalStartWritesTheIniAndStampsTheVersion();
    void secondInstanceIsTold();
    void missingDatabaseNotRestoredEndsTheProgram();
    void missingDatabaseRestoredStartsOnIt();
    void setupRowsFiveAndSevenKeepRowFive();
    void oldFileIsUpgradedOnceAndTheNextStartChangesNothing();
    void unusableDatabaseStopsWithAMessage();
    void refusedFileStaysUntouched_data();
    void refusedFileStaysUntouched();
    void upgradeNoticeIsShownOverTheBoard();
    void damagedFileRepairedAtStartStartsOnIt();
    void damagedFileNotMendedIsKeptAsideForARestore_data();
    void damagedFileNotMendedIsKeptAsideForARestore();
    void journalOrLogBesideTheFileIsKeptWithItBeforeItIsRolledIn_data();
    void journalOrLogBesideTheFileIsKeptWithItBeforeItIsRolledIn();
    void wholeFileCheckWaitsOnlyAfterAnUncleanEnd_data();
    void wholeFileCheckWaitsOnlyAfterAnUncleanEnd();
    void startBesideAnotherProgramsWrite_data();
    void startBesideAnotherProgramsWrite();
    void closingStoresTheCurrentGame();
    void closingIsRefusedWhileAPlayIsPending();
    void guideFramedBelowTheBoardsMenuBar();

private:
    QString dbPath() const
    {
        return QDir(m_work->path()).filePath(QStringLiteral("tally.mdb"));
    }

    void copyShipped()
    {
        QVERIFY(QFile::copy(testsupport::shippedDbPath(), dbPath()));
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    void edit(const QString& sql, const QVariantList& params = {})
    {
        dao::Database db;
        db.open(dbPath());
        db.execute(sql, params);
    }

    QVariant setupValue(const char* column)
    {
        dao::Database db;
        db.open(dbPath(), dao::Database::Mode::ReadOnly);
        return db.queryValue(QStringLiteral("SELECT %1 FROM Setup WHERE ID = 1").arg(QString::fromLatin1(column)));
    }

    // Closes the board through its window, as the user would, and forgets it.
    void closeBoard()
    {
        if (m_board) {
            m_board->close();
            m_board.reset();
        }
    }

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    std::unique_ptr<frmMain> m_board;
    QString m_previousDir;
};

void tst_Startup::init()
{
    m_previousDir = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    m_scratch = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_scratch->path());
    APPGLOB::resetState();
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
}

void tst_Startup::cleanup()
{
    closeBoard();
    QCOMPARE((*m_msg)->pending(), 0);
    m_msg.reset();
    APPGLOB::gmCloseDatabase();
    frame::releaseDatabaseLock();
    APPGLOB::resetState();
    QDir::setCurrent(m_previousDir);
    m_work.reset();
    m_scratch.reset();
}

// A normal start shows the board with its caption and hint, writes the working folder into
// tally.ini, stamps the version, and opens the guide beside the board when no game is current.
void tst_Startup::normalStartWritesTheIniAndStampsTheVersion()
{
    copyShipped();
    edit(QStringLiteral("UPDATE Setup SET Version = 13, Build = 3, CurrentGameID = 0"));

    m_board = app::runStartup(m_work->path());

    QVERIFY(m_board);
    QVERIFY(m_board->isVisible());
    QCOMPARE(m_board->windowTitle(), QStringLiteral("Tallyvane Baseball"));
    QCOMPARE(m_board->lblExplain->text(), QStringLiteral("Welcome to Tallyvane..."));
    QVERIFY(m_board->width() >= 644 && m_board->height() >= 483);
    QCOMPARE(
        platform::Profile(platform::iniFilePath()).readString(QStringLiteral("Directory"), QStringLiteral("Current")),
        QDir(m_work->path()).absolutePath());
    QCOMPARE(float(setupValue("Version").toDouble()), frame::PROGRAM_VERSION);
    QCOMPARE(setupValue("Build").toInt(), frame::PROGRAM_BUILD);
    frmQuickStart* guide = openGuide();
    QVERIFY(guide);
    QCOMPARE(guide->parentWidget(), m_board.get());
    QCOMPARE(guide->node(QStringLiteral("LG"))->checkState(0), Qt::Unchecked);
}

// A second instance is told that the program already runs, and gets no lock.
void tst_Startup::secondInstanceIsTold()
{
    const QString lockDir = m_scratch->filePath(QStringLiteral("run"));
    const auto first = app::takeInstanceLock(lockDir);
    QVERIFY(first);

    (*m_msg)->expect(QStringLiteral("Tally already running"));
    QVERIFY(!app::takeInstanceLock(lockDir));
    QCOMPARE((*m_msg)->titles().value(0), QStringLiteral("Tallyvane32"));
}

// Without tally.mdb the restore window opens in its missing-file mode; cancelling it ends the
// program with the message and creates no file.
void tst_Startup::missingDatabaseNotRestoredEndsTheProgram()
{
    QString title;
    QString name;
    auto request = frmBackup::Request::Backup;
    whenBackupWindowShows([&](frmBackup* dlg) {
        title = dlg->windowTitle();
        name = dlg->txtName->text();
        request = dlg->request();
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    });
    (*m_msg)->expect(QStringLiteral("Tally.MDB database file was not restored."));

    m_board = app::runStartup(m_work->path());

    QVERIFY(!m_board);
    QCOMPARE(title, QStringLiteral("Restore Database"));
    QCOMPARE(name, QStringLiteral("TALLY.MDB"));
    QCOMPARE(request, frmBackup::Request::RestoreMissingTallyMdb);
    QVERIFY(QDir(m_work->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A backup chosen in the missing-file mode becomes tally.mdb and the program starts on it.
void tst_Startup::missingDatabaseRestoredStartsOnIt()
{
    const QString backup = m_scratch->filePath(QStringLiteral("Season.bak"));
    QVERIFY(QFile::copy(testsupport::shippedDbPath(), backup));
    QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner);
    {
        dao::Database db;
        db.open(backup);
        db.execute(QStringLiteral("UPDATE Setup SET Type = 0"));
    }
    testsupport::ScopedDialogScript dialogs;
    dialogs->expectFile(backup, QStringLiteral("Restore Tallyvane Backup"));
    whenBackupWindowShows([](frmBackup* dlg) {
        QTest::mouseClick(dlg->cmdFind, Qt::LeftButton);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    (*m_msg)->expect(QStringLiteral("Backup restored successfully"));

    m_board = app::runStartup(m_work->path());

    QVERIFY(m_board);
    QCOMPARE(m_board->windowTitle(), QStringLiteral("Tallyvane Softball"));
    QVERIFY(QFile::exists(dbPath()));
    QVERIFY(QFile::exists(backup));
    QCOMPARE(dialogs->fileRequests().value(0).filter,
        QStringLiteral("MS Access Files (*.mdb)|*.mdb|Tallyvane Backups|*.bak"));
}

// Setup rows 5 and 7 and none with ID 1: row 5's settings become row 1.
void tst_Startup::setupRowsFiveAndSevenKeepRowFive()
{
    copyShipped();
    edit(QStringLiteral("DELETE FROM Setup"));
    edit(QStringLiteral("INSERT INTO Setup (ID, Type, Batters) VALUES (5, 0, 11), (7, 1, 9)"));

    m_board = app::runStartup(m_work->path());

    QVERIFY(m_board);
    QCOMPARE(m_board->windowTitle(), QStringLiteral("Tallyvane Softball"));
    QCOMPARE(APPGLOB::giSetupBatters, qint16(11));
    closeBoard();
    dao::Database db;
    db.open(dbPath(), dao::Database::Mode::ReadOnly);
    QCOMPARE(db.queryValue(QStringLiteral("SELECT group_concat(ID) FROM Setup")).toString(), QStringLiteral("1"));
}

// An old file is upgraded at its first start; the second start leaves it byte for byte in content.
void tst_Startup::oldFileIsUpgradedOnceAndTheNextStartChangesNothing()
{
    testsupport::writeOldShapeDb(dbPath(), 3);

    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    QCOMPARE(APPGLOB::gDatabase.userVersion(), frame::SCHEMA_VERSION);
    closeBoard();
    const QString afterFirst = testsupport::dumpDatabaseFile(dbPath());

    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    closeBoard();
    QCOMPARE(testsupport::dumpDatabaseFile(dbPath()), afterFirst);
}

// A file the program cannot use stops start-up with a clear message and no board.
void tst_Startup::unusableDatabaseStopsWithAMessage()
{
    copyShipped();
    edit(QStringLiteral("PRAGMA user_version = 99"));
    (*m_msg)->expectPrefix(QStringLiteral("The database file "));

    m_board = app::runStartup(m_work->path());

    QVERIFY(!m_board);
    QVERIFY((*m_msg)->shown().value(0).contains(QStringLiteral("newer version")));
}

void tst_Startup::refusedFileStaysUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << "file"
                                    << "The database file @db cannot be written: the file is read-only.";
    QTest::newRow("read-only folder") << "folder"
                                      << "The database file @db cannot be written: its folder @dir is read-only.";
    QTest::newRow("second program through a link")
        << "second"
        << "The database file @link is open in another Tallyvane (another user's, or another of your own).";
}

// Start-up refuses a file it cannot work on safely with its message, before writing anything.
void tst_Startup::refusedFileStaysUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    if ((kind == u"file" || kind == u"folder") && ::geteuid() == 0) {
        QSKIP("root may write to read-only files and folders");
    }
    copyShipped();
    QString startIn = m_work->path();
    std::unique_ptr<frame::DatabaseLock> firstProgram;
    QTemporaryDir otherRuntime;
    QTemporaryDir otherFolder;
    if (kind == u"second") {
        // The first program holds the file's lock; the second has its own runtime folder, so the
        // single-instance lock does not stop it, and reaches the file through a link.
        firstProgram = frame::acquireDatabaseLock(dbPath());
        QVERIFY(firstProgram);
        QVERIFY(app::takeInstanceLock(otherRuntime.path()));
        const QString link = QDir(otherFolder.path()).filePath(QStringLiteral("tally.mdb"));
        QVERIFY(QFile::link(dbPath(), link));
        startIn = otherFolder.path();
        (*m_msg)->expectPrefix(message.replace(QStringLiteral("@link"), link));
    } else {
        QFile::setPermissions(kind == u"file" ? dbPath() : m_work->path(), QFile::ReadOwner | QFile::ExeOwner);
        (*m_msg)->expectPrefix(
            message.replace(QStringLiteral("@db"), dbPath()).replace(QStringLiteral("@dir"), m_work->path()));
    }
    const QByteArray before = testsupport::fileBytes(dbPath());

    m_board = app::runStartup(startIn);

    QFile::setPermissions(m_work->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!m_board);
    QCOMPARE((*m_msg)->pending(), 0);
    QVERIFY(testsupport::fileBytes(dbPath()) == before);
}

// What the upgrade had to leave undone is told once the board is up.
void tst_Startup::upgradeNoticeIsShownOverTheBoard()
{
    testsupport::writeOldShapeDb(dbPath());
    edit(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Tiny', 2)"));
    (*m_msg)->expectPrefix(QStringLiteral("The rule that a league plays 3 to 12 innings per game could not be set"));

    m_board = app::runStartup(m_work->path());

    QVERIFY(m_board);
    QVERIFY((*m_msg)->shown().value(0).contains(QStringLiteral("Tiny (2 innings)")));
}

// A damaged file can be repaired from the start-up question, and the program starts on the result.
void tst_Startup::damagedFileRepairedAtStartStartsOnIt()
{
    copyShipped();
    const QList<int> lost = testsupport::breakTablePage(dbPath());
    QVERIFY(!lost.isEmpty());
    (*m_msg)->expectPrefix(QStringLiteral("The database file %1 is damaged:").arg(dbPath()), platform::MsgAnswer::Yes);
    (*m_msg)->expectPrefix(QStringLiteral("The database could not be read whole."), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
    // The repair runs with the progress window showing.
    QStringList progress;
    maintenance::setFileStepHook([&progress](const QString&) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"frmThermometer" && w->isVisible()) {
                progress << w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            }
        }
    });

    m_board = app::runStartup(m_work->path());

    maintenance::setFileStepHook({});
    QVERIFY(!progress.isEmpty());
    QVERIFY(!progress.contains(QString()));
    QVERIFY(m_board);
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toInt(), 300 - lost.size());
    QVERIFY(QFile::exists(QDir(m_work->path()).filePath(QStringLiteral("Tallydamaged.mdb"))));
}

void tst_Startup::damagedFileNotMendedIsKeptAsideForARestore_data()
{
    QTest::addColumn<QString>("damage"); // "page": a table page broken; "header": the file's header overwritten
    QTest::addColumn<bool>("repair"); // the answer to the start-up question
    QTest::addColumn<bool>("restore"); // whether the backup window restores the system backup
    QTest::newRow("repair declined, nothing restored") << "page" << false << false;
    QTest::newRow("repair failed, system backup restored") << "header" << true << true;
}

// Catches a damaged file that ends the program when it is not repaired, with Restore named but not
// offered: the file is kept aside as it is and the backup window offers a restore as for a missing
// file.
void tst_Startup::damagedFileNotMendedIsKeptAsideForARestore()
{
    QFETCH(QString, damage);
    QFETCH(bool, repair);
    QFETCH(bool, restore);
    copyShipped();
    const QString systemBackup = QDir(m_work->path()).filePath(QStringLiteral("Tallybak.mdb"));
    const QString kept = QDir(m_work->path()).filePath(QStringLiteral("Tallydamaged.mdb"));
    QVERIFY(QFile::copy(dbPath(), systemBackup));
    if (damage == u"page") {
        QVERIFY(!testsupport::breakTablePage(dbPath()).isEmpty());
    } else {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, 'x'));
    }
    const QByteArray before = testsupport::fileBytes(dbPath());
    const QString damaged = QStringLiteral("The database file %1 is damaged:").arg(dbPath());
    (*m_msg)->expectPrefix(damaged, repair ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
    if (repair) {
        (*m_msg)->expectPrefix(QStringLiteral("Error while repairing the database:"));
        (*m_msg)->expectPrefix(damaged);
    }
    (*m_msg)->expect(QStringLiteral("The damaged database file is kept as %1.").arg(kept));
    testsupport::ScopedDialogScript dialogs;
    if (restore) {
        dialogs->expectFile(systemBackup, QStringLiteral("Restore Tallyvane Backup"));
        whenBackupWindowShows([](frmBackup* dlg) {
            QTest::mouseClick(dlg->cmdFind, Qt::LeftButton);
            QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        });
        (*m_msg)->expect(QStringLiteral("Backup restored successfully"));
    } else {
        whenBackupWindowShows([](frmBackup* dlg) { QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton); });
        (*m_msg)->expect(QStringLiteral("Tally.MDB database file was not restored."));
    }

    m_board = app::runStartup(m_work->path());

    QCOMPARE(bool(m_board), restore);
    QCOMPARE((*m_msg)->pending(), 0);
    QVERIFY(testsupport::fileBytes(kept) == before);
    QCOMPARE(QFile::exists(dbPath()), restore);
    if (restore) {
        QVERIFY(APPGLOB::gDatabase.isOpen());
        QVERIFY(APPGLOB::gDatabase.integrityCheck());
    }
}

void tst_Startup::journalOrLogBesideTheFileIsKeptWithItBeforeItIsRolledIn_data()
{
    QTest::addColumn<QString>("beside"); // "journal", "log" (-wal and -shm), "log alone" (-wal), "index" (-shm)
    QTest::addColumn<QString>("over"); // copied over the file by hand: "" nothing, "backup", "compacted backup"
    QTest::addColumn<bool>("damaged"); // start-up finds the file damaged and offers the kept copy for a restore
    QTest::newRow("journal beside a hand-copied backup") << "journal"
                                                         << "backup" << true;
    QTest::newRow("the file's own journal") << "journal"
                                            << "" << false;
    QTest::newRow("another program's log beside its file") << "log"
                                                           << "" << false;
    QTest::newRow("log beside a hand-copied backup") << "log"
                                                     << "backup" << false;
    QTest::newRow("log without its index beside a hand-copied backup") << "log alone"
                                                                       << "backup" << false;
    QTest::newRow("log beside a hand-copied compacted backup") << "log"
                                                               << "compacted backup" << true;
    QTest::newRow("index of a log alone") << "index"
                                          << "" << false;
}

// Catches a journal or another program's write-ahead log beside the working file rolled into it with
// nothing kept: into a sound backup the user copied over the file by hand (a cut-off write's journal;
// another program's log, whose rows the backup then gains silently, or which damages a compacted
// backup while the message says nothing was written to it). The file as it was found is kept aside
// with the journal or log first and named, in the notice when the file opens and in the damage
// message, where the kept copy is the restore offered. An index of a log alone holds nothing: it goes
// and nothing is kept.
void tst_Startup::journalOrLogBesideTheFileIsKeptWithItBeforeItIsRolledIn()
{
    QFETCH(QString, beside);
    QFETCH(QString, over);
    QFETCH(bool, damaged);
    const bool journal = beside == u"journal";
    const bool log = beside.startsWith(u"log");
    copyShipped();
    edit(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Cubs')"));
    const QString backup = QDir(m_scratch->path()).filePath(QStringLiteral("backup.mdb"));
    if (over == u"backup" && journal) {
        // A backup with rows of its own; the working file goes on with plays, which the cut-off
        // write rewrites.
        QVERIFY(QFile::copy(dbPath(), backup));
        dao::Database db;
        db.open(backup);
        for (int i = 0; i < 300; ++i) {
            db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name) VALUES (1, ?)"),
                {QStringLiteral("Backup %1").arg(i).leftJustified(100, u'b')});
        }
    }
    testsupport::addPlayRows(dbPath(), 600);
    if (over == u"backup" && log) {
        // Taken just before the other program's session: the log fits it page for page.
        QVERIFY(QFile::copy(dbPath(), backup));
    } else if (over == u"compacted backup") {
        // Taken after half of the plays were deleted, compacted: its pages lie elsewhere.
        const QString older = QDir(m_scratch->path()).filePath(QStringLiteral("older.mdb"));
        QVERIFY(QFile::copy(dbPath(), older));
        dao::Database db;
        db.open(older);
        db.execute(QStringLiteral("DELETE FROM Play WHERE ID % 2 = 0"));
        db.copyTo(backup);
    }
    const QByteArray found = over.isEmpty() ? QByteArray() : testsupport::fileBytes(backup);
    QByteArray leftover; // the journal or the log as it lay beside the file
    if (journal) {
        leftover = testsupport::leaveHotJournal(dbPath());
    } else if (log) {
        leftover = testsupport::leaveLog(dbPath());
        if (beside == u"log alone") {
            QVERIFY(QFile::remove(dbPath() + QStringLiteral("-shm")));
        }
    } else {
        QFile index(dbPath() + QStringLiteral("-shm"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        QCOMPARE(index.write(QByteArray(32768, '\x01')), qint64(32768));
    }
    QVERIFY(leftover.isEmpty() != (journal || log));
    if (!over.isEmpty()) {
        // The backup copied over the file by hand; what lay beside the file stays.
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(found), found.size());
    }
    const QByteArray before = testsupport::fileBytes(dbPath());
    const QString kept = QDir(m_work->path()).filePath(QStringLiteral("Tallykept.mdb"));
    const QString keptBeside
        = QDir(m_work->path())
              .filePath(journal ? QStringLiteral("Tallykept.journal") : QStringLiteral("Tallykept.wal"));
    QString offered;
    if (damaged) {
        (*m_msg)->expectPrefix(
            QStringLiteral("The database file %1 is damaged:").arg(dbPath()), platform::MsgAnswer::No);
        (*m_msg)->expect(QStringLiteral("The damaged database file is kept as %1.")
                             .arg(QDir(m_work->path()).filePath(QStringLiteral("Tallydamaged.mdb"))));
        whenBackupWindowShows([&offered, kept](frmBackup* dlg) {
            offered = dlg->txtName->text();
            QTest::mouseClick(offered == kept ? dlg->cmdOK : dlg->cmdCancel, Qt::LeftButton);
        });
        (*m_msg)->expect(QStringLiteral("Backup restored successfully"));
    } else if (journal || log) {
        (*m_msg)->expectPrefix(journal
                ? QStringLiteral("A journal lay beside the database file %1").arg(dbPath())
                : QStringLiteral("A write-ahead log lay beside the database file %1").arg(dbPath()));
    }

    m_board = app::runStartup(m_work->path());

    QVERIFY(m_board);
    QCOMPARE((*m_msg)->pending(), 0);
    const QString told = (*m_msg)->shown().value(0);
    QVERIFY2(!told.contains(QStringLiteral("Nothing has been written")), qPrintable(told));
    QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-shm")));
    QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-wal")));
    if (!journal && !log) {
        QCOMPARE((*m_msg)->shown(), QStringList());
        QVERIFY(!QFile::exists(kept));
        return;
    }
    // Either copy is named, and neither is called sound.
    QVERIFY2(told.contains(QStringLiteral("kept as %1").arg(kept)), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("sound")), qPrintable(told));
    QVERIFY(testsupport::fileBytes(kept) == before);
    QVERIFY(testsupport::fileBytes(keptBeside) == leftover);
    if (!damaged) {
        QVERIFY2(told.contains(keptBeside), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("Compare the two files before deleting either.")), qPrintable(told));
    }
    const auto count = [](const char* sql) {
        return APPGLOB::gDatabase.queryValue(QString::fromLatin1(sql)).toInt();
    };
    if (damaged) {
        QCOMPARE(offered, kept);
        QVERIFY(testsupport::fileBytes(dbPath()).size() > 0);
        QCOMPARE(count("SELECT count(*) FROM Player WHERE Name LIKE 'Other%'"), 0);
        if (journal) {
            QCOMPARE(count("SELECT count(*) FROM Player WHERE Name LIKE 'Backup%'"), 300);
        }
    } else if (log) {
        // A committed log is rolled in, over a backup of the same lineage too: the copy holds the file
        // without it.
        QCOMPARE(count("SELECT count(*) FROM Player WHERE Name LIKE 'Other%'"), 3000);
        QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = 1")).toString(),
            QStringLiteral("Cubs (other)"));
    } else {
        // The cut-off write is undone.
        QCOMPARE(count("SELECT count(*) FROM Play WHERE \"Desc\" LIKE '%cut'"), 0);
        QCOMPARE(count("SELECT count(*) FROM Play"), 600);
    }
}

void tst_Startup::wholeFileCheckWaitsOnlyAfterAnUncleanEnd_data()
{
    QTest::addColumn<bool>("closedCleanly");
    QTest::newRow("closed cleanly: checked after the board is shown") << true;
    QTest::newRow("ended without closing: checked before anything") << false;
}

// Catches the board waiting for the whole-file check at every start: a file the last session closed
// cleanly is checked once the board is shown, and damage found then is offered to Repair as at
// start-up; after a session that did not end cleanly the check runs before anything else.
void tst_Startup::wholeFileCheckWaitsOnlyAfterAnUncleanEnd()
{
    QFETCH(bool, closedCleanly);
    copyShipped();
    testsupport::addPlayRows(dbPath(), 300);
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    QVERIFY(frame::startupCheckNsecs() > 0); // a file the program never closed is checked first
    if (closedCleanly) {
        closeBoard();
    } else {
        APPGLOB::gmCloseDatabase();
        m_board.reset();
    }
    // A page goes bad while the file keeps its size and time.
    struct stat was = {};
    QCOMPARE(::stat(QFile::encodeName(dbPath()).constData(), &was), 0);
    const QList<int> lost = testsupport::breakPageOfRow(dbPath(), 1150);
    QVERIFY(!lost.isEmpty());
    const struct timespec times[2] = {was.st_atim, was.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dbPath()).constData(), times, 0), 0);
    (*m_msg)->expectPrefix(QStringLiteral("The database file %1 is damaged:").arg(dbPath()), platform::MsgAnswer::Yes);
    (*m_msg)->expectPrefix(QStringLiteral("The database could not be read whole."), platform::MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));

    m_board = app::runStartup(m_work->path());

    QVERIFY(m_board);
    QCOMPARE((*m_msg)->pending(), closedCleanly ? 3 : 0);
    QCOMPARE(frame::startupCheckNsecs() > 0, !closedCleanly);
    QTRY_COMPARE((*m_msg)->pending(), 0);
    QVERIFY(m_board->isVisible());
    QVERIFY(APPGLOB::gDatabase.isOpen());
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM Play")).toInt(), 300 - lost.size());
}

void tst_Startup::startBesideAnotherProgramsWrite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("starts");
    QTest::newRow("current file: the board shows") << QString() << true;
    QTest::newRow("older stamp: the lock is named")
        << QStringLiteral("UPDATE Setup SET Version = 13, Build = 3") << false;
}

// Catches a start-up that ends the program while another program holds a write transaction on a
// file start-up need not write, or that then blames the file ("could not be read"): the board shows,
// and the other program commits; a file that must be stamped first is refused with the lock named.
void tst_Startup::startBesideAnotherProgramsWrite()
{
    QFETCH(QString, sql);
    QFETCH(bool, starts);
    copyShipped();
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    closeBoard();
    if (!sql.isEmpty()) {
        edit(sql);
    }
    testsupport::OtherProgram writer(dbPath(), "BEGIN IMMEDIATE", "UPDATE Setup SET Batters = 12 WHERE ID = 1; COMMIT");
    QVERIFY(writer.ready());
    if (!starts) {
        (*m_msg)->expectPrefix(QStringLiteral("The database file %1 is locked by another program").arg(dbPath()));
    }

    m_board = app::runStartup(m_work->path());

    QCOMPARE(bool(m_board), starts);
    QCOMPARE((*m_msg)->pending(), 0);
    if (starts) {
        QVERIFY(m_board->isVisible());
    }
    QVERIFY(writer.end());
    QCOMPARE(setupValue("Batters").toInt(), 12);
}

// Closing the board stores the current game for the next start and closes the database.
void tst_Startup::closingStoresTheCurrentGame()
{
    copyShipped();
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    QSignalSpy closed(m_board.get(), &frmMain::closed);
    m_board->engine().editGame().glCurrentGameID = 4321;

    QVERIFY(m_board->close());

    QCOMPARE(closed.count(), 1);
    QVERIFY(!APPGLOB::gDatabase.isOpen());
    QCOMPARE(m_board->engine().game().glCurrentGameID, 0);
    QCOMPARE(setupValue("CurrentGameID").toInt(), 4321);
    m_board.reset();
}

// While a runner move is pending the board refuses to close and stores nothing.
void tst_Startup::closingIsRefusedWhileAPlayIsPending()
{
    copyShipped();
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    bool pending = true;
    m_board->setPendingMoveTest([&] { return pending; });
    m_board->engine().editGame().glCurrentGameID = 99;

    (*m_msg)->expect(QStringLiteral("You must complete the play before exiting"));
    QVERIFY(!m_board->close());
    QVERIFY(m_board->isVisible());
    QVERIFY(APPGLOB::gDatabase.isOpen());
    QCOMPARE(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT CurrentGameID FROM Setup WHERE ID = 1")).toInt(), 0);

    pending = false;
    QVERIFY(m_board->close());
    QCOMPARE(setupValue("CurrentGameID").toInt(), 99);
    m_board.reset();
}

// Catches a guide placed by its client area before the window manager framed it: the title bar the
// window manager then added above it covered the board's menu bar (twm and openbox on 2560x1440 at a
// scale factor of 2 left 10 pixels of it). Needs a window manager that frames windows.
void tst_Startup::guideFramedBelowTheBoardsMenuBar()
{
    copyShipped();
    edit(QStringLiteral("UPDATE Setup SET CurrentGameID = 0"));
    m_board = app::runStartup(m_work->path());
    QVERIFY(m_board);
    frmQuickStart* guide = openGuide();
    QVERIFY(guide);
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    if (!QTest::qWaitFor([guide] { return guide->frameGeometry().top() < guide->geometry().top(); })) {
        QSKIP("no window manager frames the guide");
    }
    const QMenuBar* bar = m_board->menuBar();
    const QRect menus(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    const QRect area = m_board->screen()->availableGeometry();
    const auto where = [&]() -> QString {
        return QDebug::toString(guide->frameGeometry()) + QStringLiteral(" and the menu bar ")
            + QDebug::toString(menus);
    };
    QVERIFY2(m_board->frameGeometry().width() + guide->frameGeometry().width() > area.width(), "side by side");
    QTRY_VERIFY2(guide->frameGeometry().top() > menus.bottom(), qPrintable(where()));
    QVERIFY2(area.contains(guide->frameGeometry()), qPrintable(where()));
    // Placed once: the guide stays where the window manager framed it.
    const QRect placed = guide->frameGeometry();
    QTest::qWait(500);
    QCOMPARE(guide->frameGeometry(), placed);
}

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
