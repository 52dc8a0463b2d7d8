#include "statistics/GameCount.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <QDateTime>
#include <QStringList>

#include "frame/Catalogue.h"
#include "frame/PlateAppearance.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Reader.h"
#include "platform/dao/Schema.h"
#include "platform/dao/Statement.h"
#include "statistics/StatColumns.h"
#include "statistics/ValAfter.h"

namespace STATCALC::detail {

namespace {

using col::Id;

// The leading number of a text (ids and positions); 0 when there is none or it does not fit 32 bits.
qint32 leadingNumber(QStringView text)
{
    const qint64 n = platform::roundHalfEven(platform::val(text));
    return n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max() ? 0 : qint32(n);
}

// The text between the first open mark and the first close mark. A missing open mark reads from
// the start of the text (the stored rows were always read this way); a missing close mark, or a
// close mark before the open one, gives the empty text.
QString part(const QString& text, QChar open, QChar close)
{
    const qsizetype from = text.indexOf(open) + 1; // 0 when the open mark is missing
    const qsizetype to = text.indexOf(close); // exclusive
    if (to <= 0 || from >= to) {
        return {};
    }
    return text.mid(from, to - from);
}

QString leftTrimmed(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') {
        ++i;
    }
    return text.mid(i);
}

// The walk of one game's Play rows. Roles hold an index into lines (-1 = no row).
class Walk
{
public:
    Walk(dao::Database& db, GameCount& out)
        : m_db(db)
        , m_out(out)
    {
    }

    void row(
        const QString& rawCodes, const QString& desc, const QString& playerText, qint32 baseFrom, qint32 battingOrder);
    void finish(const statistics::GameOverDecisions& decisions);

private:
    int acquire(qint32 playerId);
    void credit(int line, Id column, qint32 amount = 1);
    enum class Tally
    {
        Runs,
        Hits,
        Errors,
        LeftOnBase
    };
    void tally(int half, Tally what);
    void letter(QChar c, const QString& codes, const QString& playerText, qint32 rowPlayerId);
    void strikeout(QChar c, const QString& codes);
    void fielding(const QString& codes, const QString& fielders);
    void errors(const QString& errorFielders);
    bool firstOfPitch(QChar reason);

    dao::Database& m_db;
    GameCount& m_out;
    std::unordered_map<qint32, int> m_byPlayer;

    int m_rowPlayer = -1;
    qint32 m_rowSlot = 0; // the batting slot the current row names (at-bat and substitution rows)
    int m_batter = -1;
    qint32 m_batterId = 0;
    qint32 m_batterSlot = 0;
    // A batter replaced during his plate appearance with two strikes: a strikeout that completes it
    // is his.
    int m_replacedOnTwoStrikes = -1;
    int m_pitcher = -1;
    frame::PlateAppearance m_plateAppearance;
    int m_inning = 0;
    int m_half = 2; // the first "T" row turns it to 1 and opens inning 1
    int m_atBatsOfInning = 0;

    // A double (2) or triple (3) play in progress over several out rows.
    int m_playKind = 0;
    int m_outsToCome = 0;
    std::vector<qint32> m_assisting;
    std::vector<qint32> m_involved;

