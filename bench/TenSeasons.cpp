/*
 * Builds the database file the benchmarks share and gives each benchmark its own copy of it. A few
 * games are scored through the scripted game and read back, with each PlayerID text split into
 * pieces tied to a side and a batting slot. Each scheduled game then reuses one of those scored
 * games between two real teams, is finalized, and joins its season's event. Everything runs
 * through the shared APPGLOB::gDatabase, and addTeams must run before storeGame, which looks up
 * teams and players by ID and Ord. The finished file is named by FILE_VERSION and seed and is
 * renamed into the cache folder only when complete, so a later run reuses it.
 */
#include "TenSeasons.h"

#include <random>
#include <stdexcept>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>

#include "NineInnings.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CloseDatabase.h"
#include "frame/GameIdentity.h"
#include "games/JulDate.h"
#include "ingame/GameOverSave.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "scoring/PlayCodes.h"
#include "statistics/StatCalc.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"

namespace bench {

namespace {

// Raised whenever what the file holds changes, so that an older cached file is not reused.
constexpr int FILE_VERSION = 4;
// The number of distinct games scored; each scheduled game picks one of them at random.
constexpr int SCORED_GAMES = 6;
// The batting slot of the pitcher, and also the base of the offset that picks the starter in
// storeGame.
constexpr int PITCHER_SLOT = 9;
// Starting pitchers of a team, taking turns: players 9 to 13.
constexpr int STARTERS = 5;

// A non-empty TV_BENCH_CACHE wins; an unset or empty variable falls back to the folder fixed at
// compile time.
QString cacheFolder()
{
    const QString set = qEnvironmentVariable("TV_BENCH_CACHE");
    return set.isEmpty() ? QStringLiteral(TV_BENCH_CACHE_DIR) : set;
}

// Scores nine innings in a memory-stored scripted game starting at firstAtBat, then reads the
// game's Play rows and totals back out of APPGLOB::gDatabase before the scripted game goes out of
// scope.
ScoredGame scoreOne(size_t firstAtBat)
{
    testsupport::ScriptedGame game(testsupport::ScriptedGame::Storage::Memory);
    scoreNineInnings(game, firstAtBat);
    dao::Database& db = APPGLOB::gDatabase;
    // Which side and slot each player of the fixture bats in.
    QHash<qint64, std::pair<int, int>> battingSlots;
    // Maps each player ID to (side, Ord): side 1 when the player's team is the visitors, otherwise
    // 2.
    for (const QVariantList& r : db.queryRows(QStringLiteral("SELECT ID, TeamID, Ord FROM Player"))) {
        battingSlots.insert(
            r.value(0).toLongLong(), {r.value(1).toInt() == game.visitorTeamId() ? 1 : 2, r.value(2).toInt()});
    }
    ScoredGame out;
    for (int side = 0; side < 2; ++side) {
        out.teamNames[side] = db.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"),
                                    {side == 0 ? game.visitorTeamId() : game.homeTeamId()})
                                  .toString();
    }
    for (const QVariantList& r :
        db.queryRows(QStringLiteral("SELECT Codes, \"Desc\", Num, BaseFrom, BaseTo, Pos, PlayerID, "
                                    "BattingOrder FROM Play WHERE GameID = ? ORDER BY ID"),
            {game.gameId()})) {
        // The PlayerID field (index 6) is left empty here and filled piece by piece below.
        ScoredGame::Row row {r.value(0).toString(),
            r.value(1).toString(),
            r.value(2),
            r.value(3),
            r.value(4),
            r.value(5),
            {},
            r.value(7)};
        // Every number of the PlayerID names a player of the game, or the batting team in a team's row.
        const bool teamRow = row.codes == QStringLiteral("T");
        const QString text = r.value(6).toString();
        // Splits the text into alternating runs of digits and non-digits, so "301(20)" gives
        // "301", "(", "20", ")". A number that names a fixture player takes that player's side and
        // slot. In a "T" row, any number becomes a team: side 1 when it is the visitor's ID,
        // otherwise 2, with slot 0. Every other piece keeps side 0 and is written back as it
        // stands.
        for (qsizetype at = 0; at < text.size();) {
            qsizetype end = at;
            const bool digits = text.at(at).isDigit();
            while (end < text.size() && text.at(end).isDigit() == digits) {
                ++end;
            }
            ScoredGame::Piece piece {text.mid(at, end - at)};
            const qint64 id = digits ? piece.text.toLongLong() : 0;
            if (teamRow && digits) {
                piece.side = id == game.visitorTeamId() ? 1 : 2;
            } else if (battingSlots.contains(id)) {
                std::tie(piece.side, piece.slot) = battingSlots.value(id);
            }
            row.playerId << piece;
            at = end;
        }
        out.rows << row;
    }
    // The line score as the count puts it in the game's totals rows (inning 0).
    STATCALC::fmCountGameStats(game.gameId(), {});
    for (const QVariantList& r :
        db.queryRows(QStringLiteral("SELECT TeamID, Runs, Hits, Errors FROM Inning WHERE GameID = ? AND Num = 0"),
            {game.gameId()})) {
        const int side = r.value(0).toInt() == game.visitorTeamId() ? 0 : 1;
        out.runs[side] = qint16(r.value(1).toInt());
        out.hits[side] = qint16(r.value(2).toInt());
        out.errors[side] = qint16(r.value(3).toInt());
    }
    return out;
}

// Each team meets the others in turn (the circle method), 40 rounds of 5 games a league, the home
// side changing every round.
void scheduleSeason(int season, const QList<ScoredGame>& scored, std::mt19937& random)
{
    // Builds one season as an event holding 40 rounds, each round 5 games per league, scheduled 3
    // days apart from April 1 of FIRST_YEAR + season.
    dao::Database& db = APPGLOB::gDatabase;
    constexpr int TEAMS = TenSeasons::TEAMS_PER_LEAGUE;
    const int year = TenSeasons::FIRST_YEAR + season;
    db.execute(QStringLiteral("INSERT INTO Event (Name, Comments) VALUES (?, 'The whole season')"),
        {QStringLiteral("Season %1").arg(year)});
    const qint64 eventId = db.lastInsertId();
    const QDate opening(year, 4, 1);
    // Draws uniformly from 0 to size-1, so scored must not be empty.
    std::uniform_int_distribution<int> pick(0, int(scored.size()) - 1);
    for (int round = 0; round < TenSeasons::GAMES_PER_TEAM; ++round) {
        const QString date = opening.addDays(round * 3).toString(Qt::ISODate);
        for (int league = 0; league < TenSeasons::LEAGUES; ++league) {
            const qint32 firstTeam = league * TEAMS + 1;
            for (int i = 0; i < TEAMS / 2; ++i) {
                // Team 0 stays, the others turn round it.
                const auto place = [round](int at) {
                    // The circle method with 10 teams. In round 0, i=0 pairs place(0)=0 with
                    // place(9)=1+8%9=9. In round 1, place(9)=1+9%9=1, so team 0 then meets team 1.
                    // The pairings repeat every 9 rounds.
                    return at == 0 ? 0 : 1 + (at - 1 + round) % (TEAMS - 1);
                };
                qint32 a = firstTeam + place(i);
                qint32 b = firstTeam + place(TEAMS - 1 - i);
                // Odd rounds swap the sides, so home and away alternate from round to round.
                if (round % 2) {
                    std::swap(a, b);
                }
                const ScoredGame& game = scored.at(pick(random));
                // The round number serves as both starters, so each team's starter rotates with
                // round % 5.
                const qint32 id = storeGame(game, a, b, date, round, round);
                finalizeGame(id, decisionsFor(game, id, a, b));
                db.execute(QStringLiteral("INSERT INTO EventGame (EventID, GameID) VALUES (?, ?)"), {eventId, id});
            }
        }
    }
}

// Throws std::runtime_error when the shipped file cannot be copied; a dao::Error from the database
// passes up to tenSeasonFile.
void buildFile(const QString& path, unsigned seed)
{
    const QList<ScoredGame> scored = scoreGames(SCORED_GAMES);
    QFile::remove(path);
    if (!QFile::copy(testsupport::shippedDbPath(), path)) {
        throw std::runtime_error("cannot copy the shipped database; was it built?");
    }
    // Makes the copy readable and writable by its owner before it is opened.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    dao::Database& db = APPGLOB::gDatabase;
    db.open(path);
    db.setSchema(frame::catalogue());
    // Built once into a scratch file: nothing to keep safe until it is renamed into place.
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    APPGLOB::giSetupInnings = 9;
    APPGLOB::giSportType = 1;
    APPGLOB::gmInitPlayCodes();
    std::mt19937 random(seed);
    addTeams();
    for (int season = 0; season < TenSeasons::SEASONS; ++season) {
        // Each season commits as one transaction.
        dao::Transaction unit(db);
        scheduleSeason(season, scored, random);
        unit.commit();
    }
    // The game with the highest ID, the last one stored, becomes the current game the board opens
    // on.
    db.execute(QStringLiteral("UPDATE Setup SET CurrentGameID = (SELECT max(ID) FROM Game) WHERE ID = 1"));
    db.close();
    APPGLOB::resetState();
}

} // namespace

