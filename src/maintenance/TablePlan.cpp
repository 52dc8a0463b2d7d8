#include "maintenance/TablePlan.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "frame/Upgrade.h"
#include "maintenance/RowsOnLeaves.h"
#include "maintenance/TableReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/DefinitionText.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"

namespace maintenance::filework {

namespace {

// The catalogue's definition of a table for the copy, without the rules of single columns that a
// file may not hold (the innings rule, which the upgrade sets once no league breaks it): a row is
// never lost for a rule its file did not hold.
dao::TableDef copyDefinition(const dao::TableDef& table)
{
    dao::TableDef def = table;
    for (dao::FieldDef& f : def.fields) {
        f.validationRule.clear();
    }
    return def;
}

// The copy's table from the catalogue, for the file's columns stored in that order. A column the upgrade
// adds that the file lacks is left for the upgrade of the next start, which gives it its value; a
// column that the file lets be empty still may be.
TablePlan fromTheCatalogue(
    const dao::TableDef& table, bool lost, const QStringList& stored = {}, const QStringList& emptyAllowed = {})
{
    dao::TableDef def = copyDefinition(table);
    if (!stored.isEmpty()) {
        QList<dao::FieldDef> fields;
        for (dao::FieldDef f : def.fields) {
            if (frame::upgradeAdds(def.name, f.name) && !stored.contains(f.name, Qt::CaseInsensitive)) {
                continue;
            }
            f.notNull = f.notNull && !emptyAllowed.contains(f.name, Qt::CaseInsensitive);
            fields << f;
        }
        def.fields = fields;
        QList<dao::IndexDef> indexes;
        for (const dao::IndexDef& i : def.indexes) {
            if (std::all_of(i.columns.begin(), i.columns.end(), [&def](const QString& c) { return def.field(c); })) {
                indexes << i;
            }
        }
        def.indexes = indexes;
    }
    return {def.name, def.createTableSql(), def.createIndexSql(), true, lost, stored, false};
}

// How the file's readable definition of a catalogue table declares its columns: in their order, by the
// catalogue's names, with the columns that may be empty, and whether any is typed otherwise than the
// catalogue types it. A column the catalogue does not know is taken as the one catalogue column the
// definition lacks (beyond those the upgrade adds), where only one is; otherwise it is read into none.
struct OwnColumns
{
    QStringList stored;
    QStringList emptyAllowed;
    bool otherTypes = false;
};

OwnColumns ownColumns(dao::Database& src, const dao::TableDef& known, const QString& table)
{
    OwnColumns own;
    const QList<QVariantList> columns = src.queryRows(
        QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {table});
    qsizetype unknownAt = -1;
    int unknown = 0;
    for (const QVariantList& c : columns) {
        const dao::FieldDef* f = known.field(c.value(0).toString());
        if (!f) {
            unknownAt = own.stored.size();
            ++unknown;
            own.stored << QString();
            continue;
        }
        own.stored << f->name;
        own.otherTypes = own.otherTypes || dao::declaredAffinity(c.value(1).toString()) != catalogueAffinity(*f);
        if (c.value(2).toLongLong() == 0) {
            own.emptyAllowed << f->name;
        }
    }
    QStringList lacking;
    for (const dao::FieldDef& f : known.fields) {
        if (!own.stored.contains(f.name, Qt::CaseInsensitive) && !frame::upgradeAdds(known.name, f.name)) {
            lacking << f.name;
        }
    }
    if (unknown == 1 && lacking.size() == 1) {
        own.stored[unknownAt] = lacking.first();
        if (columns.at(unknownAt).value(2).toLongLong() == 0) {
            own.emptyAllowed << lacking.first();
        }
    }
    return own;
}

// The order in which the records of a file of the given version hold a catalogue table's columns,
// where its definition cannot be read: from the version that stores the catalogue's order on, the
// catalogue's; an older program's file (version 0), the catalogue's without the columns the upgrade
// adds. A file of a version between was made in the catalogue's order, or upgraded by an earlier
// program, which added those columns at the table's end, which its version does not tell: the order
// is known only where the two are one. A newer program's file may hold another order: empty, not
// known.
QStringList orderOfVersion(const dao::TableDef& known, int version)
{
    if (version > frame::SCHEMA_VERSION) {
        return {};
    }
    QStringList catalogue;
    QStringList older;
    for (const dao::FieldDef& f : known.fields) {
        catalogue << f.name;
        if (!frame::upgradeAdds(known.name, f.name)) {
            older << f.name;
        }
    }
    if (version == 0) {
        return older;
    }
    if (version >= frame::CATALOGUE_ORDER_VERSION) {
        return catalogue;
    }
    const QStringList upgraded = older + frame::columnsUpgradeAdds(known.name);
    const bool same = upgraded.size() == catalogue.size()
        && std::equal(upgraded.begin(), upgraded.end(), catalogue.begin(), [](const QString& a, const QString& b) {
               return a.compare(b, Qt::CaseInsensitive) == 0;
           });
    return same ? catalogue : QStringList();
}

// The plan of a catalogue table whose own definition cannot be used: built from the catalogue, its
// rows read through the order the file stores them in, where that is known.
TablePlan readThroughOrder(dao::Database& src, const dao::TableDef& known, const QString& table, bool readable)
{
    const int version = src.userVersion();
    if (readable) {
        const OwnColumns own = ownColumns(src, known, table);
        return fromTheCatalogue(known, false, own.stored, own.emptyAllowed);
    }
    const QStringList stored = orderOfVersion(known, version);
    if (stored.isEmpty()) {
        TablePlan plan = fromTheCatalogue(known, false);
        plan.orderUnknown = true;
        return plan;
    }
    // An older program let a value be empty anywhere.
    return fromTheCatalogue(known, false, stored, version == 0 ? stored : QStringList());
}

} // namespace

// The rows of the file's list of definitions that can be read (type, name, sql, tbl_name), in the
// list's order: an unreadable page of the list costs the definitions on it, not the others.
QList<QVariantList> readableDefinitions(dao::Database& src)
{
    TableReader reader(src, QStringLiteral("sqlite_schema"), QStringLiteral("type, name, sql, tbl_name"));
    QList<QVariantList> rows;
    std::optional<qint64> from = std::numeric_limits<qint64>::min();
    while (from) {
        dao::Statement read(src, reader.sql());
        read.bindAll({*from});
        std::optional<qint64> lastId;
        try {
            while (read.step()) {
                QVariantList row = read.row();
                const qint64 id = row.takeFirst().toLongLong();
                if (lastId && id <= *lastId) {
                    throw dao::Error(SQLITE_CORRUPT, QStringLiteral("Definitions out of order"));
                }
                lastId = id;
                rows << row;
            }
            from.reset();
        } catch (const dao::Error& e) {
            if (!damagedRead(e)) {
                throw;
            }
            from = reader.nextReadable(lastId ? *lastId : *from);
        }
    }
    return rows;
}

// Reads the catalogue and the file's definitions into the copy's tables. A table of the catalogue
// keeps the file's definition when it reads and has every column the upgrade does not add (an
// older file then gets the upgrade at the next start), and is built from the catalogue otherwise;
// one the file does not name is built empty and named as lost. A table of the file's own that the
// catalogue does not know keeps the file's definition, when it reads.
QList<TablePlan> planTables(dao::Database& src)
{
    // The definitions the copy runs as they are: a table's or an index's (a virtual table's would run
    // its module).
    const auto create = [](const QString& sql) {
        const dao::DefinitionKind kind = dao::definitionKind(sql);
        return kind == dao::DefinitionKind::Table || kind == dao::DefinitionKind::Index
            || kind == dao::DefinitionKind::UniqueIndex;
    };
    const QList<QVariantList> definitions = readableDefinitions(src);
    // Each table's indexes (name and definition) as the file defines them.
    QHash<QString, QList<std::pair<QString, QString>>> indexesOf;
    for (const auto& d : definitions) {
        const QString sql = d.value(2).toString();
        if (d.value(0).toString() == u"index" && create(sql)) {
            indexesOf[d.value(3).toString().toLower()] << std::pair {d.value(1).toString(), sql};
        }
    }
    // A table that keeps its own definition keeps the indexes whose definitions read; one that does
    // not read, or that was lost with a damaged page of the definitions, is made as the catalogue
    // defines it, where the catalogue knows it and the file's table has its columns.
    const auto indexesFor = [&](const QString& table) {
        QSet<QString> parsed;
        for (const auto& r : src.queryRows(QStringLiteral("SELECT name FROM pragma_index_list(?)"), {table})) {
            parsed.insert(r.value(0).toString().toLower());
        }
        const dao::TableDef* known = frame::catalogue()->table(table);
        const QStringList columns = src.columnNames(table);
        QStringList sqls;
        for (const auto& [name, sql] : indexesOf.value(table.toLower())) {
            if (parsed.contains(name.toLower())) {
                sqls << sql;
            }
        }
        for (const dao::IndexDef& index : known ? known->indexes : QList<dao::IndexDef>()) {
            if (!index.primary && !parsed.contains(known->sqlIndexName(index).toLower())
                && std::all_of(index.columns.begin(), index.columns.end(), [&columns](const QString& c) {
                       return columns.contains(c, Qt::CaseInsensitive);
                   })) {
                dao::TableDef one = *known;
                one.indexes = {index};
                sqls << one.createIndexSql();
            }
        }
        return sqls;
    };
    const QStringList missing = frame::missingBeyondUpgrade(src);
    const auto lacking = [&missing](const QString& table) {
        return std::any_of(missing.begin(), missing.end(), [&table](const QString& m) {
            return m.compare(table, Qt::CaseInsensitive) == 0 || m.startsWith(table + u'.', Qt::CaseInsensitive);
        });
    };
    QList<TablePlan> plans;
    QSet<QString> named;
    for (const auto& d : definitions) {
        const QString table = d.value(1).toString();
        const QString sql = d.value(2).toString();
        if (d.value(0).toString() != u"table" || table.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)
            || named.contains(table.toLower())) {
            continue;
        }
        const bool readable = create(sql) && !src.columnNames(table).isEmpty();
        const dao::TableDef* known = frame::catalogue()->table(table);
        if (known && (!readable || lacking(table) || ownColumns(src, *known, table).otherTypes)) {
            plans << readThroughOrder(src, *known, table, readable);
        } else if (readable) {
            plans << TablePlan {table, sql, indexesFor(table), false, false, {}, false};
        } else {
            continue;
        }
        named.insert(table.toLower());
    }
    for (const dao::TableDef& t : frame::catalogue()->tables()) {
        if (!named.contains(t.name.toLower())) {
            plans << fromTheCatalogue(t, true);
        }
    }
    return plans;
}

} // namespace maintenance::filework