    // Illegal pitch, wild pitch and passed ball ("Z", "L", "C") already counted for the pitch last
    // recorded: the panel writes one row for each runner the pitch moved, but it is one event.
    QString m_pitchReasons;
};

int Walk::acquire(qint32 playerId)
{
    if (playerId == 0) {
        platform::msgBox(QStringLiteral("fmGetPlayerDs: player id = 0"));
        return -1;
    }
    const auto it = m_byPlayer.find(playerId);
    if (it != m_byPlayer.end()) {
        return it->second;
    }
    PlayerLine line;
    line.playerId = playerId;
    // The team he played for in this game is his Roster row's, which a later trade leaves alone; a
    // game without his Roster row (an imported one) counts him for the team he is on.
    const QVariant team = m_db.queryValue(
        QStringLiteral("SELECT coalesce((SELECT TeamID FROM Roster WHERE GameID = ?1 AND PlayerID = ?2 ORDER BY "
                       "RosterID LIMIT 1), (SELECT TeamID FROM Player WHERE ID = ?2))"),
        {QVariant(m_out.gameId), QVariant(playerId)});
    line.teamId = team.isNull() ? 0 : qint32(team.toLongLong());
    line.counts.assign(size_t(col::countingColumnCount()), 0);
    m_out.lines.push_back(std::move(line));
    const int index = int(m_out.lines.size()) - 1;
    m_byPlayer.emplace(playerId, index);
    return index;
}

void Walk::credit(int line, Id column, qint32 amount)
{
    if (line >= 0) {
        m_out.lines[size_t(line)].counts[size_t(col::position(column))] += amount;
    }
}

void Walk::tally(int half, Tally what)
{
    if (m_out.innings.size() <= size_t(m_inning)) {
        m_out.innings.resize(size_t(m_inning) + 1);
    }
    auto bump = [&](HalfLine& h) {
        switch (what) {
        case Tally::Runs:
            ++h.runs;
            break;
        case Tally::Hits:
            ++h.hits;
            break;
        case Tally::Errors:
            ++h.errors;
            break;
        case Tally::LeftOnBase:
            ++h.leftOnBase;
            break;
        }
    };
    // Inning 0 holds the game totals; a play before the first half-inning row counts there once.
    bump(m_out.innings[size_t(m_inning)][size_t(half - 1)]);
    if (m_inning != 0) {
        bump(m_out.innings[0][size_t(half - 1)]);
    }
}

void Walk::strikeout(QChar c, const QString& codes)
{
    if (c == u'~' && codes.contains(u'K')) {
        return; // counted at its "K"
    }
    const bool clutch = codes.contains(u'@');
    const bool looking = codes.contains(u'~');
    credit(m_batter,
        clutch ? (looking ? Id::StatStrikeoutsCL : Id::StatStrikeoutsCS)
               : (looking ? Id::StatStrikeoutsL : Id::StatStrikeoutsS));
    credit(m_pitcher, Id::PitchStrikeouts);
    // A batter who reaches on the passed ball or the wild pitch of a third strike reached base.
    if (codes.contains(u'C')) {
        credit(m_batter, Id::StatReachBase);
    }
    if (codes.contains(u'L')) {
        credit(m_batter, Id::StatReachBase);
    }
}

void Walk::letter(QChar c, const QString& codes, const QString& playerText, qint32 rowPlayerId)
{
    const bool hasOut = codes.contains(u'O');
    switch (c.unicode()) {
    case u'1':
    case u'2':
    case u'3':
    case u'4': {
        static const Id kinds[] = {Id::StatSingles, Id::StatDoubles, Id::StatTriples, Id::StatHRs};
        credit(m_batter, kinds[c.unicode() - u'1']);
        credit(m_batter, Id::StatHits);
        credit(m_batter, Id::StatReachBase);
        credit(m_pitcher, Id::PitchHits);
        if (c == u'4') {
            credit(m_pitcher, Id::PitchHRs);
        }
        tally(m_half, Tally::Hits);
        break;
    }
    case u'A':
        m_batter = acquire(rowPlayerId);
        m_batterId = rowPlayerId;
        m_batterSlot = m_rowSlot;
        m_replacedOnTwoStrikes = -1;
        ++m_atBatsOfInning;
        break;
    case u'E':
        tally(3 - m_half, Tally::Errors);
        break;
    case u'G':
        credit(m_batter, Id::StatGrandSlams);
        credit(m_batter, Id::StatReachBase);
        break;
    case u'H':
        credit(m_batter, Id::StatHitByPitch);
        credit(m_batter, Id::StatAtBats, -1);
        credit(m_batter, Id::StatReachBase);
        credit(m_pitcher, Id::PitchBattersAtBat, -1);
        credit(m_pitcher, Id::PitchHitBatters);
        break;
    case u'I':
        credit(m_batter, Id::StatRBIs);
        break;
    case u'J':
        credit(m_batter, Id::StatSacBunts);
        credit(m_batter, Id::StatAtBats, -1);
        if (!hasOut) {
            credit(m_batter, Id::StatReachBase);
        }
        credit(m_pitcher, Id::PitchSacBunts);
        credit(m_pitcher, Id::PitchBattersAtBat, -1);
        break;
    case u'K':
    case u'~':
        strikeout(c, codes);
        break;
    case u'L':
        if (firstOfPitch(c)) {
            credit(m_pitcher, Id::PitchWildPitches);
        }
        break;
    case u'M':
        credit(m_batter, Id::StatInterference);
        credit(m_batter, Id::StatAtBats, -1);
        credit(m_batter, Id::StatReachBase);
        credit(m_pitcher, Id::PitchBattersAtBat, -1);
        break;
    case u'N':
        credit(m_rowPlayer, Id::StatStealOuts);
        credit(m_rowPlayer, Id::StatStealsAttempted);
        break;
    case u'O':
        if (!codes.contains(u'9')) {
            credit(m_pitcher, Id::PitchOuts);
        }
        break;
    case u'P':
        if (!codes.contains(u'V')) {
            m_pitcher = acquire(rowPlayerId);
        }
        break;
    case u'Q':
        credit(m_batter, Id::StatIntentionalWalks);
        credit(m_batter, Id::StatReachBase);
        credit(m_batter, Id::StatAtBats, -1);
        credit(m_pitcher, Id::PitchIntentionalWalks);
        credit(m_pitcher, Id::PitchBattersAtBat, -1);
        break;
    case u'R': {
        credit(m_rowPlayer, Id::StatRuns);
        tally(m_half, Tally::Runs);
        const int responsible = acquire(APPGLOB::gmValAfter(playerText, QStringLiteral("(")));
        credit(responsible, Id::PitchRuns);
        if (!codes.contains(u'U')) {
            credit(responsible, Id::PitchEarnedRuns);
        }
        break;
    }
    case u'S':
        credit(m_rowPlayer, Id::StatSteals);
        credit(m_rowPlayer, Id::StatStealsAttempted);
        break;
    case u'T':
        m_half = 3 - m_half;
        if (m_half == 1) {
            ++m_inning;
            m_atBatsOfInning = 0;
        }
        m_playKind = 0;
        break;
    case u'V': {
        // A substitution for the batter at the plate hands his plate appearance to the row player:
        // a row naming the batter, or one putting its player into the batter's slot while his plate
        // appearance is open (the pinch hitter completes it and gets its credits).
        const qsizetype paren = playerText.indexOf(u'(');
        const qint32 v = leadingNumber(paren < 0 ? QStringView(playerText) : QStringView(playerText).mid(paren + 1));
        if (v != 0 && v == m_batterId) {
            m_batter = acquire(rowPlayerId);
            m_batterId = rowPlayerId;
        } else if (m_plateAppearance.isOpen() && m_rowSlot != 0 && m_rowSlot == m_batterSlot && rowPlayerId > 0
            && rowPlayerId != m_batterId) {
            if (m_replacedOnTwoStrikes < 0 && m_plateAppearance.strikes() >= 2) {
                m_replacedOnTwoStrikes = m_batter;
            }
            m_batter = acquire(rowPlayerId);
            m_batterId = rowPlayerId;
        }
        break;
    }
    case u'W':
        credit(m_batter, Id::StatReachBase);
        credit(m_batter, Id::StatWalks);
        credit(m_batter, Id::StatAtBats, -1);
        credit(m_pitcher, Id::PitchWalks);
        credit(m_pitcher, Id::PitchBattersAtBat, -1);
        break;
    case u'Y':
        credit(m_batter, Id::StatSacFlies);
        credit(m_batter, Id::StatAtBats, -1);
        if (!hasOut) {
            credit(m_batter, Id::StatReachBase);
        }
        credit(m_pitcher, Id::PitchSacFlies);
        credit(m_pitcher, Id::PitchBattersAtBat, -1);
        break;
    case u'Z':
        if (firstOfPitch(c)) {
            credit(m_pitcher, Id::PitchBalks);
        }
        break;
    case u'!':
        credit(m_rowPlayer, Id::StatWellHitBalls);
        break;
    case u'@':
        credit(m_rowPlayer, Id::StatClutchOps);
        if (!hasOut && !codes.contains(u'$') && !codes.contains(u'^')) {
            credit(m_rowPlayer, Id::StatClutchHits);
        }
        break;
    case u'*':
        // The at-bat record of a batter stranded at the plate is no runner left on base.
        if (!codes.contains(u'A')) {
            credit(m_rowPlayer, Id::StatLeftOnBase);
            tally(m_half, Tally::LeftOnBase);
        }
        break;
    case u'.':
        credit(m_batter, Id::StatAtBats);
        credit(m_batter, Id::StatPlateApp);
        credit(m_pitcher, Id::PitchBattersAtBat);
        credit(m_pitcher, Id::PitchBattersFaced);
        break;
    case u'$':
    case u'^':
        credit(m_batter, Id::StatReachBase);
        break;
    case u'5':
    case u'6':
    case u'7':
    case u'B':
    case u'C':
    case u'D':
    case u'F':
    case u'U':
    case u'X':
    case u'+':
    case u'?':
    case u'8':
    case u'9':
    case u' ':
        break; // counted elsewhere, or nothing to count
    default:
        platform::msgBox(QStringLiteral("Invalid code: ") + codes);
        break;
    }
}

void Walk::fielding(const QString& codes, const QString& fielders)
{
    if (m_playKind == 0 && (codes.contains(u'6') || codes.contains(u'7'))) {
        m_playKind = codes.contains(u'6') ? 2 : 3;
        m_outsToCome = m_playKind;
        m_assisting.clear();
        m_involved.clear();
    }
    const bool hasOut = codes.contains(u'O');
    QString rest = fielders;
    while (!rest.isEmpty()) {
        const qint32 id = leadingNumber(rest);
        if (id == 0) {
            break;
        }
        const int line = acquire(id);
        const qsizetype dash = rest.indexOf(u'-');
        if (dash >= 0) {
            // Within a double or triple play a fielder is credited one assist however often he
            // handles the ball; outside one every throw before the last fielder is an assist.
            const bool repeated
                = m_outsToCome != 0 && std::find(m_assisting.begin(), m_assisting.end(), id) != m_assisting.end();
            if (!repeated) {
                if (m_outsToCome != 0) {
                    m_assisting.push_back(id);
                }
                credit(line, Id::DefAssists);
            }
            rest = rest.mid(dash + 1);
        } else {
            if (hasOut) {
                credit(line, Id::DefPutouts);
            }
            rest.clear();
        }
        if (m_outsToCome != 0 && std::find(m_involved.begin(), m_involved.end(), id) == m_involved.end()) {
            m_involved.push_back(id);
            if (m_involved.size() == 1) {
                credit(line, m_playKind == 2 ? Id::DefDoublePlays : Id::DefTriplePlays);
            }
        }
    }
    if (m_outsToCome != 0 && --m_outsToCome == 0) {
        m_playKind = 0;
    }
}

void Walk::errors(const QString& errorFielders)
{
    QString rest = errorFielders;
    while (!rest.isEmpty()) {
        const qint32 id = leadingNumber(rest);
        if (id == 0) {
            break;
        }
        credit(acquire(id), Id::DefErrors);
        const qsizetype dash = rest.indexOf(u'-');
        if (dash < 0) {
            break;
        }
        rest = rest.mid(dash + 1);
    }
}

bool Walk::firstOfPitch(QChar reason)
{
    if (m_pitchReasons.contains(reason)) {
        return false;
    }
    m_pitchReasons += reason;
    return true;
}

void Walk::row(
    const QString& rawCodes, const QString& desc, const QString& playerText, qint32 baseFrom, qint32 battingOrder)
{
    const QString codes = leftTrimmed(rawCodes);
    if (codes.contains(u'+')) {
        return; // a comment row counts nothing
    }
    // A pitch is recorded in the at-bat row or its continuation ("B"); a half inning starts afresh.
    if (codes.contains(u'B') || codes.contains(u'T')) {
        m_pitchReasons.clear();
    }
    const qint32 rowPlayerId = leadingNumber(playerText);
    const QString errorFielders = part(playerText, u'<', u'>');
    const QString catcher = part(playerText, u'{', u'}');
    const QString fielders = part(playerText, u'[', u']');
    const QString positions = part(desc, u'[', u']');

    m_rowPlayer = -1;
    m_rowSlot = battingOrder;
    if (!codes.contains(u'T') && !codes.contains(u'X') && !codes.isEmpty() && rowPlayerId > 0) {
        m_rowPlayer = acquire(rowPlayerId);
    }

    // The play that completes a plate appearance after a change of batter or pitcher: a strikeout
    // is the replaced batter's when he left with two strikes; a walk is the leaving pitcher's when
    // he left with more balls than strikes. Both roles go back once the row is counted.
    const int batter = m_batter;
    const int pitcher = m_pitcher;
    if (m_replacedOnTwoStrikes >= 0 && m_plateAppearance.isOpen() && (codes.contains(u'K') || codes.contains(u'~'))) {
        m_batter = m_replacedOnTwoStrikes;
    }
    if (m_plateAppearance.walkPitcher() != 0 && (codes.contains(u'W') || codes.contains(u'Q'))) {
        m_pitcher = acquire(m_plateAppearance.walkPitcher());
    }
    const bool charged = m_batter != batter || m_pitcher != pitcher;
    for (const QChar c : codes) {
        letter(c, codes, playerText, rowPlayerId);
    }

    // Where the batter hit the ball: the first fielder of his own play. A strikeout's putout by the
    // catcher is no hit location.
    if (!positions.isEmpty() && baseFrom == 2) {
        const qint32 n = leadingNumber(positions);
        if (n >= 1 && n <= 10 && (n != 2 || (!codes.contains(u'K') && !codes.contains(u'~')))) {
            credit(m_batter, Id(Id::StatHitTo1 + n - 1));
        }
    }
    if (charged) {
        m_batter = batter;
        m_pitcher = pitcher;
    }
    m_rowPlayer = -1;

    if (codes.contains(u'O') || codes.contains(u'E')) {
        fielding(codes, fielders);
    }
    if (codes.contains(u'C') && !catcher.isEmpty()) {
        const qint32 catcherId = leadingNumber(catcher);
        if (catcherId != 0 && firstOfPitch(u'C')) {
            credit(acquire(catcherId), Id::DefPassedBalls);
        }
    }
    if (codes.contains(u'E')) {
        errors(errorFielders);
    }
    if (codes.contains(u'B')) {
        const qsizetype colon = desc.indexOf(u':');
        const QStringView pitches = colon < 0 ? QStringView(desc) : QStringView(desc).mid(colon + 1);
        for (const QChar p : pitches) {
            if (p == u'B') {
                credit(m_pitcher, Id::PitchPitches);
                credit(m_pitcher, Id::PitchBalls);
            } else if (p == u'S' || p == u'F' || p == u'f' || p == u'P') {
                credit(m_pitcher, Id::PitchPitches);
                credit(m_pitcher, Id::PitchStrikes);
            }
        }
    }
    m_plateAppearance.row(codes, desc, rowPlayerId, baseFrom);
}

void Walk::finish(const statistics::GameOverDecisions& d)
{
    if (d.WinningPitcherID != 0) {
        const int winner = acquire(d.WinningPitcherID);
        credit(winner, Id::PitchWins);
        if (d.WinCompleteGame != 0) {
            credit(winner, Id::PitchFullGames);
        }
    }
    if (d.LosingPitcherID != 0) {
        const int loser = acquire(d.LosingPitcherID);
        credit(loser, Id::PitchLosses);
        if (d.LossCompleteGame != 0) {
            credit(loser, Id::PitchFullGames);
        }
    }
    if (d.SavePitcherID != 0) {
        credit(acquire(d.SavePitcherID), Id::PitchSaves);
    }
    // Every pitcher of either list once, even when a team played itself and stands in both.
    std::unordered_set<qint32> pitched;
    for (const QList<qint32>* list : {&d.winnerList, &d.loserList}) {
        for (const qint32 id : *list) {
            if (id != 0 && pitched.insert(id).second) {
                credit(acquire(id), Id::PitchGamesPitched);
            }
        }
    }

    // Inning rows for innings 0 to the last one reached; a last inning opened by its "T" row in
    // which no batter came up gets none.
    int last = m_inning;
    if (m_atBatsOfInning == 0) {
        --last;
    }
    m_out.innings.resize(size_t(std::max(last + 1, 0)));
}

} // namespace

