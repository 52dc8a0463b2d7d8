#include "exchange/GameImport.h"

#include <cerrno>
#include <functional>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ExportGameRows.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
#include "frame/Upgrade.h"
#include "frame/UpgradeFixture.h"
#include "maintenance/DatabaseFiles.h"
#include "platform/Paths.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "support/EnvGuard.h"
#include "support/FileRuleLayer.h"
#include "support/HostileJournal.h"
#include "support/MsgBoxScript.h"
#include "support/OrdinaryUser.h"
#include "support/TestDb.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using exchange::ExportedGame;
using exchange::ImportTargets;
using exchangetest::SourceGame;
using testsupport::openAsWorking;

// A Final game in a source database exported to game.mdb; the tests then work on a second database,
// which already holds a league, a team and a player, so that imported rows get ids of their own.
class GameImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        APPGLOB::resetState();
        m_boxes->onFailure = [](const QString& m) {
            ADD_FAILURE() << m.toStdString();
        };
        exportWith(3);
        openAsWorking(m_target.path());
        exec(QStringLiteral("INSERT INTO League (Name, Innings) VALUES ('Local', 9)"));
        exec(QStringLiteral("INSERT INTO Team (LeagueID, Name) VALUES (1, 'Locals')"));
        exec(QStringLiteral("INSERT INTO Player (TeamID, Name, WholeName) VALUES (1, 'Loc', 'Lo Cal')"));
    }

    void TearDown() override
    {
        exchange::setImportStepHook({});
        EXPECT_EQ(m_boxes->pending(), 0) << "expected message boxes were not shown";
        APPGLOB::gDatabase.close();
        APPGLOB::resetState();
    }

    // Writes the export file of a source game with `players` a side.
    void exportWith(int players)
    {
        testsupport::TestDb source;
        openAsWorking(source.path());
        m_source = exchangetest::addFinalGame(APPGLOB::gDatabase, players);
        ASSERT_TRUE(maintenance::exportGame(m_source.game, exportPath()));
        APPGLOB::gDatabase.close();
    }

    QString exportPath() const
    {
        return m_files.filePath(QStringLiteral("game.mdb"));
    }

    static void exec(const QString& sql, const QVariantList& params = {})
    {
        APPGLOB::gDatabase.execute(sql, params);
    }

    static QVariant value(const QString& sql, const QVariantList& params = {})
    {
        return APPGLOB::gDatabase.queryValue(sql, params);
    }

    // Changes the export file through a connection of its own.
    void alterFile(const std::function<void(dao::Database&)>& change)
    {
        dao::Database file;
        file.open(exportPath());
        // A file from outside need not carry our column rules.
        file.execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
        change(file);
        file.close();
    }

    ExportedGame checked()
    {
        return exchange::readGameExport(exportPath());
    }

    // The export file refused as unsound, saying `says`, both at Find and at Import (of `found`, the
    // game Find had read before the file changed, read anew from the file rather than from the copy
    // Find checked), and the database left as `database` dumps.
    void expectRefused(const ExportedGame& found, const QString& says, const QString& database)
    {
        ExportedGame readAnew = found;
        readAnew.copy.reset();
        for (const bool atImport : {false, true}) {
            try {
                if (atImport) {
                    exchange::importGameExport(readAnew, ImportTargets {});
                } else {
                    checked();
                }
                ADD_FAILURE() << "accepted" << (atImport ? " at Import" : " at Find");
            } catch (const dao::Error& e) {
                EXPECT_EQ(e.number(), exchange::ERR_BAD_EXPORT_FILE) << e.text().toStdString();
                EXPECT_TRUE(e.description().contains(says)) << e.text().toStdString();
            }
            EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), database);
        }
    }

    QTemporaryDir m_files;
    testsupport::TestDb m_target;
    SourceGame m_source;
    testsupport::ScopedMsgBoxScript m_boxes;
};

// Catches a game left pointing at the file's ids, a shared league or its team created twice, players
// not mapped by side, plays, pitchers and statistics keeping the exporting installation's ids, a team
// created with the other installation's standings, and a season or standings not moved, or moved twice.
TEST_F(GameImport, ImportsTheGameUnderNewIdsAndAddsItToTheSeasonOnce)
{
    const ExportedGame file = checked();
    EXPECT_EQ(file.aTeam, QStringLiteral("Cubs"));
    EXPECT_EQ(file.hTeam, QStringLiteral("Bears"));
    EXPECT_EQ(file.aLeague, QStringLiteral("Metro"));
    EXPECT_EQ(file.hLeague, QStringLiteral("Metro"));

    const exchange::ImportOutcome out = exchange::importGameExport(file, ImportTargets {});

    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM League WHERE Name = 'Metro'")).toInt(), 1);
    const qint32 cubs = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Cubs'")).toInt();
    const qint32 bears = value(QStringLiteral("SELECT ID FROM Team WHERE Name = 'Bears'")).toInt();
    const qint32 metro = value(QStringLiteral("SELECT ID FROM League WHERE Name = 'Metro'")).toInt();
    EXPECT_EQ(out.targets.aTeam, cubs);
    EXPECT_EQ(out.targets.hTeam, bears);
    EXPECT_NE(cubs, m_source.visitor);
    EXPECT_NE(metro, m_source.league);
    EXPECT_EQ(out.playersAdded, 6);
    EXPECT_EQ(out.unmapped, 0);

    auto player = [](const QString& name) {
        return value(QStringLiteral("SELECT ID FROM Player WHERE WholeName = ?"), {name}).toInt();
    };
    const auto game = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ATeamID, ALeagueID, HTeamID, HLeagueID, Status, WinningTeamID, WinningPitcherID, "
                       "LosingPitcherID, AR, HR, ImportedFrom FROM Game WHERE ID = ?"),
        {out.gameId});
    ASSERT_EQ(game.size(), 1);
    EXPECT_EQ(game[0],
        (QVariantList {cubs,
            metro,
            bears,
            metro,
            QStringLiteral("Final"),
            bears,
            player(QStringLiteral("Bears 1")),
            player(QStringLiteral("Cubs 1")),
            3,
            4,
            file.identity}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Player WHERE TeamID = ?"), {cubs}).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(LeagueID || '/' || Wins || '/' || Losses, ' ') FROM "
                                   "(SELECT * FROM Team WHERE ID IN (?, ?) ORDER BY ID)"),
                  {cubs, bears})
                  .toString(),
        QStringLiteral("%1/0/1 %1/1/0").arg(metro));

    // Plays in their order, every id in the player texts translated ("T" rows through the teams).
    QStringList texts;
    for (const auto& r : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT PlayerID FROM Play WHERE GameID = ? ORDER BY ID"), {out.gameId})) {
        texts << r.value(0).toString();
    }
    const auto id = [&](const char* name) {
        return QString::number(player(QString::fromLatin1(name)));
    };
    EXPECT_EQ(texts,
        (QStringList {QString::number(cubs),
            id("Bears 1"),
            id("Cubs 2") + u'[' + id("Bears 2") + u'-' + id("Bears 3") + QStringLiteral("]<") + id("Bears 3")
                + QStringLiteral(">(") + id("Bears 1") + u')',
            QString::number(bears),
            id("Cubs 1"),
            id("Bears 3") + u'[' + id("Cubs 2") + QStringLiteral("](") + id("Cubs 1") + u')'}));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(TeamID || ':' || Num || ':' || Runs, ' ') FROM (SELECT * FROM "
                                   "Inning WHERE GameID = ? ORDER BY InningID)"),
                  {out.gameId})
                  .toString(),
        QStringLiteral("%1:0:3 %2:0:4 %1:1:3 %2:1:4").arg(cubs).arg(bears));

    // Every statistics line under the new player and team, and the season holding the game once.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Stats s JOIN Player p ON p.ID = s.PlayerID AND p.TeamID = "
                                   "s.TeamID WHERE s.GameID = ?"),
                  {out.gameId})
                  .toInt(),
        6);
    EXPECT_EQ(value(QStringLiteral("SELECT StatHits || '/' || StatAtBats FROM StatsYTD WHERE PlayerID = ? AND Period "
                                   "= 'YTD'"),
                  {player(QStringLiteral("Cubs 2"))})
                  .toString(),
        QStringLiteral("2/3"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD")).toInt(), 6);
    // The line-ups come along, each under the player's new id and team.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Roster r JOIN Player p ON p.ID = r.PlayerID AND p.TeamID = "
                                   "r.TeamID AND p.BoxOrd = r.BoxOrd WHERE r.GameID = ?"),
                  {out.gameId})
                  .toInt(),
        6);
}

