#include "reports/ReportImport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ReportFixture.h"
#include "frame/AppGlob.h"
#include "pagerun/PageModel.h"
#include "platform/dao/Database.h"
#include "reports/LeagueReport.h"
#include "reports/ReportPreview.h"
#include "support/HostileJournal.h"
#include "support/TimeBound.h"

namespace {

using reportstest::ReportFixture;

const QString LAYOUTS_TABLE = QStringLiteral(
    "CREATE TABLE CustomReports (ReportID INTEGER PRIMARY KEY, Name TEXT, Type TEXT, FontName TEXT, FontSize, "
    "ColumnWidth, Orientation, LPP, Header1 TEXT, Header2 TEXT)");
// Without a key, so that ids may repeat or hold text.
const QString LOOSE_LAYOUTS_TABLE = QStringLiteral(
    "CREATE TABLE CustomReports (ReportID, Name TEXT, Type TEXT, FontName TEXT, FontSize, ColumnWidth, Orientation, "
    "LPP, Header1 TEXT, Header2 TEXT)");
const QString COLUMNS_TABLE
    = QStringLiteral("CREATE TABLE Columns (ReportID, \"Column\", Col_StatisticID, Caption, DecPositions)");

// Two good layouts: a portrait statistics layout (size 10, 40 lines) whose columns name At Bats and
// Hits, the user formula 200 of the working database, a statistic that does not exist and the team
// statistic Bats; and a landscape team layout without size and lines per page, with Bats and Comment.
const QStringList GOOD_FILE {LAYOUTS_TABLE,
    COLUMNS_TABLE,
    QStringLiteral("INSERT INTO CustomReports VALUES (5, 'Imported Batting', 'Statistics', 'Arial', 10, 0.5, 1, 40, "
                   "'Batting', 'From afar'), (6, 'Imported Roster', 'Team', 'Times', 0, 0.75, 2, 0, 'Roster', NULL)"),
    QStringLiteral("INSERT INTO Columns VALUES (5, 1, 1, 'AB', 0), (5, 2, 4, 'H', 0), (5, 3, 200, 'HR', 3), "
                   "(5, 4, 9999, 'X', 0), (5, 5, 90, 'B', 0), (6, 1, 90, 'Bats', 0), (6, 2, 87, 'Notes', NULL), "
                   "(77, 1, 1, 'AB', 0)")};

class ReportImportTest : public ::testing::Test
{
protected:
    QString path() const
    {
        return m_dir.filePath(QStringLiteral("Report.New"));
    }

    void makeFile(const QStringList& statements) const
    {
        dao::Database file;
        file.open(path(), dao::Database::Mode::Create);
        for (const QString& sql : statements) {
            file.execute(sql);
        }
    }

    static QVariantList count(const QString& sql)
    {
        return {APPGLOB::gDatabase.queryValue(sql)};
    }

    // The layouts and columns of the working database, as text, to see that nothing changed.
    static QString snapshot()
    {
        return APPGLOB::gDatabase
            .queryValue(QStringLiteral(
                "SELECT group_concat(x, '|') FROM (SELECT ReportID || Name || FontSize || LPP AS x FROM "
                "CustomReports UNION ALL SELECT ReportID || \"Column\" || col_statisticid FROM Columns)"))
            .toString();
    }

