#include "platform/dao/ForeignFile.h"

#include <chrono>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/FileKind.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/EnvGuard.h"
#include "support/FileRuleLayer.h"
#include "support/HostileJournal.h"
#include "support/OrdinaryUser.h"
#include "support/SpecialFiles.h"
#include "support/TimeBound.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QString ENDLESS = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000) SELECT count(*) FROM n");

// Catches a query on a file from outside that runs without end: the deadline stops it, an inner
// deadline gives way to the outer one again, and none is left on the connection afterwards.
TEST(Deadline, StopsAStatementThatRunsPastItAndNests)
{
    dao::Database db;
    db.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
    const testsupport::TimeBound bound(60s, "the deadline tests");
    {
        const dao::Deadline outer(db, 300ms);
        {
            const dao::Deadline inner(db, 10s);
        }
        const auto start = std::chrono::steady_clock::now();
        try {
            db.queryValue(ENDLESS);
            ADD_FAILURE() << "not stopped";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number() & 0xff, SQLITE_INTERRUPT);
            EXPECT_TRUE(dao::foreignFileError(e).contains(QStringLiteral("took too long")));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    EXPECT_EQ(db.queryValue(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                                           "< 100000) SELECT count(*) FROM n"))
                  .toLongLong(),
        100000);
}

