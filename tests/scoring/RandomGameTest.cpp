// Seeded random games: every command is one the scoring board would offer at that moment (its drop
// and out rules, its enabled buttons and menus), and after each one the live board must equal a
// fresh load of the game, keep its invariants, and show no message box the command does not ask.
// A command that opens a play group is undone (rows and board as before) and done again.

#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "ReplayFixture.h"
#include "board/DragRules.h"
#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "scoring/GameStatus.h"
#include "scoring/PlayPanelAnswer.h"
#include "scoring/RunnerTag.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

#ifndef TV_RANDOM_GAME_SEEDS
#define TV_RANDOM_GAME_SEEDS 4
#endif
#ifndef TV_RANDOM_GAME_COMMANDS
#define TV_RANDOM_GAME_COMMANDS 200
#endif

namespace scoringtest {
namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_DUE_UP;
using scoring::SPOT_LAST;
using testsupport::PanelChoice;
using testsupport::ScriptedGame;

struct Command
{
    enum class Kind
    {
        BatterUp,
        Pitch,
        Drag,
        Skip,
        SwitchInnings,
        TieBreak,
        Undo,
        Substitute,
    };

    Kind kind = Kind::BatterUp;
    QChar pitch {};
    qint16 from = 0;
    qint16 to = 0;
    QList<ScriptedGame::Substitution> changes {};
    std::optional<PanelChoice> choice {}; // the panel's answer once asked, given again on a redo

    // The command as a line of the scenario table's script.
    QString text() const
    {
        QString panel;
        if (choice) {
            const PanelChoice& c = *choice;
            panel = c.play.isEmpty() ? QStringLiteral(" (cancelled)")
                                     : QStringLiteral(" {\"%1\" #%2 def \"%3\" err \"%4\"%5%6%7%8%9}")
                                           .arg(c.play)
                                           .arg(c.nth)
                                           .arg(c.defense, c.errors)
                                           .arg(c.error ? QStringLiteral(" error") : QString())
                                           .arg(c.rbi ? QStringLiteral(" rbi") : QString())
                                           .arg(c.unearned ? QStringLiteral(" unearned") : QString())
                                           .arg(c.doublePlay ? QStringLiteral(" dp") : QString())
                                           .arg(c.comment.isEmpty() ? QString() : QStringLiteral(" comment"));
        }
        switch (kind) {
        case Kind::BatterUp:
            return QStringLiteral("up");
        case Kind::Pitch:
            return QStringLiteral("pitch ") + pitch + panel;
        case Kind::Drag:
            return QStringLiteral("play %1 -> %2").arg(from).arg(to) + panel;
        case Kind::Skip:
            return QStringLiteral("skip");
        case Kind::SwitchInnings:
            return QStringLiteral("switch innings");
        case Kind::TieBreak:
            return QStringLiteral("tie break");
        case Kind::Undo:
            return QStringLiteral("undo");
        case Kind::Substitute: {
            QStringList parts;
            for (const auto& c : changes) {
                parts << QStringLiteral("{%1, %2, %3}").arg(c.playerId).arg(c.ord).arg(c.pos);
            }
            return QStringLiteral("substitute ") + parts.join(QStringLiteral(", "));
        }
        }
        return QString();
    }
};

bool isOpen(const ScriptedGame::PlayRow& r)
{
    return r.desc.trimmed().isEmpty();
}

// The rows without keys, open rows at the end left out (the writer appends them as it needs them).
QStringList rowTexts(const QList<ScriptedGame::PlayRow>& rows)
{
    qsizetype n = rows.size();
    while (n > 0 && isOpen(rows.at(n - 1))) {
        --n;
    }
    QStringList out;
    for (qsizetype i = 0; i < n; ++i) {
        out << playRowText(rows.at(i));
    }
    return out;
}

// The row where Undo's walk stops (the first row it takes back), or -1: later rows without text,
// runners scoring, forced runners and comments belong to the play before them, start rows are
// crossed, substitutions written together are a group.
qsizetype undoStart(const QList<ScriptedGame::PlayRow>& rows)
{
    bool inGroup = false;
    qsizetype groupFirst = -1;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const ScriptedGame::PlayRow& r = rows.at(i);
        if (isOpen(r)) {
            continue;
        }
        const bool substitution = r.codes.contains(u'V') || r.codes.contains(u'D');
        if (inGroup) {
            if (substitution) {
                groupFirst = i;
                continue;
            }
            return groupFirst;
        }
        const bool runnerScoring = r.codes.contains(u'R') && !r.codes.contains(u'4');
        if (substitution) {
            inGroup = true;
            groupFirst = i;
        } else if (!runnerScoring && (r.codes.contains(u'P') || r.codes.contains(u'T'))) {
            continue;
        } else if (!runnerScoring && !r.codes.contains(u'F') && !r.codes.contains(u'+')) {
            return i;
        }
    }
    return -1;
}

