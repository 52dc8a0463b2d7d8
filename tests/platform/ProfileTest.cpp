#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/UserFile.h"
#include "support/EnvGuard.h"

namespace {

class ProfileTest : public ::testing::Test
{
protected:
    QString path() const
    {
        return m_dir.filePath(QStringLiteral("tally.ini"));
    }

    void writeBytes(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

struct WriteCase
{
    const char* name;
    QByteArray before; // "<missing>": no file
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

class ProfileWrite : public ProfileTest, public ::testing::WithParamInterface<WriteCase>
{
};

// Writing one key changes only that key's line (or adds one line or one section); any other byte
// touched would lose the user's comments, order or line ends.
TEST_P(ProfileWrite, ChangesOnlyThatKey)
{
    const WriteCase& c = GetParam();
    if (c.before != "<missing>") {
        writeBytes(c.before);
    }
    platform::Profile profile(path());
    ASSERT_TRUE(
        profile.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
    EXPECT_EQ(readBytes().toStdString(), c.after.toStdString());
    EXPECT_EQ(profile.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
}

INSTANTIATE_TEST_SUITE_P(Profile,
    ProfileWrite,
    ::testing::Values(
        WriteCase {"ReplacesValueKeepingSpacingCommentsAndCrLf",
            "; Tallyvane settings\r\n[Game_Search]\r\nDate=0\r\nStatus=All\r\n\r\n[directory]\r\n  current =  "
            "/old/place\r\n"
            "# trailing comment\r\nOther=1\r\n",
            "Directory",
            "Current",
            "/home/scorer/tally",
            "; Tallyvane settings\r\n[Game_Search]\r\nDate=0\r\nStatus=All\r\n\r\n[directory]\r\n  current =  "
            "/home/scorer/tally\r\n# trailing comment\r\nOther=1\r\n"},
        WriteCase {"AddsKeyAfterLastKeyOfSection",
            "[Directory]\nOther=1\n\n[Game_Search]\nDate=5\n",
            "directory",
            "Current",
            "/x",
            "[Directory]\nOther=1\nCurrent=/x\n\n[Game_Search]\nDate=5\n"},
        WriteCase {"AddsKeyToSectionWithoutKeys",
            "[Directory]\r\n[Other]\r\nk=1\r\n",
            "Directory",
            "Current",
            "/x",
            "[Directory]\r\nCurrent=/x\r\n[Other]\r\nk=1\r\n"},
        WriteCase {"AddsSectionAtEndWithFilesLineEnd",
            "[A]\r\nk=1\r\n",
            "Directory",
            "Current",
            "/x",
            "[A]\r\nk=1\r\n\r\n[Directory]\r\nCurrent=/x\r\n"},
        WriteCase {"AddsKeyAfterUnterminatedLastLine", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2"},
        WriteCase {"AddsSectionAfterUnterminatedLastLine", "[A]\nk=1", "B", "x", "2", "[A]\nk=1\n\n[B]\nx=2\n"},
        WriteCase {"CreatesMissingFile", "<missing>", "Directory", "Current", "/x", "[Directory]\nCurrent=/x\n"},
        WriteCase {"CommentedKeyIsNotTheKey",
            "[Directory]\n;Current=old\n",
            "Directory",
            "Current",
            "new",
            "[Directory]\nCurrent=new\n;Current=old\n"},
        WriteCase {"KeepsByteOrderMark",
            "\xEF\xBB\xBF[Directory]\nCurrent=a\n",
            "Directory",
            "Current",
            "b",
            "\xEF\xBB\xBF[Directory]\nCurrent=b\n"},
        WriteCase {"QuotesValueWithOuterBlanks", "[S]\nk=1\n", "S", "k", " padded ", "[S]\nk=\" padded \"\n"},
        WriteCase {"WritesEmptyValue", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.name); });

// Sections and keys are found in any case, blanks and quotes around values are dropped, the first
// of two equal keys counts, and keys outside any section or in comments are not found.
TEST_F(ProfileTest, ReadsCaseInsensitivelyWithOldRules)
{
    writeBytes("stray=1\r\n[game_search]\r\n DATE = 12345 \r\nStatus=\"Final\"\r\nstatus=Other\r\n;Hidden=1\r\n"
               "Empty=\r\n[Directory]\r\nCurrent=/x\r\n");
    const platform::Profile profile(path());
    EXPECT_EQ(profile.readString(QStringLiteral("Game_Search"), QStringLiteral("Date")), QStringLiteral("12345"));
    EXPECT_EQ(profile.readString(QStringLiteral("GAME_SEARCH"), QStringLiteral("Status")), QStringLiteral("Final"));
    EXPECT_EQ(
        profile.readString(QStringLiteral("Game_Search"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(profile.readString(QStringLiteral("Game_Search"), QStringLiteral("Hidden"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(profile.readString(QStringLiteral("Game_Search"), QStringLiteral("stray"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(profile.readString(QStringLiteral("Game_Search"), QStringLiteral("Current"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(profile.readString(QStringLiteral("Nowhere"), QStringLiteral("Date"), QStringLiteral("0")),
        QStringLiteral("0"));
}

// A missing file reads as defaults and is only created by a write, folders included.
TEST_F(ProfileTest, MissingFileGivesDefaultAndWriteCreatesFolders)
{
    const QString nested = m_dir.filePath(QStringLiteral("a/b/tally.ini"));
    platform::Profile profile(nested);
    EXPECT_EQ(profile.readString(QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("All")),
        QStringLiteral("All"));
    EXPECT_FALSE(QFile::exists(nested));
    ASSERT_TRUE(profile.writeString(QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("Final")));
    EXPECT_EQ(platform::Profile(nested).readString(QStringLiteral("game_search"), QStringLiteral("status")),
        QStringLiteral("Final"));
}

// Names and values that cannot stand in the file are refused, not written half-broken.
TEST_F(ProfileTest, RefusesWhatWouldBreakTheFile)
{
    const QByteArray before = "[S]\nk=1\n";
    writeBytes(before);
    platform::Profile profile(path());
    EXPECT_FALSE(profile.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1\n[Evil]")));
    EXPECT_FALSE(profile.writeString(QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("1")));
    EXPECT_FALSE(profile.writeString(QStringLiteral("S]"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(profile.writeString(QString(), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(profile.writeString(QStringLiteral("S"), QStringLiteral(" k"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(), before);
}

struct UnreadableCase
{
    const char* name;
    QString section;
    QString key;
    QString value;
};

class WrittenThenRead : public ProfileTest, public ::testing::WithParamInterface<UnreadableCase>
{
};

// Catches a write of what the reader refuses (a control byte in a folder's name, a file grown past
// the reader's bound): the file, refused at every later start, would be neither read nor written
// again. Whatever the write answers, the file reads back whole afterwards: the key as written, or
// the file as it was.
TEST_P(WrittenThenRead, ReadsBackWhateverWasWritten)
{
    const UnreadableCase& c = GetParam();
    const QByteArray before = "[Game_Search]\nStatus=Final\n";
    writeBytes(before);

    const bool written = platform::Profile(path()).writeString(c.section, c.key, c.value);

    const platform::Profile reader(path());
    EXPECT_EQ(reader.refusal().toStdString(), "");
    EXPECT_EQ(reader.readString(QStringLiteral("Game_Search"), QStringLiteral("Status")), QStringLiteral("Final"));
    if (written) {
        EXPECT_EQ(reader.readString(c.section, c.key, QStringLiteral("<none>")), c.value);
    } else {
        EXPECT_EQ(readBytes(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Profile,
    WrittenThenRead,
    ::testing::Values(UnreadableCase {"ControlByteInAFoldersName",
                          QStringLiteral("Directory"),
                          QStringLiteral("Current"),
                          QStringLiteral("/home/scorer/Season\x01"
                                         "2026")},
        UnreadableCase {"NulInAValue", QStringLiteral("Directory"), QStringLiteral("Current"), QString(QChar(0))},
        UnreadableCase {
            "EscapeInAValue", QStringLiteral("Print"), QStringLiteral("FooterBanner"), QStringLiteral("\x1b[2J")},
        UnreadableCase {
            "DeleteInAValue", QStringLiteral("Print"), QStringLiteral("FooterBanner"), QStringLiteral("a\x7f")},
        UnreadableCase {
            "ControlByteInASection", QStringLiteral("Dir\x02"), QStringLiteral("Current"), QStringLiteral("/x")},
        UnreadableCase {
            "ControlByteInAKey", QStringLiteral("Directory"), QStringLiteral("Cur\x03"), QStringLiteral("/x")},
        UnreadableCase {"TabInAValue", QStringLiteral("Print"), QStringLiteral("FooterBanner"), QStringLiteral("a\tb")},
        UnreadableCase {"ValueBeyondTheReadersBound",
            QStringLiteral("Print"),
            QStringLiteral("FooterBanner"),
            QString(1024 * 1024, u'x')}),
    [](const ::testing::TestParamInfo<UnreadableCase>& row) { return std::string(row.param.name); });

// A settings file that exists but cannot be read is not replaced by one holding a single key.
TEST_F(ProfileTest, UnreadableFileIsNotOverwritten)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("tally.ini")));
    platform::Profile profile(path());
    EXPECT_FALSE(profile.writeString(QStringLiteral("Directory"), QStringLiteral("Current"), QStringLiteral("/x")));
    EXPECT_EQ(profile.readString(QStringLiteral("Directory"), QStringLiteral("Current"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// Catches a settings file of hundreds of megabytes read whole (and written back whole), and a
// refused file written later in the same run once it looks fit again.
TEST_F(ProfileTest, OversizedFileIsRefusedForTheRun)
{
    const QByteArray settings("[Game_Search]\nStatus=Final\n");
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
        ASSERT_TRUE(file.resize(300 * 1024 * 1024));
    }
    platform::Profile profile(path());
    EXPECT_EQ(profile.readString(QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("All")),
        QStringLiteral("All"));
    EXPECT_EQ(profile.refusal(),
        QStringLiteral("The settings file %1 is larger than 1 MB. Tallyvane starts with the default settings and "
                       "leaves the file untouched until it is started again.")
            .arg(path()));
    EXPECT_FALSE(profile.writeString(QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("Sched")));
    EXPECT_EQ(QFileInfo(path()).size(), 300 * 1024 * 1024);

    ASSERT_TRUE(QFile::resize(path(), settings.size()));
    EXPECT_FALSE(platform::Profile(path()).writeString(
        QStringLiteral("Game_Search"), QStringLiteral("Status"), QStringLiteral("Sched")));
    EXPECT_EQ(readBytes(), settings);
}

// Catches the settings written through a link to the database, which would cut the database to
// the settings' text.
TEST_F(ProfileTest, SettingsLinkedToTheDatabaseAreNotWritten)
{
    const QString db = m_dir.filePath(QStringLiteral("tally.mdb"));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the database");
    file.close();
    ASSERT_TRUE(QFile::link(db, path()));
    platform::setWorkingDatabase(db);
    EXPECT_FALSE(platform::Profile(path()).writeString(
        QStringLiteral("Directory"), QStringLiteral("Current"), QStringLiteral("/x")));
    platform::setWorkingDatabase({});
    EXPECT_EQ(readBytes(), QByteArray("the database"));
}

struct FormCase
{
    const char* name;
    bool link; // tally.ini is a symbolic link to the file, else the file itself
    QByteArray text;
    const char* why; // the warning's reason; "" for a file in the settings form
};

class SettingsForm : public ProfileTest, public ::testing::WithParamInterface<FormCase>
{
};

// Catches a file that is no settings file (a link to /etc/passwd, a binary) replaced by a copy of
// its text with the program's keys: it is neither read nor written for the run, with a warning; a
// file in the settings form, also through a link, is written as ever (the link replaced by the file).
TEST_P(SettingsForm, OnlyASettingsFileIsWritten)
{
    const FormCase& c = GetParam();
    const QString target = c.link ? m_dir.filePath(QStringLiteral("elsewhere")) : path();
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
    }
    if (c.link) {
        ASSERT_TRUE(QFile::link(target, path()));
    }
    platform::Profile profile(path());

    const bool written
        = profile.writeString(QStringLiteral("Directory"), QStringLiteral("Current"), QStringLiteral("/x"));

    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    if (!*c.why) {
        EXPECT_TRUE(written);
        EXPECT_EQ(profile.refusal(), QString());
        EXPECT_FALSE(QFileInfo(path()).isSymLink());
        EXPECT_EQ(readBytes(), c.text + "\n[Directory]\nCurrent=/x\n");
        if (c.link) {
            EXPECT_EQ(kept.readAll(), c.text);
        }
        return;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(profile.refusal().toStdString(),
        QStringLiteral("The settings file %1%2 is not a settings file: %3 Tallyvane starts with the default settings "
                       "and leaves the file untouched until it is started again.")
            .arg(path(), c.link ? QStringLiteral(" (a link to %1)").arg(target) : QString(), QString::fromUtf8(c.why))
            .toStdString());
    EXPECT_EQ(profile.readString(QStringLiteral("Directory"), QStringLiteral("Current"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(QFileInfo(path()).isSymLink(), c.link);
    EXPECT_EQ(kept.readAll(), c.text);
}

const QByteArray PASSWD_LIKE = "root:x:0:0:root:/root:/bin/bash\nscorer:x:1000:1000:Scorer,,,:/home/scorer:/bin/sh\n";

INSTANTIATE_TEST_SUITE_P(Profile,
    SettingsForm,
    ::testing::Values(FormCase {"LinkToPasswdLikeText",
                          true,
                          PASSWD_LIKE,
                          "its line 1 is neither blank, a comment, a [section] nor a key=value line."},
        FormCase {"PasswdLikeText",
            false,
            PASSWD_LIKE,
            "its line 1 is neither blank, a comment, a [section] nor a "
            "key=value line."},
        FormCase {"LinkToSettingsWithALaterStrayLine",
            true,
            "[Game_Search]\nStatus=Final\n\nstray words\n",
            "its line 4 is neither blank, a comment, a [section] nor a key=value line."},
        FormCase {"LinkToBinaryBytes",
            true,
            QByteArray("[Game_Search]\nStatus=\x01\x02\x00\x7f\n", 26),
            "it holds bytes that are not text."},
        FormCase {"LinkToASettingsFile",
            true,
            "\xEF\xBB\xBF; Tallyvane\n\n[Game_Search]\n# filter\nStatus = "
            "Final\n\t\n[Print]\nFooterBanner=\xC3\xA9t\xE9\n",
            ""}),
    [](const ::testing::TestParamInfo<FormCase>& row) { return std::string(row.param.name); });

// The settings file lives under XDG_CONFIG_HOME (or ~/.config) and work files under TEMP.
TEST(Paths, FollowEnvironment)
{
    using testsupport::EnvGuard;
    const EnvGuard xdg("XDG_CONFIG_HOME");
    const EnvGuard temp("TEMP");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(platform::iniFilePath(), dir.filePath(QStringLiteral("tallyvane/tally.ini")));
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(platform::configDir(), QDir::homePath() + QStringLiteral("/.config/tallyvane"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::configDir(), QDir::homePath() + QStringLiteral("/.config/tallyvane"));

    qputenv("TEMP", dir.path().toUtf8());
    EXPECT_EQ(platform::tempDir(), dir.path());
    qunsetenv("TEMP");
    EXPECT_EQ(platform::tempDir(), QDir::tempPath());
}

} // namespace
