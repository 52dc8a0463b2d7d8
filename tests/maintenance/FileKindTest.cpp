#include "platform/FileKind.h"

#include <chrono>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/EventFile.h"
#include "exchange/EventImport.h"
#include "exchange/GameImport.h"
#include "exchange/RosterImport.h"
#include "exchange/Upload.h"
#include "frame/AppGlob.h"
#include "frame/CloseDatabase.h"
#include "frame/PrintFile.h"
#include "frame/Startup.h"
#include "frame/UpgradeFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/Profile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "reports/ReportImport.h"
#include "support/FileRuleLayer.h"
#include "support/MsgBoxScript.h"
#include "support/OrdinaryUser.h"
#include "support/SpecialFiles.h"
#include "support/TestDb.h"
#include "support/TimeBound.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::SpecialFile;

// Every reader of a file from outside and every writer of a file for the user, given the name of
// something that is not a regular file: each answers at once, with a message naming what the name
// is, and changes nothing.
class OutsideFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_work.path());
        APPGLOB::resetState();
        // Every box is recorded; what a reader or writer says is checked by each case.
        m_msg->onFailure = [](const QString&) {
        };
        const QString db = QDir(m_work.path()).filePath(QStringLiteral("tally.mdb"));
        ASSERT_TRUE(QFile::copy(testsupport::shippedDbPath(), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(frame::openWorkingDatabase(APPGLOB::gDatabase, db).ok);
        // A game to export and upload.
        APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (1, 'Metro', 9)"));
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Team (ID, LeagueID, Name) VALUES (1, 1, 'Hawks'), (2, 1, 'Owls')"));
        APPGLOB::gDatabase.execute(
            QStringLiteral("INSERT INTO Game (ID, WhenPlayed, ATeamID, ALeagueID, HTeamID, HLeagueID, AR, HR, Status, "
                           "WinningTeamID) VALUES (1, '2026-05-04', 1, 1, 2, 1, 3, 5, 'Final', 2)"));
    }

    void TearDown() override
    {
        APPGLOB::gmAbandonPrintFile();
        APPGLOB::gmCloseDatabase();
        APPGLOB::resetState();
        QDir::setCurrent(m_previousDir);
    }

    QString told()
    {
        return m_msg->shown().join(u'\n');
    }

    QTemporaryDir m_work;
    QString m_previousDir;
    testsupport::ScopedMsgBoxScript m_msg;
};

QString readDownload(const QString& path)
{
    const exchange::DownloadFile file = exchange::readDownloadFile(path);
    if (!file.problem.isEmpty()) {
        return file.problem;
    }
    return exchange::importRosterFile(APPGLOB::gDatabase, file.bytes, {}).message;
}

QString readGameExport(const QString& path)
{
    try {
        exchange::readGameExport(path);
    } catch (const dao::Error& e) {
        return e.text();
    }
    return {};
}

QString readSettings(const QString& path)
{
    const platform::Profile settings(path);
    const QString value = settings.readString(QStringLiteral("Directory"), QStringLiteral("Current"));
    return value.isEmpty() ? settings.refusal() : QStringLiteral("read: ") + value;
}

QString writePrintout(const QString& path)
{
    APPGLOB::PrintFileSetup setup;
    setup.fileName = path;
    try {
        APPGLOB::gmBeginPrintFile(setup);
        APPGLOB::gmEndPrintFile(setup.fileNo, false);
    } catch (const APPGLOB::PrintFileError& e) {
        return e.description();
    }
    return {};
}

struct KindCase
{
    const char* name;
    std::function<QString(const QString& path)> access; // returns what it says besides its message boxes
    SpecialFile kind;
    const char* told; // a part of it, "%1" the file's name
};

class FileKindCase : public OutsideFile, public ::testing::WithParamInterface<KindCase>
{
};

