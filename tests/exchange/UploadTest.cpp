#include "exchange/Upload.h"

#include <clocale>
#include <iostream>
#include <map>
#include <string>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "exchange/GameSelection.h"
#include "exchange/RecordWriter.h"
#include "frame/AppGlob.h"
#include "platform/UserFile.h"
#include "statistics/StatCalc.h"
#include "support/PinchHit.h"
#include "support/ScriptedGame.h"
#include "support/TestDb.h"

#include <unistd.h>

namespace {

// The column line of the statistics section; the test reads the Stats column of each field from it.
const char* const STATS_COLUMNS
    = "* 5, GameID, TeamID, PlayerID, PitchWins, PitchLosses, PitchStrikeouts, PitchEarnedRunAvg, PitchInnings, "
      "PitchHits, PitchRuns, PitchEarnedRuns, PitchFullGames, PitchSaves, PitchPitches, PitchBalls, PitchStrikes, "
      "PitchWildPitches, PitchBalks, PitchBattersAtBat, PitchSaves, PitchHRs, PitchWalks, PitchIntentionalWalks, "
      "PitchHitBatters, PitchSacFlies, PitchSacBunts, PitchGamesPitched, StatClutchHits , StatClutchOpp, "
      "StatSingles, StatDoubles, StatTriples, StatHomeRuns, StatGrandSlams, StatStrikeoutsL, StatStrikeoutsS, "
      "StatHitByPitch, StatStealsAttempted, StatSteals, StatStealOuts, StatAtBats, StatWalks, "
      "StatIntentionalWalks, StatRuns, StatRBIs, StatSacFlies, StatSacBunts, StatLeftOnBase, StatWellHitBalls, "
      "StatHitTo1, StatHitTo2, StatHitTo3, StatHitTo4, StatHitTo5, StatHitTo6, StatHitTo7, StatHitTo8, "
      "StatHitTo9, StatHitTo10, StatInterference, DefPutOuts, DefAssists, DefFieldingErrors, DefDoublePlays, "
      "DefTriplePlays, DefPassedBalls";

// The Stats column of each statistics field (fields 5 to 67), from the column line's names.
QStringList statsColumns()
{
    QStringList names = QString::fromLatin1(STATS_COLUMNS).split(u',').mid(4);
    for (QString& n : names) {
        n = n.trimmed();
        n = n == u"StatClutchOpp"       ? QStringLiteral("StatClutchOps")
            : n == u"StatHomeRuns"      ? QStringLiteral("StatHRs")
            : n == u"DefPutOuts"        ? QStringLiteral("DefPutouts")
            : n == u"DefFieldingErrors" ? QStringLiteral("DefErrors")
                                        : n;
    }
    return names;
}

// A statistics record's values: every field its own number (fields 5 to 67), the two single-precision
// columns 7/3 and 4.5, the second PitchSaves the first's value; or every field 0.
QStringList statsValues(bool numbered)
{
    QStringList values;
    for (int field = 5; field <= 67; ++field) {
        values << (!numbered  ? QStringLiteral("0")
                : field == 8  ? QStringLiteral("2.333333")
                : field == 9  ? QStringLiteral("4.5")
                : field == 21 ? QStringLiteral("14")
                              : QString::number(field));
    }
    return values;
}

QString record(int type, const QStringList& values)
{
    return exchange::recordLine(type, values);
}

class UploadTest : public ::testing::Test
{
protected:
    void exec(const QString& sql, const QVariantList& params = {})
    {
        m_db.db().execute(sql, params);
    }

