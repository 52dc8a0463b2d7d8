#include "maintenance/RangeCopier.h"

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance::filework {

namespace {

// The rows of a table are copied by INSERT ... SELECT over ranges of keys: the table's keys in this
// many ranges, a range that cannot be read whole halved, and one of at most ROW_BY_ROW_KEYS keys read
// row by row.
constexpr quint64 RANGES_PER_TABLE = 64;
constexpr quint64 ROW_BY_ROW_KEYS = 256;

} // namespace

// The table's keys from low to high in at most RANGES_PER_TABLE ranges.
QList<KeyRange> keyRanges(qint64 low, qint64 high)
{
    QList<KeyRange> ranges;
    const quint64 piece = (quint64(high) - quint64(low)) / RANGES_PER_TABLE + 1;
    for (qint64 first = low;;) {
        const bool lastPiece = quint64(high) - quint64(first) < piece;
        const qint64 last = lastPiece ? high : qint64(quint64(first) + piece - 1);
        ranges << KeyRange {first, last};
        if (lastPiece) {
            return ranges;
        }
        first = last + 1;
    }
}

RangeCopier::RangeCopier(dao::Database& src, dao::Database& dst, const QString& table, const QStringList& columns)
    : m_table(table)
    , m_dst(dst)
    , m_insert(dst,
          QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
              .arg(dao::quoteIdent(table),
                  columns.join(QStringLiteral(", ")),
                  QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
    , m_insertRange(dst,
          QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid")
              .arg(dao::quoteIdent(table), columns.join(QStringLiteral(", "))))
    , m_lastCopied(
          dst, QStringLiteral("SELECT max(rowid) FROM main.%1 WHERE rowid BETWEEN ? AND ?").arg(dao::quoteIdent(table)))
    , m_reader(src, dao::quoteIdent(table), columns.join(QStringLiteral(", ")))
{
}

void RangeCopier::copyRange(qint64 first, qint64 last)
{
    try {
        m_insertRange.execute({first, last});
        m_kept += m_dst.changes();
        restOfRange(first, last);
        return;
    } catch (const dao::Error& e) {
        if (!damagedRead(e) && !lostRowError(e)) {
            throw;
        }
    }
    const std::optional<qint64> from = m_reader.firstReadable(first);
    if (!from || *from > last) {
        // What stopped the reading may be a row of the range that does not read.
        m_gap = true;
        return;
    }
    if (*from > first) {
        copyRange(*from, last);
        return;
    }
    const quint64 span = quint64(last) - quint64(first);
    if (span < ROW_BY_ROW_KEYS) {
        rowByRow(first, last);
        return;
    }
    const qint64 middle = qint64(quint64(first) + span / 2);
    copyRange(first, middle);
    copyRange(middle + 1, last);
}

void RangeCopier::rowByRow(qint64 first, qint64 last)
{
    qint64 from = first;
    for (bool more = true; more;) {
        more = false;
        dao::Statement read(m_reader.source(), m_reader.sql());
        read.bindAll({from});
        std::optional<qint64> lastId;
        // A damaged key above the range's end may stand before keys still in it, and so may other
        // damaged keys after it: the range goes on with a key that comes back into it, and ends
        // only where a page's worth of keys above it does not (TableReader::endsRange). The key
        // is read before the row.
        qint64 above = 0;
        try {
            while (read.step()) {
                const qint64 id = read.value(0).toLongLong();
                if (id > last) {
                    if (m_reader.endsRange(above)) {
                        break;
                    }
                    continue;
                }
                // The keys below the range that follow a damaged key above it are passed over.
                if (id < from && above > 0 && !lastId) {
                    continue;
                }
                // Damage can make a page give keys out of order; such a row is not taken twice.
                if (id < from || (lastId && id <= *lastId)) {
                    throw dao::Error(SQLITE_CORRUPT, QStringLiteral("Rows of %1 out of order").arg(m_table));
                }
                QVariantList row = read.row();
                row.removeFirst();
                lastId = id;
                above = 0;
                writeRow(row);
            }
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
            m_gap = true;
            const std::optional<qint64> next = m_reader.nextReadable(lastId ? *lastId : from);
            if (next && *next <= last) {
                from = *next;
                more = true;
            }
        }
    }
}

void RangeCopier::restOfRange(qint64 first, qint64 last)
{
    m_lastCopied.bindAll({first, last});
    const QVariant copied = m_lastCopied.step() ? m_lastCopied.value(0) : QVariant();
    m_lastCopied.reset();
    if (!copied.isNull() && copied.toLongLong() >= last) {
        return;
    }
    const qint64 from = copied.isNull() ? first : copied.toLongLong() + 1;
    std::optional<qint64> next;
    try {
        next = m_reader.nextKeyWithin(from, last);
    } catch (const dao::Error& e) {
        if (!damagedRead(e)) {
            throw;
        }
        m_gap = true;
        rowByRow(from, last);
        return;
    }
    if (next && copied.isNull() && *next == first) {
        rowByRow(first, last);
    } else if (next) {
        copyRange(*next, last);
    }
}

void RangeCopier::writeRow(const QVariantList& row)
{
    try {
        m_insert.execute(row);
        ++m_kept;
    } catch (const dao::Error& e) {
        if (!lostRowError(e)) {
            throw;
        }
        m_gap = true;
    }
}

} // namespace maintenance::filework
