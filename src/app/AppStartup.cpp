#include "app/AppStartup.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/Startup.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmQuickStart.h"
#include "platform/MsgBox.h"

namespace app {

std::unique_ptr<QLockFile> takeInstanceLock(const QString& lockDir)
{
    auto lock = frame::acquireSingleInstance(lockDir);
    if (!lock) {
        platform::msgBox(frame::alreadyRunningMessage());
    }
    return lock;
}

std::unique_ptr<frmMain> runStartup(const QString& workDir)
{
    using namespace APPGLOB;
    QDir::setCurrent(workDir);
    auto board = std::make_unique<frmMain>();
    gbPlayPanelOpen = false;
    gbStatViewOpen = false;
    board->fmExplain(QStringLiteral("Welcome to Tallyvane..."), QStringLiteral("SUBTLE"));

    if (!QFileInfo::exists(QDir(workDir).filePath(gsDatabasePath))) {
        gvParm1 = QString();
        gvParm2 = QStringLiteral("RESTORE_MISSING_TALLY_MDB");
        gvResult = QVariant();
        {
            frmBackup restore;
            restore.exec();
        }
        if (!(gvResult.typeId() == QMetaType::Bool && gvResult.toBool())) {
            platform::msgBox(QStringLiteral("Tally.MDB database file was not restored."));
            return nullptr;
        }
    }

    const frame::StartupResult started = frame::startDatabase(workDir);
    if (!started.ok) {
        platform::msgBox(started.message, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        return nullptr;
    }
    board->fmApplyPanelFlags(started.panels);
    board->setWindowTitle(frame::boardCaption(giSportType));
    board->fmStartupLayout();
    board->show();

    if (started.currentGameId > 0) {
        board->fmLoadGame(started.currentGameId);
    } else {
        auto* guide = new frmQuickStart(board.get(), board.get());
        guide->show();
    }
    return board;
}

} // namespace app
