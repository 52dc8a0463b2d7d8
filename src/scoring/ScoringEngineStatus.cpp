// Game status, half-inning start rows, scoreboard cells, left on base and play-entry states.

#include <algorithm>
#include <limits>

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "platform/dao/Recordset.h"
#include "scoring/GameRecord.h"
#include "scoring/PlayRowCodes.h"
#include "scoring/ScoringEngineUnit.h"

namespace scoring {

namespace {

const QString F_CODES = QStringLiteral("Codes");
const QString F_PLAYER_ID = QStringLiteral("PlayerID");
const QString F_BASE_TO = QStringLiteral("BaseTo");

qint16 toInt16(double v)
{
    return qint16(platform::roundHalfEven(
        std::clamp(v, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max()))));
}

int sideRow(qint16 side)
{
    return side == 1 ? 1 : 2;
}

// The player a Play row is about: the leading number of its PlayerID, compared whole (player 12 is
// not player 123).
qint64 rowPlayerId(const dao::Recordset& rs)
{
    return qint64(platform::val(rs.field(F_PLAYER_ID).toString()));
}

} // namespace

GameStatus ScoringEngine::gameStatus() const
{
    return m_game.status;
}

void ScoringEngine::fmSetStatus(const QString& status)
{
    fmSetStatus(gameStatusFromText(status).value_or(GameStatus::None));
}

void ScoringEngine::fmSetStatus(GameStatus status)
{
    const bool final = status == GameStatus::Final;
    m_board.controls.mnuUnfinalize = final;
    m_board.controls.mnuFinalize = !final;
    m_board.changed(BoardPart::Controls);
    if (status == m_game.status) {
        return;
    }
    m_game.status = status;
    fmShowCount();
    if (status == GameStatus::None) {
        return;
    }
    APPGLOB::gmSetGameField(m_game.grsGame.get(), QStringLiteral("Status"), gameStatusText(status));
    if (final) {
        for (int i = 1; i <= SPOT_LAST; ++i) {
            m_board.lblOff[size_t(i)].clear();
        }
        m_board.changed(BoardPart::Runners);
        fmEnableControls(3);
    }
}

void ScoringEngine::restoreStatus(GameStatus status)
{
    if (m_game.status != status) {
        m_game.status = status;
        fmShowCount();
    }
}

void ScoringEngine::lblStatus_Change()
{
    const QString s = m_board.lblStatus;
    const bool inProg = s == gameStatusText(GameStatus::InProg);
    BoardControls& c = m_board.controls;
    c.cmdBall = inProg;
    c.cmdStrike = inProg;
    c.cmdFoul = inProg;
    c.cmdOut = inProg;
    c.cmdSubstitute = inProg;
    c.mnuPlay = inProg;
    c.mnuFinalize = true;
    if (s == gameStatusText(GameStatus::Final)) {
        c.mnuFinalize = false;
        c.mnuUnfinalize = true;
    }
    m_board.changed(BoardPart::Controls);
    if (!s.isEmpty()) {
        fmSetStatus(s);
    }
}

void ScoringEngine::fmStartHalfInning()
{
    const qint32 battingTeam = m_game.giHalf == 1 ? m_game.glVisitorTeamID : m_game.glHomeTeamID;
    const BoardLabel& pitcher = m_board.lblDef[1];
    inUnit([&] {
        fmAddPlay(QString(code::HALF_INNING),
            m_board.ssBattingOrder.textMatrix(0, LINEUP_NAME) + u' ' + QString::number(m_game.giInning),
            true,
            true,
            QString(),
            0,
            0,
            0,
            QString::number(battingTeam),
            0);
        fmAddPlay(QString(code::PITCHER),
            pitcher.caption + QStringLiteral(" Pitching"),
            true,
            true,
            pitcher.caption,
            0,
            0,
            0,
            QString::number(qint64(platform::val(pitcher.tag))),
            0);
    });
}

void ScoringEngine::fmClearScoreboard(bool resetGame)
{
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= RHE_LAST_INNING; ++col) {
            m_board.GrdRHE.setTextMatrix(row, col, QString());
        }
        for (int col = RHE_RUNS; col <= RHE_ERRORS; ++col) {
            m_board.GrdRHE.setTextMatrix(row, col, QStringLiteral("0"));
        }
    }
    m_board.changed(BoardPart::Scoreboard);
    if (resetGame && !m_replaying && m_game.grsGame && !m_game.grsGame->eof()) {
        dao::Recordset& game = *m_game.grsGame;
        game.edit();
        try {
            for (const char* column : {"AR", "AH", "AE", "HR", "HH", "HE"}) {
                game.setField(QString::fromLatin1(column), 0);
            }
            game.update();
        } catch (...) {
            game.cancelUpdate();
            throw;
        }
    }
}

