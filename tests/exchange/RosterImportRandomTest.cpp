#include <random>

#include <gtest/gtest.h>

#include "TableDump.h"
#include "exchange/RecordReader.h"
#include "exchange/RosterImport.h"
#include "support/TestDb.h"

namespace {

// A valid download: leagues, teams, players and games that name each other.
QByteArray seasonFile()
{
    QByteArray file("*1 League ID,Name,Innings,Comments\r\n");
    for (int l = 1; l <= 2; ++l) {
        file += QStringLiteral("1,\"%1\",\"League+%1\",\"7\",\"50%25 done%2C more\"\r\n").arg(l).toLatin1();
    }
    for (int t = 1; t <= 4; ++t) {
        file += QStringLiteral("2,\"00%1\",\"%2\",\"Team %1\",\"Coach\",\"City\",\"Keeper\",\"\"\r\n")
                    .arg(t)
                    .arg(1 + t % 2)
                    .toLatin1();
    }
    for (int p = 1; p <= 12; ++p) {
        file += QStringLiteral("3,\"%1\",\"Last%1\",\"First\",\"0%2\",\"%3\",\"%4\",\"%5\",\"R\",\"L\",\"M\"\r\n")
                    .arg(100 + p)
                    .arg(p % 10)
                    .arg(1 + p % 4)
                    .arg(p % 9)
                    .arg(p % 10)
                    .toLatin1();
    }
    for (int g = 1; g <= 6; ++g) {
        file += QStringLiteral(
            "4,\"%1\",\"%2\",\"%3\",\"5/%4/2026\",\"7:00 PM\",\"1\",\"%5\",\"2\",\"%6\",\"%7\",\"Park\"\r\n")
                    .arg(900 + g)
                    .arg(g % 4)
                    .arg(g % 3)
                    .arg(g)
                    .arg(1 + g % 4)
                    .arg(1 + (g + 1) % 4)
                    .arg(g % 2 == 0 ? 0 : 1 + g % 4)
                    .toLatin1();
    }
    return file;
}

// Damages a file the ways a download gets damaged or forged: bytes changed, dropped or inserted
// (quotes, commas, percent signs, line ends, control and high bytes), lines cut, doubled or swapped,
// a field blown up.
QByteArray mutate(QByteArray file, std::mt19937& rng)
{
    static const char interesting[]
        = {'"', ',', '%', '+', '\r', '\n', '\0', '\x01', '\x7f', '\x81', '\xff', '9', '*', ' '};
    const int steps = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int s = 0; s < steps && !file.isEmpty(); ++s) {
        const auto at = qsizetype(std::uniform_int_distribution<qsizetype>(0, file.size() - 1)(rng));
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
        case 0:
            file[at] = char(std::uniform_int_distribution<int>(0, 255)(rng));
            break;
        case 1:
            file[at] = interesting[std::uniform_int_distribution<size_t>(0, sizeof(interesting) - 1)(rng)];
            break;
        case 2:
            file.remove(at, std::uniform_int_distribution<qsizetype>(1, 40)(rng));
            break;
        case 3:
            file.insert(at, interesting[std::uniform_int_distribution<size_t>(0, sizeof(interesting) - 1)(rng)]);
            break;
        case 4:
            file.truncate(at);
            break;
        case 5: {
            const qsizetype start = file.lastIndexOf('\n', at) + 1;
            const qsizetype end = file.indexOf('\n', at);
            file.insert(start, file.mid(start, (end < 0 ? file.size() : end + 1) - start));
            break;
        }
        default:
            file.insert(at, QByteArray(std::uniform_int_distribution<int>(1, 400)(rng), 'x'));
            break;
        }
    }
    return file;
}

// Catches a crash on a damaged download and a damaged file imported in part: whatever is refused
// leaves every table as it was.
TEST(RosterImportRandom, ADamagedDownloadImportsWholeOrNotAtAll)
{
    testsupport::TestDb scratch;
    dao::Database& db = scratch.db();
    const QByteArray season = seasonFile();
    ASSERT_TRUE(exchange::importRosterFile(db, season, {9, 0}).ok);
    std::mt19937 rng(20261214);
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        const QByteArray file = mutate(season, rng);
        const QStringList before = testsupport::dumpTables(db, {"League", "Team", "Player", "Game"});
        const exchange::RosterImportResult result = exchange::importRosterFile(db, file, {9, 0});
        if (!result.ok) {
            ++refused;
            ASSERT_TRUE(result.message.startsWith(QStringLiteral("Error during import process\r\n"))) << i;
            ASSERT_EQ(testsupport::dumpTables(db, {"League", "Team", "Player", "Game"}), before) << i;
        }
    }
    EXPECT_GT(refused, 100); // the damage did reach the checks
}

// Catches the line reader losing or inventing a field on any line: n commas outside quotes always
// give n + 1 fields, and the record type is never read from a line that is no record.
TEST(RosterImportRandom, TheLineReaderCountsFieldsOnAnyLine)
{
    std::mt19937 rng(7);
    const char alphabet[] = "0123456789ABCDEFaf%+\",* \t\xe9";
    for (int i = 0; i < 5000; ++i) {
        QByteArray line(std::uniform_int_distribution<int>(0, 30)(rng), ' ');
        for (char& c : line) {
            c = alphabet[std::uniform_int_distribution<size_t>(0, sizeof(alphabet) - 2)(rng)];
        }
        const QString text = QString::fromLatin1(line);
        const exchange::RecordLine r = exchange::readRecordLine(text);
        ASSERT_EQ(r.fieldCount(), QString(text).remove(u'"').count(u',') + 1) << line.constData();
        if (text.trimmed().startsWith(u'*') || text.isEmpty()) {
            ASSERT_EQ(r.type, 0) << line.constData();
        }
    }
}

} // namespace
