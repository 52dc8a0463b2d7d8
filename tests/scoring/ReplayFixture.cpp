/*
 * Flattens a scoring engine's board and current game into a keyed map of display strings, so that
 * a live engine and a freshly reloaded one can be compared entry by entry. captureBoard walks
 * labels, counts, grids, pitcher tables and the play log, and writes each under a fixed key.
 * reloadedBoard builds a second engine from the saved game id and captures it in the same way.
 * boardDifferences then reports every key whose two values disagree. playRowText renders one
 * scripted play row as a single pipe-joined line.
 */
#include "ReplayFixture.h"

#include "frame/AppGlob.h"
#include "platform/dao/Recordset.h"
#include "scoring/ScoringEngine.h"

namespace scoringtest {

namespace {

// Hidden labels all collapse to "-", so a hidden label's caption or tag never shows up as a
// difference.
QString label(const scoring::BoardLabel& l)
{
    return l.visible ? l.caption + QStringLiteral(" | ") + l.tag : QStringLiteral("-");
}

// Joins every column of one row with '|'; a grid with no columns yields an empty string.
QString gridRow(const scoring::BoardGrid& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c) {
        cells << grid.textMatrix(row, c);
    }
    return cells.join(u'|');
}

// Each entry becomes "id by row n", joined with commas; an empty list gives an empty string.
QString pitchers(const std::vector<scoring::BoardModel::PitcherEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        out << QStringLiteral("%1 by row %2").arg(e.playerId).arg(e.playRowId);
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

BoardState captureBoard(const scoring::ScoringEngine& engine)
{
    const scoring::BoardModel& b = engine.board();
    const scoring::CurrentGame& g = engine.game();
    BoardState s;
    // Spots start at 1, so index 0 of lblOff is never captured.
    for (int spot = 1; spot <= scoring::SPOT_LAST; ++spot) {
        s.insert(QStringLiteral("lblOff(%1)").arg(spot), label(b.lblOff[size_t(spot)]));
        // A pending entry is written only for a visible spot at or past SPOT_PENDING_FIRST, so a
        // hidden spot's leftover target and forced flag produce no key.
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
    // The three-argument arg call fills %4, %5 and %6 in one step, giving for example "2-1, 1 out
    // [B|S|O]".
    s.insert(QStringLiteral("count"),
        QStringLiteral("%1-%2, %3 out [%4|%5|%6]")
            .arg(b.iBalls)
            .arg(b.iStrikes)
            .arg(b.iOuts)
            .arg(b.lblBalls, b.lblStrikes, b.lblOuts));
    s.insert(QStringLiteral("status"), b.lblStatus + u'/' + g.gsGameStatus());
    s.insert(QStringLiteral("inning"), QStringLiteral("%1 half %2").arg(g.giInning).arg(g.giHalf));
    // A side that has not batted yet holds slot 0, which the next batter reads as slot 1.
    const auto slot = [](qint16 value) {
        return value == 0 ? qint16(1) : value;
    };
    s.insert(QStringLiteral("batters"),
        QStringLiteral("seq %1, slots %2/%3, up %4")
            .arg(g.giBatterSeq)
            .arg(slot(g.giVisitorBatterSlot))
            .arg(slot(g.giHomeBatterSlot))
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

    // In this table, totals is the iPitcherTotals column that holds walks, and strikeouts are read
    // from the next column: 2 and 3 for away, 0 and 1 for home.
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
                     g.giVisitorPitcherNum,
                     g.giVisitorPitcherPitches,
                     g.giVisitorPitcherBalls,
                     g.giVisitorPitcherStrikes},
        {"home",
            b.grdHomePitch,
            b.iHomePitcherRows,
            b.homePitcherId,
            b.homePitchers,
            0,
            g.giHomePitcherNum,
            g.giHomePitcherPitches,
            g.giHomePitcherBalls,
            g.giHomePitcherStrikes}};

    for (const auto& side : sides) {
        const QString name = QLatin1String(side.name);
        s.insert(name + QStringLiteral(" pitchers"),
            QStringLiteral("%1 rows, current %2: %3").arg(side.rows).arg(side.current).arg(pitchers(side.entries)));
        s.insert(name + QStringLiteral(" current"),
            QStringLiteral("#%1 %2 P %3 B %4 S").arg(side.num).arg(side.pitches).arg(side.balls).arg(side.strikes));
        // Grid row 0 is skipped, so only rows 1 to the side's pitcher row count are compared.
        for (int r = 1; r <= side.rows; ++r) {
            const auto total = [&](int column) {
                const auto& v = b.iPitcherTotals[size_t(column)];
                // A row past the end of a totals column reads as 0 instead of indexing out of
                // range; with a column of size 3, row 3 gives 0.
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
        // Trailing padding is stripped so that width differences alone do not count as mismatches,
        // and entries that are only blanks are dropped.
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

// Builds the comparison side by loading the saved game into a separate engine and capturing it
// with the same rules as the live board.
BoardState reloadedBoard(qint32 gameId)
{
    // The fresh engine owns a current game of its own; the live engine's is left as it is.
    scoring::ScoringEngine fresh;
    fresh.fmLoadGame(gameId);
    BoardState state = captureBoard(fresh);
    // Both recordsets are reset only after captureBoard has copied everything it reads into the
    // returned state.
    fresh.board().rsBattingOrder.reset();
    fresh.board().rsDefense.reset();
    return state;
}

QString playRowText(const testsupport::ScriptedGame::PlayRow& r)
{
    // Fields appear in this order: codes, desc, num, baseFrom, baseTo, pos, playerId and
    // battingOrder.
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
    // Keys are the union of both maps, with the live keys first and then those found only in the
    // reloaded map.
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
            // Each difference reads "key: live  |  reloaded", for example "count: 2-1, 1 out [..]
            // |  2-2, 1 out [..]".
            out << k + QStringLiteral(": ") + a + QStringLiteral("  |  ") + b;
        }
    }
    return out;
}

} // namespace scoringtest
