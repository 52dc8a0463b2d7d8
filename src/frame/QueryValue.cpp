/*
 * Reads one value with firstValue, which binds params to a statement of its own and throws
 * NoCurrentRecord when no row comes back. gmQueryLong and gmQueryString then turn NULL into 0 or
 * an empty string.
 */
#include "frame/QueryValue.h"

#include <cmath>
#include <limits>

#include <QVariant>

#include "frame/AppGlob.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/dao/Statement.h"

namespace APPGLOB {

namespace {

// The first column of the first row, read through a statement of its own that is finalized on
// return (a one-off query must not stay in the connection's statement cache).
QVariant firstValue(const QString& sql, const QVariantList& params)
{
    dao::Statement st(gDatabase, sql);
    st.bindAll(params);
    if (!st.step()) {
        throw dao::Error(dao::Error::NoCurrentRecord, QStringLiteral("No current record."), sql);
    }
    return st.value(0);
}

} // namespace

qint32 gmQueryLong(const QString& sql, const QVariantList& params)
{
    const QVariant v = firstValue(sql, params);
    if (!v.isValid() || v.isNull()) {
        return 0;
    }
    double d = 0;
    if (v.typeId() == QMetaType::LongLong) {
        d = double(v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        d = v.toDouble();
    } else {
        bool ok = false;
        // Any other type is read through its text, trimmed first: " 12 " reads 12, and "abc"
        // throws.
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) {
            throw dao::Error(dao::Error::ValueOutOfRange, QStringLiteral("Type mismatch."), sql);
        }
    }
    const double rounded = std::nearbyint(d);
    // The negated test also throws on NaN, whose comparisons are all false. For example,
    // 2147483647.6 rounds to 2147483648 and throws, while 2147483647.4 passes.
    if (!(rounded >= double(std::numeric_limits<qint32>::min())
            && rounded <= double(std::numeric_limits<qint32>::max()))) {
        throw dao::Error(dao::Error::ValueOutOfRange, QStringLiteral("Overflow."), sql);
    }
    return qint32(platform::roundHalfEven(d));
}

QString gmQueryString(const QString& sql, const QVariantList& params)
{
    const QVariant v = firstValue(sql, params);
    if (!v.isValid() || v.isNull()) {
        return QString();
    }
    if (v.typeId() == QMetaType::Double) {
        // With at most 15 significant digits, 1234.5 reads "1234.5" and 1e20 reads "1e+20".
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

} // namespace APPGLOB
