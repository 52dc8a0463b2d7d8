#include "exchange/GameImport.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <QUrl>

#include "exchange/GameMatch.h"
#include "exchange/ImportChoices.h"
#include "exchange/ImportCopies.h"
#include "exchange/RosterImport.h"
#include "exchange/ServicePlayers.h"
#include "frame/AppGlob.h"
#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
#include "frame/GameStatus.h"
#include "frame/TextUtil.h"
#include "frame/Upgrade.h"
#include "games/JulDate.h"
#include "platform/FileKind.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/ForeignFile.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "roster/PlayerRecords.h"
#include "scoring/PlayRowCodes.h"
#include "statistics/StatCalc.h"

namespace exchange {

namespace {

using dao::ColType;

const QString SRC = QStringLiteral("src");

std::function<void(const QString&)>& stepHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

[[noreturn]] void badFile(const QString& why)
{
    throw dao::Error(ERR_BAD_EXPORT_FILE, why);
}

// The columns each table must have for the import to read it; the others are copied when present.
const QList<std::pair<QString, QStringList>>& requiredColumns()
{
    static const QList<std::pair<QString, QStringList>> tables = {
        {QStringLiteral("Game"),
            {QStringLiteral("ID"),
                QStringLiteral("ATeamID"),
                QStringLiteral("ALeagueID"),
                QStringLiteral("HTeamID"),
                QStringLiteral("HLeagueID"),
                QStringLiteral("Status"),
                QStringLiteral("WhenPlayed"),
                QStringLiteral("AR"),
                QStringLiteral("HR")}},
        {QStringLiteral("Team"), {QStringLiteral("ID"), QStringLiteral("Name")}},
        {QStringLiteral("League"), {QStringLiteral("ID"), QStringLiteral("Name")}},
        {QStringLiteral("Player"), {QStringLiteral("ID"), QStringLiteral("TeamID"), QStringLiteral("WholeName")}},
        {QStringLiteral("Play"),
            {QStringLiteral("ID"), QStringLiteral("GameID"), QStringLiteral("Codes"), QStringLiteral("PlayerID")}},
        {QStringLiteral("Stats"), {QStringLiteral("GameID"), QStringLiteral("TeamID"), QStringLiteral("PlayerID")}},
        {QStringLiteral("Inning"), {QStringLiteral("GameID"), QStringLiteral("TeamID"), QStringLiteral("Half")}},
    };
    return tables;
}

// Line-ups came into the export file later; a file without them still imports.
const QString ROSTER = QStringLiteral("Roster");
const QStringList ROSTER_COLUMNS = {QStringLiteral("GameID"), QStringLiteral("TeamID"), QStringLiteral("PlayerID")};

bool hasTable(dao::Database& db, const QString& table)
{
    return db.queryValue(QStringLiteral("SELECT count(*) FROM src.sqlite_schema WHERE type = 'table' AND name = ? "
                                        "COLLATE NOCASE"),
                 {table})
               .toLongLong()
        > 0;
}

// The file's columns of a table, upper-cased, as stored.
QSet<QString> fileColumns(dao::Database& db, const QString& table, const QString& schema = SRC)
{
    QSet<QString> names;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, schema})) {
        names << r.value(0).toString().toUpper();
    }
    return names;
}

// The catalogue's columns of a table that the file has too, in the catalogue's order.
QStringList sharedColumns(dao::Database& db, const QString& table, const QString& schema = SRC)
{
    const QSet<QString> inFile = fileColumns(db, table, schema);
    QStringList out;
    for (const auto& f : frame::catalogue()->table(table)->fields) {
        if (inFile.contains(f.name.toUpper())) {
            out << f.name;
        }
    }
    return out;
}

// SQL that is true for a value the column cannot take (our own text from the catalogue).
QString badValue(const dao::FieldDef& f)
{
    const QString c = dao::quoteIdent(f.name);
    auto integerIn = [&](qint64 lo, qint64 hi, bool nullable) {
        return QStringLiteral("(typeof(%1) %2 OR %1 < %3 OR %1 > %4)")
            .arg(c,
                nullable ? QStringLiteral("NOT IN ('integer', 'null')") : QStringLiteral("<> 'integer'"),
                QString::number(lo),
                QString::number(hi));
    };
    QString bad;
    switch (f.type) {
    case ColType::Counter:
        bad = integerIn(1, std::numeric_limits<qint32>::max(), false);
        break;
    case ColType::Long:
        bad = integerIn(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), true);
        break;
    case ColType::Integer:
        bad = integerIn(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), true);
        break;
    case ColType::YesNo:
        bad = integerIn(-1, 1, true);
        break;
    case ColType::Single:
    case ColType::Double:
        bad = QStringLiteral("(typeof(%1) NOT IN ('integer', 'real', 'null'))").arg(c);
        break;
    case ColType::DateTime:
        bad = QStringLiteral("(typeof(%1) NOT IN ('text', 'null') OR length(%1) > 19)").arg(c);
        break;
    case ColType::Text:
    case ColType::Memo: {
        constexpr int MEMO_LIMIT = 65535;
        const int limit = f.type == ColType::Text && f.size > 0 ? f.size : MEMO_LIMIT;
        bad = QStringLiteral("(typeof(%1) = 'blob' OR length(%1) > %2)").arg(c).arg(limit);
        break;
    }
    }
    if (!f.validationRule.isEmpty()) {
        bad += QStringLiteral(" OR NOT (") + f.validationRule.arg(c) + u')';
    }
    return bad;
}

// A date as the program stores it: "YYYY-MM-DD" of a real day, or that and " HH:MM:SS".
bool isStoredDate(const QString& text)
{
    constexpr qsizetype DATE_LENGTH = 10;
    constexpr qsizetype WITH_TIME_LENGTH = 19;
    if (!QDate::fromString(text.left(DATE_LENGTH), QStringLiteral("yyyy-MM-dd")).isValid()) {
        return false;
    }
    return text.size() == DATE_LENGTH
        || (text.size() == WITH_TIME_LENGTH && text.at(DATE_LENGTH) == u' '
            && QTime::fromString(text.mid(DATE_LENGTH + 1), QStringLiteral("HH:mm:ss")).isValid());
}

