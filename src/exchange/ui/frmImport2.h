#pragma once

#include <optional>

#include <QDialog>

#include "exchange/GameImport.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Import Tallyvane Game": brings one finalized game from another installation's game export file
// into the working database. Find checks the whole file and reads its two teams and leagues; the
// user chooses for each an existing row or "Create ..."; Import runs the transfer (exchange::
// importGameExport) and adds the game to the season. Import is enabled only while the file in the
// name box is one that Find has checked.
class frmImport2 : public QDialog
{
    Q_OBJECT

public:
    explicit frmImport2(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblATeam = nullptr;
    QLabel* lblALeague = nullptr;
    QLabel* lblHTeam = nullptr;
    QLabel* lblHLeague = nullptr;
    QComboBox* cboNewATeam = nullptr;
    QComboBox* cboNewALeague = nullptr;
    QComboBox* cboNewHTeam = nullptr;
    QComboBox* cboNewHLeague = nullptr;
    QLabel* lblProgress = nullptr;
    // The ids, kept out of sight: the file's, and the working database's targets ("0" = create).
    QLabel* lblOldGame = nullptr;
    QLabel* lblOldATeam = nullptr;
    QLabel* lblOldALeague = nullptr;
    QLabel* lblOldHTeam = nullptr;
    QLabel* lblOldHLeague = nullptr;
    QLabel* lblNewGame = nullptr;
    QLabel* lblNewATeam = nullptr;
    QLabel* lblNewALeague = nullptr;
    QLabel* lblNewHTeam = nullptr;
    QLabel* lblNewHLeague = nullptr;

public slots:
    void cmdFind_Click();
    void cmdImport_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void fmFillChoices();
    void matchNames(const exchange::ExportedGame& game);
    void forgetFile();
    void setBusy(bool busy);

    std::optional<exchange::ExportedGame> m_checked; // the file Find verified, while it is in the box
};