std::pair<qint32, qint32> gameTeams(dao::Database& db, qint32 gameId)
{
    const auto rows = db.queryRows(QStringLiteral("SELECT ATeamID, HTeamID FROM Game WHERE ID = ?"), {gameId});
    if (rows.isEmpty()) {
        throw dao::Error(
            dao::Error::NoCurrentRecord, QStringLiteral("The game (ID %1) is not in the database.").arg(gameId));
    }
    return {qint32(rows.first().at(0).toLongLong()), qint32(rows.first().at(1).toLongLong())};
}

QString playerLabel(dao::Database& db, qint32 playerId)
{
    const QVariant name
        = db.queryValue(QStringLiteral("SELECT WholeName FROM Player WHERE ID = ?"), {QVariant(playerId)});
    if (name.isNull() || name.toString().trimmed().isEmpty()) {
        return QStringLiteral("player ID %1").arg(playerId);
    }
    return QStringLiteral("%1 (ID %2)").arg(name.toString().trimmed()).arg(playerId);
}

const QString& countingColumnList()
{
    static const QString list = [] {
        QStringList cols;
        for (const auto& c : frame::statsCountingColumns()) {
            cols << dao::quoteIdent(c);
        }
        return cols.join(QStringLiteral(", "));
    }();
    return list;
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) {
        marks << QStringLiteral("?");
    }
    return marks.join(QStringLiteral(", "));
}