// Catches a file from outside that a reader would run SQL of, or read a column of that is missing or
// declared for another kind of value: each is refused with the reason in words; a sound file and a
// missing optional table pass.
TEST(ForeignFile, RefusesWhatAReaderCannotTakeSayingWhy)
{
    using dao::ValueKind;
    const QList<dao::ForeignTable> shape {
        {QStringLiteral("Team"),
            {{QStringLiteral("ID"), ValueKind::Whole},
                {QStringLiteral("Name"), ValueKind::Text},
                {QStringLiteral("Average"), ValueKind::Number},
                {QStringLiteral("Notes"), ValueKind::Any}}},
        {QStringLiteral("Extra"), {{QStringLiteral("ID"), ValueKind::Whole}}, true},
    };
    const QString good
        = QStringLiteral("CREATE TABLE Team (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Average REAL, Notes)");

    const struct
    {
        const char* name;
        QStringList sql; // empty: the file is text
        const char* reason; // empty: the file passes
    } cases[] = {
        {"sound", {good}, ""},
        {"untyped columns", {QStringLiteral("CREATE TABLE team (id, name, average, notes)")}, ""},
        {"no table", {QStringLiteral("CREATE TABLE Other (ID)")}, "it has no table Team"},
        {"no column", {QStringLiteral("CREATE TABLE Team (ID, Name, Notes)")}, "its table Team has no column Average"},
        {"text for a whole number",
            {QStringLiteral("CREATE TABLE Team (ID VARCHAR(10), Name, Average, Notes)")},
            "its table Team declares column ID as VARCHAR(10), where it holds a whole number"},
        {"number for a text",
            {QStringLiteral("CREATE TABLE Team (ID, Name INT, Average, Notes)")},
            "declares column Name as INT, where it holds a text"},
        {"a view", {good, QStringLiteral("CREATE VIEW Peek AS SELECT * FROM Team")}, "(view Peek)"},
        {"a view in the table's place",
            {QStringLiteral("CREATE VIEW Team AS SELECT 1 AS ID, 'x' AS Name, 0.5 AS Average, '' AS Notes")},
            "(view Team)"},
        {"a trigger",
            {good, QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Team BEGIN DELETE FROM Team; END")},
            "(trigger t)"},
        {"a computed column",
            {QStringLiteral("CREATE TABLE Team (ID, Name, Average, Notes AS (Name || Name))")},
            "its table Team computes column Notes"},
        {"a virtual table in the table's place",
            {QStringLiteral("CREATE VIRTUAL TABLE Team USING fts5(ID, Name, Average, Notes)")},
            "(virtual table Team)"},
        // A definition written into the schema by hand, as SQLite itself would not keep it.
        {"a virtual table behind a comment",
            {QStringLiteral("CREATE VIRTUAL TABLE Team USING fts5(ID, Name, Average, Notes)"),
                QStringLiteral("UPDATE sqlite_schema SET sql = 'CREATE /* by hand */ VIRTUAL TABLE Team USING "
                               "fts5(ID, Name, Average, Notes)' WHERE name = 'Team'")},
            "(virtual table Team)"},
        {"the optional table with a bad column", {good, QStringLiteral("CREATE TABLE Extra (ID TEXT)")}, "Extra"},
        {"not a database", {}, "it is not a database"},
    };

    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        if (c.sql.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("1,\"North\"\r\n").repeated(500));
        } else {
            dao::Database file;
            file.open(path, dao::Database::Mode::Create);
            sqlite3_db_config(file.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
            sqlite3_db_config(file.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            for (const QString& sql : c.sql) {
                file.execute(sql);
            }
        }
        dao::Database db;
        db.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
        QString why;
        try {
            db.execute(QStringLiteral("ATTACH ? AS src"), {path});
            why = dao::foreignFileProblem(db, QStringLiteral("src"), path, shape);
        } catch (const dao::Error& e) {
            // Attaching reads the header: a file that is no database fails here already.
            why = dao::foreignFileError(e);
        }
        if (*c.reason) {
            EXPECT_TRUE(why.contains(QString::fromLatin1(c.reason))) << why.toStdString();
        } else {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }
}

// A folder of a test's own as the folder for work files, where copies are made.
struct WorkFolder
{
    WorkFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("temp"));
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        qputenv("TEMP", QFile::encodeName(path()));
    }

    QString path() const
    {
        return QDir(dir.path()).filePath(QStringLiteral("temp"));
    }

    QStringList entries() const
    {
        return QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    testsupport::EnvGuard temp {"TEMP"};
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sound file of three teams at path.
void writeTeams(const QString& path)
{
    dao::Database file;
    file.open(path, dao::Database::Mode::Create);
    file.execute(QStringLiteral("CREATE TABLE Team (ID INTEGER PRIMARY KEY, Name TEXT)"));
    file.execute(QStringLiteral("INSERT INTO Team (Name) VALUES ('North'), ('South'), ('East')"));
}

// Catches a journal from outside that reaches beyond the copy: one that names a super-journal makes
// SQLite read the named file whole, open each name its bytes hold and delete it, or wait on it for
// ever when it is a pipe. Refused in words before anything is copied, the named file untouched.
TEST(ForeignCopy, RefusesAJournalNamingAnotherFileBeforeAnythingIsCopied)
{
    const struct
    {
        const char* name;
        bool relative; // named as the working file is, from the current folder
        bool pipe;
    } cases[] = {
        {"a full path", false, false},
        {"the working file's name", true, false},
        {"a pipe", false, true},
    };

    const testsupport::TimeBound bound(60s, "the journal naming another file");
    const QString wasCurrent = QDir::currentPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkFolder work;
        QTemporaryDir folder;
        const QString named = QDir(folder.path()).filePath(QStringLiteral("tally.mdb"));
        if (c.pipe) {
            ASSERT_EQ(testsupport::makeSpecialFile(named, testsupport::SpecialFile::Pipe), "");
        } else {
            writeTeams(named);
        }
        const QByteArray before = c.pipe ? QByteArray() : bytesOf(named);
        const QString pick = QDir(folder.path()).filePath(QStringLiteral("game.mdb"));
        writeTeams(pick);
        ASSERT_TRUE(testsupport::writeHostileJournal(
            pick + QStringLiteral("-journal"), c.relative ? QByteArray("tally.mdb") : QFile::encodeName(named)));
        QDir::setCurrent(folder.path());

        try {
            const dao::ForeignCopy copy(pick);
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("names another file"))) << e.text().toStdString();
        }
        QDir::setCurrent(wasCurrent);
        EXPECT_EQ(platform::fileKind(named), c.pipe ? platform::FileKind::Other : platform::FileKind::Regular);
        if (!c.pipe) {
            EXPECT_EQ(bytesOf(named), before);
        }
        EXPECT_EQ(work.entries(), QStringList());
    }
}

