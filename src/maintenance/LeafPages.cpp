#include "maintenance/LeafPages.h"

#include <cstring>

#include <sqlite3.h>

#include "platform/SqliteFileFormat.h"
#include "platform/dao/Error.h"

namespace maintenance::filework {

using namespace platform::sqlitefile;

namespace {

// The size of a value of a serial type in a record's body; -1 for the types that are none.
qint64 valueSize(quint64 type)
{
    static constexpr qint64 SIZES[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) {
        return SIZES[type];
    }
    if (type < 12) {
        return -1;
    }
    return qint64((type - 12) / 2);
}

qint64 bigEndian(const uchar* p, int n)
{
    // Sign-extended from the first byte.
    qint64 v = qint8(p[0]);
    for (int i = 1; i < n; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// The number of serial types in a record's header, of which `left` bytes can be read: -1 when the
// header does not read within them.
int headerColumns(const uchar* p, qint64 left)
{
    quint64 headerSize = 0;
    const int taken = varint(p, left, headerSize);
    if (taken == 0 || headerSize < quint64(taken) || qint64(headerSize) > left) {
        return -1;
    }
    int columns = 0;
    for (qint64 at = taken; at < qint64(headerSize); ++columns) {
        quint64 type = 0;
        const int n = varint(p + at, qint64(headerSize) - at, type);
        if (n == 0 || valueSize(type) < 0) {
            return -1;
        }
        at += n;
    }
    return columns;
}

} // namespace

std::optional<QVariantList> decodeRecord(const QByteArray& record)
{
    const auto* p = reinterpret_cast<const uchar*>(record.constData());
    const qint64 size = record.size();
    quint64 headerSize = 0;
    const int taken = varint(p, size, headerSize);
    if (taken == 0 || headerSize < quint64(taken) || headerSize > quint64(size)) {
        return std::nullopt;
    }
    QList<quint64> types;
    qint64 body = 0;
    for (qint64 at = taken; at < qint64(headerSize);) {
        quint64 type = 0;
        const int n = varint(p + at, qint64(headerSize) - at, type);
        const qint64 bytes = valueSize(type);
        if (n == 0 || bytes < 0 || bytes > size) {
            return std::nullopt;
        }
        at += n;
        body += bytes;
        types << type;
    }
    // A record SQLite writes ends where its last value does.
    if (qint64(headerSize) + body != size) {
        return std::nullopt;
    }
    QVariantList values;
    values.reserve(types.size());
    qint64 at = qint64(headerSize);
    for (const quint64 type : types) {
        const qint64 bytes = valueSize(type);
        const uchar* v = p + at;
        switch (type) {
        case 0:
            values << QVariant();
            break;
        case 7: {
            const quint64 bits = quint64(bigEndian(v, 8));
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            values << QVariant(d);
            break;
        }
        case 8:
            values << QVariant(qint64(0));
            break;
        case 9:
            values << QVariant(qint64(1));
            break;
        default:
            if (type < 7) {
                values << QVariant(bigEndian(v, int(bytes)));
            } else if (type % 2 == 0) {
                values << QVariant(QByteArray(reinterpret_cast<const char*>(v), int(bytes)));
            } else {
                values << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(v), int(bytes)));
            }
            break;
        }
        at += bytes;
    }
    return values;
}

LeafPages::LeafPages(const QString& path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        throw dao::Error(SQLITE_CANTOPEN, QStringLiteral("Could not open %1").arg(path));
    }
    m_size = m_file.size();
    m_map = m_size >= HEADER_BYTES ? m_file.map(0, m_size) : nullptr;
    if (!m_map || !hasMagic(QByteArray::fromRawData(reinterpret_cast<const char*>(m_map), HEADER_BYTES))) {
        throw dao::Error(SQLITE_NOTADB, QStringLiteral("%1 is no database file").arg(path));
    }
    m_pageSize = pageSizeOf(u16(m_map + PAGE_SIZE_AT));
    const quint32 reserved = m_map[RESERVED_AT];
    const quint32 encoding = u32(m_map + TEXT_ENCODING_AT);
    if (!isPageSize(m_pageSize) || usableSize(m_pageSize, reserved) < SMALLEST_USABLE
        || (encoding != 0 && encoding != 1)) {
        throw dao::Error(SQLITE_NOTADB, QStringLiteral("%1 holds pages of no kind read here").arg(path));
    }
    m_usable = usableSize(m_pageSize, reserved);
    m_pages = quint32(m_size / m_pageSize);
}

const uchar* LeafPages::pageAt(quint32 n) const
{
    return n >= 1 && n <= m_pages ? m_map + qint64(n - 1) * m_pageSize : nullptr;
}

