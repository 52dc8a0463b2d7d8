#include "frame/Upgrade.h"

#include <algorithm>

#include <sqlite3.h>

#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"

namespace frame {

namespace {

// The schema version that introduced every step below. Files from before PRAGMA user_version was
// written read 0.
constexpr int V1 = 1;
constexpr int V2 = CATALOGUE_ORDER_VERSION;

// Leagues that break the innings rule (3 to 12 innings per game; no value passes).
const QString LEAGUE_RULE_BROKEN = QStringLiteral("Innings IS NOT NULL AND (Innings < 3 OR Innings > 12)");

// A column the upgrade adds when a file lacks it, with the statements that fill it when it is new
// (beyond the catalogue default that the ALTER already gives every row).
struct AddedColumn
{
    const char* table;
    const char* column;
    QStringList followUp;
};

const QList<AddedColumn>& addedColumns()
{
    static const QList<AddedColumn> cols = {
        {"Setup", "Version", {}},
        {"Setup", "Build", {QStringLiteral("UPDATE Setup SET Build = %1").arg(PROGRAM_BUILD)}},
        {"Setup", "DisplayStats", {QStringLiteral("UPDATE Setup SET DisplayStats = 1")}},
        {"Setup", "WebAddr", {}},
        {"Setup", "WebAddrGet", {}},
        {"Setup", "TeamID", {}},
        {"Setup", "DefenseVisible", {}},
        {"Setup", "BattingOrderVisible", {}},
        {"Setup", "PlayLogWinVisible", {}},
        {"Setup", "PitchingWinVisible", {}},
        {"Setup", "ScoreboardWinVisible", {}},
        {"League", "RuvataID", {}},
        {"Team", "RuvataID", {}},
        {"Roster", "BoxOrd", {}},
        {"Player", "BoxOrd", {}},
        {"Player", "RuvataID", {}},
        {"Game", "RuvataID", {}},
        {"Game", "HandEntered", {}},
        {"Game", "ImportedFrom", {}},
        {"Stats", "StatStrikeoutsCS", {}},
        {"StatsYTD", "StatStrikeoutsCS", {}},
        {"Stats", "StatStrikeoutsCL", {}},
        {"StatsYTD", "StatStrikeoutsCL", {}},
        {"CustomReports", "FontSize", {QStringLiteral("UPDATE CustomReports SET FontSize = 12")}},
        {"CustomReports",
            "LPP",
            {QStringLiteral("UPDATE CustomReports SET LPP = 55 WHERE Orientation = 1"),
                QStringLiteral("UPDATE CustomReports SET LPP = 35 WHERE Orientation = 2")}},
    };
    return cols;
}

const QStringList& ruvataTables()
{
    static const QStringList tables
        = {QStringLiteral("League"), QStringLiteral("Team"), QStringLiteral("Player"), QStringLiteral("Game")};
    return tables;
}

// Indexes older files lack, as (table, catalogue index name).
const QList<std::pair<QString, QString>>& addedIndexes()
{
    static const QList<std::pair<QString, QString>> indexes = [] {
        QList<std::pair<QString, QString>> out;
        for (const auto& table : ruvataTables()) {
            out.append({table, QStringLiteral("RuvataID")});
        }
        out.append({QStringLiteral("Stats"), QStringLiteral("TeamID")});
        out.append({QStringLiteral("StatsYTD"), QStringLiteral("TeamID")});
        return out;
    }();
    return indexes;
}

bool hasColumn(dao::Database& db, const QString& table, const QString& column)
{
    return db.columnNames(table).contains(column, Qt::CaseInsensitive);
}

const dao::TableDef& catalogueTable(const QString& name)
{
    const dao::TableDef* t = catalogue()->table(name);
    Q_ASSERT(t);
    return *t;
}

bool indexExists(dao::Database& db, const QString& name)
{
    return db.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ? "
                                        "COLLATE NOCASE"),
                 {name})
               .toLongLong()
        > 0;
}

const dao::IndexDef& catalogueIndex(const QString& table, const QString& index)
{
    const dao::IndexDef* i = catalogueTable(table).index(index);
    Q_ASSERT(i);
    return *i;
}

