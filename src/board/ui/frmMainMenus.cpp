// The scoring board's menus: what each item opens, with which window parameters and what the board
// does afterwards; the five Window items that show or hide the board's panels and keep the choice in
// the Setup row; the help items. Windows of other parts of the program are reached through openers
// registered by name (setWindowOpener), the Game menu's commands through the port the program hands
// the board (setGameMenuCommands); an item with nothing behind it stays disabled.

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

void frmMain::setWindowOpener(const QString& name, std::function<void()> open)
{
    if (open) {
        m_openers.insert(name, std::move(open));
    } else {
        m_openers.remove(name);
    }
    drawControls();
}

bool frmMain::hasWindowOpener(const QString& name) const
{
    return m_openers.contains(name);
}

// Items that open a window (or run a command) of another part of the program are enabled only once
// that part has registered its opener. Those marked followsModel take their enabled state from the
// board model otherwise (play-entry states, game status, the Game menu); the others are then always
// enabled.
void frmMain::applyAvailability()
{
    struct NeedsWindow
    {
        QAction* item;
        const char* window;
        bool followsModel;
    };

    const NeedsWindow needs[] = {
        {mnuFetch, "frmImportRoster", false},
        {mnuSendGames, "SendGameResults", false},
        {mnuReports, "frmReports", true},
        {mnuMaint, "frmSetup", true},
        {mnuBackup, "frmBackup", false},
        {mnuRestore, "frmBackup", false},
        {mnuRepair, "frmBackup", false},
        {mnuMaintSeason, "frmPurge", false},
        {mnuLeagueInfo, "frmLeague", false},
        {mnuTeamNew, "frmTeam", false},
        {mnuEvents, "frmEvents", true},
        {mnuGameNew, "frmGame", false},
        {mnuComments, "frmComments", false},
        {mnuTeamHomeRoster, "frmRoster", true},
        {mnuTeamAwayRoster, "frmRoster", true},
        {mnuQuick, "frmQuickRef", false},
        {mnuQuickStart, "frmQuickStart", false},
        {mnuHelpAbout, "frmAboutS", false},
    };
    for (const NeedsWindow& n : needs) {
        if (!hasWindowOpener(QString::fromLatin1(n.window))) {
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

bool frmMain::openWindow(const QString& name)
{
    const auto it = m_openers.constFind(name);
    if (it == m_openers.constEnd()) {
        return false;
    }
    // A copy: the window may register or remove openers while it is open.
    const std::function<void()> open = it.value();
    runCommand(name, open);
    return true;
}

// ---- File ------------------------------------------------------------------------------------------------

void frmMain::mnuFetch_Click()
{
    openWindow(QStringLiteral("frmImportRoster"));
}

void frmMain::mnuSendGames_Click()
{
    openWindow(QStringLiteral("SendGameResults"));
}

// A window that loads slowly opens under the wait pointer. The window may set the pointer back
// itself (the report designer while it loads, the league window when it is activated); whatever is
// left is taken back afterwards.
void frmMain::openSlowWindow(const QString& name)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openWindow(name);
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void frmMain::mnuReports_Click()
{
    openSlowWindow(QStringLiteral("frmReports"));
}

void frmMain::mnuMaint_Click()
{
    openWindow(QStringLiteral("frmSetup"));
}

// Backup, restore and repair close the database and take the current game off the board. The game
// comes back afterwards: the same one after a backup or repair (or a restore that did not happen),
// the restored file's stored current game after a restore.
void frmMain::databaseWork(const QString& mode)
{
    const qint32 before = APPGLOB::glCurrentGameID;
    APPGLOB::gvParm1 = QString();
    APPGLOB::gvParm2 = mode;
    APPGLOB::gvResult = QVariant();
    if (!openWindow(QStringLiteral("frmBackup")) || !APPGLOB::gDatabase.isOpen()) {
        return;
    }
    qint32 game = before;
    const bool restored
        = mode == u"RESTORE" && APPGLOB::gvResult.typeId() == QMetaType::Bool && APPGLOB::gvResult.toBool();
    if (restored) {
        try {
            game = APPGLOB::gmQueryLong(QStringLiteral("SELECT CurrentGameID FROM Setup WHERE ID = 1"));
        } catch (const dao::Error&) {
            game = 0; // a restored file without a readable current game leaves the board empty
        }
    }
    if (game > 0 && APPGLOB::glCurrentGameID != game) {
        loadGame(game);
    }
}

void frmMain::mnuBackup_Click()
{
    databaseWork(QStringLiteral("BACKUP"));
}

void frmMain::mnuRestore_Click()
{
    databaseWork(QStringLiteral("RESTORE"));
}

void frmMain::mnuRepair_Click()
{
    databaseWork(QStringLiteral("REPAIR"));
}

void frmMain::mnuMaintSeason_Click()
{
    if (!openWindow(QStringLiteral("frmPurge"))) {
        return;
    }
    if (APPGLOB::gvResult.toString() == u"Games") {
        // The games were purged: the board keeps no current game.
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
    openSlowWindow(QStringLiteral("frmLeague"));
}

void frmMain::mnuTeamNew_Click()
{
    APPGLOB::gbTeamColorsChanged = false;
    APPGLOB::gvParm1 = QString();
    openWindow(QStringLiteral("frmTeam"));
    if (APPGLOB::gbTeamColorsChanged) {
        APPGLOB::gmSetGameColors(m_engine->board());
        fmDrawDugouts();
    }
    APPGLOB::gbTeamColorsChanged = false;
}

void frmMain::mnuEvents_Click()
{
    openWindow(QStringLiteral("frmEvents"));
}

// ---- Game ------------------------------------------------------------------------------------------------

void frmMain::mnuGameNew_Click()
{
    openWindow(QStringLiteral("frmGame"));
}

void frmMain::mnuComments_Click()
{
    if (APPGLOB::glCurrentGameID == 0) {
        platform::msgBox(QStringLiteral("No current game"));
        return;
    }
    openWindow(QStringLiteral("frmComments"));
}

void frmMain::mnuTeamHomeRoster_Click()
{
    if (lblgameid->text().isEmpty()) {
        return;
    }
    APPGLOB::gvParm1 = APPGLOB::glHomeTeamID;
    openWindow(QStringLiteral("frmRoster"));
    QCoreApplication::processEvents();
    // Every home player the game's roster lacks joins it, with no batting slot or position; a
    // failing step is passed over, as the line-up editor has done its work already.
    try {
        APPGLOB::gmAddMissingRosterPlayers(APPGLOB::glCurrentGameID, APPGLOB::glHomeTeamID);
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
    APPGLOB::gvParm1 = APPGLOB::glVisitorTeamID;
    openWindow(QStringLiteral("frmRoster"));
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
    openWindow(QStringLiteral("frmQuickRef"));
}

void frmMain::mnuQuickStart_Click()
{
    openWindow(QStringLiteral("frmQuickStart"));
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
    openWindow(QStringLiteral("frmAboutS"));
}
