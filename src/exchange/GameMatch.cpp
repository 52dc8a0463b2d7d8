#include "exchange/GameMatch.h"

#include <algorithm>

#include <QSet>
#include <QStringList>

#include "exchange/ImportCopies.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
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

// Whether the working game's Play rows equal the file's, in play order; player ids are each
// installation's own and are not compared.
bool samePlays(dao::Database& db, qint64 gameId)
{
    const QStringList present = tempColumns(db, QStringLiteral("imp_Play"));
    QStringList columns;
    for (const char* c : {"Codes", "Desc", "Num", "BaseFrom", "BaseTo", "Pos", "BattingOrder"}) {
        if (present.contains(QLatin1String(c), Qt::CaseInsensitive)) {
            columns << dao::quoteIdent(QString::fromLatin1(c));
        }
    }
    const QString select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    const auto texts = [](const QList<QVariantList>& rows) {
        QList<QStringList> out;
        for (const QVariantList& row : rows) {
            QStringList line;
            for (const QVariant& v : row) {
                line << v.toString();
            }
            out << line;
        }
        return out;
    };
    return texts(db.queryRows(select + QStringLiteral(" FROM temp.imp_Play ORDER BY ID")))
        == texts(db.queryRows(select + QStringLiteral(" FROM Play WHERE GameID = ? ORDER BY ID"), {gameId}));
}

bool hasPlays(dao::Database& db)
{
    return db.queryValue(QStringLiteral("SELECT count(*) FROM temp.imp_Play")).toLongLong() > 0;
}

// Whether the file's plays come to a batter (an at-bat row): plays enough to know a game by.
bool hasBatter(dao::Database& db)
{
    return db.queryValue(QStringLiteral("SELECT count(*) FROM temp.imp_Play WHERE instr(coalesce(Codes, ''), 'B') > 0"))
               .toLongLong()
        > 0;
}

// Whether the working game keeps none of the plays the file's copy has: New Season's purge removed
// them, so the plays tell nothing of whether the file's game is that game.
bool playsRemoved(dao::Database& db, qint64 gameId)
{
    return hasPlays(db)
        && db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {gameId}).toLongLong() == 0;
}

// Whether the working game's statistics lines are the file's: each line by its side and its
// player's name (the ids are each installation's own), in the counting columns both hold. A game
// whose lines New Season's purge removed here tells nothing.
bool sameStatisticsLines(dao::Database& db, const ExportedGame& checked, qint64 gameId)
{
    if (db.queryValue(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {gameId}).toLongLong() == 0) {
        return true;
    }
    const QStringList inFile = tempColumns(db, QStringLiteral("imp_Stats"));
    QStringList columns;
    for (const QString& c : frame::statsCountingColumns()) {
        if (inFile.contains(c, Qt::CaseInsensitive)) {
            columns << QStringLiteral("coalesce(s.%1, 0)").arg(dao::quoteIdent(c));
        }
    }
    const QString fileName
        = tempColumnOr(db, QStringLiteral("imp_Player"), QStringLiteral("WholeName"), QStringLiteral("''"));
    // prefix names the tables: "main." the working game's, "temp.imp_" the file's copies.
    const auto lines = [&db, &columns](const QString& prefix, const QString& name, qint64 id) {
        QStringList out;
        for (const auto& r :
            db.queryRows(QStringLiteral("SELECT s.TeamID = g.ATeamID, lower(coalesce(%3, '')), %1 FROM "
                                        "%2Stats s JOIN %2Game g ON g.ID = s.GameID LEFT JOIN %2Player "
                                        "p ON p.ID = s.PlayerID WHERE s.GameID = ?")
                             .arg(columns.join(QStringLiteral(", ")), prefix, name),
                {id})) {
            QStringList line;
            for (const QVariant& v : r) {
                line << v.toString();
            }
            out << line.join(u'|');
        }
        out.sort();
        return out;
    };
    return lines(QStringLiteral("main."), QStringLiteral("p.WholeName"), gameId)
        == lines(QStringLiteral("temp.imp_"),
            fileName == u"''" ? fileName : QStringLiteral("p.") + fileName,
            checked.gameId);
}

// Whether the file's teams, as the import takes them (see workingTeamsOf), are another game's than
// the working game's. A file team that is no team here (one renamed here, or new) tells nothing.
bool otherTeams(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId)
{
    const QVariantList held
        = db.queryRows(QStringLiteral("SELECT ATeamID, HTeamID FROM Game WHERE ID = ?"), {gameId}).value(0);
    const auto differs = [](const QSet<qint64>& file, const QVariant& team) {
        return !file.isEmpty() && !file.contains(team.toLongLong());
    };
    return differs(workingTeamsOf(db, checked.aTeamId, targets.aTeam), held.value(0))
        || differs(workingTeamsOf(db, checked.hTeamId, targets.hTeam), held.value(1));
}

