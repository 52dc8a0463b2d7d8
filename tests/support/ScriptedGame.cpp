/*
 * Builds a test game fixture and drives the scoring engine the way a scorekeeper would. Each
 * constructor resets APPGLOB, opens APPGLOB::gDatabase (a temporary file, memory, or a given
 * path), sets a nine-inning game and the play codes, and writes a league, two teams, their
 * players, a scheduled game and its roster in one transaction. It then hands itself to the engine
 * as play step and inning-recap port. Scripts call makeCurrent, startFirstHalfInning, batterUp and
 * pitches before any move, as pinchHitSingle does. Play requests are answered from onPlay, a
 * one-shot move choice or a queue, each turned into panel boxes by answerFor.
 */
#include "support/ScriptedGame.h"

#include <stdexcept>

#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "scoring/GameRecord.h"
#include "scoring/PlayPanelAnswer.h"
#include "scoring/StoredPlay.h"
#include "support/PinchHit.h"
#include "support/TestDb.h"

namespace testsupport {

namespace {

// Every fixture player starts active and not deleted; defaultVisitors flips those flags on its
// extra two.
FixturePlayer player(const char* num, const char* name, qint16 ord, qint16 pos)
{
    return FixturePlayer {QString::fromLatin1(num), QString::fromLatin1(name), ord, pos, true, false};
}

} // namespace

FixtureTeam ScriptedGame::defaultVisitors()
{
    FixtureTeam t;
    t.name = QStringLiteral("Visitors");
    t.backColor = 0x0000FF; // red
    t.foreColor = 0xFFFFFF; // white numbers: the grid gets a grey background
    t.players = {
        player("07", "Abel", 1, 8),
        player("00", "Baker", 2, 6),
        player("0", "Cole", 3, 4),
        player("12", "Dunn", 4, 3),
        player("A1", "Ames", 5, 5),
        player("23", "Ford", 6, 7),
        player("31", "Gray", 7, 9),
        player("44", "Hale", 8, 2),
        player("17", "Irwin", 9, 1),
    };
    // The roster insert in buildFixture takes only rows with Active <> 0 and DeleteCode = 0. So
    // "99" (deleted) and "88" (inactive) exist as players but are not in the game.
    FixturePlayer gone = player("99", "Left", 10, 0);
    gone.deleted = true;
    FixturePlayer benched = player("88", "Bench", 11, 0);
    benched.active = false;
    t.players << gone << benched;
    return t;
}

FixtureTeam ScriptedGame::defaultHome()
{
    FixtureTeam t;
    t.name = QStringLiteral("Home Team");
    t.backColor = 0xFF0000; // blue
    t.foreColor = 0x000000;
    t.players = {
        player("3", "Kent", 1, 8),
        player("8", "Lowe", 2, 6),
        player("12", "Moss", 3, 3),
        player("24", "Nash", 4, 5),
        player("33", "Orr", 5, 7),
        player("5", "Park", 6, 2),
        player("9", "Quinn", 7, 9),
        player("15", "Reed", 8, 4),
        player("0", "Stone", 9, 1),
    };
    return t;
}

ScriptedGame::ScriptedGame(Storage storage)
    : ScriptedGame(defaultVisitors(), defaultHome(), storage)
{
}

ScriptedGame::ScriptedGame(const FixtureTeam& visitors, const FixtureTeam& home, Storage storage)
{
    APPGLOB::resetState();
    if (storage == Storage::TempFile) {
        // The file TestDb opened is closed at once, so only APPGLOB::gDatabase holds it. Unlike
        // the memory branch, createSchema is not called, so the file must already hold the tables.
        m_file = std::make_unique<TestDb>(true);
        m_file->db().close();
        APPGLOB::gDatabase.open(m_file->path());
        APPGLOB::gDatabase.setSchema(frame::catalogue());
    } else {
        // A fresh in-memory database is empty, hence createSchema right after the catalogue is
        // set.
        APPGLOB::gDatabase.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
        APPGLOB::gDatabase.setSchema(frame::catalogue());
        frame::createSchema(APPGLOB::gDatabase);
    }
    start(visitors, home);
}

// m_file stays null, so databasePath answers this path. No schema is created, so the file must
// already have one.
ScriptedGame::ScriptedGame(const QString& path)
    : m_path(path)
{
    APPGLOB::resetState();
    APPGLOB::gDatabase.open(path);
    APPGLOB::gDatabase.setSchema(frame::catalogue());
    start(defaultVisitors(), defaultHome());
}

void ScriptedGame::start(const FixtureTeam& visitors, const FixtureTeam& home)
{
    // Innings and sport type are set before the play-code tables are built. The fixture is written
    // before the engine gets this object as its hooks.
    APPGLOB::giSetupInnings = 9;
    APPGLOB::giSportType = 1;
    APPGLOB::gmInitPlayCodes();
    buildFixture(visitors, home);
    m_engine.setPlayStep(this);
    m_engine.setInningRecap(this);
}

ScriptedGame::~ScriptedGame()
{
    // Hooks are cleared and the board's two recordsets released before resetState, while the
    // database they were opened on is still in place.
    m_engine.setPlayStep(nullptr);
    m_engine.setInningRecap(nullptr);
    m_engine.board().rsBattingOrder.reset();
    m_engine.board().rsDefense.reset();
    APPGLOB::resetState();
}

qint32 ScriptedGame::addTeam(qint32 leagueId, const FixtureTeam& team, QHash<QString, qint32>& jerseys)
{
    dao::Database& db = APPGLOB::gDatabase;
    db.execute(QStringLiteral("INSERT INTO Team (LeagueID, Name, BackColor, ForeColor) VALUES (?, ?, ?, ?)"),
        {leagueId, team.name, team.backColor, team.foreColor});
    const qint32 teamId = qint32(db.lastInsertId());
    for (const FixturePlayer& p : team.players) {
        db.execute(QStringLiteral("INSERT INTO Player (TeamID, Num, Name, FirstName, WholeName, Bats, Active, "
                                  "DeleteCode, Ord, Pos) VALUES (?, ?, ?, ?, ?, 'R', ?, ?, ?, ?)"),
            {teamId,
                p.num,
                p.name,
                QStringLiteral("Pat"),
                QString(p.name + QStringLiteral(", Pat")),
                p.active ? -1 : 0,
                p.deleted,
                p.ord,
                p.pos});
        // Keyed by jersey, so a team listing a jersey twice keeps the last player's ID. Each team
        // has its own map, so "12" and "0", worn on both sides, don't collide.
        jerseys.insert(p.num, qint32(db.lastInsertId()));
    }
    return teamId;
}

void ScriptedGame::buildFixture(const FixtureTeam& visitors, const FixtureTeam& home)
{
    dao::Database& db = APPGLOB::gDatabase;
    // The fixture's inserts are committed together by unit.commit() at the end.
    dao::Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES (?, ?)"), {QStringLiteral("Test League"), 9});
    const qint32 leagueId = qint32(db.lastInsertId());
    m_visitorTeamId = addTeam(leagueId, visitors, m_visitorPlayers);
    m_homeTeamId = addTeam(leagueId, home, m_homePlayers);
    // With the identity every game the program makes is given (the game window's New).
    db.execute(QStringLiteral("INSERT INTO Game (WhenPlayed, WhenPlayedTime, Location, ATeamID, ALeagueID, HTeamID, "
                              "HLeagueID, HomeSide, Innings, Status, ImportedFrom) VALUES ('2024-05-04', '7:00 PM', "
                              "'Field 1', ?, ?, ?, ?, 'L', 9, 'Sched', ?)"),
        {m_visitorTeamId, leagueId, m_homeTeamId, leagueId, frame::newGameIdentity()});
    m_gameId = qint32(db.lastInsertId());
    // The game roster as the roster build writes it: the active, not deleted players of both teams.
    db.execute(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, CurOrd, "
                              "CurPos, EditOrd, EditPos, BoxOrd) SELECT ?, TeamID, ID, Num, Name, Ord, Pos, Ord, Pos, "
                              "Ord, Pos, Ord FROM Player WHERE (TeamID = ? OR TeamID = ?) AND Active <> 0 AND "
                              "DeleteCode = 0 ORDER BY ID"),
        {m_gameId, m_visitorTeamId, m_homeTeamId});
    unit.commit();
}

