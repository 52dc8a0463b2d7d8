#include "reports/PrintFile.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Paths.h"

namespace APPGLOB {

QString gmGetTempFileName(const QString& extension)
{
    QString suffix = QStringLiteral(".TMP");
    if (!extension.isEmpty()) {
        suffix = extension.startsWith(u'.') ? extension : u'.' + extension;
    }
    const QDir folder(platform::tempDir());
    for (qint64 counter = 10000;; ++counter) {
        // Anything of that name, a folder too, makes the name taken: the report file could not be
        // created there.
        const QString candidate = folder.filePath(QStringLiteral("TVN%1").arg(counter) + suffix);
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

} // namespace APPGLOB