QString compiledNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void insertGameLine(dao::Database& db, qint32 gameId, const PlayerLine& line, const QString& now, qint64 statsId)
{
    // A null key takes the next one.
    static const QString insertStats
        = QStringLiteral("INSERT INTO Stats (StatsID, GameID, TeamID, PlayerID, EventID, \"Type\", Period, "
                         "WhenCompiled, %1) VALUES (%2)")
              .arg(countingColumnList(), placeholders(8 + frame::statsCountingColumns().size()));
    QVariantList values = {statsId > 0 ? QVariant(statsId) : QVariant(),
        gameId,
        line.teamId,
        line.playerId,
        0,
        QStringLiteral("Player"),
        QStringLiteral("Game"),
        now};
    values.reserve(values.size() + qsizetype(line.counts.size()));
    for (const qint32 v : line.counts) {
        values << v;
    }
    db.cached(insertStats).execute(values);
}

void checkSeasonTotals(dao::Database& db, qint32 playerId, const std::vector<qint64>& counts)
{
    const QStringList& names = frame::statsCountingColumns();
    for (size_t i = 0; i < counts.size(); ++i) {
        if (!fitsColumn(counts[i])) {
            throw dao::Error(dao::Error::ValueOutOfRange,
                QStringLiteral("Overflow: the season total %1 of %2 would be %3, more than the column holds.")
                    .arg(names.at(qsizetype(i)), playerLabel(db, playerId))
                    .arg(counts[i]));
        }
    }
}