// Whether the file should have the index: its table and every column of it are there.
bool indexApplies(dao::Database& db, const QString& table, const QString& index)
{
    if (!db.tableExists(table)) {
        return false;
    }
    const QStringList stored = db.columnNames(table);
    const auto& columns = catalogueIndex(table, index).columns;
    return std::all_of(
        columns.begin(), columns.end(), [&](const QString& c) { return stored.contains(c, Qt::CaseInsensitive); });
}

QString sqlIndexName(const QString& table, const QString& index)
{
    return catalogueTable(table).sqlIndexName(catalogueIndex(table, index));
}

// Whether League refuses an Innings value outside 3..12. Probed by inserting one such row inside a
// savepoint that is always rolled back; nothing stays in the file. Unknown (another failure) counts
// as present, so that a file we do not understand is left alone.
bool leagueRuleMissing(dao::Database& db)
{
    db.execute(QStringLiteral("SAVEPOINT tv_probe"));
    bool missing = false;
    try {
        db.execute(QStringLiteral("INSERT INTO League (Innings) VALUES (?)"), {99});
        missing = true;
    } catch (const dao::Error&) {
        missing = false;
    }
    db.execute(QStringLiteral("ROLLBACK TO tv_probe"));
    db.execute(QStringLiteral("RELEASE tv_probe"));
    return missing;
}

// The type an unknown column is declared with in the rebuilt table: the name of the affinity that
// SQLite gives its stored declaration. The stored text itself never enters the SQL; a hostile file
// could declare a type that reads as more statements.
QString affinityType(const QString& declared)
{
    QString type = dao::declaredAffinity(declared);
    if (!type.isEmpty()) {
        type.prepend(u' ');
    }
    return type;
}

// Whether League's stored definition holds the catalogue's innings rule. Read from the schema
// text, so that deciding whether to upgrade writes nothing.
bool leagueRuleStored(dao::Database& db)
{
    const dao::FieldDef* innings = catalogueTable(QStringLiteral("League")).field(QStringLiteral("Innings"));
    Q_ASSERT(innings);
    const QString rule = QString(innings->validationRule).replace(QStringLiteral("%1"), dao::quoteIdent(innings->name));
    return db
        .queryValue(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE "
                                   "NOCASE"),
            {QStringLiteral("League")})
        .toString()
        .contains(rule, Qt::CaseInsensitive);
}

bool rowExists(dao::Database& db, const QString& sql, const QVariantList& params)
{
    return !db.queryRows(sql, params).isEmpty();
}

// Games sharing an identity with an earlier game: a program that gave games none recorded the two
// games of a doubleheader it imported under one.
const QString GAMES_SHARING_AN_IDENTITY = QStringLiteral("ID NOT IN (SELECT min(ID) FROM Game GROUP BY ImportedFrom)");

bool gameIdentitiesApply(dao::Database& db)
{
    return db.tableExists(QStringLiteral("Game"))
        && hasColumn(db, QStringLiteral("Game"), QStringLiteral("ImportedFrom"));
}

// The rows of a letter column that hold a lower-case letter.
QString lowerCaseLetters(const QString& column)
{
    return QStringLiteral("%1 <> upper(%1) COLLATE BINARY").arg(dao::quoteIdent(column));
}

// The letter columns the file has.
QList<LetterColumn> storedLetterColumns(dao::Database& db)
{
    QList<LetterColumn> stored;
    for (const LetterColumn& c : letterColumns()) {
        if (db.tableExists(c.table) && hasColumn(db, c.table, c.column)) {
            stored << c;
        }
    }
    return stored;
}

class Upgrader
{
public:
    Upgrader(dao::Database& db, UpgradeReport& report)
        : m_db(db)
        , m_report(report)
    {
    }

    void run()
    {
        addColumns();
        addIndexes();
        // The rule is probed at every run: left off while a league breaks it, it is set once the
        // leagues allow it.
        leagueInningsRule();
        gameIdentities();
        capitalLetters();
        if (m_report.fromVersion < V1) {
            // The split takes its fixed keys before the added definitions take the next free ones.
            strikeoutSplit();
            statisticDefinitions();
            earlierCompanyName();
            emptyClutchStrikeouts();
        }
        if (m_report.fromVersion < V2) {
            catalogueOrder();
        }
    }

    bool added(const QString& table, const QString& column) const
    {
        return m_added.contains(table + u'.' + column, Qt::CaseInsensitive);
    }

private:
    void note(const QString& change)
    {
        m_report.changes << change;
    }