    ReportFixture m_fixture;
    QTemporaryDir m_dir;
};

// Catches a journal beside the report file that names a super-journal: reading the file deleted
// the file it names while the import reported the layouts added. Refused in words, nothing added,
// the named file unchanged.
TEST_F(ReportImportTest, AJournalNamingAnotherFileIsRefused)
{
    makeFile(GOOD_FILE);
    const QString named = m_dir.filePath(QStringLiteral("kept.txt"));
    {
        QFile f(named);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a file of the user's");
    }
    ASSERT_TRUE(testsupport::writeHostileJournal(path() + QStringLiteral("-journal"), QFile::encodeName(named)));
    const QString before = snapshot();

    const reports::ReportImportResult result = reports::importReportFile(APPGLOB::gDatabase, path());

    EXPECT_TRUE(result.refused.contains(QStringLiteral("names another file"))) << result.refused.toStdString();
    EXPECT_EQ(result.layouts, 0);
    EXPECT_EQ(snapshot(), before);
    QFile f(named);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a file of the user's"));
}

// Catches file ids written into the working database, a layout or its columns not added, FontSize
// and LPP left at 0 or a value out of range written, a user formula's or a team statistic's id
// copied into a statistics layout, a missing statistic kept, columns of no layout of the file read,
// dropped columns not named, and the file left attached.
TEST_F(ReportImportTest, TwoLayoutsAreAddedUnderNewIdsWithTheirColumns)
{
    makeFile(GOOD_FILE);
    const qint64 before
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(ReportID) FROM CustomReports")).toLongLong();

    const reports::ReportImportResult result = reports::importReportFile(APPGLOB::gDatabase, path());

    EXPECT_TRUE(result.refused.isEmpty()) << result.refused.toStdString();
    EXPECT_EQ(result.layouts, 2);
    EXPECT_EQ(result.columns, 4);
    EXPECT_EQ(result.dropped,
        (QStringList {QStringLiteral("\"Imported Batting\" column 3 (statistic 200)"),
            QStringLiteral("\"Imported Batting\" column 4 (statistic 9999)"),
            QStringLiteral("\"Imported Batting\" column 5 (statistic 90)")}));
    EXPECT_EQ(
        APPGLOB::gDatabase
            .queryValue(
                QStringLiteral(
                    "SELECT group_concat(ReportID || ':' || Name || ':' || Type || ':' || FontName || ':' || "
                    "FontSize || ':' || ColumnWidth || ':' || Orientation || ':' || LPP || ':' || Header1 || ':' || "
                    "Header2, '|') FROM (SELECT * FROM CustomReports WHERE ReportID > ? ORDER BY ReportID)"),
                {before})
            .toString(),
        QStringLiteral("%1:Imported Batting:Statistics:Arial:10:0.5:1:40:Batting:From afar|"
                       "%2:Imported Roster:Team:Times:12:0.75:2:35:Roster:")
            .arg(before + 1)
            .arg(before + 2));
    EXPECT_EQ(
        APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT group_concat(ReportID || ':' || \"Column\" || ':' || "
                                       "col_statisticid || ':' || Caption || ':' || decpositions, '|') FROM "
                                       "(SELECT * FROM Columns WHERE ReportID > ? ORDER BY ReportID, \"Column\")"),
                {before})
            .toString(),
        QStringLiteral("%1:1:1:AB:0|%1:2:4:H:0|%2:1:90:Bats:0|%2:2:87:Notes:0").arg(before + 1).arg(before + 2));
    EXPECT_EQ(APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT count(*) FROM pragma_database_list")).toInt(),
        APPGLOB::gDatabase
            .queryValue(QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name <> "
                                       "'reportnew'"))
            .toInt());

    // A second import adds the layouts once more beside the first.
    EXPECT_EQ(reports::importReportFile(APPGLOB::gDatabase, path()).layouts, 2);
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT count(*) FROM CustomReports WHERE Name = 'Imported Roster'"))
                  .toInt(),
        2);
}