// The first row a command wrote: a new row, or the open row it filled.
qsizetype firstWritten(const QList<ScriptedGame::PlayRow>& before, const QList<ScriptedGame::PlayRow>& after)
{
    QHash<qint64, bool> open;
    for (const auto& r : before) {
        open.insert(r.id, isOpen(r));
    }
    for (qsizetype i = 0; i < after.size(); ++i) {
        const auto& r = after.at(i);
        const auto known = open.constFind(r.id);
        if (isOpen(r)) {
            continue;
        }
        if (known == open.constEnd() || known.value()) {
            return i;
        }
    }
    return -1;
}

class RandomGame
{
public:
    RandomGame(quint32 seed, testsupport::MsgBoxScript& boxes)
        : m_rng(seed)
        , m_seed(seed)
        , m_boxes(boxes)
    {
        m_game.onPlay = [this](scoring::ScoringEngine&, const ScriptedGame::PlayRequest& request) {
            return answer(request);
        };
        m_boxes.onFailure = [this](const QString& m) {
            m_problems << QStringLiteral("unexpected box: ") + m;
        };
        m_game.makeCurrent();
        m_game.engine().fmSetStatus(scoring::GameStatus::InProg);
        m_game.makeCurrent();
    }

    ~RandomGame()
    {
        m_boxes.onFailure = nullptr;
    }

    RandomGame(const RandomGame&) = delete;
    RandomGame& operator=(const RandomGame&) = delete;

    // Plays up to n commands; returns the commands run clean, or fails with the seed and the list.
    int play(int n)
    {
        for (int i = 0; i < n; ++i) {
            Command c = next();
            m_current = &c;
            const auto rowsBefore = m_game.playRows();
            const BoardState boardBefore = captureBoard(m_game.engine());
            run(c);
            m_done << c.text();
            check(QStringLiteral("after the command"));
            const auto rowsAfter = m_game.playRows();
            const qsizetype first = firstWritten(rowsBefore, rowsAfter);
            if (m_problems.isEmpty() && c.kind != Command::Kind::Undo && first >= 0 && undoStart(rowsAfter) == first) {
                const BoardState boardAfter = captureBoard(m_game.engine());
                Command undo;
                undo.kind = Command::Kind::Undo;
                run(undo);
                if (rowTexts(m_game.playRows()) != rowTexts(rowsBefore)) {
                    m_problems << QStringLiteral("undo left other rows than before the command:\n  ")
                            + rowTexts(m_game.playRows()).join(QStringLiteral("\n  ")) + QStringLiteral("\nbefore:\n  ")
                            + rowTexts(rowsBefore).join(QStringLiteral("\n  "));
                }
                const QStringList differences = boardDifferences(captureBoard(m_game.engine()), boardBefore);
                if (!differences.isEmpty()) {
                    m_problems << QStringLiteral("undo left another board than before the command: ")
                            + differences.join(QStringLiteral("; "));
                }
                check(QStringLiteral("after its undo"));
                run(c);
                check(QStringLiteral("after doing it again"));
                const QStringList redone
                    = boardDifferences(withoutKeys(captureBoard(m_game.engine())), withoutKeys(boardAfter));
                if (!redone.isEmpty()) {
                    m_problems << QStringLiteral("doing it again gives another board: ") + redone.join(u';');
                }
            }
            m_current = nullptr;
            if (!m_problems.isEmpty()) {
                ADD_FAILURE() << "seed " << m_seed << ", command " << i + 1 << ":\n"
                              << m_problems.join(u'\n').toStdString() << "\ncommands:\n"
                              << m_done.join(u'\n').toStdString();
                return i;
            }
        }
        return n;
    }

private:
    int pick(int n)
    {
        return int(m_rng() % quint32(n));
    }

