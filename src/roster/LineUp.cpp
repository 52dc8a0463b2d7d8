/*
 * Checks, completes, loads and saves a team's line-up grid, whose rows hold Player values as text
 * cells. cellValue turns a cell into a bounded whole number, and isCountedRow decides which rows
 * take part. validateLineUp first bounds every counted value, then tallies each value and looks
 * for gaps and doubles. saveLineUp runs the range and jersey checks before writing, then updates
 * or inserts each counted row in one transaction.
 */
#include "roster/LineUp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <QStringList>
#include <QVariant>

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "roster/PlayerRecords.h"
#include "roster/Rows.h"

namespace roster {

namespace {

// With a setup count of 0 or less, positions may go up to 10 and batting slots up to 50.
constexpr qint16 ANY_FIELDERS_LIMIT = 10;
constexpr qint16 ANY_BATTERS_LIMIT = 50;
constexpr qint16 ANY_REQUIRED = 5; // with a setup count of 0, the values 1 to 5 must be filled
constexpr qint16 DEFAULT_SIZE = 9;
// A placeholder player made by completeColumn gets jersey 80 plus the value he fills, e.g. 83 for
// 3.
constexpr qint16 PLACEHOLDER_NUMBER_BASE = 80;

const QString VALIDATE_TITLE = QStringLiteral("Validate Roster");
const QString CHECK_TITLE = QStringLiteral("Roster Validation");

QString sortClause(LineUpSort sort)
{
    switch (sort) {
    case LineUpSort::Pos:
        // sgn DESC lists positive values first, then 0, then negatives; each group is ascending,
        // with ties broken by name.
        return QStringLiteral("sgn(Pos) DESC, Pos, Name");
    case LineUpSort::Ord:
        return QStringLiteral("sgn(Ord) DESC, Ord, Name");
    case LineUpSort::Name:
        break;
    }
    return QStringLiteral("Name");
}

// Counts, for one column, how many counted rows hold each value 0..limit. The range check has run.
std::vector<int> countValues(const LineUp& rows, int column, qint16 limit)
{
    // Index 0 counts unassigned rows. validateLineUp runs the range check first, so every counted
    // value lies in 0..limit and indexes inside the vector.
    std::vector<int> counts(size_t(limit) + 1, 0);
    for (const auto& r : rows) {
        if (isCountedRow(r)) {
            ++counts[size_t(cellValue(r.cell(column)))];
        }
    }
    return counts;
}

std::optional<LineUpFault> checkPositions(const std::vector<int>& counts, qint16 setupFielders)
{
    // gap marks a missing optional value, and the next filled value after it reports the missing
    // one. Example with setup 0: positions 1 to 5 and 7 give "Missing a fielder for position 6".
    bool gap = false;
    for (int i = 1; i < int(counts.size()); ++i) {
        const int n = counts[size_t(i)];
        if (n == 0) {
            if (setupFielders > 0 || i <= ANY_REQUIRED) {
                return LineUpFault {QStringLiteral("Fielding Position %1 not found").arg(i), CHECK_TITLE};
            }
            gap = true;
        } else if (n > 1) {
            return LineUpFault {QStringLiteral("Multiple players assigned to position %1").arg(i), CHECK_TITLE};
        } else if (gap) {
            return LineUpFault {QStringLiteral("Missing a fielder for position %1").arg(i - 1), CHECK_TITLE};
        }
    }
    return std::nullopt;
}

std::optional<LineUpFault> checkSlots(const std::vector<int>& counts, qint16 setupBatters)
{
    bool gap = false;
    for (int i = 1; i < int(counts.size()); ++i) {
        const int n = counts[size_t(i)];
        if (n == 0) {
            // With a fixed batter count every slot up to it must be filled. Otherwise slots 1 to 5
            // must be filled, and a later empty slot matters only if a higher one is filled.
            if (setupBatters > 0) {
                return LineUpFault {QStringLiteral("Batting Position %1 not found").arg(i), CHECK_TITLE};
            }
            if (i <= ANY_REQUIRED) {
                return LineUpFault {QStringLiteral("Minimum of 5 batters needed"), CHECK_TITLE};
            }
            gap = true;
        } else if (n > 1) {
            return LineUpFault {QStringLiteral("Multiple players assigned to batting order %1").arg(i), CHECK_TITLE};
        } else if (gap) {
            return LineUpFault {QStringLiteral("Missing a batter for position %1").arg(i - 1), CHECK_TITLE};
        }
    }
    return std::nullopt;
}

// One half of the default line-up on column (Pos or Ord); other is the column a placeholder gets "0" in.
void completeColumn(LineUp& rows, int column, int other, qint16 n)
{
    // taken marks which of the values 1..n are already held. The scan stops at the first row whose
    // cell in this column is empty.
    std::vector<bool> taken(size_t(n) + 1, false);
    for (auto& r : rows) {
        if (r.cell(column).isEmpty()) {
            break;
        }
        const qint16 v = cellValue(r.cell(column));
        // Values above n, and any second holder of a value, are reset to 0 so that each value 1..n
        // keeps at most one holder.
        if (v > n) {
            r.cell(column) = QStringLiteral("0");
        } else if (v > 0) {
            if (taken[size_t(v)]) {
                r.cell(column) = QStringLiteral("0");
            } else {
                taken[size_t(v)] = true;
            }
        }
    }
    for (qint16 p = 1; p <= n; ++p) {
        if (taken[size_t(p)]) {
            continue;
        }
        // Each missing value goes to the first row whose cell reads as 0; when there is none, the
        // last row takes it.
        auto it = std::find_if(
            rows.begin(), rows.end(), [column](const LineUpRow& r) { return cellValue(r.cell(column)) == 0; });
        LineUpRow& r = it != rows.end() ? *it : rows.back();
        // A row without a jersey number becomes a placeholder: number 80 + p and 0 in the other
        // column. That 0 lets the second pass fill the other column for him too.
        if (cellValue(r.cell(ColNum)) == 0) {
            r.cell(ColNum) = QString::number(p + PLACEHOLDER_NUMBER_BASE);
            r.cell(other) = QStringLiteral("0");
            if (r.cell(ColLastName).trimmed().isEmpty()) {
                r.cell(ColLastName) = QStringLiteral("Player %1").arg(p);
            }
        }
        r.cell(column) = QString::number(p);
    }
}

} // namespace

QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}

