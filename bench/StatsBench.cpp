// Finalizing one nine-inning game (about 400 Play rows, 30 players) into a season of 100 games: the
// recount, the season sums, the standings and the derived columns in one durable transaction. The
// argument is the number of season rows (StatsYTD) of the other teams of a large league, which the
// finalize of this game should not have to read.

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "statistics/StatCalc.h"

namespace {

// The timed game is finalized into a season of this many games, each already finalized during
// setup.
constexpr int SEASON_GAMES = 100;
// Nine starters and six bench players; the bench holds indices 9 to 14, which only ever appear in
// the seventh-inning Def Sub rows.
constexpr int PLAYERS_PER_TEAM = 15;

// Filled by the setup transaction in finalizeIntoSeason with the ids the database assigns; every
// later step reads it.
struct Season
{
    qint32 visitor = 0;
    qint32 home = 0;
    QList<qint32> visitorPlayers; // 9 starters (the 9th pitches), then the bench
    QList<qint32> homePlayers;
};

// Every Play row goes through one cached insert on the global database, so all rows of a game must
// be written while it is open; rows that give no base get BaseFrom 0.
void addPlay(qint32 gameId, const QString& codes, const QString& desc, const QString& player, int baseFrom = 0)
{
    APPGLOB::gDatabase
        .cached(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", PlayerID, BaseFrom) VALUES (?, ?, ?, ?, ?)"))
        .execute({gameId, codes, desc, player, baseFrom});
}

// One half-inning of a lively game: eight plate appearances with pitches, hits, walks, a steal, a
// run, a comment and three outs; a little over twenty rows.
void addHalf(qint32 gameId,
    qint32 battingTeam,
    const QList<qint32>& batters,
    int& next,
    qint32 pitcher,
    const QList<qint32>& fielders)
{
    // Player cells are built as batter[fielder](pitcher), or in shorter forms, from ids turned
    // into text.
    const QString p = QString::number(pitcher);
    // Fielding position n is entry n - 1 of the fielding team's first nine, so the pitcher at
    // index 8 is fielder(9).
    auto fielder = [&](int position) {
        return QString::number(fielders.at(position - 1));
    };
    auto bat = [&](const QString& pitches) {
        // The modulo keeps the order among the nine starters, and next is a reference, so a team's
        // order carries over between its halves: six batters a half means the second half starts
        // with batters.at(6).
        const QString id = QString::number(batters.at(next++ % 9));
        addPlay(gameId, QStringLiteral("AB"), QStringLiteral("at bat: ") + pitches, id, 1);
        return id;
    };
    // Each half opens with the batting team's row and the pitcher's row, neither with a base.
    addPlay(gameId, QStringLiteral("T"), QStringLiteral("Team"), QString::number(battingTeam));
    addPlay(gameId, QStringLiteral("P"), QStringLiteral("Pitching"), p);
    const QString a = bat(QStringLiteral("BSFP"));
    addPlay(gameId,
        QStringLiteral("1."),
        QStringLiteral("    Single [8]"),
        a + u'[' + fielder(8) + QStringLiteral("](") + p + u')',
        2);
    const QString b = bat(QStringLiteral("BBSBB"));
    addPlay(gameId, QStringLiteral("W."), QStringLiteral("    Walk"), b + u'(' + p + u')', 2);
    addPlay(gameId, QStringLiteral("F"), QStringLiteral("    Advance"), a + u'(' + p + u')', 3);
    const QString c = bat(QStringLiteral("SB"));
    addPlay(gameId, QStringLiteral("S"), QStringLiteral("    Stolen base"), a + u'(' + p + u')', 4);
    addPlay(gameId, QStringLiteral("B"), QStringLiteral(" SFP"), c);
    addPlay(gameId,
        QStringLiteral("2."),
        QStringLiteral("    Double [7]"),
        c + u'[' + fielder(7) + QStringLiteral("](") + p + u')',
        2);
    addPlay(gameId, QStringLiteral("RI"), QStringLiteral("    Run"), a + u'(' + p + u')', 5);
    addPlay(gameId, QStringLiteral("+"), QStringLiteral("     Off the wall"), c);
    const QString d = bat(QStringLiteral("SSFS"));
    addPlay(gameId, QStringLiteral("KO."), QStringLiteral("    Strike Out-S [2]"), d + u'[' + fielder(2) + u']', 2);
    const QString e = bat(QStringLiteral("BP"));
    addPlay(gameId,
        QStringLiteral("O6"),
        QStringLiteral("    Force out [6-4]"),
        b + u'[' + fielder(6) + u'-' + fielder(4) + QStringLiteral("](") + p + u')',
        3);
    addPlay(gameId,
        QStringLiteral("O."),
        QStringLiteral("    Ground out [4-3]"),
        e + u'[' + fielder(4) + u'-' + fielder(3) + u']',
        2);
    const QString f = bat(QStringLiteral("BBP"));
    addPlay(gameId,
        QStringLiteral("^.E*"),
        QStringLiteral("    Error [5] <5>"),
        f + u'[' + fielder(5) + QStringLiteral("]<") + fielder(5) + QStringLiteral(">(") + p + u')',
        2);
    addPlay(gameId, QStringLiteral("2.*"), QStringLiteral("    LOB"), c + u'(' + p + u')', 4);
}

