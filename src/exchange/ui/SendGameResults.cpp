#include "exchange/ui/SendGameResults.h"

#include <QDir>

#include "board/ui/frmThermometer.h"
#include "exchange/Upload.h"
#include "exchange/ui/frmGmSelect.h"
#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/ShellTarget.h"
#include "platform/ui/ShellOpen.h"

namespace exchange::ui {

namespace {

const QString TITLE = QStringLiteral("Send Game Results");

// Opens the service's page; only web pages are handed to the browser.
void openServicePage(const QString& webAddress)
{
    if (webAddress.trimmed().isEmpty()) {
        platform::msgBox(
            QStringLiteral("Empty Web Site Address specified\r\nChoose Setup to enter the desired Web Address"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::None);
        return;
    }
    const platform::ShellTarget target = platform::classifyShellTarget(webAddress);
    const QString scheme = target.url.scheme().toLower();
    if (!target.ok || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        platform::msgBox(QStringLiteral("The web site address \"%1\" is not a web page (http or https).\r\n"
                                        "Choose Setup to enter the desired Web Address")
                             .arg(webAddress.trimmed()),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            TITLE);
        return;
    }
    const platform::ShellTarget opened = platform::shellOpen(webAddress);
    if (!opened.ok) {
        platform::msgBox(opened.reason, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, TITLE);
    }
}

// Asked before anything is written when texts of the upload fall outside its code page: Yes sends
// them with "?" for each such character, No stops so that the user can correct them first.
bool sendDespiteUnwritableTexts(const std::vector<UploadTextFault>& faults)
{
    if (faults.empty()) {
        return true;
    }
    constexpr size_t SHOWN = 20; // a box the screen can hold; the rest are counted
    QString text = QStringLiteral("These names and texts hold characters that the upload file (Windows-1252) "
                                  "cannot carry; each would be sent as \"?\":\r\n");
    for (size_t i = 0; i < faults.size() && i < SHOWN; ++i) {
        text += faults[i].what + QStringLiteral(": ") + faults[i].fields.join(QStringLiteral(", "))
            + QStringLiteral("\r\n");
    }
    if (faults.size() > SHOWN) {
        text += QStringLiteral("... and %1 more.\r\n").arg(faults.size() - SHOWN);
    }
    text += QStringLiteral("\r\nSend the game results anyway? Choose No to correct them first.");
    return platform::msgBox(text, platform::MsgButtons::YesNoDefaultNo, platform::MsgIcon::Exclamation, TITLE)
        == platform::MsgAnswer::Yes;
}

// Told once the file is written: the rows and games left out of it, since the service would take a
// row going under its number here for the row it has under that id.
void reportLeftOut(const QStringList& leftOut)
{
    if (leftOut.isEmpty()) {
        return;
    }
    constexpr qsizetype SHOWN = 20; // a box the screen can hold; the rest are counted
    QString text = QStringLiteral("The other games were written; these were left out:\r\n");
    text += leftOut.mid(0, SHOWN).join(QStringLiteral("\r\n"));
    if (leftOut.size() > SHOWN) {
        text += QStringLiteral("\r\n... and %1 more.").arg(leftOut.size() - SHOWN);
    }
    text += QStringLiteral("\r\n\r\nA row without service id goes to the service under its number here. These "
                           "are sent once the service has them and a roster download has given them their ids.");
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, TITLE);
}

void reportNotSent(const QString& why)
{
    platform::msgBox(QStringLiteral("The game results were not sent.\r\n") + why,
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        TITLE);
}

} // namespace

void sendGameResults(QWidget* parent, const QString& webAddress)
{
    GameSelection selection;
    {
        frmGmSelect select(parent);
        select.exec();
        selection = select.answer();
    }
    if (selection.isEmpty()) {
        return;
    }
    const UploadTextCheck check = checkUploadTexts(APPGLOB::gDatabase, selection.gameIds());
    if (!check.failure.isEmpty()) {
        reportNotSent(check.failure);
        return;
    }
    if (!sendDespiteUnwritableTexts(check.faults)) {
        return;
    }

    frmThermometer progress(parent);
    progress.show();
    progress.SetMax(UPLOAD_SECTIONS);
    const UploadResult result = writeUpload(APPGLOB::gDatabase,
        selection.gameIds(),
        QDir::current().filePath(QString::fromLatin1(UPLOAD_FILE_NAME)),
        [&progress](int step, const QString& caption) { progress.SetProg(step, caption); });
    if (!result.failure.isEmpty() || result.games == 0) {
        progress.Done();
        if (result.failure.isEmpty()) {
            platform::msgBox(QStringLiteral("The selection names no game: no file was written and nothing was sent."),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Information,
                TITLE);
        } else {
            reportNotSent(result.failure);
        }
        return;
    }
    progress.SetProg(progress.Max, QStringLiteral("Export File Complete -- Calling Ruvata"));
    reportLeftOut(result.leftOut);
    openServicePage(webAddress);
    progress.Done();
}

} // namespace exchange::ui