    bool chance(int percent)
    {
        return pick(100) < percent;
    }

    // The play log's row keys change when a command is done again, and a record written after the
    // undo starts a new blank row (its text a blank longer).
    static BoardState withoutKeys(BoardState s)
    {
        QStringList lines = s.value(QStringLiteral("play log")).split(u'\n');
        for (QString& line : lines) {
            line = line.mid(line.indexOf(u':') + 1).trimmed();
        }
        s.insert(QStringLiteral("play log"), lines.join(u'\n'));
        for (const char* side : {"away pitchers", "home pitchers"}) {
            QString v = s.value(QLatin1String(side));
            v = v.left(v.indexOf(u':'));
            s.insert(QLatin1String(side), v);
        }
        return s;
    }

    board::BoardRulesState rulesState()
    {
        const scoring::BoardModel& b = m_game.board();
        board::BoardRulesState s;
        for (int i = 1; i <= SPOT_LAST; ++i) {
            s.lblOff[size_t(i)].visible = b.lblOff[size_t(i)].visible;
            s.lblOff[size_t(i)].seq = scoring::RunnerTag::parse(b.lblOff[size_t(i)].tag, 0).tag.sequence;
            s.lblOff[size_t(i)].caption = b.lblOff[size_t(i)].caption;
        }
        s.iPlayEntryState = b.iPlayEntryState;
        s.iPendingTarget = b.iPendingTarget;
        s.bPlayWriterBusy = b.bPlayWriterBusy;
        s.giBatterSeq = m_game.current().giBatterSeq;
        s.lblStatus = b.lblStatus;
        return s;
    }

    Command next()
    {
        const scoring::BoardModel& b = m_game.board();
        const board::BoardRulesState state = rulesState();
        const board::PlateLabels plate;
        std::vector<std::pair<int, Command>> offered;
        const auto offer = [&offered](int weight, Command c) {
            offered.emplace_back(weight, std::move(c));
        };
        const auto drop = [&](board::DropDecision d) {
            Command c;
            if (d.outcome == board::DropOutcome::BatterUp) {
                c.kind = Command::Kind::BatterUp;
                offer(30, c);
            } else if (d.outcome == board::DropOutcome::Play) {
                c.kind = Command::Kind::Drag;
                c.from = d.fromSpot;
                c.to = d.toSpot;
                offer(d.fromSpot == SPOT_AT_BAT ? 6 : 4, c);
            }
        };
        for (qint16 source = 1; source <= SPOT_LAST; ++source) {
            if (!b.lblOff[size_t(source)].visible) {
                continue;
            }
            for (qint16 target = SPOT_AT_BAT; target <= scoring::SPOT_SCORED; ++target) {
                drop(board::baseRule(state, target, source, 0, plate));
            }
            drop(board::outRule(state, source));
        }
        const bool inProg = b.lblStatus == scoring::gameStatusText(scoring::GameStatus::InProg);
        if (b.controls.cmdBall && inProg && b.iPlayEntryState == 1) {
            for (const auto& [letter, weight] : {std::pair {u'B', 24}, {u'S', 18}, {u'F', 8}, {u'O', 5}}) {
                Command c;
                c.kind = Command::Kind::Pitch;
                c.pitch = QChar(letter);
                offer(weight, c);
            }
        }
        if (b.controls.mnuPlay && inProg && b.iPlayEntryState != 2) {
            offer(2, Command {Command::Kind::Skip});
            offer(1, Command {Command::Kind::SwitchInnings});
            offer(1, Command {Command::Kind::TieBreak});
            if (b.controls.mnuUndo) {
                offer(5, Command {Command::Kind::Undo});
            }
        }
        if (b.controls.cmdSubstitute && inProg && !b.lblOff[7].visible && !b.lblOff[8].visible
            && !b.lblOff[9].visible) {
            Command c;
            c.kind = Command::Kind::Substitute;
            c.changes = substitution();
            if (!c.changes.isEmpty()) {
                offer(3, c);
            }
        }
        int total = 0;
        for (const auto& o : offered) {
            total += o.first;
        }
        int roll = pick(total);
        for (const auto& o : offered) {
            if (roll < o.first) {
                return o.second;
            }
            roll -= o.first;
        }
        return Command {Command::Kind::Undo};
    }

