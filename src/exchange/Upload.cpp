#include "exchange/Upload.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include <QFile>
#include <QStringList>
#include <QVariantList>

#include "exchange/RecordWriter.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/UserFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"

namespace exchange {

namespace {

// A reason to stop the upload, for the user.
struct Refused
{
    QString why;
};

// The Stats columns of a player's record, in field order (fields 5 to 67); PitchSaves goes out twice.
const QStringList& statsFields()
{
    static const QStringList fields = [] {
        QStringList f = {QStringLiteral("PitchWins"),
            QStringLiteral("PitchLosses"),
            QStringLiteral("PitchStrikeouts"),
            QStringLiteral("PitchEarnedRunAvg"),
            QStringLiteral("PitchInnings"),
            QStringLiteral("PitchHits"),
            QStringLiteral("PitchRuns"),
            QStringLiteral("PitchEarnedRuns"),
            QStringLiteral("PitchFullGames"),
            QStringLiteral("PitchSaves"),
            QStringLiteral("PitchPitches"),
            QStringLiteral("PitchBalls"),
            QStringLiteral("PitchStrikes"),
            QStringLiteral("PitchWildPitches"),
            QStringLiteral("PitchBalks"),
            QStringLiteral("PitchBattersAtBat"),
            QStringLiteral("PitchSaves"),
            QStringLiteral("PitchHRs"),
            QStringLiteral("PitchWalks"),
            QStringLiteral("PitchIntentionalWalks"),
            QStringLiteral("PitchHitBatters"),
            QStringLiteral("PitchSacFlies"),
            QStringLiteral("PitchSacBunts"),
            QStringLiteral("PitchGamesPitched"),
            QStringLiteral("StatClutchHits"),
            QStringLiteral("StatClutchOps"),
            QStringLiteral("StatSingles"),
            QStringLiteral("StatDoubles"),
            QStringLiteral("StatTriples"),
            QStringLiteral("StatHRs"),
            QStringLiteral("StatGrandSlams"),
            QStringLiteral("StatStrikeoutsL"),
            QStringLiteral("StatStrikeoutsS"),
            QStringLiteral("StatHitByPitch"),
            QStringLiteral("StatStealsAttempted"),
            QStringLiteral("StatSteals"),
            QStringLiteral("StatStealOuts"),
            QStringLiteral("StatAtBats"),
            QStringLiteral("StatWalks"),
            QStringLiteral("StatIntentionalWalks"),
            QStringLiteral("StatRuns"),
            QStringLiteral("StatRBIs"),
            QStringLiteral("StatSacFlies"),
            QStringLiteral("StatSacBunts"),
            QStringLiteral("StatLeftOnBase"),
            QStringLiteral("StatWellHitBalls")};
        for (int i = 1; i <= 10; ++i) {
            f << QStringLiteral("StatHitTo%1").arg(i);
        }
        f << QStringLiteral("StatInterference") << QStringLiteral("DefPutouts") << QStringLiteral("DefAssists")
          << QStringLiteral("DefErrors") << QStringLiteral("DefDoublePlays") << QStringLiteral("DefTriplePlays")
          << QStringLiteral("DefPassedBalls");
        return f;
    }();
    return fields;
}

const QString STATS_COLUMN_LINE = QStringLiteral(
    "* 5, GameID, TeamID, PlayerID, PitchWins, PitchLosses, PitchStrikeouts, PitchEarnedRunAvg, PitchInnings, "
    "PitchHits, PitchRuns, PitchEarnedRuns, PitchFullGames, PitchSaves, PitchPitches, PitchBalls, PitchStrikes, "
    "PitchWildPitches, PitchBalks, PitchBattersAtBat, PitchSaves, PitchHRs, PitchWalks, PitchIntentionalWalks, "
    "PitchHitBatters, PitchSacFlies, PitchSacBunts, PitchGamesPitched, StatClutchHits , StatClutchOpp, StatSingles, "
    "StatDoubles, StatTriples, StatHomeRuns, StatGrandSlams, StatStrikeoutsL, StatStrikeoutsS, StatHitByPitch, "
    "StatStealsAttempted, StatSteals, StatStealOuts, StatAtBats, StatWalks, StatIntentionalWalks, StatRuns, StatRBIs, "
    "StatSacFlies, StatSacBunts, StatLeftOnBase, StatWellHitBalls, StatHitTo1, StatHitTo2, StatHitTo3, StatHitTo4, "
    "StatHitTo5, StatHitTo6, StatHitTo7, StatHitTo8, StatHitTo9, StatHitTo10, StatInterference, DefPutOuts, "
    "DefAssists, DefFieldingErrors, DefDoublePlays, DefTriplePlays, DefPassedBalls");

// The Stats rows that section 5 writes for the team (?1) in the game (?2), in its order: every row the
// game counted for the team, whatever team the player is on now, since a trade leaves his row with
// the team he played for.
const QString GAME_ROWS_OF_TEAM = QStringLiteral(
    "FROM Player p JOIN Stats s ON s.PlayerID = p.ID WHERE s.GameID = ?2 AND s.TeamID = ?1 ORDER BY p.ID, s.StatsID");

struct GameRow
{
    qint64 id = 0;
    QString exchangeId; // as stored, for the Stats and Inning records
    QString id16; // the game record's id
    bool service = false; // it goes under the service's id
    QVariant awayRuns;
    QVariant homeRuns;
    QVariant whenPlayed;
    QVariant time;
    qint64 aLeague = 0;
    qint64 aTeam = 0;
    qint64 hLeague = 0;
    qint64 hTeam = 0;
    qint64 winner = 0;
};

struct LeagueRow
{
    QString id16;
    bool service = false; // it goes under the service's id
    QVariant name;
    QVariant innings;
    QVariant comments;
};

struct TeamRow
{
    QString id16;
    QVariantList texts; // Name, Coach, City, Scorekeeper, Comments
    bool service = false; // it goes under the service's id
};

// Whether a row goes under the service's id rather than its own ID here.
bool byServiceId(const QVariant& ruvataId)
{
    return platform::val(ruvataId.isNull() ? QString() : ruvataId.toString()) != 0;
}

// An exchange id as the records write it: 16-bit digits, or the upload stops.
QString id16(const QString& kind, qint64 localId, const QVariant& ruvataId)
{
    const QString id = exchangeId(ruvataId, localId);
    const auto number = exchangeId16(id);
    if (!number) {
        throw Refused {QStringLiteral("%1 %2 cannot be sent: its id \"%3\" is not a whole number from -32768 to 32767.")
                           .arg(kind, QString::number(localId), id)};
    }
    return QString::number(*number);
}

// What the user calls the fields of records 1 to 4 and 6 (the values after the type digit); record 5
// names its game first and then holds only numbers.
QString fieldCaption(int type, qsizetype field)
{
    static const std::map<int, QStringList> captions = {
        {1, {"id", "name", "innings", "comments"}},
        {2, {"id", "league id", "name", "coach", "city", "scorekeeper", "comments"}},
        {3,
            {"id",
                "last name",
                "first name",
                "jersey number",
                "team id",
                "position",
                "batting order",
                "bats",
                "throws",
                "sex",
                "description",
                "comments"}},
        {4,
            {"id",
                "away runs",
                "home runs",
                "date played",
                "time played",
                "visiting league id",
                "visiting team id",
                "home league id",
                "home team id",
                "winning team id"}},
        {6, {"game id", "team id", "inning", "runs"}},
    };
    const auto it = captions.find(type);
    if (it != captions.end() && field < it->second.size()) {
        return it->second.at(field);
    }
    return field == 0 ? QStringLiteral("game id") : QStringLiteral("statistics");
}

QString quoted(const QVariant& text)
{
    return u'"' + (text.isNull() ? QString() : text.toString().trimmed()) + u'"';
}

// How a refusal or a note of a bad value names a row: a league, a team, a player of his team, a game.
QString leagueWhat(const QVariant& name)
{
    return QStringLiteral("League ") + quoted(name);
}

QString teamWhat(const QVariant& name)
{
    return QStringLiteral("Team ") + quoted(name);
}

QString playerWhat(const QVariant& name, const QVariant& team)
{
    return QStringLiteral("Player ") + quoted(name) + QStringLiteral(" of ") + quoted(team);
}

QString gameWhat(const QVariant& whenPlayed, const QVariant& visitors, const QVariant& home)
{
    return QStringLiteral("Game of %1, %2 at %3").arg(dateField(whenPlayed), quoted(visitors), quoted(home));
}

const char* const KINDS[] = {"league", "team", "player", "game"};

// A row without service id whose number here a held row carries as the service's id: the service
// would take the one for the other, so the row is never sent under it.
struct Clash
{
    int type = 0; // its record type, 1 to 4
    qint64 id = 0; // its ID here
    QString number; // the number it would go under
    QString what; // the row as the user knows it
    QString held; // the held row carrying that number
};

// The games the upload writes, and the rows and games it leaves out, for the user.
struct Plan
{
    std::vector<GameRow> games;
    QStringList leftOut;
};

// Writes the upload's lines to out, or with no out only goes through them, noting in faults every
// value that Windows-1252 cannot hold with the row it belongs to.
class Writer
{
public:
    Writer(dao::Database& db,
        RecordWriter* out,
        std::vector<UploadTextFault>* faults = nullptr,
        std::vector<Clash>* clashes = nullptr)
        : m_db(db)
        , m_out(out)
        , m_faults(faults)
        , m_clashes(clashes)
    {
    }

