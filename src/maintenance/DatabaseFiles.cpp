/*
 * Resolves the paths of the working database and the system backup, absolute from
 * APPGLOB::gsDatabasePath, tells whether two paths name one file, and checks a database file.
 */
#include "maintenance/DatabaseFiles.h"

#include <filesystem>
#include <system_error>

#include <QFileInfo>

#include "frame/AppGlob.h"
#include "frame/SystemBackup.h"
#include "maintenance/FileSteps.h"

namespace maintenance {

namespace {

using namespace filework;

} // namespace

QString workingDatabasePath()
{
    return QFileInfo(APPGLOB::gsDatabasePath).absoluteFilePath();
}

QString systemBackupPath()
{
    return frame::systemBackupPath(workingDatabasePath());
}

bool sameFile(const QString& path, const QString& other)
{
    // Equal canonical paths settle it. Otherwise std::filesystem::equivalent catches hard links;
    // it is tried only when both files exist, and ec keeps it from throwing.
    if (canonicalPath(path) == canonicalPath(other)) {
        return true;
    }
    std::error_code ec;
    return QFileInfo::exists(path) && QFileInfo::exists(other)
        && std::filesystem::equivalent(fsPath(path), fsPath(other), ec) && !ec;
}

QString checkDatabaseFile(const QString& path)
{
    return checkFile(path, PROBLEMS_TOLD);
}

} // namespace maintenance
