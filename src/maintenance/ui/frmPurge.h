#pragma once

#include <array>

#include <QDialog>

#include "maintenance/SeasonPurge.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The new-season window: the user ticks how deep the purge goes (a ticked box ticks and greys every
// box below it) and OK empties the chosen tables in one unit, showing each table in the status
// line. result() tells the opener what was purged. Cancel, Escape and Enter away from OK change
// nothing.
class frmPurge : public QDialog
{
    Q_OBJECT

public:
    explicit frmPurge(QWidget* parent = nullptr);

    // Shows the window modally over parent and answers what was purged.
    static maintenance::PurgeOutcome run(QWidget* parent);

    maintenance::PurgeOutcome result() const;

    // Puts text into the status line and shows it at once; "OFF" is ignored.
    void fmShowStatus(const QString& text);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QCheckBox*, 6> chkPurge {};
    QLabel* lblMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void chkPurge_Click(int index);
    void cmdOK_Click();

    maintenance::PurgeOutcome m_result = maintenance::PurgeOutcome::Nothing;
};
