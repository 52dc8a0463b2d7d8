/*
 * Checks, loads and stores the Setup row (ID 1) and the user codes of the five user statistics,
 * then mirrors the stored settings into the APPGLOB copies. saveSetup settles every heading name
 * and refuses clashes before it writes anything. It then writes the row and renames the user codes
 * in one transaction, recounting StatsYTD's derived statistics when the innings per game changed.
 */
#include "maintenance/SetupSettings.h"

#include <QVariant>

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "statistics/StatCalc.h"

namespace maintenance {

namespace {

// The CompCodes of the five user statistics, as a SQL list to be placed inside IN (...).
const QString USER_CODES = QStringLiteral("'statuser1', 'statuser2', 'statuser3', 'statuser4', 'statuser5'");

// A Null column reads as 0; any other value is narrowed to qint16.
qint16 count(const QVariant& value)
{
    return value.isNull() ? qint16(0) : qint16(value.toLongLong());
}

} // namespace

SetupCheck validateSetup(qint64 batters, qint64 fielders, qint64 innings)
{
    // A 0 passes as any number. Batters of 6 fail here, and fielders and innings are then not
    // checked.
    if (batters != 0 && (batters < 7 || batters > 30)) {
        return {SetupField::Batters, QStringLiteral("Invalid number of batters")};
    }
    if (fielders != 0 && (fielders < 7 || fielders > 10)) {
        return {SetupField::Fielders, QStringLiteral("Invalid number of fielders")};
    }
    // Innings have no 0 exception, so 0 innings fail.
    if (innings < 3 || innings > 12) {
        return {SetupField::Innings, QStringLiteral("Invalid number of innings.  3 - 12 allowed.")};
    }
    return {};
}

QString statHeadName(int index, const QString& typed)
{
    // Only blank or whitespace-only text falls back to the default, so index 2 gives "User3". Text
    // that is not blank is kept as typed, untrimmed.
    return typed.trimmed().isEmpty() ? QStringLiteral("User%1").arg(index + 1) : typed;
}

SetupSettings loadSetup()
{
    // With no row, value(0) is an empty list and every column below reads as Null. The counts then
    // read as 0, the strings as empty and the sport as 1.
    const QVariantList row = APPGLOB::gDatabase
                                 .queryRows(QStringLiteral(
                                     "SELECT Batters, Fielders, InningsPerGame, Type, Heading1, Heading2, InningRecap, "
                                     "DisplayStats, StatHead1, StatHead2, StatHead3, StatHead4, StatHead5, WebAddr, "
                                     "WebAddrGet FROM Setup WHERE ID = 1"))
                                 .value(0);
    SetupSettings s;
    s.batters = count(row.value(0));
    s.fielders = count(row.value(1));
    s.innings = count(row.value(2));
    // Only a stored, non-Null 0 means softball; Null or any other number becomes 1.
    s.sportType = !row.value(3).isNull() && row.value(3).toLongLong() == 0 ? 0 : 1;
    s.heading1 = row.value(4).toString();
    s.heading2 = row.value(5).toString();
    s.inningRecap = count(row.value(6));
    s.displayStats = count(row.value(7));
    for (int i = 0; i < 5; ++i) {
        s.statHeads[size_t(i)] = row.value(8 + i).toString();
    }
    s.webAddr = row.value(13).toString();
    s.webAddrGet = row.value(14).toString();
    return s;
}

SetupSaveResult saveSetup(const SetupSettings& settings)
{
    dao::Database& db = APPGLOB::gDatabase;
    // Blank headings take their default names before any check. Two blank headings therefore never
    // clash, but a heading typed as "user2" clashes with a blank heading 2.
    std::array<QString, 5> names;
    for (int i = 0; i < 5; ++i) {
        names[size_t(i)] = statHeadName(i, settings.statHeads[size_t(i)]);
    }
    // User codes are unique (without regard to case): a heading may take neither the name of another
    // heading nor that of a statistic outside the five.
    for (int i = 0; i < 5; ++i) {
        // Each pair is compared once, j below i, so the message names the lower-numbered heading
        // first.
        for (int j = 0; j < i; ++j) {
            if (names[size_t(i)].compare(names[size_t(j)], Qt::CaseInsensitive) == 0) {
                return {false,
                    QStringLiteral("The user statistics %1 and %2 cannot both be named \"%3\".")
                        .arg(j + 1)
                        .arg(i + 1)
                        .arg(names[size_t(i)])};
            }
        }
    }
    for (int i = 0; i < 5; ++i) {
        // Only statistics outside the five user ones count: CompCode Null or not in the list. A
        // heading that keeps its own current user code is therefore not refused.
        const QVariant other = db.queryValue(QStringLiteral("SELECT count(*) FROM Statistics WHERE UserCode = ? AND "
                                                            "(CompCode IS NULL OR CompCode NOT IN (")
                + USER_CODES + QStringLiteral("))"),
            {names[size_t(i)]});
        if (other.toLongLong() > 0) {
            return {false,
                QStringLiteral("\"%1\" is already the name of another statistic.  Choose another name for user "
                               "statistic %2.")
                    .arg(names[size_t(i)])
                    .arg(i + 1)};
        }
    }

    {
        dao::Transaction tx(db);
        // The stored value is read inside the transaction, before the update overwrites it. A Null
        // stored value counts as no change, so no recount follows.
        const QVariant stored = db.queryValue(QStringLiteral("SELECT InningsPerGame FROM Setup WHERE ID = 1"));
        const bool inningsChanged = !stored.isNull() && stored.toLongLong() != settings.innings;
        db.execute(QStringLiteral("UPDATE Setup SET Batters = ?, Fielders = ?, InningsPerGame = ?, Heading1 = ?, "
                                  "Heading2 = ?, StatHead1 = ?, StatHead2 = ?, StatHead3 = ?, StatHead4 = ?, "
                                  "StatHead5 = ?, InningRecap = ?, DisplayStats = ?, WebAddr = ?, WebAddrGet = ?, "
                                  "Type = ? WHERE ID = 1"),
            {settings.batters,
                settings.fielders,
                settings.innings,
                settings.heading1,
                settings.heading2,
                names[0],
                names[1],
                names[2],
                names[3],
                names[4],
                settings.inningRecap,
                settings.displayStats,
                settings.webAddr,
                settings.webAddrGet,
                settings.sportType});
        // Through names of their own first, so that headings may trade names without meeting the
        // unique index half-way.
        db.execute(QStringLiteral("UPDATE Statistics SET UserCode = CompCode WHERE CompCode IN (") + USER_CODES + u')');
        // Heading i's name goes to the statistic "statuser(i+1)", so names[0] goes to statuser1.
        for (int i = 0; i < 5; ++i) {
            db.execute(QStringLiteral("UPDATE Statistics SET UserCode = ? WHERE CompCode = ?"),
                {names[size_t(i)], QStringLiteral("statuser%1").arg(i + 1)});
        }
        // The recount runs inside the same transaction, so its writes commit or fail together with
        // the settings.
        if (inningsChanged) {
            STATCALC::fmCalcDerivedStats(QString(), QStringLiteral("StatsYTD"));
        }
        tx.commit();
    }

    // The program reads the settings from these copies; they follow the row only once it is stored.
    APPGLOB::giSetupBatters = settings.batters;
    APPGLOB::giSetupFielders = settings.fielders;
    APPGLOB::giSetupInnings = settings.innings;
    APPGLOB::giInningRecap = settings.inningRecap;
    APPGLOB::giDisplayStats = settings.displayStats;
    APPGLOB::gsWebAddr = settings.webAddr;
    APPGLOB::gsWebAddrGet = settings.webAddrGet;
    APPGLOB::giSportType = settings.sportType;
    return {true, {}};
}

} // namespace maintenance
