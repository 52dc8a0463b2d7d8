#include "platform/Paths.h"

#include <QDir>

namespace platform {

QString configDir()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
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

} // namespace platform
