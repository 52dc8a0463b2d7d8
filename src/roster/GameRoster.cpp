/*
 * Builds a game's Roster rows from both teams' current Player rows, and checks each team's line-up
 * before play. gameTeams and lineupFault read the Game and Team rows and throw dao::Error when
 * either is absent. walk scans one Player column in ascending order and stops at the first gap or
 * double. gmCheckTeamLineup turns the fault text into a result ending in a full stop.
 */
#include "roster/GameRoster.h"

#include <optional>

#include <QVariant>

#include "frame/AppGlob.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"

namespace APPGLOB {

namespace {

struct Teams
{
    qint32 visitor = 0;
    qint32 home = 0;
};

Teams gameTeams(qint32 gameId)
{
    const auto rows = gDatabase.queryRows(QStringLiteral("SELECT ATeamID, HTeamID FROM Game WHERE ID = ?"), {gameId});
    if (rows.isEmpty()) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("The game (ID %1) is not in the database.").arg(gameId));
    }
    return {qint32(rows.first().at(0).toLongLong()), qint32(rows.first().at(1).toLongLong())};
}

// The walk over a team's positions or batting slots in ascending order: they must run 1, 2, 3 ...
// Returns the fault text, or the count reached in *count.
std::optional<QString> walk(const QString& column, qint32 teamId, const QString& teamName, bool fielding, int* count)
{
    // Only active, not deleted players with a non-zero value take part. %1 is one of the two
    // column names lineupFault passes, never typed text.
    const auto rows = gDatabase.queryRows(QStringLiteral("SELECT %1 FROM Player WHERE TeamID = ? AND Active <> 0 AND "
                                                         "%1 <> 0 AND DeleteCode = 0 ORDER BY %1")
                                              .arg(column),
        {teamId});
    if (rows.isEmpty()) {
        return (fielding ? QStringLiteral("No defensive positions specified for ")
                         : QStringLiteral("No batting positions specified for "))
            + teamName;
    }
    // last is the highest value accepted so far, and each row must be last + 1. Example: 1, 2, 2
    // stops at the second 2 as a duplicate; 1, 2, 4 reports no one at position 3.
    qint64 last = 0;
    for (const auto& r : rows) {
        const qint64 n = r.at(0).toLongLong();
        if (n == last + 1) {
            last = n;
            continue;
        }
        if (n == last) {
            return fielding ? QStringLiteral("Duplicate fielders at %1 position %2").arg(teamName).arg(n)
                            : QStringLiteral("Duplicate players at %1 batting order position %2").arg(teamName).arg(n);
        }
        return fielding ? QStringLiteral("No %1 fielder assigned to position %2").arg(teamName).arg(last + 1)
                        : QStringLiteral("No %1 batter assigned to position %2").arg(teamName).arg(last + 1);
    }
    *count = int(last);
    return std::nullopt;
}

std::optional<QString> lineupFault(qint32 teamId, qint16 fieldersRequired, qint16 battersRequired)
{
    const auto name = gDatabase.queryRows(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {teamId});
    if (name.isEmpty()) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("The team (ID %1) is not in the database.").arg(teamId));
    }
    const QString team = name.first().at(0).toString();

    int fielders = 0;
    if (auto fault = walk(QStringLiteral("Pos"), teamId, team, true, &fielders)) {
        return fault;
    }
    // A required count of 0 allows any count from 6 to 10; a negative count skips both limits.
    if (fieldersRequired == 0 && (fielders < 6 || fielders > 10)) {
        return QStringLiteral("%1 defensive positions assigned for %2.  6 to 10 positions required.")
            .arg(fielders)
            .arg(team);
    }
    if (fieldersRequired > 0 && fielders != fieldersRequired) {
        return QStringLiteral("%1 defensive positions assigned for %2.  %3 positions required.")
            .arg(fielders)
            .arg(team)
            .arg(fieldersRequired);
    }

    int batters = 0;
    if (auto fault = walk(QStringLiteral("Ord"), teamId, team, false, &batters)) {
        return fault;
    }
    // When the setup leaves the batter count open, batters have only the lower bound of 6; a
    // negative count accepts any number.
    if (battersRequired == 0 && batters < 6) {
        return QStringLiteral("Only %1 batting order positions assigned for %2.  At least 6 positions required.")
            .arg(batters)
            .arg(team);
    }
    if (battersRequired > 0 && batters != battersRequired) {
        return QStringLiteral("%1 batting order positions assigned for %2.  %3 positions required.")
            .arg(batters)
            .arg(team)
            .arg(battersRequired);
    }
    return std::nullopt;
}

} // namespace

void gmBuildGameRoster(qint32 gameId)
{
    dao::Transaction unit(gDatabase);
    // Deleting first makes a rebuild replace the rows rather than add to them. If gameTeams throws
    // after this, the uncommitted unit gives the delete back.
    gDatabase.execute(QStringLiteral("DELETE FROM Roster WHERE GameID = ?"), {gameId});
    const Teams teams = gameTeams(gameId);
    // When both teams of the game are the same, the OR still matches each player only once.
    gDatabase.execute(
        QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, CurOrd, CurPos, "
                       "EditOrd, EditPos, BoxOrd) "
                       "SELECT ?, TeamID, ID, Num, Name, Ord, Pos, Ord, Pos, Ord, Pos, Ord FROM Player "
                       "WHERE (TeamID = ? OR TeamID = ?) AND Active <> 0 AND DeleteCode = 0"),
        {gameId, teams.visitor, teams.home});
    unit.commit();
}

void gmAddMissingRosterPlayers(qint32 gameId, qint32 teamId)
{
    // NOT IN looks only at this game's rows for this team, so a player who has a Roster row under
    // the other team is still added.
    gDatabase.execute(
        QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, CurOrd, CurPos) "
                       "SELECT ?, TeamID, ID, Num, Name, 0, 0, 0, 0 FROM Player WHERE TeamID = ? AND ID NOT IN "
                       "(SELECT PlayerID FROM Roster WHERE GameID = ? AND TeamID = ?)"),
        {gameId, teamId, gameId, teamId});
}

LineupCheckResult gmCheckGameLineups(qint32 gameId)
{
    const Teams teams = gameTeams(gameId);
    // A visitor fault is returned without checking the home team, so only one message shows at a
    // time.
    const LineupCheckResult visitor = gmCheckTeamLineup(teams.visitor, giSetupFielders, giSetupBatters);
    if (!visitor.ok) {
        return visitor;
    }
    return gmCheckTeamLineup(teams.home, giSetupFielders, giSetupBatters);
}

LineupCheckResult gmCheckTeamLineup(qint32 teamId, qint16 fieldersRequired, qint16 battersRequired)
{
    // A missing team row throws out of here; only a line-up fault becomes ok = false.
    const auto fault = lineupFault(teamId, fieldersRequired, battersRequired);
    if (!fault) {
        return {};
    }
    LineupCheckResult result;
    result.ok = false;
    result.message = *fault;
    // The walk's texts have no full stop while the count texts do. One is added only where it is
    // missing, so question() reads as two sentences.
    if (!result.message.endsWith(u'.')) {
        result.message += u'.';
    }
    return result;
}

} // namespace APPGLOB