    void tell(const QString& notice)
    {
        m_report.notices << notice;
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        m_db.execute(sql, params);
    }

    void addColumns()
    {
        for (const auto& c : addedColumns()) {
            const QString table = QString::fromLatin1(c.table);
            const QString column = QString::fromLatin1(c.column);
            // The upgrade never creates a missing table; start-up reports it.
            if (!m_db.tableExists(table) || hasColumn(m_db, table, column)) {
                continue;
            }
            const dao::TableDef& def = catalogueTable(table);
            const dao::FieldDef* f = def.field(column);
            Q_ASSERT(f);
            exec(QStringLiteral("ALTER TABLE ") + dao::quoteIdent(def.name) + QStringLiteral(" ADD COLUMN ")
                + def.columnSql(*f));
            for (const auto& sql : c.followUp) {
                exec(sql);
            }
            m_added << table + u'.' + column;
            note(QStringLiteral("added %1.%2").arg(table, column));
        }
    }

    void addIndexes()
    {
        for (const auto& [table, index] : addedIndexes()) {
            if (!indexApplies(m_db, table, index)) {
                continue;
            }
            const QString name = sqlIndexName(table, index);
            if (indexExists(m_db, name)) {
                continue;
            }
            QStringList columns;
            for (const auto& c : catalogueIndex(table, index).columns) {
                columns << dao::quoteIdent(c);
            }
            exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                     .arg(dao::quoteIdent(name), dao::quoteIdent(table), columns.join(QStringLiteral(", "))));
            note(QStringLiteral("created index %1").arg(name));
        }
    }

    // Gives a rebuilt table its own name back. The views that read it read it again then; SQLite's
    // check that every view and trigger still reads, made at a rename, would refuse it while the
    // table is gone in between.
    void renameBack(const QString& work, const QString& table)
    {
        exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
        try {
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(dao::quoteIdent(work), dao::quoteIdent(table)));
        } catch (const dao::Error&) {
            exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
            throw;
        }
        exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    }

    // SQLite cannot add a CHECK to an existing column, so League is rebuilt under the catalogue's
    // definition. Columns the catalogue does not know are carried over with their values and their
    // type affinity; the key counter keeps its high-water mark so that deleted keys are not handed
    // out again. When stored rows break the rule, the table is left as it is: the rule is not worth
    // a changed value.
    void leagueInningsRule()
    {
        const QString table = QStringLiteral("League");
        if (!m_db.tableExists(table) || !hasColumn(m_db, table, QStringLiteral("Innings"))
            || !leagueRuleMissing(m_db)) {
            return;
        }
        const auto breaking = m_db.queryRows(
            QStringLiteral("SELECT Name, Innings FROM League WHERE %1 ORDER BY ID").arg(LEAGUE_RULE_BROKEN));
        if (!breaking.isEmpty()) {
            note(QStringLiteral("League innings rule not set: %1 league(s) outside 3 to 12 innings")
                     .arg(breaking.size()));
            QStringList leagues;
            for (const auto& r : breaking) {
                leagues << QStringLiteral("%1 (%2 innings)").arg(r.value(0).toString(), r.value(1).toString());
            }
            tell(QStringLiteral("The rule that a league plays 3 to 12 innings per game could not be set, because "
                                "these leagues hold other values:\n%1\nCorrect them in League Information; the rule "
                                "is set at the next start after that.")
                     .arg(leagues.join(u'\n')));
            return;
        }
        rebuild(catalogueTable(table));
        note(QStringLiteral("set the League innings rule (3 to 12)"));
    }

    // Makes table anew under def, its rows carried over by column name. Columns the catalogue does
    // not know are carried over with their values and their type affinity; a column that lets a value
    // be empty in the file still does (an older file's counts); the key counter keeps its high-water
    // mark so that deleted keys are not handed out again.
    void rebuild(dao::TableDef def)
    {
        const QString table = def.name;
        const QString work = table + QStringLiteral("_tv_rebuild");
        QStringList shared;
        QStringList extraDefs;
        for (const auto& r : m_db.queryRows(
                 QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {table})) {
            const QString name = r.value(0).toString();
            shared << dao::quoteIdent(name);
            const auto f = std::find_if(def.fields.begin(), def.fields.end(), [&name](const dao::FieldDef& field) {
                return field.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (f != def.fields.end()) {
                f->notNull = f->notNull && r.value(2).toLongLong() != 0;
            } else {
                extraDefs << dao::quoteIdent(name) + affinityType(r.value(1).toString());
            }
        }
        QStringList columnsSql;
        for (const auto& f : def.fields) {
            columnsSql << def.columnSql(f);
        }
        columnsSql << extraDefs;
        // Catalogue columns the old table lacks take their defaults.
        const QVariant seq
            = m_db.queryValue(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table});
        exec(QStringLiteral("CREATE TABLE ") + dao::quoteIdent(work) + QStringLiteral(" (\n    ")
            + columnsSql.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)"));
        exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                 .arg(dao::quoteIdent(work), shared.join(QStringLiteral(", ")), dao::quoteIdent(table)));
        exec(QStringLiteral("DROP TABLE ") + dao::quoteIdent(table));
        renameBack(work, table);
        for (const auto& sql : def.createIndexSql()) {
            exec(sql);
        }
        if (!seq.isNull()) {
            exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {seq, table});
            if (m_db.changes() == 0) {
                exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, seq});
            }
        }
    }

    // A column the upgrade adds goes at the end of its table, where the catalogue may have it earlier:
    // each table whose columns stand in another order than the catalogue's is made anew in its order,
    // once, so that a file the program has started stores every record in the catalogue's order (which
    // a repair then reads a record by where the table's definition is lost). The League innings rule
    // stays off where the step that sets it had to leave it off.
    void catalogueOrder()
    {
        for (dao::TableDef def : catalogue()->tables()) {
            if (!m_db.tableExists(def.name)) {
                continue;
            }
            const QStringList stored = m_db.columnNames(def.name);
            QList<dao::FieldDef> fields;
            QStringList wanted;
            for (dao::FieldDef f : def.fields) {
                if (!stored.contains(f.name, Qt::CaseInsensitive)) {
                    continue;
                }
                if (def.name == u"League" && f.name == u"Innings" && !leagueRuleStored(m_db)) {
                    f.validationRule.clear();
                }
                wanted << f.name.toLower();
                fields << f;
            }
            // The catalogue's columns first, in its order; any other after them.
            if (stored.mid(0, wanted.size()).join(u'\n').toLower() == wanted.join(u'\n')) {
                continue;
            }
            def.fields = fields;
            QList<dao::IndexDef> indexes;
            for (const dao::IndexDef& i : def.indexes) {
                if (std::all_of(i.columns.begin(), i.columns.end(), [&stored](const QString& c) {
                        return stored.contains(c, Qt::CaseInsensitive);
                    })) {
                    indexes << i;
                }
            }
            def.indexes = indexes;
            rebuild(def);
            note(QStringLiteral("put the columns of %1 in the catalogue's order").arg(def.name));
        }
    }

    // Every game gets the identity the game import records for a game that carries none, so that a
    // copy imported elsewhere before is still known as this game once it is sent again; of games that
    // would share one, each after the first has its own id appended.
    void gameIdentities()
    {
        if (!gameIdentitiesApply(m_db)) {
            return;
        }
        int given = 0;
        for (const auto& r : m_db.queryRows(QStringLiteral(
                 "SELECT g.ID, g.RuvataID, g.WhenPlayed, g.WhenPlayedTime, coalesce(a.Name, ''), coalesce(h.Name, ''), "
                 "g.AR, g.HR FROM Game g LEFT JOIN Team a ON a.ID = g.ATeamID LEFT JOIN Team h ON h.ID = g.HTeamID "
                 "WHERE coalesce(g.ImportedFrom, '') = '' ORDER BY g.ID"))) {
            exec(QStringLiteral("UPDATE Game SET ImportedFrom = ? WHERE ID = ?"),
                {derivedGameIdentity(r.at(1).toString(),
                     r.at(2).toString(),
                     r.at(3).toString(),
                     r.at(4).toString(),
                     r.at(5).toString(),
                     r.at(6).toLongLong(),
                     r.at(7).toLongLong()),
                    r.at(0)});
            ++given;
        }
        if (given > 0) {
            note(QStringLiteral("gave %1 game(s) their identity").arg(given));
        }
        exec(QStringLiteral("UPDATE Game SET ImportedFrom = ImportedFrom || '|' || ID WHERE ")
            + GAMES_SHARING_AN_IDENTITY);
        if (m_db.changes() > 0) {
            note(QStringLiteral("gave %1 game(s) sharing an identity their own").arg(m_db.changes()));
        }
    }

    void capitalLetters()
    {
        for (const LetterColumn& c : storedLetterColumns(m_db)) {
            exec(capitalLettersSql(dao::quoteIdent(c.table), c.column));
            if (m_db.changes() > 0) {
                note(QStringLiteral("turned %1 lower-case %2.%3 letter(s) into capitals")
                         .arg(m_db.changes())
                         .arg(c.table, c.column));
            }
        }
    }

    bool hasStatistics()
    {
        return m_db.tableExists(QStringLiteral("Statistics"));
    }

    bool userCodeTaken(const QString& userCode)
    {
        return rowExists(m_db, QStringLiteral("SELECT 1 FROM Statistics WHERE UserCode = ?"), {userCode});
    }

    void statisticDefinitions()
    {
        if (!hasStatistics()) {
            return;
        }

        struct Def
        {
            const char* userCode;
            const char* compCode;
            int orderNo;
            QVariant formula;
            const char* caption;
            const char* statType;
            QVariant totalType;
        };

        const QList<Def> defs = {
            {"Comment", "Comments", 14, {}, "Commnt", "Team", {}},
            {"Position2", "Position", 13, QStringLiteral(" "), "Pos", "Team", 1},
            {"DoublePlay", "defdoubleplays", 63, QStringLiteral(" "), "DP", "Statistics", 1},
            {"TriplePlay", "deftripleplays", 64, QStringLiteral(" "), "TP", "Statistics", 1},
        };
        for (const auto& d : defs) {
            const QString userCode = QString::fromLatin1(d.userCode);
            if (userCodeTaken(userCode)) {
                continue;
            }
            exec(QStringLiteral("INSERT INTO Statistics (UserCode, CompCode, OrderNo, Formula, DefDecPositions, "
                                "DefaultCaption, StatType, TotalType) VALUES (?, ?, ?, ?, 0, ?, ?, coalesce(?, 0))"),
                {userCode,
                    QString::fromLatin1(d.compCode),
                    d.orderNo,
                    d.formula,
                    QString::fromLatin1(d.caption),
                    QString::fromLatin1(d.statType),
                    d.totalType});
            note(QStringLiteral("added statistic %1").arg(userCode));
        }
    }

    // Whether Statistics holds the split's row for a clutch strikeout kind, by its column or its name.
    bool splitRowExists(const QString& compCode, const QString& userCode)
    {
        return rowExists(m_db,
            QStringLiteral("SELECT 1 FROM Statistics WHERE CompCode = ? COLLATE NOCASE OR UserCode = ? COLLATE NOCASE"),
            {compCode, userCode});
    }

    // Makes key free for a row of the split: a row that holds it (a user formula, or a definition
    // an earlier program numbered there) moves to the next unused key, and the formulas and report
    // columns that refer to it follow.
    void freeStatisticKey(int key)
    {
        if (!rowExists(m_db, QStringLiteral("SELECT 1 FROM Statistics WHERE StatisticID = ?"), {key})) {
            return;
        }
        const qint64 moved = m_db.queryValue(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence "
                                                            "WHERE name = 'Statistics' COLLATE NOCASE), 0), "
                                                            "(SELECT max(StatisticID) FROM Statistics)) + 1"))
                                 .toLongLong();
        exec(QStringLiteral("UPDATE Statistics SET StatisticID = ? WHERE StatisticID = ?"), {moved, key});
        exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = 'Statistics' COLLATE NOCASE"), {moved});
        const QString from = QStringLiteral("[%1]").arg(key);
        exec(QStringLiteral("UPDATE Statistics SET Formula = replace(Formula, ?, ?) WHERE instr(Formula, ?) > 0"),
            {from, QStringLiteral("[%1]").arg(moved), from});
        if (m_db.tableExists(QStringLiteral("Columns"))
            && hasColumn(m_db, QStringLiteral("Columns"), QStringLiteral("col_statisticid"))) {
            exec(QStringLiteral("UPDATE Columns SET col_statisticid = ? WHERE col_statisticid = ?"), {moved, key});
        }
        note(QStringLiteral("moved statistic %1 to key %2").arg(key).arg(moved));
    }

    // Strikeouts were counted as swinging and looking; the clutch kinds came later. Whether the
    // split is made is read from what the file holds (the two clutch rows), not from which keys are
    // taken: a key counter past 100, or a formula the user saved there, must not make it look done.
    // Game rows counted before then hold their clutch strikeouts as looking ones, so those move,
    // but only when the clutch column has just been added: on a file that already has it the counts
    // are right.
    void strikeoutSplit()
    {
        if (!hasStatistics()) {
            return;
        }
        const bool haveCS = splitRowExists(QStringLiteral("statstrikeoutsCS"), QStringLiteral("Strikeouts-CS"));
        const bool haveCL = splitRowExists(QStringLiteral("statstrikeoutsCL"), QStringLiteral("Strikeouts-CL"));
        if (haveCS && haveCL) {
            return;
        }
        const QString insert = QStringLiteral(
            "INSERT INTO Statistics (StatisticID, UserCode, CompCode, OrderNo, Formula, DefDecPositions, "
            "DefaultCaption, StatType, TotalType) VALUES (?, ?, ?, ?, ' ', 0, ?, 'Statistics', 1)");
        if (!haveCS) {
            freeStatisticKey(100);
            exec(insert,
                {100,
                    QStringLiteral("Strikeouts-CS"),
                    QStringLiteral("statstrikeoutsCS"),
                    125,
                    QStringLiteral("K-CS")});
        }
        if (!haveCL) {
            freeStatisticKey(101);
            exec(insert,
                {101,
                    QStringLiteral("Strikeouts-CL"),
                    QStringLiteral("statstrikeoutsCL"),
                    126,
                    QStringLiteral("K-CL")});
        }
        exec(QStringLiteral("UPDATE Statistics SET UserCode = ? WHERE StatisticID = ?"),
            {QStringLiteral("Strikeouts-S"), 16});
        exec(QStringLiteral("UPDATE Statistics SET UserCode = ? WHERE StatisticID = ?"),
            {QStringLiteral("Strikeouts-L"), 17});
        exec(QStringLiteral("UPDATE Statistics SET Formula = ? WHERE StatisticID = ?"),
            {QStringLiteral("[16] + [17] + [100] + [101]"), 85});
        note(QStringLiteral("split the strikeout statistics"));
        if (added(QStringLiteral("Stats"), QStringLiteral("StatStrikeoutsCS"))
            && hasColumn(m_db, QStringLiteral("Stats"), QStringLiteral("StatStrikeoutsL"))) {
            // Old rows may hold no count at all; an empty count moves as 0.
            exec(QStringLiteral("UPDATE Stats SET StatStrikeoutsCS = coalesce(StatStrikeoutsL, 0)"));
            exec(QStringLiteral("UPDATE Stats SET StatStrikeoutsL = 0"));
            note(QStringLiteral("moved game rows' looking strikeouts into clutch strikeouts swinging"));
        }
    }

    void earlierCompanyName()
    {
        const QString name = QStringLiteral("PELLARK");
        const QString now = QStringLiteral("Vantrel");
        if (m_db.tableExists(QStringLiteral("CustomReports"))
            && hasColumn(m_db, QStringLiteral("CustomReports"), QStringLiteral("Header1"))) {
            exec(
                QStringLiteral("UPDATE CustomReports SET Header1 = ? WHERE instr(upper(Header1), ?) > 0"), {now, name});
            if (m_db.changes() > 0) {
                note(QStringLiteral("renamed the company in %1 report heading(s)").arg(m_db.changes()));
            }
        }
        if (m_db.tableExists(QStringLiteral("Setup"))
            && hasColumn(m_db, QStringLiteral("Setup"), QStringLiteral("Heading1"))) {
            exec(QStringLiteral("UPDATE Setup SET Heading1 = ? WHERE instr(upper(Heading1), ?) > 0"), {now, name});
            if (m_db.changes() > 0) {
                note(QStringLiteral("renamed the company in the report heading of the settings"));
            }
        }
    }

    void emptyClutchStrikeouts()
    {
        for (const char* table : {"Stats", "StatsYTD"}) {
            for (const char* column : {"StatStrikeoutsCS", "StatStrikeoutsCL"}) {
                const QString t = QString::fromLatin1(table);
                const QString c = QString::fromLatin1(column);
                if (!m_db.tableExists(t) || !hasColumn(m_db, t, c)) {
                    continue;
                }
                exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL")
                         .arg(dao::quoteIdent(t), dao::quoteIdent(c)));
                if (m_db.changes() > 0) {
                    note(QStringLiteral("set empty %1.%2 to 0").arg(t, c));
                }
            }
        }
    }

    dao::Database& m_db;
    UpgradeReport& m_report;
    QStringList m_added;
};

} // namespace