// Catches a size and line count whose lines print over one another taken from the file as they
// stand: the lines are cut to the most that fit, and a size too large for the fewest lines is cut.
TEST_F(ReportImportTest, SizeAndLinesThatCannotFitThePageAreClamped)
{
    makeFile({LAYOUTS_TABLE,
        COLUMNS_TABLE,
        QStringLiteral(
            "INSERT INTO CustomReports VALUES (1, 'Dense', 'Statistics', 'Arial', 12, 0.5, 1, 100, 'A', ''), "
            "(2, 'Dense Wide', 'Statistics', 'Arial', 12, 0.5, 2, 100, 'A', ''), "
            "(3, 'Huge', 'Boxscore', 'Arial', 72, 0.5, 1, 10, 'A', ''), "
            "(4, 'Fits', 'Team', 'Arial', 12, 0.75, 1, 57, 'A', '')")});
    const qint64 before
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(ReportID) FROM CustomReports")).toLongLong();
    EXPECT_EQ(reports::importReportFile(APPGLOB::gDatabase, path()).layouts, 4);
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT group_concat(Name || ':' || FontSize || ':' || LPP, '|') FROM "
                                             "(SELECT * FROM CustomReports WHERE ReportID > ? ORDER BY ReportID)"),
                      {before})
                  .toString(),
        QStringLiteral("Dense:12:57|Dense Wide:12:40|Huge:40:10|Fits:12:57"));
}

// Catches a layout from another installation printed as it stands although the designer here
// refuses it: columns narrower than any figure (30 landscape columns 0.05 inches apart) and more
// columns than fit beside the names (six of 1.5 inches) print readably with what fits: no type
// below 5 points, no figures less than a blank apart, nothing past the paper.
TEST_F(ReportImportTest, LayoutsThatCannotReadPrintWithWhatFits)
{
    QString columns;
    for (int column = 1; column <= 30; ++column) {
        columns += QStringLiteral("%1(1, %2, %3, 'C%2', 0)")
                       .arg(column > 1 ? QStringLiteral(", ") : QString())
                       .arg(column)
                       .arg(column % 2 == 0 ? 1 : 4);
    }
    makeFile({LAYOUTS_TABLE,
        COLUMNS_TABLE,
        QStringLiteral(
            "INSERT INTO CustomReports VALUES (1, 'Narrow', 'Statistics', 'Arial', 12, 0.05, 2, 35, 'A', ''), "
            "(2, 'Crowded', 'Statistics', 'Arial', 12, 1.5, 1, 55, 'A', '')"),
        QStringLiteral("INSERT INTO Columns VALUES ") + columns
            + QStringLiteral(", (2, 1, 1, 'AB', 0), (2, 2, 4, 'H', 0), (2, 3, 1, 'AB', 0), (2, 4, 4, 'H', 0), "
                             "(2, 5, 1, 'AB', 0), (2, 6, 4, 'H', 0)")});
    const qint64 before
        = APPGLOB::gDatabase.queryValue(QStringLiteral("SELECT max(ReportID) FROM CustomReports")).toLongLong();
    EXPECT_EQ(reports::importReportFile(APPGLOB::gDatabase, path()).layouts, 2);
    for (const qint64 id : {before + 1, before + 2}) {
        SCOPED_TRACE(id);
        reports::ReportState state
            = reportstest::stateFor(reports::leagueStatsRequest(1, QStringLiteral("League")), qint32(id));
        m_fixture.clearLaunches();
        EXPECT_EQ(reports::previewReport(APPGLOB::gDatabase, state), reports::PreviewOutcome::Printed);
        QFile file(APPGLOB::gsPrtFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString markup = pagerun::decodeMarkup(file.readAll());
        const QStringList faults = pagerun::layoutFaults(pagerun::layoutMarkup(markup));
        EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 12).join(u'\n').toStdString();
        EXPECT_TRUE(markup.contains(QStringLiteral("Maximilian Lo~"))) << markup.toStdString();
    }
}

