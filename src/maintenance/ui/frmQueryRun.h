#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "maintenance/TypedStatements.h"

class QLabel;
class QPushButton;

// While a typed text runs in a query box: after a moment a small window says that it runs and offers
// Cancel, which stops the statement under way. It is the one window that takes input meanwhile (the
// others wait, as for a modal box), and it keeps answering however long a statement takes. Lives for
// the run of one text; it goes with it.
class frmQueryRun : public QDialog
{
    Q_OBJECT

public:
    explicit frmQueryRun(QWidget* parent);
    ~frmQueryRun() override;

    // For runTypedStatements: false once Cancel was pressed; keeps the window answering meanwhile.
    maintenance::KeepRunning keepRunning();

    QLabel* lblRunning = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override; // Escape and the close box cancel as the button does

private:
    bool look();
    void cmdCancel_Click();

    QElapsedTimer m_clock;
    qint64 m_lastAnswer = 0; // ms on m_clock when events were last handled
    bool m_cancelled = false;
};
