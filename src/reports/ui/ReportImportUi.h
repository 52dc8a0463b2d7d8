#pragma once

class QWidget;

namespace dao {
class Database;
}

namespace reports::ui {

// The report designer's Report > Import: asks whether to go on, then adds the layouts of
// "Report.New" in the current folder as new layouts. A file that is missing, damaged or holds what
// no layout may hold is refused with its reason and nothing is added; columns naming a statistic
// that this installation does not offer for their layout are left out and listed. The designer's
// layout on screen is not touched.
void importReportDefinitions(QWidget* parent, dao::Database& db);

} // namespace reports::ui
