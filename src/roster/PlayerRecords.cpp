/*
 * Reads and writes Player rows for the player window and for team deletion. readPlayers maps one
 * fixed column list into PlayerRecord. The changes run in one transaction, either through
 * detail::inOneUnit or inside the caller's unit. Every jersey comparison goes through
 * storedJersey, so typed and stored numbers meet in the same trimmed form. sharedJerseys and
 * sharedJerseysNotice build the warning about jerseys worn twice, and savePlayer's insert path
 * creates the season row through addSeasonRow.
 */
#include "roster/PlayerRecords.h"

#include <map>
#include <set>

#include <QVariant>

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "platform/StorableText.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "roster/LineUp.h"
#include "roster/Rows.h"

namespace roster {

namespace {

using detail::textOf;

constexpr int WHOLE_NAME_LENGTH = 50;

// This order fixes the indexes readPlayers reads, so changing it means changing every r.at(n)
// below.
const QString PLAYER_COLUMNS = QStringLiteral("ID, TeamID, Name, FirstName, WholeName, \"Desc\", Num, Position, Bats, "
                                              "Throws, Grade, Age, Sex, Comments, RuvataID");

std::vector<PlayerRecord> readPlayers(const QString& where, const QVariantList& params)
{
    std::vector<PlayerRecord> players;
    // The where text is appended as it stands after WHERE, so it may carry an ORDER BY; values go
    // in only as bound parameters.
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ") + PLAYER_COLUMNS + QStringLiteral(" FROM Player WHERE ") + where, params);
    for (const auto& r : rows) {
        PlayerRecord p;
        p.id = r.at(0).toLongLong();
        p.teamId = qint32(r.at(1).toLongLong());
        p.lastName = textOf(r.at(2));
        p.firstName = textOf(r.at(3));
        p.wholeName = textOf(r.at(4));
        p.desc = textOf(r.at(5));
        p.num = textOf(r.at(6));
        p.position = textOf(r.at(7));
        p.bats = textOf(r.at(8));
        p.throws = textOf(r.at(9));
        p.grade = textOf(r.at(10));
        p.age = textOf(r.at(11));
        p.sex = textOf(r.at(12));
        p.comments = textOf(r.at(13));
        p.ruvataId = textOf(r.at(14));
        players.push_back(std::move(p));
    }
    return players;
}

// The rows that name a player (Player.ID) and keep him once his team is gone.
const QString NAMED_BY_A_ROW
    = QStringLiteral("(EXISTS (SELECT 1 FROM Stats WHERE Stats.PlayerID = Player.ID) "
                     "OR EXISTS (SELECT 1 FROM StatsYTD WHERE StatsYTD.PlayerID = Player.ID) "
                     "OR EXISTS (SELECT 1 FROM Roster WHERE Roster.PlayerID = Player.ID) "
                     "OR EXISTS (SELECT 1 FROM Game WHERE Player.ID IN (Game.WinningPitcherID, Game.LosingPitcherID, "
                     "Game.SavePitcherID)))");

qint64 ageValue(const QString& age)
{
    // The age text's number, rounded half to even, so Age is stored as an integer rather than as
    // the typed text.
    return platform::roundHalfEven(platform::val(age));
}

} // namespace

// Leading blanks of the last name and trailing blanks of the first name stay. For example, "Smith
// " with "  Ann" gives "Smith, Ann", and the result is cut to 50 characters.
QString wholeName(const QString& lastName, const QString& firstName)
{
    QString whole = trimmedRight(lastName);
    // A first name of blanks alone adds nothing: "Smith" with "   " stays "Smith" and gets no
    // comma.
    if (!trimmedRight(firstName).isEmpty()) {
        qsizetype start = 0;
        // Only the first name's leading white space is skipped before it is appended after the
        // comma.
        while (start < firstName.size() && firstName.at(start).isSpace()) {
            ++start;
        }
        whole += QStringLiteral(", ") + firstName.mid(start);
    }
    return platform::leftWhole(whole, WHOLE_NAME_LENGTH);
}

std::vector<PlayerRecord> teamPlayers(qint32 teamId)
{
    return readPlayers(QStringLiteral("TeamID = ? AND DeleteCode = 0 ORDER BY Name"), {teamId});
}

std::vector<PlayerRecord> onePlayer(qint64 playerId)
{
    return readPlayers(QStringLiteral("ID = ?"), {playerId});
}

QString storedJersey(const QString& typed)
{
    return typed.trimmed();
}

qint64 playerWearing(qint32 teamId, const QString& num)
{
    // SQL's trim cuts blanks alone, as the one-line number box lets no other white space in.
    const auto rows = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID FROM Player WHERE TeamID = ? AND DeleteCode = 0 AND trim(Num) = ? COLLATE NOCASE "
                       "ORDER BY Name LIMIT 1"),
        {teamId, storedJersey(num)});
    // An empty result gives 0, so 0 always means no wearer; the COLLATE NOCASE comparison makes
    // "a7" match a stored "A7".
    return rows.isEmpty() ? 0 : rows.first().at(0).toLongLong();
}

