#pragma once

#include <QString>
#include <QVariantList>

// One-value queries on APPGLOB::gDatabase. The SQL text comes from our own constants; every outside
// value travels in params as a bound parameter.
namespace APPGLOB {

// The first column of the first row as a whole number (rounded half to even), 0 when it is NULL.
// Throws dao::Error when the query fails, returns no row (NoCurrentRecord), or the value is not a
// number or does not fit 32 bits (ValueOutOfRange).
qint32 gmQueryLong(const QString& sql, const QVariantList& params = {});

// The first column of the first row as text ("" when NULL; a number as its text). Throws dao::Error
// when the query fails or returns no row (NoCurrentRecord).
QString gmQueryString(const QString& sql, const QVariantList& params = {});

} // namespace APPGLOB
