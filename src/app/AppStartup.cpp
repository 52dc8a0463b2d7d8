#include "app/AppStartup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include "app/BoardWindows.h"
#include "board/GameMenuCommands.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/Startup.h"
#include "frame/StartupCheck.h"
#include "ingame/GameCommands.h"
#include "ingame/ui/GameOverDialogPort.h"
#include "ingame/ui/PlayPanelPort.h"
#include "maintenance/BoardGameReload.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/ui/FileWorkProgress.h"
#include "maintenance/ui/frmBackup.h"
#include "maintenance/ui/frmQuickStart.h"
#include "platform/MsgBox.h"
#include "platform/ui/ModalReturn.h"
#include "platform/ui/TextBoxes.h"
#include "platform/ui/WheelNeedsFocus.h"
#include "scoring/ScoringEngine.h"

namespace {

// The board's Game menu on the game lifecycle's commands (ingame), working on the board's engine and
// reloading through the board's game loader; the end-of-game decisions are asked in the real dialog
// over the board. Kept by the board, so the board outlives it.
class BoardGameMenu : public board::GameMenuCommands
{
public:
    explicit BoardGameMenu(frmMain& window)
        : m_gameOver(&window)
        , m_commands(window.engine(), m_gameOver)
    {
        m_commands.setGameLoader([&window](qint32 gameId) { window.loadGame(gameId); });
        m_commands.setBusyIndicator([](bool busy) {
            if (busy) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
            } else if (QApplication::overrideCursor()) {
                QApplication::restoreOverrideCursor();
            }
        });
    }

    board::GameMenuItems mnuGame_Click() override
    {
        m_commands.mnuGame_Click();
        const ingame::GameMenuState& m = m_commands.menu();
        return {m.mnuGameStart,
            m.mnuTeamAwayRoster,
            m.mnuTeamHomeRoster,
            m.mnuTeamAwayRosterCaption,
            m.mnuTeamHomeRosterCaption};
    }

    void mnuGameStart_Click() override
    {
        m_commands.mnuGameStart_Click();
    }

    void mnuFinalize_Click() override
    {
        m_commands.mnuFinalize_Click();
    }

    void mnuUnfinalize_Click() override
    {
        m_commands.mnuUnfinalize_Click();
    }

private:
    GameOverDialogPort m_gameOver; // before m_commands, which holds on to it
    ingame::GameCommands m_commands;
};

// The check after start-up found damage in the working file: Repair is offered as at start-up, once
// no window waits for the user (a repair closes the database under every window), and the board's
// game comes back afterwards.
void offerRepair(QPointer<frmMain> board, const QString& damage)
{
    if (!board || !APPGLOB::gDatabase.isOpen()) {
        return;
    }
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || board->playUnderWay()) {
        constexpr int RETRY_MS = 500;
        QTimer::singleShot(RETRY_MS, board.data(), [board, damage] { offerRepair(board, damage); });
        return;
    }
    const auto answer = platform::msgBox(
        QStringLiteral("The database file %1 is damaged:\n%2\nRepair keeps every row that can still be read; Restore "
                       "puts a backup in its place.\n\nRepair it now?")
            .arg(maintenance::workingDatabasePath(), damage),
        platform::MsgButtons::YesNo,
        platform::MsgIcon::Exclamation);
    if (answer != platform::MsgAnswer::Yes) {
        return;
    }
    const qint32 game = board->engine().game().glCurrentGameID;
    if (maintenance::repairDatabase(false) && board && game > 0) {
        board->loadGame(game);
    }
}

} // namespace

