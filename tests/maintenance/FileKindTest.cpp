#include "platform/FileKind.h"

#include <chrono>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
#include "support/SpecialFiles.h"
#include "support/TestDb.h"
#include "support/TimeBound.h"

#include <sys/stat.h>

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

} // namespace