// Catches a private copy that keeps the source's permission bits: a source of read-only media (mode
// 0444) whose copy SQLite must write to, to end its log mode or roll its journal back, failed for an
// ordinary user with "disk I/O error" or "attempt to write a readonly database".
TEST(ForeignCopy, ReadsAReadOnlySourceForAnOrdinaryUser)
{
    const struct
    {
        const char* name;
        const char* kept; // the journal or log taken from the file while it was open in a write
    } cases[] = {
        {"rollback", ""},
        {"write-ahead log", "-wal"},
        {"its own hot journal", "-journal"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkFolder work;
        ASSERT_EQ(
            ::chown(QFile::encodeName(work.path()).constData(), testsupport::ORDINARY_ID, testsupport::ORDINARY_ID) == 0
                || ::geteuid() != 0,
            true);
        QTemporaryDir folder;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        const QString made = QDir(folder.path()).filePath(QStringLiteral("made.mdb"));
        const QString pick = QDir(folder.path()).filePath(QStringLiteral("game.mdb"));
        writeTeams(made);
        {
            // The file as it stands in the middle of a write: its journal or log beside it.
            dao::Database open;
            open.open(made);
            open.execute(QStringLiteral("PRAGMA cache_size = 1"));
            if (QLatin1String(c.kept) == u"-journal") {
                open.execute(QStringLiteral("BEGIN"));
                open.execute(QStringLiteral("UPDATE Team SET Name = Name || '!'"));
            } else if (*c.kept) {
                open.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
                open.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
                open.execute(QStringLiteral("INSERT INTO Team (Name) VALUES ('West')"));
            }
            ASSERT_TRUE(QFile::copy(made, pick));
            if (*c.kept) {
                ASSERT_TRUE(QFile::copy(made + QLatin1String(c.kept), pick + QLatin1String(c.kept)));
            }
        }
        for (const QString& file : QDir(folder.path()).entryList({QStringLiteral("game.mdb*")}, QDir::Files)) {
            QFile::setPermissions(QDir(folder.path()).filePath(file),
                QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }

        const QString problem = testsupport::asOrdinaryUser([&] {
            try {
                const dao::ForeignCopy copy(pick);
                if (!(QFile::permissions(copy.path()) & QFileDevice::WriteOwner)) {
                    return QStringLiteral("the copy is not its owner's to write");
                }
                dao::Database read;
                read.open(copy.path(), dao::Database::Mode::ReadOnly);
                const qint64 teams = read.queryValue(QStringLiteral("SELECT count(*) FROM Team")).toLongLong();
                return teams >= 3 ? QString() : QStringLiteral("%1 teams").arg(teams);
            } catch (const dao::Error& e) {
                return e.text();
            }
        });
        EXPECT_EQ(problem, QString());
    }
}

// Catches a pick copied whole before it is looked at: a file that is no database, one larger than
// any file of its kind, a journal SQLite would not roll back (its first byte zero) and a log without
// a sound header, each of any size, cost a copy of all of it in the folder for work files. What
// costs nothing is asked first; only what SQLite uses is copied.
TEST(ForeignCopy, LooksBeforeItCopiesAndCopiesOnlyWhatIsUsed)
{
    constexpr qint64 MB = 1 << 20;

    const struct
    {
        const char* name;
        qint64 fileSize; // 0: a sound file, else a file of zero bytes that is no database
        const char* beside; // a log of zero bytes beside it
        qint64 besideSize;
        qint64 bound;
        const char* refusal; // empty: the file is copied, without what lies beside it
    } cases[] = {
        {"a large file that is no database", 1024 * MB, "", 0, 0, "it is not a database"},
        {"a file over its kind's bound", 0, "", 0, 4096, "larger than a file of its kind ever is"},
        {"a journal that is not hot", 0, "-journal", 64 * MB, 0, ""},
        {"a log without a header", 0, "-wal", 64 * MB, 0, ""},
    };

    const testsupport::TimeBound bound(60s, "the looks before copying");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkFolder work;
        QTemporaryDir folder;
        const QString pick = QDir(folder.path()).filePath(QStringLiteral("game.mdb"));
        if (c.fileSize > 0) {
            ASSERT_EQ(testsupport::makeSpecialFile(pick, testsupport::SpecialFile::Oversized, c.fileSize), "");
        } else {
            writeTeams(pick);
        }
        if (*c.beside) {
            ASSERT_EQ(testsupport::makeSpecialFile(
                          pick + QLatin1String(c.beside), testsupport::SpecialFile::Oversized, c.besideSize),
                "");
        }
        const testsupport::FileRuleLayer layer;
        try {
            const dao::ForeignCopy copy(pick, c.bound);
            EXPECT_STREQ(c.refusal, "");
            dao::Database read;
            read.open(copy.path(), dao::Database::Mode::ReadOnly);
            EXPECT_EQ(read.queryValue(QStringLiteral("SELECT count(*) FROM Team")).toLongLong(), 3);
        } catch (const dao::Error& e) {
            EXPECT_TRUE(*c.refusal && e.description().contains(QString::fromLatin1(c.refusal)))
                << e.text().toStdString();
        }
        QStringList made;
        for (const auto& step : layer.steps()) {
            if (step.step == platform::FileStep::NewFile) {
                made << QFileInfo(step.path).fileName();
            }
        }
        EXPECT_EQ(made, *c.refusal ? QStringList() : QStringList {QStringLiteral("copy.db")});
        EXPECT_EQ(work.entries(), QStringList());
    }
}

// A few bytes at path, made as root and handed to uid with mode.
void makeFileOf(const QString& path, uid_t uid, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("data");
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, uid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void makeFolderOf(const QString& path, uid_t uid, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, uid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void makeLinkOf(const QString& target, const QString& link, uid_t uid)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), uid, uid), 0);
}