    // Goes through the upload of the games and leaves out each row that would go under a number
    // the service has for another row, with every game naming it (its league, its team, a team of
    // its innings, a player's statistics line, the game itself), so that no game goes out in part
    // and no row under a wrong number.
    Plan plan(const std::vector<GameRow>& games)
    {
        std::vector<Clash> clashes;
        Writer(m_db, nullptr, nullptr, &clashes).write(games, {});
        Plan plan;
        std::map<qint64, QStringList> namedBy; // by game ID: the clashing rows that it names
        for (const Clash& c : clashes) {
            const bool player = c.type == 3;
            plan.leftOut << QStringLiteral("%1 was left out: %2 has no service id, and %3 number here, %4, is the "
                                           "service's %5 id of %6.")
                                .arg(c.what,
                                    player ? QStringLiteral("he") : QStringLiteral("it"),
                                    player ? QStringLiteral("his") : QStringLiteral("its"),
                                    c.number,
                                    QLatin1String(KINDS[c.type - 1]),
                                    c.held);
            for (const GameRow& g : games) {
                if (c.type == 4 && g.id == c.id) {
                    namedBy[g.id]; // the game itself, named above
                } else if (names(g, c)) {
                    namedBy[g.id] << (player ? QStringLiteral("it holds the statistics of ")
                                             : QStringLiteral("it names "))
                            + c.what;
                }
            }
        }
        for (const GameRow& g : games) {
            const auto it = namedBy.find(g.id);
            if (it == namedBy.end()) {
                plan.games.push_back(g);
            } else if (!it->second.isEmpty()) {
                plan.leftOut << gameRow(g).what + QStringLiteral(" was left out: ")
                        + it->second.join(QStringLiteral("; ")) + u'.';
            }
        }
        return plan;
    }

