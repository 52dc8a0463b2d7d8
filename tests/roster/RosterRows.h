#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// Reading and writing rows of APPGLOB::gDatabase in the roster tests.
namespace rostertest {

QVariant valueOf(const QString& sql, const QVariantList& params = {});
qint64 countRows(const QString& table, const QString& where = QStringLiteral("1"), const QVariantList& params = {});
// A player of the team as a fixture (whole name = last name); answers his key.
qint64 insertPlayer(qint32 teamId, const QString& num, const QString& name, int pos = 0, int ord = 0);

} // namespace rostertest