// A nine-inning game; the bench players of both teams come in as substitutes in the seventh.
void addGame(qint32 gameId, const Season& s)
{
    // Each team has its own cursor, so one team's half never moves the other's batting order.
    int nextVisitor = 0;
    int nextHome = 0;
    for (int inning = 1; inning <= 9; ++inning) {
        // The visitors bat against the home pitcher (index 8) and the home starters in the field,
        // and the reverse in the next call.
        addHalf(gameId, s.visitor, s.visitorPlayers, nextVisitor, s.homePlayers.at(8), s.homePlayers.mid(0, 9));
        addHalf(gameId, s.home, s.homePlayers, nextHome, s.visitorPlayers.at(8), s.visitorPlayers.mid(0, 9));
        // Six Def Sub rows a team, twelve in all; with 18 halves of 21 rows and the closing row, a
        // game has 391 Play rows.
        if (inning == 7) {
            for (int i = 9; i < PLAYERS_PER_TEAM; ++i) {
                addPlay(
                    gameId, QStringLiteral("D"), QStringLiteral("Def Sub"), QString::number(s.visitorPlayers.at(i)));
                addPlay(gameId, QStringLiteral("D"), QStringLiteral("Def Sub"), QString::number(s.homePlayers.at(i)));
            }
        }
    }
    // A row of blanks closes the game's plays.
    addPlay(gameId, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));
}

// One set of decisions, home pitcher winning, serves every game, whatever its score.
statistics::GameOverDecisions decisions(const Season& s)
{
    statistics::GameOverDecisions d;
    d.WinningPitcherID = s.homePlayers.at(8);
    d.LosingPitcherID = s.visitorPlayers.at(8);
    d.WinCompleteGame = -1;
    d.LossCompleteGame = -1;
    d.winnerList = {s.homePlayers.at(8), 0};
    d.loserList = {s.visitorPlayers.at(8), 0};
    return d;
}

// Inserts the game as In Prog with the given runs and fills its plays; callers wrap it in a
// transaction and commit it.
qint32 newGame(const Season& s, int ar, int hr)
{
    APPGLOB::gDatabase.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, ATeamID, HTeamID, AR, HR, Status) VALUES "
                                              "('2024-05-04', ?, ?, ?, ?, 'In Prog')"),
        {s.visitor, s.home, ar, hr});
    // The id must be read here, before addGame's Play inserts change the last insert id.
    const qint32 id = qint32(APPGLOB::gDatabase.lastInsertId());
    addGame(id, s);
    return id;
}

void finalizeIntoSeason(benchmark::State& state)
{
    QTemporaryDir dir;
    // The global database is used because addPlay and the statistics calculation both work on it.
    auto& db = APPGLOB::gDatabase;
    db.open(dir.filePath(QStringLiteral("tally.mdb")), dao::Database::Mode::Create);
    db.setSchema(frame::catalogue());
    frame::createSchema(db);

    Season s;
    qint32 game = 0;
    {
        dao::Transaction unit(db);
        db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('League', 9)"));
        const qint64 league = db.lastInsertId();
        // Pointers let one loop create both teams; comparing the pointer with &s.visitor picks
        // which player list gets the ids.
        for (qint32* team : {&s.visitor, &s.home}) {
            db.execute(QStringLiteral("INSERT INTO Team (LeagueID, Name) VALUES (?, 'Team')"), {league});
            *team = qint32(db.lastInsertId());
            for (int i = 0; i < PLAYERS_PER_TEAM; ++i) {
                db.execute(QStringLiteral("INSERT INTO Player (TeamID, Name) VALUES (?, 'Player')"), {*team});
                (team == &s.visitor ? s.visitorPlayers : s.homePlayers) << qint32(db.lastInsertId());
            }
        }
        unit.commit();
    }
    const statistics::GameOverDecisions d = decisions(s);
    // Each season game is committed first and then finalized, with the scores cycling g % 3 to 1,
    // giving 100 finished games before the timed one.
    for (int g = 0; g < SEASON_GAMES; ++g) {
        dao::Transaction unit(db);
        const qint32 id = newGame(s, g % 3, 1);
        unit.commit();
        if (!STATCALC::fmAccumulateStats(id, true, true, d)) {
            state.SkipWithError("the season could not be built");
            return;
        }
    }
    {
        dao::Transaction unit(db);
        // The timed game is stored, 2 to 5, but not finalized until the timed loop.
        game = newGame(s, 2, 5);
        unit.commit();
    }
    {
        // Other teams' season rows, 30 players a team.
        dao::Transaction unit(db);
        // Rows are grouped 30 to a team from team 1000 up, with player ids from 100000: 30,000
        // rows make teams 1000 to 1999.
        const qint64 others = state.range(0);
        for (qint64 i = 0; i < others; ++i) {
            db.cached(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", Period, "
                                     "StatHits, StatAtBats) VALUES (0, ?, ?, 0, 'Player', 'YTD', 3, 10)"))
                .execute({1000 + i / 30, 100000 + i});
        }
        unit.commit();
    }
    // The count of the timed game's plays is reported beside the timing as a check on its size.
    state.counters["plays"]
        = double(db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {game}).toLongLong());

    // Each iteration times only the finalize with decisions; the call with both flags false and no
    // decisions runs with the timer paused.
    for (auto _ : state) {
        if (!STATCALC::fmAccumulateStats(game, true, true, d)) {
            state.SkipWithError("finalize failed");
            // A failed finalize ends the loop so no later iteration runs on its result.
            break;
        }
        state.PauseTiming();
        STATCALC::fmAccumulateStats(game, false, false);
        state.ResumeTiming();
    }
    // This count covers the season's rows of both teams and all the other teams' rows added above.
    state.counters["players"] = double(db.queryValue(QStringLiteral("SELECT count(*) FROM StatsYTD")).toLongLong());
    // The global state is reset here, before the temporary folder holding the open file is removed
    // at the end of scope.
    APPGLOB::resetState();
}

} // namespace

// Zero rows against 30,000 rows (1,000 teams of 30) shows whether the finalize time grows with
// other teams' season rows.
BENCHMARK(finalizeIntoSeason)->Arg(0)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