const QList<LetterColumn>& letterColumns()
{
    static const QList<LetterColumn> columns = {{QStringLiteral("Game"), QStringLiteral("HomeSide")},
        {QStringLiteral("Player"), QStringLiteral("Bats")},
        {QStringLiteral("Player"), QStringLiteral("Throws")},
        {QStringLiteral("Player"), QStringLiteral("Sex")}};
    return columns;
}

QString capitalLettersSql(const QString& table, const QString& column)
{
    return QStringLiteral("UPDATE %1 SET %2 = upper(%2) WHERE %3")
        .arg(table, dao::quoteIdent(column), lowerCaseLetters(column));
}

SchemaState schemaState(dao::Database& db)
{
    const int version = db.userVersion();
    if (version > SCHEMA_VERSION) {
        return SchemaState::Newer;
    }
    if (version < SCHEMA_VERSION) {
        return SchemaState::NeedsUpgrade;
    }
    for (const auto& c : addedColumns()) {
        const QString table = QString::fromLatin1(c.table);
        if (db.tableExists(table) && !hasColumn(db, table, QString::fromLatin1(c.column))) {
            return SchemaState::NeedsUpgrade;
        }
    }
    for (const auto& [table, index] : addedIndexes()) {
        if (indexApplies(db, table, index) && !indexExists(db, sqlIndexName(table, index))) {
            return SchemaState::NeedsUpgrade;
        }
    }
    // Games left without an identity of their own by a program that gave them none.
    if (gameIdentitiesApply(db)
        && rowExists(db,
            QStringLiteral("SELECT 1 FROM Game WHERE coalesce(ImportedFrom, '') = '' OR %1 LIMIT 1")
                .arg(GAMES_SHARING_AN_IDENTITY),
            {})) {
        return SchemaState::NeedsUpgrade;
    }
    // Letters a paste stored in lower case before the letter rules.
    for (const LetterColumn& c : storedLetterColumns(db)) {
        if (rowExists(db,
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                    .arg(dao::quoteIdent(c.table), lowerCaseLetters(c.column)),
                {})) {
            return SchemaState::NeedsUpgrade;
        }
    }
    // An innings rule left off for leagues that broke it is set once they have been corrected.
    const QString league = QStringLiteral("League");
    if (db.tableExists(league) && hasColumn(db, league, QStringLiteral("Innings")) && !leagueRuleStored(db)
        && db.queryValue(QStringLiteral("SELECT count(*) FROM League WHERE ") + LEAGUE_RULE_BROKEN).toLongLong() == 0) {
        return SchemaState::NeedsUpgrade;
    }
    return SchemaState::Current;
}

