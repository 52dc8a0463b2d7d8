#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace dao {
class Database;
}

// The report designer's chooser: in its new mode it offers the three layout types, in its open mode
// every stored layout by name (types together), and there it also deletes a layout with its
// columns after asking. It answers the chosen type or layout id; Close and Escape answer nothing.
// A failed read or delete is told in a message and the chooser stays open.
class frmNewRpt : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        NewType,
        Open,
    };

    // Places itself 500 twips right of and below the designer's top-left corner.
    frmNewRpt(dao::Database& db, Mode mode, const QPoint& designerPosition, QWidget* parent = nullptr);

    // The answer: the chosen type (new mode) or the chosen layout's ReportID (open mode); empty
    // and 0 when nothing was chosen.
    QString chosenType() const;
    qint32 chosenReportId() const;

    void fmLoadReports();

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr; // in the open mode each entry's ReportID in Qt::UserRole
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdSelect_Click();
    void cmdDelete_Click();

private:
    dao::Database& m_db;
    bool bOpenMode = false;
    QString m_chosenType;
    qint32 m_chosenId = 0;
};
