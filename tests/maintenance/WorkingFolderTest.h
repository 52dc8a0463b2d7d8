#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/EnvGuard.h"
#include "support/MsgBoxScript.h"

#include <sys/types.h>

namespace maintenancetest {

// A working folder of the test's own, current while it runs, holding a copy of the shipped database
// open as the program's working database; the settings file in a scratch folder; and a message-box
// script that fails the test on a box it does not expect and on an expected one never shown. A
// derived fixture's SetUp calls this one's first and stops when it failed.
class WorkingFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of the working folder.
    QString file(const QString& name) const;
    // The files of folder (by default the working folder), hidden ones among them, by name: to see
    // that no work file is left behind.
    QStringList folderFiles(const QString& folder = QString()) const;

    QTemporaryDir work;
    QTemporaryDir config;
    testsupport::EnvGuard configHome {"XDG_CONFIG_HOME"};
    QString previousDir;
    QString dbPath;
    testsupport::ScopedMsgBoxScript msg;
};

// The inode of the file at path, links followed; 0 when there is none.
ino_t inodeOf(const QString& path);

} // namespace maintenancetest