QSet<quint32> LeafPages::freePages() const
{
    QSet<quint32> free;
    quint32 trunk = u32(m_map + FREE_LIST_TRUNK_AT);
    // Each trunk is taken once: a list that comes back on itself ends.
    while (trunk >= 2 && trunk <= m_pages && !free.contains(trunk)) {
        free.insert(trunk);
        const uchar* p = pageAt(trunk);
        const quint32 leaves = std::min(u32(p + 4), m_usable / 4 - 2);
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = u32(p + 8 + 4 * i);
            if (leaf >= 2 && leaf <= m_pages) {
                free.insert(leaf);
            }
        }
        trunk = u32(p);
    }
    return free;
}

QHash<quint32, quint32> LeafPages::leavesReached(const QList<quint32>& roots) const
{
    QHash<quint32, quint32> reached;
    QList<std::pair<quint32, quint32>> toRead; // page, root
    // A page is queued only the first time the survey meets it (as a root, a child, or a page read
    // before), so the queue never holds more pages than the file, whatever its interior pages name:
    // the walk ends on trees that damage made into loops or into pages named many times over.
    const auto queue = [&](quint32 page, quint32 root) {
        if (pageAt(page) && !m_used.contains(page)) {
            m_used.insert(page, quint64(page) << 32);
            toRead.append({page, root});
        }
    };
    for (const quint32 root : roots) {
        queue(root, root);
    }
    while (!toRead.isEmpty()) {
        const auto [n, root] = toRead.takeLast();
        const uchar* p = pageAt(n);
        const int h = headerAt(n);
        const uchar kind = p[h];
        if (kind == LEAF_TABLE) {
            reached.insert(n, root);
            continue;
        }
        if (kind != INTERIOR_TABLE && kind != INTERIOR_INDEX) {
            continue;
        }
        const quint32 cells = u16(p + h + 3);
        const quint32 pointers = quint32(h) + 12 + 2 * cells;
        if (pointers > m_usable) {
            continue;
        }
        QList<quint32> children {u32(p + h + 8)};
        bool sound = true;
        for (quint32 i = 0; i < cells && sound; ++i) {
            const quint32 cell = u16(p + h + 12 + 2 * i);
            sound = cell >= pointers && cell + 4 <= m_usable;
            if (sound) {
                children << u32(p + cell);
            }
        }
        for (const quint32 child : children) {
            sound = sound && child >= 2 && child <= m_pages;
        }
        // The children of an interior page that does not read whole may be any pages at all.
        if (sound) {
            for (const quint32 child : children) {
                queue(child, root);
            }
        }
    }
    return reached;
}

QList<TreeLeaf> LeafPages::treeLeaves(quint32 root, QList<TreeLeaf>* unreadable) const
{
    QList<TreeLeaf> leaves;
    QSet<quint32> met;
    QList<TreeLeaf> toRead;
    // Each page is queued once, so the walk ends on a tree that damage made into a loop.
    const auto queue = [&](const TreeLeaf& at) {
        if (pageAt(at.page) && !met.contains(at.page)) {
            met.insert(at.page);
            toRead.append(at);
        }
    };
    queue({root, std::nullopt, std::nullopt});
    while (!toRead.isEmpty()) {
        const TreeLeaf at = toRead.takeLast();
        const uchar* p = pageAt(at.page);
        const int h = headerAt(at.page);
        const uchar kind = p[h];
        if (kind == LEAF_TABLE) {
            leaves << at;
            continue;
        }
        const quint32 cells = kind == INTERIOR_TABLE ? u16(p + h + 3) : 0;
        const quint32 pointers = quint32(h) + 12 + 2 * cells;
        if (kind != INTERIOR_TABLE || pointers > m_usable) {
            if (unreadable) {
                unreadable->append(at);
            }
            continue;
        }
        std::optional<qint64> low = at.low;
        for (quint32 i = 0; i < cells; ++i) {
            const quint32 cell = u16(p + h + 12 + 2 * i);
            if (cell < pointers || cell + 5 > m_usable) {
                break;
            }
            quint64 key = 0;
            if (varint(p + cell + 4, qint64(m_usable) - cell - 4, key) == 0) {
                break;
            }
            queue({u32(p + cell), low, qint64(key)});
            low = qint64(key);
        }
        queue({u32(p + h + 8), low, at.high});
    }
    return leaves;
}

bool LeafPages::isTableLeaf(quint32 page) const
{
    const uchar* p = pageAt(page);
    return p && p[headerAt(page)] == LEAF_TABLE;
}

int LeafPages::cellHead(const uchar* page, int cell, int headerEnd, quint64& size, qint64& key) const
{
    if (cell < headerEnd || quint32(cell) >= m_usable) {
        return 0;
    }
    const uchar* p = page + cell;
    const qint64 left = qint64(m_usable) - cell;
    quint64 rowid = 0;
    const int a = varint(p, left, size);
    const int b = a ? varint(p + a, left - a, rowid) : 0;
    // No payload is larger than the file.
    if (b == 0 || size > quint64(m_pages) * m_usable) {
        return 0;
    }
    key = qint64(rowid);
    return a + b;
}