// Catches a layout's font stored as a file wrote it, with its foundry or as a list, which the
// layout window never stores and which resolved to another face than the print program draws: each
// is stored as the window stores a family, a family name alone, the first of a list that the
// machine has (the first named where it has none).
TEST_F(ReportImportTest, FontNamesAreStoredAsTheLayoutWindowStoresThem)
{
    makeFile({LAYOUTS_TABLE,
        COLUMNS_TABLE,
        QStringLiteral("INSERT INTO CustomReports VALUES (1, 'A', 'Team', 'DejaVu Sans [PfEd]', 12, 1, 1, 40, '', ''), "
                       "(2, 'B', 'Team', 'Courier New, Arial', 12, 1, 1, 40, '', ''), "
                       "(3, 'C', 'Team', '\"DejaVu Sans Mono\", Arial', 12, 1, 1, 40, '', ''), "
                       "(4, 'D', 'Team', 'Arial, DejaVu Serif', 12, 1, 1, 40, '', ''), "
                       "(5, 'E', 'Team', '  Times New Roman  ', 12, 1, 1, 40, '', '')")});
    EXPECT_EQ(reports::importReportFile(APPGLOB::gDatabase, path()).layouts, 5);
    EXPECT_EQ(APPGLOB::gDatabase
                  .queryValue(QStringLiteral("SELECT group_concat(FontName, '|') FROM (SELECT FontName FROM "
                                             "CustomReports WHERE Name IN ('A', 'B', 'C', 'D', 'E') ORDER BY Name)"))
                  .toString()
                  .toStdString(),
        "DejaVu Sans|Courier New|DejaVu Sans Mono|DejaVu Serif|Times New Roman");
}

// A report definition file whose stored schema no longer reads: the text of one definition overwritten.
QByteArray damagedSchema()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.New"));
    {
        dao::Database file;
        file.open(path, dao::Database::Mode::Create);
        for (const QString& sql : GOOD_FILE) {
            file.execute(sql);
        }
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf("CREATE TABLE Columns");
    if (at >= 0) {
        bytes.replace(at, 6, QByteArray("\xff\xfe\xfd\xfc\xfb\xfa"));
    }
    return bytes;
}

struct BadFile
{
    const char* name;
    QStringList statements; // empty: the file is written as raw bytes
    QByteArray bytes;
    QString reason; // a part of the refusal
};