scoring::ScoringEngine& ScriptedGame::engine()
{
    return m_engine;
}

scoring::BoardModel& ScriptedGame::board()
{
    return m_engine.board();
}

qint32 ScriptedGame::gameId() const
{
    return m_gameId;
}

qint32 ScriptedGame::visitorTeamId() const
{
    return m_visitorTeamId;
}

qint32 ScriptedGame::homeTeamId() const
{
    return m_homeTeamId;
}

qint32 ScriptedGame::visitor(const QString& jersey) const
{
    return m_visitorPlayers.value(jersey);
}

qint32 ScriptedGame::home(const QString& jersey) const
{
    return m_homePlayers.value(jersey);
}

QString ScriptedGame::databasePath() const
{
    return m_file ? m_file->path() : m_path;
}

void ScriptedGame::makeCurrent()
{
    m_engine.fmLoadGame(m_gameId);
}

void ScriptedGame::startFirstHalfInning()
{
    m_engine.fmNewHalfInning(true);
}

void ScriptedGame::batterUp()
{
    m_engine.fmMoveRunner(0, scoring::SPOT_DUE_UP, scoring::SPOT_AT_BAT, false);
}

void ScriptedGame::pitches(QStringView clicks)
{
    // For example, "BS" clicks Ball then Strike. Any other character fails the assertion in a
    // debug build and is skipped once assertions are compiled out.
    for (QChar c : clicks) {
        switch (c.unicode()) {
        case u'B':
            m_engine.cmdBall_Click();
            break;
        case u'S':
            m_engine.cmdStrike_Click();
            break;
        case u'F':
        case u'f':
            m_engine.cmdFoul_Click();
            break;
        case u'O':
            m_engine.cmdOut_Click();
            break;
        default:
            Q_ASSERT_X(false, "ScriptedGame::pitches", "unknown click");
            break;
        }
    }
}

