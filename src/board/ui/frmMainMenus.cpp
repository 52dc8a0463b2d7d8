// The scoring board's menus: what each item opens, with which window parameters and what the board
// does afterwards; the five Window items that show or hide the board's panels and keep the choice in
// the Setup row; the help items. Windows of other parts of the program are reached through the
// board's windows (setWindows, one typed entry per window), the Game menu's commands through the
// port the program hands the board (setGameMenuCommands); an item with nothing behind it stays
// disabled.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include "board/GameMenuCommands.h"
#include "board/ui/BoardSurface.h"
#include "board/ui/frmMain.h"
#include "frame/AppGlob.h"
#include "frame/QueryValue.h"
#include "frame/ui/UtilUi.h"
#include "platform/MsgBox.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Grid.h"
#include "roster/GameRoster.h"
#include "scoring/BoardModel.h"
#include "scoring/GameRecord.h"
#include "scoring/PlayStep.h"
#include "scoring/ScoringEngine.h"

namespace {

// The maker's page for this program; the host is a placeholder until the program has a home.
const QString WEBSITE = QStringLiteral("https://www.tallyvane.example/scoring.htm");
const QString HELP_FILE = QStringLiteral("Tally.chm");

} // namespace

void frmMain::connectMenus()
{
    const auto on = [this](QAction* item, void (frmMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(mnuFetch, &frmMain::mnuFetch_Click);
    on(mnuSendGames, &frmMain::mnuSendGames_Click);
    on(mnuReports, &frmMain::mnuReports_Click);
    on(mnuMaint, &frmMain::mnuMaint_Click);
    on(mnuBackup, &frmMain::mnuBackup_Click);
    on(mnuRestore, &frmMain::mnuRestore_Click);
    on(mnuRepair, &frmMain::mnuRepair_Click);
    on(mnuMaintSeason, &frmMain::mnuMaintSeason_Click);
    on(mnuFileExit, &frmMain::mnuFileExit_Click);
    on(mnuLeagueInfo, &frmMain::mnuLeagueInfo_Click);
    on(mnuTeamNew, &frmMain::mnuTeamNew_Click);
    on(mnuEvents, &frmMain::mnuEvents_Click);
    on(mnuGameNew, &frmMain::mnuGameNew_Click);
    on(mnuComments, &frmMain::mnuComments_Click);
    on(mnuTeamHomeRoster, &frmMain::mnuTeamHomeRoster_Click);
    on(mnuTeamAwayRoster, &frmMain::mnuTeamAwayRoster_Click);
    on(mnuPlaySkip, &frmMain::mnuPlaySkip_Click);
    on(mnuUndo, &frmMain::mnuUndo_Click);
    on(mnuTieBreak, &frmMain::mnuTieBreak_Click);
    on(mnuSwitchInnings, &frmMain::mnuSwitchInnings_Click);
    on(mnuQuick, &frmMain::mnuQuick_Click);
    on(mnuQuickStart, &frmMain::mnuQuickStart_Click);
    on(mnuHelpContents, &frmMain::mnuHelpContents_Click);
    on(mnuGotoWebsite, &frmMain::mnuGotoWebsite_Click);
    on(mnuHelpAbout, &frmMain::mnuHelpAbout_Click);

    // The panel items invert their own check mark (the keys call them too): the menu's own toggle is
    // taken back first.
    const auto panel = [this](QAction* item, void (frmMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, item, handler](bool checked) {
            item->setChecked(!checked);
            (this->*handler)();
        });
    };
    panel(mnuBattingOrder, &frmMain::mnuBattingOrder_Click);
    panel(mnuDefense, &frmMain::mnuDefense_Click);
    panel(mnuPlaylog, &frmMain::mnuPlaylog_Click);
    panel(mnuWinPitcher, &frmMain::mnuWinPitcher_Click);
    panel(mnuScoreBoard, &frmMain::mnuScoreBoard_Click);

    // The Game menu: Start, Finalize and Unfinalize on the current game.
    connect(mnuGame, &QMenu::aboutToShow, this, [this] { mnuGame_Click(); });
    connect(mnuGameStart, &QAction::triggered, this, [this] {
        if (m_gameMenu) {
            m_gameMenu->mnuGameStart_Click();
        }
    });
    connect(mnuFinalize, &QAction::triggered, this, [this] {
        if (m_gameMenu) {
            m_gameMenu->mnuFinalize_Click();
        }
    });
    connect(mnuUnfinalize, &QAction::triggered, this, [this] {
        if (m_gameMenu) {
            m_gameMenu->mnuUnfinalize_Click();
        }
    });
}

void frmMain::mnuGame_Click()
{
    if (m_gameMenu) {
        const board::GameMenuItems m = m_gameMenu->mnuGame_Click();
        mnuGameStart->setEnabled(m.mnuGameStart);
        mnuTeamAwayRoster->setEnabled(m.mnuTeamAwayRoster);
        mnuTeamHomeRoster->setEnabled(m.mnuTeamHomeRoster);
        mnuTeamAwayRoster->setText(m.mnuTeamAwayRosterCaption);
        mnuTeamHomeRoster->setText(m.mnuTeamHomeRosterCaption);
    }
    applyAvailability();
}

// ---- Windows of other parts -----------------------------------------------------------------------------

void frmMain::setPlayStep(std::unique_ptr<scoring::PlayStep> step)
{
    // The engine is pointed at the new step before the old one goes, so it never holds a dangling one.
    m_engine->setPlayStep(step.get());
    m_playStep = std::move(step);
}

void frmMain::setGameMenuCommands(std::unique_ptr<board::GameMenuCommands> commands)
{
    m_gameMenu = std::move(commands);
    // Start is enabled until the menu first opens and asks the commands; Finalize and Unfinalize
    // follow the game's status (drawControls).
    mnuGameStart->setEnabled(m_gameMenu != nullptr);
    drawControls();
}

void frmMain::setWindows(std::unique_ptr<board::Windows> windows)
{
    m_windows = std::move(windows);
    drawControls();
}

// Items that open a window (or run a command) of another part of the program are enabled only while
// the board's windows give that window's entry an opener. Those marked followsModel take their
// enabled state from the board model otherwise (play-entry states, game status, the Game menu); the
// others are then always enabled.
void frmMain::applyAvailability()
{
    struct NeedsWindow
    {
        QAction* item;
        bool built;
        bool followsModel;
    };

    using board::Windows;
    const NeedsWindow needs[] = {
        {mnuFetch, bool(opener(&Windows::openImportRoster)), false},
        {mnuSendGames, bool(opener(&Windows::sendGameResults)), false},
        {mnuReports, bool(opener(&Windows::openReports)), true},
        {mnuMaint, bool(opener(&Windows::openSetup)), true},
        {mnuBackup, bool(opener(&Windows::backup)), false},
        {mnuRestore, bool(opener(&Windows::backup)), false},
        {mnuRepair, bool(opener(&Windows::backup)), false},
        {mnuMaintSeason, bool(opener(&Windows::openNewSeason)), false},
        {mnuLeagueInfo, bool(opener(&Windows::openLeague)), false},
        {mnuTeamNew, bool(opener(&Windows::openTeams)), false},
        {mnuEvents, bool(opener(&Windows::openEvents)), true},
        {mnuGameNew, bool(opener(&Windows::openGames)), false},
        {mnuComments, bool(opener(&Windows::openComments)), false},
        {mnuTeamHomeRoster, bool(opener(&Windows::openLineUp)), true},
        {mnuTeamAwayRoster, bool(opener(&Windows::openLineUp)), true},
        {mnuQuick, bool(opener(&Windows::openQuickReference)), false},
        {mnuQuickStart, bool(opener(&Windows::openQuickStart)), false},
        {mnuHelpAbout, bool(opener(&Windows::openAbout)), false},
    };
    for (const NeedsWindow& n : needs) {
        if (!n.built) {
            n.item->setEnabled(false);
        } else if (!n.followsModel) {
            n.item->setEnabled(true);
        }
    }
    if (!m_gameMenu) {
        for (QAction* item : {mnuGameStart, mnuFinalize, mnuUnfinalize}) {
            item->setEnabled(false);
        }
    }
}

// ---- File ------------------------------------------------------------------------------------------------

void frmMain::mnuFetch_Click()
{
    runWindow(QStringLiteral("frmImportRoster"), opener(&board::Windows::openImportRoster));
}

void frmMain::mnuSendGames_Click()
{
    runWindow(QStringLiteral("SendGameResults"), opener(&board::Windows::sendGameResults));
}

void frmMain::runWindow(const QString& title, const std::function<void()>& open)
{
    if (open) {
        runCommand(title, open);
    }
}

// A window that loads slowly opens under the wait pointer. The window may set the pointer back
// itself (the report designer while it loads, the league window when it is activated); whatever is
// left is taken back afterwards.
void frmMain::openSlowWindow(const QString& title, const std::function<void()>& open)
{
    if (!open) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    runCommand(title, open);
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void frmMain::mnuReports_Click()
{
    openSlowWindow(QStringLiteral("frmReports"), opener(&board::Windows::openReports));
}

void frmMain::mnuMaint_Click()
{
    runWindow(QStringLiteral("frmSetup"), opener(&board::Windows::openSetup));
}

// Backup, restore and repair close the database and take the current game off the board. The game
// comes back afterwards: the same one after a backup or repair (or a restore that did not happen),
// the restored file's stored current game after a restore.
void frmMain::databaseWork(board::BackupMode mode)
{
    const qint32 before = m_engine->game().glCurrentGameID;
    const auto backup = opener(&board::Windows::backup);
    if (!backup) {
        return;
    }
    bool done = false;
    runCommand(QStringLiteral("frmBackup"), [&backup, &done, mode] { done = backup(mode); });
    if (!APPGLOB::gDatabase.isOpen()) {
        return;
    }
    qint32 game = before;
    const bool restored = mode == board::BackupMode::Restore && done;
    if (restored) {
        try {
            game = APPGLOB::gmQueryLong(QStringLiteral("SELECT CurrentGameID FROM Setup WHERE ID = 1"));
        } catch (const dao::Error&) {
            game = 0; // a restored file without a readable current game leaves the board empty
        }
    }
    if (game > 0 && m_engine->game().glCurrentGameID != game) {
        loadGame(game);
    }
}

void frmMain::mnuBackup_Click()
{
    databaseWork(board::BackupMode::Backup);
}

void frmMain::mnuRestore_Click()
{
    databaseWork(board::BackupMode::Restore);
}

void frmMain::mnuRepair_Click()
{
    databaseWork(board::BackupMode::Repair);
}

void frmMain::mnuMaintSeason_Click()
{
    const auto purge = opener(&board::Windows::openNewSeason);
    if (!purge) {
        return;
    }
    board::NewSeasonResult result = board::NewSeasonResult::None;
    runCommand(QStringLiteral("frmPurge"), [&purge, &result] { result = purge(); });
    if (result != board::NewSeasonResult::None) {
        // Every purge empties the plays (and perhaps the games): the board keeps no current game.
        loadGame(0);
    }
}

void frmMain::mnuFileExit_Click()
{
    close();
}

// ---- League ----------------------------------------------------------------------------------------------

void frmMain::mnuLeagueInfo_Click()
{
    openSlowWindow(QStringLiteral("frmLeague"), opener(&board::Windows::openLeague));
}

void frmMain::mnuTeamNew_Click()
{
    APPGLOB::gbTeamColorsChanged = false;
    runWindow(QStringLiteral("frmTeam"), opener(&board::Windows::openTeams));
    if (APPGLOB::gbTeamColorsChanged) {
        m_engine->gmSetGameColors();
        fmDrawDugouts();
    }
    APPGLOB::gbTeamColorsChanged = false;
}

void frmMain::mnuEvents_Click()
{
    runWindow(QStringLiteral("frmEvents"), opener(&board::Windows::openEvents));
}

// ---- Game ------------------------------------------------------------------------------------------------

void frmMain::mnuGameNew_Click()
{
    runWindow(QStringLiteral("frmGame"), opener(&board::Windows::openGames));
}

void frmMain::mnuComments_Click()
{
    if (m_engine->game().glCurrentGameID == 0) {
        platform::msgBox(QStringLiteral("No current game"));
        return;
    }
    runWindow(QStringLiteral("frmComments"), opener(&board::Windows::openComments));
}

void frmMain::openLineUp(qint32 teamId)
{
    if (const auto open = opener(&board::Windows::openLineUp)) {
        runCommand(QStringLiteral("frmRoster"), [&open, teamId] { open(teamId); });
    }
}

void frmMain::mnuTeamHomeRoster_Click()
{
    if (lblgameid->text().isEmpty()) {
        return;
    }
    openLineUp(m_engine->game().glHomeTeamID);
    QCoreApplication::processEvents();
    // Every home player the game's roster lacks joins it, with no batting slot or position; a
    // failing step is passed over, as the line-up editor has done its work already.
    try {
        APPGLOB::gmAddMissingRosterPlayers(m_engine->game().glCurrentGameID, m_engine->game().glHomeTeamID);
    } catch (const dao::Error&) {
    }
    scoring::BoardModel& b = m_engine->board();
    for (auto* rs : {b.rsBattingOrder.get(), b.rsDefense.get()}) {
        if (rs) {
            try {
                rs->requery();
            } catch (const dao::Error&) {
            }
        }
    }
    try {
        fmRefreshRosters();
    } catch (const dao::Error&) {
    }
}

void frmMain::mnuTeamAwayRoster_Click()
{
    if (lblgameid->text().isEmpty()) {
        return;
    }
    openLineUp(m_engine->game().glVisitorTeamID);
}

// ---- Play ------------------------------------------------------------------------------------------------

void frmMain::mnuPlaySkip_Click()
{
    runCommand(QStringLiteral("Skip Batter"), [this] { m_engine->mnuPlaySkip_Click(); });
}

void frmMain::mnuUndo_Click()
{
    runCommand(QStringLiteral("Undo"), [this] { m_engine->mnuUndo_Click(); });
}

void frmMain::mnuTieBreak_Click()
{
    runCommand(QStringLiteral("Tie Break"), [this] { m_engine->mnuTieBreak_Click(); });
}

void frmMain::mnuSwitchInnings_Click()
{
    runCommand(QStringLiteral("Switch Innings"), [this] { m_engine->mnuSwitchInnings_Click(); });
}

// ---- Window panels ---------------------------------------------------------------------------------------

// Stores a panel's choice in the Setup row (Yes/No: -1 or 0). A failure leaves the board as the
// user asked; the next start shows the panel as stored before.
void frmMain::storePanelFlag(const char* column, bool visible)
{
    if (!APPGLOB::gDatabase.isOpen()) {
        return;
    }
    try {
        // The column name comes from the fixed list of panel columns below, never from outside.
        APPGLOB::gDatabase.execute(
            QStringLiteral("UPDATE Setup SET ") + QString::fromLatin1(column) + QStringLiteral(" = ?"),
            {visible ? -1 : 0});
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("The panel setting could not be stored.\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Window"));
    }
}

void frmMain::showPanel(QAction* item, bool visible)
{
    item->setChecked(visible);
    if (item == mnuBattingOrder) {
        ssBattingOrder->setVisible(visible);
        shpBattingColor->setVisible(visible);
    } else if (item == mnuDefense) {
        ssDefense->setVisible(visible);
        shpDefenseColor->setVisible(visible);
    } else if (item == mnuPlaylog) {
        lstPlayLog->setVisible(visible);
    } else if (item == mnuWinPitcher) {
        picPitcher->setVisible(visible);
    } else if (item == mnuScoreBoard) {
        fmShowScoreboard(visible);
    }
    // The field takes the room a panel leaves, and gives back what it takes again.
    if (m_arranged) {
        Form_Resize();
    }
}

void frmMain::mnuBattingOrder_Click()
{
    showPanel(mnuBattingOrder, !mnuBattingOrder->isChecked());
    storePanelFlag("BattingOrderVisible", !ssBattingOrder->isHidden());
}

void frmMain::mnuDefense_Click()
{
    showPanel(mnuDefense, !mnuDefense->isChecked());
    storePanelFlag("DefenseVisible", !ssDefense->isHidden());
}

void frmMain::mnuPlaylog_Click()
{
    showPanel(mnuPlaylog, !mnuPlaylog->isChecked());
    storePanelFlag("PlayLogWinVisible", !lstPlayLog->isHidden());
}

void frmMain::mnuWinPitcher_Click()
{
    showPanel(mnuWinPitcher, !mnuWinPitcher->isChecked());
    QCoreApplication::processEvents();
    storePanelFlag("PitchingWinVisible", mnuWinPitcher->isChecked());
    txtSomewhereToGetFocus->setFocus();
}

void frmMain::mnuScoreBoard_Click()
{
    showPanel(mnuScoreBoard, !mnuScoreBoard->isChecked());
    QCoreApplication::processEvents();
    storePanelFlag("ScoreboardWinVisible", !GrdRHE->isHidden());
    txtSomewhereToGetFocus->setFocus();
}

void frmMain::fmApplyPanelFlags(const std::array<std::optional<bool>, 5>& flags)
{
    QAction* const items[] = {mnuBattingOrder, mnuDefense, mnuPlaylog, mnuWinPitcher, mnuScoreBoard};
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) {
            showPanel(items[i], *flags[i]);
        }
    }
}

// ---- Help ------------------------------------------------------------------------------------------------

void frmMain::mnuQuick_Click()
{
    runWindow(QStringLiteral("frmQuickRef"), opener(&board::Windows::openQuickReference));
}

void frmMain::mnuQuickStart_Click()
{
    runWindow(QStringLiteral("frmQuickStart"), opener(&board::Windows::openQuickStart));
}

void frmMain::mnuHelpContents_Click()
{
    if (!QFileInfo(HELP_FILE).isFile()) {
        platform::msgBox(QStringLiteral("The help file \"") + HELP_FILE
                + QStringLiteral("\" is not installed in the program's folder."),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Information);
        return;
    }
    UTIL::utShellOpen(HELP_FILE, 2);
}

void frmMain::mnuGotoWebsite_Click()
{
    UTIL::utShellOpen(WEBSITE);
}

void frmMain::mnuHelpAbout_Click()
{
    runWindow(QStringLiteral("frmAboutS"), opener(&board::Windows::openAbout));
}
