#include "exchange/RosterImport.h"

#include <array>
#include <set>
#include <vector>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "exchange/RecordReader.h"
#include "frame/Catalogue.h"
#include "frame/GameIdentity.h"
#include "frame/GameStatus.h"
#include "games/GameList.h"
#include "games/JulDate.h"
#include "platform/Cp1252.h"
#include "platform/FileKind.h"
#include "platform/Numbers.h"
#include "platform/StorableText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "roster/PlayerRecords.h"
#include "roster/TeamRecords.h"
#include "statistics/StatCalc.h"

namespace exchange {

namespace {

const QString FAILED = QStringLiteral("Error during import process");
const QString AUTO_LEAGUE = QStringLiteral("Auto-generated League");
const QString AUTO_TEAM = QStringLiteral("Auto-generated Team");
const QString FINAL = frame::gameStatusText(frame::GameStatus::Final);
const QString SCHED = frame::gameStatusText(frame::GameStatus::Sched);

// Far beyond any real download, small enough that a hostile file cannot exhaust memory.
constexpr qsizetype MAX_LINE_BYTES = 1024 * 1024;
constexpr qsizetype MEMO_LIMIT = 65535; // the longest comment a record may carry

constexpr int LEAGUE = 1;
constexpr int TEAM = 2;
constexpr int PLAYER = 3;
constexpr int GAME = 4;

// Fields each record type carries, the type's own included.
constexpr std::array<int, 5> FIELDS = {0, 5, 8, 11, 12};
const char* const KIND[] = {"", "league", "team", "player", "game"};

// A file that does not pass the check, or a record that cannot be stored.
struct LineError
{
    int line = 0;
    QString text;
};

// One data record as checked: its trimmed fields (f[n] is field n) and the values read from them.
struct Record
{
    int line = 0;
    qint64 end = 0;
    int type = 0;
    std::array<QString, 13> f;
    qint16 number1 = 0; // league: innings; player: position; game: visitors' runs
    qint16 number2 = 0; // player: batting order; game: home runs
    QDate date; // game: the day played (invalid: none given)
};

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ') {
        ++from;
    }
    while (to > from && text.at(to - 1) == u' ') {
        --to;
    }
    return text.mid(from, to - from);
}

// The database compares text without regard to the case of A to Z (NOCASE); the keys kept in
// memory fold the same letters.
QString fold(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
        }
    }
    return out;
}

bool isBlankOrZero(const QString& normalId)
{
    return normalId.isEmpty() || normalId == QStringLiteral("0");
}

// ---- Checking the file ----------------------------------------------------------------------------

bool badByte(char c, bool utf8)
{
    const auto b = static_cast<unsigned char>(c);
    // Control characters (a tab passes) and, in the code page, the bytes it leaves undefined (in
    // UTF-8 they are parts of characters).
    return (b < 0x20 && b != '\t') || b == 0x7F
        || (!utf8 && (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D));
}

bool badChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u < 0xA0);
}

// The fields that hold a text of several lines: the league's and the team's comments.
bool severalLines(int type, int n)
{
    return (type == LEAGUE && n == 5) || (type == TEAM && n == 8);
}

// Every field after the type is quoted text or empty, with blanks allowed around it.
bool framed(const QString& line)
{
    const QStringList raw = line.split(u',');
    const QString type = trimBlanks(raw.constFirst());
    if (type.isEmpty()) {
        return false;
    }
    for (QChar c : type) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    for (qsizetype i = 1; i < raw.size(); ++i) {
        const QString f = trimBlanks(raw.at(i));
        if (f.isEmpty()) {
            continue;
        }
        if (f.size() < 2 || f.front() != u'"' || f.back() != u'"' || f.mid(1, f.size() - 2).contains(u'"')) {
            return false;
        }
    }
    return true;
}

qsizetype widthOf(const QString& table, const QString& column)
{
    const dao::FieldDef* def = frame::catalogue()->table(table)->field(column);
    return def->type == dao::ColType::Text && def->size > 0 ? def->size : MEMO_LIMIT;
}

void checkWidth(const Record& r, int n, const QString& table, const QString& column)
{
    const qsizetype width = widthOf(table, column);
    if (r.f[size_t(n)].size() > width) {
        throw LineError {r.line,
            QStringLiteral("field %1 (%2) is longer than %3 characters.").arg(n).arg(column.toLower()).arg(width)};
    }
}

void checkId(const Record& r, int n, bool own)
{
    checkWidth(r, n, QStringLiteral("League"), QStringLiteral("RuvataID"));
    if (own && isBlankOrZero(r.f[size_t(n)])) {
        throw LineError {r.line, QStringLiteral("the %1 record has no service id.").arg(QLatin1String(KIND[r.type]))};
    }
}

