#include "frame/Upgrade.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "frame/Catalogue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/TestDb.h"

namespace {

QVariant value(dao::Database& db, const char* sql, const QVariantList& params = {})
{
    return db.queryValue(QString::fromUtf8(sql), params);
}

class OldShapeUpgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("tally.mdb"));
        testsupport::writeOldShapeDb(path);
        db.open(path);
        db.setSchema(frame::catalogue());
    }

    QTemporaryDir dir;
    QString path;
    dao::Database db;
};

// An old file must come out with every column of the catalogue, or start-up would refuse it.
TEST_F(OldShapeUpgrade, AddsEverythingTheCatalogueHasAndStampsTheVersion)
{
    ASSERT_EQ(frame::schemaState(db), frame::SchemaState::NeedsUpgrade);
    ASSERT_FALSE(frame::missingCatalogueColumns(db).isEmpty());

    const frame::UpgradeReport report = frame::fmUpdateDatabase(db);

    EXPECT_EQ(report.fromVersion, 0);
    EXPECT_EQ(frame::missingCatalogueColumns(db), QStringList());
    EXPECT_EQ(db.userVersion(), frame::SCHEMA_VERSION);
    EXPECT_EQ(frame::schemaState(db), frame::SchemaState::Current);
    for (const char* index :
        {"League_RuvataID", "Team_RuvataID", "Player_RuvataID", "Game_RuvataID", "Stats_TeamID", "StatsYTD_TeamID"}) {
        EXPECT_EQ(value(db,
                      "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?",
                      {QString::fromLatin1(index)})
                      .toInt(),
            1)
            << index;
    }
    // A game finalized before the hand-entry mark existed had its outcome applied.
    EXPECT_EQ(value(db, "SELECT HandEntered FROM Game WHERE ID = 1").toInt(), 0);
    EXPECT_TRUE(db.integrityCheck());
}

// New columns must hold the values their step writes, and the existing rows must keep theirs.
TEST_F(OldShapeUpgrade, FillsNewColumnsAndKeepsTheRows)
{
    frame::fmUpdateDatabase(db);

    const auto setup = db.queryRows(QStringLiteral(
        "SELECT Build, DisplayStats, WebAddr, WebAddrGet, TeamID, DefenseVisible, ScoreboardWinVisible, Type, "
        "Batters, Heading2 FROM Setup"));
    ASSERT_EQ(setup.size(), 1);
    const QVariantList s = setup.first();
    EXPECT_EQ(s[0].toInt(), 4);
    EXPECT_EQ(s[1].toInt(), 1);
    EXPECT_EQ(s[2].toString(), frame::BUILTIN_UPLOAD_ADDRESS);
    EXPECT_EQ(s[3].toString(), frame::BUILTIN_UPLOAD_ADDRESS);
    EXPECT_EQ(s[4].toInt(), 0);
    EXPECT_EQ(s[5].toInt(), -1);
    EXPECT_EQ(s[6].toInt(), -1);
    EXPECT_EQ(s[7].toInt(), 0);
    EXPECT_EQ(s[8].toInt(), 10);
    EXPECT_EQ(s[9].toString(), QStringLiteral("Spring"));

    for (const char* table : {"League", "Team", "Player", "Game"}) {
        const auto ids
            = db.queryRows(QStringLiteral("SELECT DISTINCT RuvataID FROM %1").arg(QString::fromLatin1(table)));
        ASSERT_EQ(ids.size(), 1) << table;
        EXPECT_EQ(ids.first().value(0).toString(), QStringLiteral("0")) << table;
    }
    EXPECT_EQ(value(db, "SELECT BoxOrd FROM Roster").toDouble(), 0.0);
    EXPECT_EQ(value(db, "SELECT Name FROM League WHERE ID = 1").toString(), QStringLiteral("Metro"));

    // Report layouts: font size 12, lines per page by orientation, other orientations 0.
    const auto reports = db.queryRows(QStringLiteral("SELECT FontSize, LPP FROM CustomReports ORDER BY ReportID"));
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0][0].toInt(), 12);
    EXPECT_EQ(reports[0][1].toInt(), 55);
    EXPECT_EQ(reports[1][1].toInt(), 35);
    EXPECT_EQ(reports[2][1].toInt(), 0);
}

