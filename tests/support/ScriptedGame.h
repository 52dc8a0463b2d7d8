#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include "scoring/PlayCodes.h"
#include "scoring/PlayStep.h"
#include "scoring/ScoringEngine.h"

namespace testsupport {

class TestDb;

struct FixturePlayer
{
    QString num; // jersey as typed
    QString name; // last name
    qint16 ord = 0; // batting slot, 0 none
    qint16 pos = 0; // fielding position, 0 none
    bool active = true;
    bool deleted = false; // soft-deleted (DeleteCode Yes)
};

struct FixtureTeam
{
    QString name;
    qint32 backColor = 0xFFFFFF;
    qint32 foreColor = 0;
    QList<FixturePlayer> players;
};

// Drives the scoring engine the way a scorekeeper does, with no window. The constructor builds a
// two-team fixture (league, teams, players, a scheduled game and its roster rows, as the roster build
// writes them) in a fresh database opened into APPGLOB::gDatabase, builds the play-code tables and
// hands the engine this object as its play step. makeCurrent() puts the game on the board as the
// game loader does for a scheduled game. The destructor resets every APPGLOB variable.
class ScriptedGame : public scoring::PlayStep
{
public:
    enum class Storage
    {
        TempFile, // a file in a temporary folder, with the program's durability settings
        Memory,
    };

    struct PlayRequest
    {
        qint16 fromBase = 0;
        qint16 toBase = 0;
        QList<scoring::PlayOffer> offered; // as the play panel would list them
    };

    // One Play row as stored (NULL numbers read as 0, NULL texts as "").
    struct PlayRow
    {
        qint64 id = 0;
        QString codes;
        QString desc;
        qint64 num = 0;
        qint64 baseFrom = 0;
        qint64 baseTo = 0;
        qint64 pos = 0;
        QString playerId;
        qint64 battingOrder = 0;
    };

    // Visitors: jerseys "07", "00", "0", "12", "A1", "23", "31", "44" and "17" (pitcher) bat 1 to 9;
    // a soft-deleted "99" with slot 10 and an inactive "88" are not on the game roster.
    // Home Team: "3", "8", "12", "24", "33", "5", "9", "15" and "0" (pitcher) bat 1 to 9.
    static FixtureTeam defaultVisitors();
    static FixtureTeam defaultHome();

    explicit ScriptedGame(Storage storage = Storage::TempFile);
    ScriptedGame(const FixtureTeam& visitors, const FixtureTeam& home, Storage storage = Storage::TempFile);
    ~ScriptedGame() override;
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    scoring::ScoringEngine& engine();
    scoring::BoardModel& board();
    qint32 gameId() const;
    qint32 visitorTeamId() const;
    qint32 homeTeamId() const;
    // The player of that team wearing the jersey (0 when there is none).
    qint32 visitor(const QString& jersey) const;
    qint32 home(const QString& jersey) const;
    QString databasePath() const; // empty for an in-memory database

    // Makes the fixture game current as the loader does for a scheduled game: the Game, team and
    // Play rows opened into APPGLOB, the open blank row appended when the game has no rows, the
    // status shown, both line-ups filled and arranged, the team colours painted.
    void makeCurrent();
    // The first half-inning begins: its "T" and "P" rows are written and the lead-off batter is due up.
    void startFirstHalfInning();
    // The due-up batter comes to the plate (his at-bat row; the next batter is due up).
    void batterUp();
    // Clicks the pitch buttons: 'B' Ball, 'S' Strike, 'F' or 'f' Foul, 'O' Out.
    void pitches(QStringView clicks);

    // The game's Play rows as stored, in play order.
    QList<PlayRow> playRows() const;

    // The play step: every request is recorded with the plays the panel would offer; onPlay answers
    // it (the default answer is a cancelled panel: nothing written).
    bool fmDoPlay(scoring::ScoringEngine& engine, qint16 fromBase, qint16 toBase) override;
    std::function<bool(scoring::ScoringEngine&, qint16 fromBase, qint16 toBase)> onPlay;
    const QList<PlayRequest>& playRequests() const;

private:
    void buildFixture(const FixtureTeam& visitors, const FixtureTeam& home);
    qint32 addTeam(qint32 leagueId, const FixtureTeam& team, QHash<QString, qint32>& jerseys);

    std::unique_ptr<TestDb> m_file;
    scoring::ScoringEngine m_engine;
    qint32 m_gameId = 0;
    qint32 m_visitorTeamId = 0;
    qint32 m_homeTeamId = 0;
    QHash<QString, qint32> m_visitorPlayers;
    QHash<QString, qint32> m_homePlayers;
    QList<PlayRequest> m_requests;
};

} // namespace testsupport
