/*
 * Runs the report import from the designer. After a Yes/No confirmation it reads Report.New from
 * the process's current folder through importReportFile and reports the result. A database error
 * or a refusal from the import ends with an exclamation message saying nothing was added. Dropped
 * columns are listed along with the number of layouts added, and a clean import shows nothing.
 */
#include "reports/ui/ReportImportUi.h"

#include <QDir>

#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "reports/ReportImport.h"

namespace reports::ui {

namespace {

const QString TITLE = QStringLiteral("Add Reports");

// Every message here shares the dialog title and a single Ok button.
void tell(const QString& text, platform::MsgIcon icon)
{
    platform::msgBox(text, platform::MsgButtons::Ok, icon, TITLE);
}

} // namespace

void importReportDefinitions(QWidget* parent, dao::Database& db)
{
    Q_UNUSED(parent);
    if (platform::msgBox(
            QStringLiteral("This option is used to import a report sent from Vantrel.\r\nDo you wish to continue?"),
            platform::MsgButtons::YesNoDefaultNo,
            platform::MsgIcon::Question,
            QStringLiteral("Import Report"))
        != platform::MsgAnswer::Yes) {
        return;
    }
    const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("Report.New")));
    ReportImportResult result;
    try {
        // The busy cursor lives only inside the try, so it is gone before any message box appears,
        // even when an exception unwinds.
        APPGLOB::BusyPointer busy;
        result = importReportFile(db, path);
    } catch (const dao::Error& e) {
        tell(QStringLiteral("Error creating new reports\r\n") + QString::number(e.number()) + QStringLiteral(":  ")
                + e.description() + QStringLiteral("\r\nNo report was added."),
            platform::MsgIcon::Exclamation);
        return;
    }
    if (!result.refused.isEmpty()) {
        tell(QStringLiteral("Error creating new reports\r\n") + result.refused
                + QStringLiteral("\r\nNo report was added."),
            platform::MsgIcon::Exclamation);
        return;
    }
    if (!result.dropped.isEmpty()) {
        tell(QStringLiteral("%1 report(s) added. These columns name a statistic that is not offered here for their "
                            "report, and were left out:\r\n")
                    .arg(result.layouts)
                + result.dropped.join(QStringLiteral("\r\n")),
            platform::MsgIcon::Information);
    }
}

} // namespace reports::ui
