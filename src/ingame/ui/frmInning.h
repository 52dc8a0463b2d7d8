#pragma once

#include <QDialog>

#include "ingame/InningRecap.h"

class QLineEdit;
class QPushButton;

// The half-inning summary "Inning Recap": the totals of the half-inning that has just ended. Its OK
// clears APPGLOB::gbInningRecapPending; closing it by its title bar (or Esc) does the same, so that
// a dismissed summary never comes back for the half-inning after.
class frmInning : public QDialog
{
    Q_OBJECT

public:
    explicit frmInning(const ingame::InningRecapFigures& figures, QWidget* parent = nullptr);

    QLineEdit* txtInning = nullptr;
    QLineEdit* txtTeam = nullptr;
    QLineEdit* txtBatters = nullptr;
    QLineEdit* txtRuns = nullptr;
    QLineEdit* txtHits = nullptr;
    QLineEdit* txtErrors = nullptr;
    QLineEdit* txtLOB = nullptr;
    QPushButton* cmdOK = nullptr;

public slots:
    void cmdOK_Click();

protected:
    void reject() override;
};
