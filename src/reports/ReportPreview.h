#pragma once

#include "reports/ReportState.h"

namespace dao {
class Database;
}

namespace reports {

enum class PreviewOutcome
{
    Printed, // the report was written and handed to the print program; the dialog stays open
    Refused, // nothing written (no layout, or one that cannot print); the user was told why
    Close, // a box score was written, or the report failed and the user was told: the dialog closes
};

// The report dialog's Preview: reads the chosen layout (font, size, column width, orientation, lines
// per page), completes the state from it, opens a new report file, writes the report of
// state.msReportType into it, closes it and starts the print program on it. The file is closed on
// every path. A box score layout of fewer than 10 lines per page is refused before any file is
// opened: its page header alone would fill the page.
PreviewOutcome previewReport(dao::Database& db, ReportState& state);

} // namespace reports