// Team IDs are (league-1)*10+t, so 1 to 20. Players 1 to 9 take Ord and BoxOrd equal to p and the
// fixture's position. Players 10 to 20 get numbers 51 to 70, names like Reserve12, and Ord, Pos
// and BoxOrd 0, so storeGame, which reads only Ord > 0, does not see them as batters.
void addTeams()
{
    dao::Database& db = APPGLOB::gDatabase;
    dao::Transaction unit(db);
    const testsupport::FixtureTeam sides[2]
        = {testsupport::ScriptedGame::defaultVisitors(), testsupport::ScriptedGame::defaultHome()};
    for (int l = 1; l <= TenSeasons::LEAGUES; ++l) {
        db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (?, ?, 9)"),
            {l, QStringLiteral("League %1").arg(l)});
        for (int t = 1; t <= TenSeasons::TEAMS_PER_LEAGUE; ++t) {
            const int teamId = (l - 1) * TenSeasons::TEAMS_PER_LEAGUE + t;
            db.execute(QStringLiteral("INSERT INTO Team (ID, LeagueID, Name, City, Coach) VALUES (?, ?, ?, "
                                      "'City', 'Coach')"),
                {teamId, l, QStringLiteral("Team %1").arg(teamId)});
            // The nine who bat wear the jerseys of a side of the scored games, whose texts name them.
            const QList<testsupport::FixturePlayer>& nine = sides[teamId % 2].players;
            for (int p = 1; p <= TenSeasons::PLAYERS_PER_TEAM; ++p) {
                const bool bats = p <= 9;
                const QString num = bats ? nine.at(p - 1).num : QString::number(50 + p);
                const QString name = bats ? nine.at(p - 1).name : QStringLiteral("Reserve%1").arg(p);
                db.execute(QStringLiteral("INSERT INTO Player (TeamID, Num, Name, FirstName, WholeName, Bats, "
                                          "Throws, Active, Ord, Pos, BoxOrd) VALUES (?, ?, ?, 'Pat', ?, 'R', 'R', "
                                          "-1, ?, ?, ?)"),
                    {teamId,
                        num,
                        name,
                        QString(name + QStringLiteral(", Pat")),
                        bats ? p : 0,
                        bats ? nine.at(p - 1).pos : 0,
                        bats ? p : 0});
            }
        }
    }
    unit.commit();
}

