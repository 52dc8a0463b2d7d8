#include "reports/PrintFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/EnvGuard.h"

namespace {

// Catches a report file name outside TEMP, one that overwrites an existing file or folder, or an
// extension written with a doubled or missing dot.
TEST(PrintFile, TempFileNameIsNewInTemp)
{
    const testsupport::EnvGuard temp("TEMP");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("TEMP", dir.path().toUtf8());
    const QDir folder(dir.path());

    EXPECT_EQ(APPGLOB::gmGetTempFileName(), folder.filePath(QStringLiteral("TVN10000.TMP")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(QStringLiteral("txt")), folder.filePath(QStringLiteral("TVN10000.txt")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(QStringLiteral(".rpt")), folder.filePath(QStringLiteral("TVN10000.rpt")));

    QFile taken(folder.filePath(QStringLiteral("TVN10000.TMP")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ASSERT_TRUE(folder.mkdir(QStringLiteral("TVN10001.TMP")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(), folder.filePath(QStringLiteral("TVN10002.TMP")));
    EXPECT_EQ(APPGLOB::gmGetTempFileName(QStringLiteral("txt")), folder.filePath(QStringLiteral("TVN10000.txt")));
}

} // namespace
