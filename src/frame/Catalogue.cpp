/*
 * Describes every table of the database once, as a dao::Schema, and creates them in an empty file.
 * Small factories turn a name, type and default into FieldDef and IndexDef values, and build()
 * assembles seventeen tables from them. Stats and StatsYTD are both made by statsTable from the
 * shared counting and derived column lists. catalogue() builds the schema on its first call and
 * hands the same shared pointer to every later caller, while keyReferences() separately lists
 * which columns hold another table's key. createSchema() walks catalogue()'s tables, runs each
 * one's table and index SQL, and stamps SCHEMA_VERSION, all inside one transaction.
 */
#include "frame/Catalogue.h"

#include "frame/GameStatus.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace frame {

using dao::ColType;
using dao::FieldDef;
using dao::IndexDef;
using dao::TableDef;

namespace {

constexpr int TEXT = 255; // widest Text column of the old engine; used where no width is fixed

// A table's own key: a Counter column with no default and no size. It is the first field of every
// table here that has a key, and primary() makes it that table's PrimaryKey.
FieldDef key(const QString& name)
{
    FieldDef f;
    f.name = name;
    f.type = ColType::Counter;
    return f;
}

// Common maker for every column. A size is applied only to Text columns, where 0 or less falls
// back to TEXT: col("X", ColType::Text) is 255 wide, while col("X", ColType::Long, 0, 50) gets no
// size at all. An empty def leaves defaultValue an invalid QVariant.
FieldDef col(const QString& name, ColType type, QVariant def = {}, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.defaultValue = std::move(def);
    if (type == ColType::Text) {
        f.size = size > 0 ? size : TEXT;
    }
    return f;
}

// A Text column 255 wide unless a width is given, as in text("Type", 50), which is 50 wide.
FieldDef text(const QString& name, int size = TEXT)
{
    return col(name, ColType::Text, {}, size);
}

// A Memo column. col sets no size for it because only Text is sized, and multiLine marks it as
// filled from a multi-line box.
FieldDef memo(const QString& name)
{
    FieldDef f = col(name, ColType::Memo);
    f.multiLine = true;
    return f;
}

// A Text column that a window fills from a multi-line box.
FieldDef multiLineText(const QString& name)
{
    FieldDef f = text(name);
    f.multiLine = true;
    return f;
}

// A Long column. Every call in this file passes 0 as its default.
FieldDef lng(const QString& name, QVariant def = {})
{
    return col(name, ColType::Long, std::move(def));
}

// An Integer column. Without def it has no default, as League.Innings shows.
FieldDef integer(const QString& name, QVariant def = {})
{
    return col(name, ColType::Integer, std::move(def));
}

// A tally column: Integer, default 0 and NOT NULL, so a new row starts every count at 0 rather
// than NULL. It is used for each Stats and StatsYTD counting column and for the Inning table's
// four totals.
FieldDef counting(const QString& name)
{
    FieldDef f = col(name, ColType::Integer, 0);
    f.notNull = true;
    return f;
}

// The RuvataID column carried by League, Team, Player and Game: Text 24 wide, defaulting to the
// text "0".
FieldDef ruvataId()
{
    return col(QStringLiteral("RuvataID"), ColType::Text, QStringLiteral("0"), 24);
}

// A named index over the columns in the order given; it is not unique unless asked.
IndexDef index(const QString& name, const QStringList& columns, bool unique = false)
{
    IndexDef i;
    i.name = name;
    i.columns = columns;
    i.unique = unique;
    return i;
}

// Every primary index is named PrimaryKey and covers a single column; it is marked both unique and
// primary.
IndexDef primary(const QString& column)
{
    IndexDef i = index(QStringLiteral("PrimaryKey"), {column}, true);
    i.primary = true;
    return i;
}

// A non-unique index on RuvataID, so several rows may share a value, such as the default "0".
IndexDef ruvataIndex()
{
    return index(QStringLiteral("RuvataID"), {QStringLiteral("RuvataID")});
}

// The counting columns of the stats tables in stored order: 26 batting columns, StatHitTo1 to
// StatHitTo10, 29 fielding and pitching columns, StatUser1 to StatUser5, then the two clutch
// strikeouts, 72 in all. statsTable appends them in exactly this order, so moving a name here
// moves its column in every newly created file.
QStringList makeCounting()
{
    QStringList c = {
        QStringLiteral("StatSingles"),
        QStringLiteral("StatDoubles"),
        QStringLiteral("StatTriples"),
        QStringLiteral("StatHRs"),
        QStringLiteral("StatGrandSlams"),
        QStringLiteral("StatHits"),
        QStringLiteral("StatAtBats"),
        QStringLiteral("StatPlateApp"),
        QStringLiteral("StatReachBase"),
        QStringLiteral("StatRuns"),
        QStringLiteral("StatRBIs"),
        QStringLiteral("StatWalks"),
        QStringLiteral("StatIntentionalWalks"),
        QStringLiteral("StatStrikeoutsS"),
        QStringLiteral("StatStrikeoutsL"),
        QStringLiteral("StatSteals"),
        QStringLiteral("StatStealsAttempted"),
        QStringLiteral("StatStealOuts"),
        QStringLiteral("StatSacFlies"),
        QStringLiteral("StatSacBunts"),
        QStringLiteral("StatHitByPitch"),
        QStringLiteral("StatInterference"),
        QStringLiteral("StatWellHitBalls"),
        QStringLiteral("StatClutchHits"),
        QStringLiteral("StatClutchOps"),
        QStringLiteral("StatLeftOnBase"),
    };
    for (int i = 1; i <= 10; ++i) {
        c << QStringLiteral("StatHitTo%1").arg(i);
    }
    c << QStringList {
        QStringLiteral("DefPutouts"),
        QStringLiteral("DefAssists"),
        QStringLiteral("DefErrors"),
        QStringLiteral("DefPassedBalls"),
        QStringLiteral("DefDoublePlays"),
        QStringLiteral("DefTriplePlays"),
        QStringLiteral("PitchOuts"),
        QStringLiteral("PitchHits"),
        QStringLiteral("PitchHRs"),
        QStringLiteral("PitchRuns"),
        QStringLiteral("PitchEarnedRuns"),
        QStringLiteral("PitchStrikeouts"),
        QStringLiteral("PitchWalks"),
        QStringLiteral("PitchIntentionalWalks"),
        QStringLiteral("PitchBattersAtBat"),
        QStringLiteral("PitchBattersFaced"),
        QStringLiteral("PitchWildPitches"),
        QStringLiteral("PitchBalks"),
        QStringLiteral("PitchHitBatters"),
        QStringLiteral("PitchSacFlies"),
        QStringLiteral("PitchSacBunts"),
        QStringLiteral("PitchPitches"),
        QStringLiteral("PitchBalls"),
        QStringLiteral("PitchStrikes"),
        QStringLiteral("PitchWins"),
        QStringLiteral("PitchLosses"),
        QStringLiteral("PitchSaves"),
        QStringLiteral("PitchFullGames"),
        QStringLiteral("PitchGamesPitched"),
    };
    for (int i = 1; i <= 5; ++i) {
        c << QStringLiteral("StatUser%1").arg(i);
    }
    // The clutch strikeouts came last in older files (the upgrade appends them).
    c << QStringLiteral("StatStrikeoutsCS") << QStringLiteral("StatStrikeoutsCL");
    return c;
}

// Builds one of the two stats tables. Stats and StatsYTD both come from here, so they always share
// the same columns and indexes. The layout is eight bookkeeping columns, then the 72 counting
// columns as Integer NOT NULL default 0, then the 8 derived columns as Single NOT NULL default 0:
// 88 columns.
TableDef statsTable(const QString& name)
{
    TableDef t;
    t.name = name;
    t.fields = {
        key(QStringLiteral("StatsID")),
        lng(QStringLiteral("GameID"), 0),
        lng(QStringLiteral("TeamID"), 0),
        lng(QStringLiteral("PlayerID"), 0),
        lng(QStringLiteral("EventID"), 0),
        text(QStringLiteral("Type"), 50),
        text(QStringLiteral("Period"), 50),
        col(QStringLiteral("WhenCompiled"), ColType::DateTime),
    };
    // Reads the same static list that statsCountingColumns() returns to callers, so code walking
    // that list sees the columns in their stored order.
    for (const auto& c : statsCountingColumns()) {
        t.fields << counting(c);
    }
    for (const auto& c : statsDerivedColumns()) {
        // Derived values such as averages and percentages are stored as Single, not Integer, and
        // start at 0.
        FieldDef f = col(c, ColType::Single, 0);
        f.notNull = true;
        t.fields << f;
    }
    // AllIDs is not unique: several rows may share the same game, team, player, event, type and
    // period.
    t.indexes = {
        primary(QStringLiteral("StatsID")),
        index(QStringLiteral("AllIDs"),
            {QStringLiteral("GameID"),
                QStringLiteral("TeamID"),
                QStringLiteral("PlayerID"),
                QStringLiteral("EventID"),
                QStringLiteral("Type"),
                QStringLiteral("Period")}),
        // Finalizing reads and rewrites the rows of the game's two teams only.
        index(QStringLiteral("TeamID"), {QStringLiteral("TeamID")}),
    };
    return t;
}

// Assembles the whole schema from seventeen TableDefs, each added with s->add. It is called only
// from catalogue(), whose static keeps the single result.
std::shared_ptr<const dao::Schema> build()
{
    auto s = std::make_shared<dao::Schema>();

    TableDef setup;
    setup.name = QStringLiteral("Setup");
    // The defaults give a new Setup row Type 1, nine innings per game, and zero for the batter,
    // fielder, recap and display settings.
    setup.fields = {
        key(QStringLiteral("ID")),
        integer(QStringLiteral("Type"), 1),
        integer(QStringLiteral("Batters"), 0),
        integer(QStringLiteral("Fielders"), 0),
        integer(QStringLiteral("InningsPerGame"), 9),
        integer(QStringLiteral("InningRecap"), 0),
        integer(QStringLiteral("DisplayStats"), 0),
        text(QStringLiteral("Heading1")),
        text(QStringLiteral("Heading2")),
    };
    for (int i = 1; i <= 5; ++i) {
        // StatHead1 to StatHead5 default to the text User1 to User5, matching the StatUser1 to
        // StatUser5 counting columns by number. No size is passed, so col makes them 255 wide.
        setup.fields << col(QStringLiteral("StatHead%1").arg(i), ColType::Text, QStringLiteral("User%1").arg(i));
    }
    // Both web addresses are 200 wide and default to BUILTIN_UPLOAD_ADDRESS from Catalogue.h.
    setup.fields << col(QStringLiteral("WebAddr"), ColType::Text, BUILTIN_UPLOAD_ADDRESS, 200)
                 << col(QStringLiteral("WebAddrGet"), ColType::Text, BUILTIN_UPLOAD_ADDRESS, 200)
                 << integer(QStringLiteral("TeamID"), 0) << lng(QStringLiteral("CurrentGameID"), 0);
    // Five YesNo flags, each defaulting to true.
    for (const char* flag :
        {"DefenseVisible", "BattingOrderVisible", "PlayLogWinVisible", "PitchingWinVisible", "ScoreboardWinVisible"}) {
        setup.fields << col(QString::fromLatin1(flag), ColType::YesNo, true);
    }
    // Version is a Single so it can hold PROGRAM_VERSION, a float such as 14.01; Build is a plain
    // Integer.
    setup.fields << col(QStringLiteral("Version"), ColType::Single, 0) << integer(QStringLiteral("Build"), 0);
    setup.indexes = {primary(QStringLiteral("ID"))};
    s->add(setup);

    TableDef league;
    league.name = QStringLiteral("League");
    // Innings has no default and may be NULL. The rule accepts NULL or 3 through 12, so 9 passes,
    // while 2 or 13 fail it.
    FieldDef innings = integer(QStringLiteral("Innings"));
    innings.validationRule = QStringLiteral("%1 IS NULL OR (%1 >= 3 AND %1 <= 12)");
    league.fields = {
        key(QStringLiteral("ID")), text(QStringLiteral("Name")), innings, memo(QStringLiteral("Comments")), ruvataId()};
    league.indexes = {primary(QStringLiteral("ID")), ruvataIndex()};
    s->add(league);

    TableDef team;
    team.name = QStringLiteral("Team");
    team.fields = {
        key(QStringLiteral("ID")),
        lng(QStringLiteral("LeagueID"), 0),
        text(QStringLiteral("Name")),
        text(QStringLiteral("City")),
        text(QStringLiteral("Coach")),
        text(QStringLiteral("Scorekeeper")),
        memo(QStringLiteral("Comments")),
        lng(QStringLiteral("BackColor"), 0),
        lng(QStringLiteral("ForeColor"), 0),
        integer(QStringLiteral("Wins"), 0),
        integer(QStringLiteral("Losses"), 0),
        integer(QStringLiteral("Ties"), 0),
        col(QStringLiteral("WinPct"), ColType::Double, 0),
        ruvataId(),
    };
    // Team rows are indexed by LeagueID, so a league's teams can be found through the index.
    team.indexes = {
        primary(QStringLiteral("ID")), ruvataIndex(), index(QStringLiteral("LeagueID"), {QStringLiteral("LeagueID")})};
    s->add(team);

    TableDef player;
    player.name = QStringLiteral("Player");
    // Active defaults to -1 and DeleteCode to false. BoxOrd is a Single here, as it is in Roster.
    player.fields = {
        key(QStringLiteral("ID")),
        lng(QStringLiteral("TeamID"), 0),
        text(QStringLiteral("Num"), 50),
        text(QStringLiteral("Name")),
        text(QStringLiteral("FirstName")),
        text(QStringLiteral("WholeName")),
        text(QStringLiteral("Desc")),
        text(QStringLiteral("Bats"), 10),
        text(QStringLiteral("Throws"), 10),
        text(QStringLiteral("Sex"), 10),
        integer(QStringLiteral("Age"), 0),
        text(QStringLiteral("Grade"), 50),
        text(QStringLiteral("Position")),
        memo(QStringLiteral("Comments")),
        integer(QStringLiteral("Active"), -1),
        col(QStringLiteral("DeleteCode"), ColType::YesNo, false),
        integer(QStringLiteral("Ord"), 0),
        integer(QStringLiteral("Pos"), 0),
        col(QStringLiteral("BoxOrd"), ColType::Single, 0),
        ruvataId(),
    };
    player.indexes
        = {primary(QStringLiteral("ID")), ruvataIndex(), index(QStringLiteral("TeamID"), {QStringLiteral("TeamID")})};
    s->add(player);

    TableDef game;
    game.name = QStringLiteral("Game");
    // HomeSide is a single character defaulting to "L". Status defaults to the text gameStatusText
    // gives for GameStatus::Sched, in a column 20 wide, so a new game row starts scheduled.
    game.fields = {
        key(QStringLiteral("ID")),
        col(QStringLiteral("WhenPlayed"), ColType::DateTime),
        text(QStringLiteral("WhenPlayedTime"), 50),
        lng(QStringLiteral("JulDate"), 0),
        text(QStringLiteral("Location")),
        multiLineText(QStringLiteral("umpfirst")), // the game window's umpires, one to a line
        lng(QStringLiteral("ATeamID"), 0),
        lng(QStringLiteral("ALeagueID"), 0),
        lng(QStringLiteral("HTeamID"), 0),
        lng(QStringLiteral("HLeagueID"), 0),
        col(QStringLiteral("HomeSide"), ColType::Text, QStringLiteral("L"), 1),
        integer(QStringLiteral("Innings"), 0),
        integer(QStringLiteral("AR"), 0),
        integer(QStringLiteral("AH"), 0),
        integer(QStringLiteral("AE"), 0),
        integer(QStringLiteral("HR"), 0),
        integer(QStringLiteral("HH"), 0),
        integer(QStringLiteral("HE"), 0),
        col(QStringLiteral("Status"), ColType::Text, frame::gameStatusText(frame::GameStatus::Sched), 20),
        memo(QStringLiteral("Comments")),
        lng(QStringLiteral("WinningTeamID"), 0),
        lng(QStringLiteral("WinningPitcherID"), 0),
        lng(QStringLiteral("LosingPitcherID"), 0),
        lng(QStringLiteral("SavePitcherID"), 0),
        col(QStringLiteral("WinCompleteGame"), ColType::YesNo, false),
        col(QStringLiteral("LossCompleteGame"), ColType::YesNo, false),
        ruvataId(),
        // Yes for a game made Final with hand-entered statistics or by a download: its rows are in the
        // season, but no standings outcome was applied, so taking it out reverses none. The league's
        // Calc, which counts it, applies the outcome and clears the mark.
        col(QStringLiteral("HandEntered"), ColType::YesNo, false),
        // Who the game is (frame/GameIdentity.h): given when the row is made and never changed, carried
        // by its export and kept by the import, so that a game sent again, corrected or not, is known
        // as the game it is. A game made before games had one is given the identity an import records
        // for it (its service id, or its date, time, teams and runs) by the upgrade.
        memo(QStringLiteral("ImportedFrom")),
    };
    // Only Game's key and RuvataID are indexed; its team, league and pitcher columns are not.
    game.indexes = {primary(QStringLiteral("ID")), ruvataIndex()};
    s->add(game);

    TableDef play;
    play.name = QStringLiteral("Play");
    // Play.PlayerID is Text, not Long like the other PlayerID columns, and keyReferences leaves it
    // out.
    play.fields = {
        key(QStringLiteral("ID")),
        lng(QStringLiteral("GameID"), 0),
        text(QStringLiteral("Codes")),
        memo(QStringLiteral("Desc")),
        integer(QStringLiteral("Num"), 0),
        integer(QStringLiteral("BaseFrom"), 0),
        integer(QStringLiteral("BaseTo"), 0),
        integer(QStringLiteral("Pos"), 0),
        text(QStringLiteral("PlayerID")),
        integer(QStringLiteral("BattingOrder"), 0),
    };
    // PlaysByGame is ordered by GameID and then ID, so one game's plays can be read by key within
    // that game.
    play.indexes = {primary(QStringLiteral("ID")),
        index(QStringLiteral("PlaysByGame"), {QStringLiteral("GameID"), QStringLiteral("ID")})};
    s->add(play);

    TableDef roster;
    roster.name = QStringLiteral("Roster");
    roster.fields = {
        key(QStringLiteral("RosterID")),
        lng(QStringLiteral("GameID"), 0),
        lng(QStringLiteral("TeamID"), 0),
        lng(QStringLiteral("PlayerID"), 0),
        text(QStringLiteral("Num"), 50),
        text(QStringLiteral("Name")),
        integer(QStringLiteral("StartOrd"), 0),
        integer(QStringLiteral("StartPos"), 0),
        integer(QStringLiteral("CurOrd"), 0),
        integer(QStringLiteral("CurPos"), 0),
        integer(QStringLiteral("EditOrd"), 0),
        integer(QStringLiteral("EditPos"), 0),
        col(QStringLiteral("BoxOrd"), ColType::Single, 0),
    };
    // GameTeam finds one team's roster rows in one game.
    roster.indexes = {primary(QStringLiteral("RosterID")),
        index(QStringLiteral("GameTeam"), {QStringLiteral("GameID"), QStringLiteral("TeamID")})};
    s->add(roster);

    TableDef inning;
    inning.name = QStringLiteral("Inning");
    // Runs, Hits, Errors and LeftOnBase use counting(), so each is NOT NULL and starts at 0. Num
    // and Half default to 0 but may be NULL.
    inning.fields = {
        key(QStringLiteral("InningID")),
        lng(QStringLiteral("GameID"), 0),
        lng(QStringLiteral("TeamID"), 0),
        integer(QStringLiteral("Num"), 0),
        integer(QStringLiteral("Half"), 0),
        counting(QStringLiteral("Runs")),
        counting(QStringLiteral("Hits")),
        counting(QStringLiteral("Errors")),
        counting(QStringLiteral("LeftOnBase")),
    };
    inning.indexes = {primary(QStringLiteral("InningID")), index(QStringLiteral("GameID"), {QStringLiteral("GameID")})};
    s->add(inning);

    s->add(statsTable(QStringLiteral("Stats")));
    s->add(statsTable(QStringLiteral("StatsYTD")));

    TableDef statistics;
    statistics.name = QStringLiteral("Statistics");
    statistics.fields = {
        key(QStringLiteral("StatisticID")),
        text(QStringLiteral("UserCode")),
        text(QStringLiteral("CompCode")),
        integer(QStringLiteral("OrderNo"), 0),
        memo(QStringLiteral("Formula")),
        integer(QStringLiteral("DefDecPositions"), 0),
        text(QStringLiteral("DefaultCaption")),
        text(QStringLiteral("StatType"), 50),
        integer(QStringLiteral("TotalType"), 0),
    };
    // The second entry is a brace-built IndexDef, taken as name, columns and unique. It is the
    // same unique UserCode index that index("UserCode", {"UserCode"}, true) would make, so two
    // statistics cannot share a UserCode.
    statistics.indexes
        = {primary(QStringLiteral("StatisticID")), {QStringLiteral("UserCode"), {QStringLiteral("UserCode")}, true}};
    s->add(statistics);

    TableDef reports;
    reports.name = QStringLiteral("CustomReports");
    reports.fields = {
        key(QStringLiteral("ReportID")),
        text(QStringLiteral("Name")),
        text(QStringLiteral("Type"), 50),
        text(QStringLiteral("FontName")),
        integer(QStringLiteral("FontSize"), 0),
        col(QStringLiteral("ColumnWidth"), ColType::Single, 0),
        integer(QStringLiteral("Orientation"), 1),
        integer(QStringLiteral("LPP"), 0),
        text(QStringLiteral("Header1")),
        text(QStringLiteral("Header2")),
    };
    reports.indexes = {primary(QStringLiteral("ReportID"))};
    s->add(reports);

    // Columns has no key of its own. Its rows are found through the non-unique ReportID and Column
    // index, so two rows may share a report and column number.
    TableDef columns;
    columns.name = QStringLiteral("Columns");
    columns.fields = {
        lng(QStringLiteral("ReportID"), 0),
        integer(QStringLiteral("Column"), 0),
        lng(QStringLiteral("col_statisticid"), 0),
        text(QStringLiteral("Caption")),
        integer(QStringLiteral("decpositions"), 0),
    };
    columns.indexes = {index(QStringLiteral("ReportID"), {QStringLiteral("ReportID"), QStringLiteral("Column")})};
    s->add(columns);

    TableDef work;
    // The table named Reports holds its key, GameID and TeamID, then Column1 to Column35, each
    // Text 255 wide.
    work.name = QStringLiteral("Reports");
    work.fields = {key(QStringLiteral("ID")), lng(QStringLiteral("GameID"), 0), lng(QStringLiteral("TeamID"), 0)};
    for (int i = 1; i <= 35; ++i) {
        work.fields << text(QStringLiteral("Column%1").arg(i));
    }
    work.indexes = {primary(QStringLiteral("ID"))};
    s->add(work);

    TableDef headers;
    headers.name = QStringLiteral("RepHeaders");
    // RepHeaders has no key and no index, only Header1 to Header11, each Text 255 wide.
    for (int i = 1; i <= 11; ++i) {
        headers.fields << text(QStringLiteral("Header%1").arg(i));
    }
    s->add(headers);

    TableDef event;
    event.name = QStringLiteral("Event");
    event.fields = {key(QStringLiteral("EventID")), text(QStringLiteral("Name")), memo(QStringLiteral("Comments"))};
    event.indexes = {primary(QStringLiteral("EventID"))};
    s->add(event);

    TableDef eventGame;
    eventGame.name = QStringLiteral("EventGame");
    // EventGame links events and games with no key. Its index is not unique, so the same pair can
    // be stored twice.
    eventGame.fields = {lng(QStringLiteral("EventID"), 0), lng(QStringLiteral("GameID"), 0)};
    eventGame.indexes = {index(QStringLiteral("EventID"), {QStringLiteral("EventID"), QStringLiteral("GameID")})};
    s->add(eventGame);

    return s;
}

} // namespace

