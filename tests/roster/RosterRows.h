#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Reading and writing rows of APPGLOB::gDatabase in the roster tests.
namespace rostertest {

QVariant valueOf(const QString& sql, const QVariantList& params = {});
qint64 countRows(const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& params = {});
// A player of the team as a fixture (whole name = last name); answers his key.
qint64 insertPlayer(qint32 teamId, const QString& num, const QString& name, int pos = 0, int ord = 0);

// Every row of the tables a line-up, player, team or league change touches, one text a row, for
// before/after comparisons.
QStringList snapshotRows();

// The same as members, for the fixtures that the tests call them through.
struct RowAccess
{
    QVariant value(const QString& sql, const QVariantList& params = {}) const
    {
        return valueOf(sql, params);
    }

    qint64 count(
        const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& params = {}) const
    {
        return countRows(table, where, params);
    }

    qint64 addPlayer(qint32 teamId, const QString& num, const QString& name, int pos = 0, int ord = 0) const
    {
        return insertPlayer(teamId, num, name, pos, ord);
    }
};

} // namespace rostertest