// The innings rule must hold on an upgraded file, and the rebuild must not lose the league or
// hand out its key again.
TEST_F(OldShapeUpgrade, SetsTheLeagueInningsRuleWithoutReusingKeys)
{
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (5, 'Gone', 7)"));
    db.execute(QStringLiteral("DELETE FROM League WHERE ID = 5"));
    frame::fmUpdateDatabase(db);

    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Bad', 13)")), dao::Error);
    db.execute(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Good', 12)"));
    EXPECT_EQ(db.lastInsertId(), 6);
    EXPECT_EQ(value(db, "SELECT Innings FROM League WHERE ID = 1").toInt(), 9);
}

// A column type stored in the file must not be run as SQL when League is rebuilt; the column keeps
// its values and its affinity.
TEST_F(OldShapeUpgrade, RebuildsLeagueWithoutRunningAStoredColumnType)
{
    db.execute(
        QStringLiteral("ALTER TABLE League ADD COLUMN Extra \"INT); DROP TABLE Team; CREATE TABLE Planted (q\""));
    db.execute(QStringLiteral("ALTER TABLE League ADD COLUMN Note \"VARCHAR(20)\""));
    db.execute(QStringLiteral("UPDATE League SET Extra = '42', Note = 7 WHERE ID = 1"));

    const frame::UpgradeReport report = frame::fmUpdateDatabase(db);

    EXPECT_TRUE(report.changes.join(u'\n').contains(QStringLiteral("innings rule (3 to 12)")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("Team")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("Planted")));
    EXPECT_EQ(value(db, "SELECT typeof(Extra) || ' ' || Extra FROM League WHERE ID = 1").toString(),
        QStringLiteral("integer 42"));
    EXPECT_EQ(
        value(db, "SELECT typeof(Note) || ' ' || Note FROM League WHERE ID = 1").toString(), QStringLiteral("text 7"));
}

// A league outside the rule must not be changed or lost to set the rule.
TEST_F(OldShapeUpgrade, LeavesTheRuleOffWhenALeagueBreaksIt)
{
    db.execute(QStringLiteral("INSERT INTO League (ID, Name, Innings) VALUES (2, 'Long', 20)"));
    const frame::UpgradeReport report = frame::fmUpdateDatabase(db);

    EXPECT_EQ(value(db, "SELECT Innings FROM League WHERE ID = 2").toInt(), 20);
    EXPECT_EQ(frame::missingCatalogueColumns(db), QStringList());
    EXPECT_TRUE(report.changes.join(u'\n').contains(QStringLiteral("innings rule not set")));
}

// The strikeout split: new definitions, the game rows' looking strikeouts become clutch swinging,
// season rows keep their counts.
// Catches an upgrade that leaves the columns it adds at the ends of their tables, where a repair that
// cannot read a table's definition reads the records in the catalogue's order: every table stores the
// catalogue's order, with its rows, an empty count still empty, a league that breaks the innings
// rule still there, and a view another tool keeps on a table made anew still reading it.
TEST_F(OldShapeUpgrade, StoresEveryTableInTheCatalogueOrder)
{
    db.execute(QStringLiteral("UPDATE League SET Innings = 20 WHERE ID = 1"));
    db.execute(QStringLiteral("UPDATE Stats SET StatStrikeoutsS = NULL"));
    db.execute(QStringLiteral("CREATE VIEW GameStats AS SELECT GameID, StatStrikeoutsL FROM Stats"));

    frame::fmUpdateDatabase(db);

    for (const dao::TableDef& t : frame::catalogue()->tables()) {
        QStringList names;
        for (const dao::FieldDef& f : t.fields) {
            names << f.name;
        }
        EXPECT_EQ(db.columnNames(t.name), names) << t.name.toStdString();
    }
    EXPECT_EQ(value(db, "SELECT Innings FROM League WHERE ID = 1").toInt(), 20);
    EXPECT_TRUE(value(db, "SELECT StatStrikeoutsS FROM Stats").isNull());
    EXPECT_EQ(value(db, "SELECT StatStrikeoutsCS FROM Stats").toInt(), 3);
    EXPECT_EQ(value(db, "SELECT count(*) FROM CustomReports WHERE FontSize = 12").toInt(), 3);
    EXPECT_EQ(value(db, "SELECT count(*) FROM GameStats").toInt(), 1);
}

TEST_F(OldShapeUpgrade, SplitsTheStrikeoutsOnce)
{
    frame::fmUpdateDatabase(db);

    EXPECT_EQ(
        value(db, "SELECT UserCode FROM Statistics WHERE StatisticID = 16").toString(), QStringLiteral("Strikeouts-S"));
    EXPECT_EQ(
        value(db, "SELECT UserCode FROM Statistics WHERE StatisticID = 17").toString(), QStringLiteral("Strikeouts-L"));
    EXPECT_EQ(value(db, "SELECT Formula FROM Statistics WHERE StatisticID = 85").toString(),
        QStringLiteral("[16] + [17] + [100] + [101]"));
    EXPECT_EQ(value(db, "SELECT CompCode FROM Statistics WHERE StatisticID = 100").toString(),
        QStringLiteral("statstrikeoutsCS"));
    EXPECT_EQ(
        value(db, "SELECT DefaultCaption FROM Statistics WHERE StatisticID = 101").toString(), QStringLiteral("K-CL"));
    for (const char* code : {"Comment", "Position2", "DoublePlay", "TriplePlay"}) {
        EXPECT_EQ(
            value(db, "SELECT count(*) FROM Statistics WHERE UserCode = ?", {QString::fromLatin1(code)}).toInt(), 1)
            << code;
    }

    const auto game = db.queryRows(
        QStringLiteral("SELECT StatStrikeoutsS, StatStrikeoutsL, StatStrikeoutsCS, StatStrikeoutsCL FROM Stats"));
    ASSERT_EQ(game.size(), 1);
    EXPECT_EQ(game[0][0].toInt(), 2);
    EXPECT_EQ(game[0][1].toInt(), 0);
    EXPECT_EQ(game[0][2].toInt(), 3);
    EXPECT_EQ(game[0][3].toInt(), 0);
    const auto season = db.queryRows(
        QStringLiteral("SELECT StatStrikeoutsS, StatStrikeoutsL, StatStrikeoutsCS, StatStrikeoutsCL FROM StatsYTD"));
    ASSERT_EQ(season.size(), 1);
    EXPECT_EQ(season[0][1].toInt(), 3);
    EXPECT_EQ(season[0][2].toInt(), 0);
}

// The earlier company name is replaced in headings that contain it, in any letter case; others stay.
TEST_F(OldShapeUpgrade, RenamesTheEarlierCompanyInHeadings)
{
    frame::fmUpdateDatabase(db);

    const auto headers = db.queryRows(QStringLiteral("SELECT Header1 FROM CustomReports ORDER BY ReportID"));
    ASSERT_EQ(headers.size(), 3);
    EXPECT_EQ(headers[0][0].toString(), QStringLiteral("Vantrel"));
    EXPECT_EQ(headers[1][0].toString(), QStringLiteral("Season"));
    EXPECT_EQ(headers[2][0].toString(), QStringLiteral("Vantrel"));
    EXPECT_EQ(value(db, "SELECT Heading1 FROM Setup").toString(), QStringLiteral("Vantrel"));
}

// A second run must change nothing at all: not the rows, not the schema, not the strikeout counts.
TEST_F(OldShapeUpgrade, SecondRunChangesNothing)
{
    frame::fmUpdateDatabase(db);
    // What the user does afterwards must survive later runs.
    db.execute(QStringLiteral("UPDATE Setup SET WebAddr = ?, Heading1 = ?"),
        {QStringLiteral("https://league.example/upload"), QStringLiteral("Pellark Again")});
    db.execute(QStringLiteral("UPDATE Stats SET StatStrikeoutsL = 4"));
    const QString before = testsupport::dumpDatabase(db);

    const frame::UpgradeReport again = frame::fmUpdateDatabase(db);

    EXPECT_EQ(again.changes, QStringList());
    EXPECT_EQ(testsupport::dumpDatabase(db), before);
}

// A failing step must leave the file exactly as it was: the upgrade is one unit.
TEST_F(OldShapeUpgrade, AFailingStepLeavesTheFileUntouched)
{
    db.execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON CustomReports BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = testsupport::dumpDatabase(db);

    EXPECT_THROW(frame::fmUpdateDatabase(db), dao::Error);

    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(testsupport::dumpDatabase(db), before);
}

// A file that already has the clutch columns keeps its counts even when row 100 is missing.
TEST_F(OldShapeUpgrade, DoesNotMoveStrikeoutsIntoAnExistingClutchColumn)
{
    db.execute(QStringLiteral("ALTER TABLE Stats ADD COLUMN StatStrikeoutsCS INTEGER NOT NULL DEFAULT 0"));
    db.execute(QStringLiteral("UPDATE Stats SET StatStrikeoutsCS = 1"));
    frame::fmUpdateDatabase(db);

    EXPECT_EQ(value(db, "SELECT StatStrikeoutsL FROM Stats").toInt(), 3);
    EXPECT_EQ(value(db, "SELECT StatStrikeoutsCS FROM Stats").toInt(), 1);
}

// The shipped file is current: the upgrade must not touch it, nor the user's own values in it.
TEST(CurrentFileUpgrade, KeepsUserValues)
{
    testsupport::TestDb t;
    t.db().execute(QStringLiteral("UPDATE Setup SET WebAddr = ?, WebAddrGet = '', DisplayStats = 0, Heading1 = ?"),
        {QStringLiteral("https://mine.example/up"), QStringLiteral("Pellark Club")});
    ASSERT_EQ(frame::schemaState(t.db()), frame::SchemaState::Current);
    const QString before = testsupport::dumpDatabase(t.db());

    const frame::UpgradeReport report = frame::fmUpdateDatabase(t.db());

    EXPECT_EQ(report.changes, QStringList());
    EXPECT_EQ(testsupport::dumpDatabase(t.db()), before);
}

// Catches games left without the identity the game import knows them by, an identity other than the
// one an import elsewhere recorded for a copy of them (the service id, else the day and time, team
// names and runs as stored), an identity taken from another game or shared by the two games of a
// doubleheader imported before, and an upgrade that changes an identity again when it runs again.
TEST(CurrentFileUpgrade, GivesEveryGameItsOwnIdentityOnce)
{
    testsupport::TestDb t;
    dao::Database& db = t.db();
    db.execute(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (1, 'Cubs'), (2, 'Bears')"));
    // As the program left them before: scored here, downloaded, imported (two of them the games of
    // a doubleheader, recorded under one identity).
    db.execute(QStringLiteral(
        "INSERT INTO Game (ID, WhenPlayed, WhenPlayedTime, ATeamID, HTeamID, AR, HR, RuvataID, ImportedFrom) VALUES "
        "(1, '2024-05-04 19:00:00', '7:00 PM', 1, 2, 3, 4, '0', NULL), (2, '2024-05-05', '', 2, 1, 0, 0, 'G77', ''), "
        "(3, '2024-05-11', NULL, 1, 2, 0, 0, '0', 'game|2024-05-11||Cubs|Bears|0|0'), (4, '2024-05-11', NULL, 1, 2, "
        "0, 0, '0', 'game|2024-05-11||Cubs|Bears|0|0'), (5, '2024-05-12', '', 1, 2, 1, 1, 'G78', 'elsewhere')"));
    ASSERT_EQ(frame::schemaState(db), frame::SchemaState::NeedsUpgrade);

    frame::fmUpdateDatabase(db);

    QStringList identities;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT ImportedFrom FROM Game ORDER BY ID"))) {
        identities << r.value(0).toString();
    }
    EXPECT_EQ(identities,
        (QStringList {QStringLiteral("game|2024-05-04 19:00:00|7:00 PM|Cubs|Bears|3|4"),
            QStringLiteral("service|G77"),
            QStringLiteral("game|2024-05-11||Cubs|Bears|0|0"),
            QStringLiteral("game|2024-05-11||Cubs|Bears|0|0|4"),
            QStringLiteral("elsewhere")}));
    EXPECT_EQ(frame::schemaState(db), frame::SchemaState::Current);
    const QString before = testsupport::dumpDatabase(db);
    EXPECT_EQ(frame::fmUpdateDatabase(db).changes, QStringList());
    EXPECT_EQ(testsupport::dumpDatabase(db), before);
}

// Catches a one-letter column that keeps the lower-case letter a paste stored before the letter rules
// (the board compares Home Side with "L" exactly and drew the home team on the wrong side), a file of
// today's version that is not checked for such letters (its version tells nothing: the program before
// wrote the same one), a letter stored in capitals, a blank or an empty value changed, and a second
// opening that changes anything again.
TEST(CurrentFileUpgrade, TurnsLowerCaseLettersIntoCapitalsOnce)
{
    testsupport::TestDb t;
    dao::Database& db = t.db();
    db.execute(QStringLiteral("INSERT INTO Team (ID, Name) VALUES (1, 'Cubs'), (2, 'Bears')"));
    db.execute(QStringLiteral("INSERT INTO Game (ID, ATeamID, HTeamID, HomeSide, ImportedFrom) VALUES (1, 1, 2, 'l', "
                              "'a'), (2, 2, 1, 'R', 'b'), (3, 1, 2, NULL, 'c')"));
    db.execute(QStringLiteral("INSERT INTO Player (ID, TeamID, Name, Bats, Throws, Sex) VALUES (1, 1, 'Abbott', 'l', "
                              "'r', 'f'), (2, 1, 'Baker', 's', 'L', 'm'), (3, 1, 'Carter', ' ', '', NULL)"));
    ASSERT_EQ(db.userVersion(), frame::SCHEMA_VERSION);
    ASSERT_EQ(frame::schemaState(db), frame::SchemaState::NeedsUpgrade);

    frame::fmUpdateDatabase(db);

    const auto texts = [&db](const char* sql) {
        QStringList out;
        for (const auto& r : db.queryRows(QString::fromLatin1(sql))) {
            QStringList row;
            for (const QVariant& v : r) {
                row << (v.isNull() ? QStringLiteral("NULL") : u'\'' + v.toString() + u'\'');
            }
            out << row.join(u',');
        }
        return out.join(u' ');
    };
    EXPECT_EQ(texts("SELECT HomeSide FROM Game ORDER BY ID"), QStringLiteral("'L' 'R' NULL"));
    EXPECT_EQ(texts("SELECT Bats, Throws, Sex FROM Player ORDER BY ID"),
        QStringLiteral("'L','R','F' 'S','L','M' ' ','',NULL"));
    EXPECT_EQ(frame::schemaState(db), frame::SchemaState::Current);
    const QString before = testsupport::dumpDatabase(db);
    EXPECT_EQ(frame::fmUpdateDatabase(db).changes, QStringList());
    EXPECT_EQ(testsupport::dumpDatabase(db), before);
}

// A file from a newer program is refused and left as it is.
TEST(NewerFileUpgrade, IsRefusedUnchanged)
{
    testsupport::TestDb t;
    t.db().setUserVersion(frame::SCHEMA_VERSION + 1);
    t.db().execute(QStringLiteral("ALTER TABLE Setup DROP COLUMN Build"));
    const QString before = testsupport::dumpDatabase(t.db());

    EXPECT_EQ(frame::schemaState(t.db()), frame::SchemaState::Newer);
    try {
        frame::fmUpdateDatabase(t.db());
        FAIL() << "a newer file was upgraded";
    } catch (const dao::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("newer version"))) << e.description().toStdString();
    }
    EXPECT_EQ(testsupport::dumpDatabase(t.db()), before);
}

// A missing table or a missing column the upgrade does not add is named, so start-up can refuse.
TEST(MissingColumns, AreNamed)
{
    testsupport::TestDb t;
    t.db().execute(QStringLiteral("ALTER TABLE Player DROP COLUMN Bats"));
    t.db().execute(QStringLiteral("DROP TABLE EventGame"));

    EXPECT_EQ(frame::missingCatalogueColumns(t.db()),
        (QStringList {QStringLiteral("Player.Bats"), QStringLiteral("EventGame")}));
}

} // namespace
