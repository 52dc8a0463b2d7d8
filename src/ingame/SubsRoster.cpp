/*
 * Loads, checks and saves one team's lines in the in-game substitutions window. fmLoadRoster reads
 * Roster joined with Player into SubsRow lines, and fmValidateRoster and jerseyInUse check the
 * edited lines. fmSaveRoster writes the taken lines into Player and Roster (plus StatsYTD for new
 * players) and collects jersey changes. fmUpdateJerseyNumberChanges then carries those changes
 * into the game's Play rows. Database errors are caught and turned into SubsMessage values, with a
 * full disk getting its own text.
 */
#include "ingame/SubsRoster.h"

#include <vector>

#include <QHash>
#include <QSet>

#include "frame/AppGlob.h"
#include "frame/DiskFull.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Transaction.h"
#include "roster/PlayerRecords.h"
#include "scoring/Jersey.h"

namespace ingame {

namespace {

const QString VALIDATE_TITLE = QStringLiteral("Validate Roster");
const QString VALIDATION_TITLE = QStringLiteral("Roster Validation");
const QString OFF_SUB = QStringLiteral("Off Sub ");
const QString DEF_SUB = QStringLiteral("Def Sub ");
// Limits used when the game setup gives 0 fielders or 0 batters. Any count up to these caps is
// accepted, but indexes 1 to REQUIRED_WITH_ANY must be filled.
constexpr qint16 ANY_FIELDERS = 10;
constexpr qint16 ANY_BATTERS = 50;
constexpr qint64 REQUIRED_WITH_ANY = 5;

// Strips trailing whitespace only, so a cell holding nothing but spaces counts as empty while
// leading spaces stay.
QString trimmedRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) {
        --n;
    }
    return text.left(n);
}

// The holes and doubles of one counter table (positions or slots), as the first failure found.
std::optional<SubsMessage> checkCounts(const std::vector<int>& counts,
    bool fixed,
    const QString& notFound,
    const QString& anyTooFew,
    const QString& multiple,
    const QString& missing)
{
    // Index 0 counts players with no position or slot and is never checked. With fixed, every
    // index must hold exactly one player. Otherwise indexes 1 to 5 must be filled, a trailing run
    // of zeros is allowed, and a filled index after a zero fails by naming the index just before
    // it. For example, slots 1-7 and 9 filled gives "Missing a batter for position 8".
    bool gap = false;
    for (size_t i = 1; i < counts.size(); ++i) {
        const QString n = QString::number(i);
        if (counts[i] == 0) {
            if (fixed) {
                return SubsMessage {notFound.arg(n), VALIDATION_TITLE};
            }
            if (qint64(i) <= REQUIRED_WITH_ANY) {
                return SubsMessage {anyTooFew.arg(n), VALIDATION_TITLE};
            }
            gap = true;
        } else if (counts[i] > 1) {
            // A double is reported at its own index as soon as it is reached, even when a hole
            // came earlier.
            return SubsMessage {multiple + n, VALIDATION_TITLE};
        } else if (gap) {
            return SubsMessage {missing + QString::number(i - 1), VALIDATION_TITLE};
        }
    }
    return std::nullopt;
}

// Thrown as a NoCurrentRecord dao::Error so that fmSaveRoster's handler turns a vanished row into
// its "Error saving roster" message and drops the save.
[[noreturn]] void notFound(const QString& what, qint32 key)
{
    throw dao::Error(dao::Error::NoCurrentRecord,
        what + u' ' + QString::number(key) + QStringLiteral(" is no longer in the database."));
}

} // namespace

// A line counts only when both the last name and the jersey are non-blank. Validation, the jersey
// check and the save all skip other lines.
bool SubsRow::taken() const
{
    return !trimmedRight(lastName).isEmpty() && !trimmedRight(num).isEmpty();
}

// Grid cells are typed text. Validation and the save both read positions and slots through this
// one conversion, so they agree on each number.
qint64 subsCellNumber(const QString& text)
{
    return platform::roundHalfEven(platform::val(text));
}