// Every value of a known column must be one its column takes: a file from outside must not put a
// text where a number is counted, or an id no key can hold.
QString checkedValues(dao::Database& db, const QString& schema, const QString& table, bool gameNeedsDate)
{
    const dao::TableDef* def = frame::catalogue()->table(table);
    const QStringList columns = sharedColumns(db, table, schema);
    const QString key
        = columns.contains(def->keyField(), Qt::CaseInsensitive) ? def->keyField() : QStringLiteral("rowid");
    for (const QString& name : columns) {
        const dao::FieldDef* f = def->field(name);
        const auto rows = db.queryRows(
            QStringLiteral("SELECT %1 FROM %2.%3 WHERE %4 LIMIT 1")
                .arg(dao::quoteIdent(key), dao::quoteIdent(schema), dao::quoteIdent(table), badValue(*f)));
        if (!rows.isEmpty()) {
            return QStringLiteral("The %1 table's row with %2 %3 holds a value its %4 column cannot take.")
                .arg(table, key, rows.constFirst().value(0).toString(), name);
        }
    }
    // Names and the other one-line texts take no control character: a line break or a page code in
    // a team's name would break every page that shows it, and a NUL cuts the name short. A text the
    // windows take on several lines (comments, the umpires) keeps its line breaks and tabs, and
    // takes no other.
    for (const QString& name : columns) {
        const dao::FieldDef* f = def->field(name);
        if (f->type != ColType::Text && f->type != ColType::Memo) {
            continue;
        }
        const bool lines = f->multiLine;
        const QString c = dao::quoteIdent(f->name);
        const QString controls = lines
            ? QStringLiteral("char(1) || '-' || char(8) || char(11) || '-' || char(12) || char(14) || '-' || char(31)")
            : QStringLiteral("char(1) || '-' || char(31)");
        const QVariant row = db.queryValue(
            QStringLiteral("SELECT %1 FROM %5.%2 WHERE typeof(%3) = 'text' AND (instr(CAST(%3 AS BLOB), x'00') > 0 "
                           "OR %3 GLOB '*[' || %4 || char(127) || '-' || char(159) || ']*') LIMIT 1")
                .arg(dao::quoteIdent(key), dao::quoteIdent(table), c, controls, dao::quoteIdent(schema)));
        if (!row.isNull()) {
            return QStringLiteral("The %1 table's row with %2 %3 holds a control character in its %4 column; %5.")
                .arg(table, key, row.toString(), f->name)
                .arg(lines ? QStringLiteral("a text of several lines takes line breaks and tabs, but no other")
                           : QStringLiteral("a name or other one-line text takes none"));
        }
    }
    // A date is a day of the calendar as the program writes it (a time of day may follow): the game
    // list sorts by it, the season upload sends it, and "2/30/2024" or a line break would go on as
    // they are. A game without a date is refused as the game window refuses one.
    for (const QString& name : columns) {
        const dao::FieldDef* f = def->field(name);
        if (f->type != ColType::DateTime) {
            continue;
        }
        const bool required = gameNeedsDate && table.compare(QStringLiteral("Game"), Qt::CaseInsensitive) == 0;
        for (const auto& r : db.queryRows(QStringLiteral("SELECT %1, %2 FROM %3.%4 ORDER BY rowid")
                                              .arg(dao::quoteIdent(key),
                                                  dao::quoteIdent(f->name),
                                                  dao::quoteIdent(schema),
                                                  dao::quoteIdent(table)))) {
            const QVariant& v = r.at(1);
            if (v.isNull() || v.toString().isEmpty()) {
                if (required) {
                    return QStringLiteral(
                        "The %1 table's row with %2 %3 has no date in its %4 column; a game needs one.")
                        .arg(table, key, r.at(0).toString(), f->name);
                }
            } else if (!isStoredDate(v.toString())) {
                return QStringLiteral("The %1 table's row with %2 %3 holds a value in its %4 column that is not a date "
                                      "of the calendar.")
                    .arg(table, key, r.at(0).toString(), f->name);
            }
        }
    }
    return {};
}

[[noreturn]] void badPlay(qint64 playId, const QString& why)
{
    badFile(QStringLiteral("Play %1 of the file %2.").arg(playId).arg(why));
}

// One id of a play's player text, and whether 0 (no player) is written there.
struct TextId
{
    qint64 id;
    bool noneWritten;
};

// The ids of a player text in the form the play writer writes it: the player's id, then optionally
// "[" fielders "]" and "<" fielders charged with an error ">" (ids joined by "-"), "(" pitcher ")"
// and "{" catcher "}", in this order, every id in decimal digits without leading zeros. The pitcher
// and catcher are 0 when the field had none. Nothing when the text has another form.
std::optional<QList<TextId>> writtenIds(const QString& text, qint64 playId)
{
    qsizetype i = 0;
    QList<TextId> ids;
    auto number = [&](bool noneWritten) {
        const qsizetype start = i;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
            ++i;
        }
        if (i == start || (text.at(start) == u'0' && i - start > 1)) {
            return false;
        }
        bool ok = false;
        const qint64 id = text.mid(start, i - start).toLongLong(&ok);
        if (!ok || id > std::numeric_limits<qint32>::max()) {
            badPlay(playId, QStringLiteral("names an id no table can hold"));
        }
        ids.append({id, noneWritten});
        return true;
    };
    auto at = [&](char16_t c) {
        if (i < text.size() && text.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    };
    auto list = [&](char16_t open, char16_t close) {
        if (!at(open)) {
            return true;
        }
        do {
            if (!number(false)) {
                return false;
            }
        } while (at(u'-'));
        return at(close);
    };
    auto single = [&](char16_t open, char16_t close) {
        return !at(open) || (number(true) && at(close));
    };
    if (number(false) && list(u'[', u']') && list(u'<', u'>') && single(u'(', u')') && single(u'{', u'}')
        && i == text.size()) {
        return ids;
    }
    return std::nullopt;
}