    void write(const std::vector<GameRow>& games, const UploadProgress& progress)
    {
        const auto step = [&progress](int value, const QString& caption) {
            if (progress) {
                progress(value, caption);
            }
        };

        step(0, QStringLiteral("Exporting League Information"));
        line(QStringLiteral("* Section 1.   League"));
        line(QStringLiteral("*1, LeagueID, LeagueName, Innings, Comments "));
        std::set<qint64> done;
        for (const GameRow& g : games) {
            for (const auto& [leagueId, side] : {std::pair {g.hLeague, "home"}, std::pair {g.aLeague, "visiting"}}) {
                const LeagueRow& l = league(leagueId, g, QLatin1String(side));
                if (done.insert(leagueId).second) {
                    record(1,
                        {l.id16, textField(l.name), storedField(l.innings), textField(l.comments)},
                        {QStringLiteral("L%1").arg(leagueId), leagueWhat(l.name), l.service});
                }
            }
        }

        step(1, QStringLiteral("Exporting Team Information"));
        line(QStringLiteral("* Section 2.   Team"));
        line(QStringLiteral("*2, TeamID, LeagueID, TeamName, Coach, City, Scorekeeper, Comments"));
        done.clear();
        for (const GameRow& g : games) {
            for (const auto& [teamId, leagueId, side] :
                {std::tuple {g.hTeam, g.hLeague, "home"}, std::tuple {g.aTeam, g.aLeague, "visiting"}}) {
                const TeamRow& t = team(teamId, g, QLatin1String(side));
                if (done.insert(teamId).second) {
                    QStringList values = {t.id16, league(leagueId, g, QLatin1String(side)).id16};
                    for (const QVariant& text : t.texts) {
                        values << textField(text);
                    }
                    record(2, values, {QStringLiteral("T%1").arg(teamId), teamWhat(t.texts.value(0)), t.service});
                }
            }
        }

        step(2, QStringLiteral("Exporting Player Information"));
        line(QStringLiteral("* Section 3: Player"));
        line(QStringLiteral("* 3, PlayerID, LastName, FirstName, Num, TeamID, Pos, Ord, Bats, Throws, Sex, "
                            "Description, Comments"));
        // A player whom section 5 counts but who is on none of the file's teams now (traded since to
        // a team no selected game plays) is described once too, with the team he is counted for.
        std::map<qint64, std::vector<qint64>> countedElsewhere = playersOnNoTeamOfTheFile(games);
        done.clear();
        for (const GameRow& g : games) {
            for (const qint64 teamId : {g.hTeam, g.aTeam}) {
                if (done.insert(teamId).second) {
                    writePlayers(teamId, QStringLiteral("TeamID = ?"), teamId);
                    for (const qint64 playerId : countedElsewhere[teamId]) {
                        writePlayers(teamId, QStringLiteral("ID = ?"), playerId);
                    }
                }
            }
        }

        step(3, QStringLiteral("Exporting Game Data"));
        line(QStringLiteral("* Section 4: Game"));
        line(QStringLiteral("* 4, ID, AwayRuns, HomeRuns, DatePlayed, TimePlayed, ALeagueID, ATeamID, HLeagueID, "
                            "HTeamID, WinningTeamID"));
        for (const GameRow& g : games) {
            const QString home = team(g.hTeam, g, QStringLiteral("home")).id16;
            const QString visitor = team(g.aTeam, g, QStringLiteral("visiting")).id16;
            const QString winner = g.winner == g.hTeam ? home : g.winner == g.aTeam ? visitor : QString();
            record(4,
                {g.id16,
                    storedField(g.awayRuns),
                    storedField(g.homeRuns),
                    dateField(g.whenPlayed),
                    storedField(g.time),
                    league(g.aLeague, g, QStringLiteral("visiting")).id16,
                    visitor,
                    league(g.hLeague, g, QStringLiteral("home")).id16,
                    home,
                    winner},
                gameRow(g));
        }

        step(4, QStringLiteral("Exporting Stats ... This may take awhile"));
        line(QStringLiteral("* Section 5: Stats:"));
        line(STATS_COLUMN_LINE);
        for (const GameRow& g : games) {
            for (const qint64 teamId : {g.hTeam, g.aTeam}) {
                writeStats(g, teamId);
            }
        }

        step(5, QStringLiteral("Final segment being prepared"));
        line(QStringLiteral("* Section 6: Innings"));
        line(QStringLiteral("* 6, GameID, TeamID, Num, Runs"));
        for (const GameRow& g : games) {
            writeInnings(g);
        }
    }

private:
    void line(const QString& text)
    {
        if (m_out) {
            m_out->line(text);
        }
    }

