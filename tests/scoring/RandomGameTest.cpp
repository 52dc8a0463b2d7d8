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
#include "ingame/SubsApply.h"
#include "ingame/SubsRoster.h"
#include "platform/Numbers.h"
#include "scoring/GameStatus.h"
#include "scoring/PlayPanelAnswer.h"
#include "scoring/RunnerTag.h"
#include "scoring/StoredPlay.h"
#include "support/MsgBoxScript.h"
#include "support/ScriptedGame.h"

#ifndef TV_RANDOM_GAME_SEEDS
// Four seeds by default, and a build can define another count; the suite instantiates seeds 1
// through this number, so the default runs seeds 1, 2, 3 and 4.
#define TV_RANDOM_GAME_SEEDS 4
#endif
#ifndef TV_RANDOM_GAME_COMMANDS
// The number of commands each seed plays. `play` stops at the first command that leaves a problem,
// so a failing seed runs fewer than this.
#define TV_RANDOM_GAME_COMMANDS 200
#endif

namespace scoringtest {
namespace {

using scoring::SPOT_AT_BAT;
using scoring::SPOT_DUE_UP;
using scoring::SPOT_LAST;
using testsupport::PanelChoice;
using testsupport::ScriptedGame;

// One line of the substitutions window as the scorekeeper leaves it: a player's jersey, position and
// slot, or a line typed into an empty row for a player new to the team (playerId 0, then his key
// once saved, so that doing the command again finds him).
struct SubsEdit
{
    // Zero stands for a line typed into an empty row. `substituteThroughWindow` writes the saved
    // player's key here, so running the command again edits that row instead of adding a second
    // new player.
    qint32 playerId = 0;
    QString num;
    // A position and a slot of 0 together leave the player with neither, which is how
    // `substitution` sends a starter to the bench.
    qint16 pos = 0;
    qint16 ord = 0;
    // Read only for a player new to the team: `substituteThroughWindow` puts it on the appended
    // row and later uses it, together with the jersey, to find his saved key.
    QString lastName {};
};

// One command as the random game chooses and runs it. Only the fields of its kind are read:
// `pitch` for Pitch, `from` and `to` for Drag, and `home`, `variety` and `edits` for Substitute.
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
    // The pitch letter handed to `ScriptedGame::pitches`, one of B, S, F or O as `next` offers
    // them.
    QChar pitch {};
    qint16 from = 0;
    qint16 to = 0;
    bool home = false; // the substitutions window shows the home team
    QString variety {}; // what the substitution is, for the script
    QList<SubsEdit> edits {};
    // `answer` fills this the first time the panel opens during the command; the redo after an
    // undo answers with it again, so both runs choose the same play.
    std::optional<PanelChoice> choice {}; // the panel's answer once asked, given again on a redo

