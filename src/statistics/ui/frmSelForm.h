#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The formula picker "Edit Formula": lists the user formulas by name, opens the formula editor on
// the chosen one (a chosen entry wins over a name typed afterwards) or on a new formula named in its
// name box, and deletes the chosen formula after asking. The report designer opens it modally and
// hands in its own window position, from which the picker places itself 500 twips right and down.
// formulasChanged() tells the opener whether a formula was saved or deleted, so that it knows to
// refill its lists. A database failure while the list is filled or a formula deleted is told in a
// message, and the picker stays open.
class frmSelForm : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelForm(const QPoint& designerPosition, QWidget* parent = nullptr);

    QLineEdit* txtFormula = nullptr; // the name to open or create
    QListWidget* lstFormulas = nullptr; // the user formulas; each entry's StatisticID in Qt::UserRole
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblID = nullptr; // the chosen entry's StatisticID; empty when none is chosen

    bool formulasChanged() const;

    void fmLoadList();

public slots:
    void lstFormulas_Click();
    void lstFormulas_DblClick();
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void txtFormula_KeyPress();
    void forgetChoice();

    QString m_chosenName; // the chosen entry's name, which a delete names
    bool m_changed = false;
};