// What of the working game the file's copy has otherwise, as the refusal names it.
QStringList differences(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId)
{
    const QStringList inFile = tempColumns(db, QStringLiteral("imp_Game"));
    const auto fileColumn = [&inFile](const QString& name) {
        return inFile.contains(name, Qt::CaseInsensitive) ? QStringLiteral("f.") + name : QStringLiteral("NULL");
    };
    QVariantList same
        = db.queryRows(QStringLiteral("SELECT substr(g.WhenPlayed, 1, 10) IS substr(f.WhenPlayed, 1, 10), "
                                      "NULL, coalesce(g.Location, '') IS coalesce(%2, ''), g.AR IS f.AR AND g.HR IS "
                                      "f.HR, coalesce(g.WhenPlayedTime, ''), coalesce(%1, ''), coalesce(g.AH, 0) = "
                                      "coalesce(%3, 0) AND coalesce(g.HH, 0) = coalesce(%4, 0), coalesce(g.AE, 0) = "
                                      "coalesce(%5, 0) AND coalesce(g.HE, 0) = coalesce(%6, 0) FROM main.Game g, "
                                      "temp.imp_Game f WHERE g.ID = ? AND f.ID = ?")
                           .arg(fileColumn(QStringLiteral("WhenPlayedTime")),
                               fileColumn(QStringLiteral("Location")),
                               fileColumn(QStringLiteral("AH")),
                               fileColumn(QStringLiteral("HH")),
                               fileColumn(QStringLiteral("AE")),
                               fileColumn(QStringLiteral("HE"))),
                {gameId, checked.gameId})
              .value(0);
    QStringList out;
    if (otherTeams(db, checked, targets, gameId)) {
        out << QStringLiteral("teams");
    }
    same[1] = APPGLOB::sameTimeOfDay(same.value(4).toString(), same.value(5).toString()) ? 1 : 0;
    const char* const fields[] = {"day", "time", "location", "runs"};
    for (int i = 0; i < 4; ++i) {
        if (same.value(i).toLongLong() == 0) {
            out << QString::fromLatin1(fields[i]);
        }
    }
    // Plays New Season removed here are no difference: the file's copy may be the game still.
    if (!playsRemoved(db, gameId) && !samePlays(db, gameId)) {
        out << QStringLiteral("plays");
    }
    // A game without plays is known by everything else the file holds of it.
    if (!hasPlays(db)) {
        if (same.value(6).toLongLong() == 0) {
            out << QStringLiteral("hits");
        }
        if (same.value(7).toLongLong() == 0) {
            out << QStringLiteral("errors");
        }
        if (!sameStatisticsLines(db, checked, gameId)) {
            out << QStringLiteral("statistics");
        }
    }
    return out;
}

// Whether a working game is the file's game its derived identity names: the same plays, or for a
// game without plays the same everything the file holds of it.
bool agrees(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId)
{
    return hasPlays(db) ? samePlays(db, gameId) : differences(db, checked, targets, gameId).isEmpty();
}

// The items as a sentence lists them: "a", "a and b", "a, b and c".
QString listed(QStringList items)
{
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// What the messages say of a working game whose plays were removed, where the file's copy has plays.
const QString PLAYS_REMOVED = QStringLiteral("its plays were removed, so the file's game may be that game");

// A held game as the user is told of it: its teams, their runs and when it was played.
struct HeldGame
{
    QString visitors;
    QString home;
    QString visitorRuns;
    QString homeRuns;
    QString when; // its day, and its time when it has one
};

HeldGame heldGame(dao::Database& db, qint32 gameId)
{
    const QVariantList g
        = db.queryRows(QStringLiteral("SELECT g.WhenPlayed, trim(coalesce(g.WhenPlayedTime, '')), coalesce(a.Name, "
                                      "''), coalesce(h.Name, ''), g.AR, g.HR FROM Game g LEFT JOIN Team a ON a.ID "
                                      "= g.ATeamID LEFT JOIN Team h ON h.ID = g.HTeamID WHERE g.ID = ?"),
                {gameId})
              .value(0);
    HeldGame held {g.value(2).toString(),
        g.value(3).toString(),
        g.value(4).toString(),
        g.value(5).toString(),
        APPGLOB::shortDate(g.value(0).toString())};
    if (!g.value(1).toString().isEmpty()) {
        held.when += QStringLiteral(" at ") + g.value(1).toString();
    }
    return held;
}

} // namespace

