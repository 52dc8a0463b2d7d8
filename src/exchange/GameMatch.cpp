#include "exchange/GameMatch.h"

#include <algorithm>
#include <optional>

#include <QSet>
#include <QStringList>
#include <QTime>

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

// Whether an identity tells its game from every other game: one a game is given where it is made,
// or a service id; not one derived from what a game holds (its day, time, teams and runs), nor none.
bool tellsApart(const QString& identity)
{
    return !identity.isEmpty() && !frame::isDerivedGameIdentity(identity);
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

// Whether the working game keeps none of the plays the file's copy has: it came without plays (a
// result of the service, a final score) or New Season's purge removed them, so the plays tell nothing
// of whether the file's game is that game.
bool playsRemoved(dao::Database& db, qint64 gameId)
{
    return hasPlays(db)
        && db.queryValue(QStringLiteral("SELECT count(*) FROM Play WHERE GameID = ?"), {gameId}).toLongLong() == 0;
}

// Whether a working game without plays had them once. New Season's purge takes the plays with the
// statistics lines and leaves the line score and line-ups: a game with a line score, or with
// line-ups but no statistics lines, had plays. A result of the service has neither, a final score
// entered here its statistics lines.
bool hadPlays(dao::Database& db, qint64 gameId)
{
    return db.queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Inning WHERE GameID = ?1) OR (EXISTS (SELECT 1 "
                                        "FROM Roster WHERE GameID = ?1) AND NOT EXISTS (SELECT 1 FROM Stats WHERE "
                                        "GameID = ?1))"),
                 {gameId})
               .toLongLong()
        != 0;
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
    // A text both games hold is the same, as typed; one that either leaves empty tells nothing.
    const auto bothHold = [&fileColumn](const QString& name) {
        const QString f = fileColumn(name);
        return QStringLiteral("CASE WHEN trim(coalesce(g.%1, '')) = '' OR trim(coalesce(%2, '')) = '' THEN 1 ELSE "
                              "g.%1 = %2 COLLATE BINARY END")
            .arg(dao::quoteIdent(name), f);
    };
    QVariantList same
        = db.queryRows(QStringLiteral("SELECT substr(g.WhenPlayed, 1, 10) IS substr(f.WhenPlayed, 1, 10), "
                                      "NULL, coalesce(g.Location, '') IS coalesce(%2, ''), g.AR IS f.AR AND g.HR IS "
                                      "f.HR, coalesce(g.WhenPlayedTime, ''), coalesce(%1, ''), coalesce(g.AH, 0) = "
                                      "coalesce(%3, 0) AND coalesce(g.HH, 0) = coalesce(%4, 0), coalesce(g.AE, 0) = "
                                      "coalesce(%5, 0) AND coalesce(g.HE, 0) = coalesce(%6, 0), %7, %8 FROM main.Game "
                                      "g, temp.imp_Game f WHERE g.ID = ? AND f.ID = ?")
                           .arg(fileColumn(QStringLiteral("WhenPlayedTime")),
                               fileColumn(QStringLiteral("Location")),
                               fileColumn(QStringLiteral("AH")),
                               fileColumn(QStringLiteral("HH")),
                               fileColumn(QStringLiteral("AE")),
                               fileColumn(QStringLiteral("HE")),
                               bothHold(QStringLiteral("Comments")),
                               bothHold(QStringLiteral("umpfirst"))),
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
    // Two games of one day and score are told apart by what was written of them.
    if (same.value(8).toLongLong() == 0) {
        out << QStringLiteral("comments");
    }
    if (same.value(9).toLongLong() == 0) {
        out << QStringLiteral("umpires");
    }
    return out;
}

// Whether a working game equals the file's in everything the file holds of it: then the file's is
// that game. A game that keeps none of the file's plays is not known to, nor one that carries an
// identity of its own other than the file's own one (two final scores of a doubleheader, made here
// and there with nothing written but their score).
bool equalInEverything(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId)
{
    const QString held
        = db.queryValue(QStringLiteral("SELECT coalesce(ImportedFrom, '') FROM Game WHERE ID = ?"), {gameId})
              .toString();
    return !(tellsApart(checked.identity) && tellsApart(held)) && !playsRemoved(db, gameId)
        && differences(db, checked, targets, gameId).isEmpty();
}

// The items as a sentence lists them: "a", "a and b", "a, b and c".
QString listed(QStringList items)
{
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// What the messages say of a working game that keeps no plays, where the file's copy has plays.
QString withoutPlays(dao::Database& db, qint64 gameId)
{
    return hadPlays(db, gameId) ? QStringLiteral("its plays were removed, so the file's game may be that game")
                                : QStringLiteral("it came without plays, so the file's game may be that game");
}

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

// The held games whose derived identity may name the file game's derived one
// (frame::mayBeOneGame): the same day, team names and runs, a time of day that may be the same.
QList<qint32> derivedNamesakes(dao::Database& db, const ExportedGame& checked)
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

// The file game's day, time, runs and service id as its copy holds them.
QVariantList fileGame(dao::Database& db, const ExportedGame& checked)
{
    return db
        .queryRows(
            QStringLiteral("SELECT WhenPlayed, %1, AR, HR, %2 FROM temp.imp_Game WHERE ID = ?")
                .arg(tempColumnOr(
                         db, QStringLiteral("imp_Game"), QStringLiteral("WhenPlayedTime"), QStringLiteral("''")),
                    tempColumnOr(db, QStringLiteral("imp_Game"), QStringLiteral("RuvataID"), QStringLiteral("'0'"))),
            {checked.gameId})
        .value(0);
}

} // namespace

QList<qint32> heldCandidates(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets)
{
    // A derived identity names the held games derived alike too, whose teams may have been renamed
    // here since.
    QList<qint32> out
        = frame::isDerivedGameIdentity(checked.identity) ? derivedNamesakes(db, checked) : QList<qint32> {};
    const QVariantList file = fileGame(db, checked);
    const QSet<qint64> visitors = workingTeamsOf(db, checked.aTeamId, targets.aTeam);
    const QSet<qint64> homes = workingTeamsOf(db, checked.hTeamId, targets.hTeam);
    const bool plays = hasPlays(db);
    for (const auto& r : db.queryRows(
             QStringLiteral("SELECT g.ID, g.ATeamID, g.HTeamID, coalesce(g.WhenPlayedTime, ''), substr(g.WhenPlayed, "
                            "1, 10) = substr(f.WhenPlayed, 1, 10), g.AR IS f.AR AND g.HR IS f.HR FROM main.Game g, "
                            "temp.imp_Game f WHERE f.ID = ? ORDER BY g.ID"),
             {checked.gameId})) {
        const qint32 id = qint32(r.value(0).toLongLong());
        if (out.contains(id) || !visitors.contains(r.value(1).toLongLong())
            || !homes.contains(r.value(2).toLongLong())) {
            continue;
        }
        // Of its day at a time that may be its own, or at another time with its plays (the time
        // corrected); of another day with its plays and runs (the day corrected).
        const bool sameDay = r.value(4).toLongLong() != 0;
        const bool mayBe = sameDay
            ? frame::timesMayAgree(file.value(1).toString(), r.value(3).toString()) || (plays && samePlays(db, id))
            : plays && r.value(5).toLongLong() != 0 && samePlays(db, id);
        if (mayBe) {
            out << id;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

qint32 sameGameId(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets)
{
    const QVariantList game = fileGame(db, checked);
    const QString service = game.value(4).toString().trimmed();
    if (!service.isEmpty() && service != u"0") {
        if (const qint64 id
            = db.queryValue(QStringLiteral("SELECT ID FROM Game WHERE RuvataID = ? ORDER BY ID LIMIT 1"), {service})
                  .toLongLong();
            id != 0) {
            return qint32(id);
        }
    }
    if (tellsApart(checked.identity)) {
        if (const qint64 id = db.queryValue(QStringLiteral("SELECT ID FROM Game WHERE ImportedFrom = ? ORDER BY ID "
                                                           "LIMIT 1"),
                                    {checked.identity})
                                  .toLongLong();
            id != 0) {
            return qint32(id);
        }
    }
    for (const qint32 id : heldCandidates(db, checked, targets)) {
        if (equalInEverything(db, checked, targets, id)) {
            return id;
        }
    }
    return 0;
}

dao::Error alreadyThere(dao::Database& db, const ExportedGame& checked, const ImportTargets& targets, qint32 gameId)
{
    const HeldGame g = heldGame(db, gameId);
    const QStringList fields = differences(db, checked, targets, gameId);
    QString differs;
    if (!fields.isEmpty()) {
        differs = QStringLiteral(" The file's copy differs in its %1.").arg(listed(fields));
    }
    if (playsRemoved(db, gameId)) {
        differs += QStringLiteral(" That game keeps no plays: %1.").arg(withoutPlays(db, gameId));
    }
    const QString held
        = QStringLiteral("game ID %1, %2 at %3 on %4.").arg(QString::number(gameId), g.visitors, g.home, g.when);
    // Only the game's own identity or service id names a game of other teams or another day: the
    // file was edited by hand, or another game given that identity; nothing is advised that deletes.
    if (fields.contains(QStringLiteral("teams")) || fields.contains(QStringLiteral("day"))) {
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
    QString text = checked.carriesIdentity
        ? QStringLiteral("The file's game is known as none of the games in the database, but it may be one of these "
                         "games of its teams:")
        : QStringLiteral("The file's game has no identity of its own. It may be one of these games of its teams in "
                         "the database, but is not known as any of them:");
    for (const qint32 id : candidates) {
        const HeldGame g = heldGame(db, id);
        text += QStringLiteral("\r\ngame ID %1, %2 %3 at %4 %5 on %6")
                    .arg(QString::number(id), g.visitors, g.visitorRuns, g.home, g.homeRuns, g.when);
        const QStringList fields = differences(db, checked, targets, id);
        if (!fields.isEmpty()) {
            text += QStringLiteral(": the file's copy differs in its ") + listed(fields);
        }
        if (playsRemoved(db, id)) {
            text += (fields.isEmpty() ? QStringLiteral(": ") : QStringLiteral("; ")) + withoutPlays(db, id);
        }
    }
    return text + QStringLiteral("\r\nImport the file's game as another game?");
}

OneDay replacedOfOneDay(const QStringList& fileTimes, const QStringList& workingTimes, const SamePlays& samePlays)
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
                && frame::withoutHalfOfDay(fileTimes.at(f)) == frame::withoutHalfOfDay(workingTimes.at(w))
                && APPGLOB::sameTimeOfDay(fileTimes.at(f), workingTimes.at(w))) {
                fileMatched[f] = true;
                workingMatched[w] = true;
            }
        }
    }
    // Equal plays are the game's, at whatever time either side writes.
    for (qsizetype f = 0; samePlays && f < fileTimes.size(); ++f) {
        for (qsizetype w = 0; !fileMatched.at(f) && w < workingTimes.size(); ++w) {
            if (!workingMatched.at(w) && samePlays(f, w)) {
                fileMatched[f] = true;
                workingMatched[w] = true;
            }
        }
    }
    OneDay out;
    // "7:00" is the game at 7:00 in the morning or the evening, where there is one; where there are
    // two, it could be either.
    QList<QList<qsizetype>> halves(fileTimes.size());
    QList<int> claims(workingTimes.size(), 0);
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        for (qsizetype w = 0; !fileMatched.at(f) && w < workingTimes.size(); ++w) {
            if (!workingMatched.at(w) && !untimed(fileTimes.at(f), workingTimes.at(w))
                && frame::withoutHalfOfDay(fileTimes.at(f)) != frame::withoutHalfOfDay(workingTimes.at(w))
                && frame::timesMayAgree(fileTimes.at(f), workingTimes.at(w))) {
                halves[f] << w;
                ++claims[w];
            }
        }
    }
    for (qsizetype f = 0; f < fileTimes.size(); ++f) {
        if (halves.at(f).size() == 1 && claims.at(halves.at(f).constFirst()) == 1) {
            workingMatched[halves.at(f).constFirst()] = true;
            fileMatched[f] = true;
        } else if (!halves.at(f).isEmpty()) {
            out.leftOut.append({f, halves.at(f)});
            fileMatched[f] = true;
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