    // Changes as the substitution window saves them, each keeping the line-up valid: two fielders
    // switch positions, a bench player takes a starter's slot and position, the last position is
    // left empty, or a bench player fills it again.
    QList<ScriptedGame::Substitution> substitution()
    {
        const bool home = chance(50);
        const qint32 teamId = home ? m_game.homeTeamId() : m_game.visitorTeamId();

        struct Player
        {
            qint32 id;
            qint16 ord;
            qint16 pos;
        };

        QList<Player> inGame;
        QList<qint32> bench;
        for (const auto& r : APPGLOB::gDatabase.queryRows(
                 QStringLiteral("SELECT ID, (SELECT CurOrd FROM Roster WHERE GameID = ? AND PlayerID = Player.ID), "
                                "(SELECT CurPos FROM Roster WHERE GameID = ? AND PlayerID = Player.ID) FROM Player "
                                "WHERE TeamID = ? AND DeleteCode = 0 ORDER BY ID"),
                 {m_game.gameId(), m_game.gameId(), teamId})) {
            const Player p {
                qint32(r.value(0).toLongLong()), qint16(r.value(1).toLongLong()), qint16(r.value(2).toLongLong())};
            if (p.ord == 0 && p.pos == 0) {
                bench << p.id;
            } else {
                inGame << p;
            }
        }
        QList<ScriptedGame::Substitution> out;
        const int kind = pick(10);
        if (kind < 5) {
            QList<Player> fielders;
            for (const Player& p : inGame) {
                if (p.pos > 0) {
                    fielders << p;
                }
            }
            if (fielders.size() >= 2) {
                const int a = pick(int(fielders.size()));
                int c = pick(int(fielders.size() - 1));
                c += c >= a ? 1 : 0;
                out << ScriptedGame::Substitution {fielders[a].id, fielders[a].ord, fielders[c].pos}
                    << ScriptedGame::Substitution {fielders[c].id, fielders[c].ord, fielders[a].pos};
            }
        } else if (kind < 8) {
            QList<Player> batters;
            for (const Player& p : inGame) {
                if (p.ord > 0) {
                    batters << p;
                }
            }
            if (!bench.isEmpty() && !batters.isEmpty()) {
                const Player starter = batters[pick(int(batters.size()))];
                out << ScriptedGame::Substitution {starter.id, 0, 0}
                    << ScriptedGame::Substitution {bench[pick(int(bench.size()))], starter.ord, starter.pos};
            }
        } else {
            qint16 lastPos = 0;
            for (const Player& p : inGame) {
                lastPos = std::max(lastPos, p.pos);
            }
            for (const Player& p : inGame) {
                if (p.pos == lastPos && lastPos > 5 && kind == 8) {
                    out << ScriptedGame::Substitution {p.id, p.ord, 0}; // the position left empty
                    break;
                }
            }
            if (kind == 9 && lastPos < 9 && !bench.isEmpty()) {
                out << ScriptedGame::Substitution {bench.first(), 0, qint16(lastPos + 1)};
            }
        }
        return out;
    }