    // A record of a league, team, player or game row: key tells the rows apart, what is how the user
    // knows the row, service whether it goes under the service's id.
    struct Row
    {
        QString key;
        QString what;
        bool service = false;
    };

    void record(int type, const QStringList& values, const Row& row, qsizetype blankFrom = -1)
    {
        if (type >= 1 && type <= 4 && !claim(type, values.value(0), row)) {
            return;
        }
        if (m_faults) {
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (!platform::fitsCp1252(values.at(i))) {
                    noteFault(row, fieldCaption(type, i));
                }
            }
        }
        if (m_out) {
            m_out->record(type, values, blankFrom);
        }
    }

    // Whether a row may go out under the id written: not one that goes under its own ID here where
    // another row of its kind carries the service's id of that number (one of the upload or any
    // other held row), which the service would take for its own row of that id, the one's
    // statistics sent as the other's. Such a row is noted as a clash and not written.
    bool claim(int type, const QString& id, const Row& row)
    {
        if (row.service) {
            return true;
        }
        const std::optional<Row> held = heldUnderServiceId(type, id);
        if (!held) {
            return true;
        }
        if (m_clashes && m_clashed.insert(row.key).second) {
            m_clashes->push_back({type, row.key.mid(1).toLongLong(), id, row.what, held->what});
        }
        return false;
    }

