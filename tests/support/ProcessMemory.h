#pragma once

#include <QFile>
#include <QString>

namespace testsupport {

// This process's memory in kB as the system counts it: "VmRSS" (resident now) or "VmHWM" (the
// resident peak) from /proc/self/status; 0 where there is no such file.
inline qint64 processMemoryKb(const char* field = "VmRSS")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

} // namespace testsupport
