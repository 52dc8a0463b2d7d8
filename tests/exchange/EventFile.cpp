/*
 * Builds an event file for tests at a path: creates a new database, applies the catalogue's
 * schema, adds the Event date columns, records the sport in Setup, inserts one fixed set of rows,
 * then runs the caller's SQL. Any dao::Error from these steps makes it return false instead of
 * throwing.
 */
#include "EventFile.h"

#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace testsupport {

bool writeEventFile(const QString& path, int sport, const QString& extraSql)
{
    try {
        dao::Database f;
        f.open(path, dao::Database::Mode::Create);
        f.setSchema(frame::catalogue());
        frame::createSchema(f);
        // The date columns must exist before the fixture's Event row, which fills StartDate and
        // EndDate; without them that insert fails and the function returns false.
        f.execute(
            QStringLiteral("ALTER TABLE Event ADD COLUMN StartDate TEXT; ALTER TABLE Event ADD COLUMN EndDate TEXT"));
        f.execute(QStringLiteral("INSERT INTO Setup (Type) VALUES (?)"), {sport});
        f.execute(QStringLiteral(
            "INSERT INTO Event (EventID, Name, StartDate, EndDate, Comments) VALUES (3, 'Spring Cup', '2026-05-16', "
            "'2026-05-18', 'Two days');"
            "INSERT INTO League (ID, Name, Innings) VALUES (5, 'North', 7), (6, 'Visitors', 7);"
            "INSERT INTO Team (ID, LeagueID, Name) VALUES (10, 5, 'Hawks'), (11, 6, 'Owls'), (12, 6, 'Jays');"
            "INSERT INTO Player (ID, TeamID, Name, FirstName, Num) VALUES (20, 10, 'Smith', 'Al', '7'), "
            "(21, 10, 'Jones', 'Bo', '9'), (30, 11, 'Brown', 'Cy', '1'), (31, 12, 'Gray', 'Di', '4');"
            "INSERT INTO Game (ID, WhenPlayed, ATeamID, ALeagueID, HTeamID, HLeagueID, AR, HR, Status, WinningTeamID, "
            "WinningPitcherID, LosingPitcherID) VALUES (40, '2026-05-17', 10, 5, 11, 6, 3, 5, 'Final', 11, 30, 20), "
            "(41, '2026-05-18', 12, 6, 10, 5, 0, 0, 'Sched', 0, 0, 0);"
            "INSERT INTO Roster (RosterID, GameID, TeamID, PlayerID, Num) VALUES (60, 40, 10, 20, '7'), "
            "(61, 40, 10, 21, '9'), (62, 40, 11, 30, '1');"
            "INSERT INTO Play (ID, GameID, Codes, PlayerID) VALUES (50, 40, 'T', '10'), (51, 40, 'S1', '(20){30}'), "
            "(52, 40, 'K', '(21){30}');"
            "INSERT INTO Stats (StatsID, GameID, TeamID, PlayerID, \"Type\", Period, StatAtBats, StatHits, PitchOuts) "
            "VALUES (70, 40, 10, 20, 'Player', 'Game', 3, 2, 0), (71, 40, 10, 21, 'Player', 'Game', 2, 0, 0), "
            "(72, 40, 11, 30, 'Player', 'Game', 0, 0, 9)"));
        // The extra SQL runs after the fixture rows, so it can delete or change them (the tests
        // swap in their own games this way); an empty string skips it.
        if (!extraSql.isEmpty()) {
            f.execute(extraSql);
        }
        return true;
    } catch (const dao::Error&) {
        // Callers get only false; the error's text is dropped.
        return false;
    }
}

} // namespace testsupport
