#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The backup window: backup, restore (from the menu, and at start-up when "tally.mdb" is missing),
// repair, and the export of one game. The opener chooses the mode in APPGLOB::gvParm1 (a game id:
// export) and gvParm2 ("BACKUP", "RESTORE", "RESTORE_MISSING_TALLY_MDB", "REPAIR") before exec();
// the window leaves true or false in gvResult. The file work itself is done by the maintenance
// library; the window gathers the name and closes on success.
class frmBackup : public QDialog
{
    Q_OBJECT

public:
    enum Mode
    {
        ModeBackup = 0,
        ModeExport = 1,
        ModeRestore = 2,
        ModeRepair = 3,
    };

    explicit frmBackup(QWidget* parent = nullptr);

    int mode() const;

    QLabel* Label1 = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* chkCompress = nullptr;
    QLabel* lblgameid = nullptr; // the game id in export mode

public slots:
    void cmdFind_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void fmBackupDatabase();
    void fmRestoreDatabase();
    void fmRepairDatabase();
    void fmExport();
    bool restoringMissing() const;
    QString fileName() const; // the name box without trailing blanks

    int miMode = ModeBackup;
};