    std::optional<scoring::PlayAnswer> answer(const ScriptedGame::PlayRequest& request)
    {
        if (!m_current) {
            m_problems << QStringLiteral("the panel opened outside a command");
            return std::nullopt;
        }
        if (!m_current->choice) {
            PanelChoice c;
            if (!request.offered.isEmpty() && !chance(4)) {
                const int i = pick(int(request.offered.size()));
                c.play = request.offered.at(i).description;
                c.nth = 0;
                for (int k = 0; k <= i; ++k) {
                    c.nth += request.offered.at(k).description == c.play ? 1 : 0;
                }
                const scoring::PlayPanelEnabled enabled = scoring::playPanelEnabled(request.fromBase, request.toBase);
                if (chance(50)) {
                    c.defense = QString::number(1 + pick(9));
                    if (chance(50)) {
                        c.defense += u'-' + QString::number(1 + pick(9));
                    }
                }
                if (chance(8)) {
                    c.error = true;
                    c.errors = QString::number(1 + pick(9));
                }
                c.rbi = enabled.rbi && chance(30);
                c.unearned = enabled.unearned && chance(10);
                c.wellHit = enabled.wellHit && chance(15);
                c.clutch = enabled.clutch && chance(10);
                c.doublePlay = enabled.doublePlay && chance(5);
                if (chance(5)) {
                    c.comment = QStringLiteral("note");
                }
            }
            m_current->choice = c;
        }
        return m_game.answerFor(request, *m_current->choice);
    }