    // Whether the game's records name the clashing row (the game itself aside).
    bool names(const GameRow& g, const Clash& c)
    {
        switch (c.type) {
        case 1:
            return g.aLeague == c.id || g.hLeague == c.id;
        case 2:
            return g.aTeam == c.id || g.hTeam == c.id
                || !rows(QStringLiteral("SELECT 1 FROM Inning WHERE GameID = ? AND TeamID = ? LIMIT 1"), {g.id, c.id})
                        .isEmpty();
        case 3:
            // The statistics lines section 5 writes: the game's, of its two teams.
            return !rows(QStringLiteral("SELECT 1 FROM Stats WHERE GameID = ? AND PlayerID = ? AND TeamID IN (?, ?) "
                                        "LIMIT 1"),
                {g.id, c.id, g.hTeam, g.aTeam})
                        .isEmpty();
        default:
            return false;
        }
    }

    // The held row of the record type's table that goes under the service's id written as id, the
    // first by ID when several do; none when no row does.
    std::optional<Row> heldUnderServiceId(int type, const QString& id)
    {
        auto it = m_serviceNumbers.find(type);
        if (it == m_serviceNumbers.end()) {
            static const char* const tables[] = {"League", "Team", "Player", "Game"};
            std::map<QString, qint64> numbers;
            const auto held = rows(QStringLiteral("SELECT ID, RuvataID FROM %1 WHERE RuvataID IS NOT NULL ORDER BY ID")
                                       .arg(QLatin1String(tables[type - 1])),
                {});
            for (const QVariantList& r : held) {
                if (!byServiceId(r.at(1))) {
                    continue;
                }
                // A service id that cannot be written as a number names no record's number.
                if (const auto number = exchangeId16(exchangeId(r.at(1), r.at(0).toLongLong()))) {
                    numbers.emplace(QString::number(*number), r.at(0).toLongLong());
                }
            }
            it = m_serviceNumbers.emplace(type, std::move(numbers)).first;
        }
        const auto found = it->second.find(id);
        if (found == it->second.end()) {
            return std::nullopt;
        }
        return heldRow(type, found->second);
    }

    // The row as the refusal names it, as the file's records would name it.
    Row heldRow(int type, qint64 id)
    {
        switch (type) {
        case 1: {
            const auto r = rows(QStringLiteral("SELECT Name FROM League WHERE ID = ?"), {id}).value(0);
            return {QStringLiteral("L%1").arg(id), leagueWhat(r.value(0)), true};
        }
        case 2: {
            const auto r = rows(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {id}).value(0);
            return {QStringLiteral("T%1").arg(id), teamWhat(r.value(0)), true};
        }
        case 3: {
            const auto r = rows(QStringLiteral("SELECT coalesce(nullif(trim(p.WholeName), ''), p.Name), t.Name FROM "
                                               "Player p LEFT JOIN Team t ON t.ID = p.TeamID WHERE p.ID = ?"),
                {id})
                               .value(0);
            return {QStringLiteral("P%1").arg(id), playerWhat(r.value(0), r.value(1)), true};
        }
        default: {
            const auto r = rows(QStringLiteral("SELECT g.WhenPlayed, a.Name, h.Name FROM Game g LEFT JOIN Team a ON "
                                               "a.ID = g.ATeamID LEFT JOIN Team h ON h.ID = g.HTeamID WHERE g.ID = ?"),
                {id})
                               .value(0);
            return {QStringLiteral("G%1").arg(id), gameWhat(r.value(0), r.value(1), r.value(2)), true};
        }
        }
    }

