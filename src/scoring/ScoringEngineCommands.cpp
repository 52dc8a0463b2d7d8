// The Play menu's own plays: skip batter, switch innings and the tie-break rule.

#include "frame/AppGlob.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Recordset.h"
#include "scoring/InningRecapPort.h"
#include "scoring/Notice.h"
#include "scoring/ScoringEngineUnit.h"

namespace scoring {

namespace {

bool playMenuOpen(const ScoringEngine& engine)
{
    const CurrentGame& game = engine.game();
    return game.glCurrentGameID != 0 && game.grsPlays && game.status == GameStatus::InProg;
}

} // namespace

void ScoringEngine::mnuPlaySkip_Click()
{
    fmSkipBatter();
}

void ScoringEngine::fmSkipBatter()
{
    if (!playMenuOpen(*this)) {
        return;
    }
    const auto& off = m_board.lblOff;
    if (off[SPOT_AT_BAT].visible) {
        scoring::notice(QStringLiteral("You cannot skip a future batter while someone is at bat"));
        return;
    }
    if (!off[SPOT_DUE_UP].visible) {
        return; // nobody is due up: there is no batter to skip
    }
    if (platform::msgBox(
            QStringLiteral("Skip batter # ") + off[SPOT_DUE_UP].caption + u'?', platform::MsgButtons::YesNo)
        != platform::MsgAnswer::Yes) {
        return;
    }
    inPlayUnit([&] {
        fmApplyPlay(PlayAnswer {.playIndex = APPGLOB::giSkipBatterPlay, .fromBase = SPOT_DUE_UP});
        fmNextOnDeck(1);
    });
}

void ScoringEngine::mnuSwitchInnings_Click()
{
    if (!playMenuOpen(*this)) {
        return;
    }
    if (platform::msgBox(QStringLiteral("Switch Innings? "), platform::MsgButtons::YesNo, platform::MsgIcon::Question)
        != platform::MsgAnswer::Yes) {
        return;
    }
    const int outs = 3 - m_board.iOuts;
    // All the outs are one unit: the half-inning ends whole or not at all.
    inPlayUnit([&] {
        for (int i = 1; i <= outs; ++i) {
            fmApplyPlay(PlayAnswer {.playIndex = i == 1 ? APPGLOB::giSwitchOutFirstPlay : APPGLOB::giSwitchOutNextPlay,
                .fromBase = SPOT_DUE_UP});
        }
    });
    if (APPGLOB::giInningRecap != 0 && APPGLOB::gbInningRecapPending && m_inningRecap) {
        m_inningRecap->showInningRecap(*this);
    }
}

bool ScoringEngine::tieBreakInThisHalfInning()
{
    dao::Recordset& rs = plays();
    bool found = false;
    for (rs.moveLast(); !rs.eof(); rs.movePrevious()) {
        const QString codes = rs.field(QStringLiteral("Codes")).toString();
        if (codes.contains(u'T')) {
            break;
        }
        if (codes.contains(u'8')) {
            found = true;
            break;
        }
    }
    rs.moveLast();
    return found;
}

void ScoringEngine::mnuTieBreak_Click()
{
    if (!playMenuOpen(*this)) {
        return;
    }
    // Once per half-inning, before the batter after the lead-off comes up: a second tie break
    // would put a batter on second who is already there.
    if (m_board.iBattersUp >= 2 || tieBreakInThisHalfInning()) {
        scoring::notice(
            QStringLiteral("International Tie Break Rule:") + QChar(13) + QStringLiteral("   cannot be executed now."));
        return;
    }
    if (platform::msgBox(QStringLiteral("Apply International Tie Break Rule? "),
            platform::MsgButtons::YesNo,
            platform::MsgIcon::Question)
        != platform::MsgAnswer::Yes) {
        return;
    }
    inPlayUnit([&] {
        const QString pitcherTag = u'(' + QString::number(qint64(platform::val(m_board.lblDef[1].tag))) + u')';
        m_board.lblOff[SPOT_DUE_UP].visible = false; // so that the batter before him can be brought up
        fmNextOnDeck(-1);
        fmApplyPlay(PlayAnswer {.playIndex = APPGLOB::giTieBreakPlay,
            .fromBase = SPOT_DUE_UP,
            .toBase = SPOT_SECOND,
            .pitcherTag = pitcherTag});
        fmNextOnDeck(1);
        m_board.iBattersUp = 1; // as if only the lead-off had come up
    });
}

} // namespace scoring