// Makes the scratch folder the current folder, so relative paths the program opens resolve beside
// tally.mdb.
WorkingCopy::WorkingCopy(const QString& source, bool open)
{
    QFile::copy(source.isEmpty() ? testsupport::shippedDbPath() : source, path());
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    QDir::setCurrent(m_dir.path());
    if (open) {
        this->open();
    }
}

// The current folder is moved off the scratch folder in the body, which runs before m_dir is
// destroyed and deletes that folder.
WorkingCopy::~WorkingCopy()
{
    APPGLOB::gmCloseDatabase();
    APPGLOB::resetState();
    QDir::setCurrent(QDir::tempPath());
}

void WorkingCopy::open()
{
    APPGLOB::gDatabase.open(path());
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    APPGLOB::giSetupInnings = 9;
    APPGLOB::giSportType = 1;
    APPGLOB::gmInitPlayCodes();
}

QString WorkingCopy::path() const
{
    return m_dir.filePath(QStringLiteral("tally.mdb"));
}

QString WorkingCopy::folder() const
{
    return m_dir.path();
}

QString WorkingCopy::scratch(const QString& name) const
{
    return m_dir.filePath(name);
}

QList<ScoredGame> scoreGames(int count)
{
    QList<ScoredGame> out;
    for (int i = 0; i < count; ++i) {
        // Starting points 0, 5, 10 and so on, one per game.
        out << scoreOne(size_t(i) * 5);
    }
    return out;
}