// Every Play row of the game holds what the play writer writes: code letters of the writer and the
// play-code dictionary, and a player text that names players of the game's teams in the file (those
// the import maps). An open row names nobody; a half-inning row names one of the game's teams; a
// pitcher row names the pitcher, or 0 when the fielding side had none.
void checkPlays(dao::Database& db, const ExportedGame& game)
{
    QSet<qint64> players;
    for (const auto& r : db.queryRows(
             QStringLiteral("SELECT ID FROM src.Player WHERE TeamID IN (?1, ?2) UNION SELECT p.ID FROM src.Player p "
                            "JOIN src.Stats s ON s.PlayerID = p.ID WHERE s.GameID = ?3 AND s.TeamID IN (?1, ?2)"),
             {game.aTeamId, game.hTeamId, game.gameId})) {
        players.insert(r.value(0).toLongLong());
    }
    const QString letters = scoring::playWriterLetters();
    for (const auto& r : db.queryRows(
             QStringLiteral("SELECT ID, Codes, PlayerID FROM src.Play WHERE GameID = ? ORDER BY ID"), {game.gameId})) {
        const qint64 playId = r.value(0).toLongLong();
        const QString codes = r.value(1).toString().trimmed();
        const QString text = r.value(2).toString();
        for (const QChar c : codes) {
            if (!letters.contains(c)) {
                badPlay(playId, QStringLiteral("holds the code letter \"%1\", which the program never writes").arg(c));
            }
        }
        if (codes.isEmpty()) {
            if (!text.trimmed().isEmpty()) {
                badPlay(playId, QStringLiteral("is an open row, yet names a player (\"%1\")").arg(text));
            }
            continue;
        }
        if (codes == QChar(scoring::code::HALF_INNING)) {
            const std::optional<QList<TextId>> team = writtenIds(text, playId);
            if (!team || team->size() != 1
                || (team->constFirst().id != game.aTeamId && team->constFirst().id != game.hTeamId)) {
                badPlay(playId,
                    QStringLiteral("starts a half-inning, yet does not name one of the game's teams (\"%1\")")
                        .arg(text));
            }
            continue;
        }
        const std::optional<QList<TextId>> ids = writtenIds(text, playId);
        if (!ids) {
            badPlay(playId, QStringLiteral("holds the player text \"%1\", a form the program never writes").arg(text));
        }
        const bool pitcherRow = codes == QChar(scoring::code::PITCHER);
        for (qsizetype n = 0; n < ids->size(); ++n) {
            const TextId& id = ids->at(n);
            if (id.id == 0 && (id.noneWritten || (n == 0 && pitcherRow))) {
                continue;
            }
            if (!players.contains(id.id)) {
                badPlay(playId,
                    QStringLiteral("names the player ID %1, which is not a player of the game's teams in the file")
                        .arg(id.id));
            }
        }
    }
}

QString nameOf(dao::Database& db, const QString& table, qint32 id, const QString& side)
{
    const auto rows
        = db.queryRows(QStringLiteral("SELECT Name FROM src.%1 WHERE ID = ? ORDER BY rowid LIMIT 1").arg(table), {id});
    if (rows.isEmpty()) {
        badFile(QStringLiteral("The file has no %1 row of the %2 side (ID %3).").arg(table, side).arg(id));
    }
    return rows.constFirst().value(0).toString();
}

// The service id of the file's row, in the download's normal form; empty for none.
QString serviceIdOf(dao::Database& db, const QString& table, qint32 id)
{
    if (!fileColumns(db, table).contains(QStringLiteral("RUVATAID"))) {
        return {};
    }
    const QString serviceId = normalServiceId(
        db.queryValue(
              QStringLiteral("SELECT RuvataID FROM src.%1 WHERE ID = ? ORDER BY rowid LIMIT 1").arg(table), {id})
            .toString());
    return serviceId == QStringLiteral("0") ? QString() : serviceId;
}

// Checks the file attached as "src" and reads its game.
ExportedGame checkAttached(dao::Database& db, const QString& path)
{
    QList<dao::ForeignTable> shape;
    for (const auto& [table, required] : requiredColumns()) {
        shape << frame::foreignTable(table, required);
    }
    shape << frame::foreignTable(ROSTER, ROSTER_COLUMNS, true);
    if (const QString why = dao::foreignFileProblem(db, SRC, path, shape); !why.isEmpty()) {
        badFile(QStringLiteral("The file %1 cannot be imported: %2.").arg(path, why));
    }
    const dao::Deadline limit(db, dao::foreignFileTimeLimit(path));
    // A newer program may keep in columns of its own what its game needs, and they would be left
    // behind; a restore refuses such a file the same way.
    if (db.queryValue(QStringLiteral("PRAGMA src.user_version")).toLongLong() > frame::SCHEMA_VERSION) {
        badFile(QStringLiteral("The file %1 cannot be imported. It was written by a newer version of Tallyvane.")
                    .arg(path));
    }
    for (const auto& table : requiredColumns()) {
        if (const QString why = checkedValues(db, SRC, table.first, true); !why.isEmpty()) {
            badFile(why);
        }
    }
    if (hasTable(db, ROSTER)) {
        if (const QString why = checkedValues(db, SRC, ROSTER, true); !why.isEmpty()) {
            badFile(why);
        }
    }

    const qint64 games = db.queryValue(QStringLiteral("SELECT count(*) FROM src.Game")).toLongLong();
    if (games == 0) {
        badFile(QStringLiteral("The file holds no game."));
    }
    if (games > 1) {
        badFile(QStringLiteral("The file holds %1 games; a game export file holds one.").arg(games));
    }
    const QSet<QString> gameColumns = fileColumns(db, QStringLiteral("Game"));
    const QString ruvata
        = gameColumns.contains(QStringLiteral("RUVATAID")) ? QStringLiteral("RuvataID") : QStringLiteral("'0'");
    const QString imported
        = gameColumns.contains(QStringLiteral("IMPORTEDFROM")) ? QStringLiteral("ImportedFrom") : QStringLiteral("''");
    const QString time = gameColumns.contains(QStringLiteral("WHENPLAYEDTIME")) ? QStringLiteral("WhenPlayedTime")
                                                                                : QStringLiteral("''");
    const QVariantList g = db.queryRows(QStringLiteral("SELECT ID, ATeamID, ALeagueID, HTeamID, HLeagueID, Status, "
                                                       "WhenPlayed, %1, AR, HR, %2, %3 FROM src.Game")
                                            .arg(time, ruvata, imported))
                               .constFirst();
    ExportedGame out;
    out.path = path;
    out.gameId = qint32(g.at(0).toLongLong());
    out.aTeamId = qint32(g.at(1).toLongLong());
    out.aLeagueId = qint32(g.at(2).toLongLong());
    out.hTeamId = qint32(g.at(3).toLongLong());
    out.hLeagueId = qint32(g.at(4).toLongLong());
    if (g.at(5).toString() != frame::gameStatusText(frame::GameStatus::Final)) {
        badFile(QStringLiteral("The game in the file is not Final; only finalized games are imported."));
    }
    for (const qint32 id : {out.aTeamId, out.aLeagueId, out.hTeamId, out.hLeagueId}) {
        if (id < 1) {
            badFile(QStringLiteral("The game in the file names a team or league ID %1.").arg(id));
        }
    }
    out.aTeam = nameOf(db, QStringLiteral("Team"), out.aTeamId, QStringLiteral("visiting"));
    out.hTeam = nameOf(db, QStringLiteral("Team"), out.hTeamId, QStringLiteral("home"));
    out.aLeague = nameOf(db, QStringLiteral("League"), out.aLeagueId, QStringLiteral("visiting"));
    out.hLeague = nameOf(db, QStringLiteral("League"), out.hLeagueId, QStringLiteral("home"));
    out.aTeamServiceId = serviceIdOf(db, QStringLiteral("Team"), out.aTeamId);
    out.hTeamServiceId = serviceIdOf(db, QStringLiteral("Team"), out.hTeamId);
    out.aLeagueServiceId = serviceIdOf(db, QStringLiteral("League"), out.aLeagueId);
    out.hLeagueServiceId = serviceIdOf(db, QStringLiteral("League"), out.hLeagueId);
    checkPlays(db, out);

    out.carriesIdentity = !g.at(11).toString().isEmpty();
    out.identity = out.carriesIdentity ? g.at(11).toString()
                                       : frame::derivedGameIdentity(g.at(10).toString(),
                                           g.at(6).toString(),
                                           g.at(7).toString(),
                                           out.aTeam,
                                           out.hTeam,
                                           g.at(8).toLongLong(),
                                           g.at(9).toLongLong());
    return out;
}

