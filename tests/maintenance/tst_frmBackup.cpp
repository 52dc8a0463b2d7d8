/*
 * Qt Test suite that drives the frmBackup window by clicks and typing. It checks the window set up
 * for each request, a backup and restore round trip, a refused non-database file, a failed restore
 * of the missing file, repair with compaction, cancel, and the wait pointer and progress window
 * during file work. init gives every test a fresh temporary folder as the current directory, with
 * a copy of the shipped database open as the working database and two League rows in it. Message
 * boxes are answered from the script in m_msg, file dialogs from a per-test dialog script, and
 * cleanup fails any test that left a scripted message unshown.
 */
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "board/ui/frmThermometer.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/Startup.h"
#include "frame/UpgradeFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/ui/frmBackup.h"
#include "platform/dao/Database.h"
#include "support/DialogScript.h"
#include "support/MsgBoxScript.h"
#include "support/TestDb.h"
#include "support/UiTest.h"

using platform::MsgAnswer;

// Each private slot runs as one test between init and cleanup; the _data slots feed their rows to
// the test of the same name.
class tst_frmBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modeSetUp_data();
    void modeSetUp();
    void instructionShowsWhole();
    void emptyNameAsksForAFile();
    void backupThenRestoreRoundTrips();
    void textFileOfferedAsBackupIsRefused();
    void failedMissingRestoreStaysInItsMode();
    void repairWithCompactionCloses();
    void cancelAnswersFalse();
    void fileWorkShowsWaitPointerAndProgress_data();
    void fileWorkShowsWaitPointerAndProgress();

private:
    // Full path of a name inside the temporary folder; valid only between init and cleanup, since
    // cleanup resets m_work.
    QString file(const QString& name) const
    {
        return QDir(m_work->path()).filePath(name);
    }

    // Opens the window as its opener does, for what it is asked (and the game of an export).
    std::unique_ptr<frmBackup> open(frmBackup::Request request, qint32 exportGameId = 0)
    {
        // No parent: the returned pointer owns the window, which is destroyed when the test's
        // pointer goes out of scope. Requests other than Export ignore the game id of 0.
        auto dlg = std::make_unique<frmBackup>(request, nullptr, exportGameId);
        dlg->show();
        return dlg;
    }

    void typeName(frmBackup& dlg, const QString& name)
    {
        // Cleared first because keyClicks adds to the existing text, such as a default
        // "TALLY.BAK", instead of replacing it.
        dlg.txtName->clear();
        QTest::keyClicks(dlg.txtName, name);
    }

    // Fresh per test; removing it in cleanup deletes every file a test wrote.
    std::unique_ptr<QTemporaryDir> m_work;
    // Kept in a pointer so cleanup can check pending messages before the script is destroyed.
    std::unique_ptr<testsupport::ScopedMsgBoxScript> m_msg;
    // Directory that was current before init, put back by cleanup.
    QString m_previousDir;
};

void tst_frmBackup::init()
{
    // Saved before the directory change so cleanup can restore it.
    m_previousDir = QDir::currentPath();
    m_work = std::make_unique<QTemporaryDir>();
    testsupport::prepareUiTest(m_work->filePath(QStringLiteral("scratch")));
    // Relative names the window uses, such as TALLY.BAK and TALLY.MDB, resolve inside the
    // temporary folder.
    QDir::setCurrent(m_work->path());
    // Clears global state a previous test may have left behind.
    APPGLOB::resetState();
    // Created before the database opens, so any message box from then on is checked against the
    // script, and an unscripted one fails the test through onFailure.
    m_msg = std::make_unique<testsupport::ScopedMsgBoxScript>();
    (*m_msg)->onFailure = [](const QString& m) {
        QFAIL(qPrintable(m));
    };
    const QString db = file(QStringLiteral("tally.mdb"));
    QVERIFY(QFile::copy(testsupport::shippedDbPath(), db));
    // Owner read and write are set on the copy, so backup, restore and repair can rewrite it
    // whatever permissions the shipped file had.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(frame::openWorkingDatabase(APPGLOB::gDatabase, db).ok);
    // The rows give the dumps real data, so a restore that brought nothing back would show up in
    // the comparison.
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Metro', 9), ('County', 7)"));
}

void tst_frmBackup::cleanup()
{
    // Checked before the script is reset, so an expected message that never appeared fails the
    // test.
    QCOMPARE((*m_msg)->pending(), 0);
    m_msg.reset();
    // The database is closed before the folder is removed, so its file is no longer held open.
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    QDir::setCurrent(m_previousDir);
    m_work.reset();
}