void deleteTeamPlayers(dao::Database& db, const std::vector<qint32>& teamIds)
{
    for (const qint32 teamId : teamIds) {
        // Players that some row still names are moved to TeamID 0 first. The DELETE that follows
        // then no longer matches them and removes only the players nothing names; swapping the two
        // statements would delete every player.
        db.execute(
            QStringLiteral("UPDATE Player SET TeamID = 0, Pos = 0, Ord = 0 WHERE TeamID = ? AND ") + NAMED_BY_A_ROW,
            {teamId});
        db.execute(QStringLiteral("DELETE FROM Player WHERE TeamID = ?"), {teamId});
    }
}

QStringList sharedJerseys(dao::Database& db, const std::vector<qint64>& playerIds)
{
    // The set drops duplicate ids, and a Null answer for an id adds no team, so each team is
    // scanned once.
    const std::set<qint64> given(playerIds.begin(), playerIds.end());
    std::set<qint32> teams;
    for (const qint64 id : given) {
        const QVariant team = db.queryValue(QStringLiteral("SELECT TeamID FROM Player WHERE ID = ?"), {id});
        if (!team.isNull()) {
            teams.insert(qint32(team.toLongLong()));
        }
    }
    QStringList lines;
    for (const qint32 team : teams) {
        struct Jersey
        {
            QString shown;
            QStringList wearers;
            bool given = false;
        };

        // Keying by the case-folded jersey makes "A7" and "a7" one entry, and the map's ordering
        // gives the lines their jersey order within a team.
        std::map<QString, Jersey> jerseys; // by the jersey as stored, case folded
        for (const auto& p : db.queryRows(QStringLiteral("SELECT ID, Num, WholeName FROM Player WHERE TeamID = ? AND "
                                                         "DeleteCode = 0 ORDER BY Name, ID"),
                 {team})) {
            const QString num = storedJersey(textOf(p.at(1)));
            // A blank jersey is never reported as shared, however many players leave it empty.
            if (num.isEmpty()) {
                continue;
            }
            Jersey& j = jerseys[num.toCaseFolded()];
            // When the wearers differ in case, the spelling shown is the last wearer's in the
            // Name, ID order.
            j.shown = num;
            j.wearers << textOf(p.at(2));
            // The flag marks a jersey once any given player wears it, so a jersey shared only by
            // players outside the list is not reported.
            j.given = j.given || given.count(p.at(0).toLongLong()) != 0;
        }
        // The team's name is read once per team; a missing Team row shows as the empty text.
        const QString name = textOf(db.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {team}));
        for (const auto& [key, j] : jerseys) {
            if (j.given && j.wearers.size() > 1) {
                lines << u'#' + j.shown + QStringLiteral(" (") + name + QStringLiteral("): ")
                        + j.wearers.join(QStringLiteral("; "));
            }
        }
    }
    return lines;
}

QString sharedJerseysNotice(const QStringList& lines)
{
    if (lines.isEmpty()) {
        return {};
    }
    // With 13 lines, the first 10 are shown followed by "and 3 more"; with 10 or fewer, all are
    // shown and nothing is added.
    constexpr qsizetype SHOWN = 10;
    QStringList shown = lines.mid(0, SHOWN);
    if (lines.size() > SHOWN) {
        shown << QStringLiteral("and %1 more").arg(lines.size() - SHOWN);
    }
    return QStringLiteral("These players of one team now share a jersey number; the line-up editor will refuse the "
                          "team's line-up until each wears his own:\n")
        + shown.join(u'\n');
}