void ScoringEngine::fmMarkLeftOnBase(qint16 spot)
{
    qint16 lob = fmGetLeftOnBase(m_game.giHalf);
    inUnit([&] {
        dao::Recordset& rs = plays();
        // Marks the half-inning's latest unmarked row of the player that matches; false when none does.
        const auto mark = [&](qint32 playerId, const auto& matches) {
            for (rs.moveLast(); !rs.eof(); rs.movePrevious()) {
                const QString codes = rs.field(F_CODES).toString().trimmed();
                if (codes.contains(u'T')) {
                    return false; // the half-inning starts here: nobody to mark
                }
                if (!codes.contains(u'*') && rowPlayerId(rs) == playerId && matches(codes)) {
                    rs.edit();
                    rs.setField(F_CODES, QString(codes + code::LEFT_ON_BASE));
                    rs.update();
                    if (!codes.contains(QStringLiteral("AB"))) {
                        ++lob; // the batter at the plate is marked but not counted
                    }
                    return true;
                }
            }
            return false;
        };
        for (qint16 label = SPOT_AT_BAT; label <= SPOT_THIRD; ++label) {
            if (label == spot || !m_board.lblOff[size_t(label)].visible) {
                continue;
            }
            const qint32 playerId = tagInfo(label).playerId;
            const bool marked
                = mark(playerId, [&](const QString&) { return rs.field(F_BASE_TO).toLongLong() == label; });
            if (!marked && label != SPOT_AT_BAT) {
                // A pinch runner whom no row put on his base came on through his substitution row.
                mark(playerId, [](const QString& codes) { return codes.contains(u'V'); });
            }
        }
        rs.moveLast();
    });
    fmSetLeftOnBase(m_game.giHalf, lob);
}

void ScoringEngine::fmClearLeftOnBase()
{
    inUnit([&] {
        dao::Recordset& rs = plays();
        for (rs.moveLast(); !rs.eof(); rs.movePrevious()) {
            QString codes = rs.field(F_CODES).toString().trimmed();
            if (codes.contains(u'T')) {
                break;
            }
            const qsizetype star = codes.indexOf(u'*');
            if (star >= 0) {
                codes.remove(star, 1);
                rs.edit();
                rs.setField(F_CODES, codes);
                rs.update();
            }
        }
        rs.moveLast();
    });
    recountLeftOnBase();
}

// Both sides' left on base from the "*" marks of the whole game, the way the replay counts them:
// each "T" row switches the batting side, a marked row that is not an at-bat row is one runner.
void ScoringEngine::recountLeftOnBase()
{
    dao::Recordset& rs = plays();
    qint16 counts[3] = {0, 0, 0};
    int half = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString codes = rs.field(F_CODES).toString();
        if (codes.contains(u'T')) {
            half = half == 1 ? 2 : 1;
        }
        if (half != 0 && codes.contains(u'*') && !codes.contains(QStringLiteral("AB"))) {
            ++counts[half];
        }
    }
    rs.moveLast();
    fmSetLeftOnBase(1, counts[1]);
    fmSetLeftOnBase(2, counts[2]);
}

// ---- Scoreboard cells ------------------------------------------------------------------------------

qint16 ScoringEngine::scoreboardValue(int row, int col) const
{
    return toInt16(platform::val(m_board.GrdRHE.textMatrix(row, col)));
}

// Writes one total cell of a side's scoreboard row, makes it the grid's current cell, and keeps
// the Game row's column in step when one is given.
void ScoringEngine::setScoreboardTotal(int row, int col, qint16 value, const QString& gameField)
{
    m_board.GrdRHE.setTextMatrix(row, col, QString::number(value));
    m_board.GrdRHE.row = row;
    m_board.GrdRHE.col = col;
    m_board.changed(BoardPart::Scoreboard);
    if (!gameField.isEmpty() && !m_replaying) {
        APPGLOB::gmSetGameField(m_game.grsGame.get(), gameField, value);
    }
}

void ScoringEngine::addToScoreboardTotal(int row, int col, qint16 delta, const QString& gameField)
{
    setScoreboardTotal(row, col, toInt16(double(scoreboardValue(row, col)) + delta), gameField);
}

