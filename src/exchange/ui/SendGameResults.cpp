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
            platform::msgBox(QStringLiteral("The game results were not sent.\r\n") + result.failure,
                platform::MsgButtons::Ok,
                platform::MsgIcon::Exclamation,
                TITLE);
        }
        return;
    }
    progress.SetProg(progress.Max, QStringLiteral("Export File Complete -- Calling Ruvata"));
    openServicePage(webAddress);
    progress.Done();
}

} // namespace exchange::ui