    // Two Final games: 12, Reds at Blues (both of the North league), won by the Blues; 15 (the
    // service's "0903"), Greens of the South league ("0042") at Reds, a 4-4 tie.
    void SetUp() override
    {
        exec(QStringLiteral("INSERT INTO League (ID, RuvataID, Name, Innings, Comments) VALUES "
                            "(1, '0', ' North League ', 7, 'Spring, 2024' || char(13, 10) || 'A+B'), "
                            "(2, '0042', 'South', 9, NULL)"));
        exec(QStringLiteral("INSERT INTO Team (ID, LeagueID, RuvataID, Name, Coach, City, Scorekeeper, Comments) "
                            "VALUES (1, 1, '0', 'Reds', 'Pat O''Neil', 'Springfield', NULL, '50% \"fun\"'), "
                            "(2, 1, '507', 'Blues', NULL, NULL, NULL, NULL), "
                            "(3, 2, NULL, 'Greens', NULL, NULL, NULL, NULL)"));
        exec(QStringLiteral("INSERT INTO Player (ID, TeamID, RuvataID, Name, FirstName, Num, Pos, Ord, Bats, Throws, "
                            "Sex, \"Desc\", DeleteCode) VALUES "
                            "(1, 1, '0', 'Smith, Jr.', 'John', '07', 6, 1, 'R', 'R', 'M', 'SS', 0), "
                            "(2, 1, '0', 'Jones', NULL, '12', 0, 0, NULL, NULL, NULL, NULL, -1), "
                            "(3, 2, '88', 'Brown', NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, 0), "
                            "(4, 3, '0', 'Garcia', ?, NULL, 0, 0, NULL, NULL, NULL, ?, 0)"),
            {QStringLiteral("Jos\u00e9"), QStringLiteral("\u03a9")});
        exec(QStringLiteral("INSERT INTO Game (ID, RuvataID, WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, "
                            "HLeagueID, AR, HR, Status, WinningTeamID) VALUES "
                            "(12, '0', '2024-05-04', '7:05pm', 1, 1, 2, 1, 3, 5, 'Final', 2), "
                            "(15, '0903', '2024-06-01', NULL, 3, 2, 1, 1, 4, 4, 'Final', 0)"));
        const QStringList columns = statsColumns();
        QStringList marks;
        QVariantList numbered;
        for (int i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
            const int field = i + 5;
            numbered << (field == 8 ? QVariant(double(7.0F / 3.0F)) : field == 9 ? QVariant(4.5) : QVariant(field));
        }
        // PitchSaves is named twice; the insert names each column once.
        QStringList unique;
        QStringList uniqueMarks;
        QVariantList uniqueValues;
        for (int i = 0; i < columns.size(); ++i) {
            if (!unique.contains(columns.at(i))) {
                unique << columns.at(i);
                uniqueMarks << QStringLiteral("?");
                uniqueValues << numbered.at(i);
            }
        }
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID, %1) VALUES (12, 1, 1, %2)")
                 .arg(unique.join(u','), uniqueMarks.join(u',')),
            uniqueValues);
        exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (12, 2, 3), (15, 1, 2), (15, 1, 1)"));
        exec(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs) VALUES (12, 2, 1, 2, 0), "
                            "(12, 1, 2, 1, 2), (12, 1, 1, 1, 1), (15, 3, 1, 1, 4)"));
    }

    // The file for the two games, byte for byte.
    static QByteArray expectedFile()
    {
        const QStringList lines = {
            QStringLiteral("* Section 1.   League"),
            QStringLiteral("*1, LeagueID, LeagueName, Innings, Comments "),
            record(1, {"1", "North League", "7", "Spring%2C 2024%0D%0AA%2BB"}),
            record(1, {"42", "South", "9", ""}),
            QStringLiteral("* Section 2.   Team"),
            QStringLiteral("*2, TeamID, LeagueID, TeamName, Coach, City, Scorekeeper, Comments"),
            record(2, {"507", "1", "Blues", "", "", "", ""}),
            record(2, {"1", "1", "Reds", "Pat O'Neil", "Springfield", "", "50%25 %22fun%22"}),
            record(2, {"3", "42", "Greens", "", "", "", ""}),
            QStringLiteral("* Section 3: Player"),
            QStringLiteral("* 3, PlayerID, LastName, FirstName, Num, TeamID, Pos, Ord, Bats, Throws, Sex, "
                           "Description, Comments"),
            record(3, {"88", "Brown", "", "", "507", "0", "0", "", "", "", "", ""}),
            record(3, {"1", "Smith%2C Jr.", "John", "07", "1", "6", "1", "R", "R", "M", "SS", ""}),
            record(3, {"2", "Jones", "", "12", "1", "0", "0", "", "", "", "", ""}),
            record(3, {"4", "Garcia", QStringLiteral("Jos\u00e9"), "", "3", "0", "0", "", "", "", "?", ""}),
            QStringLiteral("* Section 4: Game"),
            QStringLiteral("* 4, ID, AwayRuns, HomeRuns, DatePlayed, TimePlayed, ALeagueID, ATeamID, HLeagueID, "
                           "HTeamID, WinningTeamID"),
            record(4, {"12", "3", "5", "5/4/2024", "7:05pm", "1", "1", "1", "507", "507"}),
            record(4, {"903", "4", "4", "6/1/2024", "", "42", "3", "1", "1", ""}),
            QStringLiteral("* Section 5: Stats:"),
            QString::fromLatin1(STATS_COLUMNS),
            record(5, QStringList {"12", "507", "88"} + statsValues(false)),
            record(5, QStringList {"12", "1", "1"} + statsValues(true)),
            record(5, QStringList {"0903", "1", "1"} + statsValues(false)),
            record(5, QStringList {"0903", "1", "2"} + statsValues(false)),
            QStringLiteral("* Section 6: Innings"),
            QStringLiteral("* 6, GameID, TeamID, Num, Runs"),
            QStringLiteral("6,\"12\", \"1\", \"1\", \"1\""),
            QStringLiteral("6,\"12\", \"507\", \"1\", \"0\""),
            QStringLiteral("6,\"12\", \"1\", \"2\", \"2\""),
            QStringLiteral("6,\"0903\", \"3\", \"1\", \"4\""),
        };
        QByteArray bytes;
        for (const QString& line : lines) {
            // The Latin-1 letters of the fixture are the same bytes in Windows-1252.
            bytes += line.toLatin1() + "\r\n";
        }
        return bytes;
    }

    QByteArray upload(const std::vector<qint32>& ids, exchange::UploadResult* result = nullptr)
    {
        m_steps.clear();
        const exchange::UploadResult r
            = exchange::writeUpload(m_db.db(), ids, path(), [this](int step, const QString& caption) {
                  m_steps << QString::number(step) + u' ' + caption;
              });
        if (result) {
            *result = r;
        }
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString path() const
    {
        return m_dir.filePath(QStringLiteral("Ruvata.txt"));
    }

    testsupport::TestDb m_db {true};
    QTemporaryDir m_dir;
    QStringList m_steps; // the progress steps of the last upload
};