    void noteFault(const Row& row, const QString& field)
    {
        const auto [at, added] = m_faultIndex.emplace(row.key, m_faults->size());
        if (added) {
            m_faults->push_back({row.what, {}});
        }
        QStringList& fields = (*m_faults)[at->second].fields;
        if (!fields.contains(field)) {
            fields << field;
        }
    }

    Row gameRow(const GameRow& g)
    {
        return {QStringLiteral("G%1").arg(g.id),
            gameWhat(g.whenPlayed,
                team(g.aTeam, g, QStringLiteral("visiting")).texts.value(0),
                team(g.hTeam, g, QStringLiteral("home")).texts.value(0)),
            g.service};
    }

    QList<QVariantList> rows(const QString& sql, const QVariantList& params)
    {
        dao::Statement& st = m_db.cached(sql);
        st.bindAll(params);
        QList<QVariantList> out;
        while (st.step()) {
            out.append(st.row());
        }
        st.reset();
        return out;
    }

    const LeagueRow& league(qint64 id, const GameRow& game, const QString& side)
    {
        auto it = m_leagues.find(id);
        if (it != m_leagues.end()) {
            return it->second;
        }
        const auto found
            = rows(QStringLiteral("SELECT ID, RuvataID, Name, Innings, Comments FROM League WHERE ID = ?"), {id});
        if (found.isEmpty()) {
            throw Refused {QStringLiteral("Game %1 names %2 league %3, which does not exist.")
                               .arg(QString::number(game.id), side, QString::number(id))};
        }
        const QVariantList& r = found.first();
        LeagueRow row {id16(QStringLiteral("League"), id, r.at(1)), byServiceId(r.at(1)), r.at(2), r.at(3), r.at(4)};
        return m_leagues.emplace(id, std::move(row)).first->second;
    }

    const TeamRow& team(qint64 id, const GameRow& game, const QString& side)
    {
        auto it = m_teams.find(id);
        if (it != m_teams.end()) {
            return it->second;
        }
        const auto found = rows(
            QStringLiteral("SELECT ID, RuvataID, Name, Coach, City, Scorekeeper, Comments FROM Team WHERE ID = ?"),
            {id});
        if (found.isEmpty()) {
            throw Refused {QStringLiteral("Game %1 names %2 team %3, which does not exist.")
                               .arg(QString::number(game.id), side, QString::number(id))};
        }
        const QVariantList& r = found.first();
        TeamRow row {id16(QStringLiteral("Team"), id, r.at(1)), r.mid(2), byServiceId(r.at(1))};
        return m_teams.emplace(id, std::move(row)).first->second;
    }

    // The players of section 5 whose team is none of the games' teams, by the team of the last record
    // that section writes of each (the last selected game's), each team's in ascending ID order.
    std::map<qint64, std::vector<qint64>> playersOnNoTeamOfTheFile(const std::vector<GameRow>& games)
    {
        std::set<qint64> fileTeams;
        for (const GameRow& g : games) {
            fileTeams.insert(g.hTeam);
            fileTeams.insert(g.aTeam);
        }
        static const QString sql = QStringLiteral("SELECT p.ID, p.TeamID ") + GAME_ROWS_OF_TEAM;
        std::map<qint64, qint64> countedFor;
        for (const GameRow& g : games) {
            for (const qint64 teamId : {g.hTeam, g.aTeam}) {
                for (const QVariantList& s : rows(sql, {teamId, g.id})) {
                    if (!fileTeams.count(s.at(1).toLongLong())) {
                        countedFor[s.at(0).toLongLong()] = teamId;
                    }
                }
            }
        }
        std::map<qint64, std::vector<qint64>> byTeam;
        for (const auto& [playerId, teamId] : countedFor) {
            byTeam[teamId].push_back(playerId);
        }
        return byTeam;
    }

