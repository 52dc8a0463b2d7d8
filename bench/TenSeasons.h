#pragma once

// The file a league statistician keeps for years: ten seasons of 2 leagues of 10 teams of 20
// players, each team playing 40 nine-inning games a season (4,000 Final games in all). Every game's
// Play rows are what the engine writes while scoring (a few distinct games are scored through the
// scripted game, and each scheduled game takes one of them over with its own teams and players), and
// every game is finalized as the Finalize command does (the decisions written into its Game row,
// then the statistics count into Stats, Inning, StatsYTD and the standings). Each season is also
// one event holding its games, and the last game is the current one. Built once per seed into a
// cache folder and reused.

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "statistics/GameOverDecisions.h"

namespace bench {

struct TenSeasons
{
    static constexpr int SEASONS = 10;
    static constexpr int LEAGUES = 2;
    static constexpr int TEAMS_PER_LEAGUE = 10;
    static constexpr int PLAYERS_PER_TEAM = 20;
    static constexpr int GAMES_PER_TEAM = 40;
    static constexpr int FIRST_YEAR = 2015;
    static constexpr int GAMES_PER_SEASON = LEAGUES * TEAMS_PER_LEAGUE * GAMES_PER_TEAM / 2;
    static constexpr int GAMES = SEASONS * GAMES_PER_SEASON;
};

// The ten-season file for seed: built on first use into the cache folder (TV_BENCH_CACHE when set,
// else bench-cache in the build folder) and then reused. Returns its path. Leaves APPGLOB reset.
// Throws std::runtime_error when it cannot be built.
QString tenSeasonFile(unsigned seed = 1);

// A copy of a database file (the shipped one when source is empty) as "tally.mdb" in a scratch folder
// made the working folder, opened as the program's working database unless open is false. The
// destructor closes it and resets APPGLOB.
class WorkingCopy
{
public:
    explicit WorkingCopy(const QString& source, bool open = true);
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    void open(); // into APPGLOB::gDatabase, with the settings a nine-inning baseball file gives
    QString path() const;
    QString folder() const;
    QString scratch(const QString& name) const; // a file name in the scratch folder

private:
    QTemporaryDir m_dir;
};

// In APPGLOB::gDatabase, in one transaction: the leagues, their teams and players as the ten-season
// file holds them (League 1..2, Team 1..20 of 20 players: the players batting 1 to 9 wearing the
// jerseys of the scored games, four more starting pitchers, the others on the bench).
void addTeams();

// One nine-inning game as the engine wrote it, its players named by side and batting slot, so that
// it can be stored again between any two teams whose players bat in those slots.
struct ScoredGame
{
    // A piece of a PlayerID text: written as it stands (side 0), or the id of a side's player
    // (side 1 visitors, 2 home) batting in slot, or of the side's team (slot 0).
    struct Piece
    {
        QString text;
        int side = 0;
        int slot = 0;
    };

    struct Row
    {
        QString codes;
        QString desc;
        QVariant num;
        QVariant baseFrom;
        QVariant baseTo;
        QVariant pos;
        QList<Piece> playerId; // "301(20)": the batter, the pitcher credited; "304[17]": the catcher
        QVariant battingOrder;
    };

    QList<Row> rows;
    QString teamNames[2]; // as the descriptions name the teams (visitors, home)
    qint16 runs[2] = {0, 0};
    qint16 hits[2] = {0, 0};
    qint16 errors[2] = {0, 0};
};

// Scores count distinct nine-inning games through the scripted game. Leaves APPGLOB reset.
QList<ScoredGame> scoreGames(int count);

// In APPGLOB::gDatabase: stores the game "In Prog" on date (ISO) between the two teams, with its game
// roster (the teams' active players, as the roster build writes it) and its Play rows, and returns
// its id. The players batting 1 to 8 (Player.Ord) take those slots of the scored game; the pitcher
// bats ninth, the team's starter number visitorStarter or homeStarter (counted modulo 5) of its five
// (players 9 to 13), so that no one pitcher's season totals outgrow their 16-bit columns.
qint32 storeGame(const ScoredGame& game,
    qint32 visitorTeamId,
    qint32 homeTeamId,
    const QString& date,
    int visitorStarter = 0,
    int homeStarter = 0);

// The end-of-game decisions the scorekeeper gives for the stored game: the winner by runs, the
// starters credited, the line score.
statistics::GameOverDecisions decisionsFor(
    const ScoredGame& game, qint32 gameId, qint32 visitorTeamId, qint32 homeTeamId);

// Finalizes the game as the Finalize command does, in one unit: the decisions into its Game row, then
// the count into the season. Throws std::runtime_error when the count refuses it.
void finalizeGame(qint32 gameId, const statistics::GameOverDecisions& decisions);

} // namespace bench