QList<qint32> derivedCandidates(dao::Database& db, const ExportedGame& checked)
{
    const QStringList names {checked.aTeam, checked.hTeam};
    QList<qint32> out;
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT g.ID, g.ImportedFrom, coalesce(a.Name, ''), coalesce(h.Name, "
                                    "'') FROM Game g LEFT JOIN Team a ON a.ID = g.ATeamID LEFT JOIN "
                                    "Team h ON h.ID = g.HTeamID WHERE substr(g.ImportedFrom, 1, "
                                    "length(?1)) = ?1 ORDER BY g.ID"),
            {frame::derivedDayPrefix(checked.identity)})) {
        if (frame::mayBeOneGame(
                checked.identity, names, r.value(1).toString(), {r.value(2).toString(), r.value(3).toString()})) {
            out << qint32(r.value(0).toLongLong());
        }
    }
    return out;
}

qint32 sameGameId(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets)
{
    const QString table = QStringLiteral("imp_Game");
    const QVariantList game
        = db.queryRows(QStringLiteral("SELECT %1, WhenPlayed, %2, AR, HR FROM temp.imp_Game WHERE ID = ?")
                           .arg(tempColumnOr(db, table, QStringLiteral("RuvataID"), QStringLiteral("'0'")),
                               tempColumnOr(db, table, QStringLiteral("WhenPlayedTime"), QStringLiteral("''"))),
                {checked.gameId})
              .value(0);
    const QString service = game.value(0).toString().trimmed();
    if (!service.isEmpty() && service != u"0") {
        if (const qint64 id
            = db.queryValue(QStringLiteral("SELECT ID FROM Game WHERE RuvataID = ? ORDER BY ID LIMIT 1"), {service})
                  .toLongLong();
            id != 0) {
            return qint32(id);
        }
    }
    const QList<qint32> candidates
        = frame::isDerivedGameIdentity(checked.identity) ? derivedCandidates(db, checked) : QList<qint32> {};
    if (frame::isDerivedGameIdentity(checked.identity)) {
        for (const qint32 id : candidates) {
            if (agrees(db, checked, targets, id)) {
                return id;
            }
        }
    } else if (const qint64 id = db.queryValue(QStringLiteral("SELECT ID FROM Game WHERE ImportedFrom = ? ORDER BY ID "
                                                              "LIMIT 1"),
                                       {checked.identity})
                                     .toLongLong();
               id != 0) {
        return qint32(id);
    }
    const QSet<qint64> visitors = workingTeamsOf(db, checked.aTeamId, targets.aTeam);
    const QSet<qint64> homes = workingTeamsOf(db, checked.hTeamId, targets.hTeam);
    // The day alone: the game window writes WhenPlayed as a date, finalizing with the time of day.
    QString sql = QStringLiteral("SELECT ID, ATeamID, HTeamID, substr(WhenPlayed, 1, 10) = substr(?, 1, 10), "
                                 "coalesce(ImportedFrom, '') FROM Game WHERE ");
    QVariantList params {game.value(1)};
    const bool plays = hasPlays(db);
    // Plays that come to a batter are the game's whatever its day: a copy whose day was corrected is
    // the game still, where the file's game or the game here carries no identity of its own.
    const bool byPlaysAlone = plays && hasBatter(db);
    if (byPlaysAlone) {
        sql += QStringLiteral("(SELECT count(*) FROM Play p WHERE p.GameID = Game.ID) = (SELECT count(*) FROM "
                              "temp.imp_Play)");
    } else {
        sql += QStringLiteral("substr(WhenPlayed, 1, 10) = substr(?, 1, 10)");
        params << game.value(1);
    }
    if (!plays) {
        sql += QStringLiteral(" AND AR = ? AND HR = ?");
        params << game.value(3) << game.value(4);
        if (checked.carriesIdentity) {
            sql += QStringLiteral(" AND coalesce(ImportedFrom, '') = ''");
        }
    }
    const bool fileDerived = frame::isDerivedGameIdentity(checked.identity);
    for (const auto& r : db.queryRows(sql + QStringLiteral(" ORDER BY ID"), params)) {
        const qint32 id = qint32(r.value(0).toLongLong());
        const QString held = r.value(4).toString();
        // The games of the file's derived identity are the candidates above, none of which agrees.
        if (candidates.contains(id) || !visitors.contains(r.value(1).toLongLong())
            || !homes.contains(r.value(2).toLongLong())) {
            continue;
        }
        if (plays) {
            const bool sameDay = r.value(3).toLongLong() != 0;
            if ((sameDay || fileDerived || held.isEmpty() || frame::isDerivedGameIdentity(held)) && samePlays(db, id)) {
                return id;
            }
        } else if (agrees(db, checked, targets, id)) {
            return id;
        }
    }
    return 0;
}