// Catches the lower-case letters that a paste stored in an older installation (before the letter rules)
// coming in as they were: the board compared Home Side with "L" exactly, and the upgrade that turns
// them into capitals has run here already.
TEST_F(GameImport, StoresTheLettersOfAnOlderInstallationInCapitals)
{
    alterFile([](dao::Database& f) {
        f.execute(QStringLiteral("UPDATE Game SET HomeSide = 'l'"));
        f.execute(QStringLiteral("UPDATE Player SET Bats = 'l', Throws = 'r', Sex = 'f'"));
    });

    const exchange::ImportOutcome out = exchange::importGameExport(checked(), ImportTargets {});

    EXPECT_EQ(
        value(QStringLiteral("SELECT HomeSide FROM Game WHERE ID = ?"), {out.gameId}).toString(), QStringLiteral("L"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(DISTINCT Bats || Throws || Sex) FROM Player WHERE TeamID IN "
                                   "(?, ?)"),
                  {out.targets.aTeam, out.targets.hTeam})
                  .toString(),
        QStringLiteral("LRF"));
}

// Catches a second import counting the game again, leaving any row behind when refused, or a refusal
// that does not say which game of the database the file's game is.
TEST_F(GameImport, RefusesTheSameGameTwiceAndChangesNothing)
{
    const ExportedGame file = checked();
    exchange::importGameExport(file, ImportTargets {});
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Game WHERE ImportedFrom = ?"), {file.identity}).toInt(), 1);

    try {
        exchange::importGameExport(checked(), ImportTargets {});
        ADD_FAILURE() << "a second import was not refused";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), exchange::ERR_ALREADY_IMPORTED);
        EXPECT_EQ(e.description(),
            QStringLiteral("This game is already in the database: game ID 1, Cubs at Bears on 5/2/2026 at 7:05 PM. It "
                           "is not imported again; to put the file's game in its place, delete that game and import "
                           "the file again."));
    }
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
}

// How the receiving database came to hold the exporter's game before the file arrives.
enum class Held
{
    Scored, // it scored the same game itself (the same rows)
    Imported, // it imported the exporter's first export of the game
};

struct DuplicateCase
{
    const char* name;
    Held held;
    // Run on the exporter's database before its first export (and, for Held::Scored, on the receiving
    // database after it has the same rows).
    const char* first;
    // Run on the receiving database once it holds the game.
    const char* working;
    // Run on the exporter's database before it exports the game again.
    const char* resent;
    // The file is not the exporter's own: a third installation imported the export and exported its
    // imported game.
    bool throughAnother;
    bool refused;
    // The exporter's database, left by the program before games had an identity of their own, is
    // brought up to date before the game is exported again.
    bool exporterUpgraded = false;
    // The refusal's number: a game of an identity derived from its day, time, teams and runs that
    // agrees with the game here of that identity in neither its plays nor (without plays) anything
    // else is not taken for it, and is refused for want of a Yes to the question whether it is
    // another game.
    int error = exchange::ERR_ALREADY_IMPORTED;
};

class GameImportDuplicate : public GameImport, public ::testing::WithParamInterface<DuplicateCase>
{
protected:
    static void run(const QString& statements)
    {
        for (const QString& sql : statements.split(u';', Qt::SkipEmptyParts)) {
            exec(sql);
        }
    }
};

