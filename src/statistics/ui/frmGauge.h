#pragma once

#include <QDialog>

class QLabel;

// "Calculate Team Statistics": rebuilds one team's season rows from its game rows
// (statistics::gmStatsReaccumTeam) while a bar shows how many game rows were begun. The work starts
// once the window is shown; when it failed the window says "Sum Stats did not complete
// successfully..."; then it closes itself, accepted on success and rejected on failure. The window
// cannot be closed while the rebuild runs.
class frmGauge : public QDialog
{
    Q_OBJECT

public:
    explicit frmGauge(qint32 teamId, QWidget* parent = nullptr);

    QLabel* lblGaugeWhole = nullptr; // the bar's full length
    QLabel* lblGaugeProgress = nullptr; // the filled part

    // Runs the rebuild and moves the bar; true on success. Called once the window is shown.
    bool gmStatsReaccumTeam();

signals:
    // The bar was moved: begun of total game rows are begun.
    void gaugeMoved(qint32 begun, qint32 total);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Form_Activate();

    qint32 m_teamId = 0;
    bool m_started = false;
    bool m_running = false;
};