qint16 smallNumber(const Record& r, int n)
{
    const qint64 v = platform::roundHalfEven(platform::val(r.f[size_t(n)]));
    if (v < -32768 || v > 32767) {
        throw LineError {r.line, QStringLiteral("the number in field %1 is out of range.").arg(n)};
    }
    return qint16(v);
}

// M/D/YYYY, whatever the locale; an empty field is no date.
QDate readDate(const Record& r, int n)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QString& text = r.f[size_t(n)];
    if (text.isEmpty()) {
        return {};
    }
    const auto m = form.match(text);
    const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()) : QDate();
    if (!d.isValid()) {
        throw LineError {r.line, QStringLiteral("field %1 is not a date (M/D/YYYY).").arg(n)};
    }
    return d;
}

void checkRecord(Record& r)
{
    const QString league = QStringLiteral("League");
    const QString team = QStringLiteral("Team");
    const QString player = QStringLiteral("Player");
    const QString game = QStringLiteral("Game");
    switch (r.type) {
    case LEAGUE:
        checkId(r, 2, true);
        checkWidth(r, 3, league, QStringLiteral("Name"));
        r.number1 = smallNumber(r, 4);
        if (r.number1 < 3 || r.number1 > 12) {
            throw LineError {r.line, QStringLiteral("a league plays 3 to 12 innings.")};
        }
        checkWidth(r, 5, league, QStringLiteral("Comments"));
        break;
    case TEAM:
        checkId(r, 2, true);
        checkId(r, 3, false);
        checkWidth(r, 4, team, QStringLiteral("Name"));
        checkWidth(r, 5, team, QStringLiteral("Coach"));
        checkWidth(r, 6, team, QStringLiteral("City"));
        checkWidth(r, 7, team, QStringLiteral("Scorekeeper"));
        checkWidth(r, 8, team, QStringLiteral("Comments"));
        break;
    case PLAYER:
        checkId(r, 2, true);
        checkWidth(r, 3, player, QStringLiteral("Name"));
        checkWidth(r, 4, player, QStringLiteral("FirstName"));
        if (r.f[4].size() + 1 + r.f[3].size() > widthOf(player, QStringLiteral("WholeName"))) {
            throw LineError {r.line, QStringLiteral("the player's whole name is too long.")};
        }
        checkWidth(r, 5, player, QStringLiteral("Num"));
        checkId(r, 6, false);
        r.number1 = smallNumber(r, 7);
        r.number2 = smallNumber(r, 8);
        checkWidth(r, 9, player, QStringLiteral("Bats"));
        checkWidth(r, 10, player, QStringLiteral("Throws"));
        break;
    case GAME:
        checkId(r, 2, true);
        r.number1 = smallNumber(r, 3);
        r.number2 = smallNumber(r, 4);
        r.date = readDate(r, 5);
        checkWidth(r, 6, game, QStringLiteral("WhenPlayedTime"));
        for (int n = 7; n <= 11; ++n) {
            checkId(r, n, false);
        }
        checkWidth(r, 12, game, QStringLiteral("Location"));
        break;
    default:
        break;
    }
}

// The record's own service id and the ids it names of other rows.
bool isIdField(int type, int n)
{
    return n == 2 || (type == TEAM && n == 3) || (type == PLAYER && n == 6) || (type == GAME && n >= 7 && n <= 11);
}