dao::Error alreadyThere(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId)
{
    const HeldGame g = heldGame(db, gameId);
    const QStringList fields = differences(db, checked, targets, gameId);
    const bool correction = !fields.contains(QStringLiteral("teams")) && !fields.contains(QStringLiteral("day"));
    QString differs;
    if (!fields.isEmpty()) {
        differs = QStringLiteral(" The file's copy differs in its %1.").arg(listed(fields));
    }
    if (playsRemoved(db, gameId)) {
        differs += QStringLiteral(" That game keeps no plays: %1.").arg(PLAYS_REMOVED);
    }
    const QString held
        = QStringLiteral("game ID %1, %2 at %3 on %4.").arg(QString::number(gameId), g.visitors, g.home, g.when);
    if (!correction) {
        return dao::Error(ERR_ALREADY_IMPORTED,
            QStringLiteral("The file's game is not imported. Its identity belongs to another game in the database: "
                           "%1%2")
                .arg(held, differs));
    }
    return dao::Error(ERR_ALREADY_IMPORTED,
        QStringLiteral("This game is already in the database: %1%2 It is not imported again; to put the file's game "
                       "in its place, delete that game and import the file again.")
            .arg(held, differs));
}

QString anotherGameQuestion(
    dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, const QList<qint32>& candidates)
{
    QString text = QStringLiteral("The file's game has no identity of its own. It has the day, teams and runs of "
                                  "these games in the database, but is not known as any of them:");
    for (const qint32 id : candidates) {
        const HeldGame g = heldGame(db, id);
        text += QStringLiteral("\r\ngame ID %1, %2 %3 at %4 %5 on %6")
                    .arg(QString::number(id), g.visitors, g.visitorRuns, g.home, g.homeRuns, g.when);
        if (playsRemoved(db, id)) {
            text += QStringLiteral(": it keeps no plays; ") + PLAYS_REMOVED;
        } else if (const QStringList fields = differences(db, checked, targets, id); !fields.isEmpty()) {
            text += QStringLiteral(": the file's copy differs in its ") + listed(fields);
        }
    }
    return text + QStringLiteral("\r\nImport the file's game as another game of that day?");
}

OneDay replacedOfOneDay(const QStringList& fileTimes, const QStringList& workingTimes)
{
    // A time that does not read as one could be any time of that day.
    const auto untimed = [](const QString& a, const QString& b) {
        return !APPGLOB::timeOfDay(a) || !APPGLOB::timeOfDay(b);
    };
    QList<bool> fileMatched(fileTimes.size(), false);
    QList<bool> workingMatched(workingTimes.size(), false);
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        for (qsizetype w = 0; w < workingTimes.size(); ++w) {
            if (!untimed(fileTimes.at(f), workingTimes.at(w))
                && APPGLOB::sameTimeOfDay(fileTimes.at(f), workingTimes.at(w))) {
                fileMatched[f] = true;
                workingMatched[w] = true;
            }
        }
    }
    QList<qsizetype> restFile;
    QList<qsizetype> restWorking;
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        if (!fileMatched.at(f)) {
            restFile << f;
        }
    }
    for (qsizetype w = 0; w < workingTimes.size(); ++w) {
        if (!workingMatched.at(w)) {
            restWorking << w;
        }
    }
    OneDay out;
    bool pairs = restFile.size() == restWorking.size();
    for (qsizetype i = 0; pairs && i < restFile.size(); ++i) {
        pairs = untimed(fileTimes.at(restFile.at(i)), workingTimes.at(restWorking.at(i)));
    }
    if (pairs) {
        for (const qsizetype w : restWorking) {
            workingMatched[w] = true;
        }
    } else if (workingTimes.size() == 1 && restWorking.size() == 1) {
        workingMatched[0] = std::any_of(restFile.cbegin(), restFile.cend(), [&](qsizetype f) {
            return untimed(fileTimes.at(f), workingTimes.at(0));
        });
    } else {
        for (const qsizetype f : restFile) {
            QList<qsizetype> couldBe;
            for (const qsizetype w : restWorking) {
                if (untimed(fileTimes.at(f), workingTimes.at(w))) {
                    couldBe << w;
                }
            }
            if (couldBe.size() > 1) {
                out.leftOut.append({f, couldBe});
            }
        }
    }
    for (qsizetype w = 0; w < workingTimes.size(); ++w) {
        if (workingMatched.at(w)) {
            out.replaced << w;
        }
    }
    return out;
}

} // namespace exchange
