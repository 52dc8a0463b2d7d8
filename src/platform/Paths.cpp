/*
 * Finds the program's settings and work folders from environment variables with fixed fallbacks,
 * and the folder SQLite would put its temporary files in.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString configDir()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored, not resolved against the current folder.
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    }
    return QDir(base).filePath(QStringLiteral("tallyvane"));
}

QString iniFilePath()
{
    return QDir(configDir()).filePath(QStringLiteral("tally.ini"));
}

QString tempDir()
{
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : QDir::cleanPath(temp);
}

namespace {

struct TempFolder
{
    QString folder;
    QString variable;
};

TempFolder sqliteTempFolder()
{
    // Tried in this order; an unset variable gives an empty folder and is skipped.
    const TempFolder candidates[] = {{qEnvironmentVariable("SQLITE_TMPDIR"), QStringLiteral("SQLITE_TMPDIR")},
        {qEnvironmentVariable("TMPDIR"), QStringLiteral("TMPDIR")},
        {QStringLiteral("/var/tmp"), {}},
        {QStringLiteral("/usr/tmp"), {}},
        {QStringLiteral("/tmp"), {}}};
    for (const TempFolder& c : candidates) {
        struct stat st = {};
        const QByteArray name = QFile::encodeName(c.folder);
        // A candidate counts only when it is a folder and this process may both write in it and
        // enter it.
        if (!c.folder.isEmpty() && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && ::access(name.constData(), W_OK | X_OK) == 0) {
            return {QDir::cleanPath(c.folder), c.variable};
        }
    }
    // When none qualifies, the current folder is answered with no variable name.
    return {QDir::currentPath(), {}};
}

} // namespace

// Each call searches anew, so the folder and the variable name can differ between two calls if the
// environment or the folders change.
QString sqliteTempDir()
{
    return sqliteTempFolder().folder;
}

QString sqliteTempDirVariable()
{
    return sqliteTempFolder().variable;
}

} // namespace platform