    bool tieBreakRowInThisHalf()
    {
        const auto rows = m_game.playRows();
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            if (rows.at(i).codes.contains(u'T')) {
                return false;
            }
            if (rows.at(i).codes.contains(u'8')) {
                return true;
            }
        }
        return false;
    }

    void run(Command& c)
    {
        m_current = &c;
        scoring::ScoringEngine& engine = m_game.engine();
        const scoring::BoardModel& b = m_game.board();
        switch (c.kind) {
        case Command::Kind::BatterUp:
            m_game.batterUp();
            break;
        case Command::Kind::Pitch:
            m_game.pitches(QString(c.pitch));
            break;
        case Command::Kind::Drag:
            engine.fmDoPlay(c.from, c.to);
            break;
        case Command::Kind::Skip:
            if (b.lblOff[SPOT_AT_BAT].visible) {
                m_boxes.expect(QStringLiteral("You cannot skip a future batter while someone is at bat"));
            } else if (b.lblOff[SPOT_DUE_UP].visible) {
                m_boxes.expectPrefix(QStringLiteral("Skip batter # "), platform::MsgAnswer::Yes);
            }
            engine.fmSkipBatter();
            break;
        case Command::Kind::SwitchInnings:
            m_boxes.expect(QStringLiteral("Switch Innings? "), platform::MsgAnswer::Yes);
            engine.mnuSwitchInnings_Click();
            break;
        case Command::Kind::TieBreak:
            if (b.iBattersUp >= 2 || tieBreakRowInThisHalf()) {
                m_boxes.expect(QStringLiteral("International Tie Break Rule:\r   cannot be executed now."));
            } else {
                m_boxes.expect(QStringLiteral("Apply International Tie Break Rule? "), platform::MsgAnswer::Yes);
            }
            engine.mnuTieBreak_Click();
            break;
        case Command::Kind::Undo:
            m_boxes.expectPrefix(QStringLiteral("Undo '"), platform::MsgAnswer::Yes);
            engine.mnuUndo_Click();
            m_boxes.clearPending(); // nothing to undo asks nothing
            break;
        case Command::Kind::Substitute:
            m_game.substitute(c.changes);
            break;
        }
        if (m_boxes.pending() != 0) {
            m_problems << QStringLiteral("a box the command asks was not shown");
            m_boxes.clearPending();
        }
    }

    void check(const QString& when)
    {
        const scoring::BoardModel& b = m_game.board();
        QStringList problems;
        if (b.iOuts < 0 || b.iOuts > 2) {
            problems << QStringLiteral("outs %1").arg(b.iOuts);
        }
        if (b.iBalls < 0 || b.iBalls > 3 || b.iStrikes < 0 || b.iStrikes > 2) {
            problems << QStringLiteral("count %1-%2").arg(b.iBalls).arg(b.iStrikes);
        }
        const char* const totals[2][3] = {{"AR", "AH", "AE"}, {"HR", "HH", "HE"}};
        for (int side = 1; side <= 2; ++side) {
            qint64 innings = 0;
            for (int col = 1; col <= scoring::RHE_LAST_INNING; ++col) {
                innings += qint64(platform::val(b.GrdRHE.textMatrix(side, col)));
            }
            if (innings != qint64(platform::val(b.GrdRHE.textMatrix(side, scoring::RHE_RUNS)))) {
                problems << QStringLiteral("side %1 runs %2 but its innings add up to %3")
                                .arg(side)
                                .arg(b.GrdRHE.textMatrix(side, scoring::RHE_RUNS))
                                .arg(innings);
            }
            for (int i = 0; i < 3; ++i) {
                const qint64 stored = APPGLOB::gDatabase
                                          .queryValue(QStringLiteral("SELECT %1 FROM Game WHERE ID = ?")
                                                          .arg(QLatin1String(totals[side - 1][i])),
                                              {m_game.gameId()})
                                          .toLongLong();
                if (stored != qint64(platform::val(b.GrdRHE.textMatrix(side, scoring::RHE_RUNS + i)))) {
                    problems << QStringLiteral("Game.%1 is %2, the board shows %3")
                                    .arg(QLatin1String(totals[side - 1][i]))
                                    .arg(stored)
                                    .arg(b.GrdRHE.textMatrix(side, scoring::RHE_RUNS + i));
                }
            }
        }
        for (int spot = 1; spot <= SPOT_LAST; ++spot) {
            const scoring::BoardLabel& l = b.lblOff[size_t(spot)];
            if (!l.visible) {
                continue;
            }
            const auto parsed = scoring::RunnerTag::parse(l.tag, 0);
            const scoring::RunnerTag& t = parsed.tag;
            const bool pitcherOk = spot <= SPOT_AT_BAT ? t.pitcherId == -1 : t.pitcherId > 0;
            if (!parsed.warnings.isEmpty() || t.sequence <= 0 || t.playerId <= 0 || t.slot <= 0 || !pitcherOk
                || l.caption.isEmpty()) {
                problems << QStringLiteral("runner tag of spot %1: \"%2\" \"%3\"").arg(spot).arg(l.caption, l.tag);
            }
        }
        const QStringList differences = boardDifferences(captureBoard(m_game.engine()), reloadedBoard(m_game.gameId()));
        if (!differences.isEmpty()) {
            problems << QStringLiteral("live board and reload differ: ") + differences.join(QStringLiteral("; "));
        }
        for (const QString& p : problems) {
            m_problems << when + QStringLiteral(": ") + p;
        }
    }

    std::mt19937 m_rng;
    quint32 m_seed;
    testsupport::MsgBoxScript& m_boxes;
    ScriptedGame m_game {ScriptedGame::Storage::Memory};
    Command* m_current = nullptr;
    QStringList m_done;
    QStringList m_problems;
};

class RandomGames : public ::testing::TestWithParam<quint32>
{
protected:
    testsupport::ScopedMsgBoxScript boxes;
};

// Catches any command the board offers after which the live board differs from a reload, breaks an
// invariant, shows an unexpected box, or whose undo does not bring back the rows and the board.
TEST_P(RandomGames, EveryCommandKeepsTheBoardAsAReloadShowsIt)
{
    RandomGame game(GetParam(), *boxes);
    const int clean = game.play(TV_RANDOM_GAME_COMMANDS);
    RecordProperty("commands", clean);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomGames, ::testing::Range(quint32(1), quint32(TV_RANDOM_GAME_SEEDS + 1)), [](const auto& row) {
        return "seed" + std::to_string(row.param);
    });

} // namespace
} // namespace scoringtest
