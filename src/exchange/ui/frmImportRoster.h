#pragma once

#include <QDialog>

#include "exchange/RosterImport.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The roster and schedule download window: one button opens the service's fetch page in the
// browser, the other imports the saved download file (checked whole, then stored in one unit). A
// complete import closes the window; a refused or failed one leaves it open with nothing changed.
class frmImportRoster : public QDialog
{
    Q_OBJECT

public:
    explicit frmImportRoster(const exchange::RosterImportSettings& settings, QWidget* parent = nullptr);

    // Whether an import was completed (the leagues, teams, players or games may have changed).
    bool imported() const;

    QLabel* Label1 = nullptr;
    QPushButton* cmdGoToRuvata = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* Command1 = nullptr;
    QFrame* Frame1 = nullptr;
    QProgressBar* Shape1 = nullptr;

private:
    void cmdGoToRuvata_Click();
    void cmdImport_Click();

    exchange::RosterImportSettings m_settings;
    bool m_imported = false;
};