// Built by makeCounting on the first call and kept in a function-local static, which C++
// initializes once even when first calls run concurrently. Every caller gets the same list.
const QStringList& statsCountingColumns()
{
    static const QStringList cols = makeCounting();
    return cols;
}

const QStringList& statsDerivedColumns()
{
    // The eight derived columns, stored after the counting ones.
    static const QStringList cols = {
        QStringLiteral("StatBatAvg"),
        QStringLiteral("StatSluggingPct"),
        QStringLiteral("StatOnBasePct"),
        QStringLiteral("DefFieldingAvg"),
        QStringLiteral("PitchInnings"),
        QStringLiteral("PitchEarnedRunAvg"),
        QStringLiteral("PitchWinLossPct"),
        QStringLiteral("PitchBatAvg"),
    };
    return cols;
}

// build() runs only on the first call; later calls return the same shared pointer. Because the
// Schema is const, callers cannot change the shared copy.
std::shared_ptr<const dao::Schema> catalogue()
{
    static const std::shared_ptr<const dao::Schema> schema = build();
    return schema;
}

const QList<KeyReference>& keyReferences()
{
    // Built once on the first call by an immediately invoked lambda: 20 listed references plus
    // four for each stats table, 28 in all.
    static const QList<KeyReference> references = [] {
        // Turns three Latin-1 literals into one KeyReference: the table, its column, and the table
        // it refers to.
        const auto r = [](const char* table, const char* column, const char* refersTo) {
            return KeyReference {
                QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(refersTo)};
        };
        QList<KeyReference> list {r("Setup", "CurrentGameID", "Game"),
            r("Team", "LeagueID", "League"),
            r("Player", "TeamID", "Team"),
            r("Game", "ATeamID", "Team"),
            r("Game", "ALeagueID", "League"),
            r("Game", "HTeamID", "Team"),
            r("Game", "HLeagueID", "League"),
            r("Game", "WinningTeamID", "Team"),
            r("Game", "WinningPitcherID", "Player"),
            r("Game", "LosingPitcherID", "Player"),
            r("Game", "SavePitcherID", "Player"),
            r("Play", "GameID", "Game"),
            r("Roster", "GameID", "Game"),
            r("Roster", "TeamID", "Team"),
            r("Roster", "PlayerID", "Player"),
            r("Inning", "GameID", "Game"),
            r("Inning", "TeamID", "Team"),
            r("Columns", "ReportID", "CustomReports"),
            r("EventGame", "EventID", "Event"),
            r("EventGame", "GameID", "Game")};
        // Stats and StatsYTD each refer to Game, Team, Player and Event through GameID, TeamID,
        // PlayerID and EventID.
        for (const char* stats : {"Stats", "StatsYTD"}) {
            list << r(stats, "GameID", "Game") << r(stats, "TeamID", "Team") << r(stats, "PlayerID", "Player")
                 << r(stats, "EventID", "Event");
        }
        return list;
    }();
    return references;
}

// Each table's CREATE statement runs before its own indexes, because an index needs its table.
// Everything, including the user version, happens inside one transaction that is committed only at
// the end. On an empty database this yields a file whose user_version is SCHEMA_VERSION.
void createSchema(dao::Database& db)
{
    dao::Transaction tx(db);
    for (const auto& t : catalogue()->tables()) {
        db.execute(t.createTableSql());
        for (const auto& sql : t.createIndexSql()) {
            db.execute(sql);
        }
    }
    db.setUserVersion(SCHEMA_VERSION);
    tx.commit();
}

} // namespace frame