QString jerseyInUseMessage(const QString& num, const QStringList& wearers)
{
    return QStringLiteral("Number already in use!\n#") + num + QStringLiteral(" would be worn by:\n")
        + wearers.join(u'\n');
}

void addSeasonRow(dao::Database& db, qint32 teamId, qint64 playerId)
{
    // Only the team and player are bound; game, event, type and period are the fixed values of a
    // season row.
    db.cached(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", Period) "
                             "VALUES (0, ?, ?, 0, 'Player', 'YTD')"))
        .execute({teamId, playerId});
}

qint64 savePlayer(qint32 teamId, const PlayerRecord& record)
{
    // The order matches both the UPDATE's SET list and the INSERT's column list; the update
    // appends the id for its WHERE.
    const QVariantList values {teamId,
        storedJersey(record.num),
        record.lastName,
        record.desc,
        record.bats,
        record.throws,
        record.grade,
        ageValue(record.age),
        record.sex,
        record.firstName,
        wholeName(record.lastName, record.firstName),
        record.position,
        record.comments};
    // The insert and its season row share one unit, so if addSeasonRow throws, the new Player row
    // is rolled back with it.
    return detail::inOneUnit([&](dao::Database& db) {
        qint64 id = record.id;
        if (id != 0) {
            db.execute(
                QStringLiteral("UPDATE Player SET TeamID = ?, Num = ?, Name = ?, \"Desc\" = ?, Bats = ?, Throws = ?, "
                               "Grade = ?, Age = ?, Sex = ?, FirstName = ?, WholeName = ?, Position = ?, "
                               "Comments = ?, Active = -1 WHERE ID = ?"),
                QVariantList(values) << id);
            // Zero changed rows means the Player row is gone; the throw leaves inOneUnit without
            // committing.
            if (db.changes() == 0) {
                throw dao::Error(dao::Error::NoCurrentRecord,
                    QStringLiteral("The player (ID %1) is no longer in the database.").arg(id));
            }
        } else {
            db.execute(QStringLiteral("INSERT INTO Player (TeamID, Num, Name, \"Desc\", Bats, Throws, Grade, Age, Sex, "
                                      "FirstName, WholeName, Position, Comments, Active) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1)"),
                values);
            // The key is read right after the Player insert, before addSeasonRow runs its own
            // insert.
            id = db.lastInsertId();
            addSeasonRow(db, teamId, id);
        }
        return id;
    });
}

void deletePlayer(qint64 playerId)
{
    detail::inOneUnit([playerId](dao::Database& db) {
        db.execute(QStringLiteral("DELETE FROM Stats WHERE PlayerID = ?"), {playerId});
        db.execute(QStringLiteral("DELETE FROM StatsYTD WHERE PlayerID = ?"), {playerId});
        // Statistics rows are deleted outright, but the Player row is only marked, so the Roster
        // and Game rows naming him keep a row to point to.
        db.execute(QStringLiteral("UPDATE Player SET DeleteCode = -1 WHERE ID = ?"), {playerId});
    });
}

void tradePlayer(qint64 playerId, qint32 newTeamId)
{
    // ?1 and ?2 are numbered parameters, so the new team binds twice. IS NOT also matches a player
    // whose TeamID is Null, whom != would skip.
    detail::inOneUnit([playerId, newTeamId](dao::Database& db) {
        // He joins the new team's bench: his old position and slot may be another player's there.
        // His game, season and event rows stay with the team he played for: a game already played
        // keeps its box score, and his first game for the new team makes his season row with it.
        // A trade to the team he is on changes nothing: he keeps his place in its line-up.
        db.execute(QStringLiteral("UPDATE Player SET TeamID = ?1, Pos = 0, Ord = 0 WHERE ID = ?2 AND TeamID IS NOT ?1"),
            {newTeamId, playerId});
    });
}

} // namespace roster
