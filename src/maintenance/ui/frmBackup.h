#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The backup window: backup, restore (from the menu, and at start-up when "tally.mdb" is missing),
// repair, and the export of one game. The opener gives the window what it is opened for (the old
// window parameters gvParm1, a game id for the export, and gvParm2, the keyword "BACKUP", "RESTORE",
// "RESTORE_MISSING_TALLY_MDB" or "REPAIR") and reads whether the work was done (gvResult) after
// exec(). The file work itself is done by the maintenance library; the window gathers the name and
// closes on success.
class frmBackup : public QDialog
{
    Q_OBJECT

public:
    // What the window is opened for.
    enum class Request
    {
        Backup, // "BACKUP"
        Restore, // "RESTORE"
        RestoreMissingTallyMdb, // "RESTORE_MISSING_TALLY_MDB": at start-up, no confirmation asked
        Repair, // "REPAIR"
        Export, // a game id: the export of that game
    };
    Q_ENUM(Request)

    // What OK does.
    enum Mode
    {
        ModeBackup = 0,
        ModeExport = 1,
        ModeRestore = 2,
        ModeRepair = 3,
    };

    // exportGameId: the game of an Export (shown in lblgameid); not read for the other requests.
    explicit frmBackup(Request request, QWidget* parent = nullptr, qint32 exportGameId = 0);

    // Shows the window modally for request over parent and answers whether the work was done. A
    // restore offers the file offered in its name box when one is given.
    static bool run(Request request, QWidget* parent = nullptr, const QString& offered = {});

    Request request() const;
    int mode() const;
    // True once the backup, restore or repair has been done; false before, after Cancel and after
    // a failure.
    bool done() const;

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

    Request m_request;
    int miMode = ModeBackup;
    bool m_done = false;
};