void ScoringEngine::fmAddRuns(qint16 inning, qint16 side, qint16 runs)
{
    const int row = sideRow(side);
    // Innings past the last scoreboard column still count in the total, once.
    if (inning >= 1 && inning <= RHE_LAST_INNING) {
        const qint16 v = toInt16(double(scoreboardValue(row, inning)) + runs);
        m_board.GrdRHE.setTextMatrix(row, inning, v == 0 ? QString() : QString::number(v));
    }
    addToScoreboardTotal(row, RHE_RUNS, runs, row == 1 ? QStringLiteral("AR") : QStringLiteral("HR"));
}

void ScoringEngine::fmAddHits(qint16 side, qint16 count)
{
    const int row = sideRow(side);
    addToScoreboardTotal(row, RHE_HITS, count, row == 1 ? QStringLiteral("AH") : QStringLiteral("HH"));
}

void ScoringEngine::fmAddErrors(qint16 side, qint16 count)
{
    const int row = sideRow(side);
    addToScoreboardTotal(row, RHE_ERRORS, count, row == 1 ? QStringLiteral("AE") : QStringLiteral("HE"));
}

void ScoringEngine::fmSetLeftOnBase(qint16 side, qint16 count)
{
    setScoreboardTotal(sideRow(side), RHE_LOB, count, QString());
}

qint16 ScoringEngine::fmGetLeftOnBase(qint16 side)
{
    const int row = sideRow(side);
    m_board.GrdRHE.row = row;
    m_board.GrdRHE.col = RHE_LOB;
    return scoreboardValue(row, RHE_LOB);
}

// ---- Play-entry control states -----------------------------------------------------------------------

namespace {

// What a play-entry state does to one control: switch it on or off, leave it as it is, or switch
// it on only while the status caption reads "In Prog" (and leave it otherwise).
enum class Effect
{
    On,
    Off,
    Kept,
    InProg
};

struct ControlRule
{
    bool BoardControls::*control;
    Effect state[4]; // play-entry states 0 to 3
};

constexpr Effect ON = Effect::On;
constexpr Effect OFF = Effect::Off;
constexpr Effect KEPT = Effect::Kept;
constexpr Effect IN_PROG = Effect::InProg;

// The whole state table; every control not listed (the Help menu among them) keeps its state.
const ControlRule CONTROL_RULES[] = {
    {&BoardControls::cmdBall, {OFF, ON, OFF, OFF}},
    {&BoardControls::cmdStrike, {OFF, ON, OFF, OFF}},
    {&BoardControls::cmdFoul, {OFF, ON, OFF, OFF}},
    {&BoardControls::cmdOut, {OFF, ON, OFF, OFF}},
    {&BoardControls::cmdSubstitute, {IN_PROG, IN_PROG, OFF, OFF}},
    {&BoardControls::mnuGame, {ON, ON, OFF, ON}},
    {&BoardControls::mnuTeam, {ON, ON, OFF, ON}},
    {&BoardControls::mnuLeague, {ON, ON, OFF, ON}},
    {&BoardControls::mnuPlay, {IN_PROG, IN_PROG, OFF, KEPT}},
    {&BoardControls::mnuEvents, {ON, ON, OFF, ON}},
    {&BoardControls::mnuWindow, {ON, ON, OFF, ON}},
    {&BoardControls::mnuMaint, {ON, ON, OFF, ON}},
    {&BoardControls::mnuFile, {ON, ON, OFF, KEPT}},
    {&BoardControls::mnuReports, {ON, ON, OFF, ON}},
    {&BoardControls::mnuUndo, {ON, ON, OFF, OFF}},
};

} // namespace

void ScoringEngine::fmEnableControls(qint16 state)
{
    if (state >= 0 && state <= 3) {
        const bool inProg = m_board.lblStatus == gameStatusText(GameStatus::InProg);
        for (const ControlRule& rule : CONTROL_RULES) {
            bool& enabled = m_board.controls.*rule.control;
            switch (rule.state[state]) {
            case Effect::On:
                enabled = true;
                break;
            case Effect::Off:
                enabled = false;
                break;
            case Effect::InProg:
                if (inProg) {
                    enabled = true;
                }
                break;
            case Effect::Kept:
                break;
            }
        }
    }
    // A state outside 0 to 3 switches nothing but is recorded all the same.
    m_board.iPlayEntryState = state;
    m_board.changed(BoardPart::Controls);
}

void ScoringEngine::fmEnablePitchButtons(bool& enable)
{
    if (closesPlayEntry(gameStatus())) {
        enable = false;
    }
    BoardControls& c = m_board.controls;
    c.cmdBall = c.cmdStrike = c.cmdFoul = c.cmdOut = enable;
    m_board.changed(BoardPart::Controls);
}

} // namespace scoring