// The data records of the file, every line checked; throws LineError at the first line that fails.
std::vector<Record> checkFile(const QByteArray& bytes)
{
    if (bytes.size() > MAX_DOWNLOAD_BYTES) {
        throw LineError {0, QStringLiteral("the file is larger than a download can be.")};
    }
    // A file saved as UTF-8 is read as such; any other in the service's code page.
    const bool utf8 = platform::isUtf8BeyondAscii(bytes);
    std::vector<Record> records;
    for (const FileLine& line : splitFileLines(bytes)) {
        if (line.bytes.size() > MAX_LINE_BYTES) {
            throw LineError {line.number, QStringLiteral("the line is too long.")};
        }
        for (const char c : line.bytes) {
            if (badByte(c, utf8)) {
                throw LineError {line.number, QStringLiteral("the line holds control or binary bytes.")};
            }
        }
        QString text = utf8 ? QString::fromUtf8(line.bytes) : platform::fromCp1252(line.bytes);
        if (utf8 && text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1); // the byte order mark an editor may put first
        }
        const QString start = trimBlanks(text);
        if (start.isEmpty() || start.startsWith(u'*')) {
            continue; // an empty line, a title or a column line
        }
        if (!framed(text)) {
            throw LineError {line.number, QStringLiteral("the line is not a record of quoted fields.")};
        }
        const RecordLine read = readRecordLine(text);
        if (read.type == 5 || read.type == 6) {
            continue; // statistics and inning records belong to the upload
        }
        if (read.type < LEAGUE || read.type > GAME) {
            throw LineError {
                line.number, QStringLiteral("the record type %1 is unknown.").arg(read.field(1).trimmed())};
        }
        const int needed = FIELDS[size_t(read.type)];
        if (read.fieldCount() < needed) {
            throw LineError {line.number,
                QStringLiteral("a %1 record needs %2 fields; the line has %3.")
                    .arg(QLatin1String(KIND[read.type]))
                    .arg(needed)
                    .arg(read.fieldCount())};
        }
        Record r;
        r.line = line.number;
        r.end = line.end;
        r.type = read.type;
        for (int n = 2; n <= needed; ++n) {
            const QString& value = read.field(n);
            if (!severalLines(r.type, n)) {
                // A control character the service kept in a name or other one-line text would break
                // every list that shows it, and the game export of its team: it becomes a blank.
                r.f[size_t(n)] = trimBlanks(platform::storableText(value, platform::TextLines::One));
                continue;
            }
            for (QChar c : value) {
                if (badChar(c)) {
                    throw LineError {line.number, QStringLiteral("field %1 holds control characters.").arg(n)};
                }
            }
            r.f[size_t(n)] = trimBlanks(value);
        }
        for (int n = 2; n <= needed; ++n) {
            if (isIdField(r.type, n)) {
                r.f[size_t(n)] = normalServiceId(r.f[size_t(n)]);
            }
        }
        checkRecord(r);
        records.push_back(std::move(r));
    }
    if (records.empty()) {
        // What a failed download leaves: nothing, or only its title lines.
        throw LineError {0,
            QStringLiteral("the file holds no league, team, player or game records; the download may have failed. "
                           "Nothing was changed.")};
    }
    return records;
}

// ---- The rows the records are matched with -------------------------------------------------------

// Row IDs under a key; the lowest is the row a lookup answers.
class KeyIndex
{
public:
    void add(const QString& key, qint32 id)
    {
        m_rows[key].insert(id);
    }

    void remove(const QString& key, qint32 id)
    {
        auto it = m_rows.find(key);
        if (it != m_rows.end()) {
            it->erase(id);
            if (it->empty()) {
                m_rows.erase(it);
            }
        }
    }

    qint32 first(const QString& key) const
    {
        const auto it = m_rows.constFind(key);
        return it == m_rows.constEnd() ? 0 : *it->begin();
    }

private:
    QHash<QString, std::set<qint32>> m_rows;
};

// One table's rows by service id and by name key, kept up to date as the import writes.
class TableIndex
{
public:
    void put(qint32 id, const QString& serviceId, const QString& nameKey)
    {
        const auto it = m_keys.constFind(id);
        if (it != m_keys.constEnd()) {
            if (!isBlankOrZero(it->first)) {
                m_ids.remove(it->first, id);
            }
            m_names.remove(it->second, id);
        }
        const QString normal = normalServiceId(serviceId);
        if (!isBlankOrZero(normal)) {
            m_ids.add(normal, id);
        }
        m_names.add(nameKey, id);
        m_keys.insert(id, {normal, nameKey});
    }

    qint32 byId(const QString& normalId) const
    {
        return isBlankOrZero(normalId) ? 0 : m_ids.first(normalId);
    }

    qint32 byName(const QString& nameKey) const
    {
        return m_names.first(nameKey);
    }

    QString serviceIdOf(qint32 id) const
    {
        return m_keys.value(id).first;
    }

private:
    KeyIndex m_ids;
    KeyIndex m_names;
    QHash<qint32, std::pair<QString, QString>> m_keys;
};

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString playerKey(const QString& name, const QString& firstName)
{
    return fold(name) + u'\x1f' + fold(firstName);
}

QString gameKey(const QString& isoDate, const QString& time, qint64 aLeague, qint64 aTeam, qint64 hLeague, qint64 hTeam)
{
    return isoDate.left(10) + u'\x1f' + fold(time) + u'\x1f' + QString::number(aLeague) + u'\x1f'
        + QString::number(aTeam) + u'\x1f' + QString::number(hLeague) + u'\x1f' + QString::number(hTeam);
}

