/*
 * Reads SQLite's file layout straight from bytes: the magic, big-endian integers, the page size
 * field, varints and a table leaf cell's local payload. Only varint is told how many bytes it may
 * read; the other readers need their bytes present.
 */
#include "platform/SqliteFileFormat.h"

namespace platform::sqlitefile {

QByteArray magic()
{
    // Fifteen letters and the literal's NUL make the 16 bytes.
    return QByteArray("SQLite format 3", 16);
}

bool hasMagic(const QByteArray& bytes)
{
    return bytes.startsWith(magic());
}

quint32 u16(const uchar* p)
{
    return quint32(p[0]) << 8 | quint32(p[1]);
}

quint32 u32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint32 pageSizeOf(quint32 stored)
{
    // Two bytes cannot hold 65536, so the field stores 1 for it.
    return stored == 1 ? LARGEST_PAGE : stored;
}

bool isPageSize(quint32 pageSize)
{
    return pageSize >= SMALLEST_PAGE && pageSize <= LARGEST_PAGE && (pageSize & (pageSize - 1)) == 0;
}

quint32 usableSize(quint32 pageSize, quint32 reserved)
{
    return reserved < pageSize ? pageSize - reserved : 0;
}

int varint(const uchar* p, qint64 left, quint64& v)
{
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (i >= left) {
            return 0;
        }
        const uchar c = p[i];
        if (i == 8) {
            v = (v << 8) | c;
            return 9;
        }
        // Eight bytes give seven bits each, the ninth all eight: 0x81 0x00 reads 128 and takes 2
        // bytes.
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) {
            return i + 1;
        }
    }
    return 0;
}

qint64 localPayload(quint64 size, quint32 usable)
{
    const qint64 u = usable;
    const qint64 most = u - 35;
    if (qint64(size) <= most) {
        return qint64(size);
    }
    // For usable 4096, size 5000: most 4061, least 489, k = 489 + 4511 % 4092 = 908, kept.
    const qint64 least = (u - 12) * 32 / 255 - 23;
    const qint64 k = least + (qint64(size) - least) % (u - 4);
    return k <= most ? k : least;
}

} // namespace platform::sqlitefile
