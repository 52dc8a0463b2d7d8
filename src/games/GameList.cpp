/*
 * Reads the game list for the game window. listGames builds one SELECT over Game with both team
 * names joined, and adds a day and status filter unless the sort is OldestFirst. It orders the
 * rows through orderBy with g.ID last, then turns each row into a GameListRow: shownDate rewrites
 * its date and text turns its null columns into empty strings.
 */
#include "games/GameList.h"

#include <QDate>
#include <QVariantList>

#include "frame/AppGlob.h"
#include "platform/dao/Database.h"

namespace games {

namespace {

QString orderBy(GameSort sort)
{
    // Opening has no order text of its own: it breaks out and takes the default order below.
    switch (sort) {
    case GameSort::Opening:
        break;
    case GameSort::Date:
        return QStringLiteral("g.JulDate DESC, g.WhenPlayedTime DESC");
    case GameSort::Status:
        return QStringLiteral("g.Status, g.JulDate DESC, g.WhenPlayedTime");
    case GameSort::OldestFirst:
        return QStringLiteral("g.WhenPlayed ASC, g.WhenPlayedTime ASC");
    }
    return QStringLiteral("g.JulDate DESC, g.WhenPlayedTime");
}

QString text(const QVariant& v)
{
    // A NULL column, such as the name of a team whose row is gone, becomes an empty string.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString shownDate(const QString& stored)
{
    // Only the first ten characters are parsed, so a time after the date is ignored.
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : stored;
}

std::vector<GameListRow> listGames(const GameFilter& filter)
{
    // Ties on every sort key come in key order, so that the list reads the same each time.
    QString sql = QStringLiteral("SELECT g.ID, g.WhenPlayed, g.WhenPlayedTime, a.Name, h.Name, g.Status FROM Game g "
                                 "LEFT JOIN Team a ON a.ID = g.ATeamID LEFT JOIN Team h ON h.ID = g.HTeamID");
    QVariantList params;
    // OldestFirst lists every game: neither the day nor the status is bound.
    if (filter.sort != GameSort::OldestFirst) {
        sql += QStringLiteral(" WHERE g.JulDate >= ?");
        params << filter.fromJulDate;
        if (filter.status != QLatin1String("All")) {
            sql += QStringLiteral(" AND g.Status = ?");
            params << filter.status;
        }
    }
    sql += QStringLiteral(" ORDER BY ") + orderBy(filter.sort) + QStringLiteral(", g.ID");
    const auto rows = APPGLOB::gDatabase.queryRows(sql, params);
    std::vector<GameListRow> games;
    games.reserve(size_t(rows.size()));
    for (const auto& r : rows) {
        games.push_back({qint32(r.at(0).toLongLong()),
            shownDate(text(r.at(1))),
            text(r.at(2)),
            text(r.at(3)),
            text(r.at(4)),
            text(r.at(5))});
    }
    return games;
}

} // namespace games
