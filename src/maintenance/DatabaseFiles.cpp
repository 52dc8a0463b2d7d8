#include "maintenance/DatabaseFiles.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>

#include "frame/AppGlob.h"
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
    return QDir(QFileInfo(workingDatabasePath()).absolutePath()).filePath(SYSTEM_BACKUP_NAME);
}

bool sameFile(const QString& path, const QString& other)
{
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