    // Writes the player records of the Player rows that the condition (on one bound value) chooses,
    // as players of the team.
    void writePlayers(qint64 teamId, const QString& condition, qint64 value)
    {
        const QString team = m_teams.at(teamId).id16;
        const QVariant teamName = m_teams.at(teamId).texts.value(0);
        const auto players
            = rows(QStringLiteral("SELECT ID, RuvataID, Name, FirstName, Num, Pos, Ord, Bats, Throws, Sex, \"Desc\", "
                                  "Comments, coalesce(nullif(trim(WholeName), ''), Name) FROM Player WHERE ")
                    + condition + QStringLiteral(" ORDER BY ID"),
                {value});
        for (const QVariantList& p : players) {
            record(3,
                {id16(QStringLiteral("Player"), p.at(0).toLongLong(), p.at(1)),
                    textField(p.at(2)),
                    textField(p.at(3)),
                    storedField(p.at(4)),
                    team,
                    storedField(p.at(5)),
                    storedField(p.at(6)),
                    storedField(p.at(7)),
                    storedField(p.at(8)),
                    storedField(p.at(9)),
                    textField(p.at(10)),
                    textField(p.at(11))},
                {QStringLiteral("P%1").arg(p.at(0).toLongLong()),
                    playerWhat(p.at(12), teamName),
                    byServiceId(p.at(1))});
        }
    }

    void writeStats(const GameRow& game, qint64 teamId)
    {
        static const QString sql = []() -> QString {
            QStringList columns;
            for (const QString& c : statsFields()) {
                columns << QString(QStringLiteral("s.") + c);
            }
            return QStringLiteral("SELECT p.ID, p.RuvataID, ") + columns.join(QStringLiteral(", ")) + u' '
                + GAME_ROWS_OF_TEAM;
        }();
        const Row what = m_faults ? gameRow(game) : Row();
        const QString team = m_teams.at(teamId).id16;
        for (const QVariantList& s : rows(sql, {teamId, game.id})) {
            QStringList values
                = {storedField(game.exchangeId), team, id16(QStringLiteral("Player"), s.at(0).toLongLong(), s.at(1))};
            for (qsizetype i = 2; i < s.size(); ++i) {
                values << storedField(s.at(i));
            }
            record(5, values, what);
        }
    }

    void writeInnings(const GameRow& game)
    {
        const Row what = m_faults ? gameRow(game) : Row();
        const auto innings
            = rows(QStringLiteral("SELECT TeamID, Num, Runs FROM Inning WHERE GameID = ? ORDER BY Num, Half, InningID"),
                {game.id});
        for (const QVariantList& i : innings) {
            const qint64 teamId = i.at(0).toLongLong();
            QString team;
            if (teamId == game.hTeam || teamId == game.aTeam) {
                team = m_teams.at(teamId).id16;
            } else {
                const auto found = rows(QStringLiteral("SELECT ID, RuvataID FROM Team WHERE ID = ?"), {teamId});
                if (found.isEmpty()) {
                    throw Refused {QStringLiteral("An inning of game %1 names team %2, which does not exist.")
                                       .arg(QString::number(game.id), QString::number(teamId))};
                }
                team = id16(QStringLiteral("Team"), teamId, found.first().at(1));
                // A team of another game's innings: the game goes out only when the team may.
                claim(2,
                    team,
                    {QStringLiteral("T%1").arg(teamId),
                        teamWhat(
                            rows(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {teamId}).value(0).value(0)),
                        byServiceId(found.first().at(1))});
            }
            record(6, {storedField(game.exchangeId), team, storedField(i.at(1)), storedField(i.at(2))}, what, 1);
        }
    }