// One row per request, with the title, label prefix, name box text, mode and which optional
// controls show.
void tst_frmBackup::modeSetUp_data()
{
    QTest::addColumn<frmBackup::Request>("request");
    QTest::addColumn<qint32>("exportGameId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("labelStart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("browse");
    QTest::addColumn<bool>("compress");

    // Shared by the backup and unknown rows, since an unknown request falls back to a backup.
    const QString backupLabel = QStringLiteral("Enter a file name or click 'Find' to choose one.   This will be");
    QTest::newRow("backup") << frmBackup::Request::Backup << 0 << "Backup Database" << backupLabel << "TALLY.BAK"
                            << int(frmBackup::ModeBackup) << true << true;
    QTest::newRow("restore") << frmBackup::Request::Restore << 0 << "Restore Database"
                             << "Enter a file name or click 'Find' to choose one to restore.  Caution"
                             << "TALLY.BAK" << int(frmBackup::ModeRestore) << true << true;
    QTest::newRow("missing") << frmBackup::Request::RestoreMissingTallyMdb << 0 << "Restore Database"
                             << "There is no TALLY.MDB in the current directory ("
                             << "TALLY.MDB" << int(frmBackup::ModeRestore) << true << true;
    // The repair row hides Find; modeSetUp also expects its name box disabled.
    QTest::newRow("repair") << frmBackup::Request::Repair << 0 << "Repair Database"
                            << "Click 'OK' to repair the database and remove deleted records."
                            << "@working" << int(frmBackup::ModeRepair) << false << true;
    // A request the window does not know opens an empty backup.
    QTest::newRow("unknown") << static_cast<frmBackup::Request>(99) << 0 << "Backup Database" << backupLabel << ""
                             << int(frmBackup::ModeBackup) << true << true;
    // The export mode keeps its place.
    QTest::newRow("export") << frmBackup::Request::Export << 12 << "Export Game"
                            << "Enter a file name or click 'Find' to choose one.\n"
                            << "" << int(frmBackup::ModeExport) << true << false;
}

// Each opener's parameters give the window its mode, texts and controls.
void tst_frmBackup::modeSetUp()
{
    QFETCH(frmBackup::Request, request);
    QFETCH(qint32, exportGameId);
    QFETCH(QString, title);
    QFETCH(QString, labelStart);
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(bool, browse);
    QFETCH(bool, compress);

    const auto dlg = open(request, exportGameId);

    QCOMPARE(dlg->windowTitle(), title);
    // Only the start is compared because the label text goes on; the full text is printed if it
    // fails.
    QVERIFY2(dlg->Label1->text().startsWith(labelStart), qPrintable(dlg->Label1->text()));
    // "@working": the working database with its folder.
    QCOMPARE(dlg->txtName->text(), name == u"@working" ? file(QStringLiteral("tally.mdb")) : name);
    QCOMPARE(dlg->mode(), mode);
    QCOMPARE(dlg->cmdFind->isVisible(), browse);
    // The name box is editable in every mode but repair.
    QCOMPARE(dlg->txtName->isEnabled(), mode != frmBackup::ModeRepair);
    QCOMPARE(dlg->chkCompress->isVisible(), compress);
    QCOMPARE(dlg->request(), request);
    if (mode == frmBackup::ModeExport) {
        QCOMPARE(dlg->lblgameid->text(), QStringLiteral("12"));
        QCOMPARE(dlg->cmdOK->text(), QStringLiteral("Export"));
    }
}

// The window is sized for the instruction of its mode, so no line of it is cut off.
void tst_frmBackup::instructionShowsWhole()
{
    for (const frmBackup::Request request :
        {frmBackup::Request::RestoreMissingTallyMdb, frmBackup::Request::Restore, frmBackup::Request::Backup}) {
        const auto dlg = open(request);
        // Waits for exposure so the layout has given the label its final size before the heights
        // are compared.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // heightForWidth gives the height the wrapped text needs at the label's current width; the
        // request number names the failing case.
        QVERIFY2(dlg->Label1->height() >= dlg->Label1->heightForWidth(dlg->Label1->width()),
            qPrintable(QString::number(int(request))));
    }
}

// OK with nothing in the name box asks for a file and does nothing else.
void tst_frmBackup::emptyNameAsksForAFile()
{
    const auto dlg = open(frmBackup::Request::Backup);
    // Three spaces are expected to count as no name.
    typeName(*dlg, QStringLiteral("   "));
    (*m_msg)->expect(QStringLiteral("You must specify a file!"));

    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);

    // The window stays open and the working database untouched after the refusal.
    QVERIFY(dlg->isVisible());
    QVERIFY(APPGLOB::gDatabase.isOpen());
}