// Catches a game the database holds counted a second time when it comes in again through the real
// export and import: sent again after the exporter corrected its time of day, day, runs, service id or
// a play (refused when equal in everything or of the game's identity, else asked about), the export of
// a game the database scored itself (or another scorekeeper's copy of it) or of a copy that went
// through another installation, a game of the same service id, teams matched by the exporter's ids
// instead of by name or service id, a game imported before the exporter's upgrade gave it the
// identity it was recorded under, a game without plays at another time of its day; and catches the
// second game of a doubleheader, a game of other plays or teams refused.
TEST_P(GameImportDuplicate, RefusesAGameTheDatabaseAlreadyHolds)
{
    const DuplicateCase& c = GetParam();
    testsupport::TestDb exporter;
    openAsWorking(exporter.path());
    exchangetest::addFinalGame(APPGLOB::gDatabase);
    run(QString::fromLatin1(c.first));
    ASSERT_TRUE(maintenance::exportGame(m_source.game, exportPath()));

    openAsWorking(m_target.path());
    if (c.held == Held::Imported) {
        exchange::importGameExport(checked(), ImportTargets {});
    } else {
        exchangetest::addFinalGame(APPGLOB::gDatabase);
        run(QString::fromLatin1(c.first));
    }
    run(QString::fromLatin1(c.working));

    openAsWorking(exporter.path());
    if (c.exporterUpgraded) {
        ASSERT_EQ(frame::schemaState(APPGLOB::gDatabase), frame::SchemaState::NeedsUpgrade);
        frame::fmUpdateDatabase(APPGLOB::gDatabase);
    }
    run(QString::fromLatin1(c.resent));
    ASSERT_TRUE(maintenance::exportGame(m_source.game, exportPath()));
    if (c.throughAnother) {
        testsupport::TestDb another;
        openAsWorking(another.path());
        const exchange::ImportOutcome there = exchange::importGameExport(checked(), ImportTargets {});
        ASSERT_TRUE(maintenance::exportGame(there.gameId, exportPath()));
    }

    openAsWorking(m_target.path());
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    try {
        exchange::importGameExport(checked(), ImportTargets {});
        EXPECT_FALSE(c.refused) << "the game was imported again";
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Game")).toInt(), 2);
    } catch (const dao::Error& e) {
        EXPECT_TRUE(c.refused) << e.text().toStdString();
        EXPECT_EQ(e.number(), c.error);
        // A copy of another day (the service's game moved) is refused as the game of its identity too.
        EXPECT_TRUE(c.error != exchange::ERR_ALREADY_IMPORTED
            || e.description().contains(QStringLiteral(" in the database: game ID 1, ")))
            << e.text().toStdString();
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
}

// The exported game: 5/2/2026 at 7:05 PM, Cubs 3 at Bears 4; its plays 3 and 6 are a single and a
// strikeout.
INSTANTIATE_TEST_SUITE_P(Cases,
    GameImportDuplicate,
    ::testing::Values(DuplicateCase {"sameExport", Held::Imported, "", "", "", false, true},
        // A copy that differs in anything is asked about (here with no one to answer Yes), never refused.
        DuplicateCase {"otherTime",
            Held::Imported,
            "",
            "",
            "UPDATE Game SET WhenPlayedTime = '7:10 PM'",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"otherTimeRunsAndPlace",
            Held::Imported,
            "",
            "",
            "UPDATE Game SET WhenPlayedTime = '', AR = 2, AH = 5, Location = 'Field 2', Comments = 'Corrected'",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"serviceIdGivenSince", Held::Imported, "", "", "UPDATE Game SET RuvataID = 'G77'", false, true},
        // Its plays and runs on another day: the day corrected.
        DuplicateCase {"otherDate",
            Held::Imported,
            "",
            "",
            "UPDATE Game SET WhenPlayed = '2026-05-03', JulDate = JulDate + 1",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        // Of the identity the file's game still has, derived from its day, time, teams and runs.
        DuplicateCase {"onePlayChanged",
            Held::Imported,
            "",
            "",
            "UPDATE Play SET Codes = '2.O', \"Desc\" = '    2 Double [6-3] <5>' WHERE ID = 3",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"doubleheader",
            Held::Imported,
            "",
            "",
            "UPDATE Game SET WhenPlayedTime = '9:40 PM', AR = 0, HR = 1; UPDATE Play SET Codes = 'O.', \"Desc\" = '    "
            "2 Ground out [6-3]' WHERE ID = 3; UPDATE Play SET Codes = '4RI.', \"Desc\" = '    3 Home Run' WHERE ID = "
            "6",
            false,
            false},
        DuplicateCase {"noPlaysSameExport", Held::Imported, "DELETE FROM Play", "", "", false, true},
        // Without plays on either side only its day, teams and runs can tell: asked about.
        DuplicateCase {"noPlaysOtherTime",
            Held::Imported,
            "DELETE FROM Play",
            "",
            "UPDATE Game SET WhenPlayedTime = '9:40 PM'",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"noPlaysTimeWrittenOnTheClock",
            Held::Imported,
            "DELETE FROM Play",
            "",
            "UPDATE Game SET WhenPlayedTime = '19:05'",
            false,
            true},
        DuplicateCase {"noPlaysOtherRuns",
            Held::Scored,
            "DELETE FROM Play",
            "",
            "UPDATE Game SET AR = 5",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        // Imported before the exporter's upgrade gave the game its identity, the one recorded here,
        // which is derived.
        DuplicateCase {"noPlaysOtherTimeAfterTheExporterUpgraded",
            Held::Imported,
            "DELETE FROM Play",
            "",
            "UPDATE Game SET WhenPlayedTime = '9:40 PM'",
            false,
            true,
            true,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"throughAnotherInstallation", Held::Scored, "", "", "", true, true},
        DuplicateCase {"ownScoredGame", Held::Scored, "", "", "", false, true},
        DuplicateCase {"ownScoredGameOtherTime",
            Held::Scored,
            "",
            "UPDATE Game SET WhenPlayedTime = '1:05 PM'",
            "",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"sameServiceId",
            Held::Scored,
            "",
            "UPDATE Game SET RuvataID = 'G77', WhenPlayed = '2026-06-01', AR = 9",
            "UPDATE Game SET RuvataID = 'G77'",
            false,
            true},
        DuplicateCase {"otherServiceIdSamePlays",
            Held::Scored,
            "",
            "UPDATE Game SET RuvataID = 'G77'",
            "UPDATE Game SET RuvataID = 'G78'",
            false,
            true},
        DuplicateCase {"teamsByServiceId",
            Held::Scored,
            "",
            "UPDATE Team SET Name = 'North ' || Name, RuvataID = 'T' || ID",
            "UPDATE Team SET RuvataID = 'T' || ID",
            false,
            true},
        // Of the day, teams and runs of the game here, so asked about.
        DuplicateCase {"otherPlays",
            Held::Scored,
            "",
            "UPDATE Play SET \"Desc\" = '    2 Double' WHERE Codes = '1.O'",
            "",
            false,
            true,
            false,
            exchange::ERR_NOT_ANOTHER_GAME},
        DuplicateCase {"otherTeams", Held::Scored, "", "UPDATE Team SET Name = 'North ' || Name", "", false, false}),
    [](const ::testing::TestParamInfo<DuplicateCase>& row) { return std::string(row.param.name); });

struct RefusalCase
{
    const char* name;
    const char* edit; // run on the export file after its game was imported
    const char* says; // what the refusal says of the file's copy
    bool correction; // the refusal advises deleting the held game to import the file's copy
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameImportRefusal : public GameImport, public ::testing::WithParamInterface<RefusalCase>
{
};

// Catches a refusal of the file of a held game's identity that leaves out what differs, that calls the
// game with its day or its home and visitors corrected another game, or that advises deleting a game
// the file's copy is not (other teams: a hand-edited file).
TEST_P(GameImportRefusal, NamesEveryFieldThatDiffersAndAdvisesDeletingOnlyForACorrection)
{
    const RefusalCase& c = GetParam();
    // The identity a game of today's program carries.
    alterFile([](dao::Database& file) {
        file.execute(QStringLiteral("UPDATE Game SET ImportedFrom = ?"), {frame::newGameIdentity()});
    });
    ASSERT_EQ(exchange::importGameExport(checked(), ImportTargets {}).gameId, 1);
    alterFile([&c](dao::Database& file) {
        for (const QString& sql : QString::fromLatin1(c.edit).split(u';', Qt::SkipEmptyParts)) {
            file.execute(sql);
        }
    });
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    try {
        exchange::importGameExport(checked(), ImportTargets {});
        ADD_FAILURE() << "imported";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), exchange::ERR_ALREADY_IMPORTED);
        const QString text = e.description();
        EXPECT_TRUE(text.contains(QStringLiteral("game ID 1, Cubs at Bears on "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("delete that game and import the file again")), c.correction)
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("belongs to another game")), !c.correction) << text.toStdString();
    }
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    GameImportRefusal,
    ::testing::Values(RefusalCase {"runsCorrected", "UPDATE Game SET AR = 9", " differs in its runs.", true},
        RefusalCase {"otherDay",
            "UPDATE Game SET WhenPlayed = '2026-05-09'",
            " is that game with its day corrected (the file's game: Cubs 3 at Bears 4 on 5/9/2026 at 7:05 PM).",
            true},
        RefusalCase {"sidesAndDayCorrected",
            "UPDATE Game SET ATeamID = HTeamID, HTeamID = ATeamID, ALeagueID = HLeagueID, HLeagueID = ALeagueID, "
            "WhenPlayed = '2026-05-09', AR = 9; UPDATE Play SET \"Desc\" = '    2 Double' WHERE ID = 3",
            " is that game with its day and its home and visitors corrected (the file's game: Bears 9 at Cubs 4 on "
            "5/9/2026 at 7:05 PM). It also differs in its runs and plays.",
            true},
        // The visitors renamed in the file to a team here that is not the held game's.
        RefusalCase {"otherTeams",
            "UPDATE Team SET Name = 'Locals' WHERE Name = 'Cubs'",
            " differs in its teams (the file's game: Locals 3 at Bears 4 on 5/2/2026 at 7:05 PM).",
            false}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

// Catches the working database accepted as an export file: its games would all be counted again.
TEST_F(GameImport, RefusesTheWorkingDatabaseAsTheFile)
{
    exchangetest::addFinalGame(APPGLOB::gDatabase);
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    try {
        exchange::readGameExport(APPGLOB::gDatabase.path());
        ADD_FAILURE() << "the working database was accepted";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), exchange::ERR_BAD_EXPORT_FILE);
        EXPECT_TRUE(e.description().contains(QStringLiteral("working database"))) << e.text().toStdString();
    }
    ExportedGame game = checked();
    game.path = APPGLOB::gDatabase.path();
    EXPECT_THROW(exchange::importGameExport(game, ImportTargets {}), dao::Error);
    EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
}

// Catches a chosen team or league being created again, or a player of the chosen team with the same
// name (in other letter case) added twice.
TEST_F(GameImport, UsesChosenRowsAndTheirPlayersOfTheSameName)
{
    exec(QStringLiteral("INSERT INTO Player (TeamID, Name, WholeName) VALUES (1, 'Cubs', 'CUBS 2')"));
    const qint32 known = value(QStringLiteral("SELECT max(ID) FROM Player")).toInt();
    const exchange::ImportOutcome out = exchange::importGameExport(checked(), ImportTargets {1, 1, 0, 1});

    EXPECT_EQ(out.targets.aTeam, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM League")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Team")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Team WHERE ID = 1")).toString(), QStringLiteral("Locals"));
    EXPECT_EQ(out.playersAdded, 5);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ? AND PlayerID = ?"), {out.gameId, known})
                  .toInt(),
        1);
}