    dao::Database& m_db;
    RecordWriter* m_out;
    std::vector<UploadTextFault>* m_faults;
    std::vector<Clash>* m_clashes; // noted while planning; none while writing
    std::set<QString> m_clashed; // the clashing rows met, by Row::key
    std::map<QString, size_t> m_faultIndex; // entry of m_faults by Row::key
    // By record type: each number a held row's service id goes out as, and the first such row's ID.
    std::map<int, std::map<QString, qint64>> m_serviceNumbers;
    std::map<qint64, LeagueRow> m_leagues;
    std::map<qint64, TeamRow> m_teams;
};

std::vector<GameRow> readGames(dao::Database& db, const std::vector<qint32>& gameIds)
{
    std::set<qint32> ids(gameIds.begin(), gameIds.end());
    std::vector<GameRow> games;
    dao::Statement& st = db.cached(QStringLiteral("SELECT ID, RuvataID, AR, HR, WhenPlayed, WhenPlayedTime, "
                                                  "ALeagueID, ATeamID, HLeagueID, HTeamID, WinningTeamID "
                                                  "FROM Game WHERE ID = ?"));
    for (const qint32 id : ids) {
        st.bindAll({id});
        const bool found = st.step();
        const QVariantList r = found ? st.row() : QVariantList();
        st.reset();
        if (found) {
            GameRow g;
            g.id = r.at(0).toLongLong();
            g.exchangeId = exchangeId(r.at(1), g.id);
            g.id16 = id16(QStringLiteral("Game"), g.id, r.at(1));
            g.service = byServiceId(r.at(1));
            g.awayRuns = r.at(2);
            g.homeRuns = r.at(3);
            g.whenPlayed = r.at(4);
            g.time = r.at(5);
            g.aLeague = r.at(6).toLongLong();
            g.aTeam = r.at(7).toLongLong();
            g.hLeague = r.at(8).toLongLong();
            g.hTeam = r.at(9).toLongLong();
            g.winner = r.at(10).isNull() ? 0 : r.at(10).toLongLong();
            games.push_back(std::move(g));
        }
    }
    return games;
}

// The upload of these games as it will be written: the games and what is left out, or why nothing
// can be written.
struct Prepared
{
    Plan plan;
    QString failure;
};

Prepared prepare(dao::Database& db, const std::vector<qint32>& gameIds)
{
    Prepared p;
    try {
        const std::vector<GameRow> games = readGames(db, gameIds);
        if (games.empty()) {
            return p;
        }
        p.plan = Writer(db, nullptr).plan(games);
        if (p.plan.games.empty()) {
            p.failure = p.plan.leftOut.join(QStringLiteral("\r\n"))
                + QStringLiteral("\r\nNo selected game can be sent: nothing was written.");
        }
    } catch (const dao::Error& e) {
        p.failure = QStringLiteral("The games could not be read.\r\n") + e.text();
    } catch (const Refused& r) {
        p.failure = r.why;
    }
    return p;
}

} // namespace

UploadTextCheck checkUploadTexts(dao::Database& db, const std::vector<qint32>& gameIds)
{
    UploadTextCheck check;
    const Prepared p = prepare(db, gameIds);
    check.leftOut = p.plan.leftOut;
    check.failure = p.failure;
    if (!check.failure.isEmpty()) {
        return check;
    }
    try {
        Writer(db, nullptr, &check.faults).write(p.plan.games, {});
    } catch (const dao::Error& e) {
        check.failure = QStringLiteral("The games could not be read.\r\n") + e.text();
    } catch (const Refused& r) {
        check.failure = r.why;
    }
    return check;
}

UploadResult writeUpload(
    dao::Database& db, const std::vector<qint32>& gameIds, const QString& path, const UploadProgress& progress)
{
    UploadResult result;
    const Prepared p = prepare(db, gameIds);
    result.leftOut = p.plan.leftOut;
    result.failure = p.failure;
    const std::vector<GameRow>& games = p.plan.games;
    if (!result.failure.isEmpty() || games.empty()) {
        return result;
    }

    platform::UserFile file(path);
    if (!file.open()) {
        result.failure = file.errorString();
        return result;
    }
    RecordWriter out(file.file());
    try {
        Writer(db, &out).write(games, progress);
        if (!out.ok()) {
            result.failure = QStringLiteral("%1 cannot be written.\r\n%2").arg(path, file.file().errorString());
        }
    } catch (const dao::Error& e) {
        result.failure = QStringLiteral("The games could not be read.\r\n") + e.text();
    } catch (const Refused& r) {
        result.failure = r.why;
    }
    if (result.failure.isEmpty() && !file.commit()) {
        result.failure = file.errorString();
    }
    if (!result.failure.isEmpty()) {
        return result;
    }
    result.games = int(games.size());
    return result;
}

} // namespace exchange