// What lies under path, links not followed: each name with its kind, owner and size, folders within.
QStringList treeOf(const QString& path)
{
    QStringList found;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString at = dir.filePath(name);
        struct stat st = {};
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0) {
            continue;
        }
        found << QStringLiteral("%1 %2 %3 %4").arg(name).arg(st.st_mode, 0, 8).arg(st.st_uid).arg(st.st_size);
        if (S_ISDIR(st.st_mode)) {
            for (const QString& inner : treeOf(at)) {
                found << name + u'/' + inner;
            }
        }
    }
    return found;
}

// Catches a start-up sweep of the folder for work files, which every user of the machine shares,
// that took what was not its own: another user's folder of the copies' name pattern whose owner file
// it could open and lock was emptied with that user's files, and a name reached through a link was
// removed where the link led. Only a left folder of the running user's own, holding nothing but the
// names a copy is made of, goes; what a running program holds stays.
TEST(ForeignCopy, SweepOfLeftCopiesTakesOnlyTheUsersOwn)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the files of two users are made as root";
    }
    constexpr uid_t USER = testsupport::ORDINARY_ID;
    constexpr uid_t OTHER = testsupport::OTHER_ORDINARY_ID;
    const QStringList leftCopy {QStringLiteral("owner"), QStringLiteral("copy.db"), QStringLiteral("copy.db-journal")};

    const struct
    {
        const char* name;
        uid_t uid; // whose folder it is
        mode_t mode;
        QStringList files; // each the folder owner's
        const char* linkToHome; // a name in the folder that is a link to the user's home folder; "." the folder itself
        bool held; // a running program holds the copy
        bool removed;
    } cases[] = {
        {"another user's folder open to all", OTHER, 0777, leftCopy, "", false, false},
        {"another user's folder with a sub-folder linked to the user's home",
            OTHER,
            0777,
            {QStringLiteral("owner")},
            "copy.db",
            false,
            false},
        {"a link to the user's home", USER, 0700, {}, ".", false, false},
        {"the user's own folder with a sub-folder linked to the user's home",
            USER,
            0700,
            {QStringLiteral("owner")},
            "sub",
            false,
            false},
        {"the user's own folder with an owner that is a link",
            USER,
            0700,
            {QStringLiteral("copy.db")},
            "owner",
            false,
            false},
        {"the user's own folder holding a name no copy has",
            USER,
            0700,
            leftCopy + QStringList {QStringLiteral("notes.txt")},
            "",
            false,
            false},
        {"the user's own folder open to all", USER, 0777, leftCopy, "", false, false},
        {"the user's own copy a running program holds", USER, 0700, leftCopy, "", true, false},
        {"the user's own left copy", USER, 0700, leftCopy, "", false, true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkFolder work;
        ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 01777), 0);
        const QString home = QDir(work.dir.path()).filePath(QStringLiteral("home"));
        makeFolderOf(home, USER, 0700);
        for (const QString& name : leftCopy + QStringList {QStringLiteral("keep.txt")}) {
            makeFileOf(QDir(home).filePath(name), USER, 0600);
        }
        const QString folder = QDir(work.path()).filePath(QStringLiteral("tallyvane-read-x1Y2z3"));
        if (QLatin1String(c.linkToHome) == u".") {
            makeLinkOf(home, folder, c.uid);
        } else {
            makeFolderOf(folder, c.uid, c.mode);
            for (const QString& name : c.files) {
                makeFileOf(QDir(folder).filePath(name), c.uid, name == u"owner" ? 0644 : 0600);
            }
            if (*c.linkToHome) {
                makeLinkOf(home, QDir(folder).filePath(QLatin1String(c.linkToHome)), c.uid);
            }
        }
        const int holder = c.held
            ? ::open(
                QFile::encodeName(QDir(folder).filePath(QStringLiteral("owner"))).constData(), O_RDONLY | O_CLOEXEC)
            : -1;
        if (c.held) {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        const QStringList temp = treeOf(work.path());
        const QStringList homeBefore = treeOf(home);

        EXPECT_EQ(testsupport::asOrdinaryUser([] {
            dao::removeLeftCopies();
            return QString();
        }),
            QString());
        if (holder >= 0) {
            ::close(holder);
        }
        EXPECT_EQ(treeOf(home).join(u'\n').toStdString(), homeBefore.join(u'\n').toStdString());
        EXPECT_EQ(
            treeOf(work.path()).join(u'\n').toStdString(), c.removed ? std::string() : temp.join(u'\n').toStdString());
    }
}

} // namespace