// The largest game export read, far above what one game comes to.
constexpr qint64 MAX_EXPORT_BYTES = qint64(256) << 20;

QString readOnlyUri(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
}

// The file attached as "src" for the life of the object; TEMP tables of the import dropped with it.
class Attached
{
public:
    // Reads copy, or when there is none a new copy of the file at path.
    Attached(dao::Database& db, const QString& path, std::shared_ptr<const dao::ForeignCopy> copy = {})
        : m_db(db)
        , m_copy(std::move(copy))
    {
        if (!m_copy) {
            if (const QString why
                = platform::unreadableFileProblem(path, QStringLiteral("The file %1 does not exist.").arg(path));
                !why.isEmpty()) {
                badFile(why);
            }
            m_copy = std::make_shared<const dao::ForeignCopy>(path, MAX_EXPORT_BYTES);
        }
        m_db.execute(QStringLiteral("ATTACH ? AS src"), {readOnlyUri(m_copy->path())});
        m_attached = true;
    }

    ~Attached()
    {
        detach();
    }

    void detach()
    {
        if (m_attached) {
            m_attached = false;
            try {
                m_db.execute(QStringLiteral("DETACH src"));
            } catch (const dao::Error&) {
                // Closing the connection detaches it too.
            }
        }
    }

    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

    const std::shared_ptr<const dao::ForeignCopy>& copy() const
    {
        return m_copy;
    }

private:
    dao::Database& m_db;
    std::shared_ptr<const dao::ForeignCopy> m_copy; // what is attached: the file is read only through it
    bool m_attached = false;
};

// Runs read, which opens and reads the file at path; a database error it meets is the file's, and is
// said in words ("it is damaged"), never in SQLite's (which may quote the file's bytes).
template <typename Read> auto readingFile(const QString& path, Read read)
{
    try {
        return read();
    } catch (const dao::Error& e) {
        if (e.number() >= ERR_BAD_EXPORT_FILE && e.number() <= ERR_TEAM_PLAYS_ITSELF) {
            throw;
        }
        badFile(QStringLiteral("The file %1 cannot be imported: %2.")
                    .arg(path, dao::foreignFileError(e, QStringLiteral("a game export file"))));
    }
}

const QStringList& tempTables()
{
    static const QStringList names = {QStringLiteral("imp_Game"),
        QStringLiteral("imp_Team"),
        QStringLiteral("imp_League"),
        QStringLiteral("imp_Player"),
        QStringLiteral("imp_Play"),
        QStringLiteral("imp_Stats"),
        QStringLiteral("imp_Inning"),
        QStringLiteral("imp_Roster"),
        QStringLiteral("imp_PlayerMap")};
    return names;
}

void dropTempTables(dao::Database& db)
{
    for (const QString& t : tempTables()) {
        db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(t));
    }
}

struct TempTables
{
    dao::Database& db;

    ~TempTables()
    {
        try {
            dropTempTables(db);
        } catch (const dao::Error&) {
            // Work tables die with the connection.
        }
    }
};

// Copies the file's rows of the game into TEMP tables, keyed tables one row per id.
void copyToTemp(dao::Database& db, qint32 gameId, bool withRoster)
{
    dropTempTables(db);
    auto copy = [&](const QString& table, const QString& where, const QVariantList& params) {
        const QStringList columns = sharedColumns(db, table);
        QStringList quoted;
        for (const QString& c : columns) {
            quoted << dao::quoteIdent(c);
        }
        db.execute(QStringLiteral("CREATE TEMP TABLE imp_%1 AS SELECT %2 FROM src.%1 WHERE %3")
                       .arg(table, quoted.join(QStringLiteral(", ")), where),
            params);
    };
    const QString onePerId = QStringLiteral("rowid IN (SELECT min(rowid) FROM src.%1 GROUP BY ID)");
    for (const char* table : {"Game", "Team", "League", "Player"}) {
        const QString name = QString::fromLatin1(table);
        copy(name, onePerId.arg(name), {});
        readServiceIds(db, QStringLiteral("imp_") + name);
    }
    for (const char* table : {"Play", "Stats", "Inning"}) {
        copy(QString::fromLatin1(table), QStringLiteral("GameID = ?"), {gameId});
    }
    if (withRoster) {
        copy(ROSTER, QStringLiteral("GameID = ?"), {gameId});
    }
    db.execute(QStringLiteral("CREATE TEMP TABLE imp_PlayerMap (OldID INTEGER PRIMARY KEY, NewID INTEGER NOT NULL)"));
    // What an older installation stored in lower case before its letter rules comes in as capitals.
    for (const frame::LetterColumn& c : frame::letterColumns()) {
        if (sharedColumns(db, c.table).contains(c.column, Qt::CaseInsensitive)) {
            db.execute(frame::capitalLettersSql(QStringLiteral("temp.imp_") + c.table, c.column));
        }
    }
}

} // namespace