// Catches a section, record or field out of order, a progress step missed, a league or team written twice, a
// soft-deleted player left out, a comma or quote left in a field, a lost leading zero of a jersey, a tie given a
// winner, a service id not used, a character outside the code page, or a line end other than CR LF.
TEST_F(UploadTest, TwoFinalGamesGiveTheExactFile)
{
    exchange::UploadResult result;
    const QByteArray bytes = upload(exchange::GameSelection {QStringLiteral(",15,12, ")}.gameIds(), &result);
    EXPECT_EQ(result.failure, QString());
    EXPECT_EQ(result.games, 2);
    EXPECT_EQ(bytes.toStdString(), expectedFile().toStdString());
    EXPECT_EQ(m_steps.join(u'|'),
        QStringLiteral(
            "0 Exporting League Information|1 Exporting Team Information|2 Exporting Player Information|"
            "3 Exporting Game Data|4 Exporting Stats ... This may take awhile|5 Final segment being prepared"));
}

std::string faultList(const exchange::UploadTextCheck& check)
{
    QStringList lines;
    for (const auto& f : check.faults) {
        lines << f.what + QStringLiteral(": ") + f.fields.join(QStringLiteral(", "));
    }
    if (!check.failure.isEmpty()) {
        lines << QStringLiteral("failure: ") + check.failure;
    }
    return lines.join(u'\n').toStdString();
}

