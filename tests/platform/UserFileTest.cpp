#include "platform/UserFile.h"

#include <chrono>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/FileKind.h"
#include "support/SpecialFiles.h"
#include "support/TimeBound.h"

#include <unistd.h>

namespace {

// A folder holding a working database "tally.mdb" (with a journal when a case needs one) that the
// rule keeps every write away from.
class UserFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        write(db(), "the database");
        platform::setWorkingDatabase(db());
    }

    void TearDown() override
    {
        platform::setWorkingDatabase({});
    }

    QString path(const QString& name) const
    {
        return m_dir.filePath(name);
    }

    QString db() const
    {
        return path(QStringLiteral("tally.mdb"));
    }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Writes text to target under the rule; the error text when it is refused or fails.
    static QString writeUserFile(const QString& target, const QByteArray& text)
    {
        platform::UserFile out(target);
        if (!out.open()) {
            return out.errorString();
        }
        out.file().write(text);
        return out.commit() ? QString() : out.errorString();
    }

    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir m_dir;
};

struct RefusedCase
{
    const char* name;
    const char* linkTo; // the file the target "out.txt" links to; "" for the file at itself
    bool hard;
    bool journal; // whether a journal exists beside the database
    const char* itself = "tally.mdb"; // the target when it is no link
};

class RefusedTarget : public UserFileTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// Catches a write for the user that lands on the database or its journal through a link (symbolic,
// hard, chained, or to a journal that appears only while the database is written): the database
// would be cut to the written text. Or on the write-ahead log or its index beside the database,
// which SQLite would take for its own (and delete) when it next opens the database.
TEST_P(RefusedTarget, NothingIsWrittenAndTheMessageNamesTheFile)
{
    const RefusedCase& c = GetParam();
    const QString journal = db() + QStringLiteral("-journal");
    if (c.journal) {
        write(journal, "the journal");
    }
    ASSERT_TRUE(QFile::link(db(), path(QStringLiteral("db-link"))));
    QString target = path(QString::fromUtf8(c.itself));
    if (*c.linkTo) {
        target = path(QStringLiteral("out.txt"));
        const QByteArray to = QFile::encodeName(path(QString::fromUtf8(c.linkTo)));
        ASSERT_EQ(c.hard ? ::link(to.constData(), QFile::encodeName(target).constData())
                         : ::symlink(to.constData(), QFile::encodeName(target).constData()),
            0);
    }

    EXPECT_EQ(writeUserFile(target, "upload"),
        QDir::toNativeSeparators(target)
            + QStringLiteral(" is the Tallyvane database, its journal or a link to one of them; it is not written."));
    EXPECT_EQ(read(db()), QByteArray("the database"));
    EXPECT_EQ(read(journal), c.journal ? QByteArray("the journal") : QByteArray("<missing>"));
    EXPECT_EQ(QFileInfo(target).isSymLink(), *c.linkTo && !c.hard);
    for (const QString& name : files()) {
        EXPECT_FALSE(name.contains(QStringLiteral(".tv-new"))) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(UserFile,
    RefusedTarget,
    ::testing::Values(RefusedCase {"TheDatabase", "", false, false},
        RefusedCase {"SymbolicLinkToTheDatabase", "tally.mdb", false, false},
        RefusedCase {"HardLinkToTheDatabase", "tally.mdb", true, false},
        RefusedCase {"LinkToALinkToTheDatabase", "db-link", false, false},
        RefusedCase {"SymbolicLinkToTheJournal", "tally.mdb-journal", false, true},
        RefusedCase {"HardLinkToTheJournal", "tally.mdb-journal", true, true},
        RefusedCase {"SymbolicLinkToTheJournalNotThereYet", "tally.mdb-journal", false, false},
        RefusedCase {"TheWriteAheadLog", "", false, false, "tally.mdb-wal"},
        RefusedCase {"TheLogIndex", "", false, false, "tally.mdb-shm"},
        RefusedCase {"SymbolicLinkToTheLogIndex", "tally.mdb-shm", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Catches a write through a link to another of the user's files: the link is replaced by the new
// file, the file it pointed to stays as it was.
TEST_F(UserFileTest, ReplacesALinkInsteadOfWritingThroughIt)
{
    write(path(QStringLiteral("other.txt")), "other");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("other.txt")), path(QStringLiteral("out.txt"))));

    EXPECT_EQ(writeUserFile(path(QStringLiteral("out.txt")), "new"), QString());
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("out.txt"))).isSymLink());
    EXPECT_EQ(read(path(QStringLiteral("out.txt"))), QByteArray("new"));
    EXPECT_EQ(read(path(QStringLiteral("other.txt"))), QByteArray("other"));
}

