#include "frame/DiskFull.h"

#include <QFileInfo>

#include <sqlite3.h>

#include "frame/AppGlob.h"
#include "platform/dao/Error.h"

namespace frame {

bool isDiskFull(const dao::Error& e)
{
    return (e.number() & 0xff) == SQLITE_FULL;
}

QString diskFullFolder(const QString& path)
{
    const QFileInfo file(path.isEmpty() ? APPGLOB::gDatabase.path() : path);
    // SQLite writes the journal beside the file a link resolves to.
    const QString resolved = file.canonicalFilePath();
    return QFileInfo(resolved.isEmpty() ? file.absoluteFilePath() : resolved).absolutePath();
}

} // namespace frame