void fmStartEdits(qint32 gameId)
{
    // Resets every team of the game, not just the team being edited.
    APPGLOB::gDatabase.execute(
        QStringLiteral("UPDATE Roster SET EditOrd = CurOrd, EditPos = CurPos WHERE GameID = ?"), {gameId});
}

QList<SubsRow> fmLoadRoster(qint32 gameId, qint32 teamId, SubsSort sort)
{
    QString order;
    switch (sort) {
    case SubsSort::Name:
        order = QStringLiteral("Player.Name, Player.FirstName");
        break;
    case SubsSort::Pos:
        // sgn(...) DESC puts players with a position ahead of those with 0, with negatives last,
        // then sorts by value. RosterID keeps ties in a fixed order.
        order = QStringLiteral("sgn(Roster.CurPos) DESC, Roster.CurPos, Player.Name");
        break;
    case SubsSort::Ord:
        order = QStringLiteral("sgn(Roster.CurOrd) DESC, Roster.CurOrd, Player.Name");
        break;
    }
    // NULL columns become empty strings, so a player without a jersey shows a blank cell.
    const auto text = [](const QVariant& v) {
        return v.isNull() ? QString() : v.toString();
    };
    QList<SubsRow> rows;
    const auto stored = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT Roster.Num, Roster.CurPos, Roster.CurOrd, Player.Name, Player.FirstName, "
                       "Player.\"Desc\", Player.ID, Roster.RosterID FROM Player INNER JOIN Roster ON Player.ID = "
                       "Roster.PlayerID WHERE Roster.GameID = ? AND Roster.TeamID = ? ORDER BY ")
            + order + QStringLiteral(", Roster.RosterID"),
        {gameId, teamId});
    for (const QVariantList& r : stored) {
        rows.append(SubsRow {text(r.value(0)),
            text(r.value(1)),
            text(r.value(2)),
            text(r.value(3)),
            text(r.value(4)),
            text(r.value(5)),
            qint32(r.value(6).toLongLong()),
            qint32(r.value(7).toLongLong())});
    }
    return rows;
}

std::optional<SubsMessage> diskFullMessage(const dao::Error& e)
{
    // Any other error yields nothing, so callers fall through to their own message.
    if (!frame::isDiskFull(e)) {
        return std::nullopt;
    }
    return SubsMessage {QStringLiteral("The substitutions could not be saved: the disk that holds %1 is full.\nNothing "
                                       "has been changed; make room on that disk, then save them again.")
                            .arg(frame::diskFullFolder()),
        QStringLiteral("Save Roster")};
}

std::optional<SubsMessage> fmValidateRoster(const QList<SubsRow>& rows, qint16 setupFielders, qint16 setupBatters)
{
    // A setup value of 0 means "any count". For example, setupBatters 0 allows slots up to 50 but
    // still requires slots 1 to 5.
    const qint16 fielders = setupFielders == 0 ? ANY_FIELDERS : setupFielders;
    const qint16 batters = setupBatters == 0 ? ANY_BATTERS : setupBatters;
    std::vector<int> fielderCounts(size_t(fielders) + 1, 0);
    std::vector<int> batterCounts(size_t(batters) + 1, 0);
    // The first out-of-range line stops validation before any count is checked.
    for (const SubsRow& row : rows) {
        if (!row.taken()) {
            continue;
        }
        const qint64 p = subsCellNumber(row.pos);
        if (p < 0) {
            return SubsMessage {QStringLiteral("Fielding position can not be negative"), VALIDATE_TITLE};
        }
        if (p > fielders) {
            return SubsMessage {QStringLiteral("Fielding position higher than expected"), VALIDATE_TITLE};
        }
        ++fielderCounts[size_t(p)];
        const qint64 o = subsCellNumber(row.ord);
        if (o < 0) {
            return SubsMessage {QStringLiteral("Batting position can not be negative"), VALIDATE_TITLE};
        }
        if (o > batters) {
            return SubsMessage {QStringLiteral("Batting position higher than expected"), VALIDATE_TITLE};
        }
        ++batterCounts[size_t(o)];
    }
    // Fielding counts are judged before batting counts. With any fielders allowed, the same "not
    // found" text serves for positions 1 to 5.
    if (auto failure = checkCounts(fielderCounts,
            setupFielders != 0,
            QStringLiteral("Fielding Position %1 not found"),
            QStringLiteral("Fielding Position %1 not found"),
            QStringLiteral("Multiple players assigned to position "),
            QStringLiteral("Missing a fielder for position "))) {
        return failure;
    }
    return checkCounts(batterCounts,
        setupBatters != 0,
        QStringLiteral("Batting Position %1 not found"),
        QStringLiteral("Minimum of 5 batters needed"),
        QStringLiteral("Multiple players assigned to batting order "),
        QStringLiteral("Missing a batter for position "));
}

