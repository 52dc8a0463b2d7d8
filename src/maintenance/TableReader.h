#pragma once

#include <optional>

#include <QString>

#include "platform/dao/Statement.h"

namespace dao {
class Database;
class Error;
} // namespace dao

namespace maintenance::filework {

// Reads the rows of one table of a damaged file in key order, from a given key on. The probe for a
// readable start reads whole rows, as the copy does: a row whose key can be read but whose columns
// cannot (a damaged cell or overflow page) is no readable start.
class TableReader
{
public:
    TableReader(dao::Database& src, const QString& table, const QString& columns);

    // The first key from `from` up to `last`, in the order the table's pages give them from a search
    // for `from`. A key above last may be a damaged key among keys still in the range (the search may
    // land on it), and so may the keys after it, in any order: the keys below `from` that follow it
    // are passed over, and the range ends only where a page's worth of keys above it (endsRange) none
    // comes back into it. Throws dao::Error when the keys cannot be read.
    std::optional<qint64> nextKeyWithin(qint64 from, qint64 last);

    // Whether a key above a range's end, the next of `above` such keys read since the last key in the
    // range, ends the range's reading: a damaged key above the end stands among keys of its page still
    // in it, and only the keys after it to the end of its page at least tell that none comes back.
    bool endsRange(qint64& above) const
    {
        return ++above > m_cellsPerPage;
    }

    // The most cells a table leaf of the file's pages can hold (SQLite's own bound, a cell being at
    // least four bytes beside its two-byte pointer): a page's worth of keys.
    static qint64 mostCellsOnAPage(dao::Database& src);

    const QString& sql() const
    {
        return m_sql;
    }

    dao::Database& source()
    {
        return m_src;
    }

    // What a search for the first row from rowid `from` on found: whether that row reads whole, with
    // a key not below `from` (a search that lands below its key has met damage as surely as one that
    // fails), and its key; no key when there is no row from `from` on.
    struct Probe
    {
        bool readable = false;
        std::optional<qint64> key;
    };

    Probe probeFrom(qint64 from);

    // The key of the first row from `from` on that reads, or nothing when none does.
    std::optional<qint64> firstReadable(qint64 from);

    // The key of the first row after `failedAfter` that reads, or nothing when no row after it can be
    // read: a widening search for a readable start, narrowed back to the first one. The key is that of
    // a row the search found, never a key merely above the last one tried, so that a salvage that goes
    // on from it moves on by at least a row, and a range whose first readable key lies above its end
    // is done at once, however many keys lie between.
    std::optional<qint64> nextReadable(qint64 failedAfter);

private:
    dao::Database& m_src;
    QString m_sql;
    dao::Statement m_probe;
    dao::Statement m_keys;
    qint64 m_cellsPerPage;
};

// Whether an error reading the damaged file is the damage itself: a page or record that cannot be
// read, or a record that claims a value longer than any value can be.
bool damagedRead(const dao::Error& e);

// Whether an error writing a row is the row's own: a value its column's rule refuses, or one its
// column cannot hold.
bool lostRowError(const dao::Error& e);

} // namespace maintenance::filework