// Catches a damaged or hostile file that writes anything (the check must read the whole file
// before the first layout is added: the last row is the bad one where it can be), a refusal that
// does not say why, and an attach of a missing path that creates the file.
TEST_F(ReportImportTest, ADamagedOrHostileFileChangesNothingAndSaysWhy)
{
    const QString goodLayout = QStringLiteral(
        "INSERT INTO CustomReports VALUES (1, 'Good', 'Statistics', 'Arial', 12, 0.5, 1, 55, 'A', 'B')");
    const auto layout = [](const QString& values) -> QString {
        return QStringLiteral("INSERT INTO CustomReports VALUES (") + values + u')';
    };
    const QList<BadFile> cases {
        {"no layouts table", {COLUMNS_TABLE}, {}, QStringLiteral("has no table CustomReports")},
        {"no columns table", {LAYOUTS_TABLE}, {}, QStringLiteral("has no table Columns")},
        {"a field missing",
            {LAYOUTS_TABLE, QStringLiteral("CREATE TABLE Columns (ReportID, \"Column\", Col_StatisticID, Caption)")},
            {},
            QStringLiteral("Columns has no column DecPositions")},
        {"a recursive view for the layouts",
            {QStringLiteral("CREATE VIEW CustomReports AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                            "FROM n) SELECT i AS ReportID, 'x' AS Name, 'Team' AS Type, 'Arial' AS FontName, 12 AS "
                            "FontSize, 0.5 AS ColumnWidth, 1 AS Orientation, 55 AS LPP, '' AS Header1, '' AS "
                            "Header2 FROM n"),
                COLUMNS_TABLE},
            {},
            QStringLiteral("it holds views or triggers (view CustomReports)")},
        {"a trigger",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Columns BEGIN DELETE FROM Columns; END")},
            {},
            QStringLiteral("(trigger wipe)")},
        {"a computed field",
            {LAYOUTS_TABLE,
                QStringLiteral("CREATE TABLE Columns (ReportID, \"Column\", Col_StatisticID, Caption, DecPositions "
                               "GENERATED ALWAYS AS (length(hex(zeroblob(1000000)))))")},
            {},
            QStringLiteral("its table Columns computes column DecPositions")},
        {"an id declared as text",
            {QString(LAYOUTS_TABLE)
                    .replace(QStringLiteral("ReportID INTEGER PRIMARY KEY"), QStringLiteral("ReportID TEXT")),
                COLUMNS_TABLE},
            {},
            QStringLiteral("declares column ReportID as TEXT, where it holds a whole number")},
        {"a text id",
            {LOOSE_LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                layout(QStringLiteral("'two', 'Bad', 'Team', 'Arial', 12, 0.5, 1, 55, 'A', 'B'"))},
            {},
            QStringLiteral("CustomReports row 2: ReportID is not a whole number")},
        {"an id beyond 32 bits",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                layout(QStringLiteral("4294967296, 'Bad', 'Team', 'Arial', 12, 0.5, 1, 55, 'A', 'B'"))},
            {},
            QStringLiteral("ReportID 4294967296 is outside 1 to 2147483647")},
        {"a name too long",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                layout(QStringLiteral("2, '%1', 'Team', 'Arial', 12, 0.5, 1, 55, 'A', 'B'").arg(QString(31, u'N')))},
            {},
            QStringLiteral("Name is longer than 30 characters")},
        {"a sub-caption too long",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Team', 'Arial', 12, 0.5, 1, 55, 'A', '%1'").arg(QString(51, u'S')))},
            {},
            QStringLiteral("Header2 is longer than 50 characters")},
        {"an unknown type",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Sheet', 'Arial', 12, 0.5, 1, 55, 'A', ''"))},
            {},
            QStringLiteral("Type \"Sheet\" is none of")},
        {"an orientation of 3",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Team', 'Arial', 12, 0.5, 3, 55, 'A', ''"))},
            {},
            QStringLiteral("Orientation 3 is outside 1 to 2")},
        {"a column width as text",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Team', 'Arial', 12, 'wide', 1, 55, 'A', ''"))},
            {},
            QStringLiteral("ColumnWidth is not a number")},
        {"a quote in the font",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Team', 'Ari\"al} LPP=1', 12, 0.5, 1, 55, 'A', ''"))},
            {},
            QStringLiteral("FontName holds a quote or a brace")},
        // Every text of a layout is one line: the print program's set-up line and the printed lines
        // would break.
        {"a font name on two lines",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Team', 'Arial' || char(13, 10) || 'Bold', 12, 0.5, 1, 55, 'A', ''"))},
            {},
            QStringLiteral("FontName holds a control character")},
        {"a tab in a name",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad' || char(9) || 'Tab', 'Team', 'Arial', 12, 0.5, 1, 55, 'A', ''"))},
            {},
            QStringLiteral("Name holds a control character")},
        {"a NUL in a heading",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                layout(QStringLiteral("2, 'Bad', 'Team', 'Arial', 12, 0.5, 1, 55, CAST(X'410042' AS TEXT), ''"))},
            {},
            QStringLiteral("Header1 holds a control character")},
        {"a C1 code in a caption",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                QStringLiteral("INSERT INTO Columns VALUES (1, 1, 1, 'A' || char(133), 0)")},
            {},
            QStringLiteral("Caption holds a control character")},
        {"a twice-used id",
            {LOOSE_LAYOUTS_TABLE, COLUMNS_TABLE, goodLayout, goodLayout},
            {},
            QStringLiteral("ReportID 1 is used twice")},
        {"a column past the slots",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                QStringLiteral("INSERT INTO Columns VALUES (1, 21, 1, 'AB', 0)")},
            {},
            QStringLiteral("Columns row 1: Column 21 is outside 1 to 20")},
        {"a position used twice",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                QStringLiteral("INSERT INTO Columns VALUES (1, 2, 1, 'AB', 0), (1, 2, 4, 'H', 0)")},
            {},
            QStringLiteral("layout \"Good\" has column 2 twice")},
        {"a caption too long",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                QStringLiteral("INSERT INTO Columns VALUES (1, 1, 1, 'ABCDE', 0)")},
            {},
            QStringLiteral("Caption is longer than 4 characters")},
        {"a caption as bytes",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                QStringLiteral("INSERT INTO Columns VALUES (1, 1, 1, x'4142', 0)")},
            {},
            QStringLiteral("Caption is not a text")},
        {"seven decimals",
            {LAYOUTS_TABLE, COLUMNS_TABLE, goodLayout, QStringLiteral("INSERT INTO Columns VALUES (1, 1, 1, 'AB', 7)")},
            {},
            QStringLiteral("DecPositions 7 is outside 0 to 3")},
        {"an absurd statistic id",
            {LAYOUTS_TABLE,
                COLUMNS_TABLE,
                goodLayout,
                QStringLiteral("INSERT INTO Columns VALUES (1, 1, -5, 'AB', 0)")},
            {},
            QStringLiteral("Col_StatisticID -5 is outside")},
        {"not a database",
            {},
            QByteArray("Report layouts\r\nAB,H,R\r\n"),
            QStringLiteral("is not a report definition")},
        {"an empty file", {}, QByteArray(), QStringLiteral("is not a report definition")},
        {"a damaged database",
            {},
            QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\x7f'),
            QStringLiteral("cannot be imported: it is")},
        // SQLite quotes the damaged schema's bytes in its own message: the refusal says it in words.
        {"a damaged schema", {}, damagedSchema(), QStringLiteral("cannot be imported: it is damaged.")},
    };
    const QString before = snapshot();
    // A file that keeps a query busy for ever must be refused, not hang the program.
    const testsupport::TimeBound bound(std::chrono::seconds(120), "report file checks");
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        QFile::remove(path());
        if (bad.statements.isEmpty()) {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bad.bytes);
        } else {
            makeFile(bad.statements);
        }
        const reports::ReportImportResult result = reports::importReportFile(APPGLOB::gDatabase, path());
        EXPECT_TRUE(result.refused.contains(bad.reason)) << result.refused.toStdString();
        EXPECT_FALSE(result.refused.contains(QChar::ReplacementCharacter)) << result.refused.toStdString();
        EXPECT_EQ(result.layouts, 0);
        EXPECT_EQ(snapshot(), before);
    }

    QFile::remove(path());
    const reports::ReportImportResult missing = reports::importReportFile(APPGLOB::gDatabase, path());
    EXPECT_TRUE(missing.refused.startsWith(QStringLiteral("There is no file"))) << missing.refused.toStdString();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(snapshot(), before);
}

// Catches a report file opened in place: one kept in write-ahead-log mode (closed cleanly by another
// program) left files beside it, which read-only media refuse, and a journal that cannot be used
// answered in SQLite's words. It is read through a private copy; nothing beside it changes.
TEST_F(ReportImportTest, AFileInLogModeIsReadWithNothingBesideIt)
{
    makeFile(GOOD_FILE);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const reports::ReportImportResult result = reports::importReportFile(APPGLOB::gDatabase, path());
    EXPECT_EQ(result.refused.toStdString(), "");
    EXPECT_EQ(result.layouts, 2);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);

    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Report.New-wal")));
    const reports::ReportImportResult refused = reports::importReportFile(APPGLOB::gDatabase, path());
    EXPECT_EQ(refused.refused.toStdString(),
        QStringLiteral("The file %1 cannot be imported: its write-ahead log (%1-wal) is not a file, and SQLite "
                       "cannot use it.")
            .arg(path())
            .toStdString());
}

} // namespace