std::optional<SubsMessage> jerseyInUse(const QList<SubsRow>& rows, qint32 teamId)
{
    struct Stored
    {
        QString num;
        QString name;
        bool deleted = false;
    };

    // Every Player of the team, with its stored jersey and deleted flag. byName keeps the name
    // order for the second pass below.
    QHash<qint32, Stored> team;
    QList<qint32> byName;
    for (const QVariantList& p : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT ID, Num, WholeName, DeleteCode FROM Player WHERE TeamID = ? ORDER BY Name, ID"),
             {teamId})) {
        byName << qint32(p.value(0).toLongLong());
        team.insert(byName.last(),
            {p.value(1).isNull() ? QString() : p.value(1).toString(), p.value(2).toString(), p.value(3).toInt() != 0});
    }

    struct Wearer
    {
        QString num;
        QString name;
        bool given = false; // a jersey this save gives: typed into a new line or changed in the grid
    };

    std::vector<Wearer> wearers;
    QSet<qint32> lined;
    for (const SubsRow& row : rows) {
        if (!row.taken()) {
            continue; // not saved: the player keeps the jersey he has
        }
        const auto stored = team.constFind(row.playerId);
        const QString num = roster::storedJersey(row.num);
        // A jersey counts as given when the line is new, the player is not in the team's table, or
        // the typed jersey's stored form differs from the player's stored one.
        const bool given = row.playerId == 0 || stored == team.constEnd() || roster::storedJersey(stored->num) != num;
        if (row.playerId != 0) {
            lined.insert(row.playerId);
        }
        wearers.push_back({num, roster::wholeName(row.lastName, row.firstName), given});
    }
    // Team players not on a taken line, including those whose lines were left untaken, still wear
    // their stored jersey and can clash with a given one. Deleted and jersey-less players are left
    // out.
    for (const qint32 id : byName) {
        const Stored& p = team[id];
        const QString num = roster::storedJersey(p.num);
        if (!lined.contains(id) && !p.deleted && !num.isEmpty()) {
            wearers.push_back({num, p.name, false});
        }
    }
    // Only a jersey this save gives is judged: two players who already share one (a file written
    // before, or by a version whose line-up editor stored it) keep it through a substitution that
    // gives nobody a number.
    for (size_t i = 0; i < wearers.size(); ++i) {
        if (!wearers[i].given) {
            continue;
        }
        QStringList names {wearers[i].name};
        for (size_t j = 0; j < wearers.size(); ++j) {
            // Jerseys compare case-insensitively. The first given jersey found shared fails with
            // the names of all its wearers, the giver first.
            if (j != i && wearers[j].num.compare(wearers[i].num, Qt::CaseInsensitive) == 0) {
                names << wearers[j].name;
            }
        }
        if (names.size() > 1) {
            return SubsMessage {roster::jerseyInUseMessage(wearers[i].num, names), QString()};
        }
    }
    return std::nullopt;
}