class Importer
{
public:
    Importer(dao::Database& db, const RosterImportSettings& settings)
        : m_db(db)
        , m_settings(settings)
    {
        for (const auto& r : db.queryRows(QStringLiteral("SELECT ID, RuvataID, Name FROM League ORDER BY ID"))) {
            m_leagues.put(qint32(r.at(0).toLongLong()), text(r.at(1)), fold(text(r.at(2))));
        }
        for (const auto& r : db.queryRows(QStringLiteral("SELECT ID, RuvataID, Name FROM Team ORDER BY ID"))) {
            m_teams.put(qint32(r.at(0).toLongLong()), text(r.at(1)), fold(text(r.at(2))));
        }
        for (const auto& r :
            db.queryRows(QStringLiteral("SELECT ID, RuvataID, Name, FirstName FROM Player ORDER BY ID"))) {
            m_players.put(qint32(r.at(0).toLongLong()), text(r.at(1)), playerKey(text(r.at(2)), text(r.at(3))));
        }
        for (const auto& r : db.queryRows(QStringLiteral("SELECT ID, RuvataID, WhenPlayed, WhenPlayedTime, ALeagueID, "
                                                         "ATeamID, HLeagueID, HTeamID FROM Game ORDER BY ID"))) {
            m_games.put(qint32(r.at(0).toLongLong()),
                text(r.at(1)),
                gameKey(text(r.at(2)),
                    text(r.at(3)),
                    r.at(4).toLongLong(),
                    r.at(5).toLongLong(),
                    r.at(6).toLongLong(),
                    r.at(7).toLongLong()));
        }
    }

    const std::vector<qint64>& playersWritten() const
    {
        return m_playersWritten;
    }

    const QStringList& keptResults() const
    {
        return m_keptResults;
    }

    const QStringList& notAdded() const
    {
        return m_notAdded;
    }

    // A played record put off beside a held game of its day at another time is decided once every
    // record is read: a later record may be the held game at its own time and take it (the other
    // half of a doubleheader), and then the record is added.
    void finishGames()
    {
        const std::vector<const Record*> putOff = std::move(m_putOff);
        m_putOff.clear();
        m_lastPass = true;
        for (const Record* r : putOff) {
            game(*r);
        }
    }

    void apply(const Record& r)
    {
        switch (r.type) {
        case LEAGUE:
            league(r);
            break;
        case TEAM:
            team(r);
            break;
        case PLAYER:
            player(r);
            break;
        case GAME:
            game(r);
            break;
        default:
            break;
        }
    }

private:
    // The found row takes the record unless it belongs to another service id.
    static bool addsRow(const TableIndex& index, qint32 found, const QString& recordId)
    {
        if (found == 0) {
            return true;
        }
        const QString stored = index.serviceIdOf(found);
        return !isBlankOrZero(stored) && stored != recordId;
    }

    qint32 insert(const QString& sql, const QVariantList& values)
    {
        m_db.cached(sql).execute(values);
        return qint32(m_db.lastInsertId());
    }

    qint32 resolveLeague(const QString& id)
    {
        if (isBlankOrZero(id)) {
            return 0;
        }
        qint32 found = m_leagues.byId(id);
        if (found == 0) {
            found = insert(QStringLiteral("INSERT INTO League (RuvataID, Name, Innings, Comments) VALUES (?, ?, ?, ?)"),
                {id, AUTO_LEAGUE, m_settings.setupInnings, AUTO_LEAGUE});
            m_leagues.put(found, id, fold(AUTO_LEAGUE));
        }
        return found;
    }

    qint32 resolveTeam(const QString& id, qint32 leagueId)
    {
        if (isBlankOrZero(id)) {
            return 0;
        }
        qint32 found = m_teams.byId(id);
        if (found == 0) {
            found = insert(QStringLiteral("INSERT INTO Team (RuvataID, Name, LeagueID, BackColor, ForeColor) VALUES "
                                          "(?, ?, ?, ?, ?)"),
                {id, AUTO_TEAM, leagueId, roster::NEW_TEAM_UNIFORM, roster::NEW_TEAM_NUMBER});
            m_teams.put(found, id, fold(AUTO_TEAM));
        }
        return found;
    }

    void league(const Record& r)
    {
        qint32 found = m_leagues.byId(r.f[2]);
        if (found == 0) {
            found = m_leagues.byName(fold(r.f[3]));
        }
        const QVariantList values = {r.f[2], r.f[3], r.number1, r.f[5]};
        if (found == 0) {
            found = insert(
                QStringLiteral("INSERT INTO League (RuvataID, Name, Innings, Comments) VALUES (?, ?, ?, ?)"), values);
        } else {
            m_db.cached(
                    QStringLiteral("UPDATE League SET RuvataID = ?, Name = ?, Innings = ?, Comments = ? WHERE ID = ?"))
                .execute(QVariantList(values) << found);
        }
        m_leagues.put(found, r.f[2], fold(r.f[3]));
    }

