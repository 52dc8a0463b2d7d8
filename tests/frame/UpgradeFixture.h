#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace dao {
class Database;
}

namespace testsupport {

// Writes a database file in the shape older programs left: every table of the catalogue, but
// without the columns, RuvataID indexes, League innings rule and statistic definitions that the
// upgrade adds, PRAGMA user_version 0, and a few rows the upgrade must carry over or fix:
// - Setup: one row with the given id, Heading1 "Pellark Sports League", Type 0 (softball), Batters 10;
// - League 1 "Metro" (9 innings); Team 1 and 2; Player 1 on team 1; Game 1; Roster 1;
// - Statistics 16 "Strikeouts", 17 "StrikeoutsL", 85 "Strikeouts" sum of [16] + [17];
// - Stats: game 1 player 1 with StatStrikeoutsS 2 and StatStrikeoutsL 3; StatsYTD the same season row;
// - CustomReports: 1 portrait "PELLARK box", 2 landscape "Season", 3 orientation 3 "pellark x".
void writeOldShapeDb(const QString& path, int setupId = 1);

// Adds rows Play rows (IDs from 1001, game 1, descriptions "row-<ID>-" filled to 200 characters,
// so that they span many pages) to the closed database file at path, then breaks the table page
// that holds the row with ID brokenId. Returns the IDs of the rows on that page, which can no longer
// be read; the others can.
QList<int> breakTablePage(const QString& path, int rows = 300, int brokenId = 1150);

// Leaves the closed database file at path as a program that died while writing to it does: a child
// process rewrites every Play row in one unit with a cache too small to hold it (so the journal is
// synced and pages of the file are written) and ends before the commit. Answers the bytes of the
// journal it left beside the file (empty when it left none).
QByteArray leaveHotJournal(const QString& path);

// Leaves beside the closed database file at path what another SQLite program that writes in
// write-ahead-log mode leaves when it is killed: a child process turns the file to that mode, with
// checkpoints off commits `players` new players ("Other <n>") and every team renamed ("<name> (other)")
// in one transaction, and ends without closing, so that the commit lies only in path-wal (with its
// index path-shm). Answers the bytes of the log (empty when it left none).
QByteArray leaveLog(const QString& path, int players = 3000);

// The two steps of breakTablePage: the rows added, then the page holding the row with ID brokenId
// broken in place (nothing else of the file changes).
void addPlayRows(const QString& path, int rows);
QList<int> breakPageOfRow(const QString& path, int brokenId);

// The bytes of a file, to show that a refused file was not touched.
QByteArray fileBytes(const QString& path);

// The whole content of a database as text: user_version, every schema entry, every row of every
// table in key order. Two files with equal dumps hold the same data.
QString dumpDatabase(dao::Database& db);
QString dumpDatabaseFile(const QString& path);

} // namespace testsupport