QStringList tempColumns(dao::Database& db, const QString& table)
{
    QStringList names;
    for (const auto& r : db.queryRows(QStringLiteral("SELECT name FROM pragma_table_info(?, 'temp')"), {table})) {
        names << r.value(0).toString();
    }
    return names;
}

QString tempColumnOr(dao::Database& db, const QString& table, const QString& column, const QString& fallback)
{
    return tempColumns(db, table).contains(column, Qt::CaseInsensitive) ? column : fallback;
}

void readServiceIds(dao::Database& db, const QString& table)
{
    if (!tempColumns(db, table).contains(QStringLiteral("RuvataID"), Qt::CaseInsensitive)) {
        return;
    }
    for (const auto& r :
        db.queryRows(QStringLiteral("SELECT DISTINCT RuvataID FROM temp.%1 WHERE RuvataID IS NOT NULL").arg(table))) {
        const QString written = r.value(0).toString();
        if (const QString number = normalServiceId(written); number != written) {
            db.execute(
                QStringLiteral("UPDATE temp.%1 SET RuvataID = ? WHERE RuvataID = ?").arg(table), {number, written});
        }
    }
}

namespace {

bool hasTempTable(dao::Database& db, const QString& name)
{
    return !db.queryRows(QStringLiteral("SELECT name FROM temp.sqlite_schema WHERE name = ?"), {name}).isEmpty();
}

// Appends the rows of a TEMP table to the working table of the same name, every column but those in
// `leave` copied, the ones in `set` given the bound values; answers the last new key.
qint64 appendFromTemp(dao::Database& db,
    const QString& table,
    const QString& where,
    const QVariantList& whereParams,
    const QStringList& leave,
    const QList<std::pair<QString, QVariant>>& set = {},
    const QString& orderBy = {})
{
    QStringList leaveUpper;
    for (const QString& l : leave) {
        leaveUpper << l.toUpper();
    }
    for (const auto& s : set) {
        leaveUpper << s.first.toUpper();
    }
    QStringList into;
    QStringList select;
    for (const QString& c : tempColumns(db, QStringLiteral("imp_") + table)) {
        if (!leaveUpper.contains(c.toUpper())) {
            into << dao::quoteIdent(c);
            select << dao::quoteIdent(c);
        }
    }
    QVariantList params;
    for (const auto& s : set) {
        into << dao::quoteIdent(s.first);
        select << QStringLiteral("?");
        params << s.second;
    }
    params << whereParams;
    QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM temp.imp_%1")
                      .arg(table, into.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")));
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    if (!orderBy.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    }
    db.execute(sql, params);
    return db.lastInsertId();
}

void step(const std::function<void(const QString&)>& progress, const QString& text)
{
    if (progress) {
        progress(text);
    }
    if (stepHook()) {
        stepHook()(text);
    }
}

// The work of the transaction, on the TEMP tables and the working database.
class Transfer
{
public:
    Transfer(dao::Database& db, const ExportedGame& game, const ImportTargets& targets)
        : m_db(db)
        , m_game(game)
    {
        m_out.targets = targets;
    }

    void leagues()
    {
        m_out.targets.aLeague = leagueFor(m_game.aLeagueId, m_out.targets.aLeague);
        m_out.targets.hLeague = leagueFor(m_game.hLeagueId, m_out.targets.hLeague);
    }

    void teams()
    {
        m_out.targets.aTeam = teamFor(m_game.aTeamId, m_out.targets.aTeam, m_out.targets.aLeague);
        m_out.targets.hTeam = teamFor(m_game.hTeamId, m_out.targets.hTeam, m_out.targets.hLeague);
    }

    void players()
    {
        const ServicePlayers held(m_db);
        mapSide(m_game.aTeamId, m_out.targets.aTeam, held);
        mapSide(m_game.hTeamId, m_out.targets.hTeam, held);
    }

    // The file's game as a new row; or, in place of an open slot of the schedule, as that row: the
    // slot keeps its ID, which its events name, and its service id, taking the file's when it has
    // none; everything else is the file's.
    void game(qint32 slot)
    {
        const auto pitchers = m_db.queryRows(
            QStringLiteral("SELECT %1 FROM temp.imp_Game").arg(pitcherColumns().join(QStringLiteral(", "))));
        QList<std::pair<QString, QVariant>> set = {
            {QStringLiteral("ATeamID"), m_out.targets.aTeam},
            {QStringLiteral("ALeagueID"), m_out.targets.aLeague},
            {QStringLiteral("HTeamID"), m_out.targets.hTeam},
            {QStringLiteral("HLeagueID"), m_out.targets.hLeague},
            {QStringLiteral("Status"), frame::gameStatusText(frame::GameStatus::InProg)},
            {QStringLiteral("WinningTeamID"), 0},
            {QStringLiteral("HandEntered"), 0},
            {QStringLiteral("ImportedFrom"), m_game.identity},
            // The day serial the game list sorts by follows from the date, whatever the file says.
            {QStringLiteral("JulDate"),
                games::julDate(QDate::fromString(
                    m_db.queryValue(QStringLiteral("SELECT WhenPlayed FROM temp.imp_Game")).toString().left(10),
                    Qt::ISODate))},
        };
        const QStringList names = pitcherColumns();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QVariant old = pitchers.isEmpty() ? QVariant() : pitchers.constFirst().value(int(i));
            set.append({names.at(i), mappedPlayer(old.isNull() ? 0 : old.toLongLong())});
        }
        m_out.gameId = qint32(appendFromTemp(m_db, QStringLiteral("Game"), {}, {}, {QStringLiteral("ID")}, set));
        if (slot != 0) {
            m_db.execute(QStringLiteral("UPDATE main.Game SET RuvataID = (SELECT s.RuvataID FROM main.Game s WHERE "
                                        "s.ID = ?1) WHERE ID = ?2 AND EXISTS (SELECT 1 FROM main.Game s WHERE s.ID = "
                                        "?1 AND CAST(trim(coalesce(s.RuvataID, '')) AS INTEGER) <> 0)"),
                {slot, m_out.gameId});
            // Its line-ups as scheduled give way to the file's.
            m_db.execute(QStringLiteral("DELETE FROM main.Roster WHERE GameID = ?"), {slot});
            m_db.execute(QStringLiteral("DELETE FROM main.Game WHERE ID = ?"), {slot});
            m_db.execute(QStringLiteral("UPDATE main.Game SET ID = ? WHERE ID = ?"), {slot, m_out.gameId});
            m_out.gameId = slot;
            m_out.filledSlot = true;
        }
    }

    void plays()
    {
        dao::Statement rewrite(m_db, QStringLiteral("UPDATE temp.imp_Play SET PlayerID = ? WHERE rowid = ?"));
        for (const auto& r : m_db.queryRows(
                 QStringLiteral("SELECT rowid, Codes, PlayerID FROM temp.imp_Play WHERE PlayerID IS NOT NULL"))) {
            const bool teamRow = r.value(1).toString().trimmed() == QChar(scoring::code::HALF_INNING);
            rewrite.execute({rewriteIds(r.value(2).toString(), teamRow), r.value(0)});
        }
        m_db.execute(QStringLiteral("UPDATE temp.imp_Play SET GameID = ?"), {m_out.gameId});
        appendFromTemp(m_db, QStringLiteral("Play"), {}, {}, {QStringLiteral("ID")}, {}, QStringLiteral("ID"));
    }

    void innings()
    {
        m_db.execute(QStringLiteral("UPDATE temp.imp_Inning SET GameID = ?, TeamID = CASE WHEN Half = 1 THEN ? WHEN "
                                    "Half = 2 THEN ? WHEN TeamID = ? THEN ? ELSE ? END"),
            {m_out.gameId,
                m_out.targets.aTeam,
                m_out.targets.hTeam,
                m_game.aTeamId,
                m_out.targets.aTeam,
                m_out.targets.hTeam});
        const bool keyed = tempColumns(m_db, QStringLiteral("imp_Inning")).contains(QStringLiteral("InningID"));
        appendFromTemp(m_db,
            QStringLiteral("Inning"),
            {},
            {},
            {QStringLiteral("InningID")},
            {},
            keyed ? QStringLiteral("InningID") : QStringLiteral("rowid"));
    }

    // Statistics and line-ups: each row's team and player through the maps; a row whose player the
    // file does not hold is left out.
    void perPlayerRows(const QString& table, const QString& key)
    {
        const QString imp = QStringLiteral("temp.imp_") + table;
        m_db.execute(QStringLiteral("UPDATE %1 SET GameID = ?, TeamID = CASE WHEN TeamID = ? THEN ? WHEN TeamID = ? "
                                    "THEN ? ELSE 0 END, PlayerID = coalesce((SELECT NewID FROM temp.imp_PlayerMap m "
                                    "WHERE m.OldID = %1.PlayerID), 0)")
                         .arg(imp),
            {m_out.gameId, m_game.aTeamId, m_out.targets.aTeam, m_game.hTeamId, m_out.targets.hTeam});
        if (tempColumns(m_db, QStringLiteral("imp_") + table).contains(QStringLiteral("EventID"))) {
            m_db.execute(QStringLiteral("UPDATE %1 SET EventID = 0").arg(imp));
        }
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE PlayerID = 0 OR TeamID = 0").arg(imp));
        m_out.unmapped += m_db.changes();
        appendFromTemp(m_db, table, {}, {}, {key});
    }

    void accumulate()
    {
        if (!STATCALC::fmAccumulateStats(m_out.gameId, true, false)) {
            throw dao::Error(ERR_NOT_ADDED, QStringLiteral("The game could not be added to the season statistics."));
        }
    }

    // Read before the commit, so that a failure to read them undoes the import rather than
    // misreporting it.
    void readSharedJerseys()
    {
        m_out.sharedJerseys = roster::sharedJerseys(m_db, m_addedIds);
    }

    const ImportOutcome& outcome() const
    {
        return m_out;
    }

private:
    static QStringList pitcherColumns()
    {
        return {QStringLiteral("WinningPitcherID"), QStringLiteral("LosingPitcherID"), QStringLiteral("SavePitcherID")};
    }

    qint32 leagueFor(qint32 old, qint32 chosen)
    {
        if (chosen != 0) {
            requireRow(QStringLiteral("League"), chosen);
            return chosen;
        }
        if (const auto it = m_createdLeagues.find(old); it != m_createdLeagues.end()) {
            return it->second; // both sides in one league: made once
        }
        const qint32 id = qint32(appendFromTemp(m_db,
            QStringLiteral("League"),
            QStringLiteral("ID = ?"),
            {old},
            {QStringLiteral("ID")},
            notTheHeldRows(QStringLiteral("League"),
                old == m_game.aLeagueId ? m_game.aLeagueServiceId : m_game.hLeagueServiceId)));
        m_createdLeagues[old] = id;
        return id;
    }

    // A created team belongs to the league its side played in, and starts without standings.
    qint32 teamFor(qint32 old, qint32 chosen, qint32 league)
    {
        if (chosen != 0) {
            requireRow(QStringLiteral("Team"), chosen);
            return chosen;
        }
        if (const auto it = m_createdTeams.find(old); it != m_createdTeams.end()) {
            return it->second;
        }
        const qint32 id = qint32(appendFromTemp(m_db,
            QStringLiteral("Team"),
            QStringLiteral("ID = ?"),
            {old},
            {QStringLiteral("ID"),
                QStringLiteral("Wins"),
                QStringLiteral("Losses"),
                QStringLiteral("Ties"),
                QStringLiteral("WinPct")},
            QList<std::pair<QString, QVariant>> {{QStringLiteral("LeagueID"), league}}
                + notTheHeldRows(
                    QStringLiteral("Team"), old == m_game.aTeamId ? m_game.aTeamServiceId : m_game.hTeamServiceId)));
        m_createdTeams[old] = id;
        return id;
    }

    // A row created from the file beside the held row of its service id would be a second row of that
    // id, which the download would write too: it goes without the id.
    QList<std::pair<QString, QVariant>> notTheHeldRows(const QString& table, const QString& serviceId)
    {
        if (heldByServiceId(m_db, table, serviceId) == 0) {
            return {};
        }
        return {{QStringLiteral("RuvataID"), QStringLiteral("0")}};
    }

    void requireRow(const QString& table, qint32 id)
    {
        if (m_db.queryValue(QStringLiteral("SELECT count(*) FROM main.%1 WHERE ID = ?").arg(table), {id}).toLongLong()
            == 0) {
            throw dao::Error(
                ERR_BAD_EXPORT_FILE, QStringLiteral("The chosen %1 (ID %2) no longer exists.").arg(table).arg(id));
        }
    }

    // The file's team (?1 visiting, ?2 home) a player p of the file played for in the game, as the
    // count credits him: his line-up row of the game, else his statistics line of it, else his team
    // in the file, which a trade since the game may have changed.
    QString playedForSql()
    {
        const QString stats = QStringLiteral("(SELECT s.TeamID FROM temp.imp_Stats s WHERE s.PlayerID = p.ID AND "
                                             "s.TeamID IN (?1, ?2) ORDER BY s.rowid LIMIT 1)");
        if (!hasTempTable(m_db, QStringLiteral("imp_Roster"))) {
            return QStringLiteral("coalesce(%1, p.TeamID)").arg(stats);
        }
        return QStringLiteral("coalesce((SELECT r.TeamID FROM temp.imp_Roster r WHERE r.PlayerID = p.ID AND r.TeamID "
                              "IN (?1, ?2) ORDER BY r.%1 LIMIT 1), %2, p.TeamID)")
            .arg(tempColumnOr(m_db, QStringLiteral("imp_Roster"), QStringLiteral("RosterID"), QStringLiteral("rowid")),
                stats);
    }

    // A player of the file as the matching sees him.
    struct FilePlayer
    {
        qint32 id;
        QString wholeName;
        QString num;
        bool named;
        QString serviceId;
    };

    // The file's players of a side (those who played for it) onto the chosen team: first those whose
    // service id is a player's here, on whichever team he is now; then those whose jersey singles out
    // one of the team's players of their name, then the rest by name alone, then the players left
    // over are added. A player here is taken by one file player at most, the players this import
    // adds are never matched, and a namesake carrying another service id than the file player's is
    // another player.
    void mapSide(qint32 oldTeam, qint32 newTeam, const ServicePlayers& held)
    {
        QList<FilePlayer> unmapped;
        for (const auto& r : m_db.queryRows(
                 QStringLiteral("SELECT p.ID, p.WholeName, %1, %2 FROM temp.imp_Player p WHERE %3 = ?3 ORDER BY p.ID")
                     .arg(tempColumnOr(m_db, QStringLiteral("imp_Player"), QStringLiteral("Num"), QStringLiteral("''")),
                         tempColumnOr(
                             m_db, QStringLiteral("imp_Player"), QStringLiteral("RuvataID"), QStringLiteral("''")),
                         playedForSql()),
                 {m_game.aTeamId, m_game.hTeamId, oldTeam})) {
            const qint32 old = qint32(r.value(0).toLongLong());
            if (m_players.count(old) == 0) { // a team playing itself lists its players once
                unmapped.append({old,
                    r.value(1).toString(),
                    r.value(2).toString().trimmed(),
                    !r.value(1).isNull(),
                    r.value(3).toString()});
            }
        }
        for (auto p = unmapped.begin(); p != unmapped.end();) {
            const qint32 id = held.find(p->serviceId, newTeam);
            if (id != 0 && !m_taken.contains(id)) {
                mapTo(p->id, id);
                p = unmapped.erase(p);
            } else {
                ++p;
            }
        }
        for (const bool byJersey : {true, false}) {
            for (auto p = unmapped.begin(); p != unmapped.end();) {
                const qint32 id = p->named ? namesake(newTeam, *p, byJersey, held) : 0;
                if (id != 0) {
                    mapTo(p->id, id);
                    p = unmapped.erase(p);
                } else {
                    ++p;
                }
            }
        }
        for (const FilePlayer& p : unmapped) {
            addPlayer(p.id, newTeam);
        }
    }

    // The team's player of the file player's whole name no file player has taken and whose service
    // id does not tell them apart: with byJersey the only one wearing his jersey, otherwise the only
    // one of the name; 0 when there is no such single player.
    qint32 namesake(qint32 team, const FilePlayer& player, bool byJersey, const ServicePlayers& held)
    {
        QList<qint32> names;
        QList<qint32> jerseys;
        for (const auto& r : m_db.queryRows(
                 QStringLiteral("SELECT ID, trim(coalesce(Num, '')) FROM main.Player WHERE TeamID = ? AND WholeName = "
                                "? ORDER BY ID"),
                 {team, player.wholeName})) {
            const qint32 id = qint32(r.value(0).toLongLong());
            if (m_taken.contains(id) || !held.mayBe(id, player.serviceId)) {
                continue;
            }
            names << id;
            if (!player.num.isEmpty() && r.value(1).toString() == player.num) {
                jerseys << id;
            }
        }
        const QList<qint32>& candidates = byJersey ? jerseys : names;
        return candidates.size() == 1 ? candidates.constFirst() : 0;
    }

    // A new player of team made from the file's row.
    void addPlayer(qint32 old, qint32 team)
    {
        const qint32 id = qint32(appendFromTemp(m_db,
            QStringLiteral("Player"),
            QStringLiteral("ID = ?"),
            {old},
            {QStringLiteral("ID")},
            {{QStringLiteral("TeamID"), team}}));
        ++m_out.playersAdded;
        const QVariantList row = m_db.queryRows(QStringLiteral("SELECT t.Name, p.WholeName, p.Num FROM main.Player p "
                                                               "JOIN main.Team t ON t.ID = p.TeamID WHERE p.ID = ?"),
                                         {id})
                                     .value(0);
        m_out.added.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString().trimmed()});
        m_addedIds.push_back(id);
        mapTo(old, id);
    }

    void mapTo(qint32 old, qint32 id)
    {
        m_players[old] = id;
        m_taken.insert(id);
        m_db.execute(QStringLiteral("INSERT INTO temp.imp_PlayerMap (OldID, NewID) VALUES (?, ?)"), {old, id});
    }

    qint32 mappedPlayer(qint64 old)
    {
        if (old == 0) {
            return 0;
        }
        const auto it = m_players.find(qint32(old));
        if (it == m_players.end()) {
            ++m_out.unmapped;
            return 0;
        }
        return it->second;
    }

    qint32 mappedTeam(qint64 old)
    {
        if (old == m_game.aTeamId) {
            return m_out.targets.aTeam;
        }
        if (old == m_game.hTeamId) {
            return m_out.targets.hTeam;
        }
        if (old != 0) {
            ++m_out.unmapped;
        }
        return 0;
    }

    // Every number of a play's player text through the maps (a "T" row's through the team map);
    // an id the file does not hold becomes 0.
    QString rewriteIds(const QString& text, bool teamRow)
    {
        QString out;
        qsizetype i = 0;
        while (i < text.size()) {
            if (!text.at(i).isDigit()) {
                out += text.at(i++);
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && text.at(end).isDigit()) {
                ++end;
            }
            const qint64 old = text.mid(i, end - i).toLongLong();
            out += QString::number(teamRow ? mappedTeam(old) : mappedPlayer(old));
            i = end;
        }
        return out;
    }

    dao::Database& m_db;
    const ExportedGame& m_game;
    ImportOutcome m_out;
    std::unordered_map<qint32, qint32> m_players;
    QSet<qint32> m_taken; // working players a file player maps to
    std::vector<qint64> m_addedIds;
    std::unordered_map<qint32, qint32> m_createdLeagues;
    std::unordered_map<qint32, qint32> m_createdTeams;
};