    void team(const Record& r)
    {
        const qint32 leagueId = resolveLeague(r.f[3]);
        qint32 found = m_teams.byId(r.f[2]);
        if (found == 0) {
            found = m_teams.byName(fold(r.f[4]));
        }
        const QVariantList values = {r.f[2], leagueId, r.f[4], r.f[5], r.f[6], r.f[7], r.f[8]};
        if (addsRow(m_teams, found, r.f[2])) {
            found = insert(QStringLiteral("INSERT INTO Team (RuvataID, LeagueID, Name, Coach, City, Scorekeeper, "
                                          "Comments, BackColor, ForeColor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList(values) << roster::NEW_TEAM_UNIFORM << roster::NEW_TEAM_NUMBER);
        } else {
            m_db.cached(QStringLiteral("UPDATE Team SET RuvataID = ?, LeagueID = ?, Name = ?, Coach = ?, City = ?, "
                                       "Scorekeeper = ?, Comments = ? WHERE ID = ?"))
                .execute(QVariantList(values) << found);
        }
        m_teams.put(found, r.f[2], fold(r.f[4]));
    }

    void player(const Record& r)
    {
        const qint32 teamId = resolveTeam(r.f[6], 0);
        const QString key = playerKey(r.f[3], r.f[4]);
        qint32 found = m_players.byId(r.f[2]);
        if (found == 0) {
            found = m_players.byName(key);
        }
        const QString sexLetter = r.f[11].toUpper();
        const bool sex = sexLetter == QStringLiteral("M") || sexLetter == QStringLiteral("F");
        QVariantList values = {r.f[2],
            r.f[3],
            r.f[4],
            QString(r.f[4] + u' ' + r.f[3]),
            r.f[5],
            teamId,
            r.number1,
            r.number2,
            r.f[9].toUpper(),
            r.f[10].toUpper()};
        if (addsRow(m_players, found, r.f[2])) {
            found = insert(QStringLiteral("INSERT INTO Player (RuvataID, Name, FirstName, WholeName, Num, TeamID, Pos, "
                                          "Ord, Bats, Throws, Sex) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values << (sex ? QVariant(sexLetter) : QVariant()));
        } else {
            // Sex is written only when the record gives "M" or "F", in either case. A player deleted
            // here whom the service still names comes back as a player the download adds: listed and
            // active.
            m_db.cached(
                    QStringLiteral("UPDATE Player SET RuvataID = ?, Name = ?, FirstName = ?, WholeName = ?, Num = ?, "
                                   "TeamID = ?, Pos = ?, Ord = ?, Bats = ?, Throws = ?, "
                                   "Sex = CASE WHEN ? THEN ? ELSE Sex END, "
                                   "Active = CASE WHEN DeleteCode <> 0 THEN -1 ELSE Active END, DeleteCode = 0 "
                                   "WHERE ID = ?"))
                .execute(values << (sex ? 1 : 0) << sexLetter << found);
        }
        m_players.put(found, r.f[2], key);
        m_playersWritten.push_back(found);
    }

    // A game this installation scored or has on the board is left as it is: any status but "Sched",
    // unless it is a Final game that only downloads ever wrote (no Play, Stats, Roster or Inning row;
    // a game scored here keeps its line-ups and line score after New Season's purge of plays),
    // whether or not Calc has counted it since.
    bool keepsGame(qint32 gameId)
    {
        if (gameId == m_settings.currentGameId) {
            return true;
        }
        const auto rows = m_db.queryRows(
            QStringLiteral("SELECT Status, EXISTS (SELECT 1 FROM Play WHERE GameID = ?1) OR EXISTS (SELECT 1 FROM "
                           "Stats WHERE GameID = ?1) OR EXISTS (SELECT 1 FROM Roster WHERE GameID = ?1) OR EXISTS "
                           "(SELECT 1 FROM Inning WHERE GameID = ?1) FROM Game WHERE ID = ?1"),
            {gameId});
        if (rows.isEmpty()) {
            return false;
        }
        const QString status = text(rows.first().at(0));
        if (status.compare(SCHED, Qt::CaseInsensitive) == 0) {
            return false;
        }
        return status.compare(FINAL, Qt::CaseInsensitive) != 0 || rows.first().at(1).toLongLong() != 0;
    }

    struct HeldOfTheDay
    {
        qint32 agreeing = 0; // the first whose time may agree with the record's
        qint32 otherTime = 0; // else the first at another time
    };

    // The games of the day and teams, in the same roles, that were scored or entered here (keepsGame)
    // and carry no service id: one carrying another is another game, a doubleheader's other half.
    HeldOfTheDay heldOfTheDay(const QString& isoDate, const QString& time, qint32 aTeam, qint32 hTeam)
    {
        HeldOfTheDay held;
        const auto rows = m_db.queryRows(QStringLiteral("SELECT ID, RuvataID, WhenPlayedTime FROM Game WHERE "
                                                        "substr(WhenPlayed, 1, 10) = ? AND ATeamID = ? AND HTeamID = ? "
                                                        "ORDER BY ID"),
            {isoDate, aTeam, hTeam});
        for (const QVariantList& row : rows) {
            const auto id = qint32(row.at(0).toLongLong());
            if (!isBlankOrZero(normalServiceId(text(row.at(1)))) || !keepsGame(id)) {
                continue;
            }
            if (frame::timesMayAgree(text(row.at(2)), time)) {
                held.agreeing = id;
                return held;
            }
            if (held.otherTime == 0) {
                held.otherTime = id;
            }
        }
        return held;
    }

    // A played record not added beside a held game of its day and teams at another time, which may
    // be it: the user is told both, since adding it would count the game twice if it is.
    void noteNotAdded(const Record& r, qint32 aTeam, qint32 hTeam, qint32 winner, qint32 heldId)
    {
        const QString aName = teamName(aTeam);
        const QString hName = teamName(hTeam);
        const QString heldTime
            = text(m_db.queryValue(QStringLiteral("SELECT WhenPlayedTime FROM Game WHERE ID = ?"), {heldId})).trimmed();
        m_notAdded << QStringLiteral("The service's game %1, %2 at %3 on %4%5 (%6): game ID %7 of that day and teams, "
                                     "at %8, held here without the service's id, may be it.")
                          .arg(r.f[2],
                              aName,
                              hName,
                              r.date.toString(QStringLiteral("M/d/yyyy")),
                              r.f[6].isEmpty() ? QString() : QStringLiteral(" at ") + r.f[6],
                              resultText(FINAL, r.number1, r.number2, winner, {aTeam, aName}, {hTeam, hName}),
                              QString::number(heldId),
                              heldTime);
    }

    QString teamName(qint64 id)
    {
        return text(m_db.queryValue(QStringLiteral("SELECT Name FROM Team WHERE ID = ?"), {id}));
    }

    // A result as the user reads it: "Final, Visitors 1, Home Team 0, won by Visitors".
    static QString resultText(const QString& status,
        qint64 visitorRuns,
        qint64 homeRuns,
        qint64 winner,
        std::pair<qint64, QString> visitors,
        std::pair<qint64, QString> home)
    {
        return QStringLiteral("%1, %2 %3, %4 %5, %6")
            .arg(status, visitors.second, QString::number(visitorRuns), home.second, QString::number(homeRuns))
            .arg(winner == 0                   ? QStringLiteral("a tie")
                    : winner == visitors.first ? QStringLiteral("won by ") + visitors.second
                    : winner == home.first     ? QStringLiteral("won by ") + home.second
                                               : QStringLiteral("a tie"));
    }

    // A game kept as scored or entered here whose result the service's record gives otherwise is
    // named for the user, who may take the service's: the upload would otherwise send the held result
    // again, and installations that only download show the service's. Neither holding a result (a
    // game in progress, the service's still scheduled) is no difference.
    void noteKeptResult(qint32 gameId, qint32 aTeam, qint32 hTeam, const Record& r, qint32 winner)
    {
        const auto rows = m_db.queryRows(
            QStringLiteral("SELECT g.Status, g.AR, g.HR, g.WinningTeamID, g.ATeamID, g.HTeamID, g.WhenPlayed, "
                           "g.WhenPlayedTime, a.Name, h.Name FROM Game g LEFT JOIN Team a ON a.ID = g.ATeamID LEFT "
                           "JOIN Team h ON h.ID = g.HTeamID WHERE g.ID = ?"),
            {gameId});
        if (rows.isEmpty()) {
            return;
        }
        const QVariantList& g = rows.first();
        const QString status = text(g.at(0));
        const bool heldPlayed = frame::isGameStatus(status, frame::GameStatus::Final)
            || frame::isGameStatus(status, frame::GameStatus::Complete);
        const qint64 ar = g.at(1).toLongLong();
        const qint64 hr = g.at(2).toLongLong();
        const qint64 heldVisitors = g.at(4).toLongLong();
        const qint64 heldHome = g.at(5).toLongLong();
        // A final score typed in the game window records no winner: its runs tell it, as they do
        // in the standings.
        qint64 heldWinner = g.at(3).toLongLong();
        if (heldWinner == 0 || (heldWinner != heldVisitors && heldWinner != heldHome)) {
            heldWinner = ar > hr ? heldVisitors : hr > ar ? heldHome : 0;
        }
        const bool played = winner > 0;
        if (heldPlayed == played
            && (!played
                || (ar == r.number1 && hr == r.number2 && heldWinner == winner && heldVisitors == aTeam
                    && heldHome == hTeam))) {
            return;
        }
        const QString heldResult = heldPlayed
            ? resultText(status, ar, hr, heldWinner, {heldVisitors, text(g.at(8))}, {heldHome, text(g.at(9))})
            : status + QStringLiteral(", without a result");
        const QString serviceResult = played
            ? resultText(FINAL, r.number1, r.number2, winner, {aTeam, teamName(aTeam)}, {hTeam, teamName(hTeam)})
            : QStringLiteral("it scheduled, without a result");
        const QString day = games::shownDate(text(g.at(6)));
        const QString time = text(g.at(7)).trimmed();
        m_keptResults << QStringLiteral("Game ID %1, %2 at %3%4%5: held here as %6; the service has %7.")
                             .arg(QString::number(gameId),
                                 text(g.at(8)),
                                 text(g.at(9)),
                                 day.isEmpty() ? QString() : QStringLiteral(" on ") + day,
                                 time.isEmpty() ? QString() : QStringLiteral(" at ") + time,
                                 heldResult,
                                 serviceResult);
    }

    void game(const Record& r)
    {
        const qint32 aLeague = resolveLeague(r.f[7]);
        const qint32 aTeam = resolveTeam(r.f[8], aLeague);
        const qint32 hLeague = resolveLeague(r.f[9]);
        const qint32 hTeam = resolveTeam(r.f[10], hLeague);
        qint32 winner = 0;
        if (!isBlankOrZero(r.f[11])) {
            winner = m_teams.byId(r.f[11]);
            if (winner == 0) {
                throw LineError {r.line, QStringLiteral("the winning team %1 is not known.").arg(r.f[11])};
            }
        }
        const QString iso = r.date.isValid() ? r.date.toString(Qt::ISODate) : QString();
        const QString key = gameKey(iso, r.f[6], aLeague, aTeam, hLeague, hTeam);
        qint32 found = m_games.byId(r.f[2]);
        if (found == 0) {
            found = m_games.byName(key);
        }
        const bool played = winner > 0;
        const QVariantList values = {r.f[2],
            r.number1,
            r.number2,
            r.date.isValid() ? QVariant(r.date) : QVariant(),
            games::julDate(r.date),
            r.f[6],
            aLeague,
            aTeam,
            hLeague,
            hTeam,
            winner,
            played ? FINAL : SCHED,
            r.f[12],
            played ? -1 : 0};
        bool adds = addsRow(m_games, found, r.f[2]);
        if (adds && r.date.isValid() && aTeam != 0 && hTeam != 0) {
            // A game held here without the service's id, of the record's day and teams, whose time
            // is written otherwise ("7:00pm") or whose league is another (one the game import made)
            // is the record's game, as the exact match is; one at another time may be it.
            const HeldOfTheDay held = heldOfTheDay(iso, r.f[6], aTeam, hTeam);
            if (held.agreeing != 0) {
                found = held.agreeing;
                adds = false;
            } else if (held.otherTime != 0 && played) {
                if (!m_lastPass) {
                    m_putOff.push_back(&r);
                    return;
                }
                noteNotAdded(r, aTeam, hTeam, winner, held.otherTime);
                return;
            }
        }
        if (adds) {
            found = insert(QStringLiteral("INSERT INTO Game (RuvataID, AR, HR, WhenPlayed, JulDate, WhenPlayedTime, "
                                          "ALeagueID, ATeamID, HLeagueID, HTeamID, WinningTeamID, Status, Location, "
                                          "HandEntered, ImportedFrom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                          "?, ?)"),
                QVariantList(values) << frame::newGameIdentity());
        } else if (keepsGame(found)) {
            noteKeptResult(found, aTeam, hTeam, r, winner);
            // The game keeps what was scored here, but a game made here that the service has under
            // this id takes the id, so that its result goes to the service's game of that id. The
            // game on the board is never changed; a later download links it.
            if (found != m_settings.currentGameId && isBlankOrZero(m_games.serviceIdOf(found))) {
                m_db.cached(QStringLiteral("UPDATE Game SET RuvataID = ? WHERE ID = ?")).execute({r.f[2], found});
                m_games.put(found, r.f[2], key);
            }
            return;
        } else {
            // A played game counted in the standings: its recorded outcome leaves the old teams'
            // standings, so that they never keep an outcome the game no longer has.
            STATCALC::takeOutStandingsOutcome(m_db, found);
            m_db.cached(QStringLiteral("UPDATE Game SET RuvataID = ?, AR = ?, HR = ?, WhenPlayed = ?, JulDate = ?, "
                                       "WhenPlayedTime = ?, ALeagueID = ?, ATeamID = ?, HLeagueID = ?, HTeamID = ?, "
                                       "WinningTeamID = ?, Status = ?, Location = ?, HandEntered = ? WHERE ID = ?"))
                .execute(QVariantList(values) << found);
        }
        // A played game counts in its teams' standings at once, as a finalized game does, so that
        // they show the download's results without the league's Calc.
        if (played) {
            STATCALC::applyHandEnteredOutcome(m_db, found);
        }
        m_games.put(found, r.f[2], key);
    }

    dao::Database& m_db;
    RosterImportSettings m_settings;
    TableIndex m_leagues;
    TableIndex m_teams;
    TableIndex m_players;
    TableIndex m_games;
    std::vector<qint64> m_playersWritten; // every player a record wrote, in file order
    QStringList m_keptResults;
    QStringList m_notAdded;
    std::vector<const Record*> m_putOff; // played records waiting for the records after them
    bool m_lastPass = false;
};

QString lineMessage(const LineError& e)
{
    if (e.line > 0) {
        return FAILED + QStringLiteral("\r\nLine %1: %2").arg(e.line).arg(e.text);
    }
    return FAILED + QStringLiteral("\r\n") + e.text;
}

} // namespace

DownloadFile readDownloadFile(const QString& path)
{
    DownloadFile out;
    if (const QString kind = platform::notAFileMessage(path, platform::fileKind(path)); !kind.isEmpty()) {
        out.problem = kind;
        return out;
    }
    QFile file(path);
    QString problem;
    int code = int(QFileDevice::OpenError);
    if (platform::openRegularFile(file, &problem)) {
        out.bytes = file.read(MAX_DOWNLOAD_BYTES + 1);
        if (file.error() != QFileDevice::NoError) {
            code = int(file.error());
            problem = file.errorString();
        }
    }
    if (!problem.isEmpty()) {
        out.bytes.clear();
        out.problem = QStringLiteral("Error manipulating %1\r\n%2:  %3")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(code)
                          .arg(problem);
    }
    return out;
}

QString normalServiceId(const QString& id)
{
    const QString t = trimBlanks(id);
    // A whole number, however written: a sign, leading zeros, a point followed by zeros.
    static const QRegularExpression whole(QStringLiteral("^\\+?([0-9]+)(?:\\.0*)?$"));
    const QRegularExpressionMatch m = whole.match(t);
    if (!m.hasMatch()) {
        return t;
    }
    const QString digits = m.captured(1);
    qsizetype zeros = 0;
    while (zeros < digits.size() - 1 && digits.at(zeros) == u'0') {
        ++zeros;
    }
    return digits.mid(zeros);
}

RosterImportResult importRosterFile(dao::Database& db,
    const QByteArray& bytes,
    const RosterImportSettings& settings,
    const std::function<void(qint64, qint64)>& progress)
{
    RosterImportResult result;
    std::vector<Record> records;
    try {
        records = checkFile(bytes);
    } catch (const LineError& e) {
        result.message = lineMessage(e);
        return result;
    }
    const Record* current = nullptr;
    try {
        dao::Transaction unit(db);
        Importer importer(db, settings);
        for (const Record& r : records) {
            current = &r;
            importer.apply(r);
            if (progress) {
                progress(r.end, bytes.size());
            }
        }
        importer.finishGames();
        result.sharedJerseys = roster::sharedJerseys(db, importer.playersWritten());
        result.keptResults = importer.keptResults();
        result.notAdded = importer.notAdded();
        unit.commit();
    } catch (const LineError& e) {
        result.message = lineMessage(e);
        return result;
    } catch (const dao::Error& e) {
        const LineError at {current ? current->line : 0, e.text()};
        result.message = lineMessage(at);
        return result;
    }
    if (progress) {
        progress(bytes.size(), bytes.size());
    }
    result.ok = true;
    result.records = int(records.size());
    return result;
}

} // namespace exchange