void fmSaveJerseyChange(QList<JerseyChange>& changes, qint32 playerId, const QString& oldNum, const QString& newNum)
{
    // One entry per player. A second change keeps the first old number and takes the new one: 12
    // to 15 then 15 to 20 records 12 to 20.
    for (JerseyChange& c : changes) {
        if (c.playerId == playerId) {
            c.newNum = newNum;
            return;
        }
    }
    changes.append(JerseyChange {playerId, oldNum, newNum});
}

std::optional<SubsMessage> fmSaveRoster(
    QList<SubsRow>& rows, qint32 gameId, qint32 teamId, QList<JerseyChange>& changes)
{
    dao::Database& db = APPGLOB::gDatabase;
    // Works on copies so that the caller's lines and change list change only after the commit; a
    // failure leaves both as they were.
    QList<SubsRow> saved = rows;
    QList<JerseyChange> recorded = changes;
    try {
        dao::Transaction unit(db);
        for (SubsRow& row : saved) {
            if (!row.taken()) {
                continue;
            }
            const QString num = roster::storedJersey(row.num);
            const qint64 pos = subsCellNumber(row.pos);
            const qint64 ord = subsCellNumber(row.ord);
            const QString first = row.firstName;
            // WholeName is "Last, First" with the last name trimmed. A blank first name leaves
            // just the trimmed last name.
            const QString whole = trimmedRight(first).isEmpty()
                ? trimmedRight(row.lastName)
                : trimmedRight(row.lastName) + QStringLiteral(", ") + first;
            // A new line creates a Player, a StatsYTD row and a Roster row whose Cur columns are 0
            // and whose Edit columns hold the typed slot and position. applySubstitutions
            // therefore picks it up as a change unless both are 0.
            if (row.playerId == 0) {
                db.execute(
                    QStringLiteral("INSERT INTO Player (TeamID, Num, Name, FirstName, WholeName, \"Desc\", Bats, "
                                   "Throws, Active, Pos, Ord) VALUES (?, ?, ?, ?, ?, ?, 'R', 'R', -1, ?, ?)"),
                    {teamId, num, row.lastName, first, whole, row.desc, pos, ord});
                const qint32 playerId = qint32(db.lastInsertId());
                db.execute(QStringLiteral("INSERT INTO StatsYTD (GameID, TeamID, PlayerID, EventID, \"Type\", Period) "
                                          "VALUES (0, ?, ?, 0, 'Player', 'YTD')"),
                    {teamId, playerId});
                db.execute(
                    QStringLiteral("INSERT INTO Roster (GameID, TeamID, PlayerID, Num, Name, StartOrd, StartPos, "
                                   "CurOrd, CurPos, EditOrd, EditPos) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?)"),
                    {gameId, teamId, playerId, num, row.lastName, ord, pos});
                row.playerId = playerId;
                // lastInsertId now refers to the Roster insert, which gives the line its rosterId.
                row.rosterId = qint32(db.lastInsertId());
                continue;
            }
            const QVariant stored
                = db.queryValue(QStringLiteral("SELECT Num FROM Player WHERE ID = ?"), {row.playerId});
            // An invalid QVariant means no Player row matched, as distinct from a row with a NULL
            // jersey.
            if (!stored.isValid()) {
                notFound(QStringLiteral("Player"), row.playerId);
            }
            const QString storedNum = stored.isNull() ? QString() : stored.toString();
            // The change is recorded against the stored number, which is the one Play descriptions
            // still carry.
            if (storedNum != num) {
                fmSaveJerseyChange(recorded, row.playerId, storedNum, num);
            }
            db.execute(
                QStringLiteral("UPDATE Player SET Num = ?, Name = ?, FirstName = ?, WholeName = ?, \"Desc\" = ?, "
                               "Active = -1 WHERE ID = ?"),
                {num, row.lastName, first, whole, row.desc, row.playerId});
            db.execute(QStringLiteral("UPDATE Roster SET EditOrd = ?, EditPos = ?, Num = ? WHERE RosterID = ?"),
                {ord, pos, num, row.rosterId});
            // No updated row means the Roster line is gone. Throwing abandons every line of this
            // save.
            if (db.changes() == 0) {
                notFound(QStringLiteral("Roster row"), row.rosterId);
            }
        }
        unit.commit();
    } catch (const dao::Error& e) {
        if (auto full = diskFullMessage(e)) {
            return full;
        }
        return SubsMessage {QStringLiteral("Error saving roster\n") + QString::number(e.number()) + QStringLiteral(": ")
                + e.description(),
            QStringLiteral("Save Roster")};
    }
    rows = saved;
    changes = recorded;
    return std::nullopt;
}