QList<ScriptedGame::PlayRow> ScriptedGame::playRows() const
{
    QList<PlayRow> out;
    // Desc is quoted because DESC is an SQL keyword. Column order matches PlayRow's fields, and
    // NULL reads as 0 or "".
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID, Codes, \"Desc\", Num, BaseFrom, BaseTo, Pos, PlayerID, BattingOrder FROM Play "
                       "WHERE GameID = ? ORDER BY ID"),
        {m_gameId});
    for (const auto& r : rows) {
        out.append(PlayRow {r.value(0).toLongLong(),
            r.value(1).toString(),
            r.value(2).toString(),
            r.value(3).toLongLong(),
            r.value(4).toLongLong(),
            r.value(5).toLongLong(),
            r.value(6).toLongLong(),
            r.value(7).toString(),
            r.value(8).toLongLong()});
    }
    return out;
}

scoring::CurrentGame& ScriptedGame::current()
{
    return m_engine.editGame();
}

const scoring::CurrentGame& ScriptedGame::current() const
{
    return m_engine.game();
}

void ScriptedGame::substitute(const QList<Substitution>& changes)
{
    dao::Database& db = APPGLOB::gDatabase;
    // The game comes from the engine, not m_gameId, so makeCurrent must have loaded a game first.
    const qint32 gameId = m_engine.game().glCurrentGameID;
    // As the dialog opens: every wanted slot and position starts as the current one.
    db.execute(QStringLiteral("UPDATE Roster SET EditOrd = CurOrd, EditPos = CurPos WHERE GameID = ?"), {gameId});
    for (const Substitution& c : changes) {
        const bool onRoster
            = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM Roster WHERE GameID = ? AND PlayerID = ?"),
                    {gameId, c.playerId})
                  .toLongLong()
            > 0;
        if (!onRoster) {
            // A player new to the game gets current slot and position 0. For example, "88" shows
            // as 0->1,0->8 in pinchHitSingle.
            db.execute(QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, "
                                      "CurOrd, CurPos, EditOrd, EditPos) SELECT ?, TeamID, ID, Num, Name, 0, 0, 0, 0, "
                                      "?, ? FROM Player WHERE ID = ?"),
                {gameId, c.ord, c.pos, c.playerId});
        } else {
            db.execute(QStringLiteral("UPDATE Roster SET EditOrd = ?, EditPos = ? WHERE GameID = ? AND PlayerID = ?"),
                {c.ord, c.pos, gameId, c.playerId});
        }
    }
    // Only changed rows come back, by team then new slot. In pinchHitSingle, "07" (1,8 to 0,0)
    // sorts before "88" (0,0 to 1,8) and so gets the save mark.
    const auto rows = db.queryRows(
        QStringLiteral("SELECT PlayerID, TeamID, Num, CurOrd, CurPos, EditOrd, EditPos FROM Roster WHERE GameID = ? "
                       "AND (CurOrd <> EditOrd OR CurPos <> EditPos) ORDER BY TeamID, EditOrd"),
        {gameId});
    qint16 saveMark = scoring::SUBSTITUTION_SAVE_START; // on the save's first row only
    for (const auto& r : rows) {
        const qint32 playerId = qint32(r.value(0).toLongLong());
        const qint32 teamId = qint32(r.value(1).toLongLong());
        const QString num = r.value(2).toString();
        const qint16 curOrd = qint16(r.value(3).toLongLong());
        const qint16 curPos = qint16(r.value(4).toLongLong());
        const qint16 editOrd = qint16(r.value(5).toLongLong());
        const qint16 editPos = qint16(r.value(6).toLongLong());
        // The row is made current in the database before its play row is written and the board
        // swap runs.
        db.execute(QStringLiteral("UPDATE Roster SET CurOrd = EditOrd, CurPos = EditPos WHERE GameID = ? AND "
                                  "PlayerID = ?"),
            {gameId, playerId});
        // Half 1 bats the visitors and half 2 the home team. In the first half, the two visitor
        // rows above become "V" plays: "Off Sub 07(1->0,8->0)" and "Off Sub 88(0->1,0->8)".
        const bool batting = (m_engine.game().giHalf == 1 && teamId == m_engine.game().glVisitorTeamID)
            || (m_engine.game().giHalf == 2 && teamId == m_engine.game().glHomeTeamID);
        QString codes = batting ? QStringLiteral("V") : QStringLiteral("D");
        // A player moving to position 1 gets "PV" or "PD".
        if (editPos == 1) {
            codes.prepend(u'P');
        }
        const QString desc = (batting ? QStringLiteral("Off Sub ") : QStringLiteral("Def Sub ")) + num
            + QStringLiteral("(%1->%2,%3->%4)").arg(curOrd).arg(editOrd).arg(curPos).arg(editPos);
        m_engine.fmAddPlay(codes, desc, true, true, num, 0, saveMark, 0, QString::number(playerId), editOrd);
        // Only the first row written carries SUBSTITUTION_SAVE_START, marking where this save's
        // rows begin.
        saveMark = 0;
        m_engine.fmSwapPlayers(playerId, editOrd, editPos, curPos, batting, false);
    }
    m_engine.fmFillRosterGrids();
    m_engine.fmArrangeGrids();
    scoring::BoardModel& b = m_engine.board();
    // Each visible runner label gets the jersey of the player tagInfo reports for its spot. A spot
    // whose player has no roster row keeps its caption.
    for (qint16 spot = 1; spot <= scoring::SPOT_LAST; ++spot) {
        if (!b.lblOff[size_t(spot)].visible) {
            continue;
        }
        const auto jersey = db.queryRows(QStringLiteral("SELECT Num FROM Roster WHERE GameID = ? AND PlayerID = ?"),
            {gameId, m_engine.tagInfo(spot).playerId});
        if (!jersey.isEmpty()) {
            b.lblOff[size_t(spot)].caption = jersey.first().value(0).toString();
        }
    }
    b.changed(scoring::BoardPart::Runners);
}