struct KindCase
{
    testsupport::SpecialFile kind;
    const char* message; // after the target's name
};

class TargetKind : public UserFileTest, public ::testing::WithParamInterface<KindCase>
{
};

// Catches a folder, device, pipe or socket at the target replaced by a regular file (a backup to a
// device name, run as root, replaced the device), and a link to one of them followed instead of
// replaced.
TEST_P(TargetKind, IsRefusedUnlessALinkNamesIt)
{
    const KindCase& c = GetParam();
    const QString target = path(QStringLiteral("out.txt"));
    if (const std::string why = testsupport::makeSpecialFile(target, c.kind); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testsupport::TimeBound bound(std::chrono::seconds(10), "a write to a file that is not a regular file");
    const auto kindOf = [](const QString& p) {
        return QFileInfo(p).isSymLink() ? -1 : int(platform::fileKind(p));
    };
    const int before = kindOf(target);

    EXPECT_EQ(writeUserFile(target, "new"), QDir::toNativeSeparators(target) + QString::fromUtf8(c.message));
    EXPECT_EQ(kindOf(target), before);
    EXPECT_EQ(files().filter(QStringLiteral(".tv-new")), QStringList());

    const QString link = path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(writeUserFile(link, "new"), QString());
    EXPECT_EQ(read(link), QByteArray("new"));
    EXPECT_EQ(kindOf(target), before);
}

INSTANTIATE_TEST_SUITE_P(UserFile,
    TargetKind,
    ::testing::Values(KindCase {testsupport::SpecialFile::Folder, " is a folder, not a file; it is not written."},
        KindCase {testsupport::SpecialFile::Pipe, " is not a regular file; it is not written."},
        KindCase {testsupport::SpecialFile::Device, " is not a regular file; it is not written."},
        KindCase {testsupport::SpecialFile::Socket, " is not a regular file; it is not written."}),
    [](const auto& row) { return std::string(testsupport::specialFileName(row.param.kind)); });

// Catches a target turned into a link to the database while the file was written, a replaced file
// that loses its permissions, and a write given up halfway that touches the old file or leaves its
// work file behind.
TEST_F(UserFileTest, TheOldFileStaysUntilTheNewOneIsCompleteAndAllowed)
{
    const QString out = path(QStringLiteral("out.txt"));
    write(out, "old");
    ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner));
    {
        platform::UserFile abandoned(out);
        ASSERT_TRUE(abandoned.open());
        abandoned.file().write("half");
    }
    EXPECT_EQ(read(out), QByteArray("old"));
    EXPECT_EQ(files(), (QStringList {QStringLiteral("out.txt"), QStringLiteral("tally.mdb")}));

    EXPECT_EQ(writeUserFile(out, "new"), QString());
    EXPECT_EQ(read(out), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(out).toInt() & 0x7077, (QFile::ReadOwner | QFile::WriteOwner).toInt());

    platform::UserFile late(out);
    ASSERT_TRUE(late.open());
    late.file().write("late");
    ASSERT_TRUE(QFile::remove(out));
    ASSERT_TRUE(QFile::link(db(), out));
    EXPECT_FALSE(late.commit());
    EXPECT_TRUE(late.errorString().startsWith(QDir::toNativeSeparators(out) + QStringLiteral(" is the Tallyvane")));
    EXPECT_EQ(read(db()), QByteArray("the database"));
    EXPECT_EQ(files(), (QStringList {QStringLiteral("out.txt"), QStringLiteral("tally.mdb")}));
}

} // namespace
