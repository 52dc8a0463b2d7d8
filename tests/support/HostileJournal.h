#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace testsupport {

// A rollback journal of a few hundred bytes as a hostile file may bring it: a header without page
// records, then a super-journal record naming `named`, which SQLite reads whole and then deletes
// once it has rolled the journal back. Written at path; false when it could not be.
inline bool writeHostileJournal(const QString& path, const QByteArray& named)
{
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    const auto word = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    QByteArray journal = magic + word(0) + word(0) + word(1) + word(512) + word(4096);
    journal.append(512 - journal.size(), '\0');
    quint32 sum = 0;
    for (const char c : named) {
        sum += quint32(qint32(c));
    }
    constexpr quint32 PENDING_PAGE = 0x40000000 / 4096 + 1;
    journal += word(PENDING_PAGE) + named + word(quint32(named.size())) + word(sum) + magic;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(journal) == journal.size();
}

} // namespace testsupport