QString rewriteJerseyInDesc(const QString& desc, const QString& oldNum, const QString& newNum)
{
    if (oldNum.isEmpty()) {
        return desc;
    }
    // Only the jersey at the head of a description is replaced, and only when it equals oldNum
    // exactly; any leading spaces are kept.
    qsizetype lead = 0;
    while (lead < desc.size() && desc.at(lead) == u' ') {
        ++lead;
    }
    for (const QString& prefix : {OFF_SUB, DEF_SUB}) {
        // Substitution rows carry the jersey between the prefix and "(". With 12 changed to 7,
        // "Def Sub 12(3->5,0->1)" becomes "Def Sub 7(3->5,0->1)".
        if (QStringView(desc).mid(lead).startsWith(prefix)) {
            const qsizetype start = lead + prefix.size();
            const qsizetype end = desc.indexOf(u'(', start);
            if (end < 0 || desc.mid(start, end - start) != oldNum) {
                return desc;
            }
            return desc.left(start) + newNum + desc.mid(end);
        }
    }
    // Other rows start with the jersey as their first word, so "12 Single" becomes "7 Single". A
    // different first word leaves the text unchanged.
    const qsizetype start = lead;
    qsizetype end = desc.indexOf(u' ', start);
    if (end < 0) {
        end = desc.size();
    }
    if (desc.mid(start, end - start) != oldNum) {
        return desc;
    }
    return desc.left(start) + newNum + desc.mid(end);
}

std::optional<SubsMessage> fmUpdateJerseyNumberChanges(qint32 gameId, const QList<JerseyChange>& changes)
{
    dao::Database& db = APPGLOB::gDatabase;
    try {
        dao::Transaction unit(db);
        // Plays are read only once. Each player has at most one change entry and each row names
        // one player, so no row is rewritten twice and the description read here is still current
        // when it is updated.
        const auto plays = db.queryRows(
            QStringLiteral("SELECT ID, Codes, \"Desc\", PlayerID FROM Play WHERE GameID = ? ORDER BY ID"), {gameId});
        for (const JerseyChange& change : changes) {
            for (const QVariantList& play : plays) {
                const QString codes = play.value(1).toString();
                // Start rows name the batting team, and comments are the scorer's own words.
                if (codes.contains(u'T') || codes.contains(u'+')) {
                    continue;
                }
                // PlayerID is read as text and converted to a number, so a row whose value does
                // not convert to this player's id is left alone.
                if (qint64(platform::val(play.value(3).toString())) != change.playerId) {
                    continue;
                }
                // Num is set from the new jersey through jerseyPlayNum. In the description, only
                // the leading jersey is swapped.
                db.execute(QStringLiteral("UPDATE Play SET Num = ?, \"Desc\" = ? WHERE ID = ?"),
                    {scoring::jerseyPlayNum(change.newNum),
                        rewriteJerseyInDesc(play.value(2).toString(), change.oldNum, change.newNum),
                        play.value(0)});
            }
        }
        unit.commit();
    } catch (const dao::Error& e) {
        if (auto full = diskFullMessage(e)) {
            return full;
        }
        return SubsMessage {QStringLiteral("Error changing player jersey numbers\n") + QString::number(e.number())
                + QStringLiteral(": ") + e.description(),
            QStringLiteral("Change Player Jersey Numbers")};
    }
    return std::nullopt;
}

} // namespace ingame