struct NamesakeCase
{
    const char* name;
    // Run on the source database before the export: the visitors' first two players are renamed
    // "Pat Smith" (jerseys 1 and 2) there in every case.
    const char* source;
    // Run on the working database before the import.
    const char* working;
    // The working teams chosen for the visitors and the home side; empty to create them.
    const char* visitorTarget;
    const char* homeTarget;
    // File player (side letter and jersey) -> jersey of the working player he must become, for those
    // that do not keep their own jersey, e.g. "A1>7".
    QStringList moved;
    int added;
};

class GameImportNamesakes : public GameImport, public ::testing::WithParamInterface<NamesakeCase>
{
};

// Catches two players of the file mapped to one player of the database: teammates of one whole name
// matched to the same existing player or to the one the import has just added, a player matched
// twice, the jersey ignored among several namesakes, and a namesake of the other team taken. Each
// file player's game line and season line must come out under a player of his own.
TEST_P(GameImportNamesakes, EveryPlayerOfTheFileKeepsHisOwnLine)
{
    const NamesakeCase& c = GetParam();
    {
        testsupport::TestDb source;
        openAsWorking(source.path());
        m_source = exchangetest::addFinalGame(APPGLOB::gDatabase);
        exec(QStringLiteral("UPDATE Player SET Num = CAST(BoxOrd AS INTEGER)"));
        exec(QStringLiteral("UPDATE Player SET WholeName = 'Pat Smith', Name = 'Smith', FirstName = 'Pat' WHERE "
                            "ID IN (101, 102)"));
        if (*c.source != 0) {
            exec(QString::fromLatin1(c.source));
        }
        ASSERT_TRUE(maintenance::exportGame(m_source.game, exportPath()));
        APPGLOB::gDatabase.close();
    }
    openAsWorking(m_target.path());
    for (const QString& sql : QString::fromLatin1(c.working).split(u';', Qt::SkipEmptyParts)) {
        exec(sql);
    }
    const auto teamId = [](const char* name) {
        return *name == 0 ? 0
                          : value(QStringLiteral("SELECT ID FROM Team WHERE Name = ?"), {QLatin1String(name)}).toInt();
    };
    ImportTargets targets;
    targets.aTeam = teamId(c.visitorTarget);
    targets.hTeam = teamId(c.homeTarget);

    // The source's game lines, read from the export file.
    const QString line
        = QStringLiteral("StatAtBats || '/' || StatHits || '/' || StatRuns || '/' || PitchOuts || '/' || "
                         "PitchWins");
    QList<QVariantList> lines;
    {
        dao::Database file;
        file.open(exportPath(), dao::Database::Mode::ReadOnly);
        lines = file.queryRows(QStringLiteral("SELECT p.TeamID, p.WholeName, p.Num, %1 FROM Stats s JOIN Player p ON "
                                              "p.ID = s.PlayerID ORDER BY p.ID")
                                   .arg(line));
    }
    ASSERT_EQ(lines.size(), 6);

    const exchange::ImportOutcome out = exchange::importGameExport(checked(), targets);
    EXPECT_EQ(out.playersAdded, c.added);
    EXPECT_EQ(out.added.size(), c.added);

    QSet<qint64> seen;
    for (const QVariantList& source : lines) {
        const bool visitor = source.at(0).toInt() == m_source.visitor;
        const QString who = (visitor ? QStringLiteral("A") : QStringLiteral("H")) + source.at(2).toString();
        QString jersey = source.at(2).toString();
        for (const QString& m : c.moved) {
            if (m.section(u'>', 0, 0) == who) {
                jersey = m.section(u'>', 1);
            }
        }
        const qint32 team = visitor ? out.targets.aTeam : out.targets.hTeam;
        const auto players = APPGLOB::gDatabase.queryRows(
            QStringLiteral("SELECT ID FROM Player WHERE TeamID = ? AND WholeName = ? AND Num = ?"),
            {team, source.at(1), jersey});
        ASSERT_EQ(players.size(), 1) << who.toStdString() << " as jersey " << jersey.toStdString();
        const qint64 id = players.constFirst().value(0).toLongLong();
        EXPECT_FALSE(seen.contains(id)) << who.toStdString() << " shares a player";
        seen.insert(id);
        const QString expected = source.at(3).toString();
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat(%1, ' and ') FROM Stats WHERE GameID = ? AND PlayerID = ?")
                            .arg(line),
                      {out.gameId, id})
                      .toString(),
            expected)
            << who.toStdString() << " game line";
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat(%1, ' and ') FROM StatsYTD WHERE PlayerID = ? AND TeamID = "
                                       "? AND Period = 'YTD'")
                            .arg(line),
                      {id, team})
                      .toString(),
            expected)
            << who.toStdString() << " season line";
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {out.gameId}).toInt(), 6);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    GameImportNamesakes,
    ::testing::Values(NamesakeCase {"newTeams", "", "", "", "", {}, 6},
        // The lower id wears the other jersey.
        NamesakeCase {"teamHoldsBoth",
            "",
            "INSERT INTO Team (LeagueID, Name) VALUES (1, 'Cubs'); INSERT INTO Player (TeamID, WholeName, Num) "
            "VALUES (2, 'Pat Smith', '2'), (2, 'pat smith', '1')",
            "Cubs",
            "",
            {},
            4},
        NamesakeCase {"teamHoldsOne",
            "",
            "INSERT INTO Team (LeagueID, Name) VALUES (1, 'Cubs'); INSERT INTO Player (TeamID, WholeName, Num) "
            "VALUES (2, 'Pat Smith', '7')",
            "Cubs",
            "",
            {QStringLiteral("A1>7")},
            5},
        NamesakeCase {"teamHoldsOneWithHisJersey",
            "",
            "INSERT INTO Team (LeagueID, Name) VALUES (1, 'Cubs'); INSERT INTO Player (TeamID, WholeName, Num) "
            "VALUES (2, 'Pat Smith', '2')",
            "Cubs",
            "",
            {},
            5},
        NamesakeCase {"teamHoldsOneSoftDeleted",
            "",
            "INSERT INTO Team (LeagueID, Name) VALUES (1, 'Cubs'); INSERT INTO Player (TeamID, WholeName, Num, "
            "DeleteCode) VALUES (2, 'Pat Smith', '7', -1)",
            "Cubs",
            "",
            {QStringLiteral("A1>7")},
            5},
        // Several of his name, none with his jersey: he is added.
        NamesakeCase {"teamHoldsTwoOtherJerseys",
            "",
            "INSERT INTO Team (LeagueID, Name) VALUES (1, 'Cubs'); INSERT INTO Player (TeamID, WholeName, Num) "
            "VALUES (2, 'Pat Smith', '7'), (2, 'Pat Smith', '8')",
            "Cubs",
            "",
            {},
            6},
        NamesakeCase {"namesakeOnTheOtherTeam",
            "UPDATE Player SET WholeName = 'Pat Smith' WHERE ID = 203",
            "INSERT INTO Team (LeagueID, Name) VALUES (1, 'Bears'); INSERT INTO Player (TeamID, WholeName, Num) "
            "VALUES (2, 'Pat Smith', '9')",
            "",
            "Bears",
            {QStringLiteral("H3>9")},
            5}),
    [](const ::testing::TestParamInfo<NamesakeCase>& row) { return std::string(row.param.name); });

// Catches a fixed-size player map: the old transfer stopped after 31 players of a side.
TEST_F(GameImport, ImportsASideOfFortyPlayersWhole)
{
    exportWith(40);
    openAsWorking(m_target.path());
    const exchange::ImportOutcome out = exchange::importGameExport(checked(), ImportTargets {});
    EXPECT_EQ(out.playersAdded, 80);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {out.gameId}).toInt(), 80);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM StatsYTD")).toInt(), 80);
}

