#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Enter Your Team's Ruvata ID": asks for the own team's id at the web statistics service and
// stores it in the settings (roster::storeOwnTeamId). The answer (vResult) is true once a valid id
// was stored, and the dialog is then accepted; "&Cancel" or the close box answer false.
class frmGetTeamID : public QDialog
{
    Q_OBJECT

public:
    explicit frmGetTeamID(QWidget* parent = nullptr);

    bool vResult() const;

    QLineEdit* txtTeamID = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    bool m_result = false;
};
