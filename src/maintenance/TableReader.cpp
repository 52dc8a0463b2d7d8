/*
 * Reads a damaged table by rowid through three queries set up once: a row query, a one-row probe
 * of it, and a key-only query. probeFrom reads one whole row from a key and turns any read error
 * into "not readable". nextReadable builds on probeFrom to find the next row that reads after a
 * failure. The two error tests sort failures into damage in the file and faults of a single row.
 */
#include "maintenance/TableReader.h"

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace maintenance::filework {

TableReader::TableReader(dao::Database& src, const QString& table, const QString& columns)
    : m_src(src)
    , m_sql(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid").arg(columns, table))
    , m_probe(src, m_sql + QStringLiteral(" LIMIT 1"))
    , m_keys(src, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(table))
    , m_cellsPerPage(mostCellsOnAPage(src))
{
}

std::optional<qint64> TableReader::nextKeyWithin(qint64 from, qint64 last)
{
    m_keys.bindAll({from});
    std::optional<qint64> found;
    qint64 above = 0;
    while (!found && m_keys.step()) {
        const qint64 key = m_keys.row().value(0).toLongLong();
        // Keys below `from` can come back from a damaged page, so they are skipped rather than
        // ending the loop.
        if (key >= from && key <= last) {
            found = key;
        } else if (key > last && endsRange(above)) {
            break;
        }
    }
    // Resets the statement so the next call can bind a new `from`.
    m_keys.reset();
    return found;
}

qint64 TableReader::mostCellsOnAPage(dao::Database& src)
{
    const qint64 pageSize = src.queryValue(QStringLiteral("PRAGMA page_size")).toLongLong();
    // The 8 bytes are a table leaf's header. With 4096-byte pages: 4088 / 6 + 1 = 682 keys.
    return std::max<qint64>(pageSize - 8, 0) / 6 + 1;
}

TableReader::Probe TableReader::probeFrom(qint64 from)
{
    try {
        m_probe.bindAll({from});
        Probe found {true, {}};
        if (m_probe.step()) {
            const qint64 key = m_probe.value(0).toLongLong();
            // Reading the whole row makes a damaged cell or overflow page throw here, not later in
            // the copy.
            m_probe.row();
            found = Probe {key >= from, key};
        }
        m_probe.reset();
        return found;
    } catch (const dao::Error&) {
        // Resetting the probe after the error keeps it usable for the next probe.
        m_probe.reset();
        return {};
    }
}

std::optional<qint64> TableReader::firstReadable(qint64 from)
{
    if (const Probe p = probeFrom(from); p.readable) {
        return p.key;
    }
    return from == std::numeric_limits<qint64>::max() ? std::nullopt : nextReadable(from);
}

std::optional<qint64> TableReader::nextReadable(qint64 failedAfter)
{
    constexpr qint64 LAST = std::numeric_limits<qint64>::max();
    qint64 bad = failedAfter; // reading from bad + 1 failed
    qint64 step = 1;
    qint64 good = 0;
    Probe found;
    for (;;) {
        // Stops before `bad + step` could overflow qint64.
        if (bad >= LAST - step) {
            return std::nullopt;
        }
        const qint64 at = bad + step;
        if (found = probeFrom(at); found.readable) {
            good = at;
            break;
        }
        bad = at;
        // Doubles the step, so probes after 10 go to 11, 12, 14, 18 and so on.
        step = step > LAST / 2 ? LAST : step * 2;
    }
    // Binary search between the last failed probe and the readable one. If 14 fails and 18 reads,
    // 15 to 17 are probed.
    qint64 lo = bad + 1;
    while (lo < good) {
        const qint64 mid = lo + (good - lo) / 2;
        if (const Probe p = probeFrom(mid); p.readable) {
            good = mid;
            found = p;
        } else {
            lo = mid + 1;
        }
    }
    // Returns the found row's own key, which may lie above `good`.
    return found.key;
}

// Whether an error reading the damaged file is the damage itself: a page or record that cannot be
// read, or a record that claims a value longer than any value can be.
bool damagedRead(const dao::Error& e)
{
    const int code = e.number() & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_TOOBIG;
}

bool lostRowError(const dao::Error& e)
{
    const int code = e.number() & 0xff;
    return code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH;
}

} // namespace maintenance::filework
