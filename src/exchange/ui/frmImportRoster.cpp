/*
 * Builds and drives the roster download dialog. The constructor lays out two instruction labels
 * with their buttons, a hidden progress frame and a Cancel button that rejects the dialog. The
 * fetch button opens the address in APPGLOB::gsWebAddrGet in the browser, but only if it is an
 * http or https address. The import button asks for the download file, reads it with
 * exchange::readDownloadFile and hands its bytes to exchange::importRosterFile with the settings
 * given to the constructor. A successful import sets the flag that imported() reports, shows a
 * summary and accepts the dialog.
 */
#include "exchange/ui/frmImportRoster.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "frame/AppGlob.h"
#include "frame/Util.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "platform/MsgBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShellOpen.h"
#include "roster/PlayerRecords.h"

namespace {

// Title of the messages about reading the file and about a failed import.
const QString IMPORT_TITLE = QStringLiteral("Import from Ruvata");
// The entries of each list of the closing message shown by name (shared jerseys, kept games).
constexpr qsizetype LIST_SHOWN = 10;

// A list in a box of a size the screen holds: its first entries, one a line, and how many more.
QString firstOf(const QStringList& entries)
{
    // mid takes at most LIST_SHOWN entries. For example, 13 entries give 10 lines and then "and 3
    // more"; 10 or fewer give just the entries.
    QStringList shown = entries.mid(0, LIST_SHOWN);
    if (entries.size() > LIST_SHOWN) {
        shown << QStringLiteral("and %1 more").arg(entries.size() - LIST_SHOWN);
    }
    return shown.join(u'\n');
}

} // namespace

// The settings are kept in m_settings and used only by cmdImport_Click.
frmImportRoster::frmImportRoster(const exchange::RosterImportSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmImportRoster"));
    setWindowTitle(QStringLiteral("Fetch Rosters from Ruvata "));
    setModal(true);

    QString intro = QStringLiteral("Click this button to go to the Ruvata website.  When you are asked for a place to "
                                   "save the roster download file, save it as C:\\TALLYVN\\ROSTER.RUV");
    // The fixed folder in the instruction text is replaced with the current working folder, shown
    // with native separators, so the text names the folder the program runs in.
    UTIL::utReplaceAll(intro, QStringLiteral("C:\\TALLYVN\\"), QDir::toNativeSeparators(QDir::currentPath()) + u'/');
    Label1 = new QLabel(intro, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdGoToRuvata = new QPushButton(QStringLiteral("Go to Ruvata to Fetch Rosters"), this);
    cmdGoToRuvata->setObjectName(QStringLiteral("cmdGoToRuvata"));
    Label2 = new QLabel(QStringLiteral("Once you are done retrieving ROSTER.RUV from the Ruvata website, click this "
                                       "button to import the downloaded rosters into Tallyvane."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    cmdImport = new QPushButton(QStringLiteral("Import Rosters into Tallyvane"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Shape1 = new QProgressBar(Frame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // A range of 0 to 1000 gives steps of a tenth of a percent; the progress callback in
    // cmdImport_Click scales to it.
    Shape1->setRange(0, 1000);
    Shape1->setTextVisible(false);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Shape1);
    // The frame stays hidden until an import starts, and is hidden again if the import fails.
    Frame1->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cmdGoToRuvata);
    layout->addWidget(Label2);
    layout->addWidget(cmdImport);
    layout->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);

    connect(cmdGoToRuvata, &QPushButton::clicked, this, &frmImportRoster::cmdGoToRuvata_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImportRoster::cmdImport_Click);
    // Cancel only rejects the dialog; m_imported changes only through a successful import.
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // The width is fixed at 460 and the height comes from the layout's size hint so the wrapped
    // labels fit.
    resize(460, sizeHint().height());
    APPGLOB::gmCenterForm(this);
}

bool frmImportRoster::imported() const
{
    return m_imported;
}

// The fetch page, web addresses only: the address is a setting the user can change.
void frmImportRoster::cmdGoToRuvata_Click()
{
    // Trimming keeps spaces around the setting from spoiling the scheme check.
    const QString address = APPGLOB::gsWebAddrGet.trimmed();
    const QUrl url(address);
    QString reason;
    // The scheme check ignores case. Any other scheme, including the empty one of an empty
    // address, is refused with a message that quotes the address.
    if (url.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0
        && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0) {
        reason = QStringLiteral("The address to fetch rosters from is not a web page: \"%1\".").arg(address);
    } else if (const auto opened = platform::shellOpen(address); !opened.ok) {
        reason = opened.reason;
    }
    // Either refusal gives one message; a page that opened shows nothing.
    if (!reason.isEmpty()) {
        platform::msgBox(reason, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, windowTitle());
    }
}

void frmImportRoster::cmdImport_Click()
{
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Open;
    request.title = QStringLiteral("Import Ruvata Rosters & Schedules");
    request.filter = QStringLiteral("Ruvata Rosters and Schedules|ROSTER.RUV|All RUV Files (*.RUV)|*.RUV");
    request.defaultName = QStringLiteral("ROSTER.RUV");
    request.defaultSuffix = QStringLiteral("ruv");
    const QString path = platform::fileDialog(request);
    // An empty path means the file dialog was cancelled; nothing has changed.
    if (path.isEmpty()) {
        return;
    }
    const exchange::DownloadFile download = exchange::readDownloadFile(path);
    // A problem found while reading the file stops here, before importRosterFile is called.
    if (!download.problem.isEmpty()) {
        platform::msgBox(download.problem, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, IMPORT_TITLE);
        return;
    }

    exchange::RosterImportResult result;
    {
        APPGLOB::BusyPointer busy;
        // Reset to 0 before showing, so the bar does not start at an earlier run's value.
        Shape1->setValue(0);
        Frame1->show();
        result = exchange::importRosterFile(
            APPGLOB::gDatabase, download.bytes, m_settings, [this](qint64 done, qint64 total) {
                // For example, 250 done of 1000 total gives 250. The product is taken in qint64,
                // and a total of 0 shows a full bar instead of dividing by zero.
                Shape1->setValue(total > 0 ? int(done * 1000 / total) : 1000);
                // repaint paints at once instead of scheduling a paint, so the bar moves while the
                // import holds the program's one thread.
                Shape1->repaint();
            });
    }
    if (!result.ok) {
        // On failure the window stays open and only the message is shown.
        Frame1->hide();
        platform::msgBox(result.message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, IMPORT_TITLE);
        return;
    }
    // Set before the summary and accept(), so the caller sees imported() as true after the dialog
    // closes.
    m_imported = true;
    QString done = QStringLiteral("Import process Complete!");
    // Each section is added only when its list is non-empty; the two game lists are shortened by
    // firstOf.
    if (!result.sharedJerseys.isEmpty()) {
        done += QStringLiteral("\n\n") + roster::sharedJerseysNotice(result.sharedJerseys);
    }
    if (!result.keptResults.isEmpty()) {
        done += QStringLiteral("\n\nThese games scored or entered here were kept as they are, though the service has "
                               "another result for them. To take the service's, correct the game in the game window, "
                               "or delete it and download again:\n")
            + firstOf(result.keptResults);
    }
    if (!result.notAdded.isEmpty()) {
        done += QStringLiteral("\n\nThese played games of the service were not added, since a game held here at "
                               "another time may be each. Where it is, correct its time in the game window and "
                               "download again:\n")
            + firstOf(result.notAdded);
    }
    platform::msgBox(done, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Import"));
    accept();
}