QString newerFileMessage(const QString& path, int fileVersion)
{
    return QStringLiteral("The database file %1 was written by a newer version of Tallyvane "
                          "(schema %2; this program reads up to schema %3).\nPlease use the newer program "
                          "with this file; it has not been changed.")
        .arg(path)
        .arg(fileVersion)
        .arg(SCHEMA_VERSION);
}

UpgradeReport fmUpdateDatabase(dao::Database& db)
{
    UpgradeReport report;
    report.fromVersion = db.userVersion();
    if (report.fromVersion > SCHEMA_VERSION) {
        throw dao::Error(SQLITE_ERROR, newerFileMessage(db.path(), report.fromVersion));
    }
    dao::Transaction tx(db);
    Upgrader up(db, report);
    up.run();
    if (report.fromVersion < SCHEMA_VERSION) {
        db.setUserVersion(SCHEMA_VERSION);
        report.changes << QStringLiteral("schema version %1 -> %2").arg(report.fromVersion).arg(SCHEMA_VERSION);
    }
    tx.commit();
    return report;
}

bool upgradeAdds(const QString& table, const QString& column)
{
    return std::any_of(addedColumns().begin(), addedColumns().end(), [&](const auto& c) {
        return table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0;
    });
}

QStringList columnsUpgradeAdds(const QString& table)
{
    QStringList columns;
    for (const auto& c : addedColumns()) {
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0) {
            columns << QString::fromLatin1(c.column);
        }
    }
    return columns;
}

