#include "ReplayFixture.h"

#include <memory>

#include "frame/AppGlob.h"
#include "platform/dao/Recordset.h"
#include "scoring/ScoringEngine.h"

namespace scoringtest {

namespace {

QString label(const scoring::BoardLabel& l)
{
    return l.visible ? l.caption + QStringLiteral(" | ") + l.tag : QStringLiteral("-");
}

QString gridRow(const scoring::BoardGrid& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c) {
        cells << grid.textMatrix(row, c);
    }
    return cells.join(u'|');
}

QString pitchers(const std::vector<scoring::BoardModel::PitcherEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        out << QStringLiteral("%1 by row %2").arg(e.playerId).arg(e.playRowId);
    }
    return out.join(QStringLiteral(", "));
}

// The shared state of the current game, moved aside while another engine loads the game.
class CurrentGameAside
{
public:
    CurrentGameAside()
        : m_game(std::move(APPGLOB::grsGame))
        , m_visitor(std::move(APPGLOB::grsVisitorTeam))
        , m_home(std::move(APPGLOB::grsHomeTeam))
        , m_plays(std::move(APPGLOB::grsPlays))
    {
    }

    ~CurrentGameAside()
    {
        using namespace APPGLOB;
        grsGame = std::move(m_game);
        grsVisitorTeam = std::move(m_visitor);
        grsHomeTeam = std::move(m_home);
        grsPlays = std::move(m_plays);
        glCurrentGameID = m_gameId;
        gsGameStatus = m_status;
        giHalf = m_half;
        giInning = m_inning;
        glVisitorTeamID = m_visitorId;
        glHomeTeamID = m_homeId;
        gsVisitorName = m_visitorName;
        gsHomeName = m_homeName;
        giGameInnings = m_gameInnings;
        gsHomeSide = m_homeSide;
        glVisitorBackColor = m_colors[0];
        glVisitorForeColor = m_colors[1];
        glHomeBackColor = m_colors[2];
        glHomeForeColor = m_colors[3];
        giBatterSeq = m_batterSeq;
        giVisitorBatterSlot = m_slots[0];
        giHomeBatterSlot = m_slots[1];
        giVisitorBatters = m_batters[0];
        giHomeBatters = m_batters[1];
        giVisitorPitcherNum = m_pitcher[0];
        giVisitorPitcherPitches = m_pitcher[1];
        giVisitorPitcherBalls = m_pitcher[2];
        giVisitorPitcherStrikes = m_pitcher[3];
        giHomePitcherNum = m_pitcher[4];
        giHomePitcherPitches = m_pitcher[5];
        giHomePitcherBalls = m_pitcher[6];
        giHomePitcherStrikes = m_pitcher[7];
        gbInningRecapPending = m_recapPending;
    }

    CurrentGameAside(const CurrentGameAside&) = delete;
    CurrentGameAside& operator=(const CurrentGameAside&) = delete;

private:
    std::unique_ptr<dao::Recordset> m_game;
    std::unique_ptr<dao::Recordset> m_visitor;
    std::unique_ptr<dao::Recordset> m_home;
    std::unique_ptr<dao::Recordset> m_plays;
    qint32 m_gameId = APPGLOB::glCurrentGameID;
    QString m_status = APPGLOB::gsGameStatus;
    qint16 m_half = APPGLOB::giHalf;
    qint16 m_inning = APPGLOB::giInning;
    qint32 m_visitorId = APPGLOB::glVisitorTeamID;
    qint32 m_homeId = APPGLOB::glHomeTeamID;
    QString m_visitorName = APPGLOB::gsVisitorName;
    QString m_homeName = APPGLOB::gsHomeName;
    qint16 m_gameInnings = APPGLOB::giGameInnings;
    QString m_homeSide = APPGLOB::gsHomeSide;
    qint32 m_colors[4] = {
        APPGLOB::glVisitorBackColor, APPGLOB::glVisitorForeColor, APPGLOB::glHomeBackColor, APPGLOB::glHomeForeColor};
    qint16 m_batterSeq = APPGLOB::giBatterSeq;
    qint16 m_slots[2] = {APPGLOB::giVisitorBatterSlot, APPGLOB::giHomeBatterSlot};
    qint16 m_batters[2] = {APPGLOB::giVisitorBatters, APPGLOB::giHomeBatters};
    qint16 m_pitcher[8] = {APPGLOB::giVisitorPitcherNum,
        APPGLOB::giVisitorPitcherPitches,
        APPGLOB::giVisitorPitcherBalls,
        APPGLOB::giVisitorPitcherStrikes,
        APPGLOB::giHomePitcherNum,
        APPGLOB::giHomePitcherPitches,
        APPGLOB::giHomePitcherBalls,
        APPGLOB::giHomePitcherStrikes};
    bool m_recapPending = APPGLOB::gbInningRecapPending;
};

} // namespace

