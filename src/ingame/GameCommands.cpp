#include "ingame/GameCommands.h"

#include "frame/AppGlob.h"
#include "ingame/GameOverPort.h"
#include "ingame/GameOverSave.h"
#include "platform/MsgBox.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "roster/GameRoster.h"
#include "scoring/BoardModel.h"
#include "scoring/GameStatus.h"
#include "scoring/ScoringEngine.h"
#include "statistics/StatCalc.h"

namespace {

using scoring::GameStatus;

void reportStatGather(const dao::Error& e)
{
    platform::msgBox(QStringLiteral("Error calculating stats\r\nContact Tech Support if error persists\r\n") + e.text(),
        platform::MsgButtons::Ok,
        platform::MsgIcon::Exclamation,
        QStringLiteral("Stat Gather"));
}

// Any other failure is reported like a database error without a number.
dao::Error asError(const std::exception& e)
{
    return dao::Error(0, QString::fromLocal8Bit(e.what()));
}

} // namespace

namespace ingame {

GameCommands::GameCommands(scoring::ScoringEngine& engine, GameOverPort& gameOver)
    : m_engine(engine)
    , m_gameOver(gameOver)
{
}

void GameCommands::setGameLoader(std::function<void(qint32)> loader)
{
    m_loader = std::move(loader);
}

void GameCommands::setBusyIndicator(std::function<void(bool)> busy)
{
    m_busy = std::move(busy);
}

const GameMenuState& GameCommands::menu() const
{
    return m_menu;
}

void GameCommands::busy(bool on)
{
    if (m_busy) {
        m_busy(on);
    }
}

void GameCommands::mnuGame_Click()
{
    const scoring::CurrentGame& game = m_engine.game();
    m_menu.mnuGameStart = game.status == GameStatus::Sched && game.glCurrentGameID != 0;
    if (game.glVisitorTeamID != 0) {
        const bool sched = m_engine.board().lblStatus == scoring::gameStatusText(GameStatus::Sched);
        m_menu.mnuTeamAwayRoster = sched;
        m_menu.mnuTeamHomeRoster = sched;
        m_menu.mnuTeamAwayRosterCaption = QStringLiteral("&A: ") + game.gsVisitorName + QStringLiteral(" Roster ");
        m_menu.mnuTeamHomeRosterCaption = QStringLiteral("&H: ") + game.gsHomeName + QStringLiteral(" Roster ");
    } else {
        m_menu.mnuTeamAwayRoster = false;
        m_menu.mnuTeamHomeRoster = false;
        m_menu.mnuTeamAwayRosterCaption = QStringLiteral("Away");
        m_menu.mnuTeamHomeRosterCaption = QStringLiteral("Home");
    }
}

void GameCommands::mnuGameStart_Click()
{
    const qint32 gameId = m_engine.game().glCurrentGameID;
    const GameStatus status = m_engine.gameStatus();
    if (gameId == 0 || status != GameStatus::Sched) {
        return; // the menu item is disabled then
    }
    try {
        const APPGLOB::LineupCheckResult lineups = APPGLOB::gmCheckGameLineups(gameId);
        if (!lineups.ok) {
            // Either answer ends here: the game starts only with line-ups that pass.
            platform::msgBox(
                lineups.question(), platform::MsgButtons::YesNo, platform::MsgIcon::Question, lineups.title);
            platform::msgBox(QStringLiteral("Please correct roster before starting this game"));
            return;
        }
        dao::Transaction unit(APPGLOB::gDatabase);
        APPGLOB::gmBuildGameRoster(gameId);
        m_engine.fmSetStatus(GameStatus::InProg);
        unit.commit();
    } catch (const std::exception& failure) {
        const auto* dbError = dynamic_cast<const dao::Error*>(&failure);
        const dao::Error e = dbError ? *dbError : asError(failure);
        restoreBoard(status, m_engine.fmGetLeftOnBase(1), m_engine.fmGetLeftOnBase(2));
        platform::msgBox(QStringLiteral("Error starting the game\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Start Game"));
        return;
    }
    if (m_loader) {
        m_loader(gameId);
    }
}

void GameCommands::mnuFinalize_Click()
{
    fmFinalizeGame(true);
}

void GameCommands::mnuUnfinalize_Click()
{
    fmFinalizeGame(false);
}

void GameCommands::fmFinalizeGame(bool finalize)
{
    const qint32 gameId = m_engine.game().glCurrentGameID;
    if (gameId == 0) {
        platform::msgBox(QStringLiteral("No Current Game!"));
        return;
    }
    std::optional<statistics::GameOverDecisions> decisions;
    if (finalize) {
        if (m_engine.gameStatus() != GameStatus::InProg) {
            platform::msgBox(QStringLiteral("Can only finalize completed or in progress game"));
            return;
        }
        try {
            decisions = m_gameOver.askGameOver(gameId);
        } catch (const std::exception& failure) {
            const auto* dbError = dynamic_cast<const dao::Error*>(&failure);
            reportStatGather(dbError ? *dbError : asError(failure));
            return;
        }
        if (!decisions) {
            return;
        }
    } else {
        // Only a finalized game has statistics in the season to take out.
        if (m_engine.gameStatus() != GameStatus::Final) {
            platform::msgBox(QStringLiteral("Game not finalized"));
            return;
        }
        if (platform::msgBox(QStringLiteral("Unfinalize statistics for this game?"),
                platform::MsgButtons::YesNo,
                platform::MsgIcon::Question)
            != platform::MsgAnswer::Yes) {
            return;
        }
    }

    const GameStatus status = m_engine.gameStatus();
    const qint16 visitorLeftOnBase = m_engine.fmGetLeftOnBase(1);
    const qint16 homeLeftOnBase = m_engine.fmGetLeftOnBase(2);
    busy(true);
    bool ok = false;
    try {
        dao::Transaction unit(APPGLOB::gDatabase);
        if (finalize) {
            m_engine.fmMarkLeftOnBase(-1); // the players still on the field are left on base
            saveGameOver(gameId, *decisions);
            ok = STATCALC::fmAccumulateStats(gameId, true, true, *decisions);
            if (ok) {
                m_engine.fmSetStatus(GameStatus::Final);
            }
        } else {
            ok = STATCALC::fmAccumulateStats(gameId, false, true);
            if (ok) {
                m_engine.fmSetStatus(GameStatus::InProg);
                m_engine.fmClearLeftOnBase();
            }
        }
        if (ok) {
            unit.commit();
        }
    } catch (const std::exception& failure) {
        const auto* dbError = dynamic_cast<const dao::Error*>(&failure);
        const dao::Error e = dbError ? *dbError : asError(failure);
        restoreBoard(status, visitorLeftOnBase, homeLeftOnBase);
        busy(false);
        reportStatGather(e);
        return;
    }
    if (!ok) {
        restoreBoard(status, visitorLeftOnBase, homeLeftOnBase);
        busy(false);
        platform::msgBox(
            finalize ? QStringLiteral("Game finalization failed") : QStringLiteral("Game unfinalization failed"));
        return;
    }
    if (finalize) {
        showStoredLineScore(gameId);
        bool enable = false;
        m_engine.fmEnablePitchButtons(enable);
        m_engine.fmEnableControls(3);
        m_engine.fmShowCount();
    } else if (m_loader) {
        m_loader(gameId);
    }
    busy(false);
    platform::msgBox(finalize ? QStringLiteral("Game finalized") : QStringLiteral("Game unfinalized"));
}

// The runs, hits and errors the end-of-game dialog stored, which the user may have changed there, in
// the board's R, H and E cells; the engine's Game row read again to hold them too. Only the display
// is at stake: a failure leaves the cells as they were.
void GameCommands::showStoredLineScore(qint32 gameId)
{
    try {
        if (const auto& row = m_engine.game().grsGame) {
            row->requery();
        }
        const QVariantList stored
            = APPGLOB::gDatabase
                  .queryRows(QStringLiteral("SELECT AR, AH, AE, HR, HH, HE FROM Game WHERE ID = ?"), {gameId})
                  .value(0);
        if (stored.size() != 6) {
            return;
        }
        scoring::BoardModel& board = m_engine.board();
        for (int i = 0; i < 6; ++i) {
            board.GrdRHE.setTextMatrix(
                1 + i / 3, scoring::RHE_RUNS + i % 3, QString::number(stored.at(i).toLongLong()));
        }
        board.changed(scoring::BoardPart::Scoreboard);
    } catch (const dao::Error&) {
        // The statistics are stored; the cells keep the scored totals.
    }
}

// After a rolled-back unit: the game's rows read again from the file, the left-on-base cells and
// the status as they were, without writing anything.
void GameCommands::restoreBoard(GameStatus status, qint16 visitorLeftOnBase, qint16 homeLeftOnBase)
{
    try {
        if (const auto& row = m_engine.game().grsGame) {
            row->requery();
        }
        m_engine.resyncPlays();
    } catch (const dao::Error&) {
        // The board keeps what it shows; the user has been told of the failure.
    }
    m_engine.fmSetLeftOnBase(1, visitorLeftOnBase);
    m_engine.fmSetLeftOnBase(2, homeLeftOnBase);
    m_engine.restoreStatus(status); // the label and the menus follow; the stored status was rolled back
}

} // namespace ingame
