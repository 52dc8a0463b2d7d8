#pragma once

#include <QDialog>
#include <QList>

#include "reports/ReportLayout.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShowEvent;

namespace dao {
class Database;
}

// "Modify Report Designs": creates, opens, changes and saves report layouts, the page set-up and
// headings of a box score, statistics or team report and the statistics in its columns. One layout
// is edited at a time; the property boxes and the column table are its working copy, written back
// as a whole by Save. New and Open choose through the chooser frmNewRpt; Formulas opens the formula
// picker and offers the formulas saved there. Every way of closing asks before unsaved changes are
// dropped, and a save that was refused keeps the window open.
class frmReports : public QDialog
{
    Q_OBJECT

public:
    explicit frmReports(dao::Database& db, QWidget* parent = nullptr);

    // Whether the layout on screen has changes that are not saved.
    bool changed() const;

    void fmFillColumns(int count);
    void fmFillStatsCombo();
    void fmOpenReport();
    bool fmSaveReport();
    bool fmIsValidRep();

    QMenu* mnuReports = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuFormulas = nullptr;
    QAction* mnuEdit = nullptr;

    QLineEdit* txtName = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cboOrientation = nullptr;
    QComboBox* cboFont = nullptr;
    QLabel* lblFontSample = nullptr;
    QComboBox* cboFontSize = nullptr;
    QComboBox* cboLPP = nullptr;
    QLineEdit* txtColWidth = nullptr;
    QLineEdit* txtCaption = nullptr;
    QLineEdit* txtSubCaption = nullptr;
    QLabel* lblID = nullptr;

    QGroupBox* fraColumns = nullptr;
    QComboBox* cboColumn = nullptr;
    QPushButton* cmdMoveColUp = nullptr;
    QPushButton* cmdMoveColDn = nullptr;
    QPushButton* cmdInsCol = nullptr;
    QPushButton* cmdDelCol = nullptr;
    QComboBox* cboStatistics = nullptr;
    QLineEdit* txtColCaption = nullptr;
    QLineEdit* txtDecPlaces = nullptr;
    QPushButton* cmdApply = nullptr;

public slots:
    void mnuNew_Click();
    void mnuOpen_Click();
    bool mnuSave_Click();
    void mnuImport_Click();
    void mnuExit_Click();
    void mnuEdit_Click();
    void cboColumn_Click();
    void cboStatistics_Click();
    void cmdApply_Click();
    void cmdInsCol_Click();
    void cmdDelCol_Click();
    void cmdMoveColUp_Click();
    void cmdMoveColDn_Click();
    void cboOrientation_Click();
    void cboFont_Click();

    // Closing by any way (close box, Escape, Exit) asks before unsaved changes are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fmFillCombos();
    void fmReset();
    void fmRefreshColumnList();
    void fmEnableEdit();
    void fmDisableEdit();
    void setEditEnabled(bool on);
    void followType(); // the column caption limit and the decimal box, by layout type
    void offerSave(); // "Save current changes?" with Yes and No, before New, Open, Formulas and Exit
    bool queryUnload();
    int selectedColumn() const; // 1-based; 0 when none
    void showColumn(int position);
    void selectStatistic(int listIndex); // without running the statistic handler
    int listIndexOf(qint64 statisticId) const; // -1 when the list does not offer it
    QString columnLabel(int position) const; // the column list text after a refresh
    void markChanged();

    dao::Database& m_db;
    reports::LayoutColumns mvColumns; // the working copy of the columns, with the spare
    QList<reports::OfferedStatistic> mvStatDefaults; // entry i + 1 of the statistic list
    bool mbChanged = false;
    bool m_shown = false;
};