void writeSeasonRow(dao::Database& db,
    qint64 statsId,
    qint32 teamId,
    qint32 playerId,
    const std::vector<qint64>& counts,
    const QString& now)
{
    static const QString updateSql = []() -> QString {
        QStringList sets;
        for (const auto& c : frame::statsCountingColumns()) {
            sets << dao::quoteIdent(c) + QStringLiteral(" = ?");
        }
        return QStringLiteral("UPDATE StatsYTD SET ") + sets.join(u", ") + QStringLiteral(" WHERE StatsID = ?");
    }();
    static const QString insertSql = QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, "
                                                    "\"Type\", Period, WhenCompiled, %1) VALUES (0, ?, ?, 0, "
                                                    "'Player', 'YTD', ?, %2)")
                                         .arg(countingColumnList(), placeholders(frame::statsCountingColumns().size()));
    QVariantList values;
    values.reserve(qsizetype(counts.size()) + 3);
    if (statsId == 0) {
        values << teamId << playerId << now;
    }
    for (const qint64 v : counts) {
        values << v;
    }
    if (statsId == 0) {
        db.cached(insertSql).execute(values);
    } else {
        values << statsId;
        db.cached(updateSql).execute(values);
    }
}

std::optional<GameCount> countGame(dao::Database& db,
    qint32 gameId,
    qint32 visitorTeamId,
    qint32 homeTeamId,
    const statistics::GameOverDecisions& decisions)
{
    dao::Reader plays(db,
        QStringLiteral(
            "SELECT Codes, \"Desc\", PlayerID, BaseFrom, BattingOrder FROM Play WHERE GameID = ? ORDER BY ID"),
        {gameId});
    if (plays.eof()) {
        return std::nullopt;
    }
    GameCount out;
    out.gameId = gameId;
    out.visitorTeamId = visitorTeamId;
    out.homeTeamId = homeTeamId;
    Walk walk(db, out);
    for (; !plays.eof(); plays.moveNext()) {
        walk.row(plays.field(0).toString(),
            plays.field(1).toString(),
            plays.field(2).toString(),
            leadingNumber(plays.field(3).toString()),
            leadingNumber(plays.field(4).toString()));
    }
    walk.finish(decisions);
    return out;
}