// Catches a reader that waits for ever on a pipe (or reads a device or an oversized file), a
// message that calls a folder or a pipe missing, and a writer that replaces a device, a pipe or a
// folder with a file.
TEST_P(FileKindCase, IsRefusedAtOnceWithItsKindNamed)
{
    const KindCase& c = GetParam();
    const QString path = QDir(m_work.path()).filePath(QStringLiteral("picked.file"));
    constexpr qint64 OVERSIZED = exchange::MAX_DOWNLOAD_BYTES + 1;
    if (const std::string why = testsupport::makeSpecialFile(path, c.kind, OVERSIZED); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const auto kindOf = [&path] {
        return int(platform::fileKind(path, false));
    };
    const int kind = kindOf();

    QString said;
    {
        const testsupport::TimeBound bound(std::chrono::seconds(10), c.name);
        said = c.access(path);
    }
    const QString expected = QString::fromUtf8(c.told).arg(QDir::toNativeSeparators(path));
    EXPECT_TRUE(QString(said + u'\n' + told()).contains(expected)) << said.toStdString() << "\n"
                                                                   << told().toStdString();
    // Named as what it is, not as a failure of the file work (which would have closed the database).
    EXPECT_FALSE(told().contains(QStringLiteral("does not exist"))) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral("Error "))) << told().toStdString();
    ASSERT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    EXPECT_EQ(kindOf(), kind);
    if (c.kind == SpecialFile::Oversized) {
        EXPECT_EQ(QFileInfo(path).size(), OVERSIZED);
    }
    EXPECT_EQ(
        QDir(m_work.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tv-new")), QStringList());
}

const auto ROSTER_DOWNLOAD = [](const QString& p) {
    return readDownload(p);
};
const auto EVENT_FILE = [](const QString& p) {
    return exchange::readEventFile(p).problem;
};
const auto EVENT_IMPORT = [](const QString& p) {
    return exchange::EventImport(p).problem();
};
const auto GAME_EXPORT = [](const QString& p) {
    return readGameExport(p);
};
const auto REPORT_DEFINITION = [](const QString& p) {
    return reports::importReportFile(APPGLOB::gDatabase, p).refused;
};
const auto RESTORE_SOURCE = [](const QString& p) {
    maintenance::restoreDatabase(p, maintenance::RestoreKind::Restore);
    return QString();
};
const auto SETTINGS_FILE = [](const QString& p) {
    return readSettings(p);
};
const auto BACKUP = [](const QString& p) {
    maintenance::backupDatabase(p);
    return QString();
};
const auto GAME_EXPORT_WRITE = [](const QString& p) {
    maintenance::exportGame(1, p);
    return QString();
};
const auto UPLOAD = [](const QString& p) {
    return exchange::writeUpload(APPGLOB::gDatabase, {1}, p).failure;
};
const auto PRINTOUT = [](const QString& p) {
    return writePrintout(p);
};
const auto SETTINGS_WRITE = [](const QString& p) {
    platform::Profile settings(p);
    return settings.writeString(QStringLiteral("Directory"), QStringLiteral("Current"), QStringLiteral("/x"))
        ? QStringLiteral("written")
        : settings.refusal();
};

const char* const FOLDER = "%1 is a folder, not a file";
const char* const NOT_REGULAR = "%1 is not a regular file";

INSTANTIATE_TEST_SUITE_P(Readers,
    FileKindCase,
    ::testing::Values(KindCase {"RosterDownloadFolder", ROSTER_DOWNLOAD, SpecialFile::Folder, FOLDER},
        KindCase {"RosterDownloadPipe", ROSTER_DOWNLOAD, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"RosterDownloadDevice", ROSTER_DOWNLOAD, SpecialFile::Device, NOT_REGULAR},
        KindCase {"RosterDownloadOversized",
            ROSTER_DOWNLOAD,
            SpecialFile::Oversized,
            "the file is larger than a download can be"},
        KindCase {"EventFileFolder", EVENT_FILE, SpecialFile::Folder, FOLDER},
        KindCase {"EventFilePipe", EVENT_FILE, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"EventFileDevice", EVENT_FILE, SpecialFile::Device, NOT_REGULAR},
        KindCase {"EventImportFolder", EVENT_IMPORT, SpecialFile::Folder, FOLDER},
        KindCase {"EventImportPipe", EVENT_IMPORT, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"EventImportDevice", EVENT_IMPORT, SpecialFile::Device, NOT_REGULAR},
        KindCase {"GameExportFolder", GAME_EXPORT, SpecialFile::Folder, FOLDER},
        KindCase {"GameExportPipe", GAME_EXPORT, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"GameExportDevice", GAME_EXPORT, SpecialFile::Device, NOT_REGULAR},
        KindCase {"ReportDefinitionFolder", REPORT_DEFINITION, SpecialFile::Folder, FOLDER},
        KindCase {"ReportDefinitionPipe", REPORT_DEFINITION, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"ReportDefinitionDevice", REPORT_DEFINITION, SpecialFile::Device, NOT_REGULAR},
        KindCase {"RestoreSourceFolder", RESTORE_SOURCE, SpecialFile::Folder, FOLDER},
        KindCase {"RestoreSourcePipe", RESTORE_SOURCE, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"RestoreSourceDevice", RESTORE_SOURCE, SpecialFile::Device, NOT_REGULAR},
        KindCase {"SettingsFileFolder", SETTINGS_FILE, SpecialFile::Folder, FOLDER},
        KindCase {"SettingsFilePipe", SETTINGS_FILE, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"SettingsFileDevice", SETTINGS_FILE, SpecialFile::Device, NOT_REGULAR},
        KindCase {"SettingsFileOversized", SETTINGS_FILE, SpecialFile::Oversized, "%1 is larger than 1 MB"}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(Writers,
    FileKindCase,
    ::testing::Values(KindCase {"BackupFolder", BACKUP, SpecialFile::Folder, FOLDER},
        KindCase {"BackupPipe", BACKUP, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"BackupDevice", BACKUP, SpecialFile::Device, NOT_REGULAR},
        KindCase {"GameExportFolder", GAME_EXPORT_WRITE, SpecialFile::Folder, FOLDER},
        KindCase {"GameExportPipe", GAME_EXPORT_WRITE, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"GameExportDevice", GAME_EXPORT_WRITE, SpecialFile::Device, NOT_REGULAR},
        KindCase {"UploadFolder", UPLOAD, SpecialFile::Folder, FOLDER},
        KindCase {"UploadPipe", UPLOAD, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"UploadDevice", UPLOAD, SpecialFile::Device, NOT_REGULAR},
        KindCase {"PrintoutFolder", PRINTOUT, SpecialFile::Folder, FOLDER},
        KindCase {"PrintoutPipe", PRINTOUT, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"PrintoutDevice", PRINTOUT, SpecialFile::Device, NOT_REGULAR},
        KindCase {"SettingsFilePipe", SETTINGS_WRITE, SpecialFile::Pipe, NOT_REGULAR},
        KindCase {"SettingsFileDevice", SETTINGS_WRITE, SpecialFile::Device, NOT_REGULAR},
        KindCase {"SettingsFileOversized", SETTINGS_WRITE, SpecialFile::Oversized, "%1 is larger than 1 MB"}),
    [](const auto& row) { return std::string(row.param.name); });

struct FolderCase
{
    const char* name;
    std::function<QString(const QString& path)> write; // returns what it says besides its message boxes
    const char* told; // the whole message: "%1" the chosen folder, "%2" the file
};

class ChosenFolder : public OutsideFile, public ::testing::WithParamInterface<FolderCase>
{
};

// Catches a writer that, in a folder the user cannot write, names the hidden work file it could not
// create ("unable to open database: .../.old.bak.tv-new1") or no file at all ("unable to open
// database file"), or that never finds out (a printer started on a file it cannot make): each says,
// in its own message's frame, that the chosen folder cannot be written, and leaves nothing there.
TEST_P(ChosenFolder, ThatCannotBeWrittenIsNamed)
{
    const FolderCase& c = GetParam();
    const QString folder = QDir(m_work.path()).filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("chosen.file"));
    // The folder's mode stops a user; the file calls stand in for it where the tests run as root.
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    QString said;
    {
        const testsupport::FileRuleLayer readOnly({.createError = EACCES});
        said = c.write(target);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    const QString expected = QString::fromUtf8(c.told)
                                 .replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder))
                                 .replace(QStringLiteral("%2"), QDir::toNativeSeparators(target));
    EXPECT_TRUE(QString(said + u'\n' + told()).contains(expected)) << said.toStdString() << "\n"
                                                                   << told().toStdString();
    EXPECT_TRUE(APPGLOB::gDatabase.isOpen());
    EXPECT_EQ(QDir(folder)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .join(u' ')
                  .toStdString(),
        "");
}

INSTANTIATE_TEST_SUITE_P(Writers,
    ChosenFolder,
    ::testing::Values(
        FolderCase {"Backup", BACKUP, "Error during backup\n3:  The folder %1 cannot be written: Permission denied."},
        FolderCase {"GameExport",
            GAME_EXPORT_WRITE,
            "Error occurred during export process.\n3:  The folder %1 cannot be written: Permission denied."},
        FolderCase {"Upload", UPLOAD, "The folder %1 cannot be written: Permission denied."},
        FolderCase {"Printout",
            PRINTOUT,
            "The report file %2 cannot be created: The folder %1 cannot be written: Permission denied."}),
    [](const auto& row) { return std::string(row.param.name); });

// A file of each kind that is read through a private copy, where the second user's names would
// reach the working database: its table holds "from" in Name, which he renames "to" (as long).
struct LogKind
{
    const char* name;
    std::function<bool(const QString& path)> make;
    const char* table;
    const char* from;
    const char* to;
    std::function<QString(const QString& path)> read; // what it says besides its message boxes
    bool asks = false; // it asks before it reads the file, and whether to roll in the owner's journal
};

// Whose journal or log lies beside the picked file, and which.
struct LogCase
{
    const char* name;
    bool othersUser; // the second user's; else the file owner's own
    const char* suffix;
};

class LogBesideAPickedFile : public OutsideFile, public ::testing::WithParamInterface<std::tuple<LogKind, LogCase>>
{
};

// The bytes of a journal or log that, beside the file at path, make it read with the names of
// table renamed from "from" to "to": made from a copy of the file, as a second user makes his. The
// journal is a hot one, that of a write stopped half way, which undoes it into the renamed copy.
QByteArray renamingLog(const QString& path, const LogKind& k, const QString& suffix)
{
    const QString work = path + QStringLiteral(".b");
    QByteArray bytes;
    if (!QFile::copy(path, work)) {
        return bytes;
    }
    const QString rename = QStringLiteral("UPDATE %1 SET Name = '%2' WHERE Name = '%3'")
                               .arg(QLatin1String(k.table), QLatin1String(k.to), QLatin1String(k.from));
    {
        dao::Database db;
        db.open(work);
        if (suffix == u"-wal") {
            db.execute(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0"));
            db.execute(rename);
            bytes = testsupport::fileBytes(work + suffix);
        } else {
            db.execute(rename);
            // A small cache spills the write to the file, its journal (the renamed pages) synced first.
            db.execute(QStringLiteral("PRAGMA cache_size = 1"));
            db.execute(QStringLiteral("BEGIN IMMEDIATE"));
            db.execute(QStringLiteral("UPDATE %1 SET Name = upper(Name)").arg(QLatin1String(k.table)));
            db.execute(QStringLiteral("CREATE TABLE pad (x); INSERT INTO pad VALUES (zeroblob(200000))"));
            bytes = testsupport::fileBytes(work + suffix);
            db.execute(QStringLiteral("ROLLBACK"));
        }
    }
    for (const char* leftover : {"", "-journal", "-wal", "-shm"}) {
        QFile::remove(work + QLatin1String(leftover));
    }
    return bytes;
}

// Catches another user's journal or write-ahead log taken in as the picked file's own: beside the
// first user's file in a folder every user may write to (sticky, as /tmp), the second user put a
// journal or log made from a copy in which he renamed the teams (or layouts); the import said
// "imported", and the restore asked to roll it in without a word of whose it was, and the first
// user's database then held the second user's names. One that is not of the file's owner is refused
// unread, in words naming it, its owner and that it may be moved away; the owner's own is still
// rolled in (the restore asking first).
TEST_P(LogBesideAPickedFile, IsTakenInOnlyWhenItIsOfTheFilesOwner)
{
    const auto& [k, c] = GetParam();
    if (c.othersUser && ::geteuid() != 0) {
        GTEST_SKIP() << "the second user's files are made as root";
    }
    const QString shared = QDir(m_work.path()).filePath(QStringLiteral("pub"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString path = QDir(shared).filePath(QStringLiteral("picked.mdb"));
    ASSERT_TRUE(k.make(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const QString log = path + QLatin1String(c.suffix);
    {
        const QByteArray bytes = renamingLog(path, k, QLatin1String(c.suffix));
        ASSERT_FALSE(bytes.isEmpty());
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    if (c.othersUser) {
        ASSERT_EQ(
            ::chown(QFile::encodeName(log).constData(), testsupport::OTHER_ORDINARY_ID, testsupport::OTHER_ORDINARY_ID),
            0);
    }
    const QString renamed
        = QStringLiteral("SELECT count(*) FROM %1 WHERE Name = '%2'").arg(QLatin1String(k.table), QLatin1String(k.to));
    ASSERT_EQ(APPGLOB::gDatabase.queryValue(renamed).toInt(), 0);
    if (k.asks) {
        m_msg->expectPrefix(QStringLiteral("You have chosen to restore a backup."), platform::MsgAnswer::Yes);
        if (!c.othersUser) {
            m_msg->expectPrefix(QStringLiteral("A journal (%1) lies beside").arg(log), platform::MsgAnswer::Yes);
        }
    }

    QString said = k.read(path);
    said += u'\n' + told();

    ASSERT_TRUE(APPGLOB::gDatabase.isOpen()) << said.toStdString();
    if (c.othersUser) {
        EXPECT_EQ(APPGLOB::gDatabase.queryValue(renamed).toInt(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("(%1) belongs to another user").arg(log))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("moved away"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Backup restored"))) << said.toStdString();
    } else {
        EXPECT_GT(APPGLOB::gDatabase.queryValue(renamed).toInt(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("another user"))) << said.toStdString();
    }
    EXPECT_EQ(m_msg->pending(), 0) << said.toStdString();
    // Nothing of either user's beside the file changed.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("picked.mdb"), QStringLiteral("picked.mdb") + QLatin1String(c.suffix)}));
}

QString importGameExport(const QString& path)
{
    try {
        const exchange::ExportedGame file = exchange::readGameExport(path);
        exchange::importGameExport(file, exchange::ImportTargets {});
    } catch (const dao::Error& e) {
        return e.text();
    }
    return {};
}

QString importEventFile(const QString& path)
{
    const exchange::EventFileInfo info = exchange::readEventFile(path);
    if (!info.ok) {
        return info.problem;
    }
    exchange::EventImport import(path, info.copy);
    if (!import.problem().isEmpty()) {
        return import.problem();
    }
    try {
        import.run();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(Readers,
    LogBesideAPickedFile,
    ::testing::Combine(
        ::testing::Values(LogKind {"GameImport",
                              [](const QString& p) {
                                  maintenance::exportGame(1, p);
                                  return QFileInfo::exists(p);
                              },
                              "Team",
                              "Hawks",
                              "Bears",
                              importGameExport},
            LogKind {"EventImport",
                [](const QString& p) { return testsupport::writeEventFile(p, 1, {}); },
                "Team",
                "Hawks",
                "Bears",
                importEventFile},
            LogKind {"ReportLayoutImport",
                [](const QString& p) {
                    try {
                        dao::Database f;
                        f.open(p, dao::Database::Mode::Create);
                        f.execute(QStringLiteral(
                            "CREATE TABLE CustomReports (ReportID INTEGER PRIMARY KEY, Name TEXT, Type TEXT, FontName "
                            "TEXT, FontSize, ColumnWidth, Orientation, LPP, Header1 TEXT, Header2 TEXT); CREATE TABLE "
                            "Columns (ReportID, \"Column\", Col_StatisticID, Caption, DecPositions); INSERT INTO "
                            "CustomReports VALUES (5, 'Imported Batting', 'Statistics', 'Arial', 10, 0.5, 1, 40, "
                            "'Batting', NULL); INSERT INTO Columns VALUES (5, 1, 1, 'AB', 0), (5, 2, 4, 'H', 0)"));
                    } catch (const dao::Error&) {
                        return false;
                    }
                    return true;
                },
                "CustomReports",
                "Imported Batting",
                "Smuggled Batting",
                [](const QString& p) {
                    return reports::importReportFile(APPGLOB::gDatabase, p).refused;
                }},
            LogKind {"Restore",
                [](const QString& p) {
                    maintenance::backupDatabase(p);
                    return QFileInfo::exists(p);
                },
                "Team",
                "Hawks",
                "Bears",
                RESTORE_SOURCE,
                true}),
        ::testing::Values(LogCase {"OthersJournal", true, "-journal"},
            LogCase {"OthersLog", true, "-wal"},
            LogCase {"OwnJournal", false, "-journal"})),
    [](const auto& row) { return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name; });

} // namespace