bool isCountedRow(const LineUpRow& row)
{
    // A row counts only when its last name and its number both keep text after trailing blanks are
    // cut. The checks and the save skip every other row.
    return !trimmedRight(row.cell(ColLastName)).isEmpty() && !trimmedRight(row.cell(ColNum)).isEmpty();
}

qint16 cellValue(const QString& text)
{
    const double v = platform::val(text);
    // A non-finite reading counts as 0. Finite values are clamped to the qint16 range before
    // rounding half to even, so the cast cannot overflow; 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v)) {
        return 0;
    }
    const double held
        = std::clamp(v, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max()));
    return qint16(platform::roundHalfEven(held));
}

qint16 fieldingLimit(qint16 setupFielders)
{
    return setupFielders > 0 ? setupFielders : ANY_FIELDERS_LIMIT;
}

qint16 battingLimit(qint16 setupBatters)
{
    return setupBatters > 0 ? setupBatters : ANY_BATTERS_LIMIT;
}

std::optional<LineUpFault> checkLineUpRange(const LineUp& rows, qint16 setupFielders, qint16 setupBatters)
{
    const qint16 fielding = fieldingLimit(setupFielders);
    const qint16 batting = battingLimit(setupBatters);
    for (const auto& r : rows) {
        if (!isCountedRow(r)) {
            continue;
        }
        // Rows are checked in order, position before slot, so the first counted row out of range
        // decides the message.
        const qint16 p = cellValue(r.cell(ColPos));
        if (p > fielding) {
            return LineUpFault {QStringLiteral("Fielding position higher than expected"), VALIDATE_TITLE};
        }
        if (p < 0) {
            return LineUpFault {QStringLiteral("Fielding position lower than expected"), VALIDATE_TITLE};
        }
        const qint16 o = cellValue(r.cell(ColOrd));
        if (o > batting) {
            return LineUpFault {QStringLiteral("Batting position higher than expected"), VALIDATE_TITLE};
        }
        if (o < 0) {
            return LineUpFault {QStringLiteral("Batting position lower than expected"), VALIDATE_TITLE};
        }
    }
    return std::nullopt;
}

std::optional<LineUpFault> validateLineUp(const LineUp& rows, qint16 setupFielders, qint16 setupBatters)
{
    if (auto fault = checkLineUpRange(rows, setupFielders, setupBatters)) {
        return fault;
    }
    if (auto fault = checkPositions(countValues(rows, ColPos, fieldingLimit(setupFielders)), setupFielders)) {
        return fault;
    }
    return checkSlots(countValues(rows, ColOrd, battingLimit(setupBatters)), setupBatters);
}

void createDefaultLineUp(LineUp& rows, qint16 setupFielders)
{
    if (rows.empty()) {
        return;
    }
    // Both columns are completed to the same n, so with a setup of 0 the default line-up has nine
    // fielders and nine batters.
    const qint16 n = setupFielders > 0 ? setupFielders : DEFAULT_SIZE;
    completeColumn(rows, ColPos, ColOrd, n);
    completeColumn(rows, ColOrd, ColPos, n);
}

