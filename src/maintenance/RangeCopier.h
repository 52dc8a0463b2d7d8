#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "maintenance/TableReader.h"
#include "platform/dao/Statement.h"

namespace maintenance::filework {

// One range of keys of a table, both ends included.
struct KeyRange
{
    qint64 first = 0;
    qint64 last = 0;
};

// The table's keys from low to high in at most RANGES_PER_TABLE ranges.
QList<KeyRange> keyRanges(qint64 low, qint64 high);

// Copies the rows of one table with keys in given ranges from src, attached to dst as "src", into
// dst's table of the same name, by the given columns: each range in one statement (copyRange), one
// that cannot be read so halved down to row by row (rowByRow), each row written and held to the
// table's rules (writeRow), and a damaged key that ends a range's reading early stepped past
// (restOfRange). Counts the rows kept and tells whether any row could not be read or kept.
class RangeCopier
{
public:
    RangeCopier(dao::Database& src, dao::Database& dst, const QString& table, const QStringList& columns);

    qint64 kept() const
    {
        return m_kept;
    }

    bool gap() const
    {
        return m_gap;
    }

    // Copies the rows with keys from first to last in one statement; when that cannot be done (an
    // unreadable page, a value its column's rule refuses), from the range's first key that reads, in
    // halves, down to row by row. A range whose first readable key lies above its end is done, however
    // many keys lie between (a range below every key of the table is not halved key by key).
    void copyRange(qint64 first, qint64 last);

    // Reads the rows with keys from first to last one at a time. Each pass reads from `from` on
    // until the end of the range or an unreadable row; the next pass starts strictly after the
    // last row taken (or after `from` when none was), so the salvage moves forward and ends.
    void rowByRow(qint64 first, qint64 last);

private:
    // A damaged key above a range's end ends its reading early with no error, the range's later rows
    // unread: the range goes on from the first key after the last row copied, found by a search of
    // its own, while that lies within it. The search for the range's first key may itself land on
    // the damaged key, and nothing of the range is copied: then the range goes on from the first key
    // the search finds after it, or row by row when that is its first key again.
    void restOfRange(qint64 first, qint64 last);

    // A damaged value the table's rules refuse is a lost row, not the end of the repair.
    void writeRow(const QVariantList& row);

    const QString m_table;
    dao::Database& m_dst;
    dao::Statement m_insert;
    dao::Statement m_insertRange;
    dao::Statement m_lastCopied;
    TableReader m_reader;
    qint64 m_kept = 0;
    bool m_gap = false;
};

} // namespace maintenance::filework