namespace {

QStringList missingColumns(dao::Database& db, bool withUpgradeAdded)
{
    QStringList missing;
    for (const auto& t : catalogue()->tables()) {
        const QStringList stored = db.columnNames(t.name);
        if (stored.isEmpty()) {
            missing << t.name;
            continue;
        }
        for (const auto& f : t.fields) {
            if (stored.contains(f.name, Qt::CaseInsensitive)) {
                continue;
            }
            if (withUpgradeAdded || !upgradeAdds(t.name, f.name)) {
                missing << t.name + u'.' + f.name;
            }
        }
    }
    return missing;
}

} // namespace

QStringList missingCatalogueColumns(dao::Database& db)
{
    return missingColumns(db, true);
}

QStringList missingBeyondUpgrade(dao::Database& db)
{
    return missingColumns(db, false);
}

QList<StrayDefinition> strayDefinitions(dao::Database& db)
{
    QList<StrayDefinition> found;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT type, name, tbl_name FROM main.sqlite_schema WHERE type "
                                                     "IN ('trigger', 'view') ORDER BY rowid"))) {
        const QString name = r.value(1).toString();
        if (r.value(0).toString() == u"trigger") {
            found << StrayDefinition {QStringLiteral("trigger"), name, r.value(2).toString(), {}};
            continue;
        }
        try {
            // Preparing the view's query resolves every table and column it names, and reads nothing.
            dao::Statement(db, QStringLiteral("SELECT * FROM main.%1").arg(dao::quoteIdent(name)));
        } catch (const dao::Error& e) {
            found << StrayDefinition {QStringLiteral("view"), name, {}, e.description()};
        }
    }
    return found;
}