void ScriptedGame::answer(const PanelChoice& choice)
{
    m_answers.push_back(choice);
}

bool ScriptedGame::move(qint16 fromBase, qint16 toBase, const PanelChoice& choice)
{
    // The choice lives only for this fmDoPlay call. choosePlay also takes it once, so a second
    // request in the same move falls through to the queue. A move refused before the panel opens
    // leaves no stale choice behind.
    m_moveChoice = choice;
    const bool applied = m_engine.fmDoPlay(fromBase, toBase);
    m_moveChoice.reset();
    return applied;
}

std::optional<scoring::PlayAnswer> ScriptedGame::answerFor(const PlayRequest& request, const PanelChoice& choice) const
{
    // An empty play is Cancel: nothing is checked and nothing is answered.
    if (choice.play.isEmpty()) {
        return std::nullopt;
    }
    const auto wrong = [&](const QString& what) {
        return std::invalid_argument(QStringLiteral("%1 for the move %2 -> %3")
                                         .arg(what)
                                         .arg(request.fromBase)
                                         .arg(request.toBase)
                                         .toStdString());
    };
    qint16 playIndex = 0;
    int seen = 0;
    // && short-circuits, so seen counts only entries with the chosen name. With nth 2, the second
    // "Out-Switch Innings" entry is taken.
    for (const scoring::PlayOffer& offer : request.offered) {
        if (offer.description == choice.play && ++seen == choice.nth) {
            playIndex = offer.playIndex;
            break;
        }
    }
    // A playIndex of 0 is taken as "not listed".
    if (playIndex == 0) {
        throw wrong(QStringLiteral("\"%1\" is not listed").arg(choice.play));
    }
    // Ticking a box the panel disables for this from/to pair is a script error, not an engine
    // answer.
    const scoring::PlayPanelEnabled enabled = scoring::playPanelEnabled(request.fromBase, request.toBase);
    if ((choice.rbi && !enabled.rbi) || (choice.unearned && !enabled.unearned) || (choice.wellHit && !enabled.wellHit)
        || (choice.clutch && !enabled.clutch) || (choice.doublePlay && !enabled.doublePlay)
        || (choice.triplePlay && !enabled.triplePlay)) {
        throw wrong(QStringLiteral("a disabled box is ticked"));
    }
    scoring::PlayPanelBoxes boxes;
    boxes.playIndex = playIndex;
    boxes.fromBase = request.fromBase;
    boxes.toBase = request.toBase;
    // The panel's fielder box starts with the hit location when the drag picked one.
    boxes.defense
        = request.hitLocation > 0 && choice.defense.isEmpty() ? QString::number(request.hitLocation) : choice.defense;
    boxes.errors = choice.errors;
    boxes.error = choice.error;
    boxes.rbi = choice.rbi;
    boxes.wellHit = choice.wellHit;
    boxes.doublePlay = choice.doublePlay;
    boxes.triplePlay = choice.triplePlay;
    boxes.clutch = choice.clutch;
    boxes.unearned = choice.unearned;
    boxes.comment = choice.comment;
    return scoring::playPanelAnswer(m_engine, boxes);
}

