/*
 * Runs the event import window. fmOpenExportFile reads a folder's event file into m_info and fills
 * the read-only fields; only a problem-free read enables Import. cmdImport_Click checks the event
 * number, the file's sport type against the database's and the user's consent, then runs an
 * EventImport over m_path, asking first whenever games would be replaced or left out, and shows
 * each step in lblProgress. After a successful import, the board's game label is cleared if that
 * game no longer exists. Closing through reject drops the import's work tables.
 */
#include "exchange/ui/frmImport.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/ui/Dialogs.h"

frmImport::frmImport(qint32 currentGameId, std::function<void(const QString&)> setGameIdLabel, QWidget* parent)
    : QDialog(parent)
    , m_currentGameId(currentGameId)
    , m_setGameIdLabel(std::move(setGameIdLabel))
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Games"));
    setModal(true);

    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(true);
        return b;
    };
    Label5 = label("Label5", QStringLiteral("Import from directory:"));
    txtFolder = box("txtFolder");
    cmdFolder = new QPushButton(QStringLiteral("&Folder..."), this);
    cmdFolder->setObjectName(QStringLiteral("cmdFolder"));
    Label7 = label("Label7", QStringLiteral("Import Games from Event:"));
    lblName = label("lblName", QString());
    Label1 = label("Label1", QStringLiteral("Start Date"));
    txtStartDate = box("txtStartDate");
    Label3 = label("Label3", QStringLiteral("End Date"));
    txtEndDate = box("txtEndDate");
    Label4 = label("Label4", QStringLiteral("Number"));
    txtNo = box("txtNo");
    Label10 = label("Label10", QStringLiteral("Comments"));
    txtComments = box("txtComments");
    Label6 = label("Label6", QStringLiteral("Stats Records Completed:"));
    lblCount = label("lblCount", QStringLiteral("0"));
    lblProgress = label("lblProgress", QString());
    cmdImport = new QPushButton(QStringLiteral("&Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label5, 0, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtFolder, 1);
    folderRow->addWidget(cmdFolder);
    grid->addLayout(folderRow, 0, 1);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(lblName, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(txtStartDate, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(txtEndDate, 3, 1);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(txtNo, 4, 1);
    grid->addWidget(Label10, 5, 0);
    grid->addWidget(txtComments, 5, 1);
    grid->addWidget(Label6, 6, 0);
    grid->addWidget(lblCount, 6, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdFolder, &QPushButton::clicked, this, &frmImport::cmdFolder_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport::reject);
    resize(480, sizeHint().height());
    APPGLOB::gmCenterForm(this);
    // The current folder is examined at once, so the window opens showing its event file, if it
    // has one.
    fmOpenExportFile(QDir::currentPath());
}

void frmImport::fmOpenExportFile(const QString& folder)
{
    txtFolder->setText(QDir::toNativeSeparators(folder));
    // m_path always names the event file inside the folder, whether or not it exists.
    m_path = QDir(folder).filePath(exchange::EVENT_FILE_NAME);
    // Resetting m_info means a folder without the file shows blank fields and a disabled Import,
    // not the previous folder's event.
    m_info = {};
    // Anything of the event file's name is looked at, so that a folder or a pipe is told as what it is.
    if (QFileInfo::exists(m_path)) {
        m_info = exchange::readEventFile(m_path);
        if (!m_info.ok) {
            // A file that exists but cannot be read has its problem shown; the fields show what
            // m_info holds, and Import stays disabled.
            platform::msgBox(m_info.problem, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, windowTitle());
        }
    }
    lblName->setText(m_info.name);
    txtStartDate->setText(m_info.startDate);
    txtEndDate->setText(m_info.endDate);
    // The number is shown only after a good read; cmdImport_Click reads it back from this box.
    txtNo->setText(m_info.ok ? QString::number(m_info.eventId) : QString());
    txtComments->setText(m_info.comments);
    cmdImport->setEnabled(m_info.ok);
}

// The folder is chosen by its event file.
void frmImport::cmdFolder_Click()
{
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Open;
    request.title = QStringLiteral("Import from directory");
    request.filter = QStringLiteral("Event Export File|") + exchange::EVENT_FILE_NAME;
    request.defaultName = exchange::EVENT_FILE_NAME;
    request.startFolder = QDir::fromNativeSeparators(txtFolder->text());
    const QString path = platform::fileDialog(request);
    // A cancelled dialog returns an empty path and keeps the current folder.
    if (!path.isEmpty()) {
        // Only the folder of the chosen file is used; fmOpenExportFile supplies the event file
        // name itself.
        fmOpenExportFile(QFileInfo(path).absolutePath());
    }
}

void frmImport::showStep(const QString& text)
{
    lblProgress->setText(text);
    // repaint draws the text at once, because the import runs in this handler without returning to
    // the event loop.
    lblProgress->repaint();
}

void frmImport::cmdImport_Click()
{
    // An event number that rounds to 0 means there is no event to import.
    if (platform::roundHalfEven(platform::val(txtNo->text())) == 0) {
        platform::msgBox(QStringLiteral("No event to import"));
        return;
    }
    // The file as it was read when the folder was chosen, through the copy made then.
    const exchange::EventFileInfo file = m_info;
    if (!file.ok) {
        return;
    }
    // The database's sport type is the Type of the Setup row with the lowest ID.
    const qint64 sport = APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT Type FROM Setup ORDER BY ID LIMIT 1"))
                             .value(0)
                             .value(0)
                             .toLongLong();
    // The file's sport type must equal the database's exactly.
    if (file.sportType != sport) {
        platform::msgBox(QStringLiteral("Import database type %1 incompatible with your software.  Type %2 required.")
                             .arg(file.sportType)
                             .arg(sport));
        return;
    }
    if (platform::msgBox(QStringLiteral("Import event '%1'?").arg(file.name), platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes) {
        return;
    }
    QString failure;
    bool told = false;
    bool done = false;
    try {
        exchange::EventImport import(m_path, file.copy);
        // A problem the opened import reports is shown in the same way as a thrown error.
        if (!import.problem().isEmpty()) {
            failure = import.problem();
        } else {
            const QList<exchange::ReplacedGame> replaced = import.gamesToReplace();
            // The question is asked only when games would be replaced or left out; it defaults to
            // No, and any answer but Yes returns with nothing imported and no further message.
            if ((!replaced.isEmpty() || !import.gamesLeftOut().isEmpty())
                && platform::msgBox(exchange::replaceQuestion(replaced, import.gamesLeftOut()),
                       platform::MsgButtons::YesNoDefaultNo,
                       platform::MsgIcon::Question,
                       windowTitle())
                    != platform::MsgAnswer::Yes) {
                return;
            }
            // The busy pointer lasts for the run and is restored when its scope ends.
            APPGLOB::BusyPointer busy;
            import.run([this](const QString& text) { showStep(text);
        });
        // done is set only once run has returned without throwing.
        done = true;
    }
}

catch (const exchange::EventImportError& e)
{
    failure = e.message;
    // told means the error was already shown to the user, so it is not shown a second time.
    told = e.told;
}

catch (const dao::Error& e)
{
    failure = QStringLiteral("Error during import process\r\n") + e.text();
}

// Progress is cleared on every path that reaches past the try.
showStep(QString());
if (!done) {
    if (!told) {
        platform::msgBox(failure, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, windowTitle());
    }
    return;
}
showStep(QStringLiteral("Check for current game..."));
// Checked only when a game was on the board and a callback was given: if its ID is no longer in
// Game, the board label is cleared.
if (m_currentGameId != 0 && m_setGameIdLabel
    && APPGLOB::gDatabase.queryRows(QStringLiteral("SELECT ID FROM Game WHERE ID = ?"), {m_currentGameId}).isEmpty()) {
    m_setGameIdLabel(QString());
}
showStep(QString());
platform::msgBox(QStringLiteral("Import process completed"));
}

void frmImport::reject()
{
    // reject is reached through Close, Escape and the window's close box, so the work tables are
    // dropped however the window is closed.
    exchange::dropEventWorkTables();
    QDialog::reject();
}