// Catches a transfer without one transaction: a failure in the middle (here while the statistics are
// copied, or in the season's accumulation) must leave the database as it was, TEMP work tables gone.
TEST_F(GameImport, AFailureInTheMiddleLeavesTheDatabaseUnchanged)
{
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    for (const char* failing : {"    Importing Stats...", "    Adding Game Stats to YTD Stats..."}) {
        exchange::setImportStepHook([failing](const QString& step) {
            if (step == QString::fromLatin1(failing)) {
                throw dao::Error(1, QStringLiteral("disk full"));
            }
        });
        EXPECT_THROW(exchange::importGameExport(checked(), ImportTargets {}), dao::Error) << failing;
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before) << failing;
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM temp.sqlite_schema")).toInt(), 0) << failing;
    }
    // And the database is free for the import that works.
    exchange::setImportStepHook({});
    EXPECT_NE(exchange::importGameExport(checked(), ImportTargets {}).gameId, 0);
}

// Catches a damaged or hostile file reaching the working database: each is refused by the check,
// saying what is wrong.
TEST_F(GameImport, RefusesDamagedOrHostileFilesSayingWhy)
{
    const struct
    {
        const char* name;
        std::function<void(dao::Database&)> change;
        const char* says;
    } cases[] = {
        {"missing table", [](dao::Database& f) { f.execute(QStringLiteral("DROP TABLE Play")); }, "no table Play"},
        {"missing column",
            [](dao::Database& f) { f.execute(QStringLiteral("ALTER TABLE Player DROP COLUMN WholeName")); },
            "no column WholeName"},
        {"empty Game table", [](dao::Database& f) { f.execute(QStringLiteral("DELETE FROM Game")); }, "no game"},
        {"two games",
            [](dao::Database& f) {
                f.execute(QStringLiteral("INSERT INTO Game (ATeamID, ALeagueID, HTeamID, HLeagueID, Status, "
                                         "WhenPlayed) SELECT ATeamID, ALeagueID, HTeamID, HLeagueID, Status, "
                                         "WhenPlayed FROM Game"));
            },
            "2 games"},
        {"game not Final",
            [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Game SET Status = 'In Prog'")); },
            "not Final"},
        {"absurd team id",
            [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Game SET ATeamID = 99999999999")); },
            "ATeamID column"},
        {"negative key",
            [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Player SET ID = -5 WHERE ID = 101")); },
            "ID column"},
        {"text in a count",
            [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Stats SET StatHits = 'lots'")); },
            "StatHits column"},
        {"count beyond its column",
            [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Inning SET Runs = 70000")); },
            "Runs column"},
        {"home team missing",
            [](dao::Database& f) { f.execute(QStringLiteral("DELETE FROM Team WHERE ID = 12")); },
            "no Team row of the home side"},
        {"absurd id in a play",
            [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Play SET PlayerID = '99999999999[102]'")); },
            "names an id"},
        {"trigger",
            [](dao::Database& f) {
                f.execute(QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Team BEGIN DELETE FROM Team; END"));
            },
            "trigger t"},
        {"view", [](dao::Database& f) { f.execute(QStringLiteral("CREATE VIEW v AS SELECT * FROM Team")); }, "view v"},
    };

    const QString original = m_files.filePath(QStringLiteral("original.mdb"));
    ASSERT_TRUE(QFile::copy(exportPath(), original));
    for (const auto& c : cases) {
        QFile::remove(exportPath());
        ASSERT_TRUE(QFile::copy(original, exportPath()));
        alterFile(c.change);
        try {
            checked();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), exchange::ERR_BAD_EXPORT_FILE) << c.name;
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.says)))
                << c.name << ": " << e.text().toStdString();
        }
    }

    // Not a database at all, or no file: the database's own words.
    QFile::remove(exportPath());
    {
        QFile f(exportPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_THROW(checked(), dao::Error);
    QFile::remove(exportPath());
    EXPECT_THROW(checked(), dao::Error);
}

struct HostileCase
{
    const char* name;
    const char* change; // run on the export file
    const char* says; // empty: the file is sound and imports
};

class GameImportHostile : public GameImport, public ::testing::WithParamInterface<HostileCase>
{
};

// Catches a hand-altered export whose rows the program would never write getting in: player texts
// naming players the file does not hold (rewritten to 0 or stored as they are, so that the game can
// no longer be loaded once unfinalized), texts of another form, code letters no writer uses, and
// control characters in names and other one-line fields, or any but line breaks and tabs in a text
// of several lines. Each is refused at Find and at Import, naming the row, and the database is left
// as it was; line breaks and tabs in comments and umpires, and what the writer does write, still
// come in.
TEST_P(GameImportHostile, RefusesRowsTheProgramNeverWritesNamingTheRow)
{
    const HostileCase& c = GetParam();
    const ExportedGame before = checked();
    alterFile([&c](dao::Database& f) {
        for (const QString& sql : QString::fromLatin1(c.change).split(u';', Qt::SkipEmptyParts)) {
            f.execute(sql);
        }
    });
    const QString database = testsupport::dumpDatabase(APPGLOB::gDatabase);
    if (*c.says == 0) {
        EXPECT_NE(exchange::importGameExport(checked(), ImportTargets {}).gameId, 0);
        return;
    }
    expectRefused(before, QString::fromLatin1(c.says), database);
}

// The file's plays: 1 "T" 11, 2 "P" 201, 3 "1.O" 102[202-203]<203>(201), 4 "T" 12, 5 "P" 101,
// 6 "KO." 203[102](101); players 101-103 (Cubs, 11) and 201-203 (Bears, 12).
INSTANTIATE_TEST_SUITE_P(Cases,
    GameImportHostile,
    ::testing::Values(HostileCase {"unknownPlayer", "UPDATE Play SET PlayerID = '99999' WHERE ID = 3", "Play 3 "},
        HostileCase {"unknownFielder", "UPDATE Play SET PlayerID = '102[99998](201)' WHERE ID = 3", "Play 3 "},
        HostileCase {"unknownPitcher", "UPDATE Play SET PlayerID = '203[102](19)' WHERE ID = 6", "Play 6 "},
        HostileCase {"unknownCatcher", "UPDATE Play SET PlayerID = '203[102](101){7}' WHERE ID = 6", "Play 6 "},
        HostileCase {"playerOfAnotherTeam",
            "INSERT INTO Player (ID, TeamID, WholeName) VALUES (301, 13, 'Stray'); UPDATE Play SET PlayerID = "
            "'301[202]' WHERE ID = 3",
            "Play 3 "},
        HostileCase {"brackets", "UPDATE Play SET PlayerID = '[[[' WHERE ID = 3", "Play 3 "},
        HostileCase {"unclosed", "UPDATE Play SET PlayerID = '102[202](' WHERE ID = 3", "Play 3 "},
        HostileCase {"negative", "UPDATE Play SET PlayerID = '-5' WHERE ID = 3", "Play 3 "},
        HostileCase {"partsOutOfOrder", "UPDATE Play SET PlayerID = '102(201)[202]' WHERE ID = 3", "Play 3 "},
        HostileCase {"leadingZero", "UPDATE Play SET PlayerID = '0102' WHERE ID = 3", "Play 3 "},
        HostileCase {"noPlayer", "UPDATE Play SET PlayerID = '0[202]' WHERE ID = 3", "Play 3 "},
        HostileCase {"blankOnAPlay", "UPDATE Play SET PlayerID = NULL WHERE ID = 3", "Play 3 "},
        HostileCase {"blanks", "UPDATE Play SET PlayerID = ' 102' WHERE ID = 3", "Play 3 "},
        HostileCase {"teamRowNamesAPlayer", "UPDATE Play SET PlayerID = '101' WHERE ID = 4", "Play 4 "},
        HostileCase {"teamRowNamesAnotherTeam", "UPDATE Play SET PlayerID = '13' WHERE ID = 4", "Play 4 "},
        HostileCase {"openRowNamesAPlayer",
            "INSERT INTO Play (ID, GameID, Codes, \"Desc\", PlayerID) VALUES (7, 1, ' ', ' ', '102')",
            "Play 7 "},
        HostileCase {"unknownLetter", "UPDATE Play SET Codes = 'X.O' WHERE ID = 3", "Play 3 "},
        HostileCase {"lowerCaseLetter", "UPDATE Play SET Codes = 'ko.' WHERE ID = 6", "Play 6 "},
        HostileCase {"zeroLetter", "UPDATE Play SET Codes = '0' WHERE ID = 3", "Play 3 "},
        HostileCase {"teamNameWithLineBreaks",
            "UPDATE Team SET Name = 'Hawks' || char(13, 10) || '{{PAGE}' || char(13, 10) || 'Line3' || char(9) || "
            "'Tab' WHERE ID = 11",
            "row with ID 11 holds a control character in its Name column"},
        HostileCase {"leagueNameWithNul",
            "UPDATE League SET Name = CAST(X'4C006561677565' AS TEXT)",
            "row with ID 7 holds a control character in its Name column"},
        HostileCase {"tabInAWholeName",
            "UPDATE Player SET WholeName = 'Pat' || char(9) || 'Smith' WHERE ID = 102",
            "row with ID 102 holds a control character in its WholeName column"},
        HostileCase {"escapeInAJersey",
            "UPDATE Player SET Num = char(27) || '5' WHERE ID = 103",
            "row with ID 103 holds a control character in its Num column"},
        HostileCase {"deleteInAName",
            "UPDATE Player SET Name = 'Smi' || char(127) || 'th' WHERE ID = 201",
            "row with ID 201 holds a control character in its Name column"},
        HostileCase {"nextLineInACity",
            "UPDATE Team SET City = 'North' || char(133) WHERE ID = 12",
            "row with ID 12 holds a control character in its City column"},
        HostileCase {"lineBreakInCodes",
            "UPDATE Play SET Codes = '1' || char(10) || 'O' WHERE ID = 3",
            "row with ID 3 holds a control character in its Codes column"},
        HostileCase {"bellInGameComments",
            "UPDATE Game SET Comments = 'Rain' || char(7)",
            "row with ID 1 holds a control character in its Comments column"},
        HostileCase {"escapeInUmpires",
            "UPDATE Game SET umpfirst = 'Ann' || char(13, 10) || char(27) || 'Bob'",
            "row with ID 1 holds a control character in its umpfirst column"},
        HostileCase {"dateOfLetters",
            "UPDATE Game SET WhenPlayed = 'abc'",
            "row with ID 1 holds a value in its WhenPlayed column that is not a date"},
        HostileCase {"shortDateForm",
            "UPDATE Game SET WhenPlayed = '2/30/2024'",
            "row with ID 1 holds a value in its WhenPlayed column that is not a date"},
        HostileCase {"dayNotInTheMonth",
            "UPDATE Game SET WhenPlayed = '2024-02-30'",
            "row with ID 1 holds a value in its WhenPlayed column that is not a date"},
        HostileCase {"nulInTheDate",
            "UPDATE Game SET WhenPlayed = CAST(X'323032362D30352D303200' AS TEXT)",
            "row with ID 1 holds a value in its WhenPlayed column that is not a date"},
        HostileCase {"lineBreakInTheDate",
            "UPDATE Game SET WhenPlayed = '2026-05-02' || char(10)",
            "row with ID 1 holds a value in its WhenPlayed column that is not a date"},
        HostileCase {"noDate", "UPDATE Game SET WhenPlayed = NULL", "row with ID 1 has no date in its WhenPlayed"},
        HostileCase {"dateWithTheTimeOfFinalizing", "UPDATE Game SET WhenPlayed = '2026-05-02 21:14:09'", ""},
        HostileCase {"lineBreaksAndTabsInComments",
            "UPDATE Game SET Comments = 'Rain' || char(13, 10) || 'delay' || char(9) || 'one hour' || char(10); "
            "UPDATE Team SET Comments = 'Coach:' || char(10) || 'Lee'",
            ""},
        HostileCase {"umpiresOnSeveralLines",
            "UPDATE Game SET umpfirst = 'Ann' || char(13, 10) || 'Bob' || char(10) || char(9) || 'Cy'",
            ""},
        // What the writer does write: a pitcher row without a pitcher, no pitcher or catcher charged,
        // a substitution bringing a pitcher, every panel box, an open row at the end.
        HostileCase {"pitcherRowWithoutPitcher", "UPDATE Play SET PlayerID = '0' WHERE ID = 2", ""},
        HostileCase {"noPitcherOrCatcher", "UPDATE Play SET PlayerID = '203[102-101](0){0}' WHERE ID = 6", ""},
        HostileCase {"everyMark",
            "INSERT INTO Play (ID, GameID, Codes, \"Desc\", PlayerID) VALUES (7, 1, 'PD', 'Def Sub 3(0->0,4->1)', "
            "'103'), (8, 1, '4RIG.!@6', '    3 Home Run', '103(201)'), (9, 1, 'B', 'BSFf', '102'), (10, 1, '+', "
            "'     note', '102'), (11, 1, 'SUEF*', '    2 Stolen base', '102<202>(201)'), (12, 1, ' ', ' ', ' ')",
            ""}),
    [](const ::testing::TestParamInfo<HostileCase>& row) { return std::string(row.param.name); });

struct VersionCase
{
    const char* name;
    const char* change; // run on the export file
    bool imports;
};

class GameImportVersion : public GameImport, public ::testing::WithParamInterface<VersionCase>
{
};

// Catches an export written by a newer program coming in without a word, its columns this program
// does not know dropped: it is refused at Find and at Import, as a restore refuses such a file, and
// the database is left as it was; exports of this program and of older ones (before the line-ups,
// service ids and the schema version were written) still come in.
TEST_P(GameImportVersion, RefusesAnExportOfANewerProgram)
{
    const VersionCase& c = GetParam();
    const ExportedGame found = checked();
    alterFile([&c](dao::Database& f) {
        for (const QString& sql :
            QString::fromLatin1(c.change).arg(frame::SCHEMA_VERSION + 1).split(u';', Qt::SkipEmptyParts)) {
            f.execute(sql);
        }
    });
    const QString database = testsupport::dumpDatabase(APPGLOB::gDatabase);
    if (c.imports) {
        const exchange::ImportOutcome out = exchange::importGameExport(checked(), ImportTargets {});
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Stats WHERE GameID = ?"), {out.gameId}).toInt(), 6);
        return;
    }
    expectRefused(found, QStringLiteral(". It was written by a newer version of Tallyvane."), database);
}

INSTANTIATE_TEST_SUITE_P(Cases,
    GameImportVersion,
    ::testing::Values(VersionCase {"newerWithAColumnOfItsOwn",
                          "PRAGMA user_version = %1; ALTER TABLE Game ADD COLUMN Weather TEXT; UPDATE Game SET "
                          "Weather = 'Rain'; ALTER TABLE Player ADD COLUMN Bats2 INTEGER; UPDATE Player SET Bats2 = 1",
                          false},
        VersionCase {"newer", "PRAGMA user_version = %1", false},
        VersionCase {"thisVersion", "", true},
        VersionCase {"older",
            "PRAGMA user_version = 0; DROP TABLE Roster; ALTER TABLE Game DROP COLUMN RuvataID; ALTER TABLE Game DROP "
            "COLUMN HandEntered; ALTER TABLE Game DROP COLUMN ImportedFrom; ALTER TABLE Team DROP COLUMN RuvataID; "
            "ALTER TABLE League DROP COLUMN RuvataID; ALTER TABLE Player DROP COLUMN RuvataID; ALTER TABLE Player DROP "
            "COLUMN BoxOrd; ALTER TABLE Stats DROP COLUMN StatStrikeoutsCS; ALTER TABLE Stats DROP COLUMN "
            "StatStrikeoutsCL",
            true}),
    [](const ::testing::TestParamInfo<VersionCase>& row) { return std::string(row.param.name); });

// Catches the game list's day serial copied from the file: a JulDate that disagrees with the game's
// date would sort and filter the game under another day.
TEST_F(GameImport, TheDaySerialFollowsTheDate)
{
    alterFile(
        [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Game SET WhenPlayed = '2026-05-02', JulDate = 5")); });
    const qint32 game = exchange::importGameExport(checked(), ImportTargets {}).gameId;
    EXPECT_EQ(value(QStringLiteral("SELECT JulDate FROM Game WHERE ID = ?"), {game}).toInt(),
        QDate(1899, 12, 30).daysTo(QDate(2026, 5, 2)));
}

// Catches a game export that writes what every game import refuses: a name an earlier version stored
// with a line break, tab, NUL or C1 code goes out with a blank in its place and comes in at a second
// working file; a comment keeps its line breaks.
TEST_F(GameImport, AnExportCarriesNamesOnOneLine)
{
    APPGLOB::gDatabase.close();
    testsupport::TestDb source;
    openAsWorking(source.path());
    const SourceGame g = exchangetest::addFinalGame(APPGLOB::gDatabase);
    exec(QStringLiteral("UPDATE Team SET Name = 'Hawks' || char(13, 10) || 'Two' WHERE ID = ?"), {g.visitor});
    exec(QStringLiteral("UPDATE Team SET Name = 'Owls' || char(9) || 'Tab' WHERE ID = ?"), {g.home});
    exec(QStringLiteral("UPDATE League SET Name = CAST(X'4D650074726F' AS TEXT)"));
    exec(QStringLiteral("UPDATE Player SET WholeName = 'Cy' || char(133) || 'Young' WHERE ID = ?"), {g.visitorPitcher});
    exec(QStringLiteral("UPDATE Game SET Comments = 'Rain' || char(13, 10) || 'delay'"));
    ASSERT_TRUE(maintenance::exportGame(g.game, exportPath()));
    APPGLOB::gDatabase.close();

    openAsWorking(m_target.path());
    ExportedGame file;
    try {
        file = checked();
    } catch (const dao::Error& e) {
        FAIL() << e.text().toStdString();
    }
    EXPECT_EQ(file.aTeam.toStdString(), "Hawks Two");
    EXPECT_EQ(file.hTeam.toStdString(), "Owls Tab");
    EXPECT_EQ(file.aLeague.toStdString(), "Me tro");
    const qint32 game = exchange::importGameExport(file, ImportTargets {}).gameId;
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Player WHERE WholeName = 'Cy Young'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Comments FROM Game WHERE ID = ?"), {game}).toString(),
        QStringLiteral("Rain\r\ndelay"));
}

// Catches SQLite's own words (quoting the file's bytes, naming a URI, a collation or an encoding)
// reaching the user for a damaged or foreign file, where the other readers say what the file is.
TEST_F(GameImport, ADamagedOrForeignFileIsCalledWhatItIs)
{
    const struct
    {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* says;
    } cases[] = {
        {"schema text changed",
            [](const QString& path) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                QByteArray bytes = f.readAll();
                const qsizetype at = bytes.indexOf("\"WholeName\"");
                ASSERT_GT(at, 0);
                bytes[at] = '`';
                f.seek(0);
                f.write(bytes);
            },
            "it is damaged"},
        {"cut to 38 bytes", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 38)); }, "it is damaged"},
        {"table without rowid",
            [](const QString& path) {
                dao::Database f;
                f.open(path);
                f.execute(QStringLiteral("CREATE TABLE t2 (ID INTEGER PRIMARY KEY, Name TEXT) WITHOUT ROWID; INSERT "
                                         "INTO t2 SELECT ID, Name FROM Team; DROP TABLE Team; ALTER TABLE t2 RENAME "
                                         "TO Team"));
            },
            "it is not a game export file"},
        {"UTF-16 text",
            [](const QString& path) {
                const QString wide = path + QStringLiteral(".wide");
                {
                    dao::Database from;
                    from.open(path, dao::Database::Mode::ReadOnly);
                    dao::Database to;
                    to.open(wide, dao::Database::Mode::Create);
                    to.execute(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
                    for (const auto& t : from.queryRows(QStringLiteral(
                             "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))) {
                        to.execute(t.value(1).toString());
                        const QString table = t.value(0).toString();
                        for (const auto& row : from.queryRows(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
                            QStringList marks;
                            for (qsizetype i = 0; i < row.size(); ++i) {
                                marks << QStringLiteral("?");
                            }
                            to.execute(
                                QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, marks.join(u',')), row);
                        }
                    }
                }
                QFile::remove(path);
                ASSERT_TRUE(QFile::rename(wide, path));
            },
            "it is not a game export file"},
    };

    const QString original = m_files.filePath(QStringLiteral("original.mdb"));
    ASSERT_TRUE(QFile::copy(exportPath(), original));
    for (const auto& c : cases) {
        QFile::remove(exportPath());
        ASSERT_TRUE(QFile::copy(original, exportPath()));
        c.make(exportPath());
        try {
            checked();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), exchange::ERR_BAD_EXPORT_FILE) << c.name << ": " << e.text().toStdString();
            EXPECT_EQ(e.description(),
                QStringLiteral("The file %1 cannot be imported: %2.").arg(exportPath(), QString::fromLatin1(c.says)))
                << c.name << ": " << e.text().toStdString();
        }
    }
}

// Leaves beside the export file the rollback journal of a change that stopped halfway, as a program
// killed while writing it would: the file holds pages of the change, the journal the pages before
// it, and rolled back the file is the export again.
void leaveHotJournal(const QString& path)
{
    const QString work = path + QStringLiteral(".work");
    QFile::remove(work);
    ASSERT_TRUE(QFile::copy(path, work));
    dao::Database w;
    w.open(work);
    // A cache of one page writes the change into the file before the commit, its journal synced first.
    w.execute(QStringLiteral("PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE Team SET Name = 'Changed'; UPDATE Player "
                             "SET WholeName = 'Changed'; UPDATE Stats SET StatHits = 99; UPDATE Play SET \"Desc\" = "
                             "'Changed'"));
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(work, path));
    QFile::remove(path + QStringLiteral("-journal"));
    ASSERT_TRUE(QFile::copy(work + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
    w.execute(QStringLiteral("ROLLBACK"));
    w.close();
    QFile::remove(work);
    QFile journal(path + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    ASSERT_EQ(journal.read(8).toHex(), QByteArray("d9d505f920a163d7")) << "the journal is not hot";
}

// Puts the export file in write-ahead-log mode, closed cleanly, as another program may leave it.
void makeWriteAheadLog(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// Catches a reader that opens the picked file in place: a leftover journal beside a sound export made
// it "attempt to write a readonly database" (the working file's words), and an export in
// write-ahead-log mode left files beside it, where read-only media refuse them. The file is read
// through a private copy taken with its journal or log; nothing beside it changes, and a journal that
// cannot be used is refused in words.
TEST_F(GameImport, TheFileIsReadThroughAPrivateCopyWithItsJournalOrLog)
{
    const QString folder = m_files.path();
    const QByteArray original = [this] {
        QFile f(exportPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const bool wal : {false, true}) {
        if (wal) {
            QFile::remove(exportPath() + QStringLiteral("-journal"));
            QFile f(exportPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(original);
            f.close();
            makeWriteAheadLog(exportPath());
        } else {
            leaveHotJournal(exportPath());
        }
        const QStringList before = entriesOf(folder);
        ExportedGame file;
        try {
            file = checked();
        } catch (const dao::Error& e) {
            ADD_FAILURE() << wal << ": " << e.text().toStdString();
            continue;
        }
        EXPECT_EQ(file.aTeam, QStringLiteral("Cubs")) << wal;
        EXPECT_NE(exchange::importGameExport(file, ImportTargets {}).gameId, 0) << wal;
        EXPECT_EQ(entriesOf(folder).join(u' ').toStdString(), before.join(u' ').toStdString()) << wal;
        exec(QStringLiteral("DELETE FROM Game"));
    }

    QFile::remove(exportPath() + QStringLiteral("-journal"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("game.mdb-journal")));
    try {
        checked();
        ADD_FAILURE() << "a folder for a journal accepted";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), exchange::ERR_BAD_EXPORT_FILE) << e.text().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("its journal"))) << e.text().toStdString();
    }
}

// Catches a journal beside the export that names a super-journal: reading the file deleted the file
// it names, the working file itself when named as the working folder names it, while the import
// reported success. Refused in words at Find, the named file and the working file unchanged.
TEST_F(GameImport, AJournalNamingAnotherFileIsRefused)
{
    const QString working = APPGLOB::gDatabase.path();
    const QString workingFolder = QFileInfo(working).absolutePath();
    const QString wasCurrent = QDir::currentPath();
    for (const QByteArray& named : {QFile::encodeName(QFileInfo(working).fileName()), QFile::encodeName(working)}) {
        SCOPED_TRACE(named.toStdString());
        ASSERT_TRUE(testsupport::writeHostileJournal(exportPath() + QStringLiteral("-journal"), named));
        const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
        const QByteArray workingBytes = testsupport::fileBytes(working);
        QDir::setCurrent(workingFolder);
        try {
            checked();
            ADD_FAILURE() << "read";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.number(), exchange::ERR_BAD_EXPORT_FILE) << e.text().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("names another file"))) << e.text().toStdString();
        }
        QDir::setCurrent(wasCurrent);
        EXPECT_EQ(testsupport::fileBytes(working), workingBytes);
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
}

// Catches an import that trusts the check made at Find: a file changed afterwards is checked again
// when it is read anew and the import rolled back, the database unchanged; read through the copy
// Find checked, the change never reaches the database.
TEST_F(GameImport, AFileChangedAfterItsCheckIsRefusedAtImport)
{
    const ExportedGame file = checked();
    ExportedGame readAnew = file;
    readAnew.copy.reset();
    const QString before = testsupport::dumpDatabase(APPGLOB::gDatabase);
    const std::function<void(dao::Database&)> changes[] = {
        [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Stats SET StatHits = 'lots'")); },
        [](dao::Database& f) { f.execute(QStringLiteral("UPDATE Team SET Name = 'Others' WHERE ID = 11")); },
    };
    for (const auto& change : changes) {
        alterFile(change);
        EXPECT_THROW(exchange::importGameExport(readAnew, ImportTargets {}), dao::Error);
        EXPECT_EQ(testsupport::dumpDatabase(APPGLOB::gDatabase), before);
    }
    exchange::importGameExport(file, ImportTargets {});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Team WHERE Name = 'Others'")).toLongLong(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Stats WHERE StatHits = 'lots'")).toLongLong(), 0);
}

