/*
 * Tests platform::classifyShellTarget, which turns a string into a ShellTarget whose ok, url and
 * reason fields say whether it may be opened. A parameterised table covers web and mail addresses
 * and refused inputs, matching each refusal by a fragment of its message. A fixture moves the
 * current folder into a temporary one so that relative names resolve there, and creates files with
 * chosen permissions to check that existing documents pass while programs, launchers and folders
 * are refused.
 */
#include "platform/ShellTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One table row; name becomes the test's name, and reasonPart is checked only when ok is false.
struct TargetCase
{
    const char* name;
    const char* target;
    bool ok;
    const char* reasonPart; // part of the refusal's message
};

class ShellTargetTable : public ::testing::TestWithParam<TargetCase>
{
};

// Only web pages, mail addresses and existing documents open; anything a shell would have run
// (command separators, script URLs, other schemes) is refused with a message.
TEST_P(ShellTargetTable, Classifies)
{
    const TargetCase& c = GetParam();
    const platform::ShellTarget result = platform::classifyShellTarget(QString::fromUtf8(c.target));
    // The reason is streamed so that an unexpected verdict shows why it was given.
    EXPECT_EQ(result.ok, c.ok) << result.reason.toStdString();
    if (c.ok) {
        EXPECT_TRUE(result.url.isValid());
        EXPECT_TRUE(result.reason.isEmpty());
    } else {
        // A substring match, so the wording around the fragment may change without breaking the
        // case.
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reasonPart))) << result.reason.toStdString();
    }
}

// Rows such as "cmd & calc" are refused as missing files, not split at the separator: the whole
// string is taken as one path.
INSTANTIATE_TEST_SUITE_P(ShellTarget,
    ShellTargetTable,
    ::testing::Values(TargetCase {"Http", "http://www.example.com/baseball/upload/login.cfm", true, ""},
        TargetCase {"Https", "https://example.com/help?x=1&y=2", true, ""},
        TargetCase {"HttpsUpperCaseScheme", "HTTPS://example.com/", true, ""},
        TargetCase {"Mailto", "mailto:support@example.com", true, ""},
        TargetCase {"BlanksAround", "  https://example.com  ", true, ""},
        TargetCase {"Empty", "", false, "nothing to open"},
        TargetCase {"Blank", "   ", false, "nothing to open"},
        TargetCase {"Javascript", "javascript:alert(1)", false, "only web pages"},
        TargetCase {"Ftp", "ftp://example.com/file", false, "only web pages"},
        TargetCase {"CommandSeparators", "cmd & calc", false, "does not exist"},
        TargetCase {"UrlThenCommand", "x.html & rm -rf ~", false, "does not exist"},
        TargetCase {"Pipe", "help.chm | sh", false, "does not exist"},
        TargetCase {"MissingFileUrl", "file:///no/such/dir/Tally.chm", false, "does not exist"},
        TargetCase {"HttpWithoutHost", "http://", false, "not a valid web address"},
        TargetCase {"MailtoWithoutAddress", "mailto:", false, "not a valid e-mail address"}),
    [](const ::testing::TestParamInfo<TargetCase>& row) { return std::string(row.param.name); });

class ShellTargetFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The old folder is saved so that TearDown can restore it and later tests do not run
        // inside the deleted temporary folder.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }

    void TearDown() override
    {
        QDir::setCurrent(m_oldCurrent);
    }

    // The default owner read and write, without execute, makes a document; adding ExeOwner turns
    // the file into a program.
    QString makeFile(const QString& name, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Permissions are applied after writing, so a mode without write access still gets its
        // byte.
        file.setPermissions(permissions);
        return path;
    }

    QTemporaryDir m_dir;
    QString m_oldCurrent;
};

// An existing document opens, named by absolute path, by a path relative to the current folder,
// or by a file: URL; the URL handed on is the file's own.
TEST_F(ShellTargetFiles, ExistingDocumentIsAccepted)
{
    // The name holds " & " on purpose: the separator that refuses a missing target is accepted
    // once the file exists.
    const QString path = makeFile(QStringLiteral("Tally & Help.chm"));
    for (const QString& target :
        {path, QStringLiteral("Tally & Help.chm"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}) {
        const platform::ShellTarget result = platform::classifyShellTarget(target);
        EXPECT_TRUE(result.ok) << target.toStdString() << ": " << result.reason.toStdString();
        // All three spellings must resolve to the same canonical path, so a relative name is read
        // against the current folder.
        EXPECT_EQ(result.url.toLocalFile(), QFileInfo(path).canonicalFilePath()) << target.toStdString();
    }
}

// Folders, programs and desktop launchers exist but are not documents: opening them would start
// something.
TEST_F(ShellTargetFiles, FoldersAndProgramsAreRefused)
{
    const QString program
        = makeFile(QStringLiteral("setup.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString launcher = makeFile(QStringLiteral("help.desktop"));
    // The temporary folder itself serves as the folder case.
    for (const QString& target : {program, launcher, m_dir.path()}) {
        const platform::ShellTarget result = platform::classifyShellTarget(target);
        EXPECT_FALSE(result.ok) << target.toStdString();
        EXPECT_TRUE(result.reason.contains(QStringLiteral("not a document"))) << result.reason.toStdString();
    }
}

} // namespace
