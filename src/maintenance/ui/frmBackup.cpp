/*
 * Gathers a file name for one of five requests (backup, restore, restore of a missing database,
 * repair and game export) and hands the file work to the maintenance library. The constructor
 * builds the widgets, then Form_Load turns the request into a mode, caption, instruction and
 * preset name, and both cmdFind_Click and cmdOK_Click switch on that mode. The backup, restore and
 * export workers clear m_done, run their call and accept only on success, so a failure leaves the
 * window open for another name. The repair worker stores its call's answer in m_done and closes
 * either way. run reads done() after exec returns, so the caller gets the outcome from the closed
 * window.
 */
#include "maintenance/ui/frmBackup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/ui/FileWorkProgress.h"
#include "platform/MsgBox.h"
#include "platform/ui/Dialogs.h"

namespace {

// Both filters hold the same pairs of caption and pattern separated by '|', in opposite order:
// .bak first for ordinary backups and restores, .mdb first for the restore of a missing database.
const QString BACKUP_FILTER = QStringLiteral("Tallyvane Backups|*.bak|MS Access Files (*.mdb)|*.mdb");
const QString MISSING_FILTER = QStringLiteral("MS Access Files (*.mdb)|*.mdb|Tallyvane Backups|*.bak");

// The folder a file dialog opens in: the folder part of the name in the box, or the current one.
QString folderOf(const QString& name)
{
    const QFileInfo fi(name.trimmed());
    // A blank or all-space name gives the current folder; otherwise a relative name such as
    // "tally.bak" resolves against the current folder, and "C:\data\tally.bak" gives "C:\data".
    if (name.trimmed().isEmpty()) {
        return QDir::currentPath();
    }
    // isDir is true only for a folder that exists, so a typed name of a folder that does not exist
    // is taken as a file and gives its parent.
    if (fi.isDir()) {
        return fi.absoluteFilePath();
    }
    return fi.absolutePath();
}

} // namespace

frmBackup::frmBackup(Request request, QWidget* parent, qint32 exportGameId)
    : QDialog(parent)
    , m_request(request)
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

    // lblgameid stays hidden and only carries the id to fmExport, which parses it back with toInt.
    if (request == Request::Export) {
        lblgameid->setText(QString::number(exportGameId));
    }
    // Form_Load must come after every widget exists, since it retexts Label1 and may hide cmdFind
    // or chkCompress.
    Form_Load();
    // Sized after the mode has set the instruction: the missing-file text runs to four lines.
    constexpr int START_WIDTH = 480;
    // The word-wrapped instruction makes the height depend on the width, so the height is asked
    // for at 480 pixels when the layout can answer that, else taken from sizeHint.
    resize(START_WIDTH, grid->hasHeightForWidth() ? grid->totalHeightForWidth(START_WIDTH) : sizeHint().height());
}

bool frmBackup::run(Request request, QWidget* parent, const QString& offered)
{
    frmBackup window(request, parent);
    // Only a restore takes the offered name, replacing the preset from Form_Load; any other
    // request ignores it.
    if (!offered.isEmpty() && window.miMode == ModeRestore) {
        window.txtName->setText(offered);
    }
    window.exec();
    // The window lives on the stack, so done() must be read here, before it is destroyed.
    return window.done();
}

frmBackup::Request frmBackup::request() const
{
    return m_request;
}

int frmBackup::mode() const
{
    return miMode;
}

bool frmBackup::done() const
{
    return m_done;
}

QString frmBackup::fileName() const
{
    QString name = txtName->text();
    // Only trailing spaces go: "  a.bak " becomes "  a.bak", and a trailing tab stays.
    while (name.endsWith(u' ')) {
        name.chop(1);
    }
    return name;
}

bool frmBackup::restoringMissing() const
{
    return m_request == Request::RestoreMissingTallyMdb;
}