// Catches a league, team, player or game whose text the code page cannot hold left unnamed (it would
// go out as "?" without a word), a field misnamed, a row named twice or two rows of one name named
// once, or a check that writes a file.
TEST_F(UploadTest, TextsTheCodePageCannotHoldAreNamedBeforeWriting)
{
    EXPECT_EQ(
        faultList(exchange::checkUploadTexts(m_db.db(), {12, 15})), "Player \"Garcia\" of \"Greens\": description");

    exec(QStringLiteral("UPDATE League SET Name = ? WHERE ID = 2"), {QStringLiteral("\u5357 League")});
    exec(QStringLiteral("UPDATE Team SET Coach = ?, Comments = ? WHERE ID = 3"),
        {QStringLiteral("\u674e"), QStringLiteral("\U0001F600")});
    exec(QStringLiteral("UPDATE Player SET Name = ? WHERE ID = 3"), {QStringLiteral("\u5c71\u7530")});
    // A second player of that name on the team is named too.
    exec(QStringLiteral("INSERT INTO Player (ID, TeamID, Name) VALUES (5, 2, ?)"), {QStringLiteral("\u5c71\u7530")});
    exec(QStringLiteral("UPDATE Game SET WhenPlayedTime = ? WHERE ID = 15"), {QStringLiteral("\u4e03\u6642")});
    EXPECT_EQ(faultList(exchange::checkUploadTexts(m_db.db(), {15, 12})),
        QStringLiteral("League \"\u5357 League\": name\n"
                       "Team \"Greens\": coach, comments\n"
                       "Player \"\u5c71\u7530\" of \"Blues\": last name\n"
                       "Player \"\u5c71\u7530\" of \"Blues\": last name\n"
                       "Player \"Garcia\" of \"Greens\": description\n"
                       "Game of 6/1/2024, \"Greens\" at \"Reds\": time played")
            .toStdString());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(faultList(exchange::checkUploadTexts(m_db.db(), {99})), "");
}

// Catches a control character stored by an earlier version (a NUL in a date, a tab in a name, an
// escape in a comment, a C1 code in a jersey) written into the file as it is: the service would
// store it, and a NUL or escape in a record is no text.
TEST_F(UploadTest, NoFieldCarriesAControlCharacter)
{
    exec(QStringLiteral("UPDATE Game SET WhenPlayed = CAST(X'323032342D30352D303400' AS TEXT) WHERE ID = 12"));
    exec(QStringLiteral(
        "UPDATE Team SET Name = 'Re' || char(9) || 'ds', Comments = 'a' || char(27) || 'b' WHERE ID = 1"));
    exec(QStringLiteral("UPDATE Player SET Num = '0' || char(133) || '7' WHERE ID = 1"));
    const QByteArray bytes = upload({12, 15});
    ASSERT_FALSE(bytes.isEmpty());
    for (const QByteArray& line : bytes.split('\n')) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line.at(i));
            EXPECT_FALSE(b < 0x20 && !(b == '\r' && i == line.size() - 1))
                << "byte " << int(b) << " in " << line.toStdString();
        }
    }
    EXPECT_TRUE(bytes.contains("\"Re ds\"")) << bytes.toStdString();
}

// Catches a number or date written in the user's regional form: a decimal comma would cut a field in
// two when the service reads the file.
TEST_F(UploadTest, DecimalCommaLocaleGivesTheSameBytes)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    bool cLocaleSet = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR"}) {
        if (std::setlocale(LC_ALL, name)) {
            cLocaleSet = true;
            break;
        }
    }
    const QByteArray bytes = upload({12, 15});
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    EXPECT_EQ(bytes.toStdString(), expectedFile().toStdString());
    if (!cLocaleSet) {
        std::cout << "[ NOTE ] no C locale with a decimal comma is installed; only Qt's default locale changed\n";
    }
}

// Catches a file written for a selection that names no game, or an existing file touched by it.
TEST_F(UploadTest, SelectionNamingNoGameTouchesNoFile)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("before");
    old.close();
    for (const QString& answer : {QStringLiteral(",, "), QStringLiteral(",99, "), QStringLiteral("12")}) {
        exchange::UploadResult result;
        EXPECT_EQ(upload(exchange::GameSelection {answer}.gameIds(), &result), QByteArray("before"))
            << answer.toStdString();
        EXPECT_EQ(result.games, 0);
        EXPECT_EQ(result.failure, QString());
    }
}