// Slots 1 to 9 come from Player.Ord, then slot 9 is replaced by the rotation's starter. A value()
// lookup of a slot that is missing yields 0.
qint32 storeGame(const ScoredGame& game,
    qint32 visitorTeamId,
    qint32 homeTeamId,
    const QString& date,
    int visitorStarter,
    int homeStarter)
{
    dao::Database& db = APPGLOB::gDatabase;
    const qint32 teams[2] = {visitorTeamId, homeTeamId};
    QString names[2];
    qint64 leagues[2] = {0, 0};
    QHash<int, qint64> players[2]; // by batting slot
    for (int side = 0; side < 2; ++side) {
        const QVariantList team
            = db.queryRows(QStringLiteral("SELECT Name, LeagueID FROM Team WHERE ID = ?"), {teams[side]}).value(0);
        names[side] = team.value(0).toString();
        leagues[side] = team.value(1).toLongLong();
        for (const QVariantList& r :
            db.queryRows(QStringLiteral("SELECT Ord, ID FROM Player WHERE TeamID = ? AND Ord > 0"), {teams[side]})) {
            players[side].insert(r.value(0).toInt(), r.value(1).toLongLong());
        }
        // The starter of the rotation pitches and bats ninth.
        const int starter = side == 0 ? visitorStarter : homeStarter;
        // The starter is picked by offset 8 + starter % 5 among the team's players ordered by ID.
        // For starter 7 that is offset 10, the eleventh player.
        players[side].insert(PITCHER_SLOT,
            db.queryValue(QStringLiteral("SELECT ID FROM Player WHERE TeamID = ? ORDER BY ID LIMIT 1 OFFSET ?"),
                  {teams[side], PITCHER_SLOT - 1 + starter % STARTERS})
                .toLongLong());
    }
    db.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, JulDate, Location, ATeamID, ALeagueID, "
                              "HTeamID, HLeagueID, HomeSide, Innings, Status, ImportedFrom) VALUES (?, '7:00 PM', ?, "
                              "'Field 1', ?, ?, ?, ?, 'L', 9, 'In Prog', ?)"),
        {date,
            games::julDate(QDate::fromString(date, Qt::ISODate)),
            visitorTeamId,
            leagues[0],
            homeTeamId,
            leagues[1],
            frame::newGameIdentity()});
    const qint32 gameId = qint32(db.lastInsertId());
    // Copies every active, undeleted player of both teams into the roster, with start, current,
    // edit and box order all set from Player.Ord.
    db.execute(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, CurOrd, "
                              "CurPos, EditOrd, EditPos, BoxOrd) SELECT ?, TeamID, ID, Num, Name, Ord, Pos, Ord, Pos, "
                              "Ord, Pos, Ord FROM Player WHERE (TeamID = ? OR TeamID = ?) AND Active <> 0 AND "
                              "DeleteCode = 0 ORDER BY ID"),
        {gameId, visitorTeamId, homeTeamId});
    for (int side = 0; side < 2; ++side) {
        // First clears whoever holds slot 9, then gives slot 9 and position 1 to the starter.
        // Clearing first means that when the starter is the player already at Ord 9, the second
        // update sets him back.
        db.execute(QStringLiteral("UPDATE Roster SET StartOrd = 0, StartPos = 0, CurOrd = 0, CurPos = 0, EditOrd = 0, "
                                  "EditPos = 0, BoxOrd = 0 WHERE GameID = ? AND TeamID = ? AND StartOrd = ?"),
            {gameId, teams[side], PITCHER_SLOT});
        db.execute(
            QStringLiteral("UPDATE Roster SET StartOrd = ?1, StartPos = 1, CurOrd = ?1, CurPos = 1, EditOrd = ?1, "
                           "EditPos = 1, BoxOrd = ?1 WHERE GameID = ?2 AND PlayerID = ?3"),
            {PITCHER_SLOT, gameId, players[side].value(PITCHER_SLOT)});
    }
    // One cached prepared statement is reused for every Play row of the game.
    dao::Statement& insert
        = db.cached(QStringLiteral("INSERT INTO Play (GameID, Codes, \"Desc\", Num, BaseFrom, BaseTo, "
                                   "Pos, PlayerID, BattingOrder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const ScoredGame::Row& r : game.rows) {
        QString desc = r.desc;
        QString playerId;
        // Rebuilds PlayerID for these teams. Side-0 pieces are copied as they stand. A slot-0
        // piece becomes this team's ID, and the scored team's name in the description is replaced
        // with this team's name. Any other piece becomes the ID of the player in that slot.
        for (const ScoredGame::Piece& piece : r.playerId) {
            if (piece.side == 0) {
                playerId += piece.text;
                continue;
            }
            const int side = piece.side - 1;
            if (piece.slot == 0) {
                playerId += QString::number(teams[side]);
                desc.replace(game.teamNames[side], names[side]);
            } else {
                playerId += QString::number(players[side].value(piece.slot));
            }
        }
        insert.execute({gameId, r.codes, desc, r.num, r.baseFrom, r.baseTo, r.pos, playerId, r.battingOrder});
    }
    return gameId;
}

