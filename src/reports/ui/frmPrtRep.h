#pragma once

#include <QDialog>

#include "reports/ReportPreview.h"
#include "reports/ReportRequest.h"
#include "reports/ReportState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dao {
class Database;
}

// "Print Reports": the user picks a stored layout of the report's type, may edit the two heading
// lines, pick sort keys, limit a statistics report to one team or break it by team, and Preview
// writes the report file and hands it to the print program. A box score takes a second layout for
// its pitching table and the dialog closes once it is printed; after another report it stays open
// for a second try. Without any layout of the type Preview stays disabled and the dialog says so.
class frmPrtRep : public QDialog
{
    Q_OBJECT

public:
    frmPrtRep(dao::Database& db, const reports::ReportRequest& request, QWidget* parent = nullptr);

    // The dialog state Preview prints with, from the controls as they stand.
    reports::ReportState reportState() const;

    // The layouts of a type in cboReports and cboPitching, in name order, the first one chosen.
    void fmFillReportCombo(const QString& reportType);

    QLabel* lblInfo = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboReports = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* cboPitching = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtCaption = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSubCaption = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* cboTeams = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* cmdRight = nullptr;
    QPushButton* cmdLeft = nullptr;
    QPushButton* cmdAllLeft = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* List2 = nullptr;
    QCheckBox* chkByTeam = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtPages = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblNoLayout = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void cboReports_Click();
    void cmdRight_Click();
    void cmdLeft_Click();
    void cmdAllLeft_Click();
    void cmdPrint_Click();

    dao::Database& m_db;
    QString m_reportType;
    QString m_fromWhere;
    QString m_tablePrefix;
    QString m_info;
    qint32 m_gameId = 0;
};

namespace reports {

// The width of a comment line on the printed page: the text measured with a 10-point sans font.
TextMeasure commentMeasure();

// The launchers of the windows that print through the dialog. Each shows its message and opens
// nothing when it cannot go on; otherwise the dialog runs modally over parent.
//
// A game's box score: copies the game's box-score order into its players, then refuses a game that
// is not finalized. gameId 0: no game shown.
void openBoxScoreReport(dao::Database& db, qint32 gameId, QWidget* parent);
// A game's statistics report, any status. gameId 0: no game shown.
void openGameStatsReport(dao::Database& db, qint32 gameId, QWidget* parent);
// An event's statistics report (the caller saves the event first). eventId 0 opens nothing.
void openEventStatsReport(dao::Database& db, qint32 eventId, QWidget* parent);
// A team's team report and its season statistics report, under the name the team window shows.
void openTeamReport(dao::Database& db, qint32 teamId, const QString& teamName, QWidget* parent);
void openTeamStatsReport(dao::Database& db, qint32 teamId, const QString& teamName, QWidget* parent);

} // namespace reports
