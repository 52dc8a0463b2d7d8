/*
 * Imports report layouts and their columns from a report definition SQLite file into the open
 * database. importReportFile first checks that the file exists and begins with the SQLite magic.
 * It then attaches a private read-only copy under SOURCE for as long as an Attachment lives and
 * checks the copy's tables against reportFileShape. readLayouts turns every row into ImportLayout
 * and ImportColumn values, and the first bad value throws a Refusal that refuses the whole file.
 * The built-in statistics are read next, and then one transaction inserts each layout under a new
 * id, together with those of its columns whose statistic is offered for the layout's kind.
 */
#include "reports/ReportImport.h"

#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QVariant>

#include "platform/FileKind.h"
#include "platform/SqliteFileFormat.h"
#include "platform/StorableText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "reports/ReportLayout.h"

namespace reports {

namespace {

// The schema name the file is attached under; every query of the file's tables is qualified with
// it.
const QString SOURCE = QStringLiteral("reportnew");
// Both row limits are checked with counts before any row is read.
constexpr int MAX_LAYOUTS = 1000;
constexpr int MAX_COLUMN_ROWS = 100000;
// The largest signed 32-bit integer; ids above it are refused.
constexpr qint64 MAX_ID = 2147483647;
constexpr int MAX_NAME = 30;
constexpr int MAX_HEADER1 = 30;
constexpr int MAX_HEADER2 = 50;
constexpr int MAX_FONT_NAME = 64;
constexpr int MAX_CAPTION = 4;
constexpr int MAX_TEAM_CAPTION = 6;
constexpr double MAX_COLUMN_WIDTH = 11.0;
// Decimals range from 0 to 3, the counts that paddedCell and printedCell handle.
constexpr int MAX_DECIMALS = 3;
constexpr int DEFAULT_FONT_SIZE = 12;
// The default lines per page used when the file has no valid LPP: 55 for portrait (orientation 1)
// and 35 otherwise.
constexpr int DEFAULT_LPP = 55;
constexpr int DEFAULT_LANDSCAPE_LPP = 35;
// Only statistics whose OrderNo is from 1 to 899 count as built-in and are offered to imported
// columns.
constexpr int FIRST_USER_FORMULA = 900;

// A refusal of the file: the reason, told to the user.
struct Refusal
{
    // Appended after "cannot be imported: " in the message shown to the user.
    QString reason;
};

// One validated Columns row; decimals stays 0 when DecPositions is NULL.
struct ImportColumn
{
    qint64 column = 0;
    qint64 statisticId = 0;
    QVariant caption;
    qint64 decimals = 0;
};

// One validated CustomReports row. fileId is used only to match the file's columns to their
// layout, because insertion gives the layout a new id. fontSize and lpp start at their defaults
// until settingOf and fittedPrintSettings replace them.
struct ImportLayout
{
    qint64 fileId = 0;
    QString name;
    QString type;
    QString fontName;
    double columnWidth = 0;
    qint64 orientation = 1;
    QVariant header1;
    QVariant header2;
    int fontSize = DEFAULT_FONT_SIZE;
    int lpp = DEFAULT_LPP;
    std::vector<ImportColumn> columns;
};

// The largest report file read, far above what the definitions of every report come to.
constexpr qint64 MAX_REPORT_FILE_BYTES = qint64(64) << 20;

// The file attached under SOURCE for the life of the guard.
class Attachment
{
public:
    // m_db is initialised before m_copy because the members are declared in that order. The copy
    // is limited to MAX_REPORT_FILE_BYTES, and the attach uses a file URI with mode=ro.
    Attachment(dao::Database& db, const QString& path)
        : m_db(db)
        , m_copy(QFileInfo(path).absoluteFilePath(), MAX_REPORT_FILE_BYTES)
    {
        // A private copy, read-only, so that reading the file never writes to it or beside it.
        const QString uri
            = QUrl::fromLocalFile(m_copy.path()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
        m_db.execute(QStringLiteral("ATTACH DATABASE ? AS ") + SOURCE, {uri});
    }

    // Errors are swallowed because a destructor is noexcept by default, so a throw here would
    // terminate the program, including while a Refusal is unwinding.
    ~Attachment()
    {
        try {
            m_db.execute(QStringLiteral("DETACH DATABASE ") + SOURCE);
        } catch (const dao::Error&) {
            // The connection keeps the file attached until it closes; nothing reads it.
        }
    }

    // Copying is deleted so that exactly one guard detaches SOURCE.
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    dao::Database& m_db;
    dao::ForeignCopy m_copy;
};

[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal {reason};
}

// Gives the lowercased column names of a table in the attached file, so optional fields can be
// found whatever their case; the set is empty when the table is absent.
QSet<QString> fieldsOf(dao::Database& db, const QString& table)
{
    QSet<QString> fields;
    dao::Statement q(db, QStringLiteral("SELECT name FROM pragma_table_info(?, '") + SOURCE + QStringLiteral("')"));
    q.bindAll({table});
    while (q.step()) {
        fields.insert(q.value(0).toString().toLower());
    }
    return fields;
}

// The tables and fields of a report definition file, and the kind of value each holds.
const QList<dao::ForeignTable>& reportFileShape()
{
    using dao::ValueKind;
    // Built once. FontSize and LPP are left out because they are optional; readLayouts looks for
    // them with fieldsOf.
    static const QList<dao::ForeignTable> shape {
        {QStringLiteral("CustomReports"),
            {{QStringLiteral("ReportID"), ValueKind::Whole},
                {QStringLiteral("Name"), ValueKind::Text},
                {QStringLiteral("FontName"), ValueKind::Text},
                {QStringLiteral("ColumnWidth"), ValueKind::Number},
                {QStringLiteral("Type"), ValueKind::Text},
                {QStringLiteral("Header1"), ValueKind::Text},
                {QStringLiteral("Header2"), ValueKind::Text},
                {QStringLiteral("Orientation"), ValueKind::Whole}}},
        {QStringLiteral("Columns"),
            {{QStringLiteral("ReportID"), ValueKind::Whole},
                {QStringLiteral("Col_StatisticID"), ValueKind::Whole},
                {QStringLiteral("Caption"), ValueKind::Text},
                {QStringLiteral("Column"), ValueKind::Whole},
                {QStringLiteral("DecPositions"), ValueKind::Whole}}},
    };
    return shape;
}

// For example "Columns row 3", with rows counted from 1 in rowid order.
QString where(const QString& table, qint64 rowNumber)
{
    return QStringLiteral("%1 row %2").arg(table).arg(rowNumber);
}

// The value must be stored as an integer, so NULL, a real such as 2.0 and a text such as "2" are
// all refused. The range is inclusive at both ends.
qint64 integerOf(const dao::Statement& q, int column, const QString& at, const QString& field, qint64 low, qint64 high)
{
    const QVariant v = q.value(column);
    if (v.typeId() != QMetaType::LongLong) {
        refuse(QStringLiteral("%1: %2 is not a whole number.").arg(at, field));
    }
    const qint64 n = v.toLongLong();
    if (n < low || n > high) {
        refuse(QStringLiteral("%1: %2 %3 is outside %4 to %5.").arg(at, field).arg(n).arg(low).arg(high));
    }
    return n;
}

// Gives a null QVariant for NULL when the field is optional, and otherwise the text exactly as
// stored.
QVariant textOf(
    const dao::Statement& q, int column, const QString& at, const QString& field, int maxLength, bool required)
{
    const QVariant v = q.value(column);
    if (v.isNull()) {
        if (required) {
            refuse(QStringLiteral("%1: %2 is missing.").arg(at, field));
        }
        return v;
    }
    if (v.typeId() != QMetaType::QString) {
        refuse(QStringLiteral("%1: %2 is not a text.").arg(at, field));
    }
    const QString text = v.toString();
    // The length is counted in UTF-16 code units, as QString::size counts.
    if (text.size() > maxLength) {
        refuse(QStringLiteral("%1: %2 is longer than %3 characters.").arg(at, field).arg(maxLength));
    }
    // A required text made only of blanks is refused, but an accepted text is kept untrimmed.
    if (required && text.trimmed().isEmpty()) {
        refuse(QStringLiteral("%1: %2 is empty.").arg(at, field));
    }
    // Every text of a layout is one line: a line break in a font name would cut the print program's
    // set-up line, one in a caption or heading the printed line.
    if (!platform::unstorableRuns(text, platform::TextLines::One).isEmpty()) {
        refuse(QStringLiteral("%1: %2 holds a control character; a name or other one-line text takes none.")
                   .arg(at, field));
    }
    return text;
}

// A whole number within the range, from an integer or a real column; anything else is the default.
int settingOf(const QVariant& v, int low, int high, int fallback)
{
    // Never refuses. For example, 10 or 10.0 gives 10, while 10.5, a value outside the range, a
    // text or NULL each give the fallback.
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double) {
        return fallback;
    }
    const double n = v.toDouble();
    return n >= low && n <= high && n == double(qint64(n)) ? int(n) : fallback;
}

// The number of column slots, which bounds the Column field: 6 for Team, otherwise 20 in portrait
// (orientation 1) and 30 in landscape.
int slotsOf(const ImportLayout& layout)
{
    if (layout.type == QStringLiteral("Team")) {
        return 6;
    }
    return layout.orientation == 1 ? 20 : 30;
}

std::vector<ImportLayout> readLayouts(dao::Database& db)
{
    const QSet<QString> layoutFields = fieldsOf(db, QStringLiteral("CustomReports"));
    // When a field is absent, selecting a literal NULL in its place keeps result indexes 8 and 9
    // fixed, and settingOf then gives the default.
    const QString fontSize
        = layoutFields.contains(QStringLiteral("fontsize")) ? QStringLiteral("FontSize") : QStringLiteral("NULL");
    const QString lpp = layoutFields.contains(QStringLiteral("lpp")) ? QStringLiteral("LPP") : QStringLiteral("NULL");

    // Counting first refuses an oversized file before any layout is built.
    const qint64 layoutRows
        = db.queryValue(QStringLiteral("SELECT count(*) FROM ") + SOURCE + QStringLiteral(".CustomReports"))
              .toLongLong();
    if (layoutRows > MAX_LAYOUTS) {
        refuse(QStringLiteral("it holds %1 layouts, more than %2.").arg(layoutRows).arg(MAX_LAYOUTS));
    }
    const qint64 columnRows
        = db.queryValue(QStringLiteral("SELECT count(*) FROM ") + SOURCE + QStringLiteral(".Columns")).toLongLong();
    if (columnRows > MAX_COLUMN_ROWS) {
        refuse(QStringLiteral("it holds %1 columns, more than %2.").arg(columnRows).arg(MAX_COLUMN_ROWS));
    }

    std::vector<ImportLayout> layouts;
    // Holds indexes into layouts rather than pointers, because indexes stay valid when push_back
    // reallocates the vector.
    QHash<qint64, size_t> byId;
    // Ordering by rowid makes the row numbers in messages, and the insert order, follow the file's
    // own order.
    dao::Statement q(db,
        QStringLiteral("SELECT ReportID, Name, \"Type\", FontName, ColumnWidth, Orientation, Header1, Header2, ")
            + fontSize + QStringLiteral(", ") + lpp + QStringLiteral(" FROM ") + SOURCE
            + QStringLiteral(".CustomReports ORDER BY rowid"));
    qint64 rowNumber = 0;
    while (q.step()) {
        const QString at = where(QStringLiteral("CustomReports"), ++rowNumber);
        ImportLayout layout;
        layout.fileId = integerOf(q, 0, at, QStringLiteral("ReportID"), 1, MAX_ID);
        // Duplicate ids are refused because a column finds its layout by id.
        if (byId.contains(layout.fileId)) {
            refuse(QStringLiteral("%1: ReportID %2 is used twice.").arg(at).arg(layout.fileId));
        }
        layout.name = textOf(q, 1, at, QStringLiteral("Name"), MAX_NAME, true).toString();
        layout.type = textOf(q, 2, at, QStringLiteral("Type"), MAX_NAME, true).toString();
        if (layout.type != QStringLiteral("Statistics") && layout.type != QStringLiteral("Boxscore")
            && layout.type != QStringLiteral("Team")) {
            refuse(QStringLiteral("%1: Type \"%2\" is none of Statistics, Boxscore and Team.").arg(at, layout.type));
        }
        layout.fontName = textOf(q, 3, at, QStringLiteral("FontName"), MAX_FONT_NAME, true).toString();
        // Stored as the layout window stores a family, so that the report writers and the print
        // program read one family the same way.
        layout.fontName = storedFontFamily(layout.fontName);
        // The check runs after storedFontFamily, so it sees the family as it will be stored.
        if (layout.fontName.contains(u'"') || layout.fontName.contains(u'{') || layout.fontName.contains(u'}')) {
            refuse(QStringLiteral("%1: FontName holds a quote or a brace.").arg(at));
        }
        const QVariant width = q.value(4);
        // Integer and real widths are accepted. The negated test below also refuses NaN, and 11
        // inches itself is allowed.
        if (width.typeId() != QMetaType::LongLong && width.typeId() != QMetaType::Double) {
            refuse(QStringLiteral("%1: ColumnWidth is not a number.").arg(at));
        }
        layout.columnWidth = width.toDouble();
        if (!(layout.columnWidth > 0 && layout.columnWidth <= MAX_COLUMN_WIDTH)) {
            refuse(QStringLiteral("%1: ColumnWidth %2 is outside 0 to %3 inches.")
                       .arg(at)
                       .arg(layout.columnWidth)
                       .arg(MAX_COLUMN_WIDTH));
        }
        layout.orientation = integerOf(q, 5, at, QStringLiteral("Orientation"), 1, 2);
        layout.header1 = textOf(q, 6, at, QStringLiteral("Header1"), MAX_HEADER1, false);
        layout.header2 = textOf(q, 7, at, QStringLiteral("Header2"), MAX_HEADER2, false);
        layout.fontSize = settingOf(q.value(8), IMPORT_MIN_FONT_SIZE, IMPORT_MAX_FONT_SIZE, DEFAULT_FONT_SIZE);
        layout.lpp = settingOf(
            q.value(9), IMPORT_MIN_LPP, IMPORT_MAX_LPP, layout.orientation == 1 ? DEFAULT_LPP : DEFAULT_LANDSCAPE_LPP);
        // Each setting is first limited to the import range, and then the pair is adjusted
        // together for the orientation; the adjusted values are what get stored.
        const PrintSettings fitted = fittedPrintSettings(layout.fontSize, layout.lpp, int(layout.orientation));
        layout.fontSize = fitted.fontSize;
        layout.lpp = fitted.lpp;
        // The size before push_back is the new element's index.
        byId.insert(layout.fileId, layouts.size());
        layouts.push_back(std::move(layout));
    }

    // Columns of ids that name no layout of the file belong to nothing and are not read.
    dao::Statement c(db,
        QStringLiteral("SELECT ReportID, \"Column\", Col_StatisticID, Caption, DecPositions FROM ") + SOURCE
            + QStringLiteral(".Columns ORDER BY rowid"));
    rowNumber = 0;
    while (c.step()) {
        const QString at = where(QStringLiteral("Columns"), ++rowNumber);
        // The id is validated before the lookup, so a malformed id refuses the file even on a row
        // that has no layout.
        const qint64 reportId = integerOf(c, 0, at, QStringLiteral("ReportID"), 1, MAX_ID);
        const auto owner = byId.constFind(reportId);
        if (owner == byId.cend()) {
            continue;
        }
        ImportLayout& layout = layouts[owner.value()];
        ImportColumn column;
        // The allowed range depends on the owning layout, so column 7 is refused in a Team layout
        // but accepted in a Boxscore layout.
        column.column = integerOf(c, 1, at, QStringLiteral("Column"), 1, slotsOf(layout));
        for (const ImportColumn& other : layout.columns) {
            if (other.column == column.column) {
                refuse(
                    QStringLiteral("%1: layout \"%2\" has column %3 twice.").arg(at, layout.name).arg(column.column));
            }
        }
        column.statisticId = integerOf(c, 2, at, QStringLiteral("Col_StatisticID"), 1, MAX_ID);
        column.caption = textOf(c,
            3,
            at,
            QStringLiteral("Caption"),
            layout.type == QStringLiteral("Team") ? MAX_TEAM_CAPTION : MAX_CAPTION,
            false);
        // A NULL DecPositions leaves decimals at 0 instead of refusing the row.
        if (!c.value(4).isNull()) {
            column.decimals = integerOf(c, 4, at, QStringLiteral("DecPositions"), 0, MAX_DECIMALS);
        }
        layout.columns.push_back(column);
    }
    return layouts;
}

} // namespace

ReportImportResult importReportFile(dao::Database& db, const QString& path)
{
    ReportImportResult result;
    // The second argument is the message used when the path does not exist.
    result.refused = platform::unreadableFileProblem(path, QStringLiteral("There is no file %1.").arg(path));
    if (!result.refused.isEmpty()) {
        return result;
    }
    {
        // Attaching a file that is not a database, or an empty one, would not fail by itself.
        QFile file(path);
        if (!platform::openRegularFile(file, nullptr)
            || !platform::sqlitefile::hasMagic(file.read(platform::sqlitefile::magic().size()))) {
            result.refused = QStringLiteral("The file %1 is not a report definition database.").arg(path);
            return result;
        }
    }

    std::vector<ImportLayout> layouts;
    QHash<qint64, QString> offered; // built-in statistics by id, with the type that offers them
    // The Attachment's destructor runs during unwinding, before either handler runs, so the file
    // is detached before anything is written to the database.
    try {
        Attachment source(db, path);
        if (const QString why = dao::foreignFileProblem(db, SOURCE, path, reportFileShape()); !why.isEmpty()) {
            refuse(why + u'.');
        }
        {
            // The time limit covers only readLayouts, because it ends with this scope; the
            // statistics query below is not limited.
            const dao::Deadline limit(db, dao::foreignFileTimeLimit(path));
            layouts = readLayouts(db);
        }
        dao::Statement statistics(
            db, QStringLiteral("SELECT StatisticID, StatType FROM Statistics WHERE OrderNo > 0 AND OrderNo < ?"));
        statistics.bindAll({FIRST_USER_FORMULA});
        while (statistics.step()) {
            offered.insert(statistics.value(0).toLongLong(), statistics.value(1).toString());
        }
    } catch (const Refusal& r) {
        result.refused = QStringLiteral("The file %1 cannot be imported: %2").arg(path, r.reason);
        return result;
    } catch (const dao::Error& e) {
        result.refused = QStringLiteral("The file %1 cannot be imported: %2.")
                             .arg(path, dao::foreignFileError(e, QStringLiteral("a report definition file")));
        return result;
    }

    // Every layout and column insert is committed together at the end.
    dao::Transaction unit(db);
    dao::Statement addLayout(db,
        QStringLiteral("INSERT INTO CustomReports (Name, \"Type\", FontName, FontSize, ColumnWidth, Orientation, LPP, "
                       "Header1, Header2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    dao::Statement addColumn(db,
        QStringLiteral("INSERT INTO Columns (ReportID, \"Column\", col_statisticid, Caption, decpositions) "
                       "VALUES (?, ?, ?, ?, ?)"));
    for (const ImportLayout& layout : layouts) {
        addLayout.execute({layout.name,
            layout.type,
            layout.fontName,
            layout.fontSize,
            layout.columnWidth,
            layout.orientation,
            layout.lpp,
            layout.header1.isNull() ? QString() : layout.header1,
            layout.header2.isNull() ? QString() : layout.header2});
        // The new layout's id, given by the database, is what the layout's columns refer to.
        const qint64 newId = db.lastInsertId();
        ++result.layouts;
        // Boxscore and Statistics layouts both take statistics whose StatType is "Statistics".
        const QString statType
            = layout.type == QStringLiteral("Team") ? QStringLiteral("Team") : QStringLiteral("Statistics");
        for (const ImportColumn& column : layout.columns) {
            const auto known = offered.constFind(column.statisticId);
            // For example, a statistic offered only as "Team" in a Boxscore layout is not
            // inserted; it is listed in dropped, as in "Main" column 3 (statistic 42).
            if (known == offered.cend() || known.value() != statType) {
                result.dropped << QStringLiteral("\"%1\" column %2 (statistic %3)")
                                      .arg(layout.name)
                                      .arg(column.column)
                                      .arg(column.statisticId);
                continue;
            }
            addColumn.execute({newId,
                column.column,
                column.statisticId,
                column.caption.isNull() ? QString() : column.caption,
                column.decimals});
            ++result.columns;
        }
    }
    unit.commit();
    return result;
}

} // namespace reports
