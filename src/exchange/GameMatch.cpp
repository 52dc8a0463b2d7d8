#include "exchange/GameMatch.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include <QDate>

#include "exchange/ImportCopies.h"
#include "exchange/RosterImport.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/CurrentGameId.h"
#include "frame/GameIdentity.h"
#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"

namespace exchange {

namespace {

// The working teams the file's team may be: the one chosen for it, and those of its name (letter
// case counting) or of its service id.
QSet<qint64> workingTeamsOf(dao::Database& db, qint32 fileTeamId, qint32 chosen)
{
    QSet<qint64> ids;
    if (chosen != 0) {
        ids.insert(chosen);
    }
    const QVariantList team
        = db.queryRows(QStringLiteral("SELECT Name, %1 FROM temp.imp_Team WHERE ID = ?")
                           .arg(tempColumnOr(
                               db, QStringLiteral("imp_Team"), QStringLiteral("RuvataID"), QStringLiteral("'0'"))),
                {fileTeamId})
              .value(0);
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT ID FROM Team WHERE Name = ? COLLATE BINARY"), {team.value(0)})) {
        ids.insert(r.value(0).toLongLong());
    }
    const QString service = team.value(1).toString().trimmed();
    if (!service.isEmpty() && service != u"0") {
        for (const auto& r : db.queryRows(QStringLiteral("SELECT ID FROM Team WHERE RuvataID = ?"), {service})) {
            ids.insert(r.value(0).toLongLong());
        }
    }
    return ids;
}

// Whether an identity tells its game from every other game: one a game is given where it is made,
// or a service id; not one derived from what a game holds (its day, time, teams and runs), nor none.
bool tellsApart(const QString& identity)
{
    return !identity.isEmpty() && !frame::isDerivedGameIdentity(identity);
}

// Rows as texts, each value as its text.
QList<QStringList> texts(const QList<QVariantList>& rows)
{
    QList<QStringList> out;
    for (const QVariantList& row : rows) {
        QStringList line;
        for (const QVariant& v : row) {
            line << v.toString();
        }
        out << line;
    }
    return out;
}

// Two values compared as SQL's IS compares numbers: NULL is only NULL.
bool sameNumber(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    return a.toLongLong() == b.toLongLong();
}

// A text both games hold is the same, as typed; one that either leaves empty tells nothing, unless
// the file adds it and added counts.
bool sameText(const QString& held, const QVariant& file, bool added)
{
    const QString f = file.toString();
    if (f.trimmed().isEmpty()) {
        return true;
    }
    if (held.trimmed().isEmpty()) {
        return !added;
    }
    return held == f;
}

// The days between two stored dates ("YYYY-MM-DD..."); -1 when either does not read.
qint64 daysApart(const QString& a, const QString& b)
{
    const QDate x = QDate::fromString(a.left(10), Qt::ISODate);
    const QDate y = QDate::fromString(b.left(10), Qt::ISODate);
    return x.isValid() && y.isValid() ? std::abs(x.daysTo(y)) : -1;
}

// A service id as the comparisons read it: the normal form, empty for none ("", "0").
QString serviceIdOf(const QString& stored)
{
    const QString id = normalServiceId(stored);
    return id == u"0" ? QString() : id;
}

// Runs no one has scored: none written, or 0.
bool noRuns(const QVariant& runs)
{
    return runs.isNull() || runs.toString().trimmed().isEmpty() || runs.toLongLong() == 0;
}

// The items as a sentence lists them: "a", "a and b", "a, b and c".
QString listed(QStringList items)
{
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The differences a copy of a game's own identity or service id has as that game corrected in the
// game window; other teams make it another game.
const QString DAY = QStringLiteral("day");
const QString SIDES = QStringLiteral("home and visitors");
const QString TEAMS = QStringLiteral("teams");

// A game's day, and its time when it has one, as the messages give them.
QString whenText(const QString& whenPlayed, const QString& time)
{
    QString when = APPGLOB::shortDate(whenPlayed);
    if (!time.isEmpty()) {
        when += QStringLiteral(" at ") + time;
    }
    return when;
}

} // namespace

GameMatch::GameMatch(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets)
    : m_db(db)
    , m_checked(checked)
{
    const QStringList present = tempColumns(db, QStringLiteral("imp_Play"));
    for (const char* c : {"Codes", "Desc", "Num", "BaseFrom", "BaseTo", "Pos", "BattingOrder"}) {
        if (present.contains(QLatin1String(c), Qt::CaseInsensitive)) {
            m_playColumns << dao::quoteIdent(QString::fromLatin1(c));
        }
    }
    const QStringList statsInFile = tempColumns(db, QStringLiteral("imp_Stats"));
    for (const QString& c : frame::statsCountingColumns()) {
        if (statsInFile.contains(c, Qt::CaseInsensitive)) {
            m_statsColumns << QStringLiteral("coalesce(s.%1, 0)").arg(dao::quoteIdent(c));
        }
    }
    const auto column = [&db](const char* name, const char* fallback) {
        return tempColumnOr(db, QStringLiteral("imp_Game"), QString::fromLatin1(name), QString::fromLatin1(fallback));
    };
    const QVariantList g
        = db.queryRows(QStringLiteral("SELECT WhenPlayed, trim(coalesce(%1, '')), AR, HR, %2, %3, %4, %5, "
                                      "coalesce(%6, ''), %7, %8, trim(coalesce(%9, '0')) FROM temp.imp_Game WHERE "
                                      "ID = ?")
                           .arg(column("WhenPlayedTime", "NULL"),
                               column("AH", "NULL"),
                               column("HH", "NULL"),
                               column("AE", "NULL"),
                               column("HE", "NULL"),
                               column("Location", "NULL"),
                               column("Comments", "NULL"),
                               column("umpfirst", "NULL"),
                               column("RuvataID", "'0'")),
                {checked.gameId})
              .value(0);
    m_file.whenPlayed = g.value(0).toString();
    m_file.time = g.value(1).toString();
    m_file.ar = g.value(2);
    m_file.hr = g.value(3);
    m_file.ah = g.value(4);
    m_file.hh = g.value(5);
    m_file.ae = g.value(6);
    m_file.he = g.value(7);
    m_file.location = g.value(8).toString();
    m_file.comments = g.value(9);
    m_file.umpires = g.value(10);
    m_file.serviceId = serviceIdOf(g.value(11).toString());
    m_file.visitors = workingTeamsOf(db, checked.aTeamId, targets.aTeam);
    m_file.homes = workingTeamsOf(db, checked.hTeamId, targets.hTeam);
    m_file.plays = texts(db.queryRows(
        QStringLiteral("SELECT %1 FROM temp.imp_Play ORDER BY ID").arg(m_playColumns.join(QStringLiteral(", ")))));
}

// Reads the working games the condition selects (g the game, a and h its teams) into the games
// read, once each.
void GameMatch::readHeld(const QString& where, const QVariantList& params)
{
    // A game without plays had them once where New Season's purge took them: it takes the plays with
    // the statistics lines and leaves the line score and line-ups, so a game with a line score, or
    // with line-ups but no statistics lines, had plays. A result of the service has neither, a final
    // score entered here its statistics lines.
    for (const auto& r : m_db.queryRows(
             QStringLiteral("SELECT g.ID, g.WhenPlayed, trim(coalesce(g.WhenPlayedTime, '')), g.AR, g.HR, "
                            "coalesce(g.AH, 0), coalesce(g.HH, 0), coalesce(g.AE, 0), coalesce(g.HE, 0), "
                            "coalesce(g.Location, ''), coalesce(g.Comments, ''), coalesce(g.umpfirst, ''), "
                            "coalesce(g.ImportedFrom, ''), g.ATeamID, g.HTeamID, coalesce(a.Name, ''), "
                            "coalesce(h.Name, ''), (SELECT count(*) FROM Play p WHERE p.GameID = g.ID), EXISTS "
                            "(SELECT 1 FROM Inning i WHERE i.GameID = g.ID) OR (EXISTS (SELECT 1 FROM Roster r "
                            "WHERE r.GameID = g.ID) AND NOT EXISTS (SELECT 1 FROM Stats s WHERE s.GameID = g.ID)), "
                            "(SELECT count(*) FROM Stats s WHERE s.GameID = g.ID), coalesce(g.Status, ''), EXISTS "
                            "(SELECT 1 FROM Inning i WHERE i.GameID = g.ID), coalesce(g.RuvataID, '') FROM main.Game g "
                            "LEFT JOIN Team a "
                            "ON a.ID = g.ATeamID LEFT JOIN Team h ON h.ID = g.HTeamID WHERE %1 ORDER BY g.ID")
                 .arg(where),
             params)) {
        const qint32 id = qint32(r.value(0).toLongLong());
        if (m_held.count(id) != 0) {
            continue;
        }
        HeldGame g;
        g.id = id;
        g.whenPlayed = r.value(1).toString();
        g.time = r.value(2).toString();
        g.ar = r.value(3);
        g.hr = r.value(4);
        g.ah = r.value(5).toLongLong();
        g.hh = r.value(6).toLongLong();
        g.ae = r.value(7).toLongLong();
        g.he = r.value(8).toLongLong();
        g.location = r.value(9).toString();
        g.comments = r.value(10).toString();
        g.umpires = r.value(11).toString();
        g.importedFrom = r.value(12).toString();
        g.visitorId = r.value(13).toLongLong();
        g.homeId = r.value(14).toLongLong();
        g.visitor = r.value(15).toString();
        g.home = r.value(16).toString();
        g.playCount = r.value(17).toLongLong();
        g.hadPlays = r.value(18).toLongLong() != 0;
        g.statisticsCount = r.value(19).toLongLong();
        g.serviceId = serviceIdOf(r.value(22).toString());
        // Nothing of the game has been played or written: the board's game may be under way.
        g.openSlot = frame::isGameStatus(r.value(20).toString(), frame::GameStatus::Sched) && g.playCount == 0
            && g.statisticsCount == 0 && r.value(21).toLongLong() == 0 && noRuns(g.ar) && noRuns(g.hr)
            && id != frame::currentGameId();
        m_held.emplace(id, std::move(g));
    }
}

GameMatch::HeldGame& GameMatch::held(qint32 gameId)
{
    if (m_held.count(gameId) == 0) {
        readHeld(QStringLiteral("g.ID = ?"), {gameId});
    }
    return m_held.at(gameId);
}

GameMatch::Sides GameMatch::sidesOf(const HeldGame& g) const
{
    if (m_file.visitors.contains(g.visitorId) && m_file.homes.contains(g.homeId)) {
        return Sides::Same;
    }
    if (m_file.homes.contains(g.visitorId) && m_file.visitors.contains(g.homeId)) {
        return Sides::Swapped;
    }
    return Sides::Other;
}

// Whether the working game's Play rows equal the file's, in play order; player ids are each
// installation's own and are not compared.
bool GameMatch::samePlays(HeldGame& g)
{
    if (!g.plays) {
        g.plays = texts(m_db.queryRows(QStringLiteral("SELECT %1 FROM Play WHERE GameID = ? ORDER BY ID")
                                           .arg(m_playColumns.join(QStringLiteral(", "))),
            {g.id}));
    }
    return *g.plays == m_file.plays;
}

// Whether the working game keeps none of the plays the file's copy has: it came without plays (a
// result of the service, a final score) or New Season's purge removed them, so the plays tell nothing
// of whether the file's game is that game.
bool GameMatch::playsRemoved(const HeldGame& g) const
{
    return !m_file.plays.isEmpty() && g.playCount == 0;
}

// Whether the working game's runs are the file's, each side's its own.
bool GameMatch::sameRuns(const HeldGame& g, Sides sides) const
{
    return sides == Sides::Swapped ? sameNumber(g.ar, m_file.hr) && sameNumber(g.hr, m_file.ar)
                                   : sameNumber(g.ar, m_file.ar) && sameNumber(g.hr, m_file.hr);
}

// Whether the working game's statistics lines are the file's: each line by its side and its
// player's name (the ids are each installation's own), in the counting columns both hold. A game
// whose lines New Season's purge removed here tells nothing.
bool GameMatch::sameStatisticsLines(HeldGame& g, Sides sides)
{
    if (g.statisticsCount == 0) {
        return true;
    }
    // prefix names the tables: "main." the working game's, "temp.imp_" the file's copies. Each line
    // starts with 1 for the visitors' side.
    const auto lines = [this](const QString& prefix, const QString& name, qint64 id) {
        QStringList out;
        for (const auto& r :
            m_db.queryRows(QStringLiteral("SELECT s.TeamID = g.ATeamID, lower(coalesce(%3, '')), %1 FROM "
                                          "%2Stats s JOIN %2Game g ON g.ID = s.GameID LEFT JOIN %2Player "
                                          "p ON p.ID = s.PlayerID WHERE s.GameID = ?")
                               .arg(m_statsColumns.join(QStringLiteral(", ")), prefix, name),
                {id})) {
            QStringList line;
            for (const QVariant& v : r) {
                line << v.toString();
            }
            out << line.join(u'|');
        }
        return out;
    };
    if (!m_file.statisticsLines) {
        const QString fileName
            = tempColumnOr(m_db, QStringLiteral("imp_Player"), QStringLiteral("WholeName"), QStringLiteral("''"));
        m_file.statisticsLines = lines(QStringLiteral("temp.imp_"),
            fileName == u"''" ? fileName : QStringLiteral("p.") + fileName,
            m_checked.gameId);
        m_file.statisticsLines->sort();
    }
    if (!g.statisticsLines) {
        g.statisticsLines = lines(QStringLiteral("main."), QStringLiteral("p.WholeName"), g.id);
    }
    QStringList held = *g.statisticsLines;
    if (sides == Sides::Swapped) {
        for (QString& line : held) {
            if (line.startsWith(u'0') || line.startsWith(u'1')) {
                line[0] = line.at(0) == u'1' ? u'0' : u'1';
            }
        }
    }
    held.sort();
    return held == *m_file.statisticsLines;
}

// What of the working game the file's copy has otherwise, as the refusal names it. With namingAdded
// comments and umpires the file adds to a game that has none count too: they are named, but a
// copy that only adds them is still the game.
QStringList GameMatch::differences(HeldGame& g, bool namingAdded)
{
    const Sides sides = sidesOf(g);
    QStringList out;
    // A file team that is no team here (one renamed here, or new) tells nothing.
    const auto differs = [](const QSet<qint64>& file, qint64 team) {
        return !file.isEmpty() && !file.contains(team);
    };
    if (sides == Sides::Swapped) {
        out << SIDES;
    } else if (differs(m_file.visitors, g.visitorId) || differs(m_file.homes, g.homeId)) {
        out << TEAMS;
    }
    if (g.whenPlayed.left(10) != m_file.whenPlayed.left(10)) {
        out << DAY;
    }
    if (!APPGLOB::sameTimeOfDay(g.time, m_file.time)) {
        out << QStringLiteral("time");
    }
    if (g.location != m_file.location) {
        out << QStringLiteral("location");
    }
    if (!sameRuns(g, sides)) {
        out << QStringLiteral("runs");
    }
    // Plays New Season removed here are no difference: the file's copy may be the game still.
    if (!playsRemoved(g) && !samePlays(g)) {
        out << QStringLiteral("plays");
    }
    // A game without plays is known by everything else the file holds of it.
    if (m_file.plays.isEmpty()) {
        const bool swapped = sides == Sides::Swapped;
        const auto number = [](const QVariant& v) {
            return v.isNull() ? 0 : v.toLongLong();
        };
        if (g.ah != number(swapped ? m_file.hh : m_file.ah) || g.hh != number(swapped ? m_file.ah : m_file.hh)) {
            out << QStringLiteral("hits");
        }
        if (g.ae != number(swapped ? m_file.he : m_file.ae) || g.he != number(swapped ? m_file.ae : m_file.he)) {
            out << QStringLiteral("errors");
        }
        if (!sameStatisticsLines(g, sides)) {
            out << QStringLiteral("statistics");
        }
    }
    // Two games of one day and score are told apart by what was written of them.
    if (!sameText(g.comments, m_file.comments, namingAdded)) {
        out << QStringLiteral("comments");
    }
    if (!sameText(g.umpires, m_file.umpires, namingAdded)) {
        out << QStringLiteral("umpires");
    }
    return out;
}

// Whether a working game equals the file's in everything the file holds of it: then the file's is
// that game. A game that keeps none of the file's plays is not known to, nor one that carries an
// identity of its own other than the file's own one (two final scores of a doubleheader, made here
// and there with nothing written but their score).
bool GameMatch::equalInEverything(HeldGame& g)
{
    return !(tellsApart(m_checked.identity) && tellsApart(g.importedFrom)) && !playsRemoved(g)
        && differences(g, false).isEmpty();
}

// The file's game as the messages name it beside a held game: its teams as the file names them,
// their runs, its day and time, and its location when it has one.
QString GameMatch::fileGameText() const
{
    QString text = QStringLiteral("the file's game: %1 %2 at %3 %4 on %5")
                       .arg(m_checked.aTeam,
                           m_file.ar.toString(),
                           m_checked.hTeam,
                           m_file.hr.toString(),
                           whenText(m_file.whenPlayed, m_file.time));
    if (!m_file.location.trimmed().isEmpty()) {
        text += QStringLiteral(", ") + m_file.location;
    }
    return text;
}

// What the messages say of a working game that keeps no plays, where the file's copy has plays.
QString GameMatch::withoutPlays(const HeldGame& g) const
{
    return g.hadPlays ? QStringLiteral("its plays were removed, so the file's game may be that game")
                      : QStringLiteral("it came without plays, so the file's game may be that game");
}

QList<qint32> GameMatch::heldCandidates()
{
    if (!m_candidates) {
        m_candidates = findCandidates();
    }
    return *m_candidates;
}

QList<qint32> GameMatch::findCandidates()
{
    // A derived identity names the held games derived alike too, whose teams may have been renamed
    // here since: the same day, team names and runs, a time of day that may be the same.
    QList<qint32> out;
    if (frame::isDerivedGameIdentity(m_checked.identity)) {
        const QStringList names {m_checked.aTeam, m_checked.hTeam};
        for (const auto& r :
            m_db.queryRows(QStringLiteral("SELECT g.ID, g.ImportedFrom, coalesce(a.Name, ''), coalesce(h.Name, "
                                          "'') FROM Game g LEFT JOIN Team a ON a.ID = g.ATeamID LEFT JOIN "
                                          "Team h ON h.ID = g.HTeamID WHERE substr(g.ImportedFrom, 1, "
                                          "length(?1)) = ?1 ORDER BY g.ID"),
                {frame::derivedDayPrefix(m_checked.identity)})) {
            if (frame::mayBeOneGame(
                    m_checked.identity, names, r.value(1).toString(), {r.value(2).toString(), r.value(3).toString()})) {
                out << qint32(r.value(0).toLongLong());
            }
        }
    }
    QVariantList teams;
    for (const QSet<qint64>* side : {&m_file.visitors, &m_file.homes}) {
        for (const qint64 id : *side) {
            teams << id;
        }
    }
    QList<qint32> ofTheTeams;
    if (!teams.isEmpty()) {
        QStringList marks;
        marks.fill(QStringLiteral("?"), teams.size());
        const QString in = marks.join(QStringLiteral(", "));
        readHeld(QStringLiteral("g.ATeamID IN (%1) AND g.HTeamID IN (%1)").arg(in), teams + teams);
        for (const auto& [id, g] : m_held) {
            if (sidesOf(g) != Sides::Other) {
                ofTheTeams << id;
            }
        }
    }
    const auto sameDay = [this](const HeldGame& g) {
        return g.whenPlayed.left(10) == m_file.whenPlayed.left(10);
    };
    // Where a game of the file's day and teams may be at its time, that one is the game, not another
    // of that day nor of the day before or after.
    const bool timeAgrees = std::any_of(ofTheTeams.cbegin(), ofTheTeams.cend(), [&](qint32 id) {
        const HeldGame& g = m_held.at(id);
        return sameDay(g) && frame::timesMayAgree(m_file.time, g.time) && !otherServiceSlot(g);
    });
    const bool filePlays = !m_file.plays.isEmpty();
    for (const qint32 id : ofTheTeams) {
        HeldGame& g = m_held.at(id);
        if (out.contains(id)) {
            continue;
        }
        const Sides sides = sidesOf(g);
        bool mayBe = false;
        if (sameDay(g)) {
            // Of its day at a time that may be its own, or at another time with its plays (the time
            // corrected), whichever its home and visitors.
            mayBe = frame::timesMayAgree(m_file.time, g.time) || (filePlays && samePlays(g));
        } else if (sides == Sides::Same) {
            // Of another day with its plays and runs (the day corrected).
            mayBe = filePlays && sameRuns(g, sides) && samePlays(g);
        }
        // Where either side keeps no plays, nothing but its day, teams and runs can say which game
        // the file's is, whichever its home and visitors: each team's runs are compared.
        if (!mayBe && !timeAgrees && (!filePlays || g.playCount == 0)) {
            mayBe = sameDay(g) || (daysApart(g.whenPlayed, m_file.whenPlayed) == 1 && sameRuns(g, sides));
        }
        if (mayBe) {
            out << id;
        }
    }
    // A scheduled game of another service id is another game: the other half of a doubleheader.
    out.removeIf([this](qint32 id) { return otherServiceSlot(held(id)); });
    std::sort(out.begin(), out.end());
    return out;
}

bool GameMatch::otherServiceSlot(const HeldGame& g) const
{
    return g.openSlot && !g.serviceId.isEmpty() && !m_file.serviceId.isEmpty() && g.serviceId != m_file.serviceId;
}

qint32 GameMatch::ownGameId()
{
    if (!m_file.serviceId.isEmpty()) {
        if (const qint64 id = m_db.queryValue(QStringLiteral("SELECT ID FROM Game WHERE RuvataID = ? ORDER BY ID "
                                                             "LIMIT 1"),
                                      {m_file.serviceId})
                                  .toLongLong();
            id != 0) {
            return qint32(id);
        }
    }
    if (tellsApart(m_checked.identity)) {
        if (const qint64 id = m_db.queryValue(QStringLiteral("SELECT ID FROM Game WHERE ImportedFrom = ? ORDER BY "
                                                             "ID LIMIT 1"),
                                      {m_checked.identity})
                                  .toLongLong();
            id != 0) {
            return qint32(id);
        }
    }
    return 0;
}

qint32 GameMatch::sameGameId()
{
    if (const qint32 own = ownGameId(); own != 0) {
        return own;
    }
    // A scheduled game is filled or asked about, never the file's game already played.
    for (const qint32 id : heldCandidates()) {
        if (!held(id).openSlot && equalInEverything(held(id))) {
            return id;
        }
    }
    return 0;
}

qint32 GameMatch::slotToFill()
{
    if (const qint32 own = ownGameId(); own != 0) {
        return held(own).openSlot ? own : 0;
    }
    // The games of its teams are read by the search for the games it may be.
    heldCandidates();
    const auto fits = [this](const HeldGame& g, bool sameTime) {
        return g.openSlot && !otherServiceSlot(g) && sidesOf(g) == Sides::Same
            && g.whenPlayed.left(10) == m_file.whenPlayed.left(10)
            && (sameTime ? !g.time.isEmpty() && APPGLOB::sameTimeOfDay(g.time, m_file.time)
                         : frame::timesMayAgree(m_file.time, g.time));
    };
    // The slot at its very time before one whose time only may agree (none written, "7:00").
    for (const bool sameTime : {true, false}) {
        for (const auto& [id, g] : m_held) {
            if (fits(g, sameTime)) {
                return id;
            }
        }
    }
    return 0;
}

bool GameMatch::onlyOpenSlots(const QList<qint32>& candidates)
{
    return !candidates.isEmpty()
        && std::all_of(candidates.cbegin(), candidates.cend(), [this](qint32 id) { return held(id).openSlot; });
}

dao::Error GameMatch::alreadyThere(qint32 gameId)
{
    HeldGame& g = held(gameId);
    QStringList fields = differences(g, true);
    QString removed;
    if (playsRemoved(g)) {
        removed = QStringLiteral(" That game keeps no plays: %1.").arg(withoutPlays(g));
    }
    const QString game = QStringLiteral("game ID %1, %2 at %3 on %4.")
                             .arg(QString::number(gameId), g.visitor, g.home, whenText(g.whenPlayed, g.time));
    // Only the game's own identity or service id names a game of other teams: the file was edited by
    // hand, or another game given that identity; nothing is advised that deletes.
    if (fields.contains(TEAMS)) {
        return dao::Error(ERR_ALREADY_IMPORTED,
            QStringLiteral("The file's game is not imported. Its identity belongs to another game in the database: "
                           "%1 The file's copy differs in its %2 (%3).%4")
                .arg(game, listed(fields), fileGameText(), removed));
    }
    // Its day or its home and visitors corrected in the game window where the file was written.
    QStringList corrected;
    for (const QString& field : {DAY, SIDES}) {
        if (fields.removeAll(field) != 0) {
            corrected << field;
        }
    }
    if (!corrected.isEmpty()) {
        QString also;
        if (!fields.isEmpty()) {
            also = QStringLiteral(" It also differs in its %1.").arg(listed(fields));
        }
        return dao::Error(ERR_ALREADY_IMPORTED,
            QStringLiteral("This game is already in the database: %1 The file's copy is that game with its %2 "
                           "corrected (%3).%4%5 It is not imported again; to take the correction, correct that game "
                           "in the game window, or delete that game and import the file again.")
                .arg(game, corrected.join(QStringLiteral(" and its ")), fileGameText(), also, removed));
    }
    QString differs;
    if (!fields.isEmpty()) {
        differs = QStringLiteral(" The file's copy differs in its %1.").arg(listed(fields));
    }
    return dao::Error(ERR_ALREADY_IMPORTED,
        QStringLiteral("This game is already in the database: %1%2%3 It is not imported again; to put the file's "
                       "game in its place, delete that game and import the file again.")
            .arg(game, differs, removed));
}

qint32 GameMatch::slotAsked(const QList<qint32>& candidates)
{
    const std::optional<QTime> fileTime = APPGLOB::timeOfDay(m_file.time);
    constexpr int WHOLE_DAY = 24 * 60 * 60;
    qint32 asked = candidates.constFirst();
    std::tuple<bool, bool, int> nearest {true, true, WHOLE_DAY};
    for (const qint32 id : candidates) {
        const HeldGame& g = held(id);
        const std::optional<QTime> time = APPGLOB::timeOfDay(g.time);
        const std::tuple<bool, bool, int> apart {g.whenPlayed.left(10) != m_file.whenPlayed.left(10),
            sidesOf(g) != Sides::Same,
            fileTime && time ? std::abs(time->secsTo(*fileTime)) : WHOLE_DAY};
        if (apart < nearest) {
            nearest = apart;
            asked = id;
        }
    }
    return asked;
}

QString GameMatch::slotQuestion(const QList<qint32>& candidates)
{
    QString text = QStringLiteral("The file's game is known as none of the games in the database. These games of its "
                                  "teams are scheduled and not played yet, but not at the file's time (%1):")
                       .arg(fileGameText());
    for (const qint32 id : candidates) {
        const HeldGame& g = held(id);
        text += QStringLiteral("\r\ngame ID %1, %2 at %3 on %4")
                    .arg(QString::number(id), g.visitor, g.home, whenText(g.whenPlayed, g.time));
        if (!g.location.trimmed().isEmpty()) {
            text += QStringLiteral(", ") + g.location;
        }
    }
    return text
        + QStringLiteral("\r\nIs the file's game game ID %1, started late or moved? Yes puts the file's game in its "
                         "place; No imports it as another game beside it.")
              .arg(slotAsked(candidates));
}

QString GameMatch::anotherGameQuestion(const QList<qint32>& candidates)
{
    QString text = m_checked.carriesIdentity
        ? QStringLiteral("The file's game is known as none of the games in the database, but it may be one of these "
                         "games of its teams:")
        : QStringLiteral("The file's game has no identity of its own. It may be one of these games of its teams in "
                         "the database, but is not known as any of them:");
    for (const qint32 id : candidates) {
        HeldGame& g = held(id);
        text += QStringLiteral("\r\ngame ID %1, %2 %3 at %4 %5 on %6")
                    .arg(QString::number(id),
                        g.visitor,
                        g.ar.toString(),
                        g.home,
                        g.hr.toString(),
                        whenText(g.whenPlayed, g.time));
        if (!g.location.trimmed().isEmpty()) {
            text += QStringLiteral(", ") + g.location;
        }
        const QStringList fields = differences(g, true);
        if (!fields.isEmpty()) {
            text += QStringLiteral(": the file's copy differs in its ") + listed(fields);
            // Where the game itself differs, the user is shown the file's to tell which it is.
            static const QStringList OF_THE_GAME
                = {TEAMS, SIDES, DAY, QStringLiteral("time"), QStringLiteral("location"), QStringLiteral("runs")};
            if (std::any_of(fields.cbegin(), fields.cend(), [](const QString& f) { return OF_THE_GAME.contains(f); })) {
                text += QStringLiteral(" (") + fileGameText() + u')';
            }
        }
        if (playsRemoved(g)) {
            text += (fields.isEmpty() ? QStringLiteral(": ") : QStringLiteral("; ")) + withoutPlays(g);
        }
    }
    return text + QStringLiteral("\r\nImport the file's game as another game?");
}

} // namespace exchange