void checkFits(dao::Database& db, const GameCount& count)
{
    const QStringList& names = frame::statsCountingColumns();
    for (const auto& line : count.lines) {
        for (size_t i = 0; i < line.counts.size(); ++i) {
            if (!fitsColumn(line.counts[i])) {
                throw dao::Error(dao::Error::ValueOutOfRange,
                    QStringLiteral("Overflow: %1 of %2 in this game would be %3, more than the column holds.")
                        .arg(names.at(qsizetype(i)), playerLabel(db, line.playerId))
                        .arg(line.counts[i]));
            }
        }
    }
    for (size_t n = 0; n < count.innings.size(); ++n) {
        for (const HalfLine& h : count.innings[n]) {
            for (const qint32 v : {h.runs, h.hits, h.errors, h.leftOnBase, qint32(n)}) {
                if (!fitsColumn(v)) {
                    throw dao::Error(dao::Error::ValueOutOfRange,
                        QStringLiteral("Overflow: the line score of inning %1 does not fit the Inning table.").arg(n));
                }
            }
        }
    }
}

void writeGameCount(dao::Database& db, const GameCount& count)
{
    db.execute(QStringLiteral("DELETE FROM Inning WHERE GameID = ?"), {count.gameId});
    db.execute(QStringLiteral("DELETE FROM Stats WHERE GameID = ?"), {count.gameId});

    const QString now = compiledNow();
    for (const auto& line : count.lines) {
        insertGameLine(db, count.gameId, line, now);
    }

    dao::Statement& inning
        = db.cached(QStringLiteral("INSERT INTO Inning (GameID, TeamID, Num, Half, Runs, Hits, Errors, LeftOnBase) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (size_t n = 0; n < count.innings.size(); ++n) {
        for (int h = 1; h <= 2; ++h) {
            const HalfLine& l = count.innings[n][size_t(h - 1)];
            inning.execute({count.gameId,
                h == 1 ? count.visitorTeamId : count.homeTeamId,
                qint32(n),
                h,
                l.runs,
                l.hits,
                l.errors,
                l.leftOnBase});
        }
    }
}

} // namespace STATCALC::detail
