/*
 * Prepares a byte copy of a damaged file so that SQLite can read tables whose own definitions are
 * unusable. ScratchCopy copies the source's bytes into a file beside it.
 * emptyUnreadableDefinitionPages turns each child of page 1's interior root that is not a table
 * page into an empty leaf. mendDefinitions then rewrites, through the writable schema, the
 * definition of each plan read through the scratch copy and drops that table's index entries,
 * marking the plan lost when this fails.
 */
#include "maintenance/ScratchCopy.h"

#include <memory>

#include <QFile>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "maintenance/FileSteps.h"
#include "platform/SqliteFileFormat.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"

namespace maintenance::filework {

using namespace platform::sqlitefile;

namespace {

// The definition the scratch copy reads a table built from the catalogue through: its columns in the
// order the file's records hold them, by the catalogue's names, without types (a value read as it is
// stored), the key the catalogue's.
QString readingDefinition(const TablePlan& plan)
{
    // Without a catalogue definition there is no key, so no column becomes the rowid alias.
    const dao::TableDef* known = frame::catalogue()->table(plan.name);
    const QString key = known ? known->keyField() : QString();
    QStringList columns;
    for (qsizetype i = 0; i < plan.stored.size(); ++i) {
        const QString& name = plan.stored.at(i);
        if (name.isEmpty()) {
            // A stored position with no name gets a placeholder by its index (the third gives
            // tv_unread_2), so the later columns keep their places.
            columns << dao::quoteIdent(QStringLiteral("tv_unread_%1").arg(i));
        } else if (!key.isEmpty() && name.compare(key, Qt::CaseInsensitive) == 0) {
            // As the rowid alias, the key reads the row's key rather than the record's slot, which
            // the format stores as NULL for such a column.
            columns << dao::quoteIdent(name) + QStringLiteral(" INTEGER PRIMARY KEY");
        } else if (const dao::FieldDef* f = known ? known->field(name) : nullptr) {
            // A record stored before the upgrade added a column at the table's end ends short: it
            // reads the column's default, as it did through the file's own definition.
            columns << dao::quoteIdent(name) + dao::TableDef::defaultSql(*f);
        } else {
            columns << dao::quoteIdent(name);
        }
    }
    // The text becomes the schema entry's definition; it is never run as a statement.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(dao::quoteIdent(plan.name), columns.join(QStringLiteral(", ")));
}

} // namespace

// The copy is made at construction, so the object holds the whole file from then on.
ScratchCopy::ScratchCopy(const QString& source, const QString& beside)
    : m_file(beside)
{
    platform::copyFileBytes(source, m_file.path());
}

// Only page 1, the schema table's root, is looked at; a damaged child is blanked so it no longer
// stops the schema from being read, and the definitions it held are lost to the copy.
void emptyUnreadableDefinitionPages(const QString& scratch)
{
    QFile file(scratch);
    if (!file.open(QIODevice::ReadWrite)) {
        fileError(QStringLiteral("Could not open %1").arg(scratch));
    }
    const QByteArray first = file.read(HEADER_BYTES + 12 + 2 * 4096);
    // Too short to hold the header and page 1's interior header: nothing is changed.
    if (first.size() < HEADER_BYTES + 12) {
        return;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(first.constData());
    const qint64 pageSize = pageSizeOf(u16(bytes + PAGE_SIZE_AT));
    // If page 1 is a leaf or the page size is invalid, the file is left as it is.
    if (bytes[HEADER_BYTES] != INTERIOR_TABLE || !isPageSize(quint32(pageSize))) {
        return;
    }
    const qint64 usable = usableSize(quint32(pageSize), bytes[RESERVED_AT]);
    const qint64 pages = file.size() / pageSize;
    const quint32 cells = u16(bytes + HEADER_BYTES + 3);
    // The right-most child comes from the interior header's pointer at offset 8; each other child
    // comes from a cell's first four bytes.
    QList<qint64> children {qint64(u32(bytes + HEADER_BYTES + 8))};
    for (quint32 i = 0; i < cells && HEADER_BYTES + 12 + 2 * qsizetype(i) + 1 < first.size(); ++i) {
        const qsizetype cell = qsizetype(u16(bytes + HEADER_BYTES + 12 + 2 * i));
        // A cell lying beyond the bytes read or the usable area is passed over, and its child is
        // left as it is.
        if (cell + 4 <= first.size() && cell + 4 <= usable) {
            children << qint64(u32(bytes + cell));
        }
    }
    for (const qint64 child : children) {
        // Page 1 itself, pages beyond the file's whole pages and pages that cannot be sought are
        // skipped.
        if (child < 2 || child > pages || !file.seek((child - 1) * pageSize)) {
            continue;
        }
        const QByteArray kind = file.read(1);
        if (kind.size() == 1 && (quint8(kind.at(0)) == LEAF_TABLE || quint8(kind.at(0)) == INTERIOR_TABLE)) {
            continue;
        }
        // No cells; the cell content starts at the page's end (0 stands for 65536).
        QByteArray empty(8, '\0');
        empty[0] = char(LEAF_TABLE);
        // With 4096 the bytes are 0x10 0x00; with 65536 they are 0x00 0x00.
        empty[5] = char((pageSize >> 8) & 0xff);
        empty[6] = char(pageSize & 0xff);
        file.seek((child - 1) * pageSize);
        if (file.write(empty) != empty.size()) {
            fileError(QStringLiteral("Could not write %1").arg(scratch));
        }
    }
}

bool readThroughScratch(const TablePlan& plan)
{
    return plan.fromCatalogue && !plan.lost && !plan.orderUnknown;
}

void mendDefinitions(const QString& scratch, QList<TablePlan>& plans)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(scratch).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is closed on every exit, including when check fails.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    dao::check(raw, opened, {});
    sqlite3_db_config(raw, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    // Text is bound only when not null, so the DELETE takes the table name as its sole parameter.
    const auto run = [raw](const char* sql, const QString& text, const QString& table) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        const QByteArray a = text.toUtf8();
        const QByteArray b = table.toUtf8();
        int at = 1;
        if (!text.isNull()) {
            sqlite3_bind_text(stmt, at++, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return done;
    };
    for (TablePlan& plan : plans) {
        if (!readThroughScratch(plan)) {
            continue;
        }
        // Exactly one table entry must be rewritten; a name that matches none or several, or any
        // failed statement, marks the plan lost.
        const bool mended = run("UPDATE sqlite_schema SET sql = ? WHERE type = 'table' AND name = ? COLLATE NOCASE",
                                readingDefinition(plan),
                                plan.name)
            && sqlite3_changes(raw) == 1
            && run(
                "DELETE FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE", QString(), plan.name);
        plan.lost = !mended;
    }
}

} // namespace maintenance::filework