statistics::GameOverDecisions decisionsFor(
    const ScoredGame& game, qint32 gameId, qint32 visitorTeamId, qint32 homeTeamId)
{
    dao::Database& db = APPGLOB::gDatabase;
    // Finds each side's starter as the roster row storeGame gave StartOrd 9.
    const auto pitcher = [&db, gameId](qint32 teamId) {
        return qint32(db.queryValue(QStringLiteral(
                                        "SELECT PlayerID FROM Roster WHERE GameID = ? AND TeamID = ? AND StartOrd = ?"),
                            {gameId, teamId, PITCHER_SLOT})
                          .toLongLong());
    };
    statistics::GameOverDecisions d;
    d.AR = game.runs[0];
    d.AH = game.hits[0];
    d.AE = game.errors[0];
    d.HR = game.runs[1];
    d.HH = game.hits[1];
    d.HE = game.errors[1];
    const qint32 visitorPitcher = pitcher(visitorTeamId);
    const qint32 homePitcher = pitcher(homeTeamId);
    // On a tie, no winning team or pitcher IDs are set; the lists still hold the visitor's and the
    // home starter.
    if (d.AR == d.HR) {
        d.winnerList = {0, visitorPitcher};
        d.loserList = {0, homePitcher};
        return d;
    }
    const bool visitorsWon = d.AR > d.HR;
    d.WinningTeamID = visitorsWon ? visitorTeamId : homeTeamId;
    d.WinningPitcherID = visitorsWon ? visitorPitcher : homePitcher;
    d.LosingPitcherID = visitorsWon ? homePitcher : visitorPitcher;
    // Both starters are credited with a complete game (-1).
    d.WinCompleteGame = -1;
    d.LossCompleteGame = -1;
    d.winnerList = {0, d.WinningPitcherID};
    d.loserList = {0, d.LosingPitcherID};
    return d;
}

void finalizeGame(qint32 gameId, const statistics::GameOverDecisions& decisions)
{
    // Saving the decisions and counting the statistics share one transaction. A refused count
    // throws before commit.
    dao::Transaction unit(APPGLOB::gDatabase);
    ingame::saveGameOver(gameId, decisions);
    if (!STATCALC::fmAccumulateStats(gameId, true, true, decisions)) {
        throw std::runtime_error("the statistics count refused a game");
    }
    unit.commit();
}

QString tenSeasonFile(unsigned seed)
{
    const QDir folder(cacheFolder());
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        throw std::runtime_error("cannot make the benchmark cache folder");
    }
    // Seed 1 gives "ten-seasons-v4-seed1.mdb".
    const QString path = folder.filePath(QStringLiteral("ten-seasons-v%1-seed%2.mdb").arg(FILE_VERSION).arg(seed));
    if (QFile::exists(path)) {
        return path;
    }
    // Builds under a ".building" name, so an interrupted build never leaves a file at the final
    // name for a later run to reuse.
    const QString work = path + QStringLiteral(".building");
    try {
        buildFile(work, seed);
    } catch (const dao::Error& e) {
        // Globals are reset before a dao::Error is turned into std::runtime_error; other
        // exceptions from the build pass through unchanged.
        APPGLOB::resetState();
        throw std::runtime_error("cannot build the ten-season file: " + e.description().toStdString());
    }
    if (!QFile::rename(work, path)) {
        throw std::runtime_error("cannot move the ten-season file into the cache folder");
    }
    return path;
}

} // namespace bench