LineUp loadLineUp(qint32 teamId, LineUpSort sort)
{
    // The columns after ID are copied in order into cells 0 to LINEUP_COLUMNS - 1, so this select
    // list must follow the cell order.
    const auto found = APPGLOB::gDatabase.queryRows(
        QStringLiteral("SELECT ID, Num, Pos, Ord, Name, FirstName, \"Desc\" FROM Player WHERE TeamID = ? AND "
                       "DeleteCode = 0 ORDER BY ")
            + sortClause(sort),
        {teamId});
    LineUp rows;
    rows.reserve(size_t(found.size()));
    for (const auto& f : found) {
        LineUpRow r;
        r.playerId = f.at(0).toLongLong();
        for (int c = 0; c < LINEUP_COLUMNS; ++c) {
            r.cell(c) = detail::textOf(f.at(c + 1));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<LineUpFault> checkLineUpJerseys(qint32 teamId, const LineUp& rows)
{
    struct Wearer
    {
        QString num;
        QString name;
    };

    // The first counted entries are the grid's rows. The team's stored players that are not in the
    // grid are appended only when they have a number. A grid row is compared with the other grid
    // rows and with the stored players, but two stored players are never compared with each other.
    std::vector<Wearer> wearers;
    std::set<qint64> held;
    for (const LineUpRow& r : rows) {
        if (isCountedRow(r)) {
            wearers.push_back({storedJersey(r.cell(ColNum)), wholeName(r.cell(ColLastName), r.cell(ColFirstName))});
            held.insert(r.playerId);
        }
    }
    const size_t counted = wearers.size();
    for (const auto& p : APPGLOB::gDatabase.queryRows(
             QStringLiteral("SELECT ID, Num, WholeName FROM Player WHERE TeamID = ? AND DeleteCode = 0 ORDER BY Name"),
             {teamId})) {
        const QString num = storedJersey(detail::textOf(p.at(1)));
        if (held.count(p.at(0).toLongLong()) == 0 && !num.isEmpty()) {
            wearers.push_back({num, detail::textOf(p.at(2))});
        }
    }
    for (size_t i = 0; i < counted; ++i) {
        QStringList names {wearers[i].name};
        for (size_t j = 0; j < wearers.size(); ++j) {
            // Numbers match without regard to case. Every other holder of the same number joins
            // the message, grid rows first, then stored players by name.
            if (j != i && wearers[j].num.compare(wearers[i].num, Qt::CaseInsensitive) == 0) {
                names << wearers[j].name;
            }
        }
        if (names.size() > 1) {
            return LineUpFault {jerseyInUseMessage(wearers[i].num, names), QString()};
        }
    }
    return std::nullopt;
}

LineUpSave saveLineUp(qint32 teamId, const LineUp& rows, qint16 setupFielders, qint16 setupBatters)
{
    LineUpSave result;
    // Both checks run before the transaction opens, so a refused save writes nothing.
    result.refused = checkLineUpRange(rows, setupFielders, setupBatters);
    if (!result.refused) {
        result.refused = checkLineUpJerseys(teamId, rows);
    }
    if (result.refused) {
        return result;
    }
    dao::Database& db = APPGLOB::gDatabase;
    std::vector<AddedPlayer> added;
    dao::Transaction unit(db);
    for (int i = 0; i < int(rows.size()); ++i) {
        const LineUpRow& r = rows[size_t(i)];
        if (!isCountedRow(r)) {
            continue;
        }
        const QVariantList values {storedJersey(r.cell(ColNum)),
            r.cell(ColLastName),
            r.cell(ColDesc),
            r.cell(ColFirstName),
            cellValue(r.cell(ColPos)),
            cellValue(r.cell(ColOrd)),
            wholeName(r.cell(ColLastName), r.cell(ColFirstName))};
        // A row with a player ID rewrites that player and marks him active. A change count of 0
        // means the player is gone, and the throw comes before the commit.
        if (r.playerId != 0) {
            db.cached(QStringLiteral("UPDATE Player SET Num = ?, Name = ?, \"Desc\" = ?, FirstName = ?, Pos = ?, "
                                     "Ord = ?, Active = -1, WholeName = ? WHERE ID = ?"))
                .execute(QVariantList(values) << r.playerId);
            if (db.changes() == 0) {
                throw dao::Error(dao::Error::NoCurrentRecord,
                    QStringLiteral("The player %1 (ID %2) is no longer in the database.")
                        .arg(trimmedRight(r.cell(ColLastName)))
                        .arg(r.playerId));
            }
            continue;
        }
        // A new player gets Bats and Throws 'R' and a season row through addSeasonRow. added
        // records his grid index and new ID so the caller can match them.
        db.cached(QStringLiteral("INSERT INTO Player (Num, Name, \"Desc\", FirstName, Pos, Ord, Active, WholeName, "
                                 "Bats, Throws, TeamID) VALUES (?, ?, ?, ?, ?, ?, -1, ?, 'R', 'R', ?)"))
            .execute(QVariantList(values) << teamId);
        const qint64 id = db.lastInsertId();
        addSeasonRow(db, teamId, id);
        added.push_back({i, id});
    }
    unit.commit();
    // added is handed back only after the commit succeeds.
    result.added = std::move(added);
    return result;
}

} // namespace roster
