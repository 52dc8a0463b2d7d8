/*
 * Shared helpers for the fixed-layout reports: reading the Setup headings, formatting a stored
 * whole number or a failure's text, and closing the report file once a failure has been reported.
 */
#include "reports/FixedReports.h"

#include <QDate>

#include "frame/PrintFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"

namespace reports {

Headings setupHeadings(dao::Database& db)
{
    dao::Statement q(db, QStringLiteral("SELECT Heading1, Heading2 FROM Setup WHERE ID = 1"));
    Headings headings;
    if (q.step()) {
        headings.title = q.value(0).toString();
        headings.subtitle = q.value(1).toString();
    }
    return headings;
}

QString wholeNumberText(const QVariant& value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QString failureDetail(const dao::Error& e, const QString& separator)
{
    return QString::number(e.number()) + separator + e.description();
}

QString failureDetail(const APPGLOB::PrintFileError& e)
{
    return e.description();
}

void endAfterFailure(bool fileOpened)
{
    // Even when no file was opened, the print file is still abandoned rather than left alone.
    if (!fileOpened) {
        APPGLOB::gmAbandonPrintFile();
        return;
    }
    try {
        APPGLOB::gmEndPrintFile();
    } catch (const APPGLOB::PrintFileError&) {
        APPGLOB::gmAbandonPrintFile();
    }
}

} // namespace reports
