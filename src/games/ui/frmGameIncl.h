#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Include Games": the earliest date and the status the game list is limited to. Opened with the
// limits in force (date M/D/YYYY or empty, a status word); in the search mode it centres itself,
// otherwise it stands beside the game window that opened it. The answer: OK gives the date typed
// (completed to M/D/YYYY, empty for none) and the status chosen; Cancel gives both empty; closing it
// otherwise gives no date and the status it was given.
class frmGameIncl : public QDialog
{
    Q_OBJECT

public:
    frmGameIncl(const QString& date, const QString& status, bool searchMode, QWidget* parent = nullptr);

    QString date() const;
    QString status() const;

    QLabel* Label1 = nullptr;
    QLineEdit* txtDate = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboStatus = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_searchMode = false;
    QString m_date;
    QString m_status;
};
