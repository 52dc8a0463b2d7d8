#include "maintenance/ui/frmBackup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/MsgBox.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString KEY_BACKUP = QStringLiteral("BACKUP");
const QString KEY_RESTORE = QStringLiteral("RESTORE");
const QString KEY_RESTORE_MISSING = QStringLiteral("RESTORE_MISSING_TALLY_MDB");
const QString KEY_REPAIR = QStringLiteral("REPAIR");

const QString BACKUP_FILTER = QStringLiteral("Tallyvane Backups|*.bak|MS Access Files (*.mdb)|*.mdb");
const QString MISSING_FILTER = QStringLiteral("MS Access Files (*.mdb)|*.mdb|Tallyvane Backups|*.bak");

QString parmText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The folder a file dialog opens in: the folder part of the name in the box, or the current one.
QString folderOf(const QString& name)
{
    const QFileInfo fi(name.trimmed());
    if (name.trimmed().isEmpty()) {
        return QDir::currentPath();
    }
    if (fi.isDir()) {
        return fi.absoluteFilePath();
    }
    return fi.absolutePath();
}

} // namespace

frmBackup::frmBackup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup Database"));
    setModal(true);

    Label1 = new QLabel(
        QStringLiteral(
            "Enter a file name or click 'Find' to choose one.   This will be the file name of the backup file"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdFind = new QPushButton(QStringLiteral("&Browse"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    chkCompress = new QCheckBox(QStringLiteral("Compact Database File (Remove deleted records)"), this);
    chkCompress->setObjectName(QStringLiteral("chkCompress"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    lblgameid = new QLabel(this);
    lblgameid->setObjectName(QStringLiteral("lblgameid"));
    lblgameid->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtName, 1, 0);
    grid->addWidget(cmdFind, 1, 1);
    grid->addWidget(chkCompress, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(cmdFind, &QPushButton::clicked, this, &frmBackup::cmdFind_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBackup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBackup::cmdCancel_Click);

    Form_Load();
    // Sized after the mode has set the instruction: the missing-file text runs to four lines.
    constexpr int START_WIDTH = 480;
    resize(START_WIDTH, grid->hasHeightForWidth() ? grid->totalHeightForWidth(START_WIDTH) : sizeHint().height());
}

int frmBackup::mode() const
{
    return miMode;
}

QString frmBackup::fileName() const
{
    QString name = txtName->text();
    while (name.endsWith(u' ')) {
        name.chop(1);
    }
    return name;
}

bool frmBackup::restoringMissing() const
{
    return parmText(APPGLOB::gvParm2).toUpper() == KEY_RESTORE_MISSING;
}

void frmBackup::Form_Load()
{
    APPGLOB::gmCenterForm(this);
    const QString keyword = parmText(APPGLOB::gvParm2).toUpper();
    if (!parmText(APPGLOB::gvParm1).isEmpty()) {
        lblgameid->setText(parmText(APPGLOB::gvParm1));
        APPGLOB::gvParm1 = QString();
        miMode = ModeExport;
        setWindowTitle(QStringLiteral("Export Game"));
        Label1->setText(QStringLiteral("Enter a file name or click 'Find' to choose one.\nThis will be the file name "
                                       "of the export file"));
        chkCompress->hide();
        cmdOK->setText(QStringLiteral("Export"));
    } else if (keyword == KEY_BACKUP) {
        txtName->setText(maintenance::DEFAULT_BACKUP_NAME);
        miMode = ModeBackup;
    } else if (keyword == KEY_RESTORE) {
        setWindowTitle(QStringLiteral("Restore Database"));
        Label1->setText(QStringLiteral("Enter a file name or click 'Find' to choose one to restore.  Caution: This "
                                       "will replace all the current data!"));
        txtName->setText(maintenance::DEFAULT_BACKUP_NAME);
        miMode = ModeRestore;
    } else if (keyword == KEY_RESTORE_MISSING) {
        setWindowTitle(QStringLiteral("Restore Database"));
        Label1->setText(QStringLiteral("There is no TALLY.MDB in the current directory (") + QDir::currentPath()
            + QStringLiteral(").\nPlease select a TALLY.MDB file (or TALLY.BAK backup) to restore into this "
                             "Tallyvane installation."));
        txtName->setText(QStringLiteral("TALLY.MDB"));
        miMode = ModeRestore;
    } else if (keyword == KEY_REPAIR) {
        setWindowTitle(QStringLiteral("Repair Database"));
        Label1->setText(QStringLiteral("Click 'OK' to repair the database and remove deleted records."));
        txtName->setText(maintenance::workingDatabasePath());
        cmdFind->hide();
        txtName->setEnabled(false);
        miMode = ModeRepair;
    } else {
        miMode = ModeBackup;
    }
}

void frmBackup::cmdFind_Click()
{
    platform::FileDialogRequest r;
    QString preset;
    switch (miMode) {
    case ModeExport:
        r.mode = platform::FileDialogMode::Save;
        r.title = QStringLiteral("Export Tallyvane Game");
        r.filter = QStringLiteral("Tallyvane Exports|*.mdb");
        r.defaultSuffix = QStringLiteral("mdb");
        break;
    case ModeRestore:
        r.mode = platform::FileDialogMode::Open;
        r.title = QStringLiteral("Restore Tallyvane Backup");
        if (restoringMissing()) {
            r.filter = MISSING_FILTER;
            r.defaultSuffix = QStringLiteral(".mdb");
            preset = QStringLiteral("Tally.mdb");
        } else {
            r.filter = BACKUP_FILTER;
            r.defaultSuffix = QStringLiteral(".bak");
            preset = QStringLiteral("Tally.Bak");
        }
        break;
    case ModeRepair:
        return;
    default:
        r.mode = platform::FileDialogMode::Save;
        r.title = QStringLiteral("Backup Tallyvane Database");
        r.filter = BACKUP_FILTER;
        r.defaultSuffix = QStringLiteral(".bak");
        preset = QStringLiteral("Tally.Bak");
        break;
    }
    r.defaultName = preset;
    r.startFolder = folderOf(txtName->text());
    const QString chosen = platform::fileDialog(r);
    txtName->setText(chosen.isEmpty() ? preset : chosen);
}

void frmBackup::cmdOK_Click()
{
    if (fileName().isEmpty()) {
        platform::msgBox(QStringLiteral("You must specify a file!"));
        return;
    }
    switch (miMode) {
    case ModeExport:
        fmExport();
        break;
    case ModeRestore:
        fmRestoreDatabase();
        break;
    case ModeRepair:
        fmRepairDatabase();
        break;
    default:
        fmBackupDatabase();
        break;
    }
}

void frmBackup::cmdCancel_Click()
{
    APPGLOB::gvResult = false;
    reject();
}

void frmBackup::fmBackupDatabase()
{
    APPGLOB::gvResult = false;
    if (maintenance::backupDatabase(fileName())) {
        APPGLOB::gvResult = true;
        accept();
    }
}

void frmBackup::fmRestoreDatabase()
{
    APPGLOB::gvResult = false;
    const auto kind = restoringMissing() ? maintenance::RestoreKind::RestoreMissing : maintenance::RestoreKind::Restore;
    // A failed restore keeps the window open in its mode, so the user can choose another file.
    if (maintenance::restoreDatabase(fileName(), kind)) {
        APPGLOB::gvResult = true;
        accept();
    }
}

void frmBackup::fmRepairDatabase()
{
    APPGLOB::gvResult = maintenance::repairDatabase(chkCompress->isChecked());
    accept();
}

void frmBackup::fmExport()
{
    // The game export database is written by the game export, which is not part of this program
    // yet; no window opens this mode until it is.
    APPGLOB::gvResult = false;
}