// The working database holds its own games already: taken as an export file, each would be counted
// again. Compared by the file itself (device and inode), whatever the name.
void refuseWorkingDatabase(const QString& path)
{
    const dao::Database& working = APPGLOB::gDatabase;
    std::error_code ec;
    if (working.isOpen() && QFileInfo::exists(path)
        && std::filesystem::equivalent(
            QFile::encodeName(path).constData(), QFile::encodeName(working.path()).constData(), ec)
        && !ec) {
        badFile(QStringLiteral("The file is the working database itself; a game comes in from another "
                               "installation's export file."));
    }
}

} // namespace

QString foreignValueProblem(dao::Database& db, const QString& schema, const QString& table, bool gameNeedsDate)
{
    return checkedValues(db, schema, table, gameNeedsDate);
}

ExportedGame readGameExport(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    refuseWorkingDatabase(absolute);
    dao::Database probe;
    probe.open(QStringLiteral(":memory:"), dao::Database::Mode::Create);
    return readingFile(absolute, [&] {
        Attached file(probe, absolute);
        ExportedGame game = checkAttached(probe, absolute);
        game.copy = file.copy();
        file.detach();
        return game;
    });
}

ImportOutcome importGameExport(const ExportedGame& checked,
    const ImportTargets& targets,
    const std::function<void(const QString& step)>& progress,
    const AnotherGameQuestion& ask,
    const SlotQuestion& askSlot)
{
    // Its players would join the team, which would take the win and the loss.
    if (targets.aTeam != 0 && targets.aTeam == targets.hTeam && checked.aTeamId != checked.hTeamId) {
        throw dao::Error(ERR_TEAM_PLAYS_ITSELF, QStringLiteral("You Can't Play Yourself!"));
    }
    dao::Database& db = APPGLOB::gDatabase;
    step(progress, QStringLiteral("    Opening import file..."));
    refuseWorkingDatabase(checked.path);
    TempTables temp {db};
    readingFile(checked.path, [&] {
        Attached file(db, checked.path, checked.copy);
        const ExportedGame now = checkAttached(db, checked.path);
        if (now.identity != checked.identity || now.gameId != checked.gameId || now.aTeamId != checked.aTeamId
            || now.hTeamId != checked.hTeamId || now.aLeagueId != checked.aLeagueId
            || now.hLeagueId != checked.hLeagueId) {
            throw dao::Error(ERR_FILE_CHANGED,
                QStringLiteral("The file is no longer the one that was checked; use Find to check it again."));
        }
        const dao::Deadline limit(db, dao::foreignFileTimeLimit(checked.path));
        copyToTemp(db, checked.gameId, hasTable(db, ROSTER));
        file.detach();
    });

    Transfer transfer(db, checked, targets);
    dao::Transaction unit(db);
    GameMatch match(db, checked, targets);
    qint32 slot = match.slotToFill();
    if (slot == 0) {
        if (const qint32 before = match.sameGameId(); before != 0) {
            throw match.alreadyThere(before);
        }
        const QList<qint32> candidates = match.heldCandidates();
        if (match.onlyOpenSlots(candidates)) {
            const std::optional<bool> answer
                = askSlot ? askSlot(match.slotQuestion(candidates)) : std::optional<bool>();
            if (!answer) {
                throw dao::Error(ERR_NOT_ANOTHER_GAME,
                    QStringLiteral("The file's game is not imported: it was not said whether it is the scheduled "
                                   "game ID %1.")
                        .arg(match.slotAsked(candidates)));
            }
            slot = *answer ? match.slotAsked(candidates) : 0;
        } else if (!candidates.isEmpty() && !(ask && ask(match.anotherGameQuestion(candidates)))) {
            throw dao::Error(ERR_NOT_ANOTHER_GAME,
                QStringLiteral("The file's game is not imported. Where it is a corrected copy of one of those games, "
                               "delete that game and import the file again."));
        }
    }
    step(progress, QStringLiteral("    Importing teams and leagues..."));
    transfer.leagues();
    transfer.teams();
    step(progress, QStringLiteral("    Importing Players..."));
    transfer.players();
    step(progress, QStringLiteral("    Importing game information..."));
    transfer.game(slot);
    step(progress, QStringLiteral("    Importing Plays..."));
    transfer.plays();
    step(progress, QStringLiteral("    Importing Innings..."));
    transfer.innings();
    step(progress, QStringLiteral("    Importing Stats..."));
    transfer.perPlayerRows(QStringLiteral("Stats"), QStringLiteral("StatsID"));
    if (hasTempTable(db, QStringLiteral("imp_Roster"))) {
        transfer.perPlayerRows(ROSTER, QStringLiteral("RosterID"));
    }
    step(progress, QStringLiteral("    Adding Game Stats to YTD Stats..."));
    transfer.accumulate();
    transfer.readSharedJerseys();
    unit.commit();
    return transfer.outcome();
}

void setImportStepHook(std::function<void(const QString& step)> hook)
{
    stepHook() = std::move(hook);
}

} // namespace exchange
