#pragma once

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// The import of report layouts handed from another installation in a small database file, "Report.New"
// (SQLite, tables CustomReports and Columns as the working database has them).
namespace reports {

struct ReportImportResult
{
    // Empty when the layouts were added; otherwise why the file was refused, and nothing was added.
    QString refused;
    int layouts = 0; // layouts added
    int columns = 0; // columns added
    // The columns left out because their statistic is not a built-in statistic offered here for the
    // layout's type (user formulas have other ids in each installation), one text each.
    QStringList dropped;
};

// Size and lines per page of an imported layout: the file's when it holds them and they are within
// 4 to 72 and 10 to 100, otherwise 12 and 55 (35 landscape); then made to fit the page
// (fittedPrintSettings), so that every layout prints without overprint.
constexpr int IMPORT_MIN_FONT_SIZE = 4;
constexpr int IMPORT_MAX_FONT_SIZE = 72;
constexpr int IMPORT_MIN_LPP = 10;
constexpr int IMPORT_MAX_LPP = 100;

// Adds every layout of the file at path, with its columns, to the database as new layouts under new
// ids. The file is read through a private copy (dao::ForeignCopy: nothing is written beside it),
// attached (its path bound) and checked whole first: its tables and fields, the types of their
// values, ids within 32 bits, known layout types and orientations, column positions within the
// layout's slots, decimals 0 to 3, text widths within the designer's limits, every text one line
// without a control character; a file that
// fails any check is refused and nothing changes. The writing is one transaction. Throws dao::Error
// when the working database fails (nothing is then added).
ReportImportResult importReportFile(dao::Database& db, const QString& path);

} // namespace reports