std::optional<scoring::PlayAnswer> ScriptedGame::choosePlay(const PlayRequest& request)
{
    // Every request is recorded first, even one that ends cancelled.
    m_requests.append(request);
    if (onPlay) {
        return onPlay(m_engine, request);
    }
    // Order of precedence: onPlay, then a pending move choice, then the oldest queued answer.
    if (m_moveChoice) {
        const PanelChoice choice = *m_moveChoice;
        m_moveChoice.reset();
        return answerFor(request, choice);
    }
    if (!m_answers.empty()) {
        const PanelChoice choice = m_answers.front();
        m_answers.pop_front();
        return answerFor(request, choice);
    }
    return std::nullopt;
}

void ScriptedGame::loadInningRecap(scoring::ScoringEngine&)
{
    ++m_recapLoads;
    // Preparing the recap raises the pending flag; only showInningRecap lowers it.
    APPGLOB::gbInningRecapPending = true;
}

void ScriptedGame::showInningRecap(scoring::ScoringEngine&)
{
    ++m_recapShows;
    APPGLOB::gbInningRecapPending = false;
}

int ScriptedGame::recapLoads() const
{
    return m_recapLoads;
}

int ScriptedGame::recapShows() const
{
    return m_recapShows;
}

const QList<ScriptedGame::PlayRequest>& ScriptedGame::playRequests() const
{
    return m_requests;
}

void pinchHitSingle(ScriptedGame& game)
{
    game.makeCurrent();
    game.startFirstHalfInning();
    game.batterUp();
    game.pitches(u"BS");
    // "07" leaves with slot 0 and position 0 while "88" takes his slot 1 and position 8. This
    // happens after a ball and a strike, so the count stays with the plate appearance.
    game.substitute({{game.visitor(QStringLiteral("07")), 0, 0}, {game.visitor(QStringLiteral("88")), 1, 8}});
    // A Single from the plate to first. A refused move is reported as a logic_error, so a test
    // using this setup fails loudly.
    if (!game.move(scoring::SPOT_AT_BAT, scoring::SPOT_FIRST, {.play = QStringLiteral("Single")})) {
        throw std::logic_error("the pinch hitter's single was refused");
    }
}

} // namespace testsupport