BoardState captureBoard(const scoring::ScoringEngine& engine)
{
    const scoring::BoardModel& b = engine.board();
    BoardState s;
    for (int spot = 1; spot <= scoring::SPOT_LAST; ++spot) {
        s.insert(QStringLiteral("lblOff(%1)").arg(spot), label(b.lblOff[size_t(spot)]));
        if (spot >= scoring::SPOT_PENDING_FIRST && b.lblOff[size_t(spot)].visible) {
            s.insert(QStringLiteral("pending(%1)").arg(spot),
                QStringLiteral("to %1%2")
                    .arg(b.iPendingTarget[size_t(spot)])
                    .arg(b.bPendingForced[size_t(spot)] ? QStringLiteral(" forced") : QString()));
        }
    }
    for (int pos = 1; pos <= scoring::FIELDER_COUNT; ++pos) {
        s.insert(QStringLiteral("lblDef(%1)").arg(pos), label(b.lblDef[size_t(pos)]));
    }
    s.insert(QStringLiteral("count"),
        QStringLiteral("%1-%2, %3 out [%4|%5|%6]")
            .arg(b.iBalls)
            .arg(b.iStrikes)
            .arg(b.iOuts)
            .arg(b.lblBalls, b.lblStrikes, b.lblOuts));
    s.insert(QStringLiteral("status"), b.lblStatus + u'/' + APPGLOB::gsGameStatus);
    s.insert(QStringLiteral("inning"), QStringLiteral("%1 half %2").arg(APPGLOB::giInning).arg(APPGLOB::giHalf));
    // A side that has not batted yet holds slot 0, which the next batter reads as slot 1.
    const auto slot = [](qint16 value) {
        return value == 0 ? qint16(1) : value;
    };
    s.insert(QStringLiteral("batters"),
        QStringLiteral("seq %1, slots %2/%3, up %4")
            .arg(APPGLOB::giBatterSeq)
            .arg(slot(APPGLOB::giVisitorBatterSlot))
            .arg(slot(APPGLOB::giHomeBatterSlot))
            .arg(b.iBattersUp));
    s.insert(QStringLiteral("playEntry"), QString::number(b.iPlayEntryState));
    s.insert(QStringLiteral("lblgameid"), b.lblgameid);
    s.insert(QStringLiteral("caption"), b.Caption);
    for (int r = 0; r < b.GrdRHE.rows(); ++r) {
        s.insert(QStringLiteral("GrdRHE(%1)").arg(r), gridRow(b.GrdRHE, r));
    }
    for (const auto& [name, grid] :
        {std::pair<const char*, const scoring::BoardGrid*> {"ssBattingOrder", &b.ssBattingOrder},
            std::pair<const char*, const scoring::BoardGrid*> {"ssDefense", &b.ssDefense}}) {
        for (int r = 0; r < grid->rows(); ++r) {
            s.insert(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(r), gridRow(*grid, r));
        }
    }

    const struct
    {
        const char* name;
        const scoring::BoardGrid& grid;
        qint16 rows;
        qint32 current;
        const std::vector<scoring::BoardModel::PitcherEntry>& entries;
        int totals;
        qint16 num, pitches, balls, strikes;
    } sides[] = {{"away",
                     b.grdAwayPitch,
                     b.iVisitorPitcherRows,
                     b.visitorPitcherId,
                     b.visitorPitchers,
                     2,
                     APPGLOB::giVisitorPitcherNum,
                     APPGLOB::giVisitorPitcherPitches,
                     APPGLOB::giVisitorPitcherBalls,
                     APPGLOB::giVisitorPitcherStrikes},
        {"home",
            b.grdHomePitch,
            b.iHomePitcherRows,
            b.homePitcherId,
            b.homePitchers,
            0,
            APPGLOB::giHomePitcherNum,
            APPGLOB::giHomePitcherPitches,
            APPGLOB::giHomePitcherBalls,
            APPGLOB::giHomePitcherStrikes}};

    for (const auto& side : sides) {
        const QString name = QLatin1String(side.name);
        s.insert(name + QStringLiteral(" pitchers"),
            QStringLiteral("%1 rows, current %2: %3").arg(side.rows).arg(side.current).arg(pitchers(side.entries)));
        s.insert(name + QStringLiteral(" current"),
            QStringLiteral("#%1 %2 P %3 B %4 S").arg(side.num).arg(side.pitches).arg(side.balls).arg(side.strikes));
        for (int r = 1; r <= side.rows; ++r) {
            const auto total = [&](int column) {
                const auto& v = b.iPitcherTotals[size_t(column)];
                return size_t(r) < v.size() ? v[size_t(r)] : qint16(0);
            };
            s.insert(name + QStringLiteral(" pitcher %1").arg(r),
                gridRow(side.grid, r)
                    + QStringLiteral(" W %1 K %2").arg(total(side.totals)).arg(total(side.totals + 1)));
        }
    }
    QStringList log;
    for (const auto& item : b.lstPlayLog.items()) {
        QString text = item.text;
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        if (!text.trimmed().isEmpty()) {
            log << QStringLiteral("%1: %2").arg(item.itemData).arg(text);
        }
    }
    s.insert(QStringLiteral("play log"), log.join(u'\n'));
    return s;
}

BoardState reloadedBoard(qint32 gameId)
{
    CurrentGameAside aside;
    APPGLOB::glCurrentGameID = 0;
    APPGLOB::gsGameStatus.clear();
    scoring::ScoringEngine fresh;
    fresh.fmLoadGame(gameId);
    BoardState state = captureBoard(fresh);
    fresh.board().rsBattingOrder.reset();
    fresh.board().rsDefense.reset();
    return state;
}

QString playRowText(const testsupport::ScriptedGame::PlayRow& r)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(r.codes, r.desc)
        .arg(r.num)
        .arg(r.baseFrom)
        .arg(r.baseTo)
        .arg(r.pos)
        .arg(r.playerId)
        .arg(r.battingOrder);
}

QStringList boardDifferences(const BoardState& live, const BoardState& reloaded)
{
    QStringList out;
    QStringList keys = live.keys();
    for (const QString& k : reloaded.keys()) {
        if (!keys.contains(k)) {
            keys << k;
        }
    }
    for (const QString& k : keys) {
        const QString a = live.value(k, QStringLiteral("<none>"));
        const QString b = reloaded.value(k, QStringLiteral("<none>"));
        if (a != b) {
            out << k + QStringLiteral(": ") + a + QStringLiteral("  |  ") + b;
        }
    }
    return out;
}

} // namespace scoringtest