// Catches a pinch hitter's single that the season row or the upload gives to the batter he
// replaced: both read the credits of the game's count.
TEST(UploadOfAScoredGame, PinchHitterSingleIsHisInTheSeasonAndTheFile)
{
    testsupport::ScriptedGame g {testsupport::ScriptedGame::Storage::Memory};
    testsupport::pinchHitSingle(g);
    ASSERT_TRUE(STATCALC::fmAccumulateStats(g.gameId(), true, true));
    const qint32 replaced = g.visitor(QStringLiteral("07"));
    const qint32 pinchHitter = g.visitor(QStringLiteral("88"));

    const auto season = [](qint32 playerId) {
        return APPGLOB::gDatabase
            .queryRows(QStringLiteral("SELECT StatSingles, StatAtBats, StatPlateApp FROM StatsYTD WHERE PlayerID = ? "
                                      "AND Period = 'YTD'"),
                {playerId})
            .value(0);
    };
    EXPECT_EQ(season(pinchHitter), (QVariantList {qint64(1), qint64(1), qint64(1)}));
    EXPECT_EQ(season(replaced), (QVariantList {qint64(0), qint64(0), qint64(0)}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ruvata.txt"));
    ASSERT_EQ(exchange::writeUpload(APPGLOB::gDatabase, {g.gameId()}, path).failure, QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each statistics record: "5," then the game, team and player ids and the statistics, quoted
    // and separated by commas (a comma inside a field is encoded).
    const qsizetype singles = 3 + statsColumns().indexOf(QStringLiteral("StatSingles"));
    std::map<QString, QString> singlesOf;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("5,")) {
            QStringList fields = QString::fromLatin1(line.mid(2).trimmed()).split(u',');
            for (QString& f : fields) {
                f = f.trimmed().remove(u'"');
            }
            singlesOf[fields.value(2)] = fields.value(singles);
        }
    }
    EXPECT_EQ(singlesOf[QString::number(pinchHitter)], QStringLiteral("1"));
    EXPECT_EQ(singlesOf[QString::number(replaced)], QStringLiteral("0"));
}

// Catches the upload written through a link to the database: with "Ruvata.txt" a symbolic or a hard
// link to it, the database would be cut to the upload's text and every league, team and game lost.
TEST_F(UploadTest, LinkToTheDatabaseIsRefusedAndTheDatabaseSurvives)
{
    platform::setWorkingDatabase(m_db.path());
    QFile db(m_db.path());
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray before = db.readAll();
    db.close();
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        const QByteArray from = QFile::encodeName(m_db.path());
        const QByteArray to = QFile::encodeName(path());
        ASSERT_EQ(hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0);

        exchange::UploadResult result;
        upload({12, 15}, &result);
        EXPECT_EQ(result.failure,
            QDir::toNativeSeparators(path())
                + QStringLiteral(
                    " is the Tallyvane database, its journal or a link to one of them; it is not written."));
        EXPECT_EQ(result.games, 0);
        ASSERT_TRUE(db.open(QIODevice::ReadOnly));
        EXPECT_EQ(db.readAll(), before);
        db.close();
        EXPECT_EQ(m_db.db().queryValue(QStringLiteral("SELECT count(*) FROM Game")).toInt(), 2);
        ASSERT_TRUE(QFile::remove(path()));
    }
    platform::setWorkingDatabase({});
}

struct Refusal
{
    const char* name;
    const char* change;
    const char* failure;
};

class UploadRefusalTest : public UploadTest, public ::testing::WithParamInterface<Refusal>
{
};