// The payload of the cell at `cell` of a table leaf, its local part and its overflow pages; nothing
// when it does not read.
std::optional<QByteArray> LeafPages::payloadOf(const uchar* page, int cell, int headerEnd) const
{
    quint64 size = 0;
    qint64 key = 0;
    const int head = cellHead(page, cell, headerEnd, size, key);
    if (head == 0) {
        return std::nullopt;
    }
    const uchar* p = page + cell + head;
    const qint64 left = qint64(m_usable) - cell - head;
    const qint64 u = m_usable;
    const qint64 local = localPayload(size, m_usable);
    const bool overflows = local < qint64(size);
    if (local + (overflows ? 4 : 0) > left) {
        return std::nullopt;
    }
    QByteArray payload(reinterpret_cast<const char*>(p), int(local));
    if (!overflows) {
        return payload;
    }
    quint32 next = u32(p + local);
    qint64 rest = qint64(size) - local;
    // Each page of a sound file has one place: a run of overflow pages that comes back on itself, or
    // enters a page the survey met in another place (a page of a tree, another cell's overflow page),
    // is damage (its bytes read twice would make a value that was never written). The pages a run
    // takes are kept for the whole survey, so that all the runs together read no page twice.
    const quint64 owner = quint64((page - m_map) / m_pageSize + 1) << 32 | quint64(cell);
    QSet<quint32> run;
    while (rest > 0) {
        const uchar* o = pageAt(next);
        if (!o || next < 2 || run.contains(next)) {
            return std::nullopt;
        }
        if (const auto used = m_used.constFind(next); used != m_used.constEnd() && used.value() != owner) {
            return std::nullopt;
        }
        m_used.insert(next, owner);
        run.insert(next);
        const qint64 piece = std::min<qint64>(rest, u - 4);
        payload.append(reinterpret_cast<const char*>(o + 4), int(piece));
        rest -= piece;
        next = u32(o);
    }
    return payload;
}

std::optional<LeafPages::LeafHead> LeafPages::leafHead(quint32 page) const
{
    if (!isTableLeaf(page)) {
        return std::nullopt;
    }
    LeafHead head;
    head.p = pageAt(page);
    head.h = headerAt(page);
    head.cells = u16(head.p + head.h + 3);
    head.headerEnd = head.h + 8 + 2 * int(head.cells);
    if (quint32(head.headerEnd) > m_usable) {
        return std::nullopt;
    }
    return head;
}

std::optional<LeafPage> LeafPages::tableLeaf(quint32 page, const std::function<bool(qint64)>& wanted) const
{
    const std::optional<LeafHead> head = leafHead(page);
    if (!head) {
        return std::nullopt;
    }
    const auto [p, h, cells, headerEnd] = *head;
    LeafPage leaf;
    leaf.page = page;
    for (quint32 i = 0; i < cells; ++i) {
        const int cell = int(u16(p + h + 8 + 2 * i));
        quint64 size = 0;
        qint64 key = 0;
        if (cellHead(p, cell, headerEnd, size, key) == 0) {
            leaf.damaged = true;
            continue;
        }
        if (!leaf.keys.isEmpty() && key <= leaf.keys.last()) {
            leaf.damaged = true;
        }
        leaf.keys << key;
        if (wanted && !wanted(key)) {
            continue;
        }
        const std::optional<QByteArray> payload = payloadOf(p, cell, headerEnd);
        std::optional<QVariantList> values = payload ? decodeRecord(*payload) : std::nullopt;
        if (!values) {
            leaf.damaged = true;
            continue;
        }
        leaf.records << LeafRecord {key, std::move(*values)};
    }
    return leaf;
}

std::optional<LeafSpan> LeafPages::keySpan(quint32 page) const
{
    const std::optional<LeafHead> head = leafHead(page);
    if (!head || head->cells == 0) {
        return std::nullopt;
    }
    const auto [p, h, cells, headerEnd] = *head;
    LeafSpan span;
    span.cells = cells;
    quint64 size = 0;
    if (cellHead(p, int(u16(p + h + 8)), headerEnd, size, span.first) == 0
        || cellHead(p, int(u16(p + h + 8 + 2 * (cells - 1))), headerEnd, size, span.last) == 0) {
        return std::nullopt;
    }
    return span;
}

int LeafPages::firstRecordColumns(quint32 page) const
{
    if (!isTableLeaf(page)) {
        return 0;
    }
    const uchar* p = pageAt(page);
    const int h = headerAt(page);
    if (u16(p + h + 3) == 0) {
        return 0;
    }
    const quint32 cell = u16(p + h + 8);
    if (cell < quint32(h) + 10 || cell >= m_usable) {
        return 0;
    }
    const qint64 left = qint64(m_usable) - cell;
    quint64 size = 0;
    quint64 rowid = 0;
    const int a = varint(p + cell, left, size);
    const int b = a ? varint(p + cell + a, left - a, rowid) : 0;
    if (b == 0) {
        return 0;
    }
    return std::max(headerColumns(p + cell + a + b, std::min<qint64>(left - a - b, qint64(size))), 0);
}

} // namespace maintenance::filework