// A backup written through the window and restored through the window gives back the same data.
void tst_frmBackup::backupThenRestoreRoundTrips()
{
    // Dump taken before the backup; the restore must reproduce it exactly.
    const QString original = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const QString target = file(QStringLiteral("Season.bak"));
    {
        testsupport::ScopedDialogScript dialogs;
        // The scripted file dialog returns the target only when asked with this title.
        dialogs->expectFile(target, QStringLiteral("Backup Tallyvane Database"));
        const auto dlg = open(frmBackup::Request::Backup);
        QTest::mouseClick(dlg->cmdFind, Qt::LeftButton);
        QCOMPARE(dlg->txtName->text(), target);
        // value(0) gives a default request if the dialog was never asked, so the comparison fails
        // instead of crashing.
        QCOMPARE(dialogs->fileRequests().value(0).mode, platform::FileDialogMode::Save);
        QCOMPARE(dialogs->fileRequests().value(0).defaultName, QStringLiteral("Tally.Bak"));
        (*m_msg)->expect(QStringLiteral("TALLY.MDB Database has been backed up to ") + target);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        // done reports that the work succeeded.
        QVERIFY(dlg->done());
    }

    // Emptying League makes sure a restore that did nothing would fail the comparison at the end.
    APPGLOB::gDatabase.execute(QStringLiteral("DELETE FROM League"));
    const auto dlg = open(frmBackup::Request::Restore);
    typeName(*dlg, target);
    (*m_msg)->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    (*m_msg)->expect(QStringLiteral("Backup restored successfully"));
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);

    QVERIFY(!dlg->isVisible());
    QVERIFY(dlg->done());
    QVERIFY(APPGLOB::gDatabase.isOpen());
    QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), original);
}

// A text file offered as a backup is refused; the working database stays open and unchanged.
void tst_frmBackup::textFileOfferedAsBackupIsRefused()
{
    const QString notes = file(QStringLiteral("notes.txt"));
    {
        // The inner scope closes the file before the window reads it.
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Not a database at all.\n");
    }
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const auto dlg = open(frmBackup::Request::Restore);
    typeName(*dlg, notes);
    (*m_msg)->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
    (*m_msg)->expectPrefix(
        QStringLiteral("The selected file (") + notes + QStringLiteral(") is not a Tallyvane database"));

    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);

    // Refusal leaves the window open, done false and the dump unchanged.
    QVERIFY(dlg->isVisible());
    QVERIFY(!dlg->done());
    QVERIFY(APPGLOB::gDatabase.isOpen());
    QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
}

// A failed restore of the missing file keeps the window open in its mode for another choice.
void tst_frmBackup::failedMissingRestoreStaysInItsMode()
{
    // The database is closed and its file removed, so the missing-file request's default TALLY.MDB
    // names nothing.
    APPGLOB::gmCloseDatabase();
    QVERIFY(QFile::remove(file(QStringLiteral("tally.mdb"))));
    const auto dlg = open(frmBackup::Request::RestoreMissingTallyMdb);
    (*m_msg)->expect(QStringLiteral("The selected file (TALLY.MDB) does not exist.\nPlease select an existing file."));

    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);

    QVERIFY(dlg->isVisible());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Restore Database"));
    QVERIFY(!dlg->done());
    // The failed restore must not create the file.
    QVERIFY(!QFile::exists(file(QStringLiteral("tally.mdb"))));
}

// A repair with compaction replaces the file, keeps the data and closes the window.
void tst_frmBackup::repairWithCompactionCloses()
{
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const auto dlg = open(frmBackup::Request::Repair);
    // Ticks compaction, the case that writes Tallybak.mdb into the folder.
    dlg->chkCompress->setChecked(true);
    (*m_msg)->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));

    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);

    QVERIFY(!dlg->isVisible());
    QVERIFY(dlg->done());
    QCOMPARE(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    QVERIFY(QFile::exists(file(QStringLiteral("Tallybak.mdb"))));
}