// Catches a partial file left behind when an id cannot be written or a game names a league or team
// that is gone.
TEST_P(UploadRefusalTest, RefusedUploadLeavesNoFile)
{
    exec(QString::fromLatin1(GetParam().change));
    exchange::UploadResult result;
    const QByteArray bytes = upload({12, 15, 40000}, &result);
    EXPECT_EQ(result.failure, QString::fromLatin1(GetParam().failure));
    EXPECT_EQ(result.games, 0);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

INSTANTIATE_TEST_SUITE_P(Upload,
    UploadRefusalTest,
    ::testing::Values(Refusal {"PlayerIdBeyond16Bits",
                          "UPDATE Player SET RuvataID = '40000' WHERE ID = 4",
                          "Player 4 cannot be sent: its id \"40000\" is not a whole number from -32768 to 32767."},
        Refusal {"ServiceIdHoldingMoreThanANumber",
            "UPDATE Team SET RuvataID = '7b' WHERE ID = 3",
            "Team 3 cannot be sent: its id \"7b\" is not a whole number from -32768 to 32767."},
        Refusal {"MissingLeague",
            "DELETE FROM League WHERE ID = 2",
            "Game 15 names visiting league 2, which does not exist."},
        Refusal {"MissingTeam", "DELETE FROM Team WHERE ID = 2", "Game 12 names home team 2, which does not exist."},
        Refusal {"InningOfAMissingTeam",
            "UPDATE Inning SET TeamID = 9 WHERE Runs = 4",
            "An inning of game 15 names team 9, which does not exist."},
        Refusal {"GameKeyBeyond16Bits",
            "UPDATE Game SET ID = 40000, RuvataID = '0' WHERE ID = 15",
            "Game 40000 cannot be sent: its id \"40000\" is not a whole number from -32768 to 32767."}),
    [](const ::testing::TestParamInfo<Refusal>& row) { return std::string(row.param.name); });

struct LeftOutCase
{
    const char* name;
    const char* change; // statements separated by ";"
    std::vector<const char*> gamesWritten; // the game records' ids, in file order
    const char* absent; // the text that no record of the file holds (the row left out); nullptr for none
    const char* leftOut; // the rows and games left out, one a line
};

void PrintTo(const LeftOutCase& c, std::ostream* os)
{
    *os << c.name;
}

class UploadLeftOutTest : public UploadTest, public ::testing::WithParamInterface<LeftOutCase>
{
};

// Catches a row without service id whose number here is a held row's service id sent under that
// number (the service would take the one's result for the other's), the whole upload refused for it
// (a dead end: no window gives a row a service id), a game sent without the row it names, and the
// check and the writing disagreeing on what goes out.
TEST_P(UploadLeftOutTest, ClashingRowsAndTheirGamesAreLeftOutAndTheRestWritten)
{
    const LeftOutCase& c = GetParam();
    // A third game that no clash of the table touches unless it names the row: Greens at Blues,
    // both of the South league.
    exec(QStringLiteral("INSERT INTO Game (ID, RuvataID, WhenPlayed, WhenPlayedTime, ATeamID, ALeagueID, HTeamID, "
                        "HLeagueID, AR, HR, Status, WinningTeamID) VALUES "
                        "(20, '0', '2024-06-08', '1:00 PM', 3, 2, 2, 2, 1, 2, 'Final', 2)"));
    exec(QStringLiteral("INSERT INTO Stats (GameID, TeamID, PlayerID) VALUES (20, 2, 3)"));
    for (const QString& sql : QString::fromLatin1(c.change).split(u';', Qt::SkipEmptyParts)) {
        exec(sql);
    }
    const QStringList expectedLeftOut = QString::fromLatin1(c.leftOut).split(u'\n', Qt::SkipEmptyParts);

    const exchange::UploadTextCheck check = exchange::checkUploadTexts(m_db.db(), {12, 15, 20});
    EXPECT_EQ(check.failure, QString());
    EXPECT_EQ(check.leftOut.join(u'\n').toStdString(), expectedLeftOut.join(u'\n').toStdString());

    exchange::UploadResult result;
    const QByteArray bytes = upload({12, 15, 20}, &result);
    EXPECT_EQ(result.failure, QString());
    EXPECT_EQ(result.leftOut, check.leftOut);
    EXPECT_EQ(result.games, int(c.gamesWritten.size()));
    QStringList games;
    QStringList expectedGames;
    for (const char* id : c.gamesWritten) {
        expectedGames << QString::fromLatin1(id);
    }
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith("4,")) {
            games << QString::fromLatin1(line.split(',').value(1)).remove(u'"');
        }
        if (c.absent) {
            EXPECT_FALSE(!line.startsWith("*") && line.contains(c.absent)) << line.toStdString();
        }
    }
    EXPECT_EQ(games, expectedGames);
    // Every statistics and inning record is of a game the file holds.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith("5,") || line.startsWith("6,")) {
            // These records write the game's id as stored ("0903"), the game record as a number.
            const QString game = QString::fromLatin1(line.split(',').value(1)).remove(u'"');
            EXPECT_TRUE(expectedGames.contains(QString::number(game.toInt()))) << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Upload,
    UploadLeftOutTest,
    ::testing::Values(LeftOutCase {"NoClashWritesAll", "", {"12", "903", "20"}, nullptr, ""},
        LeftOutCase {"League",
            "UPDATE League SET RuvataID = '1' WHERE ID = 2",
            {"20"},
            "North League",
            "League \"North League\" was left out: it has no service id, and its number here, 1, is the "
            "service's league id of League \"South\".\n"
            "Game of 5/4/2024, \"Reds\" at \"Blues\" was left out: it names League \"North League\".\n"
            "Game of 6/1/2024, \"Greens\" at \"Reds\" was left out: it names League \"North League\"."},
        LeftOutCase {"Team",
            "UPDATE Team SET RuvataID = '3' WHERE ID = 2",
            {"12"},
            "Greens",
            "Team \"Greens\" was left out: it has no service id, and its number here, 3, is the service's team "
            "id of Team \"Blues\".\n"
            "Game of 6/1/2024, \"Greens\" at \"Reds\" was left out: it names Team \"Greens\".\n"
            "Game of 6/8/2024, \"Greens\" at \"Blues\" was left out: it names Team \"Greens\"."},
        LeftOutCase {"PlayerWithoutStatistics",
            "UPDATE Player SET RuvataID = '004' WHERE ID = 3",
            {"12", "903", "20"},
            "Garcia",
            "Player \"Garcia\" of \"Greens\" was left out: he has no service id, and his number here, 4, is the "
            "service's player id of Player \"Brown\" of \"Blues\"."},
        LeftOutCase {"PlayerWithStatistics",
            "UPDATE Player SET RuvataID = '1' WHERE ID = 3",
            {"20"},
            "Smith",
            "Player \"Smith, Jr.\" of \"Reds\" was left out: he has no service id, and his number here, 1, is "
            "the service's player id of Player \"Brown\" of \"Blues\".\n"
            "Game of 5/4/2024, \"Reds\" at \"Blues\" was left out: it holds the statistics of Player "
            "\"Smith, Jr.\" of \"Reds\".\n"
            "Game of 6/1/2024, \"Greens\" at \"Reds\" was left out: it holds the statistics of Player "
            "\"Smith, Jr.\" of \"Reds\"."},
        LeftOutCase {"DeletedPlayer",
            "UPDATE Player SET RuvataID = '2' WHERE ID = 3",
            {"12", "20"},
            "Jones",
            "Player \"Jones\" of \"Reds\" was left out: he has no service id, and his number here, 2, is the "
            "service's player id of Player \"Brown\" of \"Blues\".\n"
            "Game of 6/1/2024, \"Greens\" at \"Reds\" was left out: it holds the statistics of Player "
            "\"Jones\" of \"Reds\"."},
        LeftOutCase {"TradedPlayer",
            "UPDATE Player SET RuvataID = '1' WHERE ID = 3; UPDATE Player SET TeamID = 3 WHERE ID = 1",
            {"20"},
            "Smith",
            "Player \"Smith, Jr.\" of \"Greens\" was left out: he has no service id, and his number here, 1, is "
            "the service's player id of Player \"Brown\" of \"Blues\".\n"
            "Game of 5/4/2024, \"Reds\" at \"Blues\" was left out: it holds the statistics of Player "
            "\"Smith, Jr.\" of \"Greens\".\n"
            "Game of 6/1/2024, \"Greens\" at \"Reds\" was left out: it holds the statistics of Player "
            "\"Smith, Jr.\" of \"Greens\"."},
        LeftOutCase {"Game",
            "UPDATE Game SET RuvataID = '12' WHERE ID = 15",
            {"12", "20"},
            nullptr,
            "Game of 5/4/2024, \"Reds\" at \"Blues\" was left out: it has no service id, and its number here, "
            "12, is the service's game id of Game of 6/1/2024, \"Greens\" at \"Reds\"."}),
    [](const ::testing::TestParamInfo<LeftOutCase>& row) { return std::string(row.param.name); });

// Catches a file written when every selected game is left out, or the refusal not naming why.
TEST_F(UploadTest, EveryGameLeftOutWritesNothing)
{
    exec(QStringLiteral("UPDATE Team SET RuvataID = '1' WHERE ID = 2"));
    const QString why = QStringLiteral(
        "Team \"Reds\" was left out: it has no service id, and its number here, 1, is the service's team id of "
        "Team \"Blues\".\r\n"
        "Game of 5/4/2024, \"Reds\" at \"Blues\" was left out: it names Team \"Reds\".\r\n"
        "Game of 6/1/2024, \"Greens\" at \"Reds\" was left out: it names Team \"Reds\".\r\n"
        "No selected game can be sent: nothing was written.");
    EXPECT_EQ(exchange::checkUploadTexts(m_db.db(), {12, 15}).failure.toStdString(), why.toStdString());
    exchange::UploadResult result;
    EXPECT_TRUE(upload({12, 15}, &result).isEmpty());
    EXPECT_EQ(result.failure.toStdString(), why.toStdString());
    EXPECT_EQ(result.games, 0);
    EXPECT_FALSE(QFile::exists(path()));
}

} // namespace