    // The command as a line of the scenario table's script.
    QString text() const
    {
        // Stays empty when the panel was never asked; a choice with an empty play was a cancel.
        QString panel;
        if (choice) {
            const PanelChoice& c = *choice;
            // For a single to left with nothing else ticked this gives ` {"Single" #1 def "7" err
            // ""}`. The two-string `arg` fills %3 with the defense and %4 with the errors.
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
        // Each edit is written as `{key lastName "jersey" pos P ord O}`. A player already on the
        // roster has an empty last name here, e.g. `substitute (home, fielders switch) {12  "5"
        // pos 6 ord 3}`.
        case Kind::Substitute: {
            QStringList parts;
            for (const auto& e : edits) {
                parts << QStringLiteral("{%1 %2 \"%3\" pos %4 ord %5}")
                             .arg(e.playerId)
                             .arg(e.lastName, e.num)
                             .arg(e.pos)
                             .arg(e.ord);
            }
            return QStringLiteral("substitute (%1, %2) ")
                       .arg(home ? QStringLiteral("home") : QStringLiteral("visitors"), variety)
                + parts.join(QStringLiteral(", "));
        }
        }
        // Reached only for a `Kind` value outside the cases above.
        return QString();
    }
};

bool isOpen(const ScriptedGame::PlayRow& r)
{
    // The loader's open row and the rows the writer appends hold a blank or empty Desc, so
    // trimming treats both as open.
    return r.desc.trimmed().isEmpty();
}

// The rows without keys, open rows at the end left out (the writer appends them as it needs them).
QStringList rowTexts(const QList<ScriptedGame::PlayRow>& rows)
{
    // Trailing open rows are dropped so that a command and its undo compare equal even when they
    // leave a different number of open rows at the end.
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
// runners scoring on a plain run, forced advances and comments belong to the play before them,
// start rows are crossed, the substitutions of one save are a group. The batter's own play and a
// run scored on a play of its own stop the walk.
qsizetype undoStart(const QList<ScriptedGame::PlayRow>& rows)
{
    // `inGroup` is set once the backward walk meets a substitution row. `groupFirst` then moves
    // back over each earlier substitution row of the same group.
    bool inGroup = false;
    qsizetype groupFirst = -1;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const ScriptedGame::PlayRow& r = rows.at(i);
        if (isOpen(r)) {
            continue;
        }
        const bool substitution = r.codes.contains(u'V') || r.codes.contains(u'D');
        // A save marks its first row with this `baseTo`. Meeting it while walking backward returns
        // at once, even in the middle of a group.
        if (substitution && r.baseTo == scoring::SUBSTITUTION_SAVE_START) {
            return i; // the first row of the last save
        }
        if (inGroup) {
            if (substitution) {
                groupFirst = i;
                continue;
            }
            // The first row that is not a substitution ends the group, and Undo takes back the
            // group from its earliest row.
            return groupFirst;
        }
        // A row with "R" but no "4" is a runner scoring. It is its own play only when it also
        // holds one of L, C, Z or S.
        const bool runnerScoring = r.codes.contains(u'R') && !r.codes.contains(u'4');
        const bool ownRun = runnerScoring
            && (r.codes.contains(u'L') || r.codes.contains(u'C') || r.codes.contains(u'Z') || r.codes.contains(u'S'));
        if (substitution) {
            inGroup = true;
            groupFirst = i;
        } else if (r.baseFrom == scoring::SPOT_AT_BAT || ownRun) {
            return i;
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
    // Maps each earlier row key to whether that row was open. A key that is missing means the
    // command inserted the row.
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
        // A row that was already closed and was only lengthened, such as a second pitch added to
        // its Desc, does not count. A command that only does that returns -1 and gets no undo
        // check.
        if (known == open.constEnd() || known.value()) {
            return i;
        }
    }
    return -1;
}

// The fixture team with players on the bench (no slot, no position).
testsupport::FixtureTeam withBench(testsupport::FixtureTeam team, std::initializer_list<const char*> jerseys)
{
    // Each bench player gets the jersey as given and a last name made from "Bench" and the jersey,
    // e.g. "Bench50". The two zeros leave him without a slot or a position.
    for (const char* jersey : jerseys) {
        team.players << testsupport::FixturePlayer {
            QLatin1String(jersey), QStringLiteral("Bench") + QLatin1String(jersey), 0, 0, true, false};
    }
    return team;
}

// Drives one seeded game. `next` chooses among the commands the board offers, `run` performs a
// command, and `check` compares the board with a reload. `play` also undoes and redoes each
// command that forms a single undo group. Problems are gathered in `m_problems` and reported
// together with the seed.
class RandomGame
{
public:
    RandomGame(quint32 seed, testsupport::MsgBoxScript& boxes)
        : m_rng(seed)
        , m_seed(seed)
        , m_boxes(boxes)
    {
        // Every panel request in the game goes through `answer`, which records the choice on the
        // running command.
        m_game.onPlay = [this](scoring::ScoringEngine&, const ScriptedGame::PlayRequest& request) {
            return answer(request);
        };
        // A box that nobody scripted is stored as a problem instead of failing on the spot, so the
        // report carries the seed and the command list.
        m_boxes.onFailure = [this](const QString& m) {
            m_problems << QStringLiteral("unexpected box: ") + m;
        };
        m_game.makeCurrent();
        // The game is loaded, set in progress and then loaded again. `next` offers pitches, menus
        // and substitutions only while the status caption reads in progress.
        m_game.engine().fmSetStatus(scoring::GameStatus::InProg);
        m_game.makeCurrent();
    }

    ~RandomGame()
    {
        // The hook captures `this`, and the script outlives the game because it belongs to the
        // fixture, so the hook is cleared first.
        m_boxes.onFailure = nullptr;
    }

    // The hooks set in the constructor capture `this`; a copy would leave them calling into the
    // original object.
    RandomGame(const RandomGame&) = delete;
    RandomGame& operator=(const RandomGame&) = delete;

    // Plays up to n commands; returns the commands run clean, or fails with the seed and the list.
    int play(int n)
    {
        for (int i = 0; i < n; ++i) {
            Command c = next();
            // `answer` records the panel's choice through this pointer while the command runs.
            m_current = &c;
            const auto rowsBefore = m_game.playRows();
            const BoardState boardBefore = captureBoard(m_game.engine());
            run(c);
            // The command is listed before `check` so that a failure report includes the command
            // that failed.
            m_done << c.text();
            check(QStringLiteral("after the command"));
            const auto rowsAfter = m_game.playRows();
            const qsizetype first = firstWritten(rowsBefore, rowsAfter);
            // The undo round trip runs only when the command left no problem and Undo's walk would
            // start exactly at the first row the command wrote. Then one Undo takes back this
            // command and nothing older.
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
                // The board after the undo must match the board before the command in every part,
                // row keys included.
                const QStringList differences = boardDifferences(captureBoard(m_game.engine()), boardBefore);
                if (!differences.isEmpty()) {
                    m_problems << QStringLiteral("undo left another board than before the command: ")
                            + differences.join(QStringLiteral("; "));
                }
                check(QStringLiteral("after its undo"));
                // Runs the same `Command` object again, so it reuses the stored panel choice and
                // the keys of players the first run created.
                run(c);
                check(QStringLiteral("after doing it again"));
                // New rows get new keys when the command is done again, so the comparison drops
                // the play log keys and the part of the pitcher entries after the colon.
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
                // Returns the number of commands before this one, all of which ran clean; the test
                // records it as a property.
                return i;
            }
        }
        return n;
    }

private:
    int pick(int n)
    {
        // `n` must be positive. The result lies in [0, n), so `pick(13)` yields 0 to 12.
        return int(m_rng() % quint32(n));
    }

    bool chance(int percent)
    {
        // True for `percent` of the 100 values, e.g. `chance(4)` holds when the draw is 0, 1, 2 or
        // 3.
        return pick(100) < percent;
    }

    // The play log's row keys change when a command is done again; its texts do not.
    static BoardState withoutKeys(BoardState s)
    {
        QStringList lines = s.value(QStringLiteral("play log")).split(u'\n');
        for (QString& line : lines) {
            // Keeps what follows the first ": " on each play log line.
            line = line.mid(line.indexOf(QStringLiteral(": ")) + 2);
        }
        s.insert(QStringLiteral("play log"), lines.join(u'\n'));
        for (const char* side : {"away pitchers", "home pitchers"}) {
            QString v = s.value(QLatin1String(side));
            // Keeps only the part before the first ':'. A value with no colon stays whole, because
            // `left` with a negative count returns the entire string.
            v = v.left(v.indexOf(u':'));
            s.insert(QLatin1String(side), v);
        }
        return s;
    }

    // Copies into the state the drag rules read the parts of the board they use. The sequence of
    // each runner is parsed out of its label's tag.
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
        // Each entry pairs a weight with a command, and a command's chance is its weight over the
        // sum of all weights.
        std::vector<std::pair<int, Command>> offered;
        const auto offer = [&offered](int weight, Command c) {
            offered.emplace_back(weight, std::move(c));
        };
        // Only drops that bring up a batter or open a play become commands. Each such drop adds
        // its offer again, so a "batter up" that several drops allow weighs 30 for each of them.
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
        // Tries every visible label against every target from the at-bat spot through scored, plus
        // the out rule, as dragging could.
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
        // Pitches are offered only while the ball button is enabled, the game is in progress and
        // play entry is in state 1.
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
            // `substitution` can come back empty, and then the window is not offered.
            if (auto c = substitution()) {
                offer(4, *c);
            }
        }
        int total = 0;
        for (const auto& o : offered) {
            total += o.first;
        }
        // Example: with only "batter up" (30) and Undo (5) offered, the total is 35. Draws 0 to 29
        // pick "batter up" and 30 to 34 pick Undo.
        int roll = pick(total);
        for (const auto& o : offered) {
            if (roll < o.first) {
                return o.second;
            }
            roll -= o.first;
        }
        return Command {Command::Kind::Undo};
    }

    // A substitution as the scorekeeper types it into the window, keeping the line-up valid: two
    // fielders switch positions, a bench player (or one who left, re-entering) takes a starter's slot
    // and position, a pinch hitter for the batter at the plate or a pinch runner for a runner, a new
    // pitcher, two batters switch slots, a player new to the team typed into an empty row takes a
    // starter's place, a jersey changes, the last position is left empty or filled again.
    std::optional<Command> substitution()
    {
        const scoring::CurrentGame& g = m_game.current();
        const bool homeBats = g.giHalf == 2;
        Command c;
        c.kind = Command::Kind::Substitute;
        // Thirteen varieties, 0 to 12. A fielder switch takes three of them, a player from the
        // bench two, and every other variety one.
        const int kind = pick(13);
        // A pinch hitter or runner is for the batting side, a pitcher for the fielding side.
        c.home = kind == 5 || kind == 6 ? homeBats : kind == 7 ? !homeBats : chance(50);
        const qint32 teamId = c.home ? m_game.homeTeamId() : m_game.visitorTeamId();
        const QList<ingame::SubsRow> lines = ingame::fmLoadRoster(m_game.gameId(), teamId, ingame::SubsSort::Pos);

        struct Player
        {
            qint32 id;
            QString num;
            qint16 ord;
            qint16 pos;
        };

        QList<Player> inGame;
        QList<Player> bench;
        // A line with neither a slot nor a position counts as bench. A line with only one of them
        // is still in the game.
        for (const ingame::SubsRow& line : lines) {
            const Player p {line.playerId,
                line.num,
                qint16(ingame::subsCellNumber(line.ord)),
                qint16(ingame::subsCellNumber(line.pos))};
            (p.ord == 0 && p.pos == 0 ? bench : inGame) << p;
        }
        const auto edit = [](const Player& p, qint16 ord, qint16 pos) {
            // The lambda takes the slot before the position, while `SubsEdit` stores the position
            // first; the braces follow the struct's order.
            return SubsEdit {p.id, p.num, pos, ord};
        };
        const auto any = [this](const QList<Player>& players) {
            // The list must not be empty; each caller checks this first.
            return players[pick(int(players.size()))];
        };
        // Picks two different players. For four players with `a` = 2, a draw of 2 for `b` is
        // shifted to 3 and a draw of 1 stays 1. Callers make sure there are at least two.
        const auto twoOf = [this](const QList<Player>& players) {
            const int a = pick(int(players.size()));
            int b = pick(int(players.size() - 1));
            b += b >= a ? 1 : 0;
            return std::pair {players[a], players[b]};
        };
        const auto holding = [&inGame](auto test) {
            QList<Player> out;
            for (const Player& p : inGame) {
                if (test(p)) {
                    out << p;
                }
            }
            return out;
        };
        // Finds the player shown at a spot through his tag's player key. Returns nothing when the
        // label is hidden or the player is not on this team's roster.
        const auto onLabel = [&](qint16 spot) -> std::optional<Player> {
            const scoring::BoardLabel& label = m_game.board().lblOff[size_t(spot)];
            if (!label.visible) {
                return std::nullopt;
            }
            const qint32 id = m_game.engine().tagInfo(spot).playerId;
            for (const Player& p : inGame) {
                if (p.id == id) {
                    return p;
                }
            }
            return std::nullopt;
        };
        // A jersey nobody of the team wears.
        const auto freeJersey = [&] {
            QStringList worn;
            for (const auto& r : APPGLOB::gDatabase.queryRows(
                     QStringLiteral("SELECT Num FROM Player WHERE TeamID = ? AND DeleteCode = 0"), {teamId})) {
                worn << r.value(0).toString().trimmed();
            }
            QString num;
            do {
                num = QString::number(40 + pick(60));
            } while (worn.contains(num));
            return num;
        };
        const QList<Player> fielders = holding([](const Player& p) { return p.pos > 0; });
        const QList<Player> batters = holding([](const Player& p) { return p.ord > 0; });
        // A starter who leaves for someone: he goes to the bench, the other takes his slot and position.
        const auto replace = [&](const Player& starter, SubsEdit in) {
            in.ord = starter.ord;
            in.pos = starter.pos;
            c.edits << edit(starter, 0, 0) << in;
        };
        switch (kind) {
        case 0:
        case 1:
        case 2:
            if (fielders.size() >= 2) {
                const auto [x, y] = twoOf(fielders);
                c.variety = QStringLiteral("fielders switch");
                // Each fielder keeps his batting slot and takes the other's position.
                c.edits << edit(x, x.ord, y.pos) << edit(y, y.ord, x.pos);
            }
            break;
        case 3:
        case 4:
            if (!bench.isEmpty() && !batters.isEmpty()) {
                c.variety = QStringLiteral("from the bench");
                replace(any(batters), edit(any(bench), 0, 0));
            }
            break;
        case 5:
        case 6:
            // A pinch hitter replaces the player at bat. A pinch runner replaces the player at
            // SPOT_FIRST plus 0, 1 or 2, and the variety is skipped when that spot is empty.
            if (const auto out = kind == 5 ? onLabel(SPOT_AT_BAT) : onLabel(qint16(scoring::SPOT_FIRST + pick(3)));
                out && !bench.isEmpty()) {
                c.variety = kind == 5 ? QStringLiteral("pinch hitter") : QStringLiteral("pinch runner");
                replace(*out, edit(any(bench), 0, 0));
            }
            break;
        case 7:
            for (const Player& p : fielders) {
                if (p.pos == 1 && !bench.isEmpty()) {
                    c.variety = QStringLiteral("new pitcher");
                    replace(p, edit(any(bench), 0, 0));
                }
            }
            break;
        case 8:
            if (batters.size() >= 2) {
                const auto [x, y] = twoOf(batters);
                c.variety = QStringLiteral("slots switch");
                // Each batter keeps his position and takes the other's slot.
                c.edits << edit(x, y.ord, x.pos) << edit(y, x.ord, y.pos);
            }
            break;
        case 9:
            if (!batters.isEmpty()) {
                const QString num = freeJersey();
                c.variety = QStringLiteral("new player");
                // The new player has no key yet. His last name is made from "New" and his jersey,
                // which is how `substituteThroughWindow` later finds the key he was saved under.
                replace(any(batters), SubsEdit {0, num, 0, 0, QStringLiteral("New") + num});
            }
            break;
        case 10: {
            const QList<Player> everyone = inGame + bench;
            if (!everyone.isEmpty()) {
                Player p = any(everyone);
                p.num = freeJersey();
                c.variety = QStringLiteral("jersey");
                // The player keeps his slot and position and changes only the jersey; a bench
                // player keeps none.
                c.edits << edit(p, p.ord, p.pos);
            }
            break;
        }
        default: {
            // `lastPos` is the highest position held. Example: with positions 1 to 8 filled,
            // variety 11 clears position 8 and variety 12 puts a bench player at 9, without a
            // slot.
            qint16 lastPos = 0;
            for (const Player& p : fielders) {
                lastPos = std::max(lastPos, p.pos);
            }
            if (kind == 11 && lastPos > 5) {
                for (const Player& p : fielders) {
                    if (p.pos == lastPos) {
                        c.variety = QStringLiteral("position left empty");
                        c.edits << edit(p, p.ord, 0);
                    }
                }
            } else if (kind == 12 && lastPos < 9 && !bench.isEmpty()) {
                c.variety = QStringLiteral("position filled");
                c.edits << edit(any(bench), 0, qint16(lastPos + 1));
            }
            break;
        }
        }
        // Each variety can find no one to move, e.g. an empty bench, and then the command is
        // dropped.
        if (c.edits.isEmpty()) {
            return std::nullopt;
        }
        return c;
    }

    // The window's save path: opened on the team, the lines edited, validated, then saved, rewritten
    // and applied as one unit; after jersey changes the board loads the game again, as it does when
    // the window closes.
    void substituteThroughWindow(Command& c)
    {
        const scoring::CurrentGame& g = m_game.current();
        const ingame::SubsGame game {
            m_game.gameId(), g.giHalf, m_game.visitorTeamId(), m_game.homeTeamId(), QString(), QString()};
        const qint32 teamId = c.home ? m_game.homeTeamId() : m_game.visitorTeamId();
        // Edits start before the roster is read, the same order the window follows when it opens.
        ingame::fmStartEdits(game.gameId);
        QList<ingame::SubsRow> rows = ingame::fmLoadRoster(game.gameId, teamId, ingame::SubsSort::Pos);
        for (const SubsEdit& e : c.edits) {
            qsizetype at = -1;
            for (qsizetype i = 0; i < rows.size(); ++i) {
                // A key of 0 never matches, so a new player always gets a row appended below the
                // loaded lines.
                if (e.playerId != 0 && rows[i].playerId == e.playerId) {
                    at = i;
                }
            }
            if (at < 0) {
                ingame::SubsRow line;
                line.lastName = e.lastName;
                line.firstName = QStringLiteral("Pat");
                rows.append(line);
                at = rows.size() - 1;
            }
            // Position and slot go in as text, so a zero is written as "0".
            rows[at].num = e.num;
            rows[at].pos = QString::number(e.pos);
            rows[at].ord = QString::number(e.ord);
        }
        // The window checks the line-up against the setup's counts of fielders and batters, then
        // checks the jerseys. `substitution` means to build a valid line-up, so any refusal counts
        // as a problem.
        auto refused = ingame::fmValidateRoster(rows, APPGLOB::giSetupFielders, APPGLOB::giSetupBatters);
        if (!refused) {
            refused = ingame::jerseyInUse(rows, teamId);
        }
        if (refused) {
            m_problems << QStringLiteral("the window refused the lines: ") + refused->text;
            return;
        }
        bool jerseysChanged = false;
        // Saves, rewrites and applies the substitution as one unit. It reports a failure, or else
        // tells through `jerseysChanged` whether a jersey changed.
        if (const auto failure = ingame::confirmSubstitutions(m_game.engine(), game, teamId, rows, jerseysChanged)) {
            m_problems << QStringLiteral("the save failed: ") + failure->text;
            return;
        }
        for (SubsEdit& e : c.edits) {
            for (const ingame::SubsRow& r : rows) {
                // Copies the key each new player got into the command, so that doing it again
                // after an undo edits his row.
                if (e.playerId == 0 && r.lastName == e.lastName && r.num == e.num) {
                    e.playerId = r.playerId; // done again, the line is his
                }
            }
        }
        if (jerseysChanged) {
            // Loads the game again, as the board does when the window closes after jersey changes.
            m_game.makeCurrent();
        }
    }

    std::optional<scoring::PlayAnswer> answer(const ScriptedGame::PlayRequest& request)
    {
        // The panel must open only while a command runs; outside one, the request is answered with
        // nothing.
        if (!m_current) {
            m_problems << QStringLiteral("the panel opened outside a command");
            return std::nullopt;
        }
        // On a redo the stored choice is given again, so the panel receives the same answer.
        if (!m_current->choice) {
            PanelChoice c;
            // When the panel offers nothing, or in 4 of 100 draws, the play stays empty, which
            // cancels the panel.
            if (!request.offered.isEmpty() && !chance(4)) {
                const int i = pick(int(request.offered.size()));
                c.play = request.offered.at(i).description;
                c.nth = 0;
                // `nth` tells apart plays that share a description. With "Walk", "Single", "Walk"
                // offered and the third one drawn, it counts 2.
                for (int k = 0; k <= i; ++k) {
                    c.nth += request.offered.at(k).description == c.play ? 1 : 0;
                }
                // The check boxes are ticked only where the panel enables them for this pair of
                // spots.
                const scoring::PlayPanelEnabled enabled = scoring::playPanelEnabled(request.fromBase, request.toBase);
                if (chance(50)) {
                    // The defense names one position from 1 to 9, or two of them joined by a dash,
                    // e.g. "6-3".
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
        // Turns the stored choice into the answer the engine reads back from the panel.
        return m_game.answerFor(request, *m_current->choice);
    }

    bool tieBreakRowInThisHalf()
    {
        // Walks back to the nearest row whose codes hold "T". It is true if any row after that one
        // holds "8", and false when no "T" row is found.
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
        // Set here as well, because `play` runs an undo command and the repeated command through
        // this method.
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
            // Skip asks nothing when neither the at-bat nor the due-up label is shown, so no box
            // is scripted then.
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
            // The refusal is expected once two batters have come up in the half, or once it
            // already holds a row the rule wrote. Otherwise the question is answered Yes.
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
            // Clears the scripted question, which shows only when there is something to undo, so
            // that it is not counted below as a box that was never shown.
            m_boxes.clearPending(); // nothing to undo asks nothing
            break;
        case Command::Kind::Substitute:
            substituteThroughWindow(c);
            break;
        }
        // An expectation still pending means the command did not show a box that the script set up
        // for it.
        if (m_boxes.pending() != 0) {
            m_problems << QStringLiteral("a box the command asks was not shown");
            m_boxes.clearPending();
        }
    }

    void check(const QString& when)
    {
        const scoring::BoardModel& b = m_game.board();
        QStringList problems;
        // A third out, a fourth ball or a third strike must already have reset the count, so only
        // 0 to 2 outs, 0 to 3 balls and 0 to 2 strikes are valid.
        if (b.iOuts < 0 || b.iOuts > 2) {
            problems << QStringLiteral("outs %1").arg(b.iOuts);
        }
        if (b.iBalls < 0 || b.iBalls > 3 || b.iStrikes < 0 || b.iStrikes > 2) {
            problems << QStringLiteral("count %1-%2").arg(b.iBalls).arg(b.iStrikes);
        }
        // The Game columns holding runs, hits and errors for the visitors (first row) and for
        // home, indexed by side minus one.
        const char* const totals[2][3] = {{"AR", "AH", "AE"}, {"HR", "HH", "HE"}};
        for (int side = 1; side <= 2; ++side) {
            qint64 innings = 0;
            // Adds up each side's inning cells, which must equal its runs cell.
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
                // The code reads runs, hits and errors as three consecutive columns, starting at
                // the runs column, and compares each one with the stored Game total.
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
            // A label at the at-bat spot or before it carries a pitcher key of -1. A runner on
            // base carries the positive key of the pitcher who put him there.
            const bool pitcherOk = spot <= SPOT_AT_BAT ? t.pitcherId == -1 : t.pitcherId > 0;
            if (!parsed.warnings.isEmpty() || t.sequence <= 0 || t.playerId <= 0 || t.slot <= 0 || !pitcherOk
                || l.caption.isEmpty()) {
                problems << QStringLiteral("runner tag of spot %1: \"%2\" \"%3\"").arg(spot).arg(l.caption, l.tag);
            }
        }
        // The live board must equal a fresh load of the same game, part by part.
        const QStringList differences = boardDifferences(captureBoard(m_game.engine()), reloadedBoard(m_game.gameId()));
        if (!differences.isEmpty()) {
            problems << QStringLiteral("live board and reload differ: ") + differences.join(QStringLiteral("; "));
        }
        for (const QString& p : problems) {
            m_problems << when + QStringLiteral(": ") + p;
        }
    }

    // Seeded with the test parameter, so a seed always replays the same commands.
    std::mt19937 m_rng;
    quint32 m_seed;
    testsupport::MsgBoxScript& m_boxes;
    // Each team gets three bench players, from whom pinch hitters, runners, pitchers and
    // replacements are drawn. Declared after `m_boxes`, it is built before the constructor body
    // hooks into it.
    ScriptedGame m_game {withBench(ScriptedGame::defaultVisitors(), {"50", "51", "52"}),
        withBench(ScriptedGame::defaultHome(), {"60", "61", "62"}),
        ScriptedGame::Storage::Memory};
    // Points at the running command and is null between commands.
    Command* m_current = nullptr;
    // The text of each command run, printed in the failure report.
    QStringList m_done;
    // Problems gathered during one command. Any entry ends `play` with a failure.
    QStringList m_problems;
};

class RandomGames : public ::testing::TestWithParam<quint32>
{
protected:
    // Installs the message box script for the life of each test. The `RandomGame` built in the
    // test body is destroyed before it.
    testsupport::ScopedMsgBoxScript boxes;
};

// Catches any command the board offers after which the live board differs from a reload, breaks an
// invariant, shows an unexpected box, or whose undo does not bring back the rows and the board.
TEST_P(RandomGames, EveryCommandKeepsTheBoardAsAReloadShowsIt)
{
    RandomGame game(GetParam(), *boxes);
    const int clean = game.play(TV_RANDOM_GAME_COMMANDS);
    // Stores the count of clean commands in the test's recorded properties.
    RecordProperty("commands", clean);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomGames, ::testing::Range(quint32(1), quint32(TV_RANDOM_GAME_SEEDS + 1)), [](const auto& row) {
        // Names each test after its seed, e.g. "seed3", so a failing seed can be run by name.
        return "seed" + std::to_string(row.param);
    });

} // namespace
} // namespace scoringtest
