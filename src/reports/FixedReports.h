#pragma once

#include <QString>
#include <QVariant>

#include "reports/ReportCells.h" // shortDate

namespace dao {
class Database;
class Error;
} // namespace dao

namespace APPGLOB {
class PrintFileError;
}

// What the reports of fixed layout (standings, line-up, game sheet) share: the settings' headings,
// dates as the user reads them, the text of a failure and the end of a file after one.
namespace reports {

struct Headings
{
    QString title; // Setup.Heading1, "" when missing
    QString subtitle; // Setup.Heading2, "" when missing
};

// The report headings of the Setup row (ID 1); two empty texts when there is no such row. Throws
// dao::Error.
Headings setupHeadings(dao::Database& db);

// A stored whole number as printed: its decimal text, nothing for a Null.
QString wholeNumberText(const QVariant& value);

// A failure as a report message: the number and description of a database error after the
// separator, or the description of a report file failure.
QString failureDetail(const dao::Error& e, const QString& separator);
QString failureDetail(const APPGLOB::PrintFileError& e);

// After a failure: ends the report file, when one was opened, and hands what was written to the
// print program. A file that cannot be completed is dropped without a further message: the user
// has just been told what went wrong.
void endAfterFailure(bool fileOpened);

} // namespace reports