// Catches a private copy reached by its name in a folder for work files that another user may rename
// in (made by that user, open to all, without the sticky bit): once the copy was made, the other
// user moved its folder away and put at its name a link to a folder of the user's, or a folder of
// his own holding another export as copy.db. The import then read the other export and said it had
// imported it, or called the picked file damaged and, ending, deleted every file in the linked
// folder. The copy is reached only through the folder it made and holds: the picked game alone is
// imported and nothing of the user's or the other user's changes.
TEST_F(GameImport, ThePrivateCopyIsReachedOnlyThroughItsOwnFolder)
{
    constexpr uid_t OTHER = testsupport::OTHER_ORDINARY_ID;
    const bool root = ::geteuid() == 0;

    const struct
    {
        const char* name;
        bool otherExport; // a folder of the other user's holding another export; else a link to the user's folder
    } cases[] = {
        {"a link to a folder of the user's", false},
        {"a folder of the other user's with another export", true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::EnvGuard temp("TEMP");
        QTemporaryDir shared;
        const QString work = QDir(shared.path()).filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), 0777), 0);
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(work).constData(), OTHER, OTHER), 0);
        }
        qputenv("TEMP", QFile::encodeName(work));
        const QString letters = QDir(shared.path()).filePath(QStringLiteral("letters"));
        ASSERT_TRUE(QDir().mkpath(letters));
        for (const char* name : {"letter.txt", "copy.db"}) {
            QFile f(QDir(letters).filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Dear A,\n");
        }
        const QStringList lettersBefore = entriesOf(letters);

        ExportedGame file = checked();
        // The copy is attached by its name through the held folder, kept as it is given: a name that
        // SQLite resolves itself leads to the folder's name and to whatever stands there when the
        // copy is opened.
        exec(QStringLiteral("ATTACH ? AS probe"), {file.copy->path()});
        EXPECT_TRUE(value(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'probe'"))
                        .toString()
                        .startsWith(QStringLiteral("/proc/self/fd/")));
        exec(QStringLiteral("DETACH probe"));
        const QStringList copies
            = QDir(work).entryList({QStringLiteral("tallyvane-read-*")}, QDir::Dirs | QDir::System | QDir::Hidden);
        ASSERT_EQ(copies.size(), 1);
        const QString copyFolder = QDir(work).filePath(copies.constFirst());
        ASSERT_TRUE(QDir().rename(copyFolder, QDir(work).filePath(QStringLiteral("moved"))));
        if (c.otherExport) {
            ASSERT_TRUE(QDir().mkdir(copyFolder));
            const QString others = QDir(copyFolder).filePath(QStringLiteral("copy.db"));
            ASSERT_TRUE(QFile::copy(exportPath(), others));
            dao::Database f;
            f.open(others);
            f.execute(QStringLiteral("UPDATE Team SET Name = 'Bees'"));
            f.close();
            if (root) {
                for (const QString& path : {copyFolder, others}) {
                    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), OTHER, OTHER), 0);
                }
            }
        } else {
            ASSERT_TRUE(QFile::link(letters, copyFolder));
        }
        const QStringList placed = c.otherExport ? entriesOf(copyFolder) : QStringList();

        try {
            EXPECT_NE(exchange::importGameExport(file, ImportTargets {}).gameId, 0);
        } catch (const dao::Error& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
        file.copy.reset();
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Team WHERE Name = 'Bees'")).toLongLong(), 0);
        EXPECT_GT(value(QStringLiteral("SELECT count(*) FROM Team WHERE Name = 'Cubs'")).toLongLong(), 0);
        EXPECT_EQ(entriesOf(letters), lettersBefore);
        if (c.otherExport) {
            EXPECT_EQ(entriesOf(copyFolder), placed);
        } else {
            EXPECT_EQ(QFileInfo(copyFolder).symLinkTarget(), letters);
        }
        exec(QStringLiteral("DELETE FROM Game"));
    }
}

// Catches a full folder for work files named by the descriptor the copy's folder is held through
// ("Could not write copy.db in the folder /proc/self/fd/7"): the folder is named as the user knows
// it, TEMP, with the full disk.
TEST_F(GameImport, AFullFolderForWorkFilesIsNamedAsTheUserKnowsIt)
{
    const testsupport::EnvGuard temp("TEMP");
    const QTemporaryDir work;
    qputenv("TEMP", QFile::encodeName(work.path()));
    const testsupport::FileRuleLayer full({.copyError = ENOSPC});
    try {
        checked();
        ADD_FAILURE() << "read with no room for its copy";
    } catch (const dao::Error& e) {
        EXPECT_FALSE(e.text().contains(QStringLiteral("/proc/self/fd/"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("the folder for work files (%1)").arg(platform::tempDir())))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("No space left on device"))) << e.text().toStdString();
    }
}

} // namespace