namespace app {

std::unique_ptr<QLockFile> takeInstanceLock(const QString& lockDir)
{
    auto lock = frame::acquireSingleInstance(lockDir);
    if (!lock) {
        platform::msgBox(frame::alreadyRunningMessage());
    }
    return lock;
}

void wireBoard(frmMain& board)
{
    // The board and every window opened from it get the keyboard back when a modal window closes.
    platform::returnKeyboardAfterModalWindows();
    // Every text box of the program stores only what the program's own game import takes back.
    platform::keepControlCharactersOutOfTextBoxes();
    // The wheel turns no drop-down or spin box the user has not taken with a click, the Tab key, its
    // access key or typing.
    platform::wheelTurnsOnlyFocusedControls();
    // Ball four, strike three, Out and every drag ask for their play in the play panel.
    board.setPlayStep(std::make_unique<PlayPanelPort>(board.engine(), &board));
    board.setGameMenuCommands(std::make_unique<BoardGameMenu>(board));
    board.setWindows(std::make_unique<BoardWindows>(board));
    // The support windows' changes load the board's game again only once a play under way is stored.
    maintenance::waitForPlaysOf(&board, [&board] { return board.playUnderWay(); });
}

std::unique_ptr<frmMain> runStartup(const QString& workDir)
{
    using namespace APPGLOB;
    QDir::setCurrent(workDir);
    auto board = std::make_unique<frmMain>();
    wireBoard(*board);
    gbStatViewOpen = false;
    board->fmExplain(QStringLiteral("Welcome to Tallyvane..."), QStringLiteral("SUBTLE"));

    const auto restoreMissing = [](const QString& offered) {
        if (!frmBackup::run(frmBackup::Request::RestoreMissingTallyMdb, nullptr, offered)) {
            platform::msgBox(QStringLiteral("Tally.MDB database file was not restored."));
            return false;
        }
        return true;
    };
    if (!QFileInfo::exists(QDir(workDir).filePath(gsDatabasePath)) && !restoreMissing({})) {
        return nullptr;
    }

    frame::StartupResult started = frame::startDatabase(workDir);
    if (started.problem == frame::StartupProblem::Damaged) {
        // The repair keeps what can be read and replaces the file only when the user agrees.
        const auto answer = platform::msgBox(started.message + QStringLiteral("\n\nRepair it now?"),
            platform::MsgButtons::YesNo,
            platform::MsgIcon::Exclamation);
        const auto repaired = [] {
            const FileWorkProgress progress;
            return maintenance::repairDatabase(false);
        };
        if (answer != platform::MsgAnswer::Yes || !repaired()) {
            // Not mended: the file goes aside as it is, and start-up goes on as for a missing file,
            // so that a backup can be restored in its place.
            const QString kept = maintenance::keepDamagedAside();
            if (kept.isEmpty()) {
                return nullptr;
            }
            platform::msgBox(QStringLiteral("The damaged database file is kept as %1.").arg(kept),
                platform::MsgButtons::Ok,
                platform::MsgIcon::Information);
            // The file as it was before a journal was rolled into it is the restore offered.
            if (!restoreMissing(started.keptCopy)) {
                return nullptr;
            }
        }
        started = frame::startDatabase(workDir);
    }
    if (!started.ok) {
        if (started.problem == frame::StartupProblem::OpenElsewhere) {
            // Nothing is wrong with the file: it is in use.
            platform::msgBox(started.message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        } else {
            platform::msgBox(started.message, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        }
        return nullptr;
    }
    board->fmApplyPanelFlags(started.panels);
    board->setWindowTitle(frame::boardCaption(giSportType));
    board->fmStartupLayout();
    board->show();
    for (const QString& notice : started.notices) {
        platform::msgBox(notice, platform::MsgButtons::Ok, platform::MsgIcon::Information);
    }

    if (started.currentGameId > 0) {
        board->fmLoadGame(started.currentGameId);
    } else {
        auto* guide = new frmQuickStart(board.get(), board.get());
        guide->show();
    }
    if (started.checkDeferred) {
        frame::startBackgroundCheck(maintenance::workingDatabasePath(),
            board.get(),
            [shown = QPointer<frmMain>(board.get())](const QString& damage) {
                if (!damage.isEmpty()) {
                    offerRepair(shown, damage);
                }
            });
    }
    return board;
}

} // namespace app