// Cancel answers false and touches nothing.
void tst_frmBackup::cancelAnswersFalse()
{
    const auto dlg = open(frmBackup::Request::Restore);
    // After cancel, done stays false and the database stays open.
    QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    QVERIFY(!dlg->done());
    QVERIFY(APPGLOB::gDatabase.isOpen());
}

// progressWindow says whether the progress window must show at each file step.
void tst_frmBackup::fileWorkShowsWaitPointerAndProgress_data()
{
    QTest::addColumn<frmBackup::Request>("request");
    QTest::addColumn<bool>("progressWindow");
    QTest::newRow("backup") << frmBackup::Request::Backup << true;
    QTest::newRow("restore") << frmBackup::Request::Restore << true;
    QTest::newRow("repair") << frmBackup::Request::Repair << true;
    // One game's file is written in a moment.
    QTest::newRow("export") << frmBackup::Request::Export << false;
}

// Catches file work that runs with the normal pointer and a window that stays as it was: at each of
// its steps the wait pointer shows and, for the work that can take seconds on a large file, the
// progress window saying what is being done; both are gone once the work is done.
void tst_frmBackup::fileWorkShowsWaitPointerAndProgress()
{
    QFETCH(frmBackup::Request, request);
    QFETCH(bool, progressWindow);
    // Game 5 gives the export (opened with id 5) a game to write; it needs the team and league it
    // refers to.
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Hawks')"));
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, ALeagueID, HTeamID, HLeagueID, Status) "
                                              "VALUES (5, 1, 1, 1, 1, 'Final')"));
    // A TALLY.BAK is placed in the folder, so the restore's default name finds a backup.
    QVERIFY(QFile::copy(file(QStringLiteral("tally.mdb")), file(QStringLiteral("TALLY.BAK"))));
    // Returns the first visible frmThermometer among the top-level windows, or null when none
    // shows.
    const auto shownProgress = []() -> frmThermometer* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<frmThermometer*>(w); progress && progress->isVisible()) {
                return progress;
            }
        }
        return nullptr;
    };
    QStringList seen;
    // The hook is called at each file step and records, for example, "step: wait, window "text""
    // or "step: normal, no window".
    maintenance::setFileStepHook([&](const QString& step) {
        const QCursor* pointer = QApplication::overrideCursor();
        const frmThermometer* progress = shownProgress();
        seen << step + QStringLiteral(": ")
                + (pointer && pointer->shape() == Qt::WaitCursor ? QStringLiteral("wait") : QStringLiteral("normal"))
                + QStringLiteral(", ")
                + (progress ? QStringLiteral("window \"%1\"").arg(progress->Label1->text())
                            : QStringLiteral("no window"));
    });

    // Every request gets game id 5, though only the export uses it.
    const auto dlg = open(request, 5);
    switch (request) {
    case frmBackup::Request::Backup:
        (*m_msg)->expect(QStringLiteral("TALLY.MDB Database has been backed up to TALLY.BAK"));
        break;
    case frmBackup::Request::Restore:
        (*m_msg)->expectPrefix(QStringLiteral("You have chosen to restore a backup."), MsgAnswer::Yes);
        (*m_msg)->expect(QStringLiteral("Backup restored successfully"));
        break;
    case frmBackup::Request::Repair:
        dlg->chkCompress->setChecked(true);
        (*m_msg)->expect(QStringLiteral("Database Repaired and Deleted Records have been Removed!"));
        break;
    default:
        // The export has no scripted message; it only needs a file name.
        typeName(*dlg, file(QStringLiteral("game.mdb")));
        break;
    }
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    // The hook is cleared straight after the click so it cannot run later with this test's locals
    // gone.
    maintenance::setFileStepHook({});

    QVERIFY(dlg->done());
    QVERIFY(!seen.isEmpty());
    for (const QString& step : seen) {
        QVERIFY2(step.contains(QStringLiteral(": wait, ")), qPrintable(step));
        // A trailing "" means the progress window showed an empty label, which fails the progress
        // rows; the export rows must show no window at all.
        QVERIFY2(progressWindow ? step.contains(QStringLiteral("window \"")) && !step.endsWith(QStringLiteral("\"\""))
                                : step.endsWith(QStringLiteral("no window")),
            qPrintable(step));
    }
    // Both the override pointer and the progress window must be gone once the work ends.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!shownProgress());
}

QTEST_MAIN(tst_frmBackup)
#include "tst_frmBackup.moc"