QString strayDefinitionsNamed(const QList<StrayDefinition>& found)
{
    QStringList named;
    for (const StrayDefinition& d : found) {
        named << (d.type == u"trigger"
                ? QStringLiteral("the trigger %1 on %2, which runs another program's SQL at each change to %2")
                      .arg(d.name, d.table)
                : QStringLiteral("the view %1, which does not read (%2)").arg(d.name, d.why));
    }
    return named.join(QStringLiteral("; "));
}

QString strayDefinitionsProblem(dao::Database& db)
{
    const QList<StrayDefinition> stray = strayDefinitions(db);
    return stray.isEmpty() ? QString()
                           : QStringLiteral("It holds definitions that Tallyvane never makes, which stand in the way "
                                            "of its work: %1.")
                                 .arg(strayDefinitionsNamed(stray));
}

dao::ForeignTable foreignTable(const QString& table, const QStringList& columns, bool optional)
{
    dao::ForeignTable out {table, {}, optional};
    const dao::TableDef* def = catalogue()->table(table);
    for (const QString& name : columns) {
        const dao::FieldDef* f = def ? def->field(name) : nullptr;
        dao::ValueKind kind = dao::ValueKind::Any;
        if (f) {
            switch (f->type) {
            case dao::ColType::Counter:
            case dao::ColType::Long:
            case dao::ColType::Integer:
            case dao::ColType::YesNo:
                kind = dao::ValueKind::Whole;
                break;
            case dao::ColType::Single:
            case dao::ColType::Double:
                kind = dao::ValueKind::Number;
                break;
            case dao::ColType::DateTime:
            case dao::ColType::Text:
            case dao::ColType::Memo:
                kind = dao::ValueKind::Text;
                break;
            }
        }
        out.columns << dao::ForeignColumn {name, kind};
    }
    return out;
}

QList<dao::ForeignTable> shapeBeyondUpgrade()
{
    QList<dao::ForeignTable> shape;
    for (const auto& t : catalogue()->tables()) {
        QStringList columns;
        for (const auto& f : t.fields) {
            if (!upgradeAdds(t.name, f.name)) {
                columns << f.name;
            }
        }
        shape << foreignTable(t.name, columns);
    }
    return shape;
}

} // namespace frame
