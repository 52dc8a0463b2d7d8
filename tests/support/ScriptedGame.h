#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include "scoring/InningRecapPort.h"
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

// What the scorekeeper does in the play panel for one move: the play picked from the list by its
// name, what is typed into the boxes and which boxes are ticked. An empty play is Cancel.
struct PanelChoice
{
    QString play {}; // the entry's text, as listed ("Single")
    int nth = 1; // which entry of that name, for names listed twice ("Out-Switch Innings")
    QString defense {}; // typed into the Defense box ("6-3")
    QString errors {}; // typed into the error box
    bool error = false;
    bool rbi = false;
    bool wellHit = false;
    bool doublePlay = false;
    bool triplePlay = false;
    bool clutch = false;
    bool unearned = false;
    QString comment {};
};

// Drives the scoring engine the way a scorekeeper does, with no window. The constructor builds a
// two-team fixture (league, teams, players, a scheduled game and its roster rows, as the roster build
// writes them) in a fresh database opened into APPGLOB::gDatabase, builds the play-code tables and
// hands the engine this object as its play step and its half-inning summary. makeCurrent() loads the
// game with the engine's loader. The destructor resets every APPGLOB variable.
class ScriptedGame : public scoring::PlayStep, public scoring::InningRecapPort
{
public:
    enum class Storage
    {
        TempFile, // a file in a temporary folder, with the program's durability settings
        Memory,
    };

    using PlayRequest = scoring::PlayRequest;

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
    // The default teams' game in the database file at path, which holds the schema: games scored one
    // after another pile up in one file, as they do in a working file.
    explicit ScriptedGame(const QString& path);
    ~ScriptedGame() override;
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    scoring::ScoringEngine& engine();
    // The engine's current game, writable, for setting up a position.
    scoring::CurrentGame& current();
    const scoring::CurrentGame& current() const;
    scoring::BoardModel& board();
    qint32 gameId() const;
    qint32 visitorTeamId() const;
    qint32 homeTeamId() const;
    // The player of that team wearing the jersey (0 when there is none).
    qint32 visitor(const QString& jersey) const;
    qint32 home(const QString& jersey) const;
    QString databasePath() const; // empty for an in-memory database

    // Makes the fixture game current through the engine's game loader (fmLoadGame): a scheduled
    // game shows its line-ups, a game in progress is rebuilt from its Play rows; when it is already
    // current it is loaded again.
    void makeCurrent();
    // The first half-inning begins: its "T" and "P" rows are written and the lead-off batter is due up.
    void startFirstHalfInning();
    // The due-up batter comes to the plate (his at-bat row; the next batter is due up).
    void batterUp();
    // Clicks the pitch buttons: 'B' Ball, 'S' Strike, 'F' or 'f' Foul, 'O' Out.
    void pitches(QStringView clicks);
    // The answer to the next play request (ball four, strike three, Out, a move); answers queue up
    // and are used in order. A request with no answer left is cancelled.
    void answer(const PanelChoice& choice);
    // A drag of the player at fromBase to toBase and the play chosen for it in the panel (through
    // the engine's fmDoPlay). Returns what fmDoPlay returned; a move refused before the panel opens
    // (a forced runner put out) leaves the choice unused.
    bool move(qint16 fromBase, qint16 toBase, const PanelChoice& choice);
    // The answer the play panel gives for the request with these boxes, worked out as the panel
    // does (nothing for Cancel). Throws std::invalid_argument when the play is not listed for the
    // move or a box the panel disables for it is ticked: the script is wrong, not the engine.
    std::optional<scoring::PlayAnswer> answerFor(const PlayRequest& request, const PanelChoice& choice) const;

    // The game's Play rows as stored, in play order.
    QList<PlayRow> playRows() const;

    // One player's wanted batting slot and position (0 none), as the substitutions window stores it.
    struct Substitution
    {
        qint32 playerId = 0;
        qint16 ord = 0;
        qint16 pos = 0;
    };

    // Applies substitutions as the board's Substitute command does once its window has saved: the
    // window opens with every wanted slot and position set to the current one, a player new to the
    // game gets a Roster row; every Roster row whose wanted slot or position
    // differs becomes current and writes its row ("V"/"D", "PV"/"PD" for the new pitcher, "Off Sub
    // "/"Def Sub " jersey "(" old slot "->" new slot "," old position "->" new position ")") in team
    // and new-slot order, the player goes onto the board (fmSwapPlayers), then the line-ups are
    // refilled and arranged and the runner labels show their players' jerseys.
    void substitute(const QList<Substitution>& changes);

    // The play step: every request is recorded with the plays the panel would offer. onPlay, when
    // set, answers it; otherwise the next queued answer (move(), answer()) does; with none the
    // panel is cancelled (nothing written).
    std::optional<scoring::PlayAnswer> choosePlay(const PlayRequest& request) override;
    std::function<std::optional<scoring::PlayAnswer>(scoring::ScoringEngine&, const PlayRequest&)> onPlay;
    const QList<PlayRequest>& playRequests() const;

    // The half-inning summary: counts how often it was prepared and shown; preparing it sets
    // APPGLOB::gbInningRecapPending, showing it clears the flag (its OK).
    void loadInningRecap(scoring::ScoringEngine& engine) override;
    void showInningRecap(scoring::ScoringEngine& engine) override;
    int recapLoads() const;
    int recapShows() const;

private:
    void start(const FixtureTeam& visitors, const FixtureTeam& home);
    void buildFixture(const FixtureTeam& visitors, const FixtureTeam& home);
    qint32 addTeam(qint32 leagueId, const FixtureTeam& team, QHash<QString, qint32>& jerseys);

    std::unique_ptr<TestDb> m_file;
    QString m_path; // of a file given
    scoring::ScoringEngine m_engine;
    qint32 m_gameId = 0;
    qint32 m_visitorTeamId = 0;
    qint32 m_homeTeamId = 0;
    QHash<QString, qint32> m_visitorPlayers;
    QHash<QString, qint32> m_homePlayers;
    QList<PlayRequest> m_requests;
    std::deque<PanelChoice> m_answers;
    std::optional<PanelChoice> m_moveChoice;
    int m_recapLoads = 0;
    int m_recapShows = 0;
};

} // namespace testsupport