void frmBackup::Form_Load()
{
    APPGLOB::gmCenterForm(this);
    switch (m_request) {
    // Export hides the compact box and renames OK; its name box starts empty, since no preset is
    // written.
    case Request::Export:
        miMode = ModeExport;
        setWindowTitle(QStringLiteral("Export Game"));
        Label1->setText(QStringLiteral("Enter a file name or click 'Find' to choose one.\nThis will be the file name "
                                       "of the export file"));
        chkCompress->hide();
        cmdOK->setText(QStringLiteral("Export"));
        break;
    // Backup keeps the constructor's title and instruction and only presets the default backup
    // name.
    case Request::Backup:
        txtName->setText(maintenance::DEFAULT_BACKUP_NAME);
        miMode = ModeBackup;
        break;
    case Request::Restore:
        setWindowTitle(QStringLiteral("Restore Database"));
        Label1->setText(QStringLiteral("Enter a file name or click 'Find' to choose one to restore.  Caution: This "
                                       "will replace all the current data!"));
        txtName->setText(maintenance::DEFAULT_BACKUP_NAME);
        miMode = ModeRestore;
        break;
    // The missing-file restore shares ModeRestore with an ordinary restore; restoringMissing()
    // later tells them apart by m_request.
    case Request::RestoreMissingTallyMdb:
        setWindowTitle(QStringLiteral("Restore Database"));
        Label1->setText(QStringLiteral("There is no TALLY.MDB in the current directory (") + QDir::currentPath()
            + QStringLiteral(").\nPlease select a TALLY.MDB file (or TALLY.BAK backup) to restore into this "
                             "Tallyvane installation."));
        txtName->setText(QStringLiteral("TALLY.MDB"));
        miMode = ModeRestore;
        break;
    // Repair shows the working database path in a disabled box with no Find button, so fileName()
    // is not blank and OK passes its check.
    case Request::Repair:
        setWindowTitle(QStringLiteral("Repair Database"));
        Label1->setText(QStringLiteral("Click 'OK' to repair the database and remove deleted records."));
        txtName->setText(maintenance::workingDatabasePath());
        cmdFind->hide();
        txtName->setEnabled(false);
        miMode = ModeRepair;
        break;
    default: // a request this window does not know opens an empty backup
        miMode = ModeBackup;
        break;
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
    // Repair has no file to choose, so no dialog opens even if this slot is called.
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
    // An empty answer from the dialog writes the preset back, so the box holds "Tally.Bak" rather
    // than what was typed before; in export mode the preset is empty and the box is left blank.
    txtName->setText(chosen.isEmpty() ? preset : chosen);
}

void frmBackup::cmdOK_Click()
{
    // Checked on the name without trailing spaces, so a box holding only spaces counts as empty.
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
    // ModeBackup, and any mode value not listed, backs up.
    default:
        fmBackupDatabase();
        break;
    }
}

void frmBackup::cmdCancel_Click()
{
    m_done = false;
    reject();
}

void frmBackup::fmBackupDatabase()
{
    m_done = false;
    // The progress window lasts until this method returns.
    const FileWorkProgress progress(this);
    // On failure m_done stays false and the dialog stays open, so another name can be tried.
    if (maintenance::backupDatabase(fileName())) {
        m_done = true;
        accept();
    }
}

void frmBackup::fmRestoreDatabase()
{
    m_done = false;
    // The kind follows m_request, so the missing-file restore reaches the library as
    // RestoreMissing.
    const auto kind = restoringMissing() ? maintenance::RestoreKind::RestoreMissing : maintenance::RestoreKind::Restore;
    const FileWorkProgress progress(this);
    // A failed restore keeps the window open in its mode, so the user can choose another file.
    if (maintenance::restoreDatabase(fileName(), kind)) {
        m_done = true;
        accept();
    }
}

void frmBackup::fmRepairDatabase()
{
    {
        // The inner scope closes the progress window before accept; chkCompress decides whether
        // deleted records are removed, and the repair's answer becomes done() for run.
        const FileWorkProgress progress(this);
        m_done = maintenance::repairDatabase(chkCompress->isChecked());
    }
    accept();
}

void frmBackup::fmExport()
{
    m_done = false;
    // A refusal or a failure keeps the window open for another name.
    bool exported = false;
    {
        // One game's file is written in a moment: the wait pointer, no progress window.
        const APPGLOB::BusyPointer busy;
        // The game id round-trips through lblgameid's text; a text that is not a number gives 0.
        exported = maintenance::exportGame(lblgameid->text().toInt(), fileName());
    }
    if (exported) {
        m_done = true;
        accept();
    }
}
